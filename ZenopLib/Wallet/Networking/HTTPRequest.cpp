#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

BasicRequest::BasicRequest(std::string_view method, std::string path, std::optional<HttpHeaders> headers)
    : method_(method), path_(std::move(path)), headers_(std::move(headers)) {}

HttpHeaders BasicRequest::acceptsJSON() {
    return {{"Accept", "application/json"}};
}

HttpHeaders BasicRequest::sendsJSON() {
    return {{"Content-Type", "application/json"}};
}

HttpHeaders BasicRequest::acceptsAndSendsJSON() {
    HttpHeaders headers = acceptsJSON();
    headers.merge(sendsJSON());
    return headers;
}

}  // namespace zenop
