#pragma once

#include <memory>
#include <vector>

#include <ZenopLib/Modules/LoyaltyModule/LocalLoyaltySubscription.h>
#include <ZenopLib/Modules/LoyaltyModule/ZNLLoyaltyModels.h>
#include <ZenopLib/Modules/OrderModule/OrderHistoryStores.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStack.h>

namespace zenop {

/// The host's door to the local object store: its context, one store wrapper per entity, the two refreshes and the
/// wipe. The library itself neither syncs nor saves; the host decides when. Main queue.
class PersistenceService {
public:
    virtual ~PersistenceService() = default;

    virtual std::shared_ptr<ObjectContext> mainContext() const = 0;
    virtual std::shared_ptr<TransactionStoreWrapper> transactionStore() const = 0;
    virtual std::shared_ptr<LocalLoyaltySubscriptionStoreWrapper> loyaltyStore() const = 0;
    virtual std::shared_ptr<SyncInfoStoreWrapper> syncInfoStore() const = 0;
    virtual std::shared_ptr<TransactionGroupStoreWrapper> transactionGroupStore() const = 0;

    /// Merges one fetched page into the order history and saves. Every group and order is fetched once for the whole
    /// page; orders that the history does not keep are deleted, groups never. A failed save raises
    /// "ZNLInternalInconsistencyException" and leaves the changes unsaved.
    virtual void persist(const std::vector<ZNLOrderOverviewEntryResponse>& orderOverviewEntres,
                         const std::vector<ZNLOrderOverviewGroupResponse>& orderOverviewGroups) = 0;

    /// Replaces the stored subscriptions by those of the list that have a programme; each programme keeps the date
    /// when it was last used. Saves, and raises as the merge does.
    virtual void persist(const std::vector<ZNLLoyaltySubscription>& loyaltySubcriptions) = 0;

    /// Every object of every entity; failures are only logged.
    virtual void deleteAllObjects() = 0;
};

class PersistenceDefaultService : public PersistenceService {
public:
    PersistenceDefaultService(std::shared_ptr<CoreDataStack> coreDataStack,
                              std::shared_ptr<TransactionStoreWrapper> transactionStore,
                              std::shared_ptr<SyncInfoStoreWrapper> syncInfoStore,
                              std::shared_ptr<TransactionGroupStoreWrapper> transactionGroupStore,
                              std::shared_ptr<LocalLoyaltySubscriptionStoreWrapper> loyaltyStore);

    /// With the four wrappers on the stack's context.
    static std::shared_ptr<PersistenceDefaultService> makePersistenceDefaultService(
        std::shared_ptr<CoreDataStack> coreDataStack);

    const std::shared_ptr<CoreDataStack>& coreDataStack() const { return coreDataStack_; }

    std::shared_ptr<ObjectContext> mainContext() const override { return coreDataStack_->context(); }
    std::shared_ptr<TransactionStoreWrapper> transactionStore() const override { return transactionStore_; }
    std::shared_ptr<LocalLoyaltySubscriptionStoreWrapper> loyaltyStore() const override { return loyaltyStore_; }
    std::shared_ptr<SyncInfoStoreWrapper> syncInfoStore() const override { return syncInfoStore_; }
    std::shared_ptr<TransactionGroupStoreWrapper> transactionGroupStore() const override {
        return transactionGroupStore_;
    }

    void persist(const std::vector<ZNLOrderOverviewEntryResponse>& orderOverviewEntres,
                 const std::vector<ZNLOrderOverviewGroupResponse>& orderOverviewGroups) override;
    void persist(const std::vector<ZNLLoyaltySubscription>& loyaltySubcriptions) override;
    void deleteAllObjects() override;

private:
    const std::shared_ptr<CoreDataStack> coreDataStack_;
    const std::shared_ptr<TransactionStoreWrapper> transactionStore_;
    const std::shared_ptr<SyncInfoStoreWrapper> syncInfoStore_;
    const std::shared_ptr<TransactionGroupStoreWrapper> transactionGroupStore_;
    const std::shared_ptr<LocalLoyaltySubscriptionStoreWrapper> loyaltyStore_;
};

}  // namespace zenop
