#pragma once

// The entities of the local order history. The enumerations are stored as their raw values; a stored value that names
// no case reads as the empty one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Platform/ObjectStore/Predicate.h>
#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Models/Orders/ZNLOrderDetailResponse.h>
#include <ZenopLib/Models/Orders/ZNLOrderOverview.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/StoredAttributes.h>

namespace zenop {

class TransactionGroup;

/// One order, keyed by its UUID in lower-case text. Main queue.
///
/// Each save recomputes its two flags, and also those of the buy-now-pay-later purchase that it belongs to or has just
/// left, so that the purchase closes or opens when a repayment changes, moves or goes.
class Transaction : public ZNLStoredObject {
public:
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, orderUuidString, setOrderUuidString)
    ZNL_STORED_ATTRIBUTE(Date, creationDate, setCreationDate)
    ZNL_STORED_ATTRIBUTE(std::optional<Date>, modifiedTimestamp, setModifiedTimestamp)
    ZNL_STORED_ATTRIBUTE(std::optional<Date>, secondPhaseTimestamp, setSecondPhaseTimestamp)
    ZNL_STORED_ATTRIBUTE(std::optional<Date>, statusPendingUntilDate, setStatusPendingUntilDate)
    ZNL_STORED_ATTRIBUTE(std::int32_t, orderStateValue, setOrderStateValue)
    ZNL_STORED_ATTRIBUTE(std::int32_t, orderTypeValue, setOrderTypeValue)
    ZNL_STORED_ATTRIBUTE(std::int32_t, transactionSideValue, setTransactionSideValue)
    ZNL_STORED_ATTRIBUTE(std::int32_t, voucherTypeValue, setVoucherTypeValue)
    ZNL_STORED_ATTRIBUTE(std::int32_t, uofTransactionTypeValue, setUofTransactionTypeValue)
    ZNL_STORED_ATTRIBUTE(std::int64_t, paymentAuthorizationTypeValue, setPaymentAuthorizationTypeValue)
    ZNL_STORED_ATTRIBUTE(std::int64_t, contentReferenceSourceValue, setContentReferenceSourceValue)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, contentReference, setContentReference)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, currency, setCurrencyCode)
    ZNL_STORED_ATTRIBUTE(std::optional<Decimal>, requestedAmount, setRequestedAmount)
    ZNL_STORED_ATTRIBUTE(std::optional<Decimal>, paidAmount, setPaidAmount)
    ZNL_STORED_ATTRIBUTE(std::optional<Decimal>, authorizedAmount, setAuthorizedAmount)
    ZNL_STORED_ATTRIBUTE(std::optional<Decimal>, discount, setDiscount)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, merchantName, setMerchantName)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, merchantBranchName, setMerchantBranchName)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, merchantTransactionRef, setMerchantTransactionRef)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, merchantLogoUuidString, setMerchantLogoUuidString)
    ZNL_STORED_ATTRIBUTE(bool, merchantConfirmation, setMerchantConfirmation)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, iban, setIban)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, orderLink, setOrderLink)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, failureReason, setFailureReason)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, p2pInitiateMessage, setP2pInitiateMessage)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, p2pReplyMessage, setP2pReplyMessage)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, p2pSenderMobileNr, setP2pSenderMobileNr)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, p2pRecipientMobileNr, setP2pRecipientMobileNr)
    /// No operation of the library writes it.
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, p2pRecipientName, setP2pRecipientName)
    ZNL_STORED_ATTRIBUTE(bool, p2pHasPicture, setP2pHasPicture)
    ZNL_STORED_ATTRIBUTE(bool, p2pOrderWasResent, setP2pOrderWasResent)
    ZNL_STORED_ATTRIBUTE(bool, p2pHasGiftWrapping, setP2pHasGiftWrapping)
    ZNL_STORED_ATTRIBUTE(bool, p2pGiftIsUnboxed, setP2pGiftIsUnboxed)
    /// Present exactly on buy-now-pay-later purchases.
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, creditProviderName, setCreditProviderName)
    /// Derived on every save.
    ZNL_STORED_ATTRIBUTE(bool, isOpenTransaction, setIsOpenTransaction)
    ZNL_STORED_ATTRIBUTE(bool, isActionNeeded, setIsActionNeeded)

    // Relationships.
    std::shared_ptr<TransactionGroup> transactionGroup() const;
    void setTransactionGroup(const std::shared_ptr<TransactionGroup>& group);
    /// On a repayment or reversal: the purchase that it belongs to.
    std::shared_ptr<Transaction> bnplPurchaseOrder() const;
    void setBnplPurchaseOrder(const std::shared_ptr<Transaction>& purchase);
    /// On a purchase: its repayments and reversals, in the order in which they were linked.
    std::vector<std::shared_ptr<Transaction>> relatedBnplOrdersList() const;

    // Typed forms of the stored values.
    std::optional<Uuid> orderUuid() const;
    void setOrderUuid(const std::optional<Uuid>& uuid);
    std::optional<Uuid> merchantLogoUuid() const;
    void setMerchantLogoUuid(const std::optional<Uuid>& uuid);
    ZNLOrderState orderState() const;
    void setOrderState(ZNLOrderState state);
    ZNLOrderType orderType() const;
    void setOrderType(ZNLOrderType type);
    ZNLTransactionSide transactionSide() const;
    void setTransactionSide(ZNLTransactionSide side);
    ZNLVoucherType voucherType() const;
    void setVoucherType(ZNLVoucherType type);
    ZNLUofTransactionType uofTransactionType() const;
    void setUofTransactionType(ZNLUofTransactionType type);
    ZNLPaymentAuthorizationType paymentAuthorizationType() const;
    void setPaymentAuthorizationType(ZNLPaymentAuthorizationType type);
    /// `none` for a stored value that names no source.
    ZNLContentReferenceSourceType contentReferenceSource() const;

    /// Nothing without a stored code, or for a code that the wallet does not know.
    std::optional<Currency> getCurrency() const;
    void setCurrency(const Currency& currency);

    /// The amount of "requestedAmount", "paidAmount", "authorizedAmount" or "discount" in the stored currency; nothing
    /// when the amount or a known currency is missing.
    std::optional<Amount> getAmount(std::string_view keyPath) const;

    // Copy the answer into the row, without saving. Neither touches the links.
    void update(const ZNLOrderOverviewEntryResponse& entry);
    void update(const ZNLOrderDetailResponse& order);

    // The classification rules.
    bool isPayment() const;
    bool isP2P() const;
    bool isCancelled() const;
    bool isUserCreatorOfP2PTransaction() const;
    bool isBnplPurchase() const;
    bool isBnplTransaction() const;
    bool isBnplRepayment() const;
    bool isBnplReversal() const;
    bool hasBnplReversal() const;
    bool isBnplPurchaseSuccessfullyRepaid() const;
    bool isBnplPurchaseFullyReversed() const;

    /// Writes each of the two flags only when it changes.
    void updateTransactionFlags();

    /// The orders that the history keeps.
    static Predicate storedTransactionFilter();
    /// Every order but buy-now-pay-later repayments.
    static Predicate excludeBnplRepaymentsFilter();
    static Predicate predicate(ZNLTransactionSide transactionSide, ZNLOrderType orderType,
                               std::optional<ZNLOrderState> orderState = std::nullopt);

