/*
 * Runs the radio and the beacon library above it against a mock org.bluez daemon on a private bus,
 * and checks how pairings and scanning end and recover. Daemon spawns the mock and steers it
 * through dbus-send, so each change reaches the radio over the bus. The fixture builds the daemon
 * first, then the radio and the manager, and its tests follow the same path: scan until samples
 * arrive, pair, disturb the daemon, then poll for the result. Scanner and the recording clients
 * gather what the library reports. The tests share the process-wide default radio and
 * DBUS_SYSTEM_BUS_ADDRESS, which must be set before a daemon or radio is made.
 */
#include <csignal>
#include <cstdlib>

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Beaconry/Beaconry.h>
#include <Platform/BluetoothBlueZ/BlueZRadio.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Tests/Beaconry/BeaconWorld.h>

namespace tests {
namespace {

using namespace platform;
using testing::HasSubstr;

const std::string serviceText = "F0E1D2C3-B4A5-4697-8877-665544332211";
const std::string beaconPath = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01";

/// The daemon's stand-in, on the test's bus, which plays the system bus for the radio.
class Daemon {
public:
    // Spawning returns before the mock has claimed its name, so the constructor polls the bus
    // until org.bluez has an owner and only then adds hci0. The child gets this process's
    // environment, and with it the bus address in force at that moment.
    Daemon() {
        const char* words[] = {"/usr/bin/python3", "-m", "dbusmock", "--system", "-t", BEACON_DAEMON, nullptr};
        EXPECT_EQ(posix_spawn(&process_, words[0], nullptr, nullptr, const_cast<char**>(words), environ), 0);
        EXPECT_TRUE(eventually([] {
            return runCommand({"dbus-send", "--system", "--print-reply", "--dest=org.freedesktop.DBus",
                               "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.bluez"})
                       .output.find("boolean true") != std::string::npos;
        }));
        call("/", "org.bluez.Mock.AddAdapter", {"string:hci0", "string:Checkout lane"});
    }

    ~Daemon() { exit(); }

    // May be called more than once: a test stops the daemon early and the destructor calls again.
    // Clearing process_ matters because kill with a pid of 0 would signal the test's whole process
    // group. Waiting reaps the child, so it is gone when this returns.
    void exit() {
        if (process_ == 0) return;
        kill(process_, SIGTERM);
        waitpid(process_, nullptr, 0);
        process_ = 0;
    }

    // Runs dbus-send as a child process and waits for the printed reply, which is returned as
    // plain text for substring checks. Arguments carry their type as a prefix, as in
    // "string:hci0". A failed call fails the test but still returns its output.
    std::string call(const std::string& path, const std::string& method, std::vector<std::string> arguments = {}) {
        std::vector<std::string> words = {"dbus-send", "--system", "--print-reply", "--dest=org.bluez", path, method};
        words.insert(words.end(), arguments.begin(), arguments.end());
        const auto outcome = runCommand(words);
        EXPECT_EQ(outcome.exitStatus, 0) << method;
        return outcome.output;
    }

    // Needs hci0 to exist. The address matches the end of beaconPath, and the two uint16 values
    // are the major and minor that the first test expects: 4660 is 0x1234 and 43981 is 0xABCD.
    void addBeacon() {
        call("/", "org.bluez.Mock.AddBeacon",
             {"string:hci0", "string:AA:BB:CC:DD:EE:01", "string:" + serviceText, "uint16:4660", "uint16:43981",
              "int16:-50"});
    }

    void setPowered(bool powered) {
        call("/", "org.bluez.Mock.SetPowered", {"string:hci0", powered ? "boolean:true" : "boolean:false"});
    }

    std::string received(const std::string& kind) {
        return call("/", "org.bluez.Mock.Received", {"string:" + beaconPath, "string:" + kind});
    }

private:
    pid_t process_ = 0;
};

// Counts the samples and keeps the beacon of the latest one. The count never goes back, so waits
// compare it with an earlier reading; entry stays null until the first sample.
class Scanner final : public beaconry::BLEScanningManagerDelegate {
public:
    void didDetectCloseProximity() override {}
    void didDesignateBeaconForManualPairing(const std::shared_ptr<beaconry::BLEBeaconEntry>&, std::uint64_t, double,
                                            double, double) override {}
    void didRemoveBeacon(const std::shared_ptr<beaconry::BLEBeaconEntry>&) override {}
    void didFeedFilterWithSignalStrength(double, const std::shared_ptr<beaconry::BLEBeaconEntry>& beacon) override {
        ++feeds;
        entry = beacon;
    }

