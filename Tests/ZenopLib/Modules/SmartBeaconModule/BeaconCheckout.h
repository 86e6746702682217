#pragma once

// A checkout with a beacon on the simulated radio and a scripted backend, both on the manual clock, and the
// smart-beacon service of the library between them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Beaconry/Scanning/BeaconryManager.h>
#include <Platform/Core/Environment/Application.h>
#include <Simulators/Beacon/SimulatedBeacon.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconDefaultService.h>

namespace tests {

inline const std::string beaconServiceText = "F0E1D2C3-B4A5-4697-8877-665544332211";
inline const std::string merchantRoute = "GET /smartphone/service/v22/merchants";
inline const std::string pairingsRoute = "POST /smartphone/service/v22/pairings";

/// A remote configuration that holds only a beacon list.
class BeaconListConfiguration final : public zenop::ZNLRemoteConfigurationService {
public:
    explicit BeaconListConfiguration(std::optional<std::vector<zenop::ZNLSmartbeaconInfo>> infos)
        : infos(std::move(infos)) {}

    void refreshConfigurationWithCompletion(platform::Completion<> completion) override {
        if (completion) completion({});
    }
    void addRemoteConfigurationObserver(const std::shared_ptr<zenop::ZNLRemoteConfigurationObserver>&) override {}
    void removeRemoteConfigurationObserver(const zenop::ZNLRemoteConfigurationObserver&) override {}
    std::optional<zenop::ZNLExperiment> experimentWithName(std::string_view) const override { return std::nullopt; }
    std::optional<std::vector<zenop::ZNLSmartbeaconInfo>> smartbeaconInfos() const override { return infos; }
    std::optional<zenop::ZNLQrScannerModule> qrScannerConfiguration() const override { return std::nullopt; }
    void applicationUpdatesWithParameters(const zenop::ZNLGetConfigurationsHTTPRequest&,
                                          platform::Completion<zenop::ZNLApplicationUpdateType>) override {}

    std::optional<std::vector<zenop::ZNLSmartbeaconInfo>> infos;
};

zenop::ZNLSmartbeaconInfo beaconService(std::string_view uuid = beaconServiceText,
                                        zenop::ZNLPaymentMethod method = zenop::ZNLPaymentMethod::all);

/// Writes down what the smart-beacon service reports, as lines such as "succeeded online" or "failed 1011".
class RecordingBeaconDelegate final : public zenop::ZNLBeaconDelegate {
public:
    void beaconServiceDidDetectBeacon(zenop::ZNLSmartBeaconService&) override { ++detections; }
    bool shouldStartPairingWithBeacon(zenop::ZNLSmartBeaconService&, const zenop::ZNLBeaconEntry&) override;
    void didPairingStartedWithBeacon(zenop::ZNLSmartBeaconService&, const zenop::ZNLBeaconEntry&) override;
    void didPairingSucceedWithBeacon(zenop::ZNLSmartBeaconService& service, const zenop::ZNLBeaconEntry& beacon,
                                     bool isOnline) override;
    void didBeaconPairingFailed(zenop::ZNLSmartBeaconService&, const platform::Error& error) override;
    void beaconServiceDidOfflineConfirmationSent(zenop::ZNLSmartBeaconService&) override;
    void didReceiveMerchantInfo(zenop::ZNLSmartBeaconService&,
                                const std::optional<zenop::ZNLMerchantInformationResponse>& merchant) override;

    bool agrees = true;
    /// Runs when the pairing succeeds, as the payment service answers it.
    std::function<void(zenop::ZNLSmartBeaconService&, const zenop::ZNLBeaconEntry&, bool)> onSuccess;

    int detections = 0;
    std::vector<std::string> events;
    std::optional<zenop::ZNLBeaconEntry> paired;
    std::optional<platform::Error> failure;
};

class BeaconCheckout : public BackendFixture {
public:
    /// Each checkout begins an hour after the last, so that the beacon library's time never runs back.
    BeaconCheckout();
    ~BeaconCheckout();

    std::shared_ptr<simulators::SimulatedBeacon> addBeacon(simulators::SimulatedBeaconSettings settings = {});
    /// Initialises the service and lets it scan until the phone is close to the beacon.
    void approach();
    /// Checks in, and runs the radio and the backend until it has ended or waits for the backend.
    void checkIn();

    static std::string merchantJson(std::string_view name = "Corner Bakery");

    std::shared_ptr<simulators::SimulatedRadio> radio = std::make_shared<simulators::SimulatedRadio>();
    std::shared_ptr<beaconry::BeaconryManager> manager;
    std::shared_ptr<BeaconListConfiguration> remoteConfiguration =
        std::make_shared<BeaconListConfiguration>(std::vector{beaconService()});
    std::shared_ptr<zenop::ZNLSmartBeaconDefaultService> service;
    std::shared_ptr<RecordingBeaconDelegate> delegate = std::make_shared<RecordingBeaconDelegate>();
    std::vector<std::shared_ptr<simulators::SimulatedBeacon>> beacons;
};

class BeaconCheckoutTest : public testing::Test, public BeaconCheckout {};

}  // namespace tests
