#pragma once

#include <Fauxnet/Models/OAuth.h>
#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

/// The bank's side of an OAuth authorisation: its start, the authentication page and its completion. No request is
/// read.
class OAuthMockServices : public MockServices {
public:
    enum class Status { success, authorizationTypeNotFound, internalError, badRequest };

    /// Which of its two forms the authentication page submits by itself after a second, if any.
    enum class WebPageMockBehavior { success, failure, idle };

    using MockServices::MockServices;

    /// Where the authentication page is served.
    std::string webAuthorizeUri() const;

    /// A web view is sent to `webAuthorizeUri` as it is now, so start the server first.
    void configureStartAuthorization(Status status, VRXOAuthRedirectType redirectType, VRXOAuthUseCaseType type);
    void configureCompleteAuthorization(Status status);

    void configureAuthenticationWebPage(WebPageMockBehavior behavior);
    void configure2FAPinReset(std::int64_t statusCode);
};

const WireNames& wireNames(OAuthMockServices::WebPageMockBehavior);

}  // namespace fauxnet
