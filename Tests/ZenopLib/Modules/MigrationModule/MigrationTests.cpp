/*
 * Runs the migration service against a JSON record file, and the order state migration against a
 * SQLite store. In the first part, migrations append their ids to a vector owned by the fixture,
 * so a test can compare what ran with what was recorded. A fresh service on the same path then
 * shows what reached the disk. In the second part, each stack is opened on the same store, which
 * carries a mark of its own beside the record file. The tests remove, race or lock that mark to
 * see that states move up once.
 */
#include <csignal>
#include <fstream>
#include <future>
#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <Platform/Core/Environment/Directories.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Modules/MigrationModule/Migrations/InactiveUsersSupportMigration.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStackBuilder.h>
#include <ZenopLib/Modules/PersistenceModule/Services/PersistenceService.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;

// A file that cannot be opened gives an empty string, because the stream iterator then equals the
// end iterator at once.
std::string fileText(const Path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

/// Counts its runs, and throws when told to.
class CountingMigration final : public Migration {
public:
    explicit CountingMigration(std::string id, std::vector<std::string>* runs, bool fails = false)
        : id_(std::move(id)), runs_(runs), fails_(fails) {}

    std::string id() const override { return id_; }
    // The id is noted before the throw, so a failing migration still appears among the runs. That
    // lets a test tell "was run" from "was recorded".
    void migrate() override {
        runs_->push_back(id_);
        if (fails_) throw Exception("Failed", id_);
    }

private:
    std::string id_;
    // Not owned: it points at the fixture's vector, which has to outlive the migration.
    std::vector<std::string>* runs_;
    bool fails_;
};

class MigrationServiceTest : public testing::Test {
protected:
    // Migrations made here share one vector, so its content is the running order across several
    // services too.
    std::shared_ptr<Migration> migration(std::string id, bool fails = false) {
        return std::make_shared<CountingMigration>(std::move(id), &runs, fails);
    }

    const Path file = Directories::path(Directory::library) / "migrations.json";
    std::vector<std::string> runs;
};

// "First" is recorded beforehand and skipped. "Second" is listed twice and runs twice, so records
// made during a call do not change what that call runs, yet the file holds the name once.
TEST_F(MigrationServiceTest, RunsWhatIsNotRecordedInOrderAndRecordsEachRun) {
    {
        const CapturedLog log;
        MigrationDefaultService service(file);
        EXPECT_FALSE(service.hasAnyMigrationRecord());
        EXPECT_TRUE(log.contains("MigrationRecordStore loaded migration records: "));
        service.recordMigration("First");
        service.executeMigrations({migration("Second"), migration("First"), migration("Third"), migration("Second")});
        EXPECT_THAT(runs, ElementsAre("Second", "Third", "Second"));
        EXPECT_TRUE(log.contains("Executing Third"));
    }
    // The first service is gone by now, so the text and the reload below depend on what was
    // written to disk.
    EXPECT_EQ(fileText(file), R"([{"migrationName":"First"},{"migrationName":"Second"},{"migrationName":"Third"}])");

    const CapturedLog log;
    MigrationDefaultService reloaded(file);
    EXPECT_TRUE(log.contains("MigrationRecordStore loaded migration records: First, Second, Third"));
    EXPECT_TRUE(reloaded.hasMigrationRecord("Third"));
    EXPECT_FALSE(reloaded.hasMigrationRecord("third"));
    reloaded.deleteMigrationRecords();
    EXPECT_FALSE(reloaded.hasAnyMigrationRecord());
    // Deleting takes the file away as well as the names in memory, so the next service starts from
    // nothing and runs "First" again.
    EXPECT_FALSE(std::filesystem::exists(file));
    runs.clear();
    MigrationDefaultService(file).executeMigrations({migration("First")});
    EXPECT_THAT(runs, ElementsAre("First"));
}

TEST_F(MigrationServiceTest, AFailingMigrationEndsTheRunUnrecorded) {
    MigrationDefaultService service(file);
    EXPECT_THROW(service.executeMigrations({migration("Good"), migration("Bad", true), migration("Later")}), Exception);
    EXPECT_THAT(runs, ElementsAre("Good", "Bad"));
    EXPECT_TRUE(service.hasMigrationRecord("Good"));
    EXPECT_FALSE(service.hasMigrationRecord("Bad"));
    // A new service reads the file, which shows that "Later" was not written either.
    EXPECT_FALSE(MigrationDefaultService(file).hasMigrationRecord("Later"));
}

TEST_F(MigrationServiceTest, ReadsAnEmptyListAndRaisesForAnUnreadableFile) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service reads it. The unknown key "other" is ignored.
    std::ofstream(file) << R"([{"migrationName": "Kept", "other": 1}])";
    EXPECT_TRUE(MigrationDefaultService(file).hasMigrationRecord("Kept"));
    std::ofstream(file, std::ios::trunc) << "[]";
    EXPECT_FALSE(MigrationDefaultService(file).hasAnyMigrationRecord());
    // An entry without its name, an object in place of the list, and a text that breaks off.
    for (const auto* text : {R"([{"name": "x"}])", "{}", "[{\"migrationName\": \"cut"}) {
        std::ofstream(file, std::ios::trunc) << text;
        // The capture has to begin before the service is built, since loading and its log line
        // happen in the constructor.
        const CapturedLog log;
        const Exception raised = thrownBy([&] { MigrationDefaultService service(file); });
        EXPECT_EQ(raised.name(), "ZNLInternalInconsistencyException");
        EXPECT_EQ(raised.reason(), "MigrationRecordStore failed to load migrations");
        EXPECT_TRUE(log.contains("Failed to load migrations: "));
    }
}

