#pragma once

// Which kinds of push the customer wants, and the calls that read and change it.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

enum class ZNLNotificationSettingsCategoryType { account = 0, marketing = 1, payment = 2, product = 3 };
const WireNames& wireNames(ZNLNotificationSettingsCategoryType);

struct ZNLNotificationSettingsCategory {
    bool enabled = false;
    ZNLNotificationSettingsCategoryType type{};

    bool operator==(const ZNLNotificationSettingsCategory&) const = default;
};
void describe(Fields& fields, ZNLNotificationSettingsCategory& category);

/// The answer to both calls. Like the update's list, its own is neither sorted, completed nor freed of repetitions.
struct ZNLNotificationSettingsResponse {
    std::vector<ZNLNotificationSettingsCategory> categories;
};
void describe(Fields& fields, ZNLNotificationSettingsResponse& response);

struct ZNLUpdateNotificationSettingsRequest {
    std::vector<ZNLNotificationSettingsCategory> categories;
};
void describe(Fields& fields, ZNLUpdateNotificationSettingsRequest& request);

struct ZNLNotificationSettingsHTTPRequest final : JSONRequest {
    ZNLNotificationSettingsHTTPRequest();
};

struct ZNLUpdateNotificationSettingsHTTPRequest final : JSONBodyRequest<ZNLUpdateNotificationSettingsRequest> {
    explicit ZNLUpdateNotificationSettingsHTTPRequest(Body body);
};

}  // namespace zenop
