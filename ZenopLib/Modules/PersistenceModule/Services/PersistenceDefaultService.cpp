/*
 * Brings backend answers into the object store through the stack and four store wrappers, which
 * the factory method puts on the same context. Each refresh reads the stored rows first, changes
 * them in the context and saves once at the end. The order merge updates rows in place and links
 * them by UUID, whereas the loyalty refresh deletes the old rows and builds new ones. The wipe is
 * left to the stack.
 */
#include <map>

#include <Platform/Core/Queues/Clock.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/PersistenceModule/Services/PersistenceService.h>

namespace zenop {

PersistenceDefaultService::PersistenceDefaultService(
    std::shared_ptr<CoreDataStack> coreDataStack, std::shared_ptr<TransactionStoreWrapper> transactionStore,
    std::shared_ptr<SyncInfoStoreWrapper> syncInfoStore,
    std::shared_ptr<TransactionGroupStoreWrapper> transactionGroupStore,
    std::shared_ptr<LocalLoyaltySubscriptionStoreWrapper> loyaltyStore)
    : coreDataStack_(std::move(coreDataStack)),
      transactionStore_(std::move(transactionStore)),
      syncInfoStore_(std::move(syncInfoStore)),
      transactionGroupStore_(std::move(transactionGroupStore)),
      loyaltyStore_(std::move(loyaltyStore)) {}

std::shared_ptr<PersistenceDefaultService> PersistenceDefaultService::makePersistenceDefaultService(
    std::shared_ptr<CoreDataStack> coreDataStack) {
    // This reference comes from the stack, which is therefore moved into the service only after
    // the four wrappers are made.
    const auto& context = coreDataStack->context();
    auto transactions = std::make_shared<TransactionStoreWrapper>(context);
    auto syncInfo = std::make_shared<SyncInfoStoreWrapper>(context);
    auto groups = std::make_shared<TransactionGroupStoreWrapper>(context);
    auto loyalty = std::make_shared<LocalLoyaltySubscriptionStoreWrapper>(context);
    return std::make_shared<PersistenceDefaultService>(std::move(coreDataStack), std::move(transactions),
                                                       std::move(syncInfo), std::move(groups), std::move(loyalty));
}

void PersistenceDefaultService::persist(const std::vector<ZNLOrderOverviewEntryResponse>& orderOverviewEntres,
                                        const std::vector<ZNLOrderOverviewGroupResponse>& orderOverviewGroups) {
    TransactionGroupStore& groupStore = *transactionGroupStore_->store;
    TransactionStore& orderStore = *transactionStore_->transactionStore;
    ObjectContext& context = *mainContext();

    // The groups of the page and those that its entries name, which may be stored from an earlier page.
    std::set<Uuid> groupUuids;
    for (const auto& group : orderOverviewGroups) {
        groupUuids.insert(group.groupUuid);
    }
    for (const auto& entry : orderOverviewEntres) {
        if (entry.groupUuid) groupUuids.insert(*entry.groupUuid);
    }
    std::map<Uuid, std::shared_ptr<TransactionGroup>> groups;
    for (auto& group : groupStore.transactionGroups(groupUuids)) {
        groups[group->uuid()] = std::move(group);
    }
    for (const auto& overview : orderOverviewGroups) {
        // The reference points into the map, and a group not yet stored starts as a null pointer.
        // Assigning the created group thus makes it visible to the entries below, and a group
        // listed twice is created once and then updated.
        auto& group = groups[overview.groupUuid];
        if (group) {
            group->setInitiatorAmount(overview.initiatorAmount.amount);
            group->setTotalAmount(overview.totalAmount.amount);
            group->setCreationDate(overview.ctlCreTs);
        } else {
            group = TransactionGroup::create(context, overview.groupUuid, overview.initiatorAmount.amount,
                                             overview.totalAmount.amount, overview.ctlCreTs);
        }
    }

    // The orders of the page and the purchases that its repayments and reversals name.
    std::set<Uuid> orderUuids;
    for (const auto& entry : orderOverviewEntres) {
        orderUuids.insert(entry.orderUuid);
        if (entry.bnplPurchaseOrderUuid) orderUuids.insert(*entry.bnplPurchaseOrderUuid);
    }
    std::map<Uuid, std::shared_ptr<Transaction>> orders;
    for (auto& order : orderStore.transactions(orderUuids)) {
        // A stored row without a UUID cannot be matched to an entry and is left out.
        if (const auto uuid = order->orderUuid()) orders[*uuid] = std::move(order);
    }
    std::vector<const ZNLOrderOverviewEntryResponse*> bnplEntries;
    std::vector<std::shared_ptr<Transaction>> rows;
    rows.reserve(orderOverviewEntres.size());
    for (const auto& entry : orderOverviewEntres) {
        auto& row = orders[entry.orderUuid];
        // The new row goes into the map through the reference, so an order listed twice shares one
        // row and the later entry is applied last.
        if (!row) row = orderStore.newObject();
        row->update(entry);
        // An entry that names no group leaves the row's link untouched here, while one that names
        // an unknown group clears it.
        if (entry.groupUuid) {
            const auto group = groups.find(*entry.groupUuid);
            row->setTransactionGroup(group == groups.end() ? nullptr : group->second);
        }
        if (entry.bnplPurchaseOrderUuid) bnplEntries.push_back(&entry);
        rows.push_back(row);
    }
    // Links need a second pass because a purchase may follow its repayment in the page. If the
    // repayment is entry 1 and a new purchase is entry 4, the purchase has no row until the loop
    // above has ended. A purchase found neither in the store nor in the page gives a null link.
    for (const auto* entry : bnplEntries) {
        const auto purchase = orders.find(*entry->bnplPurchaseOrderUuid);
        orders[entry->orderUuid]->setBnplPurchaseOrder(
            purchase == orders.end() || !purchase->second ? nullptr : purchase->second);
    }

    // Deleting before the save lets the merge and the clean-up go out in the same save.
    for (const auto& discardable : orderStore.discardableTransactions()) {
        ZNL_APP_LOG(info, "Deleting discardable transaction: {}", discardable->orderUuidString().value_or("?"));
        orderStore.deleteObject(discardable);
    }
    detail::saveContextOrRaise(context);
}

void PersistenceDefaultService::persist(const std::vector<ZNLLoyaltySubscription>& loyaltySubcriptions) {
    LocalLoyaltySubscriptionStore& store = *loyaltyStore_->store;
    // Through the wrapper, which a host may have derived.
    const LocalLoyaltySubscriptions stored = loyaltyStore_->allObjects();
    // Newest first, so that of several rows of one programme the oldest date stays.
    std::map<Uuid, Date> lastUsed;
    for (const auto& row : stored) {
        lastUsed[row->programUuid()] = row->lastUsed();
    }
    // The dates have to be in the map by now: the new rows are built from the given list, and the
    // old dates go with the old rows.
    store.deleteObjects(stored);
    for (const auto& subscription : loyaltySubcriptions) {
        // The old row of such a subscription is already deleted, so its date is lost too, and a
        // later refresh that brings the programme back starts it at the current time.
        if (!subscription.loyaltyProgram) continue;
        const ZNLMerchantLoyaltyResponse& program = *subscription.loyaltyProgram;
        const auto row = store.newObject();
        row->setProgramUuid(subscription.programUuid);
        row->setIconPath(program.loyaltyProgramIconPath());
        row->setTitle(program.programTitle);
        // The lookup is by programme, so two subscriptions to one programme get the same earlier
        // date, and a programme not stored before starts at the current time.
        const auto used = lastUsed.find(subscription.programUuid);
        row->setLastUsed(used == lastUsed.end() ? Clock::now() : used->second);
        row->setProgramNumber(subscription.programNumber);
        // The enums are stored as their numbers, so renumbering an enumerator would change the
        // meaning of rows already saved.
        row->setProgramTypeValue(std::to_underlying(program.programBarcodeType));
        row->setProgramColor(program.programColor);
        row->setProgramTitleThemeValue(std::to_underlying(program.programTitleTheme));
        row->setShowOnPaymentScreen(program.showOnPaymentScreen);
    }
    store.save();
}

void PersistenceDefaultService::deleteAllObjects() {
    coreDataStack_->deleteAll();
}

}  // namespace zenop
