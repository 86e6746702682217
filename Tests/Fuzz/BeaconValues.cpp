// What a beacon sends: the manufacturer data of its advertisement, applied to its entry, and, when the first byte is
// odd, the identity, major and burst status that it serves in a pairing over the simulated radio.

#include <algorithm>

#include <Beaconry/Beaconry.h>
#include <Platform/Core/Queues/Clock.h>
#include <Simulators/Beacon/SimulatedBeacon.h>
#include <Simulators/Beacon/SimulatedRadio.h>
#include <Tests/Fuzz/Fuzzing.h>

using namespace beaconry;

namespace {

/// Agrees to every pairing and answers with a short code.
class Client final : public beaconry::BeaconryClient {
public:
    bool shouldStartPairing(const std::shared_ptr<beaconry::Beaconry>&) override { return true; }
    void didStartPairing(const std::shared_ptr<beaconry::Beaconry>&) override {}
    void authenticatePairing(const std::shared_ptr<beaconry::Beaconry>& pairing) override {
        pairing->sendTransactionCode(platform::Bytes(4, 7));
    }
    void didCompletePairing(const std::shared_ptr<beaconry::Beaconry>&,
                            const std::optional<platform::Error>&) override {
        ++completions;
    }

    int completions = 0;
};

class Scanner final : public beaconry::BLEScanningManagerDelegate {
public:
    void didDetectCloseProximity() override {}
};

/// The values a beacon serves in a pairing: a flags byte (bit 0 serves an identity, bit 1 a major, bit 2 a stray
/// status, bit 3 makes it a version one beacon), the lengths of the identity and the major, then the three values.
void pairWithValues(platform::ByteView input) {
    static int run = 0;
    if (input.size() < 3) return;
    const std::uint8_t flags = input[0];
    const std::size_t identityLength = std::min<std::size_t>(input[1], input.size() - 3);
    const std::size_t majorLength = std::min<std::size_t>(input[2], input.size() - 3 - identityLength);
    const auto rest = input.subspan(3);
    simulators::SimulatedBeaconFaults faults;
    if (flags & 0x01) faults.servedIdentity = platform::Bytes(rest.begin(), rest.begin() + identityLength);
    if (flags & 0x02)
        faults.servedMajor =
            platform::Bytes(rest.begin() + identityLength, rest.begin() + identityLength + majorLength);
    if (flags & 0x04) faults.strayStatus = platform::Bytes(rest.begin() + identityLength + majorLength, rest.end());

    const std::string service = "F0E1D2C3-B4A5-4697-8877-665544332211";
    platform::ManualClock clock(platform::ManualClock::defaultStart + std::chrono::hours(run++));
    const auto radio = std::make_shared<simulators::SimulatedRadio>();
    platform::Radio::setDefault(radio);
    {
        const auto manager = beaconry::BeaconryManager::create();
        const auto scanner = std::make_shared<Scanner>();
        manager->setScanningDelegate(scanner);
        manager->setBeaconInfos({{service, beaconry::BLEBeaconInfo(service, -60.0, -20.0)}});
        clock.settle();
        simulators::SimulatedBeaconSettings settings;
        settings.service = *platform::BluetoothUuid::parse(service);
        settings.version = (flags & 0x08) ? 1 : 2;
        const auto beacon = std::make_shared<simulators::SimulatedBeacon>(settings);
        beacon->setFaults(faults);
        radio->add(beacon);
        manager->startBeaconScanning();
        clock.advance(std::chrono::seconds(3));
        const auto client = std::make_shared<Client>();
        manager->pairWithClient(client);
        clock.advance(std::chrono::seconds(2));
        fuzzing::expect(client->completions <= 1, "a pairing to complete once");
        manager->stopBeaconScanning();
        clock.advance(std::chrono::seconds(1));
    }
    platform::Radio::setDefault(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const BLEBeaconInfo info("0000F000-0000-1000-8000-00805F9B34FB");
    BLEBeaconEntry entry(info, nullptr);
    // An empty input advertises no manufacturer data; otherwise the bytes after the first are the data.
    const std::optional<platform::Bytes> manufacturerData =
        size == 0 ? std::nullopt : std::optional(platform::Bytes(data + 1, data + size));
    entry.updateFromManufacturerData(manufacturerData);

    const bool valid = manufacturerData && manufacturerData->size() >= 8 && (*manufacturerData)[0] == 0xFA &&
                       (*manufacturerData)[1] == 0xFA && (*manufacturerData)[2] == 0x01;
    fuzzing::expect(entry.beaconVersion() == (valid ? 2U : manufacturerData ? 0U : 1U), "the advertised version");
    if (valid) {
        fuzzing::expect(
            entry.major() == static_cast<std::uint32_t>((*manufacturerData)[3] << 8 | (*manufacturerData)[4]),
            "the major");
        fuzzing::expect(
            entry.minor() == static_cast<std::uint32_t>((*manufacturerData)[5] << 8 | (*manufacturerData)[6]),
            "the minor");
    }
    (void)entry.description();
    (void)entry.debugInfoState();
    if (size > 0 && (data[0] & 0x01) != 0) pairWithValues(fuzzing::bytesOf(data + 1, size - 1));
    return 0;
}
