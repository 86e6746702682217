/*
 * Carries the PIN to the backend as the JSON body of a POST and hands the decoded pair of tokens
 * to the caller's completion. The describe overloads tie each struct to its JSON keys, for the
 * request as for the answer.
 */
#include "Login.h"

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace wallet {
namespace {

struct LoginRequest {
    std::string pin;
};

void describe(platform::Fields& fields, LoginRequest& request) {
    fields.type("LoginRequest");
    fields.required("pin", request.pin);
}

struct LoginHTTPRequest final : zenop::JSONBodyRequest<LoginRequest> {
    explicit LoginHTTPRequest(Body body)
        : JSONBodyRequest(zenop::RestMethodPost, std::string(loginPath), std::move(body)) {}
};

}  // namespace

void describe(platform::Fields& fields, SessionToken& token) {
    fields.type("SessionToken");
    fields.required("token", token.token);
    fields.required("tokenLifetime", token.tokenLifetime);
}

void describe(platform::Fields& fields, TokenPair& tokens) {
    fields.type("TokenPair");
    fields.required("longLivedToken", tokens.longLivedToken);
    fields.required("shortLivedToken", tokens.shortLivedToken);
}

void logIn(zenop::ZNLBackendService& backend, const platform::Secret& pin, platform::Completion<TokenPair> completion) {
    // The body needs the PIN as plain text, so it leaves its Secret here, for this one request.
    backend.send<TokenPair>(LoginHTTPRequest({.pin = std::string(pin.revealText())}), std::move(completion));
}

}  // namespace wallet
