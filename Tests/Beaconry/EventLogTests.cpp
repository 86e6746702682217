/*
 * Checks the event logger from outside: the tests log through its interface, then read the SQLite
 * file with the sqlite3 command-line tool. Writing happens on a database queue, so a test calls
 * drain() before it looks at the file or at counters that the writing changes. The live file has
 * one fixed path in the caches directory, where a new logger opens or replaces it. Several tests
 * set the batch size to 1 so that a single event reaches the disk without nine more.
 */
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <Beaconry/EventLog/BLEEventLogger.h>
#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Queues/Clock.h>
#include <Tests/Beaconry/BeaconWorld.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace beaconry;
using namespace platform;

Path livePath() {
    return Directories::path(Directory::caches) / "eventlog.sqlite3";
}

/// Waits for the database queue, which every logger shares.
void drain() {
    // The queue runs its jobs in order, so once this empty one has run, the writes scheduled
    // before it are done.
    BLEEventLogger::sharedDatabaseQueue().postAndWait([] {});
}

// Returns the tool's plain output: columns parted by "|", a null as nothing, and a newline after
// each row. A failing command marks the test as failed but does not stop it.
std::string query(const Path& path, const std::string& sql) {
    const CommandOutcome outcome = runCommand({"sqlite3", path.string(), sql});
    EXPECT_EQ(outcome.exitStatus, 0) << sql;
    return outcome.output;
}

TEST(EventLogTest, WritesEntriesInBatchesOfTen) {
    const auto logger = BLEEventLogger::newEventLogger();
    ASSERT_TRUE(logger->isLoggingToDatabase());
    for (int entry = 0; entry < 9; ++entry)
        logger->logEvent(PairingStarted, Dictionary{{"h", entry}});
    drain();
    // Nine entries are one short of a batch, so nothing is on disk yet. The tenth brings all ten
    // there together.
    EXPECT_EQ(query(livePath(), "select count(*) from log_entries"), "0\n");
    logger->logEvent(PairingSuccess);
    drain();
    EXPECT_EQ(query(livePath(), "select count(*) from log_entries"), "10\n");
    // Row 1 is the first PairingStarted, type 24, with its data; row 10 is the PairingSuccess,
    // type 12, which was logged without data and so ends after the bar.
    EXPECT_EQ(query(livePath(), "select type, data from log_entries where rowid in (1, 10)"), "24|{\"h\":0}\n12|\n");
    EXPECT_EQ(logger->totalNofScheduledEventLogEntries(), 10U);
}

// Quotes and SQL inside the data must arrive as data. The table is still there to be queried
// afterwards, which shows that the text was not run as a statement.
TEST(EventLogTest, StoresTextAsItIs) {
    const auto logger = BLEEventLogger::newEventLogger();
    logger->setInsertBatchSize(1);
    logger->logEvent(APICommunication, Dictionary{{"method", "it's'; drop table log_entries; --"}});
    logger->logEvent(APICommunication, std::optional<Bytes>(Bytes()));
    logger->logRSSI(-61, 4, 1234);
    // A zero byte ends no statement early.
    logger->logEvent(APICommunication, std::optional<Bytes>(Bytes{'a', 0, '\'', 'b'}));
    drain();
    EXPECT_TRUE(logger->isLoggingToDatabase());
    // quote() doubles the single quotes, so it's' reads it''s'' here. Row 2 shows that empty bytes
    // are stored as null, and row 3 that logRSSI() writes its last argument as a string, "1234",
    // but the other two as numbers.
    EXPECT_EQ(query(livePath(), "select type, quote(data) from log_entries where rowid < 4"),
              "30|'{\"method\":\"it''s''; drop table log_entries; "
              "--\"}'\n30|NULL\n23|'{\"h\":4,\"r\":-61,\"t\":\"1234\"}'\n");
    // The four bytes are 61 for a, 00, 27 for the single quote and 62 for b, so nothing after the
    // zero byte is lost. hex() is used because plain output might end at the zero.
    EXPECT_EQ(query(livePath(), "select hex(data) from log_entries where rowid = 4"), "61002762\n");
}

