#pragma once

// The payload of a push. The host decodes it and hands it to the notification service.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInformationResponse.h>

namespace zenop {

struct ZNLMessageContent {
    std::optional<std::string> body;
    std::optional<std::string> title;
};
void describe(Fields& fields, ZNLMessageContent& content);

/// The part that the phone's push service defines.
struct ZNLIosAps {
    std::int64_t contentAvailable = 0;
    std::optional<ZNLMessageContent> alert;
    std::optional<std::string> category;
};
void describe(Fields& fields, ZNLIosAps& aps);

enum class ZNLNotificationIssuerDataTag {
    none = 0,
    alert = 1,
    resendEmail = 2,
};
const WireNames& wireNames(ZNLNotificationIssuerDataTag);

enum class ZNLNotificationIssuerDataType {
    info = 0,
    scheme = 1,
    system = 2,
};
const WireNames& wireNames(ZNLNotificationIssuerDataType);

struct ZNLMessageButton {
    std::optional<std::string> link;
    std::optional<std::string> text;
};
void describe(Fields& fields, ZNLMessageButton& button);

/// The issuer's part.
struct ZNLNotificationIssuerData {
    ZNLNotificationIssuerDataTag tag{};
    ZNLNotificationIssuerDataType type{};
    std::optional<ZNLMessageContent> alert;
    std::optional<std::string> appLink;
    std::optional<std::vector<ZNLMessageButton>> buttonList;
};
void describe(Fields& fields, ZNLNotificationIssuerData& data);

/// The kind of a scheme push.
enum class ZNLNotificationType {
    advInformationMessage = 0,
    advMarketingMessage = 1,
    bankTopupFailed = 2,
    custom = 3,
    homestreamUpdate = 4,
    identificationSuccess = 5,
    lsvApprove = 6,
    lsvPrefinancedApprove = 7,
    ordersUpdated = 8,
    p2pEnforceTimeout = 9,
    p2pRequestConfirm = 10,
    p2pRequestDecline = 11,
    p2pRequestNotice = 12,
    p2pRequestRemind = 13,
    p2pSendComment = 14,
    p2pSendNotice = 15,
    payOfflineSuccess = 16,
    payOnlineCancel = 17,
    payOnlineCredit = 18,
    payOnlineReversal = 19,
    payUofCancel = 20,
    payUofCredit = 21,
    payUofReversal = 22,
    payUofSuccess = 23,
    vouRedeemLock = 24,
    vouRedeemSuccess = 25,
};
const WireNames& wireNames(ZNLNotificationType);

struct ZNLMessageHeader {
    std::optional<Uuid> notificationUuid;
};
void describe(Fields& fields, ZNLMessageHeader& header);

/// The scheme's part.
struct ZNLNotificationSchemeData {
    ZNLNotificationType notificationType{};
    std::optional<std::string> errorKey;
    std::optional<ZNLMessageHeader> messageHeader;
    std::optional<Uuid> orderUuid;
    std::optional<Uuid> pairingUuid;
    std::optional<ZNLPaymentResponse> paymentResponse;
};
void describe(Fields& fields, ZNLNotificationSchemeData& data);

/// The whole payload.
struct ZNLIosNotification {
    ZNLIosAps aps;
    std::optional<ZNLNotificationIssuerData> issuerNotificationData;
    std::optional<ZNLNotificationSchemeData> schemeNotificationData;

    /// Whether the push is about a payment order. A merchant's user-on-file charges do not count.
    bool isOrderNotification() const;
};
void describe(Fields& fields, ZNLIosNotification& push);

}  // namespace zenop
