/*
 * Keeps an SQLite log of events that callers add to from their own threads while one serial queue
 * does the file work. logEvent turns an entry into a Row and posts it to the queue, where State
 * collects rows and writes them in batches. State is shared by pointer with the posted closures,
 * and outside the queue only its atomics are read. Opening replaces an unusable file once; after
 * that, a failed statement ends logging for this State. An export flushes the batch, refreshes the
 * metadata and copies the database into a separate file for the caller.
 */
#include <Beaconry/EventLog/BLEEventLogger.h>

#include <deque>
#include <mutex>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>
#include <sys/utsname.h>

#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Beaconry/Timeline/BLETimeline.h>
#include <Platform/Core/Device/Device.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/Locked.h>
#include <Platform/Core/Values/Uuid.h>

namespace beaconry {

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view databaseName = "eventlog";
constexpr std::string_view databaseExtension = "sqlite3";
/// How long a statement waits for a lock that another connection holds.
constexpr int busyTimeoutMilliseconds = 1000;
// The include supplies a string literal, so the array ends in an extra zero, which templateBytes
// leaves out by subtracting one.
constexpr char templateData[] =
#include <eventlog.inc>
    ;
/// The bytes hold zeros, so the literal's size gives their length.
constexpr std::string_view templateBytes(templateData, sizeof(templateData) - 1);

constexpr std::string_view insertStatement = "insert into log_entries (timestamp, type, data) values (?, ?, ?); ";
// writeMetadata binds these placeholders by position, counting from 1, so a column added here
// needs its bind call there.
constexpr std::string_view metadataStatement =
    "insert into log_metadata (version, device_model, os_name, os_version, library_version, app_id, app_version) "
    "values (?, ?, ?, ?, ?, ?, ?); ";

Error loggerError(BLEEventLoggerFailure failure, std::string_view message, std::optional<Error> cause = std::nullopt) {
    return {BLEEventLoggerErrorDomain, static_cast<int>(failure),
            Dictionary{{std::string(Error::localizedDescriptionKey), std::string(message)}}, std::move(cause)};
}

Error fileError(const std::error_code& code, std::string_view what) {
    return Error::posix(code.value(), what);
}

std::string orUnknown(std::string text) {
    return text.empty() ? "<unknown>" : text;
}

std::string osVersion() {
    utsname name{};
    return uname(&name) == 0 ? name.release : "";
}

/// Writes the template to `path`.
Result<> createFromTemplate(const Path& path) {
    // A missing template stops only the making of new files; a database that is already on disk
    // still opens.
    if (templateBytes.empty()) {
        bleLog(1, "Database template for event log not found. Bundle resource missing ({}).", databaseName);
        return Failure(loggerError(BLEEventLoggerFailure::templateMissing,
                                   "Database template for event log database is missing."));
    }
    return writeFileAtomically(path, asBytes(templateBytes));
}

/// The live file; made from the template when `create` and it is missing. Nothing when it is missing otherwise.
Result<std::optional<Path>> findDatabase(bool create) {
    // There are three outcomes: a failure, an empty optional when the file is missing and may not
    // be made, or the path. A caller that wants the path has to test both levels.
    const Path caches = Directories::path(Directory::caches);
    if (caches.empty()) {
        bleLog(1, "Failed to determine Caches directory path.");
        return Failure(
            loggerError(BLEEventLoggerFailure::noCachesDirectory, "Failed to determine Caches directory path."));
    }
    std::error_code code;
    // A plain file in the directory's place would make each path below it fail, so it goes before
    // the directory is created.
    if (fs::exists(caches, code) && !fs::is_directory(caches, code)) {
        if (!fs::remove(caches, code)) {
            bleLog(1, "Caches directory is a file; failed to delete the file, with error {}", code.message());
            return Failure(fileError(code, "delete"));
        }
    }
    if (!fs::exists(caches, code)) {
        if (const auto created = createDirectory(caches); !created) {
            bleLog(1, "Failed to create Caches directory, with error {}", created.error().description());
            return Failure(created.error());
        }
    }
    const Path path = caches / fmt::format("{}.{}", databaseName, databaseExtension);
    bleLog(8, "Event log database path: {}", path.string());
    // SQLite cannot open a directory, so one that has taken the database's name is removed with
    // its contents, and the check below then treats the file as missing.
    if (fs::is_directory(path, code)) {
        bleLog(1, "Found a directory instead of a database file; trying to delete the directory...");
        fs::remove_all(path, code);
        if (code) {
            bleLog(1, "Database file is a directory; failed to delete the directory, with error {}", code.message());
            return Failure(fileError(code, "delete"));
        }
    }
    if (!fs::exists(path, code)) {
        bleLog(8, "Event log database doesn't exist (yet) at path: {}", path.string());
        // deleteDatabase passes false, so looking for the file to delete does not make a fresh
        // one.
        if (!create) return std::optional<Path>();
        if (const auto created = createFromTemplate(path); !created) {
            bleLog(1, "Failed to create event log database from template, with error: {}",
                   created.error().description());
            return Failure(created.error());
        }
    }
    bleLog(8, "Event log database exists at path: {}", path.string());
    return std::optional<Path>(path);
}

void deleteExportFile(const Path& path) {
    std::error_code code;
    // remove also returns false for a file that isn't there, but then leaves code clear, so only a
    // real failure is logged.
    if (!fs::remove(path, code) && code) {
        bleLog(1, "Failed to remove backup database file at path: {} (error {})", path.string(), code.message());
    }
}

struct Row {
    std::uint64_t timestamp = 0;
    std::int32_t type = 0;
    // When empty, SQL null is bound for the data column.
    std::optional<std::string> data;
};

}  // namespace