TEST(EventLogTest, KeepsTheNewestRowsAtMostEveryInterval) {
    ManualClock clock;
    const auto logger = BLEEventLogger::newEventLogger();
    logger->setInsertBatchSize(1);
    logger->setCleanupRowsToKeep(5);
    for (int entry = 0; entry < 20; ++entry)
        logger->logEvent(RssiValue, Dictionary{{"n", entry}});
    drain();
    // Twenty rows are well over the limit of five, but no time has passed on the manual clock, so
    // none have been removed.
    EXPECT_EQ(logger->totalNofTruncations(), 0U);
    clock.advance(30s);
    logger->logEvent(RssiValue, Dictionary{{"n", 20}});
    drain();
    EXPECT_EQ(logger->totalNofTruncations(), 1U);
    // The entry written with the truncation went in before it.
    EXPECT_EQ(query(livePath(), "select group_concat(json_extract(data, '$.n')) from log_entries"), "16,17,18,19,20\n");
    logger->logEvent(RssiValue, Dictionary{{"n", 21}});
    drain();
    // Entry 21 comes without any time having passed, so the table may exceed the limit until the
    // next interval.
    EXPECT_EQ(logger->totalNofTruncations(), 1U);
}

// Each case puts something unusable at the live path, and a new logger has to replace it with a
// working, empty log.
TEST(EventLogTest, ReplacesWhatCannotServeAsTheLog) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const std::vector<Case> cases = {
        {"directory", [] { std::filesystem::create_directories(livePath() / "inside"); }},
        {"garbage", [] { std::ofstream(livePath()) << std::string(5000, 'x'); }},
        {"inconsistent",
         [] {
             // An index that no longer matches its table: SQLite reads it, but the check does not pass.
             std::filesystem::remove(livePath());
             // The index holds its entries in ascending order of type: 3, 5, 9. Rewriting the
             // stored definition to "desc" leaves those entries as they are, so their order
             // contradicts the definition.
             query(livePath(),
                   "create table log_entries (timestamp integer not null, type integer not null, data text); "
                   "create table log_metadata (version integer); create index broken on log_entries(type); "
                   "insert into log_entries values (1, 5, null), (2, 3, null), (3, 9, null); "
                   "pragma writable_schema = 1; "
                   "update sqlite_master set sql = 'create index broken on log_entries(type desc)' "
                   "where name = 'broken';");
         }},
    };
    for (const Case& test : cases) {
        // remove_all also copes with a directory, which a plain remove refuses while it has
        // contents.
        std::filesystem::remove_all(livePath());
        test.spoil();
        // The logger has to be created after the spoiling, because it is on creation that it deals
        // with an unusable file.
        const auto logger = BLEEventLogger::newEventLogger();
        EXPECT_TRUE(logger->isLoggingToDatabase()) << test.name;
        // A count of 0 shows that the three rows of the inconsistent file were not carried over,
        // and "ok" that the new file passes SQLite's own check.
        EXPECT_EQ(query(livePath(), "select count(*) from log_entries; pragma integrity_check;"), "0\nok\n")
            << test.name;
    }
}

TEST(EventLogTest, ExportsAFileOfItsOwnWithTheEventsInOrder) {
    ManualClock clock;
    Application::setBundle({.identifier = "example.wallet", .info = {{"CFBundleVersion", "42"}}});
    const auto logger = BLEEventLogger::newEventLogger();
    // Thirteen entries are one full batch and three more, so the export has to include entries
    // that do not fill a batch.
    for (int entry = 0; entry < 13; ++entry) {
        logger->logEvent(APICommunication, Dictionary{{"n", entry}});
        clock.advance(10ms);
    }
    Awaited<Result<Path>> first;
    logger->generateEventLogWithCompletionHandler(first);
    const Path path = valueOf(first.get());
    EXPECT_EQ(path.parent_path(), Directories::path(Directory::temporary));
    EXPECT_TRUE(path.filename().string().starts_with("eventlog_"));
    EXPECT_EQ(path.extension(), ".sqlite3");

    std::string expected;
    for (int entry = 0; entry < 13; ++entry)
        expected += fmt::format("{}|{{\"n\":{}}}\n", 1'768'478'400'000 + entry * 10, entry);
    EXPECT_EQ(query(path, "select timestamp, data from log_entries order by rowid"), expected);
    // The application's identifier and version come from the bundle set at the top of the test.
    EXPECT_EQ(query(path, "select version, os_name, app_id, app_version from log_metadata"),
              "3|iOS|example.wallet|42\n");

    Awaited<Result<Path>> second;
    logger->generateEventLogWithCompletionHandler(second);
    // A second export gets a path of its own, and the single metadata row below shows that the
    // first file was not written to again.
    EXPECT_NE(valueOf(second.get()), path);
    EXPECT_EQ(query(path, "select count(*) from log_metadata"), "1\n");
}

