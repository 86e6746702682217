/*
 * Gives the OAuth answers their JSON field names and their enums the texts that stand for them.
 * The two enum tables serve the `authorizationType` and `redirectType` fields of the initialize
 * answer, while the complete answer carries just a token.
 */
#include <Fauxnet/Models/OAuth.h>

#include <Platform/Core/Json/Coding.h>

namespace fauxnet {

const WireNames& wireNames(VRXOAuthRedirectType) {
    using enum VRXOAuthRedirectType;
    static const WireNames names("VRXOAuthRedirectType", {{webView, "WEB_VIEW"}, {appSwitch, "APP_SWITCH"}},
                                 WireNames::RawValues::names);
    return names;
}

// Two texts do not follow from their enumerators: `onboarding` is "REGISTRATION" and `transaction`
// is "TRANSACTION_AUTHORIZATION". Renaming an enumerator leaves the text alone, but a new one
// needs an entry of its own here.
const WireNames& wireNames(VRXOAuthUseCaseType) {
    using enum VRXOAuthUseCaseType;
    static const WireNames names("VRXOAuthUseCaseType",
                                 {{pinReset, "PIN_RESET"},
                                  {validFundings, "VALID_FUNDINGS"},
                                  {onboarding, "REGISTRATION"},
                                  {reboarding, "REBOARDING"},
                                  {transaction, "TRANSACTION_AUTHORIZATION"}},
                                 WireNames::RawValues::names);
    return names;
}

void describe(Fields& fields, VRXOAuthInitializeResponse& response) {
    fields.type("VRXOAuthInitializeResponse");
    fields.required("authorizationType", response.authorizationType);
    fields.required("authorizationUuid", response.authorizationUuid);
    fields.required("authorizeUri", response.authorizeUri);
    fields.required("clientId", response.clientId);
    // The challenge and its method are described independently, so nothing here keeps one from
    // appearing without the other. Code that fills in the answer has to set them together.
    fields.ifPresent("codeChallenge", response.codeChallenge);
    fields.ifPresent("codeChallengeMethod", response.codeChallengeMethod);
    fields.required("issuerUuid", response.issuerUuid);
    fields.required("redirectType", response.redirectType);
    fields.required("redirectUri", response.redirectUri);
    fields.required("responseType", response.responseType);
    fields.required("scope", response.scope);
    fields.ifPresent("state", response.state);
    fields.ifPresent("nonce", response.nonce);
}

void describe(Fields& fields, VRXOAuthCompleteResponse& response) {
    fields.type("VRXOAuthCompleteResponse");
    // The token travels under "jwt_token", not under the name of its member.
    fields.required({"jwt_token", "token"}, response.token);
}

}  // namespace fauxnet
