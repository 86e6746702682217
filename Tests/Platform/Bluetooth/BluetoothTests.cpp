/*
 * Tests how Bluetooth UUIDs are parsed and written, and how a central manager behaves without a
 * radio and with a simulated one that carries a simulated beacon. The central tests run on a
 * ManualClock: a request is made, the clock is settled or advanced, and only then are the reports
 * checked. A Recorder is the delegate of the central and, in the longer test, of the peripheral
 * too. It turns most callbacks into short strings in one list, which is compared as a whole, so
 * the order of the reports is tested along with their content.
 */
#include <Platform/Bluetooth/CentralManager.h>
#include <Platform/Core/Queues/Clock.h>
#include <Simulators/Beacon/SimulatedBeacon.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace platform;

// Dereferenced without a check while the program starts, so the text has to stay a well-formed
// UUID.
const BluetoothUuid beaconService = *BluetoothUuid::parse("F0E1D2C3-B4A5-4697-8877-665544332211");

/// Records what the central and a peripheral report, on the main queue.
class Recorder final : public CentralManagerDelegate, public PeripheralDelegate {
public:
    void centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& central) override {
        states.push_back(central->state());
    }
    // Only the latest peripheral is kept, and it is null until a scan has found one. The
    // advertisements and signal strengths grow together, so equal indexes belong to the same
    // report.
    void didDiscoverPeripheral(const std::shared_ptr<CentralManager>&, const std::shared_ptr<Peripheral>& found,
                               const AdvertisementData& data, int rssi) override {
        peripheral = found;
        advertisements.push_back(data);
        signal.push_back(rssi);
    }
    void didConnectPeripheral(const std::shared_ptr<CentralManager>&, const std::shared_ptr<Peripheral>&) override {
        events.push_back("connected");
    }
    void didFailToConnectPeripheral(const std::shared_ptr<CentralManager>&, const std::shared_ptr<Peripheral>&,
                                    const Error&) override {
        events.push_back("failed");
    }
    // The error tells a lost link from one that was closed on request.
    void didDisconnectPeripheral(const std::shared_ptr<CentralManager>&, const std::shared_ptr<Peripheral>&,
                                 const std::optional<Error>& error) override {
        events.push_back(error ? "dropped" : "disconnected");
    }
    void didDiscoverServices(const std::shared_ptr<Peripheral>&, const std::optional<Error>&) override {
        events.push_back("services");
    }
    void didDiscoverCharacteristicsForService(const std::shared_ptr<Peripheral>&, const std::shared_ptr<Service>&,
                                              const std::optional<Error>&) override {
        events.push_back("characteristics");
    }
    // The value is written in hex, so the bytes 12 34 of F011 are recorded as "value F011 1234". A
    // characteristic without a value leaves the hex part empty.
    void didUpdateValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                         const std::shared_ptr<Characteristic>& characteristic,
                                         const std::optional<Error>& error) override {
        events.push_back(error ? "value error"
                               : "value " + characteristic->uuid().toString() + " " +
                                     encodeHex(characteristic->value().value_or(Bytes())));
    }
    void didWriteValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                        const std::shared_ptr<Characteristic>& characteristic,
                                        const std::optional<Error>& error) override {
        // The parentheses are needed because + binds more tightly than the conditional operator.
        events.push_back((error ? "write error " : "wrote ") + characteristic->uuid().toString());
    }
    void didUpdateNotificationStateForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                     const std::shared_ptr<Characteristic>& characteristic,
                                                     const std::optional<Error>& error) override {
        events.push_back((error ? "notify error " : "notifying ") + characteristic->uuid().toString());
    }

    std::vector<BluetoothState> states;
    std::vector<AdvertisementData> advertisements;
    std::vector<int> signal;
    std::vector<std::string> events;
    std::shared_ptr<Peripheral> peripheral;
};

// Looks only at what has been discovered so far, so it gives null until both the services and the
// characteristics of that service have been reported.
std::shared_ptr<Characteristic> characteristic(const Peripheral& peripheral, std::uint16_t service,
                                               std::uint16_t uuid) {
    for (const auto& found : peripheral.services()) {
        if (found->uuid() != BluetoothUuid::shortUuid(service)) continue;
        for (const auto& candidate : found->characteristics()) {
            if (candidate->uuid() == BluetoothUuid::shortUuid(uuid)) return candidate;
        }
    }
    return nullptr;
}

TEST(BluetoothUuidTest, HasAShortAndALongForm) {
    struct Case {
        const char* text;
        // Empty when the text must be refused.
        std::optional<std::string> written;
    };
    // Text comes back in upper case, and a long UUID built on the Bluetooth base comes back as its
    // four digits: 0000f000-0000-1000-8000-00805f9b34fb is written F000. Other long ones stay
    // long. Three digits or a letter beyond F are refused.
    const std::vector<Case> cases = {
        {"F000", "F000"},
        {"f00a", "F00A"},
        {"0000f000-0000-1000-8000-00805f9b34fb", "F000"},
        {"f0e1d2c3-b4a5-4697-8877-665544332211", "F0E1D2C3-B4A5-4697-8877-665544332211"},
        {"F00", std::nullopt},
        {"G000", std::nullopt},
    };
    for (const Case& test : cases) {
        const auto uuid = BluetoothUuid::parse(test.text);
        EXPECT_EQ(uuid ? std::optional(uuid->toString()) : std::nullopt, test.written) << test.text;
    }
    EXPECT_EQ(BluetoothUuid::parse("F000"), BluetoothUuid::shortUuid(0xF000));
    EXPECT_EQ(BluetoothUuid::parse("0000F000-0000-1000-8000-00805F9B34FB"), BluetoothUuid::shortUuid(0xF000));
}

