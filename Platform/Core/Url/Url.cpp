/*
 * Checks, takes apart, builds, resolves and percent-encodes URLs. `parse` lets uriparser judge a
 * text; the accessors then cut the stored text anew on each call, mostly with plain searches that
 * count on that check. Changing or resolving a URL assembles a new text from those cuts and from
 * encoded parts, and leaves the original as it is. Encoding looks up each byte in a table for the
 * part it is meant for, and decoding undoes it in one pass.
 */
#include <Platform/Core/Url/Url.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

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
    // The result may still point into the texts of both, so they must outlive it as well.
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
        // A null start means that the part is missing, unlike one that is there but empty, such as
        // the fragment of "a#".
        if (!range.first) return std::nullopt;
        return std::string_view(range.first, range.afterLast);
    }

    std::string toString() const {
        int length = 0;
        uriToStringCharsRequiredA(&uri_, &length);
        std::string text(length, '\0');
        // The required length leaves out the terminator, hence `length + 1`; the extra zero lands
        // on the string's own terminator.
        uriToStringA(text.data(), &uri_, length + 1, nullptr);
        return text;
    }

private:
    // Must stay ahead of `isValid_`: members are initialized in this order, and the call that sets
    // `isValid_` fills `uri_`.
    UriUriA uri_{};
    bool isValid_;
};

/// The text of a valid URL, cut where its parts meet. The query and the fragment keep their "?" and "#".
struct Sections {
    explicit Sections(std::string_view text) {
        // Cuts the tail off `text` and returns it; a failed search gives `npos`, which `min` turns
        // into an empty tail.
        const auto cutAt = [&](std::size_t position) {
            const auto tail = text.substr(std::min(position, text.size()));
            text.remove_suffix(tail.size());
            return tail;
        };
        fragment = cutAt(text.find('#'));
        query = cutAt(text.find('?'));
        std::size_t delimiter = 0;
        // A ":" ends a scheme only when it comes before the first "/": "a:b" has one and "a/b:c"
        // has none.
        while (delimiter < text.size() && text[delimiter] != ':' && text[delimiter] != '/')
            ++delimiter;
        const std::size_t afterScheme = delimiter < text.size() && text[delimiter] == ':' ? delimiter + 1 : 0;
        hasAuthority = text.substr(afterScheme).starts_with("//");
        // Without an authority the path starts right after the scheme, so "mailto:x" has the
        // origin "mailto:" and the path "x".
        path = cutAt(hasAuthority ? text.find('/', afterScheme + 2) : afterScheme);
        origin = text;
    }

    bool hasScheme() const { return !origin.empty() && !origin.starts_with('/'); }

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
        // The colons inside brackets belong to the address. For "[::1]:8080" `hostEnd` is 4 and
        // the host "::1"; five characters are dropped, and the port "8080" is read after its
        // colon.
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
    if (!path.contains('.')) return false;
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
    // Fails for an empty text and for numbers above 65535.
    if (std::from_chars(digits.begin(), digits.end(), port).ec != std::errc()) return std::nullopt;
    return port;
}

constexpr std::string_view keptPunctuation(UrlPart part) {
    switch (part) {
        case UrlPart::none: break;
        case UrlPart::pathSegment: return "!$&'()*+,;=:@";
        case UrlPart::path: return "!$&'()*+,;=:@/";
        // "&" and "=" are missing, since they part the items and their values: a name "a&b" must
        // become "a%26b".
        case UrlPart::queryItem: return "!$'()*+,;:@/?";
        case UrlPart::fragment: return "!$&'()*+,;=:@/?";
    }
    return {};
}

constexpr bool isUnreserved(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || std::string_view("-._~").contains(character);
}

/// For each part, whether a byte stays as it is.
constexpr auto keptBytes = [] {
    // Indexed by the numeric value of `UrlPart`, which must stay within 0 to 4. A part left out of
    // the list below would have even its letters escaped.
    std::array<std::array<bool, 256>, 5> table{};
    for (const UrlPart part :
         {UrlPart::none, UrlPart::pathSegment, UrlPart::path, UrlPart::queryItem, UrlPart::fragment}) {
        for (int byte = 0; byte < 256; ++byte) {
            const char character = static_cast<char>(byte);
            table[std::to_underlying(part)][byte] =
                isUnreserved(character) || keptPunctuation(part).contains(character);
        }
    }
    return table;
}();

