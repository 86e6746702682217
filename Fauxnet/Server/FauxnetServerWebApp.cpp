#include <Fauxnet/Server/FauxnetServerWebApp.h>

#include <algorithm>
#include <string>

#include <Fauxnet/Commons/Internal/Diagnostics.h>
#include <Fauxnet/Routes/EndpointServiceRouter.h>
#include <Platform/Core/Text/Unicode.h>

namespace fauxnet {
namespace {

std::shared_ptr<BackendResponse> notFoundResponse() {
    auto response = statusResponse(StatusCode::notFound);
    response->statusMessage = "Not found";
    return response;
}

void appendIfMissing(HeaderViews& headers, std::string_view name, std::string_view value) {
    const auto hasName = [&](const auto& header) { return equalsIgnoringAsciiCase(header.first, name); };
    if (std::ranges::none_of(headers, hasName)) headers.emplace_back(name, value);
}

/// Views of the response's headers, and of `length`, the body's length in text.
HeaderViews headersToSend(const BackendResponse& response, const std::string& length) {
    HeaderViews headers;
    headers.reserve(response.headers.size() + 2);
    headers.insert(headers.end(), response.headers.begin(), response.headers.end());
    appendIfMissing(headers, "Content-Type", response.contentType);
    appendIfMissing(headers, "Content-Length", length);
    return headers;
}

}  // namespace

void FauxnetServerWebApp::app(Environment environment, const StartResponse& startResponse,
                              const SendBody& sendBody) const {
    const bool takesBody = environment.requestMethod == "PUT" || environment.requestMethod == "POST";
    const BackendRequest request(std::move(environment.pathInfo), std::move(environment.requestMethod),
                                 asDictionaryHeaders(environment.headers),
                                 takesBody ? std::move(environment.body) : Bytes());
    const auto response = responseTo(request);

    std::string status = std::to_string(response->statusCode);
    status.append(" ").append(response->statusMessage);
    startResponse(status, headersToSend(*response, std::to_string(response->data.size())));
    if (!response->data.empty()) sendBody(response->data);
    sendBody({});
}

std::shared_ptr<BackendResponse> FauxnetServerWebApp::responseTo(const BackendRequest& request) const {
    const auto routes = router();
    const auto service = routes ? routes->matchEnpointService(request.method, request.path) : nullptr;
    if (!service) return notFoundResponse();

    auto response = service->handle(request);
    if (!response) fatalError(fmt::format("The service of {} {} gave no response.", request.method, request.path));
    return response;
}

}  // namespace fauxnet