TEST(EventLogTest, ClearsItsEntries) {
    const auto logger = BLEEventLogger::newEventLogger();
    logger->setInsertBatchSize(1);
    logger->logEvent(StateChanged);
    // There is no drain between the calls, so this also checks their order: the event before the
    // clear disappears, and the one after it, type 10, stays.
    logger->clear();
    logger->logEvent(PairingRequested);
    drain();
    EXPECT_EQ(query(livePath(), "select group_concat(type) from log_entries"), "10\n");
}

TEST(EventLogTest, SwitchesItselfOffAtTheFirstFailure) {
    const auto logger = BLEEventLogger::newEventLogger();
    logger->setInsertBatchSize(1);
    // Takes the table away behind the logger's back, so that its next insert fails.
    query(livePath(), "drop table log_entries");
    logger->logEvent(StateChanged);
    drain();
    EXPECT_FALSE(logger->isLoggingToDatabase());
    EXPECT_FALSE(std::filesystem::exists(livePath()));
    logger->logEvent(StateChanged);
    // The count stays at 1 because an event logged after the switch-off is not scheduled.
    EXPECT_EQ(logger->totalNofScheduledEventLogEntries(), 1U);

    // The export still runs every step, and each fails.
    const auto lines = std::make_shared<RecordingLogger>();
    BLELoggerInterface::setLoggerClass(lines);
    Awaited<Result<Path>> exported;
    logger->generateEventLogWithCompletionHandler(exported);
    EXPECT_EQ(errorOf(exported.get()).code(), 504);
    EXPECT_EQ(errorOf(exported.get()).domain(), BLEEventLoggerErrorDomain);
    BLELoggerInterface::setLoggerClass(nullptr);
    // The failed steps are reported to the text log, and the vacuum is among them.
    EXPECT_THAT(lines->messages(), testing::Contains(testing::StartsWith("Executing query <vacuum> failed")));

    // The next logger starts again from the template.
    EXPECT_TRUE(BLEEventLogger::newEventLogger()->isLoggingToDatabase());
    EXPECT_EQ(query(livePath(), "select count(*) from log_entries"), "0\n");
}

TEST(EventLogTest, WaitsForAnotherConnectionsWriteInsteadOfDeletingTheLog) {
    const auto logger = BLEEventLogger::newEventLogger();
    logger->setInsertBatchSize(1);
    const Path locked = livePath().parent_path() / "locked";
    // A marker left by an earlier run would end the wait below before the lock is held.
    std::filesystem::remove(locked);
    // Another process writes to the same file and holds its lock for a moment.
    auto other = std::async(std::launch::async, [&] {
        // The tool takes the exclusive lock, inserts its row, creates the marker file and sleeps
        // 0.3 seconds before it commits. The marker therefore appears while the lock is held.
        return runCommand({"sqlite3", livePath().string()},
                          fmt::format("begin exclusive;\ninsert into log_entries (timestamp, type, data) values (1, 2, "
                                      "'other');\n.shell touch {}; sleep 0.3\ncommit;\n",
                                      locked.string()));
    });
    while (!std::filesystem::exists(locked))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // This insert meets the lock. The logger has to wait for the commit and not treat the busy
    // file as a failure, which would switch it off and delete the log, as in the test above.
    logger->logEvent(StateChanged);
    drain();
    EXPECT_EQ(other.get().exitStatus, 0);
    EXPECT_TRUE(logger->isLoggingToDatabase());
    // The other process's row comes first because it was inserted under the lock; the logger's own
    // event, type 28, follows once the lock is released.
    EXPECT_EQ(query(livePath(), "select type, data from log_entries"), "2|other\n28|\n");
}

TEST(EventLogTest, DescribesItself) {
    const auto logger = BLEEventLogger::newEventLogger();
    logger->logEvent(DebugInfo);
    // The pattern must match the whole text. The address differs from run to run, and as nothing
    // drains the queue first, either 0 or 1 entries in the container are accepted.
    EXPECT_THAT(logger->description(),
                testing::MatchesRegex("<BLEEventLogger: 0x[0-9a-f]+>\\[isLoggingToDatabase=YES, "
                                      "totalNofScheduledEventLogEntries=1, totalNofTruncations=0, entries in batch "
                                      "container=[01]\\]"));
}

}  // namespace
}  // namespace tests