TEST(CentralManagerTest, IsUnsupportedWithoutARadio) {
    ManualClock clock;
    const auto recorder = std::make_shared<Recorder>();
    // The null pointer stands for the missing radio. The state is still unknown right after
    // creation, and unsupported is reported only once the clock has settled. A scan asked for
    // after that does not begin.
    const auto central = CentralManager::create(recorder, Queue::main(), {}, nullptr);
    EXPECT_EQ(central->state(), BluetoothState::unknown);
    clock.settle();
    EXPECT_EQ(recorder->states, std::vector<BluetoothState>{BluetoothState::unsupported});
    central->scanForPeripherals({}, true);
    EXPECT_FALSE(central->isScanning());
}

TEST(CentralManagerTest, TalksToABeaconOverTheRadio) {
    ManualClock clock;
    const auto radio = std::make_shared<simulators::SimulatedRadio>();
    const auto beacon = std::make_shared<simulators::SimulatedBeacon>(
        simulators::SimulatedBeaconSettings{.service = beaconService, .gaps = 0, .alternatesForms = false});
    radio->add(beacon);
    const auto recorder = std::make_shared<Recorder>();
    const auto central = CentralManager::create(recorder, Queue::main(), {}, radio);
    clock.settle();
    ASSERT_EQ(recorder->states, std::vector<BluetoothState>{BluetoothState::poweredOn});

    // The last argument says whether repeated advertisements are reported. Without them a whole
    // second gives one report; with them the next second must add at least eight, for nine in all.
    central->scanForPeripherals({beaconService}, false);
    clock.advance(1s);
    ASSERT_EQ(recorder->advertisements.size(), 1U) << "without duplicates";
    const AdvertisementData& data = recorder->advertisements[0];
    EXPECT_EQ(data.serviceUuids, std::vector<BluetoothUuid>{beaconService});
    EXPECT_EQ(data.manufacturerData, (Bytes{0xFA, 0xFA, 0x01, 0x12, 0x34, 0xAB, 0xCD, 0x01}));
    EXPECT_NEAR(recorder->signal[0], -50, 2);
    central->scanForPeripherals({beaconService}, true);
    clock.advance(1s);
    EXPECT_GE(recorder->advertisements.size(), 9U);
    central->stopScan();

    const auto peripheral = recorder->peripheral;
    ASSERT_EQ(peripheral->identifier(), beacon->identifier());
    EXPECT_EQ(central->retrievePeripheral(beacon->identifier()), peripheral);
    // Connecting is reported to the central's delegate, but services, values and notifications go
    // to the peripheral's own, so it is set before any of them is asked for.
    peripheral->setDelegate(recorder);
    central->connect(peripheral);
    clock.advance(100ms);
    EXPECT_EQ(peripheral->state(), PeripheralState::connected);
    peripheral->discoverServices();
    clock.advance(100ms);
    // An ASSERT, because the next step takes the second service by index.
    ASSERT_EQ(peripheral->services().size(), 2U);
    peripheral->discoverCharacteristics(peripheral->services()[1]);
    clock.advance(100ms);
    // The four requests are made without moving the clock between them, and the expected list
    // shows them answered in the order they were made. Notifications for F002 are turned on before
    // the write to F001, since the beacon's response to the write arrives as a value of F002. F010
    // is there for its refusal, which must come as an error and leave the link usable.
    peripheral->readValue(characteristic(*peripheral, 0xF000, 0xF011));
    peripheral->setNotifyValue(true, characteristic(*peripheral, 0xF000, 0xF002));
    peripheral->writeValue(Bytes(16, 7), characteristic(*peripheral, 0xF000, 0xF001), WriteType::withResponse);
    peripheral->setNotifyValue(true, characteristic(*peripheral, 0xF000, 0xF010));
    clock.advance(100ms);
    const std::string response = encodeHex(simulators::SimulatedBeacon::responseTo(Bytes(16, 7)));
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"connected", "services", "characteristics", "value F011 1234", "notifying F002",
                                        "wrote F001", "notify error F010", "value F002 " + response}));

    // Cleared so that the next comparison sees only the disconnect. The radio goes off after the
    // link has closed, and the single entry shows that losing power adds no second report.
    recorder->events.clear();
    central->cancelPeripheralConnection(peripheral);
    clock.advance(100ms);
    radio->setState(BluetoothState::poweredOff);
    clock.advance(100ms);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"disconnected"});
    EXPECT_EQ(recorder->states.back(), BluetoothState::poweredOff);
    EXPECT_EQ(peripheral->state(), PeripheralState::disconnected);
}

TEST(CentralManagerTest, HearsALinkGoDown) {
    ManualClock clock;
    const auto radio = std::make_shared<simulators::SimulatedRadio>();
    const auto beacon = std::make_shared<simulators::SimulatedBeacon>(
        simulators::SimulatedBeaconSettings{.service = beaconService, .gaps = 0});
    radio->add(beacon);
    const auto recorder = std::make_shared<Recorder>();
    const auto central = CentralManager::create(recorder, Queue::main(), {}, radio);
    clock.settle();
    // An empty list of services finds the beacon as well. The scan has to come first, because
    // connect takes the peripheral that the recorder got from it.
    central->scanForPeripherals({}, false);
    clock.advance(1s);
    // One refusal is set up, so the first connect is recorded as "failed" and the second as
    // "connected". Taking the beacon off the radio then ends the link with an error, hence
    // "dropped" and not "disconnected".
    beacon->setFaults({.refusedConnections = 1});
    central->connect(recorder->peripheral);
    clock.advance(100ms);
    central->connect(recorder->peripheral);
    clock.advance(100ms);
    radio->remove(beacon);
    clock.advance(100ms);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"failed", "connected", "dropped"}));
}

}  // namespace
}  // namespace tests
