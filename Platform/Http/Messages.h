#pragma once

// What goes over HTTP and what comes back, as plain values.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Url/Url.h>
#include <Platform/Core/Values/Bytes.h>

namespace platform {

class Dictionary;

/// Header fields in their order. Names compare without case, and one name may stand on several lines.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

    /// The values of all lines of that name, joined by ", ".
    std::optional<std::string> operator[](std::string_view name) const;
    bool contains(std::string_view name) const;

    /// Replaces every line of that name.
    void set(std::string_view name, std::string value);
    void add(std::string name, std::string value);
    void erase(std::string_view name);

    /// The lines of `other` replace those of the same names.
    void merge(const HttpHeaders& other);

    /// One entry per name.
    Dictionary toDictionary() const;

    bool empty() const { return fields_.empty(); }
    void reserve(std::size_t count) { fields_.reserve(count); }
    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

    bool operator==(const HttpHeaders&) const = default;

private:
    void makeRoom(std::size_t count);

    std::vector<Field> fields_;
};

enum class CachePolicy {
    /// On a request: the session's policy. On a session: what the server's caching fields allow.
    useProtocolCachePolicy = 0,
    reloadIgnoringLocalCacheData = 1,
};

struct UrlRequest {
    /// Without one the request fails when it is sent.
    std::optional<Url> url;
    std::string method = "GET";
    HttpHeaders headers;
    Bytes body;

    /// How long the transfer may go without progress.
    Seconds timeout{60};
    CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy;
};

struct HttpResponse {
    Url url;
    int statusCode = 0;
    HttpHeaders headers;

    /// The "Content-Type" in lower case and without its parameters.
    std::optional<std::string> mediaType() const;
};

}  // namespace platform
