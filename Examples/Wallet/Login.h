#pragma once

// The host's own login, which the library leaves to it: the customer's PIN for a pair of session tokens, sent through
// the library's transport to the scheme's backend. The wallet then sets the short-lived token on the transport.

#include <cstdint>
#include <string>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Security/Secret.h>

namespace zenop {
class ZNLBackendService;
}

namespace wallet {

struct SessionToken {
    std::string token;
    /// In seconds.
    std::int64_t tokenLifetime = 0;
};
void describe(platform::Fields& fields, SessionToken& token);

struct TokenPair {
    SessionToken longLivedToken;
    SessionToken shortLivedToken;
};
void describe(platform::Fields& fields, TokenPair& tokens);

/// The login path of the scheme's authentication service.
inline constexpr std::string_view loginPath = "/tokens/v2/jwt/privatecustomer";

void logIn(zenop::ZNLBackendService& backend, const platform::Secret& pin, platform::Completion<TokenPair> completion);

}  // namespace wallet
