#include <Platform/Http/Cookies.h>

#include <algorithm>
#include <ranges>

#include <curl/curl.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Http/Internal/FieldSyntax.h>

namespace platform {
namespace {

bool isIpAddress(std::string_view host) {
    return host.contains(':') || host.find_first_not_of("0123456789.") == std::string_view::npos;
}

bool domainMatches(std::string_view domain, std::string_view host) {
    if (!domain.starts_with('.')) return host == domain;
    return host == domain.substr(1) || (host.ends_with(domain) && !isIpAddress(host));
}

bool pathMatches(std::string_view cookiePath, std::string_view path) {
    if (path.empty()) path = "/";
    if (!path.starts_with(cookiePath)) return false;
    return path.size() == cookiePath.size() || cookiePath.ends_with('/') || path[cookiePath.size()] == '/';
}

std::string hostOf(const Url& url) {
    return toLower(url.host().value_or(""));
}

/// The folder of the URL's path.
std::string defaultPath(const Url& url) {
    const std::string path = url.encodedPath();
    const std::size_t lastSlash = path.rfind('/');
    return lastSlash == 0 || lastSlash == std::string::npos ? "/" : path.substr(0, lastSlash);
}

/// Servers write cookie dates in many forms, which libcurl knows.
std::optional<Date> parseCookieDate(std::string_view text) {
    const std::time_t seconds = curl_getdate(std::string(text).c_str(), nullptr);
    if (seconds == -1) return std::nullopt;
    return dateSince1970(static_cast<double>(seconds));
}

/// A server may widen a cookie to a domain that it belongs to, but not to a top-level one.
bool maySet(const HttpCookie& cookie, std::string_view host) {
    if (!domainMatches(cookie.domain, host)) return false;
    const std::string_view domain = std::string_view(cookie.domain).substr(cookie.domain.starts_with('.') ? 1 : 0);
    return domain == host || domain.contains('.');
}

std::optional<HttpCookie> parseSetCookie(std::string_view line, const Url& url) {
    const std::vector<std::string_view> pieces = split(line, ";");
    const auto [name, value] = NameAndValue::parse(pieces.front());
    if (name.empty() || !value) return std::nullopt;

    const std::string host = hostOf(url);
    HttpCookie cookie{std::string(name), std::string(*value), host, defaultPath(url)};
    std::optional<Seconds> maxAge;
    for (const std::string_view piece : pieces | std::views::drop(1)) {
        const auto attribute = NameAndValue::parse(piece);
        const std::string_view text = attribute.value.value_or("");
        if (attribute.is("Domain") && !text.empty()) cookie.domain = (text.starts_with('.') ? "" : ".") + toLower(text);
        if (attribute.is("Path") && text.starts_with('/')) cookie.path = text;
        if (attribute.is("Expires")) cookie.expires = parseCookieDate(text);
        if (attribute.is("Max-Age")) maxAge = parseSeconds(text);
        if (attribute.is("Secure")) cookie.isSecure = true;
    }
    if (maxAge) cookie.expires = Clock::now() + *maxAge;
    if (!maySet(cookie, host)) return std::nullopt;
    return cookie;
}

bool hasExpired(const HttpCookie& cookie) {
    return cookie.expires && *cookie.expires <= Clock::now();
}

auto sameAs(const HttpCookie& cookie) {
    const auto bareDomain = [](const HttpCookie& any) {
        return toLower(std::string_view(any.domain).substr(any.domain.starts_with('.') ? 1 : 0));
    };
    return [&cookie, bareDomain](const HttpCookie& other) {
        return other.name == cookie.name && other.path == cookie.path && bareDomain(other) == bareDomain(cookie);
    };
}

bool appliesTo(const HttpCookie& cookie, const Url& url) {
    return domainMatches(toLower(cookie.domain), hostOf(url)) && pathMatches(cookie.path, url.encodedPath()) &&
           (!cookie.isSecure || equalsIgnoringAsciiCase(url.scheme().value_or(""), "https"));
}

}  // namespace

const std::shared_ptr<CookieStorage>& CookieStorage::shared() {
    static const auto* const storage = new std::shared_ptr(std::make_shared<CookieStorage>());
    return *storage;
}

void CookieStorage::setCookie(HttpCookie cookie) {
    cookies_.with([&](std::vector<HttpCookie>& cookies) {
        std::erase_if(cookies, sameAs(cookie));
        cookies.push_back(std::move(cookie));
        std::erase_if(cookies, hasExpired);
    });
}

void CookieStorage::deleteCookie(const HttpCookie& cookie) {
    cookies_.with([&](std::vector<HttpCookie>& cookies) { std::erase_if(cookies, sameAs(cookie)); });
}

void CookieStorage::storeCookies(const HttpResponse& response) {
    if (acceptPolicy() == CookieAcceptPolicy::never) return;
    for (const auto& [name, value] : response.headers) {
        if (!equalsIgnoringAsciiCase(name, "Set-Cookie")) continue;
        if (auto cookie = parseSetCookie(value, response.url)) setCookie(std::move(*cookie));
    }
}

std::vector<HttpCookie> CookieStorage::cookies() const {
    std::vector<HttpCookie> living = cookies_.get();
    std::erase_if(living, hasExpired);
    return living;
}

HttpHeaders CookieStorage::requestHeaders(const Url& url) const {
    std::vector<HttpCookie> matching = cookies();
    std::erase_if(matching, [&](const HttpCookie& cookie) { return !appliesTo(cookie, url); });
    if (matching.empty()) return {};

    std::ranges::stable_sort(matching, std::greater(), [](const HttpCookie& cookie) { return cookie.path.size(); });
    std::string field;
    for (const HttpCookie& cookie : matching) {
        field += (field.empty() ? "" : "; ") + cookie.name + "=" + cookie.value;
    }
    return {{"Cookie", field}};
}

}  // namespace platform
