/*
 * Runs a beacon manager against a simulated radio and clock and checks what it scans, logs, sweeps
 * and reports. A test builds a BeaconWorld, moves its time forward with scanFor, advance or
 * settle, and then reads the manager's device list, the scanner's counters, the library's log
 * lines or the event log. Time passes only by those calls, so whatever happens between two of them
 * with no advance counts as simultaneous. Two views of scanning matter: the manager's own says
 * what the host asked for, the internal central's says whether the radio is really listening.
 */
#include <gmock/gmock.h>
#include <malloc.h>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Tests/Beaconry/BeaconWorld.h>

namespace tests {
namespace {

using namespace beaconry;
using namespace platform;

/// The rows of the manager's event log, as "type|data" lines.
std::vector<std::string> loggedEvents(BeaconWorld& world, const std::string& where = "1") {
    // The export is asynchronous; get() further down waits for the completion handler, so the
    // query sees a finished file.
    Awaited<Result<Path>> exported;
    world.manager->eventLogger()->generateEventLogWithCompletionHandler(exported);
    const Path path = valueOf(exported.get());
    // sqlite3 joins columns with "|" by default, which gives the "type|data" form. `where` is
    // pasted in as SQL, so callers quote their own literals, and the default "1" selects every
    // row.
    const CommandOutcome outcome =
        runCommand({"sqlite3", path.string(), "select type, data from log_entries where " + where + " order by rowid"});
    std::vector<std::string> lines;
    std::string line;
    for (const char character : outcome.output) {
        if (character != '\n') {
            line += character;
        } else {
            // exchange hands over the finished line and leaves an empty one for the next row. Text
            // after the last newline would be dropped, but sqlite3 ends each row with one.
            lines.push_back(std::exchange(line, {}));
        }
    }
    return lines;
}

TEST(ManagerTest, ScansForEachServiceInBothForms) {
    BeaconWorld world;
    const auto infos = world.manager->beaconInfos();
    ASSERT_EQ(infos.size(), 2U);
    const BLEBeaconInfo& twin = infos.at("F1E1D2C3-B4A5-4697-8877-665544332211");
    EXPECT_EQ(twin.thresholdDbm, -60.0);
    EXPECT_EQ(twin.deltaThresholdDb, -20.0);
    EXPECT_EQ(twin.supportedPaymentMethod, 2U);
    // Two services are configured, so there are two infos and two thresholds although only one
    // beacon is added below.
    EXPECT_EQ(world.manager->beaconThresholds().size(), 2U);

    // The beacon uses both forms in turn; both land in its one entry.
    const auto beacon = world.addBeacon(-50);
    world.scanFor(2s);
    ASSERT_EQ(world.manager->devices()->devices.size(), 1U);
    const auto entry = world.manager->beaconByIdentifier(beacon->identifier().toString());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->serviceUUID(), serviceText);
    EXPECT_EQ(entry->beaconVersion(), 2U);
    EXPECT_TRUE(entry->supportsLongTransactionID());
    EXPECT_EQ(world.manager->beaconByIdentifier(std::nullopt), nullptr);
    EXPECT_NEAR(world.manager->currentRSSIForBeacons().at(beacon->identifier().toString()), -50, 2);
}

TEST(ManagerTest, LogsSamplesWithoutAValueButMakesNoEntry) {
    BeaconWorld world;
    // Without noise the reading reaches the manager as exactly 127, so the logged text can be
    // compared literally.
    world.addBeacon(127, {.noise = 0, .gaps = 0});
    world.scanFor(1s);
    EXPECT_TRUE(world.manager->devices()->devices.empty());
    const auto samples = loggedEvents(world, "type = 23");
    ASSERT_FALSE(samples.empty());
    // "h" is -1 because no entry exists to take a handle from. The prefix ends before the value of
    // "t", which the test leaves open.
    EXPECT_THAT(samples[0], testing::StartsWith("23|{\"h\":-1,\"r\":127,\"t\":"));
}

TEST(ManagerTest, StartsAndStopsOnlyOnce) {
    BeaconWorld world;
    const ListeningLog log;
    world.manager->stopBeaconScanning();
    // A stop without a start before it is only noted in the log; the scan that follows must still
    // begin normally.
    EXPECT_EQ(log.logger->count("(was already stopped)"), 1);
    world.scanFor(1s);
    world.manager->startBeaconScanning();
    EXPECT_EQ(log.logger->count("(was already started)"), 1);
    EXPECT_TRUE(world.manager->internalCbManager()->isScanning());
}

TEST(ManagerTest, AStopCallsOffAStartOnItsWay) {
    BeaconWorld world;
    world.manager->startBeaconScanning();
    world.manager->stopBeaconScanning();
    // No time has passed since the start, so its queued work meets the stop that came after it.
    // settle lets both run without moving on to any timer.
    world.clock.settle();
    EXPECT_FALSE(world.manager->scanning());
    EXPECT_FALSE(world.manager->internalCbManager()->isScanning());

    world.scanFor(1s);
    world.manager->restartScanning();
    world.manager->stopBeaconScanning();
    // Long enough for a restart that survived the stop to have begun scanning again.
    world.clock.advance(20s);
    EXPECT_FALSE(world.manager->internalCbManager()->isScanning());
}

TEST(ManagerTest, AHostsOwnStrategyIsFedStartedStoppedAndAskedForItsDecision) {
    // A minimal strategy that counts its calls and gives one fixed decision. The counters are
    // atomic so that calls may arrive on another thread than the one that reads them.
    struct HostStrategy : BeaconryStrategy {
        using BeaconryStrategy::BeaconryStrategy;
        void processRssiValue(float, const std::shared_ptr<BLEBeaconEntry>&) override { ++samples; }
        void startScanning() override { ++starts; }
        void stopScanning() override { ++stops; }
        std::shared_ptr<BeaconryContext> pairingContext() const override { return decision; }
        std::atomic<int> samples = 0, starts = 0, stops = 0;
        std::shared_ptr<BeaconryContext> decision =
            std::make_shared<BeaconryContext>(1.0, 500, BLEDevices(), nullptr, 11);
    };
    BeaconWorld world;
    // The strategy is built on the manager's own queue and device list, so both look at the same
    // entries.
    const auto strategy = std::make_shared<HostStrategy>(world.manager->processingQueue(), world.manager->devices());
    world.manager->setPairingStrategy(strategy);
    EXPECT_EQ(world.manager->pairingStrategy(), strategy);
    world.addBeacon(-50);
    world.scanFor(2s);
    EXPECT_EQ(strategy->starts, 1);
    EXPECT_GT(strategy->samples, 0);
    // Pointers are compared: the manager must hand out the strategy's own object and not a context
    // it worked out itself.
    EXPECT_EQ(world.manager->pairingContext(), strategy->decision);
    world.manager->stopBeaconScanning();
    EXPECT_EQ(strategy->stops, 1);
}

TEST(ManagerTest, WaitsForTheAppToBecomeActive) {
    BeaconWorld world;
    world.addBeacon(-50);
    Application::setState(ApplicationState::inactive);
    world.scanFor(1s);
    // The wish to scan is recorded at once while the central stays idle, since the app is
    // inactive.
    EXPECT_TRUE(world.manager->scanning());
    EXPECT_FALSE(world.manager->internalCbManager()->isScanning());
    Application::setState(ApplicationState::active);
    world.clock.advance(1s);
    // Becoming active is enough to begin the real scan; nobody calls start a second time.
    EXPECT_TRUE(world.manager->internalCbManager()->isScanning());
    EXPECT_EQ(world.manager->devices()->devices.size(), 1U);

    Application::setState(ApplicationState::background);
    world.clock.settle();
    EXPECT_TRUE(world.manager->devices()->devices.empty());
    EXPECT_FALSE(world.manager->internalCbManager()->isScanning());
    // The background empties the list and silences the central, yet the wish to scan stays on, as
    // it did while the app was inactive.
    EXPECT_TRUE(world.manager->scanning());
}

TEST(ManagerTest, SweepsBeaconsThatFellSilent) {
    BeaconWorld world;
    const ListeningLog log;
    const auto beacon = world.addBeacon(-50);
    // More samples than the bin's window, so that silence resets the filter.
    world.scanFor(5s);
    ASSERT_EQ(world.manager->devices()->devices.size(), 1U);
    // The shared pointer keeps the entry usable for its description, whatever happens to the list
    // later.
    const auto entry = world.manager->devices()->devices.begin()->second;
    EXPECT_EQ(log.logger->count(
                  fmt::format("New list of devices: [{}: {}]", beacon->identifier().toString(), entry->description())),
              1);
    beacon->setAdvertising(false);
    world.clock.advance(14s);
    // The removal has to fall between 14 and 22 seconds of silence. The two bounds leave room for
    // the period of the sweep, which need not run at the moment an entry becomes too old.
    EXPECT_EQ(world.scanner->removals, 0);
    world.clock.advance(8s);
    EXPECT_EQ(world.scanner->removals, 1);
    EXPECT_TRUE(world.manager->devices()->devices.empty());
    // One row of type 27 is written for one removed entry; it carries the entry's handle, as the
    // next test shows.
    EXPECT_EQ(loggedEvents(world, "type = 27").size(), 1U);
}

TEST(ManagerTest, ANewConfigurationStartsOver) {
    BeaconWorld world;
    world.addBeacon(-50);
    world.scanFor(2s);
    // Kept to tell the old entry from the one made after the change, since both stand for the same
    // beacon.
    const auto handle = world.manager->devices()->devices.begin()->second->handle();
    world.manager->setBeaconThresholds({{serviceText, -65.0}});
    world.clock.settle();
    EXPECT_EQ(world.manager->beaconInfos().at(serviceText).thresholdDbm, -65.0);
    world.clock.advance(1s);
    ASSERT_EQ(world.manager->devices()->devices.size(), 1U);
    // A larger handle proves that the entry was made anew and not carried over with its old filter
    // state.
    EXPECT_GT(world.manager->devices()->devices.begin()->second->handle(), handle);
    // Doubled braces are fmt's way to print one, so handle 5 gives 27|{"h":5}. Comparing the whole
    // list also shows that nothing else was removed.
    EXPECT_EQ(loggedEvents(world, "type = 27"), std::vector<std::string>{fmt::format("27|{{\"h\":{}}}", handle)});
    EXPECT_FALSE(loggedEvents(world, "type = 25 and data like '{\"reason\":\"cleanup\"%'").empty());
}

TEST(ManagerTest, WritesItsFirstDebugEntryBeforeTheCentralSpeaks) {
    BeaconWorld world;
    // No scan is started: the rows come from building the world alone. They are read in rowid
    // order, so the positions below tell which was written first.
    const auto events = loggedEvents(world, "type = 28 or (type = 25 and data like '{\"reason\":\"periodic\"%')");
    ASSERT_GE(events.size(), 2U);
    EXPECT_THAT(events[0], testing::StartsWith("25|"));
    EXPECT_THAT(events[1], testing::StartsWith("28|"));
}

TEST(ManagerTest, AStoppedManagerOnlyWritesItsDebugEntry) {
    BeaconWorld world;
    world.addBeacon(-50);
    world.scanFor(2s);
    world.manager->stopBeaconScanning();
    // Lets work that was queued at the stop finish before the feed count is taken, so that it is
    // not mistaken for activity of a stopped manager.
    world.clock.advance(1s);
    const ListeningLog log;
    const int feeds = world.scanner->feeds;
    world.clock.advance(20s);
    EXPECT_EQ(world.scanner->feeds, feeds);
    for (const char* event : {"beaconStatusUpdateTick", "removeDeadDevices", "restartScanning"}) {
        EXPECT_EQ(log.logger->count(fmt::format("BLETimeline: executeFrontBlock: {}", event)), 0) << event;
    }
    // The debug entry comes about once a second, so 20 seconds hold at least 19, with one to spare
    // at the edge.
    EXPECT_GE(log.logger->count("BLETimeline: executeFrontBlock: periodicDebugInfo"), 19);
}

/// Stops the manager's scan at the moment the timeline hands over `event`, before the event's block has run, and
/// keeps what the timeline hands over afterwards.
class StoppingLogger final : public BLELogger {
public:
    StoppingLogger(std::shared_ptr<BeaconryManager> manager, std::string event)
        : manager_(std::move(manager)), trigger_("BLETimeline: executeFrontBlock: " + std::move(event)) {}

