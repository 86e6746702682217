/*
 * Declares the two answers of an OAuth flow, one that starts the authorisation and one that ends
 * it with a token, along with the enums the first one uses.
 */
#pragma once

// What the bank's side of an OAuth authorisation answers.

#include <Fauxnet/Commons/Prelude.h>
#include <Platform/Core/Json/Model.h>

namespace fauxnet {

enum class VRXOAuthRedirectType { webView, appSwitch };
const WireNames& wireNames(VRXOAuthRedirectType);

enum class VRXOAuthUseCaseType { pinReset, validFundings, onboarding, reboarding, transaction };
const WireNames& wireNames(VRXOAuthUseCaseType);

struct VRXOAuthInitializeResponse {
    // The braces make this the first enumerator, `pinReset`, and `redirectType` likewise
    // `webView`. Reordering either enum changes what an answer holds before it is filled in.
    VRXOAuthUseCaseType authorizationType{};
    std::string authorizationUuid;
    std::string authorizeUri;
    std::string clientId;
    // The optionals, here and below, can tell an absent value from an empty one; the plain strings
    // cannot.
    std::optional<std::string> codeChallenge;
    std::optional<std::string> codeChallengeMethod;
    std::string issuerUuid;
    VRXOAuthRedirectType redirectType{};
    std::string redirectUri;
    std::string responseType;
    std::string scope;
    std::optional<std::string> state;
    std::optional<std::string> nonce;
};
void describe(Fields& fields, VRXOAuthInitializeResponse& response);

struct VRXOAuthCompleteResponse {
    std::string token;
};
void describe(Fields& fields, VRXOAuthCompleteResponse& response);

}  // namespace fauxnet