    int feeds = 0;
    std::shared_ptr<beaconry::BLEBeaconEntry> entry;
};

// Pads each byte to two lower-case digits, so 3 gives "03" and a code of 300 bytes gives 600
// characters to look for in the daemon's reply.
std::string hex(const Bytes& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes)
        text += fmt::format("{:02x}", byte);
    return text;
}

/// The unchanged beacon library over the radio, with the daemon and a beacon in its air.
class BlueZRadioTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The test's private bus stands in for the system bus.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS"), 1);
    }

    // The order counts: the manager is created without naming a radio, so the default must be in
    // place by then, and the radio finds the daemon and beacon already on the bus.
    void SetUp() override {
        daemon = std::make_unique<Daemon>();
        daemon->addBeacon();
        Radio::setDefault(BlueZRadio::create());
        manager = beaconry::BeaconryManager::create();
        manager->setScanningDelegate(scanner);
        manager->setBeaconInfos({{serviceText, beaconry::BLEBeaconInfo(serviceText, -60.0, -20.0)}});
    }

    // Takes things down from the top: scanning, manager, delegate and clients, then the default
    // radio, and last the work still queued on the main loop. The daemon goes later, with the
    // fixture's members, so it is still running while that work is done.
    void TearDown() override {
        manager->stopBeaconScanning();
        manager.reset();
        scanner.reset();
        clients.clear();
        Radio::setDefault(nullptr);
        MainLoop::runPending();
    }

    // Waits for new samples only. After 20 feeds, a call with 10 returns once the count reaches at
    // least 30, so samples heard before an outage can't pass for recovery.
    void scanUntilHeard(int samples) {
        manager->startBeaconScanning();
        const int before = scanner->feeds;
        ASSERT_TRUE(eventually([&] { return scanner->feeds >= before + samples; })) << scanner->feeds;
    }

    // Returns without waiting for the pairing; callers poll the client's counters. The fixture
    // keeps a reference to each client until TearDown. Tests that break a pairing midway pass
    // false for answers and wait for an authentication, so that the pairing is under way and not
    // yet complete.
    std::shared_ptr<RecordingClient> pair(std::optional<Bytes> code, bool answers = true) {
        auto client = std::make_shared<RecordingClient>();
        client->code = std::move(code);
        client->answers = answers;
        clients.push_back(client);
        manager->pairWithClient(client);
        return client;
    }

    std::unique_ptr<Daemon> daemon;
    std::shared_ptr<beaconry::BeaconryManager> manager;
    std::shared_ptr<Scanner> scanner = std::make_shared<Scanner>();
    std::vector<std::shared_ptr<RecordingClient>> clients;
};

TEST_F(BlueZRadioTest, FindsTheBeaconWithEveryReadingAndItsWholeManufacturerData) {
    scanUntilHeard(10);
    EXPECT_TRUE(manager->checkBluetoothOn());
    EXPECT_EQ(scanner->entry->serviceUUID(), serviceText);
    // Major and minor come from the manufacturer data, whose company identifier the daemon holds apart.
    EXPECT_EQ(scanner->entry->major(), 0x1234);
    EXPECT_EQ(scanner->entry->minor(), 0xABCD);
    // The filter is matched with the service UUID in lower case, while the entry above must give
    // it back in the upper case it was configured with.
    const std::string filter = daemon->call("/", "org.bluez.Mock.Filter");
    EXPECT_THAT(filter, HasSubstr("DuplicateData"));
    EXPECT_THAT(filter, HasSubstr("f0e1d2c3-b4a5-4697-8877-665544332211"));
    EXPECT_THAT(filter, HasSubstr("'le'"));
}

TEST_F(BlueZRadioTest, PairsAndDeliversALongCode) {
    scanUntilHeard(20);
    Bytes code(300);
    // The step of 7 runs through all 256 byte values before repeating, and wraps early: index 36
    // gives 255 and index 37 gives 6. A piece lost, doubled or out of place would therefore change
    // the hex text.
    for (std::size_t index = 0; index < code.size(); ++index)
        code[index] = static_cast<std::uint8_t>(index * 7 + 3);
    const auto client = pair(code);
    // The outcome is empty on success but also before the end, so completion has to be awaited
    // first. The description below is read only if the check fails, when there is an outcome to
    // describe.
    ASSERT_TRUE(eventually([&] { return client->completions > 0; }));
    EXPECT_EQ(client->outcome, std::nullopt) << client->outcome->description();
    EXPECT_THAT(daemon->received("longCodes"), HasSubstr(hex(code)));
    EXPECT_THAT(daemon->received("challenges"), HasSubstr("string \""));
}

