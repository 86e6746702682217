#include <fstream>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>

#include <Platform/Core/Environment/Directories.h>
#include <Tests/ZenopLib/Modules/PersistenceModule/OrderHistory.h>

namespace tests {
namespace {

using namespace zenop;

const char* const warning = "Failed building SQL Lite Coordinator with error: ";

class StackTest : public testing::Test {
protected:
    CoreDataStackBuilder builder() const {
        auto builder = CoreDataStackBuilder::makeDefaultBuilder();
        builder.persistentStoreUrl = file;
        builder.shouldDeleteDatabaseFileOnMigrationFailure = true;
        return builder;
    }

    /// Stores one order and gives its UUID.
    void storeOrder(CoreDataStack& stack) {
        TransactionStoreWrapper store(stack.context());
        store.newObject()->setOrderUuid(uuid(orderId(1)));
        store.save();
    }

    std::size_t orders(CoreDataStack& stack) {
        return stack.fetch(FetchRequest("Transaction")).value_or(ManagedObjects()).size();
    }

    const Path folder = Path(testDirectory()) / "Support" / "Nested";
    const Path file = folder / "Zenop.sqlite";
};

TEST_F(StackTest, FailsWithoutAModelAndOpensNoStore) {
    auto missing = builder();
    missing.modelUrl.reset();
    const Error error = errorOf(missing.build());
    EXPECT_EQ(error.domain(), CoreDataStackBuilderErrorDomain);
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.localizedDescription(), "Failed to load model at URL: nil");
    missing.modelUrl = folder / "Nothing.mom";
    EXPECT_EQ(errorOf(missing.build()).localizedDescription(),
              "Failed to load model at URL: " + (folder / "Nothing.mom").string());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(StackTest, TheDefaultStoreLivesInApplicationSupportAndKeepsItsRows) {
    const auto defaults = CoreDataStackBuilder::makeDefaultBuilder();
    EXPECT_EQ(defaults.persistentStoreUrl, Directories::path(Directory::applicationSupport) / "Zenop.sqlite");
    EXPECT_FALSE(defaults.shouldDeleteDatabaseFileOnMigrationFailure);
    storeOrder(*valueOf(builder().build()));
    const auto stack = valueOf(builder().build());
    EXPECT_FALSE(stack->isThrowAway());
    EXPECT_EQ(orders(*stack), 1U);
}

TEST_F(StackTest, ReplacesAGarbageFileWithItsJournalsButNothingElse) {
    std::filesystem::create_directories(folder);
    std::ofstream(file) << std::string(8192, 'g');
    std::ofstream(file.string() + "-journal") << "stale";
    std::ofstream(folder / "Neighbour.txt") << "kept";
    const CapturedLog log;
    const auto stack = valueOf(builder().build());
    EXPECT_FALSE(stack->isThrowAway());
    EXPECT_FALSE(log.contains(warning));
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Neighbour.txt"));
    storeOrder(*stack);
    EXPECT_EQ(orders(*valueOf(builder().build())), 1U);
}

TEST_F(StackTest, KeepsAFileItCannotUseAndRunsOnAThrowAwayStore) {
    storeOrder(*valueOf(builder().build()));
    {
        SQLite::Database other(file.string(), SQLite::OPEN_READWRITE);
        other.exec("PRAGMA locking_mode=EXCLUSIVE");
        other.exec("BEGIN EXCLUSIVE");
        const CapturedLog log;
        const auto stack = valueOf(builder().build());
        EXPECT_TRUE(stack->isThrowAway());
        EXPECT_TRUE(log.contains(warning));
        EXPECT_EQ(orders(*stack), 0U);
    }
    EXPECT_EQ(orders(*valueOf(builder().build())), 1U);

    std::ofstream(file, std::ios::trunc) << std::string(8192, 'g');
    auto keeping = builder();
    keeping.shouldDeleteDatabaseFileOnMigrationFailure = false;
    const CapturedLog log;
    EXPECT_TRUE(valueOf(keeping.build())->isThrowAway());
    EXPECT_TRUE(log.contains(warning));
    EXPECT_EQ(std::filesystem::file_size(file), 8192U);
}

TEST_F(StackTest, ThePersistenceServiceSharesTheStacksOneContext) {
    const auto persistence = PersistenceDefaultService::makePersistenceDefaultService(valueOf(builder().build()));
    const auto context = persistence->coreDataStack()->context();
    EXPECT_EQ(persistence->mainContext(), context);
    EXPECT_EQ(persistence->transactionStore()->context(), context);
    EXPECT_EQ(persistence->transactionGroupStore()->context(), context);
    EXPECT_EQ(persistence->syncInfoStore()->context(), context);
    EXPECT_EQ(persistence->loyaltyStore()->context(), context);
    EXPECT_EQ(entityName<LocalLoyaltySubscription>(), "LocalLoyaltySubscription");

    // A save through one wrapper writes what the others changed.
    persistence->loyaltyStore()->newObject()->setProgramColor("#000");
    persistence->syncInfoStore()->save();
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(StackTest, AHostsOwnStackIsReachedThroughTheServiceAndItsOwnOperations) {
    /// Keeps the loyalty cards when everything else is wiped.
    struct KeepingStack final : CoreDataStack {
        using CoreDataStack::CoreDataStack;
        bool deleteAllInstances(std::string_view entityName) override {
            return entityName == "LocalLoyaltySubscription" || CoreDataStack::deleteAllInstances(entityName);
        }
    };
    const auto stack = std::make_shared<KeepingStack>(valueOf(builder().build())->context());
    const auto persistence = PersistenceDefaultService::makePersistenceDefaultService(stack);
    storeOrder(*stack);
    persistence->loyaltyStore()->newObject()->setProgramColor("#fff");
    persistence->deleteAllObjects();
    EXPECT_FALSE(stack->context()->hasChanges());
    EXPECT_EQ(orders(*stack), 0U);
    EXPECT_EQ(persistence->loyaltyStore()->allObjects().size(), 1U);
}

TEST_F(StackTest, FetchesDeletesAndSavesForTheHost) {
    const auto stack = valueOf(builder().build());
    EXPECT_TRUE(stack->saveContext());
    {
        const CapturedLog log;
        EXPECT_EQ(stack->fetch(FetchRequest("Nothing")), std::nullopt);
        EXPECT_FALSE(stack->deleteObjects(FetchRequest("Nothing")));
        EXPECT_TRUE(log.contains("Error while fetching request: Nothing"));
    }
    EXPECT_TRUE(stack->deleteAllInstances("Transaction"));
    storeOrder(*stack);
    LocalLoyaltySubscriptionStoreWrapper(stack->context()).newObject()->setProgramColor("#fff");
    stack->deleteAll();
    EXPECT_FALSE(stack->context()->hasChanges());
    for (const auto* entity : {"Transaction", "LocalLoyaltySubscription"}) {
        EXPECT_EQ(valueOf(valueOf(builder().build())->context()->count(FetchRequest(entity))), 0U) << entity;
    }
}

TEST_F(StackTest, ABaseStoreSaveRaisesOnFailureAndKeepsTheChanges) {
    const auto stack = valueOf(builder().build());
    TransactionStoreWrapper store(stack->context());
    const auto row = store.newObject();
    store.deleteObject(row);
    store.save();
    EXPECT_EQ(orders(*stack), 0U);

    store.newObject()->setOrderUuid(uuid(orderId(2)));
    SQLite::Database other(file.string(), SQLite::OPEN_READWRITE);
    other.exec("BEGIN EXCLUSIVE");
    {
        // The text reaches the console, not the loggers, before the exception.
        const CapturedLog log;
        testing::internal::CaptureStdout();
        const Exception raised = thrownBy([&] { store.save(); });
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(raised.name(), "ZNLInternalInconsistencyException");
        EXPECT_THAT(raised.reason(), testing::StartsWith("Error while saving CoreData: "));
        EXPECT_EQ(printed, raised.reason() + "\n");
        EXPECT_FALSE(log.contains("Error while saving CoreData"));
    }
    EXPECT_TRUE(stack->context()->hasChanges());
    other.exec("ROLLBACK");
    store.save();
    EXPECT_EQ(orders(*valueOf(builder().build())), 1U);
}

}  // namespace
}  // namespace tests
