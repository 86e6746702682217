#include <Platform/Core/Url/Url.h>

#include <algorithm>
#include <charconv>

#include <fmt/format.h>
#include <uriparser/Uri.h>

#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Url/UrlCoding.h>

namespace platform {
namespace {

/// uriparser's view of a text, which must outlive it.
class ParsedUri {
public:
    explicit ParsedUri(std::string_view text)
        : isValid_(uriParseSingleUriExA(&uri_, text.data(), text.data() + text.size(), nullptr) == URI_SUCCESS) {}
    ParsedUri(const ParsedUri& reference, const ParsedUri& base)
        : isValid_(uriAddBaseUriA(&uri_, &reference.uri_, &base.uri_) == URI_SUCCESS) {}
    ParsedUri(const ParsedUri&) = delete;
    ParsedUri& operator=(const ParsedUri&) = delete;
    ~ParsedUri() {
        if (isValid_) uriFreeUriMembersA(&uri_);
    }

    bool isValid() const { return isValid_; }

    std::optional<std::string_view> part(UriTextRangeA UriUriA::* member) const {
        const UriTextRangeA& range = uri_.*member;
        if (!range.first) return std::nullopt;
        return std::string_view(range.first, range.afterLast);
    }

    std::string toString() const {
        int length = 0;
        uriToStringCharsRequiredA(&uri_, &length);
        std::string text(length, '\0');
        uriToStringA(text.data(), &uri_, length + 1, nullptr);
        return text;
    }

private:
    UriUriA uri_{};
    bool isValid_;
};

/// The text of a valid URL, cut where its parts meet. The query and the fragment keep their "?" and "#".
struct Sections {
    explicit Sections(std::string_view text) {
        const auto cutAt = [&](std::size_t position) {
            const auto tail = text.substr(std::min(position, text.size()));
            text.remove_suffix(tail.size());
            return tail;
        };
        fragment = cutAt(text.find('#'));
        query = cutAt(text.find('?'));
        const auto delimiter = text.find_first_of(":/");
        const std::size_t afterScheme =
            delimiter != std::string_view::npos && text[delimiter] == ':' ? delimiter + 1 : 0;
        hasAuthority = text.substr(afterScheme).starts_with("//");
        path = cutAt(hasAuthority ? text.find('/', afterScheme + 2) : afterScheme);
        origin = text;
    }

