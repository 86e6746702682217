#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct QueryItem {
    std::string name;
    /// Absent for a name without "=".
    std::optional<std::string> value;

    bool operator==(const QueryItem&) const = default;
};

/// The parts of a URL, percent-decoded. A "+" is always just a plus sign.
struct UrlComponents {
    std::optional<std::string> scheme;
    std::optional<std::string> userInfo;
    /// An IPv6 address stands without its brackets.
    std::optional<std::string> host;
    std::optional<std::uint16_t> port;
    std::string path;
    /// In their order. Absent means no "?".
    std::optional<std::vector<QueryItem>> queryItems;
    std::optional<std::string> fragment;
};

/// A valid absolute URL or relative reference (RFC 3986) of any scheme, which keeps its exact text.
class Url {
public:
    /// Nothing for an empty text and for one with characters that would have to be percent-encoded.
    static std::optional<Url> parse(std::string_view text);

    /// Percent-encodes each part as its place requires. Nothing when they cannot form a URL, as with a host before a
    /// path that does not start with "/", or a path that starts with "//" without one.
    static std::optional<Url> compose(const UrlComponents& components);

    const std::string& toString() const { return text_; }
    UrlComponents components() const;

    std::optional<std::string> scheme() const;
    std::optional<std::string> host() const;
    std::optional<std::uint16_t> port() const;

    /// Percent-decoded.
    std::string path() const;

    /// As they stand in the text. The host comes without the brackets of an IP literal, and as a view of the text.
    std::optional<std::string_view> encodedHost() const;
    std::string encodedPath() const;
    std::optional<std::string> encodedQuery() const;

    std::vector<QueryItem> queryItems() const;

    /// The same URL with another path or query; the other parts keep their exact text. No items means no "?".
    std::optional<Url> withPath(std::string_view path) const;
    Url withQueryItems(const std::vector<QueryItem>& items) const;

    /// This reference as seen from the absolute URL `base`. An absolute URL stays as it is.
    std::optional<Url> resolvedAgainst(const Url& base) const;

    auto operator<=>(const Url&) const = default;

private:
    explicit Url(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

/// Which characters, besides letters, digits and "-._~", stay as they are.
enum class UrlPart { none, pathSegment, path, queryItem, fragment };

std::string percentEncode(std::string_view text, UrlPart part = UrlPart::none);

/// Malformed escapes stay as they are.
std::string percentDecode(std::string_view text);

/// Whether a segment of `path` is "." or "..", plainly or percent-encoded. Such a path does not stay where it is put.
bool hasDotSegment(std::string_view path);

}  // namespace platform