TEST_F(BlueZRadioTest, APowerOffEndsThePairingOnceAndScanningComesBack) {
    scanUntilHeard(20);
    const auto client = pair(Bytes(40, 1), false);
    ASSERT_TRUE(eventually([&] { return client->authentications > 0; }));
    daemon->setPowered(false);
    // Waits for both effects together, so the test doesn't depend on whether the completion or the
    // new Bluetooth state arrives first.
    ASSERT_TRUE(eventually([&] { return client->completions > 0 && !manager->checkBluetoothOn(); }));
    ASSERT_TRUE(client->outcome);
    EXPECT_EQ(client->outcome->domain(), beaconry::BeaconryErrorDomain);
    // The daemon takes the links down before the power, so the pairing ends as with a dropped link.
    EXPECT_EQ(client->outcome->code(), 5);

    daemon->setPowered(true);
    scanUntilHeard(10);
    // Checked after scanning has resumed, so a second completion brought on by the return of power
    // would be counted.
    EXPECT_EQ(client->completions, 1);
    const auto second = pair(Bytes(40, 2));
    ASSERT_TRUE(eventually([&] { return second->completions > 0; }));
    EXPECT_EQ(second->outcome, std::nullopt);
}

TEST_F(BlueZRadioTest, TheDaemonsExitEndsThePairingOnceAndItsReturnIsHeard) {
    scanUntilHeard(20);
    // Copied now, because later samples replace the scanner's entry.
    const auto identifier = scanner->entry->identifier();
    const auto client = pair(Bytes(40, 1), false);
    ASSERT_TRUE(eventually([&] { return client->authentications > 0; }));
    daemon->exit();
    ASSERT_TRUE(eventually([&] { return client->completions > 0 && !manager->checkBluetoothOn(); }));
    ASSERT_TRUE(client->outcome);
    EXPECT_EQ(client->outcome->domain(), beaconry::BeaconryErrorDomain);
    // Without the daemon, Bluetooth is unsupported: the pairing ends as with Bluetooth off.
    EXPECT_EQ(client->outcome->code(), 0);

    // The new daemon is up before the old object is destroyed. That is harmless to the new one,
    // since exit() has already cleared the old process id.
    daemon = std::make_unique<Daemon>();
    daemon->addBeacon();
    scanUntilHeard(10);
    EXPECT_EQ(client->completions, 1);
    // The beacon keeps its identifier, which comes from its address.
    EXPECT_EQ(scanner->entry->identifier(), identifier);
}

TEST_F(BlueZRadioTest, ABeaconThatVanishesEndsThePairingOnce) {
    scanUntilHeard(20);
    const auto client = pair(Bytes(40, 1), false);
    ASSERT_TRUE(eventually([&] { return client->authentications > 0; }));
    // This goes to the adapter's own interface rather than the mock's. Only the device disappears
    // while the power stays on, and the pairing ends with the same code 5 as in the power-off
    // test.
    daemon->call("/org/bluez/hci0", "org.bluez.Adapter1.RemoveDevice", {"objpath:" + beaconPath});
    ASSERT_TRUE(eventually([&] { return client->completions > 0; }));
    ASSERT_TRUE(client->outcome);
    EXPECT_EQ(client->outcome->domain(), beaconry::BeaconryErrorDomain);
    EXPECT_EQ(client->outcome->code(), 5);

    daemon->addBeacon();
    scanUntilHeard(10);
    EXPECT_EQ(client->completions, 1);
}

TEST_F(BlueZRadioTest, FollowsTheAdapterAsItGoesAndComes) {
    scanUntilHeard(5);
    daemon->call("/", "org.bluez.Mock.RemoveAdapterWithDevices", {"string:hci0"});
    ASSERT_TRUE(eventually([&] { return !manager->checkBluetoothOn(); }));
    daemon->call("/", "org.bluez.Mock.AddAdapter", {"string:hci0", "string:Checkout lane"});
    // The devices went with the adapter, so the beacon has to be added again, and only after hci0
    // is back.
    daemon->addBeacon();
    scanUntilHeard(5);
    EXPECT_TRUE(manager->checkBluetoothOn());
}

