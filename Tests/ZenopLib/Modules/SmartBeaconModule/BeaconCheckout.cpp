/*
 * Sets up a beacon checkout on simulated time and records what the smart-beacon service reports
 * during it. The constructor installs the clock and radio first and then builds the manager and
 * service on them. A test adds beacons, calls approach to start scanning and then checkIn to pair,
 * and each of these steps moves the manual clock so that pending work can run. The delegate turns
 * callbacks into short lines of text whose order can be compared.
 */
#include <Tests/ZenopLib/Modules/SmartBeaconModule/BeaconCheckout.h>

#include <atomic>

#include <Platform/Core/Text/Format.h>

namespace tests {
namespace {

using namespace platform;

/// Every checkout of the process starts later than the last, as the beacon library's timeline asks.
Date nextStart() {
    // The count is read before it is raised: the first checkout starts at the default time, the
    // third two hours after it.
    static std::atomic<int> runs = 0;
    return ManualClock::defaultStart + std::chrono::hours(runs++);
}

}  // namespace

zenop::ZNLSmartbeaconInfo beaconService(std::string_view uuid, zenop::ZNLPaymentMethod method) {
    return {.rssiThreshold = *Decimal::parse("-60"),
            .smartbeaconUuid = *Uuid::parse(uuid),
            .supportedPaymentMethod = method};
}

bool RecordingBeaconDelegate::shouldStartPairingWithBeacon(zenop::ZNLSmartBeaconService&,
                                                           const zenop::ZNLBeaconEntry&) {
    events.push_back("asked");
    return agrees;
}

void RecordingBeaconDelegate::didPairingStartedWithBeacon(zenop::ZNLSmartBeaconService&, const zenop::ZNLBeaconEntry&) {
    events.push_back("started");
}

void RecordingBeaconDelegate::didPairingSucceedWithBeacon(zenop::ZNLSmartBeaconService& service,
                                                          const zenop::ZNLBeaconEntry& beacon, bool isOnline) {
    events.push_back(isOnline ? "succeeded online" : "succeeded offline");
    paired = beacon;
    // The callback runs last, so it already finds the event and the paired beacon recorded.
    if (onSuccess) onSuccess(service, beacon, isOnline);
}

void RecordingBeaconDelegate::didBeaconPairingFailed(zenop::ZNLSmartBeaconService&, const Error& error) {
    events.push_back("failed " + std::to_string(error.code()));
    failure = error;
}

void RecordingBeaconDelegate::beaconServiceDidOfflineConfirmationSent(zenop::ZNLSmartBeaconService&) {
    events.push_back("offline sent");
}

void RecordingBeaconDelegate::didReceiveMerchantInfo(
    zenop::ZNLSmartBeaconService&, const std::optional<zenop::ZNLMerchantInformationResponse>& merchant) {
    events.push_back(merchant ? "merchant " + merchant->merchantName.value_or("?") : "no merchant");
}

BeaconCheckout::BeaconCheckout() {
    clock.setDate(nextStart());
    Radio::setDefault(radio);
    manager = beaconry::BeaconryManager::create();
    service = std::make_shared<zenop::ZNLSmartBeaconDefaultService>(transport, manager);
    service->setBeaconDelegate(delegate);
    service->setPairingTimeout(Seconds(3.0));
    service->remoteConfigurationDidChange(*remoteConfiguration);
}

BeaconCheckout::~BeaconCheckout() {
    manager->stopBeaconScanning();
    // Work still queued after the stop gets a second to finish while the simulated radio is in
    // place. The radio and the application state are shared by the process and are reset after
    // that.
    advance(std::chrono::seconds(1));
    Radio::setDefault(nullptr);
    Application::setState(ApplicationState::active);
}

std::shared_ptr<simulators::SimulatedBeacon> BeaconCheckout::addBeacon(simulators::SimulatedBeaconSettings settings) {
    settings.service = *BluetoothUuid::parse(beaconServiceText);
    // Seeds follow the order of adding, 1 for the first beacon and 2 for the second. The caller's
    // own service and seed are overwritten.
    settings.seed = static_cast<std::uint32_t>(beacons.size() + 1);
    auto beacon = std::make_shared<simulators::SimulatedBeacon>(settings);
    radio->add(beacon);
    beacons.push_back(beacon);
    return beacon;
}

void BeaconCheckout::approach() {
    service->initialize();
    advance(std::chrono::seconds(3));
}

void BeaconCheckout::checkIn() {
    service->pairWithBeacon();
    // One second is less than the pairing timeout of three, so a pairing whose backend answer is
    // held back is still waiting when this returns.
    advance(std::chrono::seconds(1));
}

std::string BeaconCheckout::merchantJson(std::string_view name) {
    // Doubled braces come out as single ones. The name is inserted without escaping, so it must
    // not contain quotes or backslashes.
    return fmt::format(R"({{"merchantUuid": "55555555-0000-4000-8000-000000000005", "merchantName": "{}",
        "branchName": "Station"}})",
                       name);
}

}  // namespace tests
