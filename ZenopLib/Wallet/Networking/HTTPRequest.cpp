#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

BasicRequest::BasicRequest(std::string_view method, std::string path, std::optional<HttpHeaders> headers)
    : method_(method), path_(std::move(path)), headers_(std::move(headers)) {}

// Most request types give one of these, so each is built once and then copied.

HttpHeaders BasicRequest::acceptsJSON() {
    static const HttpHeaders fields{{"Accept", "application/json"}};
    return fields;
}

HttpHeaders BasicRequest::sendsJSON() {
    static const HttpHeaders fields{{"Content-Type", "application/json"}};
    return fields;
}

HttpHeaders BasicRequest::acceptsAndSendsJSON() {
    static const HttpHeaders fields = [] {
        HttpHeaders headers = acceptsJSON();
        headers.merge(sendsJSON());
        return headers;
    }();
    return fields;
}

}  // namespace zenop
