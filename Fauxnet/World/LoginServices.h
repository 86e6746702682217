#pragma once

#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

/// The token route of a login, and setting and changing the PIN. No request is read. A host may derive it and
/// override its operations, which also reach each other through the overrides.
class LoginServices : public MockServices {
public:
    using MockServices::MockServices;

    /// The token pair, setting the PIN and changing it.
    virtual void configureDefaultResponses();

    // The variants of the token route.
    virtual void configureJWTDefaultResponse();
    virtual void configureJWTPinChangeNeededResponse();
    virtual void configureJWTUserLockedResponse();
    virtual void configureJWTPinIncorrectResponse();

    virtual void configureSetPinWithSecurityContactResponse();
    virtual void configurePinChangeResponse();
};

}  // namespace fauxnet
