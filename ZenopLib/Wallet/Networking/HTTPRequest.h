#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Http/Messages.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

inline constexpr std::string_view RestMethodGet = "GET";
inline constexpr std::string_view RestMethodPost = "POST";
inline constexpr std::string_view RestMethodPut = "PUT";
inline constexpr std::string_view RestMethodDelete = "DELETE";

using QueryItems = std::vector<QueryItem>;

/// Describes one backend call. The library's request types derive from the bases below or from `JSONBodyRequest`.
class HTTPRequest {
public:
    virtual ~HTTPRequest() = default;

    virtual std::string method() const = 0;

    /// Below the backend's endpoint, starting with "/", and not percent-encoded.
    virtual std::string path() const = 0;

    /// Absent or empty means no query.
    virtual std::optional<QueryItems> queryItems() const = 0;
    virtual std::optional<HttpHeaders> additionalHeaders() const = 0;

    /// Empty means no body.
    virtual Result<Bytes> httpBody() const = 0;

    /// Only declared: the session's policy is the one that applies.
    virtual CachePolicy cachePolicy() const = 0;
};

/// A request with a fixed method, path and header fields. A type with a query overrides `queryItems`.
class BasicRequest : public HTTPRequest {
public:
    std::string method() const override { return method_; }
    std::string path() const override { return path_; }
    std::optional<QueryItems> queryItems() const override { return std::nullopt; }
    std::optional<HttpHeaders> additionalHeaders() const override { return headers_; }
    Result<Bytes> httpBody() const override { return Bytes(); }

    CachePolicy cachePolicy() const override { return cachePolicy_; }
    void setCachePolicy(CachePolicy policy) { cachePolicy_ = policy; }

protected:
    BasicRequest(std::string_view method, std::string path, std::optional<HttpHeaders> headers = std::nullopt);

    /// "Accept": "application/json"
    static HttpHeaders acceptsJSON();

    /// "Content-Type": "application/json"
    static HttpHeaders sendsJSON();
    static HttpHeaders acceptsAndSendsJSON();

private:
    std::string method_;
    std::string path_;
    std::optional<HttpHeaders> headers_;
    CachePolicy cachePolicy_ = CachePolicy::reloadIgnoringLocalCacheData;
};

/// A call without a body that asks for a JSON answer:
///
///     struct ZNLFindOrderHTTPRequest final : JSONRequest {
///         explicit ZNLFindOrderHTTPRequest(Uuid orderUuid)
///             : JSONRequest(RestMethodGet, "/orders/" + orderUuid.toString()), orderUuid(orderUuid) {}
///
///         const Uuid orderUuid;
///     };
class JSONRequest : public BasicRequest {
protected:
    JSONRequest(std::string_view method, std::string path) : BasicRequest(method, std::move(path), acceptsJSON()) {}
};

}  // namespace zenop
