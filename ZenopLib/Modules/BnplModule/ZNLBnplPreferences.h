#pragma once

// The customer's standing buy-now-pay-later preference, and the calls that read and change it.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

struct ZNLBnplPreferences {
    bool enabled = false;
};
void describe(Fields& fields, ZNLBnplPreferences& preferences);

struct ZNLGetBnplPreferencesResponse {
    ZNLBnplPreferences bnplPreferences;

    // As the backend gives them: nothing checks that they are links.
    std::optional<std::string> activateUofLink;
    std::optional<std::string> bnplPortalLink;
};
void describe(Fields& fields, ZNLGetBnplPreferencesResponse& response);

struct ZNLUpdateBnplPreferencesRequest {
    ZNLBnplPreferences bnplPreferences;
};
void describe(Fields& fields, ZNLUpdateBnplPreferencesRequest& request);

struct ZNLGetBnplPreferencesHTTPRequest final : JSONRequest {
    ZNLGetBnplPreferencesHTTPRequest();
};

struct ZNLUpdateBnplPreferencesHTTPRequest final : JSONBodyRequest<ZNLUpdateBnplPreferencesRequest> {
    explicit ZNLUpdateBnplPreferencesHTTPRequest(Body body);
};

}  // namespace zenop