    std::string_view origin, path, query, fragment;
    bool hasAuthority;
};

/// The host and the port of a valid URL's text as they stand, the host without the brackets of an IP literal.
struct Authority {
    static std::optional<Authority> of(const Sections& sections) {
        if (!sections.hasAuthority) return std::nullopt;
        std::string_view rest = sections.origin.substr(sections.origin.find("//") + 2);
        // Neither the user nor the host may hold an unescaped "@".
        if (const auto at = rest.find('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);

        Authority authority;
        const std::size_t hostEnd = rest.starts_with('[') ? rest.find(']') : rest.find(':');
        authority.host = rest.starts_with('[') ? rest.substr(1, hostEnd - 1) : rest.substr(0, hostEnd);
        rest.remove_prefix(std::min(rest.starts_with('[') ? hostEnd + 1 : hostEnd, rest.size()));
        if (rest.starts_with(':')) authority.port = rest.substr(1);
        return authority;
    }

    std::string_view host;
    std::optional<std::string_view> port;
};

/// Plainly, as RFC 3986 removes them; an escaped dot is no dot segment.
bool hasPlainDotSegment(std::string_view path) {
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == "..") return true;
        start = end + 1;
    }
    return false;
}

std::optional<std::string> decoded(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    return percentDecode(*text);
}

std::optional<std::uint16_t> parsePort(std::string_view digits) {
    std::uint16_t port = 0;
    if (std::from_chars(digits.begin(), digits.end(), port).ec != std::errc()) return std::nullopt;
    return port;
}

std::string_view keptPunctuation(UrlPart part) {
    switch (part) {
        case UrlPart::none: break;
        case UrlPart::pathSegment: return "!$&'()*+,;=:@";
        case UrlPart::path: return "!$&'()*+,;=:@/";
        case UrlPart::queryItem: return "!$'()*+,;:@/?";
        case UrlPart::fragment: return "!$&'()*+,;=:@/?";
    }
    return {};
}

bool isUnreserved(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || std::string_view("-._~").contains(character);
}

std::string encodeQuery(const std::vector<QueryItem>& items) {
    std::string text = "?";
    for (const QueryItem& item : items) {
        if (&item != items.data()) text += '&';
        text += percentEncode(item.name, UrlPart::queryItem);
        if (item.value) text += '=' + percentEncode(*item.value, UrlPart::queryItem);
    }
    return text;
}

/// Nothing when the path would be read as part of what stands before it.
std::optional<std::string> encodePath(std::string_view path, std::string_view origin, bool hasAuthority) {
    if (hasAuthority ? !path.empty() && !path.starts_with('/') : path.starts_with("//")) return std::nullopt;
    const std::string encoded = percentEncode(path, UrlPart::path);
    const bool looksLikeScheme = origin.empty() && encoded.find(':') < encoded.find('/');
    return looksLikeScheme ? replaceAll(encoded, ":", "%3A") : encoded;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const ParsedUri uri(text);
    if (!uri.isValid()) return std::nullopt;
    if (const auto port = uri.part(&UriUriA::portText); port && !port->empty() && !parsePort(*port))
        return std::nullopt;
    return Url(std::string(text));
}

std::optional<Url> Url::compose(const UrlComponents& parts) {
    std::string text = parts.scheme ? *parts.scheme + ':' : "";
    const bool hasAuthority = parts.host || parts.userInfo || parts.port;
    if (hasAuthority) {
        text += "//";
        if (parts.userInfo) text += replaceAll(percentEncode(*parts.userInfo), "%3A", ":") + '@';
        if (parts.host) text += parts.host->contains(':') ? '[' + *parts.host + ']' : percentEncode(*parts.host);
        if (parts.port) text += fmt::format(":{}", *parts.port);
    }
    const auto path = encodePath(parts.path, text, hasAuthority);
    if (!path) return std::nullopt;
    text += *path;
    if (parts.queryItems) text += encodeQuery(*parts.queryItems);
    if (parts.fragment) text += '#' + percentEncode(*parts.fragment, UrlPart::fragment);

    // A scheme cannot be escaped, so one with other characters must not spill into the rest.
    const auto url = parse(text);
    return url && (!parts.scheme || url->scheme() == parts.scheme) ? url : std::nullopt;
}

UrlComponents Url::components() const {
    const ParsedUri uri(text_);
    return {
        .scheme = scheme(),
        .userInfo = decoded(uri.part(&UriUriA::userInfo)),
        .host = host(),
        .port = port(),
        .path = path(),
        .queryItems = encodedQuery() ? std::optional(queryItems()) : std::nullopt,
        .fragment = decoded(uri.part(&UriUriA::fragment)),
    };
}

std::optional<std::string> Url::scheme() const {
    const auto origin = Sections(text_).origin;
    if (origin.empty() || origin.starts_with('/')) return std::nullopt;
    return std::string(origin.substr(0, origin.find(':')));
}

std::optional<std::string> Url::host() const {
    const auto authority = Authority::of(Sections(text_));
    if (!authority) return std::nullopt;
    return percentDecode(authority->host);
}

std::optional<std::uint16_t> Url::port() const {
    const auto authority = Authority::of(Sections(text_));
    return authority && authority->port ? parsePort(*authority->port) : std::nullopt;
}

std::string Url::path() const {
    return percentDecode(Sections(text_).path);
}

std::string Url::encodedPath() const {
    return std::string(Sections(text_).path);
}

std::optional<std::string> Url::encodedQuery() const {
    const auto query = Sections(text_).query;
    if (query.empty()) return std::nullopt;
    return std::string(query.substr(1));
}

std::vector<QueryItem> Url::queryItems() const {
    const std::string query = encodedQuery().value_or("");
    if (query.empty()) return {};
    std::vector<QueryItem> items;
    for (const std::string_view item : split(query, "&")) {
        const auto equals = item.find('=');
        items.push_back({percentDecode(item.substr(0, equals))});
        if (equals != std::string_view::npos) items.back().value = percentDecode(item.substr(equals + 1));
    }
    return items;
}

std::optional<Url> Url::withPath(std::string_view path) const {
    const Sections sections(text_);
    const auto encoded = encodePath(path, sections.origin, sections.hasAuthority);
    if (!encoded) return std::nullopt;
    return parse(fmt::format("{}{}{}{}", sections.origin, *encoded, sections.query, sections.fragment));
}

Url Url::withQueryItems(const std::vector<QueryItem>& items) const {
    const Sections sections(text_);
    return Url(fmt::format("{}{}{}{}", sections.origin, sections.path, items.empty() ? "" : encodeQuery(items),
                           sections.fragment));
}

std::optional<Url> Url::resolvedAgainst(const Url& base) const {
    if (scheme()) return *this;
    const Sections reference(text_);
    const Sections baseSections(base.text_);

    // A path from the root without dot segments replaces the base's path, query and fragment as it stands.
    const bool keepsItsPath =
        reference.origin.empty() && reference.path.starts_with('/') && !hasPlainDotSegment(reference.path);
    if (keepsItsPath && baseSections.hasAuthority && base.scheme()) {
        return Url(std::string(baseSections.origin) + text_);
    }
    // So does a relative path, once it has taken the place of the base path's last segment, if neither brings a dot
    // segment.
    const bool isRelativePath = reference.origin.empty() && !reference.path.empty() && !reference.path.starts_with('/');
    if (isRelativePath && baseSections.hasAuthority && base.scheme()) {
        const std::string_view basePath = baseSections.path;
        std::string merged(baseSections.origin);
        merged += basePath.empty() ? "/" : basePath.substr(0, basePath.rfind('/') + 1);
        const std::size_t pathStart = baseSections.origin.size();
        merged += text_;
        const std::string_view mergedPath = std::string_view(merged).substr(
            pathStart, merged.size() - pathStart - reference.query.size() - reference.fragment.size());
        if (!hasPlainDotSegment(mergedPath)) return Url(std::move(merged));
    }

    const ParsedUri parsedReference(text_);
    const ParsedUri parsedBase(base.text_);
    const ParsedUri resolved(parsedReference, parsedBase);
    if (!resolved.isValid()) return std::nullopt;
    std::string text = resolved.toString();
    // uriparser writes an IPv6 address out in full; the authority keeps the spelling of the text it comes from.
    const std::string origin = reference.hasAuthority
                                   ? fmt::format("{}:{}", base.scheme().value_or(""), reference.origin)
                                   : std::string(baseSections.origin);
    text.replace(0, Sections(text).origin.size(), origin);
    return Url(std::move(text));
}

std::string percentEncode(std::string_view text, UrlPart part) {
    const std::string_view kept = keptPunctuation(part);
    std::string encoded;
    encoded.reserve(text.size());
    for (const char character : text) {
        if (isUnreserved(character) || kept.contains(character)) {
            encoded += character;
        } else {
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(character));
        }
    }
    return encoded;
}

std::string percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    while (!text.empty()) {
        const auto byte = text.front() == '%' ? decodeHexByte(text.substr(1, 2)) : std::nullopt;
        decoded += byte ? static_cast<char>(*byte) : text.front();
        text.remove_prefix(byte ? 3 : 1);
    }
    return decoded;
}

bool hasDotSegment(std::string_view path) {
    const std::string plain = percentDecode(path);
    return std::ranges::any_of(split(plain, "/"),
                               [](std::string_view segment) { return segment == "." || segment == ".."; });
}

Result<Url> Codec<Url>::read(const JsonReader& json) {
    return readParsed<Url>(json, Url::parse, "a URL");
}

Value Codec<Url>::write(const Url& value) {
    return value.toString();
}

}  // namespace platform