/// Appends `text` to `encoded`, each run of bytes that stay at once.
void appendPercentEncoded(std::string& encoded, std::string_view text, UrlPart part) {
    static constexpr std::string_view hexDigits = "0123456789ABCDEF";
    const std::array<bool, 256>& isKept = keptBytes[std::to_underlying(part)];
    for (std::size_t index = 0; index < text.size();) {
        const std::size_t runStart = index;
        while (index < text.size() && isKept[static_cast<unsigned char>(text[index])])
            ++index;
        encoded.append(text.substr(runStart, index - runStart));
        if (index == text.size()) break;
        // Each byte is escaped by itself, so "é" (C3 A9) becomes "%C3%A9". "%" is kept in no part,
        // so text that is already encoded gets encoded again: "%41" turns into "%2541".
        const auto byte = static_cast<unsigned char>(text[index++]);
        const char escape[] = {'%', hexDigits[byte >> 4], hexDigits[byte & 0xf]};
        encoded.append(escape, sizeof escape);
    }
}

void appendEncodedQuery(std::string& text, const std::vector<QueryItem>& items) {
    text += '?';
    for (const QueryItem& item : items) {
        if (&item != items.data()) text += '&';
        appendPercentEncoded(text, item.name, UrlPart::queryItem);
        // An item without a value is written "a", one with an empty value "a="; `queryItems` tells
        // them apart in the same way.
        if (!item.value) continue;
        text += '=';
        appendPercentEncoded(text, *item.value, UrlPart::queryItem);
    }
}

std::string encodeQuery(const std::vector<QueryItem>& items) {
    std::string text;
    appendEncodedQuery(text, items);
    return text;
}

/// Appends `path` to `text`, which holds what stands before it. False when the path would be read as part of that.
bool appendEncodedPath(std::string& text, std::string_view path, bool hasAuthority) {
    // After an authority a path such as "x" would run into the host or port, and without one "//x"
    // would be read as a host.
    if (hasAuthority ? !path.empty() && !path.starts_with('/') : path.starts_with("//")) return false;
    const bool hasOrigin = !text.empty();
    const std::size_t start = text.size();
    appendPercentEncoded(text, path, UrlPart::path);
    const std::string_view encoded = std::string_view(text).substr(start);
    // With nothing in front, "a:b/c" would be read as having the scheme "a", so it is written
    // "a%3Ab/c". Without a "/" the second search gives `npos`, and a colon anywhere counts.
    // `replaceAll` finishes its copy before `text`, into which `encoded` points, is changed.
    if (!hasOrigin && encoded.find(':') < encoded.find('/'))
        text.replace(start, encoded.size(), replaceAll(encoded, ":", "%3A"));
    return true;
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
    std::string text;
    text.reserve(parts.path.size() + 16);
    if (parts.scheme) text.append(*parts.scheme).append(1, ':');
    const bool hasAuthority = parts.host || parts.userInfo || parts.port;
    if (hasAuthority) {
        text += "//";
        // The colon between user and password is put back. A "%3A" that was in the user info
        // itself has become "%253A", where the search finds nothing.
        if (parts.userInfo) text += replaceAll(percentEncode(*parts.userInfo), "%3A", ":") + '@';
        // A host with a colon is taken for an IP address and goes into brackets unescaped: "::1"
        // becomes "[::1]".
        if (parts.host) text += parts.host->contains(':') ? '[' + *parts.host + ']' : percentEncode(*parts.host);
        if (parts.port) text += fmt::format(":{}", *parts.port);
    }
    if (!appendEncodedPath(text, parts.path, hasAuthority)) return std::nullopt;
    if (parts.queryItems) appendEncodedQuery(text, *parts.queryItems);
    if (parts.fragment) {
        text += '#';
        appendPercentEncoded(text, *parts.fragment, UrlPart::fragment);
    }

    // A reference of a path alone is valid unless it is empty: every character is escaped that its place does not
    // take, the path does not start with "//", and no ":" stands before its first "/".
    if (!parts.scheme && !hasAuthority) return text.empty() ? std::nullopt : std::optional(Url(std::move(text)));
    // A scheme cannot be escaped, so one with other characters must not spill into the rest.
    const auto url = parse(text);
    return url && (!parts.scheme || url->scheme() == parts.scheme) ? url : std::nullopt;
}

