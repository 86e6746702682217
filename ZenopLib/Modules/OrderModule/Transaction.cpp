/*
 * Implements the stored orders and their groups: conversion between raw stored values and typed
 * ones, copying of server answers into rows, the classification rules, and the predicates that
 * select orders. An answer enters through update, which assigns fields only; the open and
 * action-needed flags are derived later, in willSave, from state, type, side and linked orders.
 * Repayments and reversals point at their purchase, and the purchase reads them back through its
 * list, so saving one row can also change the flags of another. The stored filter is used negated,
 * both as the condition of an index and by the store that fetches discardable orders.
 */
#include <ZenopLib/Modules/OrderModule/Transaction.h>

#include <algorithm>

#include <Platform/Core/Text/Calendar.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/EntityClasses.h>

namespace zenop {
namespace {

// Runs during static initialisation for its side effect; the value itself is not read. The chain
// stops at the first registration that returns false, which would leave the entities after it
// unregistered.
[[maybe_unused]] const bool registered =
    registerEntityClass<Transaction>() && registerEntityClass<TransactionGroup>() && registerEntityClass<SyncInfo>();

// Every merge fetches the orders that the history does not keep, which are few or none: without this index that
// fetch reads every stored order, and a sync of the whole history page by page grows with the square of its size.
[[maybe_unused]] const bool indexed = registerPartialIndex(entityName<Transaction>(), "Transaction_discardable",
                                                           [] { return !Transaction::storedTransactionFilter(); });

/// The case of a stored raw value; the empty case for one that names none.
template <class Enum>
Enum caseOf(std::int64_t rawValue, Enum empty = Enum{}) {
    // Without an explicit empty case, the result for an unknown number is the case whose raw value
    // is 0.
    return fromRawValue<Enum>(rawValue).value_or(empty);
}

std::optional<std::string> lowerCaseText(const std::optional<Uuid>& uuid) {
    return uuid ? std::optional(uuid->toString()) : std::nullopt;
}

// Text that does not parse reads as no UUID, the same as a missing text.
std::optional<Uuid> parsedUuid(const std::optional<std::string>& text) {
    return text ? Uuid::parse(*text) : std::nullopt;
}

template <class Enum>
bool isOneOf(Enum value, std::initializer_list<Enum> cases) {
    return std::ranges::find(cases, value) != cases.end();
}

template <class Enum>
AttributeValue raw(Enum value) {
    // Widens to 64 bits whatever the enumeration's underlying type, so predicate values share one
    // integer kind.
    return static_cast<std::int64_t>(std::to_underlying(value));
}

template <class Enum>
std::vector<AttributeValue> raws(std::initializer_list<Enum> cases) {
    std::vector<AttributeValue> values;
    for (const Enum value : cases) {
        values.push_back(raw(value));
    }
    return values;
}

/// The fields that the overview entry and the detail answer share, in the order of the overview's mapping.
template <class Answer>
void copyCommonFields(Transaction& row, const Answer& answer) {
    // Assigns without conditions: an optional field that the answer leaves out clears what the row
    // held before.
    row.setOrderUuid(answer.orderUuid);
    row.setCreationDate(answer.ctlCreTs);
    row.setSecondPhaseTimestamp(answer.sndPhaseTs);
    row.setCurrencyCode(answer.currency);
    row.setDiscount(answer.discount);
    row.setMerchantBranchName(answer.merchantBranchName);
    row.setMerchantConfirmation(answer.merchantConfirmation);
    row.setMerchantLogoUuid(answer.merchantLogoUuid);
    row.setMerchantName(answer.merchantName);
    row.setMerchantTransactionRef(answer.merchantTransactionReference);
    row.setModifiedTimestamp(answer.ctlModTs);
}

// Runs after copyCommonFields in both updates; the detail update writes the IBAN between the two.
template <class Answer>
void copyRemainingFields(Transaction& row, const Answer& answer) {
    row.setOrderState(answer.orderState);
    row.setOrderType(answer.orderType);
    row.setP2pHasPicture(answer.p2pHasPicture);
    row.setP2pInitiateMessage(answer.p2pInitiateMessage);
    row.setP2pOrderWasResent(answer.p2pOrderWasResent);
    row.setPaymentAuthorizationType(answer.paymentAuthorizationType);
    row.setP2pRecipientMobileNr(answer.p2pRecipientMobileNr);
    row.setP2pReplyMessage(answer.p2pReplyMessage);
    row.setP2pSenderMobileNr(answer.p2pSenderMobileNr);
    row.setRequestedAmount(answer.requestedAmount);
    row.setPaidAmount(answer.paidAmount);
    row.setAuthorizedAmount(answer.authorizedAmount);
    row.setFailureReason(answer.failureReason);
    row.setTransactionSide(answer.transactionSide);
    row.setVoucherType(answer.voucherType);
    // Reference and source are written as a pair. Without content the text is cleared and the
    // source becomes none, so no source stays behind from an earlier answer.
    const auto& content = answer.p2pInitiateContentReference;
    row.setContentReference(content ? std::optional(content->reference) : std::nullopt);
    row.setContentReferenceSourceValue(
        std::to_underlying(content ? content->source : ZNLContentReferenceSourceType::none));
    row.setP2pGiftIsUnboxed(answer.p2pGiftIsUnboxed);
    row.setP2pHasGiftWrapping(answer.p2pHasGiftWrapping);
    row.setUofTransactionType(answer.uofTransactionType);
}

}  // namespace

std::shared_ptr<TransactionGroup> Transaction::transactionGroup() const {
    return destinationAs<TransactionGroup>("transactionGroup");
}

void Transaction::setTransactionGroup(const std::shared_ptr<TransactionGroup>& group) {
    setDestination("transactionGroup", group);
}

std::shared_ptr<Transaction> Transaction::bnplPurchaseOrder() const {
    return destinationAs<Transaction>("bnplPurchaseOrder");
}

void Transaction::setBnplPurchaseOrder(const std::shared_ptr<Transaction>& purchase) {
    // Must read the old link before it is replaced, because afterwards this row no longer leads to
    // that purchase. The first purchase left since the last save is kept: moving from A to B and
    // then to C remembers A, while C is reached through the link itself. Passing null also counts
    // as leaving.
    if (auto previous = bnplPurchaseOrder(); previous && previous != purchase && !formerPurchase_) {
        formerPurchase_ = std::move(previous);
    }
    setDestination("bnplPurchaseOrder", purchase);
}

std::vector<std::shared_ptr<Transaction>> Transaction::relatedBnplOrdersList() const {
    return membersAs<Transaction>("relatedBnplOrders");
}

std::optional<Uuid> Transaction::orderUuid() const {
    return parsedUuid(orderUuidString());
}

// This text is the key by which TransactionStore finds the row, so a UUID written in another form
// would be missed by its queries.
void Transaction::setOrderUuid(const std::optional<Uuid>& uuid) {
    setOrderUuidString(lowerCaseText(uuid));
}

std::optional<Uuid> Transaction::merchantLogoUuid() const {
    return parsedUuid(merchantLogoUuidString());
}

void Transaction::setMerchantLogoUuid(const std::optional<Uuid>& uuid) {
    setMerchantLogoUuidString(lowerCaseText(uuid));
}

ZNLOrderState Transaction::orderState() const {
    return caseOf<ZNLOrderState>(orderStateValue());
}

void Transaction::setOrderState(ZNLOrderState state) {
    setOrderStateValue(std::to_underlying(state));
}

ZNLOrderType Transaction::orderType() const {
    return caseOf<ZNLOrderType>(orderTypeValue());
}

void Transaction::setOrderType(ZNLOrderType type) {
    setOrderTypeValue(std::to_underlying(type));
}

ZNLTransactionSide Transaction::transactionSide() const {
    return caseOf<ZNLTransactionSide>(transactionSideValue());
}

void Transaction::setTransactionSide(ZNLTransactionSide side) {
    setTransactionSideValue(std::to_underlying(side));
}

ZNLVoucherType Transaction::voucherType() const {
    return caseOf<ZNLVoucherType>(voucherTypeValue());
}

void Transaction::setVoucherType(ZNLVoucherType type) {
    setVoucherTypeValue(std::to_underlying(type));
}

ZNLUofTransactionType Transaction::uofTransactionType() const {
    return caseOf<ZNLUofTransactionType>(uofTransactionTypeValue());
}

void Transaction::setUofTransactionType(ZNLUofTransactionType type) {
    setUofTransactionTypeValue(std::to_underlying(type));
}

ZNLPaymentAuthorizationType Transaction::paymentAuthorizationType() const {
    return caseOf<ZNLPaymentAuthorizationType>(paymentAuthorizationTypeValue());
}

void Transaction::setPaymentAuthorizationType(ZNLPaymentAuthorizationType type) {
    setPaymentAuthorizationTypeValue(std::to_underlying(type));
}

ZNLContentReferenceSourceType Transaction::contentReferenceSource() const {
    // Names the empty case, so the result does not depend on which source has the raw value 0.
    return caseOf(contentReferenceSourceValue(), ZNLContentReferenceSourceType::none);
}

std::optional<Currency> Transaction::getCurrency() const {
    const auto code = currency();
    // Swiss francs are the one currency accepted here. A stored code such as "EUR" yields nothing,
    // and getAmount then yields nothing too.
    if (!code || *code != Currency::chf().code()) return std::nullopt;
    return Currency::chf();
}

void Transaction::setCurrency(const Currency& currency) {
    setCurrencyCode(currency.code());
}

std::optional<Amount> Transaction::getAmount(std::string_view keyPath) const {
    const auto value = decimal(keyPath);
    const auto money = getCurrency();
    // A stored amount of 0 is still a value and gives an Amount; a missing amount or currency
    // gives none.
    if (!value || !money) return std::nullopt;
    return Amount(*value, *money);
}

// Leaves the order link, the IBAN and the pending date alone, so values from an earlier detail
// answer survive a later overview sync.
void Transaction::update(const ZNLOrderOverviewEntryResponse& entry) {
    copyCommonFields(*this, entry);
    copyRemainingFields(*this, entry);
    setCreditProviderName(entry.creditProviderName);
}

void Transaction::update(const ZNLOrderDetailResponse& order) {
    setOrderLink(order.orderDetailsUrl);
    copyCommonFields(*this, order);
    setIban(order.iban);
    copyRemainingFields(*this, order);
    // An answer without a pending date clears the stored one, so an old deadline does not outlast
    // the state it belonged to.
    setStatusPendingUntilDate(order.statusPendingUntilDate ? Calendar().date(*order.statusPendingUntilDate)
                                                           : std::nullopt);
    setCreditProviderName(order.creditProviderName);
}

bool Transaction::isPayment() const {
    return isOneOf(orderType(), {ZNLOrderType::payment, ZNLOrderType::paymentUof});
}

bool Transaction::isP2P() const {
    return isOneOf(orderType(), {ZNLOrderType::p2pRequestMoney, ZNLOrderType::p2pSendMoney});
}

// The creator of a sent payment is the one debited, and the creator of a request is the one
// credited. Money received from someone else is p2pSendMoney on the credit side and gives false.
bool Transaction::isUserCreatorOfP2PTransaction() const {
    const auto side = transactionSide();
    return (orderType() == ZNLOrderType::p2pSendMoney && side == ZNLTransactionSide::debit) ||
           (orderType() == ZNLOrderType::p2pRequestMoney && side == ZNLTransactionSide::credit);
}

bool Transaction::isBnplPurchase() const {
    // Presence alone decides: even an empty name would mark the order as a purchase.
    return creditProviderName().has_value();
}

bool Transaction::isBnplTransaction() const {
    return isBnplPurchase() || bnplPurchaseOrder() != nullptr;
}

bool Transaction::isBnplRepayment() const {
    // The link is needed as well as the side, since an ordinary payment is a debit too. With the
    // link, debit means a repayment and credit a reversal.
    return transactionSide() == ZNLTransactionSide::debit && bnplPurchaseOrder() != nullptr;
}

bool Transaction::isBnplReversal() const {
    return transactionSide() == ZNLTransactionSide::credit && bnplPurchaseOrder() != nullptr;
}

bool Transaction::hasBnplReversal() const {
    // Counts a reversal in any state, even a failed one; isBnplPurchaseFullyReversed looks at
    // successful ones only.
    return std::ranges::any_of(relatedBnplOrdersList(), [](const auto& related) { return related->isBnplReversal(); });
}

bool Transaction::isBnplPurchaseSuccessfullyRepaid() const {
    // One successful linked debit is enough; its amount is not compared with the purchase's.
    return std::ranges::any_of(relatedBnplOrdersList(), [](const auto& related) {
        return related->transactionSide() == ZNLTransactionSide::debit &&
               related->orderState() == ZNLOrderState::successful;
    });
}

// Adds up the successful reversals and compares the sum with the amount paid. For a purchase of
// 100, reversals of 60 and 40 give true, while 60 alone gives false. A missing amount counts as 0
// on either side.
bool Transaction::isBnplPurchaseFullyReversed() const {
    bool anyReversal = false;
    Decimal reversed(0);
    for (const auto& related : relatedBnplOrdersList()) {
        if (!related->isBnplReversal() || related->orderState() != ZNLOrderState::successful) continue;
        anyReversal = true;
        reversed = reversed + related->paidAmount().value_or(Decimal(0));
    }
    // Without anyReversal, a purchase with no paid amount and no reversal would compare 0 with 0
    // and count as reversed.
    return anyReversal && reversed >= paidAmount().value_or(Decimal(0));
}

bool Transaction::isCancelled() const {
    using enum ZNLOrderState;
    const ZNLOrderState state = orderState();
    // Failure cancels an order of any type, so it is tested before the type is looked at.
    if (state == failed) return true;
    // The same state can mean different things by type: timeout cancels a loadLsv order, but not a
    // payment.
    switch (orderType()) {
        case ZNLOrderType::payment:
        case ZNLOrderType::paymentUof:
        case ZNLOrderType::credit:
        case ZNLOrderType::creditUof: return state == cancelledAfterConfirmation;
        case ZNLOrderType::unloadPc: return state == canceledByApp;
        case ZNLOrderType::p2pSendMoney:
        case ZNLOrderType::p2pRequestMoney:
            return isOneOf(state, {canceledByApp, canceledByPrivatecustomer, p2pAuthorizationDeclinedReceiver,
                                   p2pAuthorizationDeclinedSender, p2pRequestDeclined, rejected, timeout});
        case ZNLOrderType::loadLsv: return state == timeout;
        case ZNLOrderType::loadLsvPrefinanced:
            return isOneOf(state, {lsvWaitingPaymentFullyRefunded, lsvWaitingPaymentPartiallyRefunded});
        case ZNLOrderType::loadEsr: return isOneOf(state, {canceledByApp, esrWaitingCreateReturn});
        case ZNLOrderType::bankApiLoadPrepaid: return state == awaitingDeleteReservation;
        // Types not listed above are cancelled by failure alone.
        default: return false;
    }
}

// Derives both flags from the present state, so calling it again without a change gives the same
// result. On a purchase the result also depends on the linked orders, which is why willSave calls
// it on rows other than its own.
void Transaction::updateTransactionFlags() {
    using enum ZNLOrderState;
    const ZNLOrderState state = orderState();
    // A purchase stays outstanding until it is cancelled, successfully repaid or fully reversed.
    // As a lambda it walks the linked orders only in the branches that call it.
    const auto outstandingPurchase = [&] {
        return isBnplPurchase() && !isCancelled() && !isBnplPurchaseSuccessfullyRepaid() &&
               !isBnplPurchaseFullyReversed();
    };
    bool open = false;
    switch (orderType()) {
        case ZNLOrderType::payment:
            // A pre-authorised payment that waits for the merchant is open even when it is no
            // buy-now-pay-later purchase.
            open = (state == waitingMerchantUpdate &&
                    paymentAuthorizationType() == ZNLPaymentAuthorizationType::preAuth) ||
                   outstandingPurchase();
            break;
        case ZNLOrderType::credit:
        case ZNLOrderType::creditUof: open = state == waitingMerchantUpdate; break;
        case ZNLOrderType::loadLsv: open = isOneOf(state, {processLsv, lsvWaitingEsrJobUpdate}); break;
        case ZNLOrderType::p2pRequestMoney:
            open = isOneOf(state,
                           {p2pAwaitingRegistrationReceiver, p2pWaitingConfirmation, p2pWaitingConfirmationReminded});
            break;
        case ZNLOrderType::p2pSendMoney:
            open = isOneOf(state, {p2pAwaitingDormantReceiver, p2pAwaitingRegistrationReceiver});
            break;
        case ZNLOrderType::unloadPc: open = isOneOf(state, {received, unloadPcWaitingCreateMirdEntry}); break;
        // Covers paymentUof and other unlisted types, which are open only as outstanding
        // purchases.
        default: open = outstandingPurchase(); break;
    }
    bool actionNeeded = false;
    // A closed order needs no action, whatever its type.
    if (open) {
        // The debit side of a request is the person asked to pay. In p2pWaitingConfirmation that
        // side gets both flags, while the requester on the credit side sees the order as open
        // without action. While the receiver's registration is awaited, neither side has to act.
        const bool askedForMoney = orderType() == ZNLOrderType::p2pRequestMoney &&
                                   transactionSide() == ZNLTransactionSide::debit &&
                                   isOneOf(state, {p2pWaitingConfirmation, p2pWaitingConfirmationReminded});
        actionNeeded = askedForMoney || isBnplPurchase();
    }
    setIsOpenTransaction(open);
    setIsActionNeeded(actionNeeded);
}

void Transaction::willSave() {
    // A deleted row skips its own flags but still goes on below, so that the purchase it was
    // linked to is recomputed.
    if (!isDeleted()) updateTransactionFlags();
    // The purchase's flags depend on its repayments and reversals.
    if (const auto purchase = bnplPurchaseOrder(); purchase && !purchase->isDeleted()) {
        purchase->updateTransactionFlags();
    }
    // Taking the pointer out clears the member, so the next save does not recompute the former
    // purchase again and the row no longer keeps it alive.
    if (const auto former = std::exchange(formerPurchase_, nullptr); former && !former->isDeleted()) {
        former->updateTransactionFlags();
    }
}

// Joins one condition per table row with "or". An order that matches none of them falls under the
// negated filter and is returned by discardableTransactions, so a new order type or state must be
// listed here to be kept.
Predicate Transaction::storedTransactionFilter() {
    using enum ZNLOrderState;
    using Type = ZNLOrderType;
    // The lists refer to arrays that live as long as the local table, so an Alternative must not
    // be copied out of this function. An empty side means that either side matches.
    struct Alternative {
        std::initializer_list<ZNLOrderType> types;
        std::optional<ZNLTransactionSide> side;
        std::initializer_list<ZNLOrderState> states;
    };
    // The side matters for orders between persons: a p2pSendMoney order that timed out is kept for
    // the sender (debit) but not for the receiver (credit), and a failed request is kept on the
    // credit side only. A failed payment matches no row, although isCancelled is true for it.
    const Alternative alternatives[] = {
        {{Type::p2pSendMoney},
         ZNLTransactionSide::debit,
         {successful, p2pAwaitingRegistrationReceiver, timeout, canceledByPrivatecustomer, p2pAwaitingDormantReceiver}},
        {{Type::p2pSendMoney}, ZNLTransactionSide::credit, {successful}},
        {{Type::p2pRequestMoney}, ZNLTransactionSide::credit, {failed}},
        {{Type::p2pRequestMoney},
         std::nullopt,
         {successful, timeout, canceledByPrivatecustomer, p2pAuthorizationDeclinedSender,
          p2pAuthorizationDeclinedReceiver, p2pWaitingConfirmation, p2pWaitingConfirmationReminded, p2pRequestDeclined,
          p2pAwaitingRegistrationReceiver}},
        {{Type::payment, Type::paymentUof, Type::credit, Type::creditUof},
         std::nullopt,
         {successful, waitingMerchantUpdate, cancelledAfterConfirmation, failedAfterConfirmation}},
        {{Type::reversal}, std::nullopt, {successful}},
        {{Type::loadLsv}, std::nullopt, {processLsv, lsvWaitingEsrJobUpdate, successful, failed, timeout}},
        {{Type::loadLsvPrefinanced},
         std::nullopt,
         {humanInteractionNeeded, timeout, lsvManuallyCollected, lsvWaitingManualCollection, lsvWaitingEsrRefund,
          received, waitingAuthorization, processLsv, lsvWaitingEsrJobUpdate, processReversalLsv, processRedeemLsv,
          successful, lsvWaitingPaymentFullyRefunded, lsvWaitingPaymentPartiallyRefunded, failed}},
        {{Type::unloadPc}, std::nullopt, {successful, received, unloadPcWaitingCreateMirdEntry, canceledByApp, failed}},
        {{Type::loadEsr}, std::nullopt, {successful, canceledByApp, esrWaitingCreateReturn}},
        {{Type::manualBooking}, std::nullopt, {successful}},
        {{Type::bankApiLoadPrepaid}, std::nullopt, {successful, awaitingDeleteReservation}},
    };
    std::optional<Predicate> filter;
    for (const Alternative& alternative : alternatives) {
        Predicate matches = Predicate::in("orderTypeValue", raws(alternative.types)) &&
                            Predicate::in("orderStateValue", raws(alternative.states));
        if (alternative.side)
            matches = std::move(matches) && Predicate::equal("transactionSideValue", raw(*alternative.side));
        // The first alternative starts the filter and each later one widens it. The table is not
        // empty, so the filter holds a value when it is returned.
        filter = filter ? std::move(*filter) || std::move(matches) : std::move(matches);
    }
    return *filter;
}

Predicate Transaction::excludeBnplRepaymentsFilter() {
    // Drops a row only if it is both linked and a debit. Linked credits, which are reversals, and
    // debits without a link still match.
    return !(Predicate::notEqual("bnplPurchaseOrder", std::monostate()) &&
             Predicate::equal("transactionSideValue", raw(ZNLTransactionSide::debit)));
}

Predicate Transaction::predicate(ZNLTransactionSide transactionSide, ZNLOrderType orderType,
                                 std::optional<ZNLOrderState> orderState) {
    Predicate matches = Predicate::equal("transactionSideValue", raw(transactionSide)) &&
                        Predicate::equal("orderTypeValue", raw(orderType));
    // Without a state, orders in every state match.
    if (orderState) return std::move(matches) && Predicate::equal("orderStateValue", raw(*orderState));
    return matches;
}

std::shared_ptr<TransactionGroup> TransactionGroup::create(ObjectContext& context, Uuid uuid, Decimal initiatorAmount,
                                                           Decimal totalAmount, Date creationDate) {
    // The row belongs to the context from here on, before its values are set; saving is left to
    // the caller.
    auto group = context.insert<TransactionGroup>(entityName<TransactionGroup>());
    group->setUuid(uuid);
    group->setInitiatorAmount(initiatorAmount);
    group->setTotalAmount(totalAmount);
    group->setCreationDate(creationDate);
    return group;
}

std::vector<std::shared_ptr<Transaction>> TransactionGroup::transactionList() const {
    return membersAs<Transaction>("transactions");
}

bool TransactionGroup::hasOpenTransaction() const {
    // Reads the members' stored flags, which willSave refreshes, so a state changed but not yet
    // saved may not show here. A group without orders is not open.
    return std::ranges::any_of(transactionList(), [](const auto& member) { return member->isOpenTransaction(); });
}

Amount TransactionGroup::getAmount(std::string_view keyPath) const {
    // Unlike the amount of a single order, a missing value reads as 0 francs, and no currency is
    // looked up because the group stores none.
    return Amount(decimal(keyPath).value_or(Decimal(0)), Currency::chf());
}

}  // namespace zenop
