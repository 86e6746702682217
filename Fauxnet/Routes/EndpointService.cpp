#include <Fauxnet/Routes/EndpointService.h>

#include <Platform/Core/Queues/Clock.h>

namespace fauxnet {

std::shared_ptr<BackendResponse> EndpointDataService::handle(const BackendRequest& request) {
    auto response = statusResponse(StatusCode::ok);
    response->data = handler_(request).value_or(Bytes());
    return response;
}

std::shared_ptr<BackendResponse> EndpointResponseService::handle(const BackendRequest& request) {
    return handler_(request);
}

std::shared_ptr<BackendResponse> EndpointDefaultService::handle(const BackendRequest&) {
    if (const auto seconds = delay().value_or(0); seconds > 0) Clock::sleep(Seconds(seconds));
    return response_;
}

EndpointJSONService::EndpointJSONService(std::optional<std::string_view> json, std::int64_t status)
    : EndpointDefaultService(jsonResponse(json.value_or(""), status)) {}

EndpointHTMLService::EndpointHTMLService(std::optional<std::string_view> html, std::int64_t status)
    : EndpointDefaultService(htmlResponse(html.value_or(""), status)) {}

std::shared_ptr<EndpointJSONService> jsonService(std::string_view json, std::int64_t status) {
    return std::make_shared<EndpointJSONService>(json, status);
}

std::shared_ptr<EndpointDefaultService> statusService(std::int64_t status) {
    return std::make_shared<EndpointDefaultService>(statusResponse(status));
}

}  // namespace fauxnet
