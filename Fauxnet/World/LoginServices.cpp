#include <Fauxnet/World/LoginServices.h>

#include <fmt/core.h>

#include <Fauxnet/Routes/VRXEndpoints.h>
#include <Platform/Core/Json/Json.h>

namespace fauxnet {
namespace {

constexpr auto tokenPattern = "tokens/v2/jwt/privatecustomer";
constexpr auto statusHeader = "X-Status";

std::shared_ptr<EndpointDefaultService> tokenPairService(const MockSettings& settings) {
    constexpr auto document =
        "{{\n"
        "\t\"longLivedToken\": {{\n"
        "\t\t\"token\": {},\n"
        "\t\t\"tokenLifetime\": 10\n"
        "\t}},\n"
        "\t\"shortLivedToken\": {{\n"
        "\t\t\"token\": {},\n"
        "\t\t\"tokenLifetime\": 100\n"
        "\t}}\n"
        "}}";
    return jsonService(fmt::format(document, writeJson(settings.longLivedToken), writeJson(settings.shortLivedToken)));
}

}  // namespace

void LoginServices::configureDefaultResponses() {
    configureJWTDefaultResponse();
    configureSetPinWithSecurityContactResponse();
    configurePinChangeResponse();
}

void LoginServices::configureJWTDefaultResponse() {
    route(Method::post, tokenPattern, tokenPairService(server().settings()));
}

void LoginServices::configureJWTPinChangeNeededResponse() {
    const auto service = tokenPairService(server().settings());
    service->response()->headers.emplace_back(statusHeader, "RESET");
    route(Method::post, tokenPattern, service);
}

void LoginServices::configureJWTUserLockedResponse() {
    const auto service = statusService(StatusCode::unauthorized);
    service->response()->headers = {{statusHeader, "LOCKED"}};
    route(Method::post, tokenPattern, service);
}

void LoginServices::configureJWTPinIncorrectResponse() {
    const auto retries = fmt::format("\t{{\"messageKey\": \"{0}\", \"message\": \"{0}\", \"reason\": \"{0}\"}}",
                                     "authservice_remaining_retries_2");
    const auto service = jsonService(retries, StatusCode::unauthorized);
    service->response()->headers.emplace_back(statusHeader, "PIN_INCORRECT");
    route(Method::post, tokenPattern, service);
}

void LoginServices::configureSetPinWithSecurityContactResponse() {
    route(Method::put, VRXEndpoints::Prepaid::setPinWithSecurityContact, statusService(StatusCode::noContent));
}

void LoginServices::configurePinChangeResponse() {
    route(Method::put, "v1/users/(.+)", jsonService(R"({"status":"OK"})"));
}

}  // namespace fauxnet
