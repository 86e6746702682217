#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <Beaconry/Records/BLEBeaconInfo.h>
#include <Beaconry/Records/BLEScanningManagerDelegate.h>
#include <Beaconry/Records/BeaconryClient.h>
#include <Platform/Core/Utilities/Subscription.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLMerchantInformationService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartbeaconInfoTransformer.h>

namespace beaconry {
class BeaconryManager;
}

namespace zenop {

/// The library's side of a check-in at a checkout beacon: configures and drives the beacon library, looks the
/// merchant up to decide between an online and an offline payment, and writes the transaction code. Main queue;
/// `initialize` and the remote configuration may come from any thread.
///
/// Each `pairWithBeacon` begins a check-in, which ends when it fails, completes or is stopped from outside. What the
/// beacon library or the merchant lookup tells of a check-in that has ended is dropped, so that the delegate hears of
/// every check-in once and of no other: every failure once, and nothing after a `stopPairing`.
class ZNLSmartBeaconDefaultService final : public beaconry::BLEScanningManagerDelegate,
                                           public beaconry::BeaconryClient,
                                           public ZNLSmartBeaconService,
                                           public ZNLRemoteConfigurationObserver,
                                           public std::enable_shared_from_this<ZNLSmartBeaconDefaultService> {
public:
    /// `pairingManager` stands in for the beacon library's process-wide manager, which `initialize` takes otherwise.
    explicit ZNLSmartBeaconDefaultService(std::shared_ptr<ZNLBackendService> backendService,
                                          std::shared_ptr<beaconry::BeaconryManager> pairingManager = nullptr);
    ~ZNLSmartBeaconDefaultService() override;

    // ZNLSmartBeaconService
    void initialize() override;
    void stopPairing() override;
    void confirmOnlinePairing() override;
    void confirmOfflinePayment(ByteView paymentSignature, std::string_view certificateFingerprint,
                               const ZNLPaymentInfo& paymentInfo, const ZNLBeaconEntry& beaconEntry, ByteView hmac,
                               Date timestamp, const std::optional<std::string>& financialAccountId) override;
    void setPairingTimeout(Seconds timeout) override { pairingTimeout_ = timeout; }
    void pairWithBeacon() override;
    std::shared_ptr<ZNLBeaconDelegate> beaconDelegate() const override { return beaconDelegate_.lock(); }
    void setBeaconDelegate(std::weak_ptr<ZNLBeaconDelegate> delegate) override {
        beaconDelegate_ = std::move(delegate);
    }

    // ZNLRemoteConfigurationObserver
    void remoteConfigurationDidChange(ZNLRemoteConfigurationService& service) override;

    // BLEScanningManagerDelegate
    void didDetectCloseProximity() override;

    // BeaconryClient
    bool shouldStartPairing(const std::shared_ptr<beaconry::Beaconry>& pairing) override;
    void didStartPairing(const std::shared_ptr<beaconry::Beaconry>& pairing) override;
    void authenticatePairing(const std::shared_ptr<beaconry::Beaconry>& pairing) override;
    void didCompletePairing(const std::shared_ptr<beaconry::Beaconry>& pairing,
                            const std::optional<platform::Error>& error) override;

    bool isInitialized() const { return isInitialized_; }
    bool isOnlinePayment() const { return isOnlinePayment_; }
    Seconds pairingTimeout() const { return pairingTimeout_; }
    InternetConnectionType internetConnectionType() const { return internetConnectionType_; }
    const std::optional<ZNLMerchantInformationResponse>& merchantInfo() const { return merchantInfo_; }
    std::optional<std::map<std::string, beaconry::BLEBeaconInfo>> bleInfos() const;
    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

private:
    /// One check-in, from `pairWithBeacon` to its end.
    struct CheckIn {
        std::uint64_t id = 0;
        /// The beacon library's pairing, once it has asked whether to start.
        std::shared_ptr<beaconry::Beaconry> pairing;
    };

    /// Nothing before `initialize`.
    std::shared_ptr<beaconry::BeaconryManager> manager() const;
    void reset();
    void registerToApplicationNotifications();
    void applicationWillEnterForeground();
    void applicationDidEnterBackground();
    void startBeaconScanning();
    void stopBeaconScanning();
    void pairingDidFail(const Error& error);
    bool shouldFetchMerchantInfoForForBeaconEntry(const beaconry::BLEBeaconEntry& beacon) const;
    void getMerchantInfoForBeaconEntry(const std::shared_ptr<beaconry::BLEBeaconEntry>& beacon);
    void activateOfflinePairingWithBeacon(const beaconry::BLEBeaconEntry& beacon);
    void merchantLookupDidAnswer(std::uint64_t checkIn, Result<ZNLMerchantInformationResponse> result);

    /// Whether the pairing belongs to the running check-in; a pairing that the check-in has not met yet joins it.
    bool belongsToCheckIn(const std::shared_ptr<beaconry::Beaconry>& pairing);
    void sendTransactionCode(std::optional<Bytes> code);

    bool isOnlinePayment_ = false;
    std::atomic<bool> isInitialized_ = false;
    std::weak_ptr<ZNLBeaconDelegate> beaconDelegate_;
    const std::shared_ptr<ZNLBackendService> backendService_;
    Seconds pairingTimeout_{};
    ZNLMerchantInformationService merchantService_;
    std::optional<ZNLMerchantInformationResponse> merchantInfo_;
    const std::shared_ptr<beaconry::BeaconryManager> givenManager_;
    std::shared_ptr<beaconry::Beaconry> pairing_;
    std::shared_ptr<beaconry::Beaconry> authenticatedPairing_;
    std::atomic<InternetConnectionType> internetConnectionType_ = InternetConnectionType::undefined;
    const ZNLSmartbeaconInfoToBLEBeaconInfoListTransformer beaconInfoTransformer_;

    /// Guards what `initialize` and the remote configuration, from any thread, share with the main queue.
    mutable std::mutex lock_;
    std::shared_ptr<beaconry::BeaconryManager> pairingManager_;
    std::optional<std::map<std::string, beaconry::BLEBeaconInfo>> bleInfos_;
    std::vector<Subscription> applicationObservers_;

    std::optional<CheckIn> checkIn_;
    std::uint64_t lastCheckIn_ = 0;
    /// The check-in whose pairing completed online: a merchant that it still learns only fills in the payment.
    std::optional<std::uint64_t> completedOnlineCheckIn_;
};

}  // namespace zenop
