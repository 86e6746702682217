#pragma once

// The records of one HTTP exchange, as an endpoint service sees them. They take no lock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Fauxnet/Commons/Prelude.h>
#include <Platform/Core/Values/Bytes.h>

namespace fauxnet {

/// Header fields in wire order. A name may occur more than once.
using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

/// The same, as views of text kept elsewhere.
using HeaderViews = std::vector<std::pair<std::string_view, std::string_view>>;

/// Header values by name. The case of a name matters.
using HeaderMap = std::map<std::string, std::string, std::less<>>;

/// Of pairs with the same name, the last one stays.
HeaderMap asDictionaryHeaders(HeaderPairs pairs);
HeaderMap asDictionaryHeaders(const HeaderViews& pairs);

/// The status codes that the mock's own routes answer with. A response may carry any other.
struct StatusCode {
    static constexpr std::int64_t ok = 200;
    static constexpr std::int64_t created = 201;
    static constexpr std::int64_t noContent = 204;
    static constexpr std::int64_t badRequest = 400;
    static constexpr std::int64_t unauthorized = 401;
    static constexpr std::int64_t forbidden = 403;
    static constexpr std::int64_t notFound = 404;
    static constexpr std::int64_t gone = 410;
    static constexpr std::int64_t internalServerError = 500;
    static constexpr std::int64_t serviceUnavailable = 503;
};

struct BackendMessage {
    explicit BackendMessage(Bytes data) : data(std::move(data)) {}

    /// The body as text; nothing when it is empty or not UTF-8.
    std::optional<std::string> json() const;

    Bytes data;
};

struct BackendRequest : BackendMessage {
    BackendRequest(std::string path, std::string method, HeaderMap headers, Bytes data);

    /// As received: with its leading "/", without the query, and not percent-decoded.
    std::string path;
    std::string method;
    HeaderMap headers;
};

struct BackendResponse : BackendMessage {
    BackendResponse(std::int64_t statusCode, std::string statusMessage, HeaderPairs headers, std::string contentType,
                    Bytes data);

    std::int64_t statusCode;
    std::string statusMessage;
    HeaderPairs headers;

    /// Sent only when `headers` has no "Content-Type".
    std::string contentType;
};

// New responses whose one header is their "Content-Type", and whose status message is "OK" whatever the status.
std::shared_ptr<BackendResponse> jsonResponse(std::string_view json, std::int64_t status = StatusCode::ok);
std::shared_ptr<BackendResponse> htmlResponse(std::string_view html, std::int64_t status = StatusCode::ok);

/// A JSON response with an empty body.
std::shared_ptr<BackendResponse> statusResponse(std::int64_t status);

}  // namespace fauxnet