    void setLogLevel(std::int32_t) override {}
    void log(const std::string& message, std::int32_t) override {
        // The exchange lets one call through. Stopping may itself log and so come back into this
        // method; no lock is held here, so that cannot deadlock, and stopped_ is still false, so
        // those lines are not kept.
        if (message == trigger_ && !stopping_.exchange(true)) {
            manager_->stopBeaconScanning();
            stopped_ = true;
            return;
        }
        if (!stopped_) return;
        const std::lock_guard lock(mutex_);
        later_.push_back(message);
    }

    bool stopped() const { return stopped_; }
    /// The lines after the stop that hold `text`.
    int countLater(std::string_view text) const {
        // Lines are added on whichever thread logs them, so reading takes the same lock; the mutex
        // is mutable for the sake of these const counters.
        const std::lock_guard lock(mutex_);
        return static_cast<int>(std::ranges::count_if(
            later_, [&](const std::string& message) { return message.find(text) != std::string::npos; }));
    }
    /// The blocks that the timeline handed over after the stop; cancelled events are only named "<cancelled>".
    int countRunLater(std::string_view event) const {
        const std::lock_guard lock(mutex_);
        // Whole lines are compared here, unlike in countLater, so a longer line that merely
        // contains the event does not count.
        return static_cast<int>(std::ranges::count(later_, fmt::format("BLETimeline: executeFrontBlock: {}", event)));
    }

private:
    const std::shared_ptr<BeaconryManager> manager_;
    const std::string trigger_;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> stopped_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> later_;
};

TEST(ManagerTest, ATimerOnItsWayWhenTheScanStopsDoesNotComeBack) {
    for (const char* event : {"removeDeadDevices", "restartScanning", "beaconStatusUpdateTick"}) {
        BeaconWorld world;
        world.addBeacon(-50);
        // The debug switch and the logger are set for the library as a whole, not for one manager,
        // so both are put back before the next round.
        BeaconryManager::setDebugEnabled(true);
        const auto logger = std::make_shared<StoppingLogger>(world.manager, event);
        BLELoggerInterface::setLoggerClass(logger);
        world.scanFor(20s);
        // If the trigger had never come, the zero counts below would prove nothing.
        ASSERT_TRUE(logger->stopped()) << event;
        world.clock.advance(20s);
        BLELoggerInterface::setLoggerClass(nullptr);
        BeaconryManager::setDebugEnabled(false);

        EXPECT_FALSE(world.manager->internalCbManager()->isScanning()) << event;
        for (const char* timer : {"removeDeadDevices", "restartScanning", "beaconStatusUpdateTick"}) {
            EXPECT_EQ(logger->countRunLater(timer), 0) << event << ": " << timer;
        }
        // Nor does the block that was on its way restart or stop anything.
        EXPECT_EQ(logger->countLater("cbManager"), 0) << event;
        EXPECT_GE(logger->countRunLater("periodicDebugInfo"), 19) << event;
    }
}

TEST(ManagerTest, TellsOfTheBluetoothState) {
    BeaconWorld world;
    int posts = 0;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        BeaconryBluetoothDidChangeAvailability, world.manager.get(), [&](const Notification&) { ++posts; });
    EXPECT_TRUE(world.manager->bluetoothOn());
    EXPECT_TRUE(world.manager->checkBluetoothOn());
    world.radio->setState(BluetoothState::poweredOff);
    world.clock.settle();
    EXPECT_FALSE(world.manager->bluetoothOn());
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(loggedEvents(world, "type = 28 and data = '{\"newState\":\"off\"}'").empty());
}