UrlComponents Url::components() const {
    // uriparser is needed just for the user info and the fragment. A bare "?" gives an empty list
    // of items and a missing query gives none at all, so `compose` can tell them apart.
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

std::optional<std::string_view> Url::encodedHost() const {
    const auto authority = Authority::of(Sections(text_));
    if (!authority) return std::nullopt;
    // The view points into this URL's own text and lasts no longer than that.
    return authority->host;
}

std::optional<std::uint16_t> Url::port() const {
    const auto authority = Authority::of(Sections(text_));
    // No default port is filled in for a scheme, and an empty port counts as none.
    return authority && authority->port ? parsePort(*authority->port) : std::nullopt;
}

std::string Url::path() const {
    // After decoding, a "/" may come from "%2F"; `encodedPath` keeps the difference.
    return percentDecode(Sections(text_).path);
}

std::string Url::encodedPath() const {
    return std::string(Sections(text_).path);
}

std::optional<std::string> Url::encodedQuery() const {
    const auto query = Sections(text_).query;
    // A query that exists holds at least its "?", so an empty section means there is none, while
    // "a?" gives an empty string.
    if (query.empty()) return std::nullopt;
    return std::string(query.substr(1));
}

std::vector<QueryItem> Url::queryItems() const {
    // The pieces below are views into this copy, so it must live until the loop ends.
    const std::string query = encodedQuery().value_or("");
    if (query.empty()) return {};
    std::vector<QueryItem> items;
    for (const std::string_view item : split(query, "&")) {
        // Cut before decoding, so an escaped "&" or "=" stays inside its item: "a=b%26c" has the
        // value "b&c". A later "=" belongs to the value, and "+" stays a plus.
        const auto equals = item.find('=');
        items.push_back({percentDecode(item.substr(0, equals))});
        if (equals != std::string_view::npos) items.back().value = percentDecode(item.substr(equals + 1));
    }
    return items;
}

std::optional<Url> Url::withPath(std::string_view path) const {
    const Sections sections(text_);
    std::string text(sections.origin);
    if (!appendEncodedPath(text, path, sections.hasAuthority)) return std::nullopt;
    text.append(sections.query).append(sections.fragment);
    return parse(text);
}

Url Url::withQueryItems(const std::vector<QueryItem>& items) const {
    const Sections sections(text_);
    // An empty list drops the "?" as well. The items are escaped, so none of them can start a
    // fragment.
    return Url(fmt::format("{}{}{}{}", sections.origin, sections.path, items.empty() ? "" : encodeQuery(items),
                           sections.fragment));
}

std::optional<Url> Url::resolvedAgainst(const Url& base) const {
    const Sections reference(text_);
    if (reference.hasScheme()) return *this;
    const Sections baseSections(base.text_);
    const bool isFromHierarchicalBase = baseSections.hasAuthority && baseSections.hasScheme();

    // A path from the root without dot segments replaces the base's path, query and fragment as it stands.
    const bool keepsItsPath =
        reference.origin.empty() && reference.path.starts_with('/') && !hasPlainDotSegment(reference.path);
    if (keepsItsPath && isFromHierarchicalBase) {
        std::string text;
        text.reserve(baseSections.origin.size() + text_.size());
        text.append(baseSections.origin).append(text_);
        return Url(std::move(text));
    }
    // So does a relative path, once it has taken the place of the base path's last segment, if neither brings a dot
    // segment.
    const bool isRelativePath = reference.origin.empty() && !reference.path.empty() && !reference.path.starts_with('/');
    if (isRelativePath && isFromHierarchicalBase) {
        const std::string_view basePath = baseSections.path;
        std::string merged(baseSections.origin);
        // Keeps the base path up to its last "/": "/a/b" and "c" give "/a/c". An empty base path
        // counts as "/", or the reference would run into the host.
        merged += basePath.empty() ? "/" : basePath.substr(0, basePath.rfind('/') + 1);
        const std::size_t pathStart = baseSections.origin.size();
        merged += text_;
        // Query and fragment are left out, since dots there form no segments.
        const std::string_view mergedPath = std::string_view(merged).substr(
            pathStart, merged.size() - pathStart - reference.query.size() - reference.fragment.size());
        if (!hasPlainDotSegment(mergedPath)) return Url(std::move(merged));
    }

    // uriparser handles the rest: dot segments, references without a path, those that name another
    // host, and bases without a scheme or an authority.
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
    std::string encoded;
    encoded.reserve(text.size());
    appendPercentEncoded(encoded, text, part);
    return encoded;
}

std::string percentDecode(std::string_view text) {
    if (!text.contains('%')) return std::string(text);
    std::string decoded;
    decoded.reserve(text.size());
    while (!text.empty()) {
        // Where `decodeHexByte` yields nothing, the "%" is copied as it is. Decoded bytes are not
        // looked at again, so "%2541" becomes "%41", not "A".
        const auto byte = text.front() == '%' ? decodeHexByte(text.substr(1, 2)) : std::nullopt;
        decoded += byte ? static_cast<char>(*byte) : text.front();
        text.remove_prefix(byte ? 3 : 1);
    }
    return decoded;
}

bool hasDotSegment(std::string_view path) {
    // Decoded first, so "%2E%2E" and a dot segment behind "%2F" count too, unlike in
    // `hasPlainDotSegment`.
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
