#pragma once

// One page of the user's order list, as the backend answers it, and what the order service makes of it.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Orders/ZNLOrderEnumerations.h>
#include <ZenopLib/Models/P2P/ZNLContentReference.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofTransactionType.h>

namespace zenop {

/// One order of a page. Its amounts carry no currency of their own: `currency` applies to all of them.
struct ZNLOrderOverviewEntryResponse {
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
    /// The buy-now-pay-later purchase that this repayment or reversal belongs to.
    std::optional<Uuid> bnplPurchaseOrderUuid;
    /// Present exactly on buy-now-pay-later purchases.
    std::optional<std::string> creditProviderName;
    std::optional<std::string> currency;
    std::optional<Decimal> discount;
    std::optional<std::string> failureReason;
    std::optional<std::string> financialAccountId;
    std::optional<Uuid> groupUuid;
    std::optional<std::string> merchantBranchName;
    std::optional<Uuid> merchantLogoUuid;
    std::optional<std::string> merchantName;
    std::optional<std::string> merchantTransactionReference;
    std::optional<ZNLContentReference> p2pInitiateContentReference;
    std::optional<std::string> p2pInitiateMessage;
    std::optional<std::string> p2pRecipientMobileNr;
    std::optional<std::string> p2pReplyMessage;
    std::optional<std::string> p2pSenderMobileNr;
    std::optional<Decimal> paidAmount;
    std::optional<Decimal> requestedAmount;
    std::optional<Date> sndPhaseTs;
};
void describe(Fields& fields, ZNLOrderOverviewEntryResponse& entry);

/// The orders of one split request.
struct ZNLOrderOverviewGroupResponse {
    Date ctlCreTs;
    Uuid groupUuid;
    ZNLCurrencyAmount initiatorAmount;
    ZNLCurrencyAmount totalAmount;
};
void describe(Fields& fields, ZNLOrderOverviewGroupResponse& group);

struct ZNLOrderOverviewResponse {
    std::vector<ZNLOrderOverviewEntryResponse> entries;
    Date serverUpdateTime;
    std::optional<std::vector<ZNLOrderOverviewGroupResponse>> groups;
    /// Asks for the following page.
    std::optional<std::string> pageToken;
};
void describe(Fields& fields, ZNLOrderOverviewResponse& page);

/// A page as the order service hands it over.
struct ZNLOrderList {
    std::vector<ZNLOrderOverviewEntryResponse> entries;
    /// Empty when the answer had none.
    std::vector<ZNLOrderOverviewGroupResponse> groups;
    Date serverUpdateTime;
    std::optional<std::string> pageToken;
};

}  // namespace zenop
