/*
 * Gives a test a complete set-up on manual time: it installs a simulated radio as the process
 * default, creates a manager on top, and records what the manager reports to its scanner, clients
 * and log. Tests add beacons, then call scanFor() or pair(), which make a request and advance the
 * clock so that the answers can arrive before the test looks at the recorders. The default radio,
 * the loggers and the application state belong to the whole process, so worlds must follow one
 * another and not overlap.
 */
#pragma once

// A manager, a simulated radio and the beacons in its air, on the manual clock.

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Beaconry/Beaconry.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Queues/Clock.h>
#include <Simulators/Beacon/SimulatedBeacon.h>
#include <Tests/Support/TestSupport.h>

namespace tests {

inline const std::string serviceText = "F0E1D2C3-B4A5-4697-8877-665544332211";

// The result is dereferenced unchecked, so serviceText must remain a well-formed UUID.
inline platform::BluetoothUuid service() {
    return *platform::BluetoothUuid::parse(serviceText);
}

/// Keeps the library's text log; lines come from any thread.
class RecordingLogger final : public beaconry::BLELogger {
public:
    void setLogLevel(std::int32_t) override {}
    void log(const std::string& message, std::int32_t) override {
        const std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }

    // Returns a copy made under the lock, so a test can walk the lines while other threads go on
    // logging.
    std::vector<std::string> messages() const {
        const std::lock_guard lock(mutex_);
        return messages_;
    }