/// What the database queue works on. It outlives its logger until the queue has closed the database.
struct BLEEventLogger::State {
    // On the database queue.
    std::optional<SQLite::Database> database;
    std::deque<Row> batchContainer;

    // Turned on only by a successful open in the constructor and turned off by the first failed
    // statement; nothing turns it on again.
    std::atomic<bool> isLoggingToDatabase = false;
    // Counts entries as they are posted, so it runs ahead of the table and still includes rows
    // that were later truncated or cleared.
    std::atomic<std::uint64_t> totalNofScheduledEventLogEntries = 0;
    std::atomic<std::uint64_t> totalNofTruncations = 0;
    std::atomic<std::uint64_t> cleanupIntervalSeconds = 30;
    std::atomic<std::uint64_t> cleanupRowsToKeep = 20000;
    std::atomic<std::uint64_t> insertBatchSize = 10;
    std::atomic<double> timeOfLastTruncation = 0;
    // Mirrors batchContainer.size(), so that description can read it from another thread without
    // touching the deque.
    std::atomic<std::size_t> batchCount = 0;

    /// Opens a file and checks it. Failures of its statements are its own, whichever file it is.
    static std::optional<SQLite::Database> openFile(const std::optional<Path>& path) {
        if (!path) {
            bleLog(1, "Database file for event log not available.");
            return std::nullopt;
        }
        bleLog(8, "Opening event log database at path: {}", path->string());
        std::optional<SQLite::Database> database;
        // OPEN_READWRITE without OPEN_CREATE makes a missing file an error; otherwise SQLite would
        // start an empty database that lacks the template's tables.
        try {
            // Another process of the app may be writing the same file: its lock is no failure of the log.
            database.emplace(path->string(), SQLite::OPEN_READWRITE, busyTimeoutMilliseconds);
        } catch (const SQLite::Exception&) {
            return std::nullopt;
        }
        std::optional<std::string> answer;
        try {
            // The check answers with the single row "ok" for a sound file and with descriptions of
            // the damage otherwise. The last row is kept, so damage leaves some other text and no
            // row leaves answer empty; both count as unusable.
            SQLite::Statement check(*database, "pragma integrity_check; ");
            while (check.executeStep())
                answer = check.getColumn(0).getString();
        } catch (const SQLite::Exception&) {
            bleLog(1, "Integrity check on the event log database couldn't be executed.");
            answer.reset();
        }
        if (answer && *answer != "ok") {
            bleLog(1, "Integrity check on the event log database returned an error.");
            answer.reset();
        }
        if (!answer) {
            bleLog(1, "Integrity check failed on the event log database. Seems not to be usable.");
            return std::nullopt;
        }
        try {
            // Vacuum fails inside a transaction; none can be open here, as the connection is new.
            database->exec("vacuum");
        } catch (const SQLite::Exception&) {
            bleLog(1, "Vacuum on the event log database failed.");
            bleLog(1, "Vacuum failed on the event log database. Seems not to be usable.");
            return std::nullopt;
        }
        return database;
    }