TEST_F(MigrationServiceTest, RaisesWhenTheRecordsCannotBeWritten) {
    // An absent file counts as no records, so construction succeeds. The missing folder is noticed
    // at the first write.
    MigrationDefaultService service(Path(testDirectory()) / "Missing" / "migrations.json");
    const CapturedLog log;
    EXPECT_EQ(thrownBy([&] { service.recordMigration("First"); }).reason(),
              "MigrationRecordStore failed to persist migrations");
    EXPECT_TRUE(log.contains("Failed to persist migration records: "));
    // The name stays in memory although nothing was written, so this service still answers yes for
    // it.
    EXPECT_TRUE(service.hasMigrationRecord("First"));
}

TEST_F(MigrationServiceTest, AWriteThatStopsHalfWayLeavesTheRecordsAsTheyWere) {
    MigrationDefaultService(file).recordMigration("First");
    {
        // No file of this process may grow beyond a few more bytes, so the next write stops part of the way.
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, the oversized write returns an error; by default the signal would
        // end the process.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit before = limit;
        // One record, [{"migrationName":"First"}], takes 27 bytes, so the limit is 35. The list
        // with the 100 letter name needs 148 bytes and cannot fit.
        limit.rlim_cur = std::filesystem::file_size(file) + 8;
        setrlimit(RLIMIT_FSIZE, &limit);
        MigrationDefaultService service(file);
        const Exception raised = thrownBy([&] { service.recordMigration(std::string(100, 'x')); });
        // The limit holds for the whole process, so it is lifted before any check can write
        // output. Lowering just the soft limit is what allows it to be raised again.
        setrlimit(RLIMIT_FSIZE, &before);
        // Despite its name, this variable holds the handler that was in place before, as returned
        // by std::signal.
        std::signal(SIGXFSZ, ignored);
        EXPECT_EQ(raised.reason(), "MigrationRecordStore failed to persist migrations");
    }
    // Had the file been overwritten in place, it would now be cut off and this constructor would
    // throw.
    const MigrationDefaultService reread(file);
    EXPECT_TRUE(reread.hasMigrationRecord("First"));
    EXPECT_FALSE(reread.hasMigrationRecord(std::string(100, 'x')));
}

class StateMigrationTest : public testing::Test {
protected:
    std::shared_ptr<PersistenceDefaultService> open() {
        auto builder = CoreDataStackBuilder::makeDefaultBuilder();
        return PersistenceDefaultService::makePersistenceDefaultService(valueOf(builder.build()));
    }

    std::vector<std::int32_t> states(PersistenceDefaultService& persistence) {
        auto request = persistence.transactionStore()->newFetchRequest();
        // Sorting by creation date gives the expected lists a fixed order.
        request.sortDescriptors = {{"creationDate"}};
        std::vector<std::int32_t> values;
        for (const auto& row : persistence.transactionStore()->fetch(request)) {
            values.push_back(row->orderStateValue());
        }
        return values;
    }

    const Path records = Directories::path(Directory::library) / "migrations.json";
};

