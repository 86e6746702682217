#include <ZenopLib/Models/Notification/ZNLIosNotification.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLMessageContent& content) {
    fields.type("ZNLMessageContent");
    fields.ifPresent("body", content.body);
    fields.ifPresent("title", content.title);
}

void describe(Fields& fields, ZNLIosAps& aps) {
    fields.type("ZNLIosAps");
    fields.defaulted({"content-available", "contentAvailable"}, aps.contentAvailable);
    fields.optional("alert", aps.alert);
    fields.optional("category", aps.category);
}

const WireNames& wireNames(ZNLNotificationIssuerDataTag) {
    using enum ZNLNotificationIssuerDataTag;
    static const WireNames names("ZNLNotificationIssuerDataTag", {{alert, "ALERT"}, {resendEmail, "RESEND_EMAIL"}});
    return names;
}

const WireNames& wireNames(ZNLNotificationIssuerDataType) {
    using enum ZNLNotificationIssuerDataType;
    static const WireNames names("ZNLNotificationIssuerDataType",
                                 {{info, "INFO"}, {scheme, "SCHEME"}, {system, "SYSTEM"}});
    return names;
}

void describe(Fields& fields, ZNLMessageButton& button) {
    fields.type("ZNLMessageButton");
    fields.ifPresent("link", button.link);
    fields.ifPresent("text", button.text);
}

void describe(Fields& fields, ZNLNotificationIssuerData& data) {
    fields.type("ZNLNotificationIssuerData");
    fields.defaulted("tag", data.tag);
    fields.required("type", data.type);
    fields.optional("alert", data.alert);
    fields.optional("appLink", data.appLink);
    fields.optional("buttonList", data.buttonList);
}

const WireNames& wireNames(ZNLNotificationType) {
    using enum ZNLNotificationType;
    static const WireNames names("ZNLNotificationType", {{advInformationMessage, "ADV_INFORMATION_MESSAGE"},
                                                         {advMarketingMessage, "ADV_MARKETING_MESSAGE"},
                                                         {bankTopupFailed, "BANK_TOPUP_FAILED"},
                                                         {custom, "CUSTOM"},
                                                         {homestreamUpdate, "HOMESTREAM_UPDATE"},
                                                         {identificationSuccess, "IDENTIFICATION_SUCCESS"},
                                                         {lsvApprove, "LSV_APPROVE"},
                                                         {lsvPrefinancedApprove, "LSV_PREFINANCED_APPROVE"},
                                                         {ordersUpdated, "ORDERS_UPDATED"},
                                                         {p2pEnforceTimeout, "P2P_ENFORCE_TIMEOUT"},
                                                         {p2pRequestConfirm, "P2P_REQUEST_CONFIRM"},
                                                         {p2pRequestDecline, "P2P_REQUEST_DECLINE"},
                                                         {p2pRequestNotice, "P2P_REQUEST_NOTICE"},
                                                         {p2pRequestRemind, "P2P_REQUEST_REMIND"},
                                                         {p2pSendComment, "P2P_SEND_COMMENT"},
                                                         {p2pSendNotice, "P2P_SEND_NOTICE"},
                                                         {payOfflineSuccess, "PAY_OFFLINE_SUCCESS"},
                                                         {payOnlineCancel, "PAY_ONLINE_CANCEL"},
                                                         {payOnlineCredit, "PAY_ONLINE_CREDIT"},
                                                         {payOnlineReversal, "PAY_ONLINE_REVERSAL"},
                                                         {payUofCancel, "PAY_UOF_CANCEL"},
                                                         {payUofCredit, "PAY_UOF_CREDIT"},
                                                         {payUofReversal, "PAY_UOF_REVERSAL"},
                                                         {payUofSuccess, "PAY_UOF_SUCCESS"},
                                                         {vouRedeemLock, "VOU_REDEEM_LOCK"},
                                                         {vouRedeemSuccess, "VOU_REDEEM_SUCCESS"}});
    return names;
}

void describe(Fields& fields, ZNLMessageHeader& header) {
    fields.type("ZNLMessageHeader");
    fields.optional("notificationUuid", header.notificationUuid);
}

void describe(Fields& fields, ZNLNotificationSchemeData& data) {
    fields.type("ZNLNotificationSchemeData");
    fields.required("notificationType", data.notificationType);
    fields.optional("errorKey", data.errorKey);
    fields.optional("messageHeader", data.messageHeader);
    fields.optional("orderUuid", data.orderUuid);
    fields.optional("pairingUuid", data.pairingUuid);
    fields.optional("paymentResponse", data.paymentResponse);
}

void describe(Fields& fields, ZNLIosNotification& push) {
    fields.type("ZNLIosNotification");
    fields.required("aps", push.aps);
    fields.ifPresent("issuerNotificationData", push.issuerNotificationData);
    fields.ifPresent("schemeNotificationData", push.schemeNotificationData);
}

bool ZNLIosNotification::isOrderNotification() const {
    if (!schemeNotificationData) return false;
    using enum ZNLNotificationType;
    const ZNLNotificationType type = schemeNotificationData->notificationType;
    return type == payOfflineSuccess || type == payOnlineCancel || type == payOnlineCredit || type == payOnlineReversal;
}

}  // namespace zenop
