#pragma once

// The stores of the order history and the wrappers through which the host reaches them. Main queue. A host may derive
// a wrapper and override any of its operations.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <ZenopLib/Modules/OrderModule/Transaction.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/BaseStore.h>

namespace zenop {

using Transactions = std::vector<std::shared_ptr<Transaction>>;
using TransactionGroups = std::vector<std::shared_ptr<TransactionGroup>>;

class TransactionStore : public BaseStore<Transaction> {
public:
    using BaseStore::BaseStore;

    /// Finds the row whatever the case in which the caller wrote the UUID.
    virtual std::shared_ptr<Transaction> transaction(Uuid orderUuid);

    /// Fully loaded rows.
    virtual Transactions transactions(const std::set<Uuid>& orderUuids);

    /// The rows that the history does not keep.
    virtual Transactions discardableTransactions();

    /// Takes the order's row or a new one, copies the answer into it and saves. Links stay as they are.
    virtual std::shared_ptr<Transaction> updateTransaction(const ZNLOrderDetailResponse& order);

    Transactions fetchActionNeededTransactions();

    /// The newest order that is in no group and is no repayment.
    std::shared_ptr<Transaction> fetchLatestTransaction();
};

class TransactionGroupStore : public BaseStore<TransactionGroup> {
public:
    using BaseStore::BaseStore;

    /// Always a new group, not saved.
    virtual std::shared_ptr<TransactionGroup> transactionGroup(const ZNLOrderOverviewGroupResponse& group);
    virtual TransactionGroups transactionGroups(const std::set<Uuid>& uuids);
    virtual std::shared_ptr<TransactionGroup> fetchLatestTransactionGroup();
};

class SyncInfoStore : public BaseStore<SyncInfo> {
public:
    using BaseStore::BaseStore;

    /// The one row, made (dated 1970, not saved) when there is none.
    std::shared_ptr<SyncInfo> sharedSyncInfo();

    /// Reads the date in a later turn of the main queue.
    void mostRecentlyModifiedTransactionModificationDate(std::function<void(Date)> completion);
};

class TransactionStoreWrapper {
public:
    explicit TransactionStoreWrapper(std::shared_ptr<ObjectContext> context);
    virtual ~TransactionStoreWrapper() = default;

    const std::shared_ptr<ObjectContext>& context() const { return transactionStore->context(); }

    virtual std::shared_ptr<Transaction> transaction(Uuid orderUuid) {
        return transactionStore->transaction(orderUuid);
    }
    virtual Transactions fetch(const FetchRequest& request) { return transactionStore->fetch(request); }
    virtual std::size_t count(const FetchRequest& request) { return transactionStore->count(request); }
    virtual void deleteObject(const std::shared_ptr<Transaction>& row) { transactionStore->deleteObject(row); }
    virtual void deleteObjects(const Transactions& rows) { transactionStore->deleteObjects(rows); }
    virtual void save() { transactionStore->save(); }
    virtual Transactions transactions(const std::set<Uuid>& orderUuids) {
        return transactionStore->transactions(orderUuids);
    }
    virtual std::shared_ptr<Transaction> newObject() { return transactionStore->newObject(); }
    virtual Transactions discardableTransactions() { return transactionStore->discardableTransactions(); }
    virtual Transactions allObjects() { return transactionStore->allObjects(); }
    virtual FetchRequest newFetchRequest() { return transactionStore->newFetchRequest(); }
    virtual std::shared_ptr<Transaction> updateTransaction(const ZNLOrderDetailResponse& order) {
        return transactionStore->updateTransaction(order);
    }
    virtual Transactions fetchActionNeededTransactions() { return transactionStore->fetchActionNeededTransactions(); }
    virtual std::shared_ptr<Transaction> fetchLatestTransaction() { return transactionStore->fetchLatestTransaction(); }

    const std::shared_ptr<TransactionStore> transactionStore;
};

class TransactionGroupStoreWrapper {
public:
    explicit TransactionGroupStoreWrapper(std::shared_ptr<ObjectContext> context);
    virtual ~TransactionGroupStoreWrapper() = default;

    const std::shared_ptr<ObjectContext>& context() const { return store->context(); }

    virtual std::shared_ptr<TransactionGroup> newObject() { return store->newObject(); }
    virtual TransactionGroups allObjects() { return store->allObjects(); }
    virtual std::shared_ptr<TransactionGroup> transactionGroup(const ZNLOrderOverviewGroupResponse& group) {
        return store->transactionGroup(group);
    }
    virtual TransactionGroups transactionGroups(const std::set<Uuid>& uuids) { return store->transactionGroups(uuids); }
    virtual FetchRequest newFetchRequest() { return store->newFetchRequest(); }
    virtual TransactionGroups fetch(const FetchRequest& request) { return store->fetch(request); }
    virtual std::shared_ptr<TransactionGroup> fetchLatestTransactionGroup() {
        return store->fetchLatestTransactionGroup();
    }

    const std::shared_ptr<TransactionGroupStore> store;
};

class SyncInfoStoreWrapper {
public:
    explicit SyncInfoStoreWrapper(std::shared_ptr<ObjectContext> context);
    virtual ~SyncInfoStoreWrapper() = default;

    const std::shared_ptr<ObjectContext>& context() const { return syncInfoStore->context(); }

    virtual std::shared_ptr<SyncInfo> sharedSyncInfo() { return syncInfoStore->sharedSyncInfo(); }
    virtual void save() { syncInfoStore->save(); }
    virtual void mostRecentlyModifiedTransactionModificationDate(std::function<void(Date)> completion) {
        syncInfoStore->mostRecentlyModifiedTransactionModificationDate(std::move(completion));
    }

    const std::shared_ptr<SyncInfoStore> syncInfoStore;
};

}  // namespace zenop
