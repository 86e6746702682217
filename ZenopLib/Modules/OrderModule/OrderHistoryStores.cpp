/*
 * Builds the fetches of the local order history over a shared object context. Each query starts
 * from a fresh request, adds a predicate, order or limit, and hands it to the base store. Orders
 * are looked up by UUID text, groups by the UUID value itself. Of the operations here,
 * updateTransaction is the one that saves; new groups and a new sync row wait in the context for
 * the caller's save.
 */
#include <ZenopLib/Modules/OrderModule/OrderHistoryStores.h>

#include <Platform/Core/Queues/Queue.h>

namespace zenop {
namespace {

// Uses the same toString form that Transaction stores as its key, so the values match the column
// as text.
std::vector<AttributeValue> texts(const std::set<Uuid>& uuids) {
    std::vector<AttributeValue> values;
    values.reserve(uuids.size());
    for (const Uuid& uuid : uuids) {
        values.emplace_back(uuid.toString());
    }
    return values;
}

template <class T>
std::shared_ptr<T> first(std::vector<std::shared_ptr<T>> rows) {
    // An empty result becomes null, which the callers use to tell a missing row from a found one.
    return rows.empty() ? nullptr : std::move(rows.front());
}

}  // namespace

std::shared_ptr<Transaction> TransactionStore::transaction(Uuid orderUuid) {
    FetchRequest request = newFetchRequest();
    request.predicate = Predicate::equal("orderUuidString", orderUuid.toString());
    request.fetchLimit = 1;
    return first(fetch(request));
}

Transactions TransactionStore::transactions(const std::set<Uuid>& orderUuids) {
    // No UUIDs can match no row, so the store is not asked at all.
    if (orderUuids.empty()) return {};
    FetchRequest request = newFetchRequest();
    request.predicate = Predicate::in("orderUuidString", texts(orderUuids));
    return fetch(request);
}

Transactions TransactionStore::discardableTransactions() {
    // The store keeps an index with this very condition.
    FetchRequest request = newFetchRequest();
    // Negates the same filter call as the registered index does, so a change to the filter reaches
    // both conditions.
    request.predicate = !Transaction::storedTransactionFilter();
    return fetch(request);
}

std::shared_ptr<Transaction> TransactionStore::updateTransaction(const ZNLOrderDetailResponse& order) {
    auto row = transaction(order.orderUuid);
    // A new row needs no key here, since update copies the order's UUID into it before the save.
    if (!row) row = newObject();
    row->update(order);
    save();
    return row;
}

Transactions TransactionStore::fetchActionNeededTransactions() {
    FetchRequest request = newFetchRequest();
    request.predicate = Predicate::equal("isActionNeeded", true);
    return fetch(request);
}

std::shared_ptr<Transaction> TransactionStore::fetchLatestTransaction() {
    FetchRequest request = newFetchRequest();
    // The monostate stands for a missing value, so this keeps the orders without a group.
    request.predicate =
        Predicate::equal("transactionGroup", std::monostate()) && Transaction::excludeBnplRepaymentsFilter();
    request.sortDescriptors = {{"creationDate", false}};
    request.fetchLimit = 1;
    return first(fetch(request));
}

std::shared_ptr<TransactionGroup> TransactionGroupStore::transactionGroup(const ZNLOrderOverviewGroupResponse& group) {
    // Does not look for an existing row: two calls for one group insert twice, so check with
    // transactionGroups first.
    return TransactionGroup::create(*context(), group.groupUuid, group.initiatorAmount.amount, group.totalAmount.amount,
                                    group.ctlCreTs);
}

TransactionGroups TransactionGroupStore::transactionGroups(const std::set<Uuid>& uuids) {
    if (uuids.empty()) return {};
    FetchRequest request = newFetchRequest();
    std::vector<AttributeValue> values(uuids.begin(), uuids.end());
    request.predicate = Predicate::in("uuid", std::move(values));
    return fetch(request);
}

std::shared_ptr<TransactionGroup> TransactionGroupStore::fetchLatestTransactionGroup() {
    FetchRequest request = newFetchRequest();
    request.sortDescriptors = {{"creationDate", false}};
    request.fetchLimit = 1;
    return first(fetch(request));
}

std::shared_ptr<SyncInfo> SyncInfoStore::sharedSyncInfo() {
    FetchRequest request = newFetchRequest();
    request.fetchLimit = 1;
    if (auto row = first(fetch(request))) return row;
    auto row = newObject();
    // The epoch start makes later modification dates compare as newer until the caller stores a
    // real one.
    row->setMostRecentlyModifiedTransactionModificationDate(dateSince1970(0));
    return row;
}

void SyncInfoStore::mostRecentlyModifiedTransactionModificationDate(std::function<void(Date)> completion) {
    // Captures the context rather than this store, which may be gone by the time the block runs.
    // The completion must hold a callable, and it runs on the main queue.
    Queue::main().post([context = context(), completion = std::move(completion)] {
        SyncInfoStore store(context);
        completion(store.sharedSyncInfo()->mostRecentlyModifiedTransactionModificationDate());
    });
}

TransactionStoreWrapper::TransactionStoreWrapper(std::shared_ptr<ObjectContext> context)
    : transactionStore(std::make_shared<TransactionStore>(std::move(context))) {}

TransactionGroupStoreWrapper::TransactionGroupStoreWrapper(std::shared_ptr<ObjectContext> context)
    : store(std::make_shared<TransactionGroupStore>(std::move(context))) {}

SyncInfoStoreWrapper::SyncInfoStoreWrapper(std::shared_ptr<ObjectContext> context)
    : syncInfoStore(std::make_shared<SyncInfoStore>(std::move(context))) {}

}  // namespace zenop