    // Makes two attempts at most: a file that is there but can't be used is deleted and made again
    // from the template. If the second attempt fails too, the constructor leaves logging off.
    bool openDatabase() {
        const auto found = findDatabase(true);
        if (!found) return false;
        database = openFile(*found);
        if (database) return true;
        bleLog(1, "Failed to open database for event log at path {}. Trying to delete and re-create it.",
               found->value_or(Path()).string());
        if (!deleteDatabase()) return false;
        const auto again = findDatabase(true);
        if (!again || !*again) {
            bleLog(1, "Database file for event log not available after delete/re-create.");
            return false;
        }
        database = openFile(*again);
        return database.has_value();
    }

    bool deleteDatabase() {
        bleLog(8, "Closing event log database");
        // The connection has to be closed before its file is removed, so database is empty
        // afterwards even when the deletion fails.
        database.reset();
        const auto found = findDatabase(false);
        if (!found || !*found) return false;
        std::error_code code;
        if (!fs::remove(**found, code) && code) {
            bleLog(1, "Failed to delete event log database, with error: {}", code.message());
            return false;
        }
        // SQLite keeps its rollback journal beside the database under this name. Left behind, it
        // could be rolled back into the next file of the same name and damage it.
        const Path journal = (*found)->string() + "-journal";
        if (fs::exists(journal, code) && !fs::remove(journal, code)) {
            bleLog(1, "Failed to delete event log database JOURNAL file, with error: {}", code.message());
            return false;
        }
        return true;
    }

    void switchLoggingOff() {
        // The exchange lets only the first failure delete the file. Later failures, such as those
        // of the remaining rows in a batch, return here.
        if (!isLoggingToDatabase.exchange(false)) return;
        bleLog(1, "Error in the event logger; disabling logging and deleting database.");
        if (!deleteDatabase()) {
            bleLog(1,
                   "Failed to delete the event logger database and/or journal file. Will try to fix it at the start of "
                   "the next session.");
        }
    }

    /// Runs one statement on the live database; `bind` fills its values.
    template <class Bind>
    bool run(std::string_view sql, Bind bind) {
        // Reported when no database is open and SQLite has therefore given no code of its own.
        int code = SQLITE_MISUSE;
        std::string message;
        // The statement lives only inside the try block, so it is already finalized when
        // switchLoggingOff closes the database. Only SQLite exceptions are caught here; anything
        // else that bind throws passes on to the caller, which rolls back.
        if (database) {
            try {
                SQLite::Statement statement(*database, std::string(sql));
                bind(statement);
                while (statement.executeStep()) {
                }
                return true;
            } catch (const SQLite::Exception& exception) {
                code = exception.getErrorCode();
                message = exception.what();
            }
        }
        switchLoggingOff();
        if (!message.empty()) {
            bleLog(1, "Executing query <{}> failed: {}", sql, message);
        } else {
            bleLog(1, "Executing query <{}> failed with code: {}", sql, code);
        }
        return false;
    }

    bool run(std::string_view sql) {
        return run(sql, [](SQLite::Statement&) {});
    }

    /// Between "begin" and "commit"; what throws meanwhile is rolled back and thrown on.
    template <class Bind>
    bool runInTransaction(std::string_view sql, Bind bind) {
        // A false from run needs no rollback, because run has closed the database by then and
        // closing drops the open transaction. Only an exception that run lets through reaches the
        // rollback below.
        if (!run("begin transaction; ")) return false;
        try {
            if (!run(sql, bind)) return false;
        } catch (...) {
            bleLog(1, "Caught an exception, rolling back the query <{}>.", sql);
            run("rollback; ");
            throw;
        }
        return run("commit; ");
    }