protected:
    void willSave() override;

private:
    /// The purchase that a new link left, whose flags the next save recomputes.
    std::shared_ptr<Transaction> formerPurchase_;
};

/// The orders of one split request, keyed by the group's UUID. Main queue.
class TransactionGroup : public ZNLStoredObject {
public:
    /// Inserted into the context at once.
    static std::shared_ptr<TransactionGroup> create(ObjectContext& context, Uuid uuid, Decimal initiatorAmount,
                                                    Decimal totalAmount, Date creationDate);

    ZNL_STORED_ATTRIBUTE(Uuid, uuid, setUuid)
    ZNL_STORED_ATTRIBUTE(Decimal, initiatorAmount, setInitiatorAmount)
    ZNL_STORED_ATTRIBUTE(Decimal, totalAmount, setTotalAmount)
    ZNL_STORED_ATTRIBUTE(Date, creationDate, setCreationDate)

    std::vector<std::shared_ptr<Transaction>> transactionList() const;
    bool hasOpenTransaction() const;

    /// Of "initiatorAmount" or "totalAmount", always in Swiss francs.
    Amount getAmount(std::string_view keyPath) const;
};

/// The host's state of its synchronisation of the history; one row. Main queue.
class SyncInfo : public ZNLStoredObject {
public:
    ZNL_STORED_ATTRIBUTE(Date, mostRecentlyModifiedTransactionModificationDate,
                         setMostRecentlyModifiedTransactionModificationDate)
    ZNL_STORED_ATTRIBUTE(bool, ordersUpdateNeeded, setOrdersUpdateNeeded)
    ZNL_STORED_ATTRIBUTE(std::optional<std::string>, pageToken, setPageToken)
};

}  // namespace zenop
