/*
 * Fixes the verb and path of each P2P call. New transfers are posted to collection paths with the
 * order or group UUID in the body, while accepting and updating put to a path that contains the
 * order UUID. Reading and writing the settings share one path and differ in the verb and the
 * query.
 */
#include <ZenopLib/Modules/P2PModule/ZNLP2PRequests.h>

#include <Platform/Core/Text/Format.h>

namespace zenop {
namespace {

constexpr auto ordersPath = "/smartphone/service/v22/orders";
constexpr auto settingsPath = "/smartphone/service/v22/p2p/p2pSettings";

// The action "accept" gives /smartphone/service/v22/orders/, then the UUID, then /p2p/accept.
std::string orderPath(Uuid orderUuid, std::string_view action) {
    return fmt::format("{}/{}/p2p/{}", ordersPath, orderUuid, action);
}

// The views point at string literals, so they stay valid after the return.
std::string_view textOf(bool flag) {
    return flag ? "true" : "false";
}

}  // namespace

ZNLSendMoneyP2PHTTPRequest::ZNLSendMoneyP2PHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPost, fmt::format("{}/p2p/send", ordersPath), std::move(body)) {}

ZNLRequestMoneyP2PHTTPRequest::ZNLRequestMoneyP2PHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPost, fmt::format("{}/p2p/requests", ordersPath), std::move(body)) {}

ZNLRequestMoneyGroupP2PHTTPRequest::ZNLRequestMoneyGroupP2PHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPost, fmt::format("{}/p2p/groupRequests", ordersPath), std::move(body)) {}

// The base is initialised before the member, but both read the parameter of the same name, so the
// path and the field agree.
ZNLAcceptMoneyP2PHTTPRequest::ZNLAcceptMoneyP2PHTTPRequest(Body body, Uuid orderUuid)
    : JSONBodyRequest(RestMethodPut, orderPath(orderUuid, "accept"), std::move(body)), orderUuid(orderUuid) {}

ZNLUpdateP2PStatusHTTPRequest::ZNLUpdateP2PStatusHTTPRequest(Body body, Uuid orderUuid)
    : JSONBodyRequest(RestMethodPut, orderPath(orderUuid, "status"), std::move(body)), orderUuid(orderUuid) {}

ZNLGetP2PSettingsHTTPRequest::ZNLGetP2PSettingsHTTPRequest() : JSONRequest(RestMethodGet, settingsPath) {}

ZNLSetP2PSettingsHTTPRequest::ZNLSetP2PSettingsHTTPRequest(bool isDefaultReceivingAccount, bool isP2PEnabled)
    : JSONRequest(RestMethodPut, settingsPath),
      isDefaultReceivingAccount(isDefaultReceivingAccount),
      isP2PEnabled(isP2PEnabled) {}

// Both items are present whatever their values; false is written out as "false".
std::optional<QueryItems> ZNLSetP2PSettingsHTTPRequest::queryItems() const {
    return QueryItems{{"isDefaultReceivingAccount", std::string(textOf(isDefaultReceivingAccount))},
                      {"isP2PEnabled", std::string(textOf(isP2PEnabled))}};
}

}  // namespace zenop
