#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Utilities/Subscription.h>
#include <Platform/Core/Values/Value.h>

namespace beaconry {

/// The numbers stored in the column "type".
enum BLEEventType : std::uint64_t {
    AppInForeground = 0,
    AppInBackground = 1,
    ScanningRequested = 2,
    TimedScanningRequested = 3,
    ScanRequestCanceled = 4,
    ScanningStarted = 5,
    ScanningStopped = 6,
    NoBeaconClose = 7,
    BeaconClose = 8,
    PhoneOnBeacon = 9,
    PairingRequested = 10,
    PairingFailure = 11,
    PairingSuccess = 12,
    ConnectionStarted = 13,
    ConnectionEstablished = 14,
    ConnectionClosed = 15,
    ConnectionTimeout = 16,
    ConnectionError = 17,
    DiscoveredService = 18,
    DiscoveredCharacteristic = 19,
    WroteData = 20,
    UpdatedData = 21,
    UpdatedNotificationState = 22,
    RssiValue = 23,
    PairingStarted = 24,
    DebugInfo = 25,
    BeaconDetected = 26,
    BeaconLost = 27,
    StateChanged = 28,
    PairingCancelled = 29,
    APICommunication = 30,
};

inline constexpr std::string_view BLEEventLoggerErrorDomain = "BLEEventLoggerErrorDomain";

/// The codes of `BLEEventLoggerErrorDomain`.
enum class BLEEventLoggerFailure {
    templateMissing = 500,
    noCachesDirectory = 501,
    backupNotCreated = 502,
    backupNotOpened = 503,
    backupNotWritten = 504,
};

/// The event log of scanning and pairing: an SQLite file "eventlog.sqlite3" in the Caches directory, made from a
/// template. Entries are written in batches on one serial queue that every logger shares; the first failure of the
/// database switches the log off for the logger's life and deletes the file, which the next logger makes again.
///
/// Writers may call from any thread. Values are always bound, never spliced into the statements.
class BLEEventLogger {
public:
    /// The shared logger, made on first use.
    static std::shared_ptr<BLEEventLogger> defaultEventLogger();
    /// Puts another in its place, for managers made from then on; null makes a new one on next use. A logger keeps
    /// the file in which it began, so whoever moves the Caches directory needs a new one.
    static void setDefaultEventLogger(std::shared_ptr<BLEEventLogger> logger);
    /// A separate one.
    static std::shared_ptr<BLEEventLogger> newEventLogger();
    /// "ch.zenop.beaconry.event_logger_queue".
    static platform::Queue sharedDatabaseQueue();

    /// Opens the database, waiting for the database queue.
    BLEEventLogger();
    ~BLEEventLogger();
    BLEEventLogger(const BLEEventLogger&) = delete;
    BLEEventLogger& operator=(const BLEEventLogger&) = delete;

    /// The parameters as compact JSON; none gives an entry without data.
    void logEvent(std::uint64_t type, const std::optional<platform::Dictionary>& parameters = std::nullopt);
    /// UTF-8 JSON text; empty counts as none.
    void logEvent(std::uint64_t type, const std::optional<platform::Bytes>& data);
    void logRSSI(std::int64_t rssi, std::int64_t handle, std::uint64_t internalTimestamp);

    /// Deletes every entry.
    void clear();

    /// Copies the log into a new file in the temporary directory, which then belongs to the caller. On the main
    /// queue.
    void generateEventLogWithCompletionHandler(platform::Completion<platform::Path> completion);

    bool isLoggingToDatabase() const;
    std::uint64_t totalNofScheduledEventLogEntries() const;
    std::uint64_t totalNofTruncations() const;

    std::uint64_t cleanupIntervalSeconds() const;
    void setCleanupIntervalSeconds(std::uint64_t seconds);
    std::uint64_t cleanupRowsToKeep() const;
    void setCleanupRowsToKeep(std::uint64_t rows);
    std::uint64_t insertBatchSize() const;
    void setInsertBatchSize(std::uint64_t size);

    std::string description() const;

    struct State;

private:
    void considerTruncation();

    const std::shared_ptr<State> state_;
    platform::Subscription resignObserver_;
};

}  // namespace beaconry
