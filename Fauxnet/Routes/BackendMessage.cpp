/*
 * Builds the messages that routes exchange with the mock and converts lists of headers to maps.
 * The response helpers all end in `textResponse`, which fixes what they share.
 */
#include <Fauxnet/Routes/BackendMessage.h>

#include <Platform/Core/Text/Unicode.h>

namespace fauxnet {
namespace {

// The type goes both into the headers and into `contentType`, which have to agree. The status
// message is "OK" for every status, so a 404 made here also says "OK".
std::shared_ptr<BackendResponse> textResponse(std::int64_t status, const std::string& type, std::string_view text) {
    return std::make_shared<BackendResponse>(status, "OK", HeaderPairs{{"Content-Type", type}}, type, toBytes(text));
}

}  // namespace

// A map holds one value for a name, so the last pair wins: A: 1 followed by A: 2 leaves A: 2. The
// pairs are taken by value, which is what allows moving the strings out of them.
HeaderMap asDictionaryHeaders(HeaderPairs pairs) {
    HeaderMap headers;
    for (auto& [name, value] : pairs) {
        headers.insert_or_assign(std::move(name), std::move(value));
    }
    return headers;
}

HeaderMap asDictionaryHeaders(const HeaderViews& pairs) {
    HeaderMap headers;
    for (const auto& [name, value] : pairs) {
        headers.insert_or_assign(std::string(name), value);
    }
    return headers;
}

// An empty body yields no text instead of an empty string, so callers can tell that nothing was
// sent. The text is only decoded here, not checked to be JSON.
std::optional<std::string> BackendMessage::json() const {
    return data.empty() ? std::nullopt : decodeUtf8(data);
}

BackendRequest::BackendRequest(std::string path, std::string method, HeaderMap headers, Bytes data)
    : BackendMessage(std::move(data)), path(std::move(path)), method(std::move(method)), headers(std::move(headers)) {}

BackendResponse::BackendResponse(std::int64_t statusCode, std::string statusMessage, HeaderPairs headers,
                                 std::string contentType, Bytes data)
    : BackendMessage(std::move(data)),
      statusCode(statusCode),
      statusMessage(std::move(statusMessage)),
      headers(std::move(headers)),
      contentType(std::move(contentType)) {}

std::shared_ptr<BackendResponse> jsonResponse(std::string_view json, std::int64_t status) {
    return textResponse(status, "application/json", json);
}

std::shared_ptr<BackendResponse> htmlResponse(std::string_view html, std::int64_t status) {
    return textResponse(status, "text/html", html);
}

// The body is empty but the type is still "application/json"; `json()` on this response gives
// nothing.
std::shared_ptr<BackendResponse> statusResponse(std::int64_t status) {
    return jsonResponse("", status);
}

}  // namespace fauxnet