    void writeBatch() {
        if (batchContainer.empty()) return;
        // One transaction around the batch spares SQLite a separate commit, with its disk sync,
        // for each row.
        run("begin transaction; ");
        try {
            while (!batchContainer.empty()) {
                // A row leaves the container before it is inserted, so a failing row isn't tried
                // again. After a failed insert the loop still drains the rest: run finds no
                // database and returns false each time.
                const Row row = std::move(batchContainer.front());
                batchContainer.pop_front();
                batchCount = batchContainer.size();
                run(insertStatement, [&](SQLite::Statement& statement) {
                    statement.bind(1, static_cast<std::int64_t>(row.timestamp));
                    statement.bind(2, row.type);
                    if (row.data) {
                        statement.bind(3, *row.data);
                    } else {
                        statement.bind(3);
                    }
                });
            }
        } catch (...) {
            bleLog(1, "Caught an exception, rolling back the event log batch inserts.");
            run("rollback; ");
            throw;
        }
        run("commit; ");
    }

    void writeMetadata() {
        if (!isLoggingToDatabase) return;
        // The old contents go first, so the table ends up with one row that holds the current
        // values, however often the log is exported.
        runInTransaction("delete from log_metadata", [](SQLite::Statement&) {});
        const Bundle bundle = Application::bundle();
        runInTransaction(metadataStatement, [&](SQLite::Statement& statement) {
            statement.bind(1, 3);
            statement.bind(2, orUnknown(Device::machine()));
            statement.bind(3, "iOS");
            statement.bind(4, orUnknown(osVersion()));
            statement.bind(5, orUnknown(BEACONRY_BUNDLE_VERSION));
            statement.bind(6, orUnknown(bundle.identifier));
            statement.bind(7, orUnknown(bundle.info["CFBundleVersion"].text().value_or("")));
        });
    }

    void exportLog(const Completion<Path>& completion) {
        // Copies completion and error into the closure, since exportLog may have returned before
        // the main queue runs it.
        const auto fail = [&](Error error) { Queue::main().post([completion, error] { completion(Failure(error)); }); };
        // Rows still waiting in memory are written first; otherwise the exported copy would lack
        // the newest entries.
        writeBatch();
        writeMetadata();
        run("vacuum");

        // The random UUID keeps exports apart, so a new one doesn't overwrite a file that an
        // earlier caller still uses.
        const Path path = Directories::path(Directory::temporary) /
                          fmt::format("{}_{}.{}", databaseName, Uuid::random().toString(), databaseExtension);
        bleLog(8, "Exporting event log database to path: {}", path.string());
        if (const auto created = createFromTemplate(path); !created) {
            bleLog(1, "Failed to create backup database file at path: {} (error {})", path.string(),
                   created.error().description());
            return fail(loggerError(BLEEventLoggerFailure::backupNotCreated,
                                    "Failed to create event log database backup file.", created.error()));
        }
        auto copy = openFile(path);
        if (!copy) {
            bleLog(1, "Failed to open backup database file at path: {}", path.string());
            fail(loggerError(BLEEventLoggerFailure::backupNotOpened, "Failed to open event log backup database."));
            return deleteExportFile(path);
        }
        // Stays SQLITE_ERROR when logging is off and there is no database to copy, so that case
        // ends in backupNotWritten as well.
        int code = SQLITE_ERROR;
        if (database) {
            if (sqlite3_backup* backup =
                    sqlite3_backup_init(copy->getHandle(), "main", database->getHandle(), "main")) {
                // The -1 copies the remaining pages in one step. The backup functions leave their
                // error in the destination connection, which is why the code is read from copy,
                // and only after finish.
                sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
            }
            code = sqlite3_errcode(copy->getHandle());
        }
        if (code != SQLITE_OK) {
            bleLog(1, "Failed to write backup database file at path: {} (sqlite error {})", path.string(), code);
            copy.reset();
            fail(loggerError(BLEEventLoggerFailure::backupNotWritten, "Failed to write event log backup database."));
            return deleteExportFile(path);
        }
        // Closed before the path is handed over, so the receiver gets a file that this code no
        // longer holds open.
        copy.reset();
        Queue::main().post([completion, path] { completion(path); });
    }
};

namespace {

// Never destroyed: writers may still log while the process ends.
Locked<std::shared_ptr<BLEEventLogger>>& sharedLogger() {
    static auto& logger = *new Locked<std::shared_ptr<BLEEventLogger>>();
    return logger;
}

}  // namespace