TEST_F(BlueZRadioTest, AnAdapterThatGoesWhileAnotherStaysEndsThePairingOnce) {
    // The second adapter keeps Bluetooth on when hci0 goes. The pairing must then end because its
    // own adapter is lost, not through a change of the overall state.
    daemon->call("/", "org.bluez.Mock.AddAdapter", {"string:hci1", "string:Spare"});
    scanUntilHeard(20);
    const auto client = pair(Bytes(40, 1), false);
    ASSERT_TRUE(eventually([&] { return client->authentications > 0; }));
    // The daemon's own adapter object goes first; its devices would follow.
    daemon->call("/", "org.bluez.Mock.RemoveAdapter", {"string:hci0"});
    ASSERT_TRUE(eventually([&] { return client->completions > 0; }));
    ASSERT_TRUE(client->outcome);
    EXPECT_EQ(client->outcome->code(), 5);
    EXPECT_TRUE(manager->checkBluetoothOn());
}

TEST_F(BlueZRadioTest, APairingStoppedAndStartedAgainAtOnceGetsItsOwnLink) {
    scanUntilHeard(20);
    // Stopped as it begins to connect, and once the beacon has answered; the next starts as soon as the host hears.
    for (int round = 0; round < 24; ++round) {
        const auto first = pair(Bytes(40, 1), false);
        // Even rounds stop the pairing straight away and odd rounds after the first
        // authentication, which makes twelve of each.
        if (round % 2 == 1) {
            ASSERT_TRUE(eventually([&] { return first->authentications > 0; })) << round;
        }
        manager->currentPairing()->stop();
        ASSERT_TRUE(eventually([&] { return first->completions > 0; })) << round;
        // The stopped pairing must report 13 and its successor -1, so an end meant for the first
        // that reached the second would show here.
        EXPECT_EQ(first->failureCode(), 13) << round;
        const auto next = pair(Bytes(40, 2));
        ASSERT_TRUE(eventually([&] { return next->completions > 0; })) << round;
        EXPECT_EQ(next->failureCode(), -1) << round;
    }
}

TEST(BlueZRadioWithoutDaemon, IsUnsupported) {
    // Without a bus, and on a bus where no daemon runs.
    for (const std::string& address :
         {std::string("unix:path=/nonexistent/bus"), std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS"))}) {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
        Radio::setDefault(BlueZRadio::create());
        const auto central = CentralManager::create({}, Queue::main());
        EXPECT_TRUE(eventually([&] { return central->state() == BluetoothState::unsupported; })) << address;
        Radio::setDefault(nullptr);
    }
    setenv("DBUS_SYSTEM_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS"), 1);
}

TEST(BlueZRadioOnAStrictBus, IsUnauthorizedWhenTheBusRefusesTheDaemonsObjects) {
    const std::string session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string address = "unix:path=" + testDirectory() + "/strict-bus";
    const std::string config = "--config-file=" DENYING_BUS;
    const std::string listen = "--address=" + address;
    // The array holds bare pointers into config and listen, so both strings must live until the
    // spawn. With --nofork the bus stays in the spawned process, and its pid is the right one to
    // signal and wait for below.
    const char* words[] = {"dbus-daemon", config.c_str(), listen.c_str(), "--nofork", nullptr};
    pid_t bus = 0;
    ASSERT_EQ(posix_spawnp(&bus, words[0], nullptr, nullptr, const_cast<char**>(words), environ), 0);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    {
        // The inner scope destroys the central, the radio and the daemon, in that order, before
        // the bus is stopped. The radio is handed to the central directly, so no default needs
        // resetting.
        Daemon daemon;
        const auto radio = BlueZRadio::create();
        const auto central = CentralManager::create({}, Queue::main(), {}, radio);
        EXPECT_TRUE(eventually([&] { return central->state() == BluetoothState::unauthorized; }));
        EXPECT_EQ(radio->authorization(), BluetoothAuthorization::denied);
    }
    kill(bus, SIGTERM);
    waitpid(bus, nullptr, 0);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", session.c_str(), 1);
}

}  // namespace
}  // namespace tests
