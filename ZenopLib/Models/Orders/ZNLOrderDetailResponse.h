#pragma once

// The full detail of one order, as the backend answers it.

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Text/Calendar.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Orders/ZNLOrderDetailCoupon.h>
#include <ZenopLib/Models/Orders/ZNLOrderEnumerations.h>
#include <ZenopLib/Models/P2P/ZNLContentReference.h>
#include <ZenopLib/Models/P2P/ZNLName.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofTransactionType.h>

namespace zenop {

/// One booking entry of an order.
struct ZNLOrderDetailResponseOrderDetailEntry {
    bool callerIsSource = false;
    Date ctlCreTs;
    std::optional<Decimal> amount;
    std::optional<std::string> currency;
    std::optional<std::string> text;
    /// A free text, not an enumeration.
    std::optional<std::string> transactionLabelType;
};
void describe(Fields& fields, ZNLOrderDetailResponseOrderDetailEntry& entry);

struct ZNLOrderDetailResponse {
    Date ctlCreTs;
    Date ctlModTs;
    bool merchantConfirmation = false;
    ZNLOrderState orderState{};
    ZNLOrderType orderType{};
    Uuid orderUuid;
    bool p2pGiftIsUnboxed = false;
    bool p2pHasGiftWrapping = false;
    bool p2pHasPicture = false;
    bool p2pOrderWasResent = false;
    ZNLPaymentAuthorizationType paymentAuthorizationType{};
    ZNLTransactionSide transactionSide{};
    ZNLUofTransactionType uofTransactionType{};
    ZNLVoucherType voucherType{};
    std::optional<Decimal> authorizedAmount;
    std::optional<std::string> bnplPurchaseLink;
    std::optional<Uuid> bnplPurchaseOrderUuid;
    std::optional<std::string> bnplUofActivationLink;
    /// An empty list differs from none.
    std::optional<std::vector<ZNLOrderDetailCoupon>> coupons;
    std::optional<std::string> creditProviderName;
    std::optional<std::string> currency;
    std::optional<Decimal> discount;
    std::optional<std::vector<ZNLOrderDetailResponseOrderDetailEntry>> entries;
    std::optional<std::string> failureReason;
    std::optional<std::string> financialAccountId;
    std::optional<Uuid> groupUuid;
    std::optional<std::string> iban;
    std::optional<std::string> merchantBranchName;
    std::optional<Uuid> merchantLogoUuid;
    std::optional<std::string> merchantName;
    std::optional<std::string> merchantTransactionReference;
    std::optional<std::string> orderDetailsUrl;
    std::optional<ZNLContentReference> p2pInitiateContentReference;
    std::optional<std::string> p2pInitiateMessage;
    std::optional<ZNLName> p2pReceiverName;
    std::optional<std::string> p2pRecipientMobileNr;
    std::optional<std::string> p2pReplyMessage;
    std::optional<std::string> p2pSenderMobileNr;
    std::optional<ZNLName> p2pSenderName;
    std::optional<Decimal> paidAmount;
    std::optional<Decimal> requestedAmount;
    std::optional<Date> sndPhaseTs;
    /// A text that is no calendar date leaves it empty.
    std::optional<DateComponents> statusPendingUntilDate;
};
void describe(Fields& fields, ZNLOrderDetailResponse& order);

}  // namespace zenop
