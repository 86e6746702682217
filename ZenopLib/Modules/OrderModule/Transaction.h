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
/// A host may register a class of its own for the entity: the typed accessors, the rules and the updates are virtual.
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
    virtual std::vector<std::shared_ptr<Transaction>> relatedBnplOrdersList() const;

    // Typed forms of the stored values.
    virtual std::optional<Uuid> orderUuid() const;
    virtual void setOrderUuid(const std::optional<Uuid>& uuid);
    virtual std::optional<Uuid> merchantLogoUuid() const;
    virtual void setMerchantLogoUuid(const std::optional<Uuid>& uuid);
    virtual ZNLOrderState orderState() const;
    virtual void setOrderState(ZNLOrderState state);
    virtual ZNLOrderType orderType() const;
    virtual void setOrderType(ZNLOrderType type);
    virtual ZNLTransactionSide transactionSide() const;
    virtual void setTransactionSide(ZNLTransactionSide side);
    virtual ZNLVoucherType voucherType() const;
    virtual void setVoucherType(ZNLVoucherType type);
    virtual ZNLUofTransactionType uofTransactionType() const;
    virtual void setUofTransactionType(ZNLUofTransactionType type);
    virtual ZNLPaymentAuthorizationType paymentAuthorizationType() const;
    virtual void setPaymentAuthorizationType(ZNLPaymentAuthorizationType type);
    /// `none` for a stored value that names no source.
    virtual ZNLContentReferenceSourceType contentReferenceSource() const;

    /// Nothing without a stored code, or for a code that the wallet does not know.
    std::optional<Currency> getCurrency() const;
    void setCurrency(const Currency& currency);

    /// The amount of "requestedAmount", "paidAmount", "authorizedAmount" or "discount" in the stored currency; nothing
    /// when the amount or a known currency is missing.
    std::optional<Amount> getAmount(std::string_view keyPath) const;

    // Copy the answer into the row, without saving. Neither touches the links.
    virtual void update(const ZNLOrderOverviewEntryResponse& entry);
    virtual void update(const ZNLOrderDetailResponse& order);

    // The classification rules.
    virtual bool isPayment() const;
    virtual bool isP2P() const;
    virtual bool isCancelled() const;
    virtual bool isUserCreatorOfP2PTransaction() const;
    virtual bool isBnplPurchase() const;
    virtual bool isBnplTransaction() const;
    virtual bool isBnplRepayment() const;
    virtual bool isBnplReversal() const;
    virtual bool hasBnplReversal() const;
    virtual bool isBnplPurchaseSuccessfullyRepaid() const;
    virtual bool isBnplPurchaseFullyReversed() const;

    /// Writes each of the two flags only when it changes.
    virtual void updateTransactionFlags();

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

/// The orders of one split request, keyed by the group's UUID. Main queue. Its list and open state are virtual.
class TransactionGroup : public ZNLStoredObject {
public:
    /// Inserted into the context at once.
    static std::shared_ptr<TransactionGroup> create(ObjectContext& context, Uuid uuid, Decimal initiatorAmount,
                                                    Decimal totalAmount, Date creationDate);

    ZNL_STORED_ATTRIBUTE(Uuid, uuid, setUuid)
    ZNL_STORED_ATTRIBUTE(Decimal, initiatorAmount, setInitiatorAmount)
    ZNL_STORED_ATTRIBUTE(Decimal, totalAmount, setTotalAmount)
    ZNL_STORED_ATTRIBUTE(Date, creationDate, setCreationDate)

    virtual std::vector<std::shared_ptr<Transaction>> transactionList() const;
    virtual bool hasOpenTransaction() const;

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
