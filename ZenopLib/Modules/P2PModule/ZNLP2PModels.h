#pragma once

// The bodies and answers of the transfers between two customers, and what the host gets back from them.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Orders/ZNLOrderEnumerations.h>
#include <ZenopLib/Models/Orders/ZNLSmartphoneOrderDocument.h>
#include <ZenopLib/Models/P2P/ZNLContentReference.h>
#include <ZenopLib/Models/P2P/ZNLName.h>

namespace zenop {

/// The picture or GIF that travels with a transfer, and where it came from.
struct ZNLP2PAttachment {
    ZNLSmartphoneOrderDocument content;
    std::optional<ZNLContentReference> contentReference;
};
void describe(Fields& fields, ZNLP2PAttachment& attachment);

/// What a status update does to an order. Crosses the wire as its name.
enum class ZNLP2PAction {
    comment = 0,
    decline = 1,
    giftUnboxed = 2,
    remind = 3,
    withdraw = 4,
};
const WireNames& wireNames(ZNLP2PAction);

/// The body of a sending of money. It carries the device's signed confirmation of the amount.
struct ZNLP2PSendMoneyRequest {
    ZNLCurrencyAmount amount;
    std::string certificateFingerprint;
    std::string moneyReceiverMobileNumber;
    Uuid orderUuid;
    /// Exactly as it was signed.
    std::string reservationDate;
    /// Sends even when the number belongs to no customer.
    bool sendMoneyEvenIfCustomerUnknown = false;
    /// Base64.
    std::string signature;
    std::optional<std::string> financialAccountId;
    std::optional<std::string> message;
    std::optional<ZNLName> moneyReceiver;
    /// The customer.
    std::optional<ZNLName> moneySender;
    std::optional<ZNLP2PAttachment> p2pAttachment;
};
void describe(Fields& fields, ZNLP2PSendMoneyRequest& body);

struct ZNLP2PSendMoneyResponse {
    /// The receiver is to be told by SMS, since the number belongs to no customer.
    bool customerIsUnknownSendSMS = false;
    ZNLOrderState orderState{};
    Uuid orderUuid;
};
void describe(Fields& fields, ZNLP2PSendMoneyResponse& response);

/// Asks one person, by mobile number, to pay the customer. The money sender is the one asked.
struct ZNLP2PRequestMoneyRequest {
    Uuid orderUuid;
    bool requestMoneyEvenIfCustomerUnknown = false;
    ZNLCurrencyAmount requestedAmount;
    std::optional<std::string> message;
    /// The customer who asks.
    std::optional<ZNLName> moneyReceiver;
    std::optional<ZNLName> moneySender;
    std::optional<std::string> moneySenderMobileNumber;
    std::optional<ZNLP2PAttachment> p2pAttachment;
};
void describe(Fields& fields, ZNLP2PRequestMoneyRequest& body);

/// Also one participant's answer within a group request.
struct ZNLP2PRequestMoneyResponse {
    bool customerIsUnknownSendSMS = false;
    ZNLOrderState orderState{};
    Uuid orderUuid;
    std::string receiverMobileNumber;
};
void describe(Fields& fields, ZNLP2PRequestMoneyResponse& response);

/// One of the people asked in a group request.
struct ZNLP2PRequestMoneyBaseType {
    ZNLCurrencyAmount requestedAmount;
    std::optional<ZNLName> moneySender;
    std::optional<std::string> moneySenderMobileNumber;
};
void describe(Fields& fields, ZNLP2PRequestMoneyBaseType& participant);

/// Splits an amount: the initiator asks each participant for a share in one call.
struct ZNLP2PGroupRequestMoneyRequest {
    Uuid groupUuid;
    /// What falls to the initiator.
    ZNLCurrencyAmount initiatorAmount;
    std::vector<ZNLP2PRequestMoneyBaseType> p2pRequests;
    std::optional<ZNLName> initiator;
    std::optional<std::string> message;
    std::optional<ZNLP2PAttachment> p2pAttachment;
};
void describe(Fields& fields, ZNLP2PGroupRequestMoneyRequest& body);

struct ZNLP2PGroupRequestMoneyResponse {
    Uuid groupUuid;
    /// One per request created, in the backend's order.
    std::vector<ZNLP2PRequestMoneyResponse> p2pResponses;
};
void describe(Fields& fields, ZNLP2PGroupRequestMoneyResponse& response);

/// Pays a money request. The money sender is the customer who pays; the amount is signed but not sent.
struct ZNLP2PAcceptRequestMoneyRequest {
    std::string certificateFingerprint;
    std::string reservationDate;
    std::string signature;
    std::optional<std::string> financialAccountId;
    std::optional<std::string> message;
    /// The one who asked for the money.
    std::optional<ZNLName> moneyReceiver;
    std::optional<ZNLName> moneySender;
};
void describe(Fields& fields, ZNLP2PAcceptRequestMoneyRequest& body);

struct ZNLP2PAcceptRequestMoneyResponse {
    ZNLOrderState orderState{};
    Uuid orderUuid;
};
void describe(Fields& fields, ZNLP2PAcceptRequestMoneyResponse& response);

/// Comments on, declines, withdraws, reminds of or unboxes an existing order.
struct ZNLP2PUpdateStatusRequest {
    ZNLP2PAction state{};
    std::optional<std::string> message;
};
void describe(Fields& fields, ZNLP2PUpdateStatusRequest& body);

struct ZNLP2PUpdateStatusResponse {
    Uuid orderUuid;
};
void describe(Fields& fields, ZNLP2PUpdateStatusResponse& response);

/// What the host hears of a transfer. Not a wire model.
struct ZNLP2PInfo {
    Uuid orderUuid;
    ZNLOrderState orderState{};
    bool customerIsUnknownSendSMS = false;

    bool operator==(const ZNLP2PInfo&) const = default;
};

}  // namespace zenop

/// Of the order alone, so that infos that differ only in state or flag share a hash.
template <>
struct std::hash<zenop::ZNLP2PInfo> {
    std::size_t operator()(const zenop::ZNLP2PInfo& info) const { return hash<platform::Uuid>()(info.orderUuid); }
};
