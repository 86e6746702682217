/*
 * Maps the customer's notification settings to JSON field names and builds the requests that read
 * and replace them. Both requests share one path and differ in method: the GET carries no body,
 * while the PUT sends the whole update request as its body.
 */
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationSettings.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {
namespace {

constexpr auto settingsPath = "/smartphone/service/v22/privateCustomers/notificationSettings";

}  // namespace

// The parameter has no name because its type alone selects this overload. The table is built on
// the first call and shared by later ones, so the returned reference stays valid.
const WireNames& wireNames(ZNLNotificationSettingsCategoryType) {
    using enum ZNLNotificationSettingsCategoryType;
    static const WireNames names(
        "ZNLNotificationSettingsCategoryType",
        {{account, "ACCOUNT"}, {marketing, "MARKETING"}, {payment, "PAYMENT"}, {product, "PRODUCT"}});
    return names;
}

void describe(Fields& fields, ZNLNotificationSettingsCategory& category) {
    fields.type("ZNLNotificationSettingsCategory");
    fields.required("enabled", category.enabled);
    fields.required("type", category.type);
}

void describe(Fields& fields, ZNLNotificationSettingsResponse& response) {
    fields.type("ZNLNotificationSettingsResponse");
    fields.required("categories", response.categories);
}

void describe(Fields& fields, ZNLUpdateNotificationSettingsRequest& request) {
    fields.type("ZNLUpdateNotificationSettingsRequest");
    fields.required("categories", request.categories);
}

ZNLNotificationSettingsHTTPRequest::ZNLNotificationSettingsHTTPRequest() : JSONRequest(RestMethodGet, settingsPath) {}

// Takes the body by value and moves it on, so a caller that passes a temporary copies no category
// list.
ZNLUpdateNotificationSettingsHTTPRequest::ZNLUpdateNotificationSettingsHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPut, settingsPath, std::move(body)) {}

}  // namespace zenop
