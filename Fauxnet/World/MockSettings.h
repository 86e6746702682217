#pragma once

#include <string>

namespace fauxnet {

/// The credentials that a mock hands out, and where its pages point. The mock itself never checks any of them.
struct MockSettings {
    /// An invented text in the form of a compact JWE.
    static std::string sampleDeviceCredentialToken();

    // The token pair of a login.
    std::string longLivedToken = "QuoxBelmBrief";
    std::string shortLivedToken = "QuoxBelmWide";

    std::string devicePassword = "7c1b93a5-2e6f-4d08-9b3a-e5f1c0d2a6b4";

    /// The value of the header "REG-TOKEN".
    std::string deviceCredentialToken = sampleDeviceCredentialToken();

    /// The "jwt_token" of a completed OAuth authorisation.
    std::string oauthToken = "1234567890123";

    /// The host of the links on the 3-D Secure page, at which the app under test expects the outcome.
    std::string threeDSecureCallbackHost = "callback.example";
};

}  // namespace fauxnet
