#include <Fauxnet/World/OAuthMockServices.h>

#include <fmt/core.h>

#include <Fauxnet/Routes/VRXEndpoints.h>
#include <Platform/Core/Json/Coding.h>

namespace fauxnet {
namespace {

using Status = OAuthMockServices::Status;
using WebPageMockBehavior = OAuthMockServices::WebPageMockBehavior;

constexpr auto pageName = "twofactorwebpage.html";
constexpr auto redirectUrl = "http://redirect.example";
constexpr auto authorizationUuid = "n8ebqti4-me0l-1r61-q0ws-hj26817822uj";
constexpr auto authorizationCode = "123";
constexpr auto authorizationState = "tq7mvhwpzrb";

constexpr auto pageScript =
    "\t\t<script>\n"
    "\t\t\tsetTimeout({}, 1000);\n"
    "\t\t\tfunction success() {{ document.getElementById(\"successForm\").submit(); }}\n"
    "\t\t\tfunction failure() {{ document.getElementById(\"failedForm\").submit(); }}\n"
    "\t\t</script>\n";

constexpr auto page =
    "<html>\n"
    "\t<head>\n"
    "{script}"
    "\t</head>\n"
    "\t<body>\n"
    "\t\t<h1>Mock 2FA PinReset</h1>\n"
    "\t\t<form id=\"successForm\" method=\"post\" action=\"{redirect}?code={code}&state={state}\">\n"
    "\t\t\t<input type=\"submit\" name=\"success\" value=\"success\">\n"
    "\t\t</form>\n"
    "\t\t<form id=\"failedForm\" method=\"post\" action=\"{redirect}?state={state}\">\n"
    "\t\t\t<input type=\"submit\" name=\"failure\" value=\"failure\">\n"
    "\t\t</form>\n"
    "\t</body>\n"
    "</html>";

/// The service of a route whose answer on success is `model`.
template <Model T>
std::shared_ptr<EndpointService> serviceFor(Status status, const T& model) {
    switch (status) {
        case Status::success: break;
        case Status::authorizationTypeNotFound: return statusService(StatusCode::notFound);
        case Status::internalError: return statusService(StatusCode::internalServerError);
        case Status::badRequest: return statusService(StatusCode::badRequest);
    }
    return std::make_shared<EndpointResponseService>(
        [json = encode(model, {.escapedSlashes = true})](const BackendRequest&) { return jsonResponse(json); });
}

}  // namespace

const WireNames& wireNames(WebPageMockBehavior) {
    using enum WebPageMockBehavior;
    static const WireNames names("WebPageMockBehavior", {{success, "success"}, {failure, "failure"}, {idle, "idle"}},
                                 WireNames::RawValues::names);
    return names;
}

std::string OAuthMockServices::webAuthorizeUri() const {
    return fmt::format("{}/{}", server().address(), pageName);
}

void OAuthMockServices::configureStartAuthorization(Status status, VRXOAuthRedirectType redirectType,
                                                    VRXOAuthUseCaseType type) {
    const bool inWebView = redirectType == VRXOAuthRedirectType::webView;
    const VRXOAuthInitializeResponse answer{
        .authorizationType = type,
        .authorizationUuid = authorizationUuid,
        .authorizeUri = inWebView ? webAuthorizeUri() : "",
        .clientId = "wallet.example:00000000-0000-4000-A000-00000000000C",
        .codeChallenge = "pWq8kLr2ZxvNe4Tjy",
        .codeChallengeMethod = "S256",
        .issuerUuid = "9B4E71A2-5F3C-4A8D-B6E0-2D7F81C3A95E",
        .redirectType = redirectType,
        .redirectUri = inWebView ? redirectUrl : "",
        .responseType = "code",
        .scope = "openid",
        .state = authorizationState,
        .nonce = "123456789012",
    };
    route(Method::post, VRXEndpoints::Morvane::TwoFactorAuthStartAuthorization("(.+)"), serviceFor(status, answer));
}

void OAuthMockServices::configureCompleteAuthorization(Status status) {
    route(Method::put, fmt::format("exposed/authorization/{}/rmcircrysguvv", authorizationUuid),
          serviceFor(status, VRXOAuthCompleteResponse{server().settings().oauthToken}));
}

void OAuthMockServices::configureAuthenticationWebPage(WebPageMockBehavior behavior) {
    // The script's functions are named after the behaviours.
    const auto script =
        behavior == WebPageMockBehavior::idle ? "" : fmt::format(pageScript, toString(behavior).value());
    const auto html = fmt::format(page, fmt::arg("script", script), fmt::arg("redirect", redirectUrl),
                                  fmt::arg("code", authorizationCode), fmt::arg("state", authorizationState));
    route(Method::get, pageName, std::make_shared<EndpointHTMLService>(html, StatusCode::ok));
}

void OAuthMockServices::configure2FAPinReset(std::int64_t statusCode) {
    route(Method::post, VRXEndpoints::Morvane::TwoFactorAuthPinReset, statusService(statusCode));
}

}  // namespace fauxnet
