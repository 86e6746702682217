#pragma once

#include <Fauxnet/Models/OAuth.h>
#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

/// The bank's side of an OAuth authorisation: its start, the authentication page and its completion. No request is
/// read. A host may derive it and override its operations, which also reach each other through the overrides.
class OAuthMockServices : public MockServices {
public:
    enum class Status { success, authorizationTypeNotFound, internalError, badRequest };

    /// Which of its two forms the authentication page submits by itself after a second, if any.
    enum class WebPageMockBehavior { success, failure, idle };

    using MockServices::MockServices;

    /// Where the authentication page is served.
    virtual std::string webAuthorizeUri() const;

    /// A web view is sent to `webAuthorizeUri` as it is now, so start the server first.
    virtual void configureStartAuthorization(Status status, VRXOAuthRedirectType redirectType,
                                             VRXOAuthUseCaseType type);
    virtual void configureCompleteAuthorization(Status status);

    virtual void configureAuthenticationWebPage(WebPageMockBehavior behavior);
    virtual void configure2FAPinReset(std::int64_t statusCode);
};

const WireNames& wireNames(OAuthMockServices::WebPageMockBehavior);

}  // namespace fauxnet