    // Counts lines that equal `text` as a whole. After "scan" and "scan started", count("scan") is
    // 1.
    int count(std::string_view text) const {
        const auto all = messages();
        return static_cast<int>(std::ranges::count(all, std::string(text)));
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

/// Listens to the library's log while it lives.
struct ListeningLog {
    // The logger member is already built when this body runs, although it is declared last. Both
    // settings are process-wide, so the destructor undoes them in reverse order.
    ListeningLog() {
        beaconry::BeaconryManager::setDebugEnabled(true);
        beaconry::BLELoggerInterface::setLoggerClass(logger);
    }
    ~ListeningLog() {
        beaconry::BLELoggerInterface::setLoggerClass(nullptr);
        beaconry::BeaconryManager::setDebugEnabled(false);
    }
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

/// Hears everything the manager tells its scanning delegate.
class RecordingScanner final : public beaconry::BLEScanningManagerDelegate {
public:
    void didDetectCloseProximity() override { ++closeProximities; }
    void didDesignateBeaconForManualPairing(const std::shared_ptr<beaconry::BLEBeaconEntry>& beacon, std::uint64_t,
                                            double, double, double) override {
        // Holds the latest designation. A removal adds to its own count but does not clear this
        // pointer.
        designated = beacon;
        ++designations;
    }
    void didRemoveBeacon(const std::shared_ptr<beaconry::BLEBeaconEntry>&) override { ++removals; }
    void didFeedFilterWithSignalStrength(double, const std::shared_ptr<beaconry::BLEBeaconEntry>&) override { ++feeds; }

    int closeProximities = 0;
    int designations = 0;
    int removals = 0;
    int feeds = 0;
    std::shared_ptr<beaconry::BLEBeaconEntry> designated;
};

/// A client that agrees, records what it hears, and answers authentication with its code.
class RecordingClient final : public beaconry::BeaconryClient {
public:
    // Set `agrees` to false to refuse the pairing, or `answers` to false to leave the
    // authentication request without a reply. An empty `code` is still sent when `answers` is
    // true.
    bool shouldStartPairing(const std::shared_ptr<beaconry::Beaconry>&) override {
        ++asked;
        return agrees;
    }
    void didStartPairing(const std::shared_ptr<beaconry::Beaconry>&) override { ++started; }
    void authenticatePairing(const std::shared_ptr<beaconry::Beaconry>& pairing) override {
        ++authentications;
        const auto beacon = pairing->beacon();
        challenge = beacon->challenge();
        response = beacon->response();
        randomResponse = beacon->randomResponse();
        if (answers) pairing->sendTransactionCode(code);
    }
    void didCompletePairing(const std::shared_ptr<beaconry::Beaconry>&,
                            const std::optional<platform::Error>& error) override {
        ++completions;
        outcome = error;
    }

    bool agrees = true;
    bool answers = true;
    std::optional<platform::Bytes> code;

    int asked = 0;
    int started = 0;
    int authentications = 0;
    int completions = 0;
    std::optional<platform::Error> outcome;
    std::optional<platform::Bytes> challenge;
    std::optional<platform::Bytes> response;
    std::optional<platform::Bytes> randomResponse;

    /// The error code of the end, or -1 for success.
    int failureCode() const { return outcome ? outcome->code() : -1; }
};

class BeaconWorld {
public:
    /// Each world of the process starts an hour after the last, since the library's timeline is shared and time must
    /// never run back under it, not even between two tests.
    BeaconWorld() : clock(nextStart()) {
        platform::Radio::setDefault(radio);
        // The shared logger of an earlier test writes into that test's directories, which are gone.
        beaconry::BLEEventLogger::setDefaultEventLogger(beaconry::BLEEventLogger::newEventLogger());
        manager = beaconry::BeaconryManager::create();
        manager->setScanningDelegate(scanner);
        manager->setBeaconInfos({{serviceText, beaconry::BLEBeaconInfo(serviceText, -60.0, -20.0)}});
        clock.settle();
    }

    ~BeaconWorld() {
        manager->stopBeaconScanning();
        // Lets delayed answers and the effects of the stop run while the radio is still the
        // default one.
        clock.advance(std::chrono::seconds(1));
        platform::Radio::setDefault(nullptr);
        // Undoes a change a test may have made, which would otherwise carry over to the next test.
        platform::Application::setState(platform::ApplicationState::active);
    }

    static platform::Date nextStart() {
        static std::atomic<int> worlds = 0;
        // The first world starts at defaultStart, the second an hour later, the third two hours
        // later. A test that advances its clock by more than an hour in total would run past the
        // start of the next world.
        return platform::ManualClock::defaultStart + std::chrono::hours(worlds++);
    }

    // Service, signal strength and seed override what the caller put into `settings`; the rest is
    // kept. Seeds follow the order of the calls, 1 for the first beacon and 2 for the second, so a
    // repeated test gets the same ones.
    std::shared_ptr<simulators::SimulatedBeacon> addBeacon(double rssi,
                                                           simulators::SimulatedBeaconSettings settings = {}) {
        settings.service = service();
        settings.rssi = rssi;
        settings.seed = static_cast<std::uint32_t>(beacons.size() + 1);
        auto beacon = std::make_shared<simulators::SimulatedBeacon>(settings);
        radio->add(beacon);
        beacons.push_back(beacon);
        return beacon;
    }

    // Scanning stays on afterwards, until the test stops it or the world ends.
    void scanFor(platform::Seconds duration) {
        manager->startBeaconScanning();
        clock.advance(duration);
    }

    // Advances one second and returns whether or not the pairing has finished, so the caller reads
    // the client's counters to learn how far it came. The world keeps the client alive as well,
    // even if the caller drops the result.
    std::shared_ptr<RecordingClient> pair(std::optional<platform::Bytes> code = std::nullopt) {
        auto client = std::make_shared<RecordingClient>();
        client->code = std::move(code);
        clients.push_back(client);
        manager->pairWithClient(client);
        clock.advance(std::chrono::seconds(1));
        return client;
    }

    // Declared first so that it exists before the radio and the manager are built and is destroyed
    // after them.
    platform::ManualClock clock;
    std::shared_ptr<simulators::SimulatedRadio> radio = std::make_shared<simulators::SimulatedRadio>();
    std::shared_ptr<RecordingScanner> scanner = std::make_shared<RecordingScanner>();
    std::shared_ptr<beaconry::BeaconryManager> manager;
    std::vector<std::shared_ptr<simulators::SimulatedBeacon>> beacons;
    std::vector<std::shared_ptr<RecordingClient>> clients;
};

}  // namespace tests