TEST(ManagerTest, TheDebugEntryDescribesTheDecision) {
    BeaconWorld world;
    world.addBeacon(-50);
    world.addBeacon(-52);
    world.scanFor(3s);
    // The reason "probe" sets this row apart from the "periodic" ones that the manager writes by
    // itself.
    world.manager->createDebugInfoEventLogEntryWithDetails(world.manager->pairingContext(), "probe");
    world.clock.settle();
    const auto entries = loggedEvents(world, "type = 25 and data like '{\"reason\":\"probe\"%'");
    ASSERT_EQ(entries.size(), 1U);
    // Cuts off "25|", the three characters before the JSON.
    const Value report = json(entries[0].substr(3));
    EXPECT_EQ(report["btState"], Value(true));
    EXPECT_EQ(report["scanState"]["intent"], Value(true));
    EXPECT_EQ(report["pairingStrategy"]["beacons"].list()->size(), 2U);
    EXPECT_TRUE(report["pairingStrategy"]["beacons"].list()->front()["f"].dictionary()->contains("nvf"));
    EXPECT_EQ(report["thresholds"].list()->size(), 2U);
    EXPECT_EQ(report["deltaThresholds"].list()->size(), 2U);
}

TEST(ManagerTest, AnHourAmongBeaconsThatComeAndGoLeavesMemoryFlat) {
    BeaconWorld world;
    std::vector<std::shared_ptr<simulators::SimulatedBeacon>> present;
    const auto turn = [&](int round) {
        // With three beacons present the oldest leaves before a new one comes, so at most three
        // advertise at a time. The limit of four entries below leaves room for one that is gone
        // but not yet swept.
        if (present.size() >= 3) {
            world.radio->remove(present.front());
            present.erase(present.begin());
        }
        // The strength runs from -55 in round 0 down to -74 in round 19 and starts again at -55 in
        // round 20.
        present.push_back(world.addBeacon(-55 - round % 20, {.interval = 1s}));
        // Drops the world's own references; otherwise beacons that have left would stay alive and
        // count as growth.
        world.beacons.clear();
    };
    // Beacons that advertise once a second keep the hour affordable; a smaller log is still cut many times in it.
    const auto& eventLogger = world.manager->eventLogger();
    eventLogger->setCleanupRowsToKeep(5000);
    world.manager->startBeaconScanning();
    std::size_t early = 0;
    for (int round = 0; round < 60; ++round) {
        turn(round);
        world.clock.advance(60s);
        // The baseline is taken after ten minutes, when the list and the log have reached their
        // usual size. The fifty rounds after it must add less than 2,000,000 bytes in all.
        if (round == 9) early = mallinfo2().uordblks;
        EXPECT_LE(world.manager->devices()->devices.size(), 4U);
    }
    // The allocator's own bookkeeping and the database's cache may move a little.
    EXPECT_LT(mallinfo2().uordblks, early + 2'000'000);
    EXPECT_GE(eventLogger->totalNofTruncations(), 100U);
    // What came in since the last cut is kept beside the newest rows.
    EXPECT_LE(loggedEvents(world).size(), 5500U);
    eventLogger->setCleanupRowsToKeep(20000);
}

}  // namespace
}  // namespace tests
