#pragma once

#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

/// The token route of a login, and setting and changing the PIN. No request is read.
class LoginServices : public MockServices {
public:
    using MockServices::MockServices;

    void configureDefaultResponses();

    // The variants of the token route.
    void configureJWTDefaultResponse();
    void configureJWTPinChangeNeededResponse();
    void configureJWTUserLockedResponse();
    void configureJWTPinIncorrectResponse();

    void configureSetPinWithSecurityContactResponse();
    void configurePinChangeResponse();
};

}  // namespace fauxnet
