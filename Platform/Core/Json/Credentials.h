#pragma once

// What a log or a recording of traffic may show of a JSON body: everything but the values of its credentials.

#include <string_view>

#include <Platform/Core/Values/Value.h>

namespace platform {

/// Whether a key names a credential by the end of its name, in any case: "pin", "newPin", "passcode", "password",
/// "clientSecret", "privateKey", "accessToken". A page token is no credential.
bool isCredentialKey(std::string_view key);

/// `json` with the value of every credential key, at any depth, replaced by `mask`.
Value maskingCredentialFields(const Value& json, std::string_view mask);

/// Whether `maskingCredentialFields` would replace anything.
bool holdsCredentialFields(const Value& json);

}  // namespace platform