std::shared_ptr<BLEEventLogger> BLEEventLogger::defaultEventLogger() {
    return sharedLogger().with([](std::shared_ptr<BLEEventLogger>& logger) {
        // Built under the lock, so callers racing for the first use share one instance. The
        // constructor waits for the database queue meanwhile, so work on that queue that asked for
        // the default logger at this moment would block both.
        if (!logger) logger = std::make_shared<BLEEventLogger>();
        return logger;
    });
}

void BLEEventLogger::setDefaultEventLogger(std::shared_ptr<BLEEventLogger> logger) {
    // The one replaced goes outside the lock, since closing its file waits for the database queue.
    sharedLogger().with([&](std::shared_ptr<BLEEventLogger>& shared) { shared.swap(logger); });
}

std::shared_ptr<BLEEventLogger> BLEEventLogger::newEventLogger() {
    return std::make_shared<BLEEventLogger>();
}

Queue BLEEventLogger::sharedDatabaseQueue() {
    // Since the one queue is shared and serial, several loggers in the process never work on the
    // database file at the same time.
    static const Queue queue = Queue::serial("ch.zenop.beaconry.event_logger_queue");
    return queue;
}

BLEEventLogger::BLEEventLogger() : state_(std::make_shared<State>()) {
    // The weak reference keeps the notification centre from holding State alive. The flush matters
    // because a suspended app can be ended without further notice, and a batch that isn't full
    // exists only in memory.
    resignObserver_ = NotificationCenter::defaultCenter().addObserver(
        Application::willResignActiveNotification, [state = std::weak_ptr(state_)](const Notification&) {
            bleLog(8, "BLEEventLogger.appWillResignActive");
            if (const auto alive = state.lock()) sharedDatabaseQueue().post([alive] { alive->writeBatch(); });
        });
    state_->timeOfLastTruncation = BLETimeline::currentTime();
    // Waiting settles isLoggingToDatabase before the constructor returns; otherwise the first
    // entries would be dropped while the file is still being opened.
    sharedDatabaseQueue().postAndWait([state = state_] { state->isLoggingToDatabase = state->openDatabase(); });
    if (!state_->isLoggingToDatabase) {
        bleLog(1, "Failed to open event log database. Event logging is disabled in this session.");
    }
}

BLEEventLogger::~BLEEventLogger() {
    resignObserver_.cancel();
    // Runs behind the work already queued, so statements posted earlier still find the database
    // open.
    sharedDatabaseQueue().post([state = state_] { state->database.reset(); });
}

void BLEEventLogger::logEvent(std::uint64_t type, const std::optional<Dictionary>& parameters) {
    // The explicit type picks the overload for bytes; a bare nullopt would fit both.
    if (!parameters) return logEvent(type, std::optional<Bytes>());
    logEvent(type, std::optional<Bytes>(toBytes(writeJson(*parameters))));
}

void BLEEventLogger::logEvent(std::uint64_t type, const std::optional<Bytes>& data) {
    if (state_->isLoggingToDatabase) {
        // The time is taken on the calling thread, so waiting in the queue or the batch doesn't
        // shift it. It is stored in milliseconds: 12.345 seconds become 12345.
        Row row{
            .timestamp = static_cast<std::uint64_t>(secondsSince1970(Clock::now()) * 1000),
            .type = static_cast<std::int32_t>(type),
        };
        if (data && !data->empty()) row.data = std::string(asText(*data));
        ++state_->totalNofScheduledEventLogEntries;
        sharedDatabaseQueue().post([state = state_, row = std::move(row)]() mutable {
            // Checked again here, because a failure may have switched logging off after the row
            // was posted.
            if (!state->isLoggingToDatabase) return;
            state->batchContainer.push_back(std::move(row));
            state->batchCount = state->batchContainer.size();
            // With the default of 10, the tenth row triggers the write; a size of 0 or 1 writes
            // each row at once. A smaller batch waits in memory until the app resigns active or an
            // export starts.
            if (state->batchContainer.size() >= state->insertBatchSize) state->writeBatch();
        });
    }
    considerTruncation();
}