TEST_F(StateMigrationTest, ShiftsTheStatesOnceEvenWhenItsRecordIsLost) {
    auto persistence = open();
    auto& store = *persistence->transactionStore();
    // 36 and 37 lie on either side of the boundary: 0 and 36 stay, while 37 becomes 38 and 79
    // becomes 80.
    for (const std::int32_t state : {0, 36, 37, 79}) {
        const auto row = store.newObject();
        row->setOrderStateValue(state);
        row->setCreationDate(dateSince1970(state));
    }
    store.save();
    // Loaded before the migration, to check below that objects already in memory show the shifted
    // state too.
    const auto loaded = store.allObjects();
    const std::vector<std::shared_ptr<Migration>> migrations{
        std::make_shared<InactiveUsersSupportMigration>(persistence->mainContext())};

    MigrationDefaultService(records).executeMigrations(migrations);
    EXPECT_THAT(states(*persistence), ElementsAre(0, 36, 38, 80));
    EXPECT_EQ(loaded[3]->orderStateValue(), 80);
    EXPECT_FALSE(persistence->mainContext()->hasChanges());

    // With the record gone the migration runs again, and the mark in the store keeps 38 from
    // becoming 39.
    MigrationDefaultService lost(records);
    lost.deleteMigrationRecords();
    lost.executeMigrations(migrations);
    EXPECT_THAT(states(*persistence), ElementsAre(0, 36, 38, 80));
    persistence->deleteAllObjects();
    MigrationDefaultService(records).executeMigrations(
        {std::make_shared<InactiveUsersSupportMigration>(open()->mainContext())});
    EXPECT_TRUE(MigrationDefaultService(records).hasMigrationRecord("InactiveUsersSupportMigration"));

    auto reopened = open();
    const auto row = reopened->transactionStore()->newObject();
    row->setOrderStateValue(40);
    reopened->transactionStore()->save();
    // Called directly, so no record is consulted. The 40 would become 41 if the store no longer
    // counted as migrated.
    InactiveUsersSupportMigration(reopened->mainContext()).migrate();
    EXPECT_THAT(states(*reopened), ElementsAre(40));
}

TEST_F(StateMigrationTest, ShiftsTheStatesOnceWhenAnotherProcessMigratesTheStoreAtTheSameTime) {
    auto persistence = open();
    const auto row = persistence->transactionStore()->newObject();
    row->setOrderStateValue(37);
    persistence->transactionStore()->save();

    // The other process has found the store unmarked too, and shifts the states while this one looks.
    const std::string file = (Directories::path(Directory::applicationSupport) / "Zenop.sqlite").string();
    // Holds this thread back until the other connection has shifted and marked the rows without
    // committing them.
    std::promise<void> shifted;
    std::thread other([&] {
        SQLite::Database database(file, SQLite::OPEN_READWRITE);
        // IMMEDIATE takes the write lock at once, so the migration below cannot write before the
        // COMMIT. Shift and mark share one transaction and become visible together.
        database.exec("BEGIN IMMEDIATE");
        database.exec("UPDATE \"Transaction\" SET orderStateValue = orderStateValue + 1 WHERE orderStateValue >= 37");
        database.exec("INSERT INTO Z_METADATA (key, value) VALUES ('InactiveUsersSupportMigration', 'done')");
        shifted.set_value();
        std::this_thread::sleep_for(50ms);  // well within the time this process waits for the file
        database.exec("COMMIT");
    });
    shifted.get_future().wait();
    InactiveUsersSupportMigration(persistence->mainContext()).migrate();
    other.join();

    // A new stack reads the committed file. A second shift would give 39 here.
    EXPECT_THAT(states(*open()), ElementsAre(38));
}

TEST_F(StateMigrationTest, AMarkedStoreIsLeftAloneAndAFailureRaises) {
    auto persistence = open();
    const auto row = persistence->transactionStore()->newObject();
    row->setOrderStateValue(50);
    persistence->transactionStore()->save();
    InactiveUsersSupportMigration migration(persistence->mainContext());
    EXPECT_FALSE(migration.isStoreMarked());
    valueOf(migration.markStore());
    migration.migrate();
    EXPECT_THAT(states(*persistence), ElementsAre(50));

    // Opened before the lock is taken, so that the failure comes from the migration and not from
    // opening the store.
    auto other = open();
    SQLite::Database lock((Directories::path(Directory::applicationSupport) / "Zenop.sqlite").string(),
                          SQLite::OPEN_READWRITE);
    // Removes the mark, as a marked store would be left alone and the lock would go unnoticed.
    lock.exec("DELETE FROM Z_METADATA");
    lock.exec("BEGIN EXCLUSIVE");
    const CapturedLog log;
    const Exception raised = thrownBy([&] { InactiveUsersSupportMigration(other->mainContext()).migrate(); });
    EXPECT_EQ(raised.reason(), "InactiveUsersSupportMigration failed");
    EXPECT_TRUE(log.contains("InactiveUsersSupportMigration failed to update orderState: "));
}

}  // namespace
}  // namespace tests