void BLEEventLogger::logRSSI(std::int64_t rssi, std::int64_t handle, std::uint64_t internalTimestamp) {
    // The timestamp goes as text because many JSON readers hold numbers as doubles, which are
    // exact for integers only up to 2^53.
    logEvent(RssiValue, Dictionary{{"h", handle}, {"r", rssi}, {"t", std::to_string(internalTimestamp)}});
}

void BLEEventLogger::considerTruncation() {
    const double now = BLETimeline::currentTime();
    // This is tested on logging calls and not by a timer, so a log that gets no entries isn't
    // truncated.
    if (!state_->isLoggingToDatabase ||
        now - state_->timeOfLastTruncation < static_cast<double>(state_->cleanupIntervalSeconds.load())) {
        return;
    }
    sharedDatabaseQueue().post([state = state_, now] {
        ++state->totalNofTruncations;
        state->timeOfLastTruncation = now;
        const auto keep = static_cast<std::int64_t>(state->cleanupRowsToKeep.load());
        // Counts back from the highest rowid: with a maximum of 20100 and 20000 rows to keep, rows
        // up to 100 go. In an empty table the maximum is null, so nothing matches. Rows still in
        // batchContainer are not counted.
        state->runInTransaction("delete from log_entries where rowid <= (select max(rowid) from log_entries) - ?",
                                [keep](SQLite::Statement& statement) { statement.bind(1, keep); });
        // Deleting only frees pages inside the file; vacuum gives the space back. It has to follow
        // the commit, as it cannot run within a transaction.
        state->run("vacuum");
    });
}

void BLEEventLogger::clear() {
    if (!state_->isLoggingToDatabase) {
        bleLog(8, "Ignoring clear because the event log is disabled in this session.");
        return;
    }
    bleLog(8, "Deleting all event log entries.");
    sharedDatabaseQueue().post([state = state_] {
        // Waiting rows are dropped too, or the next batch would bring back entries made before the
        // clear.
        state->batchContainer.clear();
        state->batchCount = 0;
        state->runInTransaction("delete from log_entries", [](SQLite::Statement&) {});
        state->run("vacuum");
        state->timeOfLastTruncation = BLETimeline::currentTime();
    });
}

void BLEEventLogger::generateEventLogWithCompletionHandler(Completion<Path> completion) {
    bleLog(8, "Generating a crash dump for event logger: {}", description());
    sharedDatabaseQueue().post([state = state_, completion = std::move(completion)] { state->exportLog(completion); });
}

bool BLEEventLogger::isLoggingToDatabase() const {
    return state_->isLoggingToDatabase;
}

std::uint64_t BLEEventLogger::totalNofScheduledEventLogEntries() const {
    return state_->totalNofScheduledEventLogEntries;
}

std::uint64_t BLEEventLogger::totalNofTruncations() const {
    return state_->totalNofTruncations;
}

std::uint64_t BLEEventLogger::cleanupIntervalSeconds() const {
    return state_->cleanupIntervalSeconds;
}

void BLEEventLogger::setCleanupIntervalSeconds(std::uint64_t seconds) {
    state_->cleanupIntervalSeconds = seconds;
}

std::uint64_t BLEEventLogger::cleanupRowsToKeep() const {
    return state_->cleanupRowsToKeep;
}

// Read when a truncation runs, so the change waits for the next one. With 0, each truncation
// empties the table.
void BLEEventLogger::setCleanupRowsToKeep(std::uint64_t rows) {
    state_->cleanupRowsToKeep = rows;
}

std::uint64_t BLEEventLogger::insertBatchSize() const {
    return state_->insertBatchSize;
}

// A smaller size flushes nothing by itself; the next row to arrive on the queue is measured
// against it.
void BLEEventLogger::setInsertBatchSize(std::uint64_t size) {
    state_->insertBatchSize = size;
}

std::string BLEEventLogger::description() const {
    // The values are read one after another while the queue may be working, so they need not
    // belong to the same moment.
    return fmt::format(
        "<BLEEventLogger: {}>[isLoggingToDatabase={}, totalNofScheduledEventLogEntries={}, totalNofTruncations={}, "
        "entries in batch container={}]",
        static_cast<const void*>(this), isLoggingToDatabase() ? "YES" : "NO", totalNofScheduledEventLogEntries(),
        totalNofTruncations(), state_->batchCount.load());
}

}  // namespace beaconry
