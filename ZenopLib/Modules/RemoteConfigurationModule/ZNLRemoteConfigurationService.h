#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLApplicationUpdateService.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfiguration.h>

namespace zenop {

enum class ZNLRemoteConfigurationErrorCode { invalidRemoteConfiguration = 1300 };

class ZNLRemoteConfigurationService;

class ZNLRemoteConfigurationObserver {
public:
    virtual ~ZNLRemoteConfigurationObserver() = default;

    /// On the main queue, after every answer that was stored, whether or not anything differs.
    virtual void remoteConfigurationDidChange(ZNLRemoteConfigurationService& service) = 0;
};

/// What the backend tells the library about how to behave: experiments, codes to ignore and beacons to scan for. The
/// last good answer stays in use, across launches too, until there is a newer one. Any thread.
class ZNLRemoteConfigurationService : public ZNLApplicationUpdateService {
public:
    /// Asks the backend and completes on the main queue, unless the configuration is at most a day old: then it
    /// succeeds at once. It fails when the answer cannot be read, or when the request fails and nothing is stored.
    virtual void refreshConfigurationWithCompletion(Completion<> completion) = 0;

    /// Observers are held weakly.
    virtual void addRemoteConfigurationObserver(const std::shared_ptr<ZNLRemoteConfigurationObserver>& observer) = 0;
    virtual void removeRemoteConfigurationObserver(const ZNLRemoteConfigurationObserver& observer) = 0;

    /// The first of exactly that name, active or not.
    virtual std::optional<ZNLExperiment> experimentWithName(std::string_view name) const = 0;
    virtual std::optional<std::vector<ZNLSmartbeaconInfo>> smartbeaconInfos() const = 0;
    virtual std::optional<ZNLQrScannerModule> qrScannerConfiguration() const = 0;

    std::optional<ZNLPaymentSuccessAnimationExperiment> paymentSuccessAnimationExperiment() const;
    std::optional<DisableTenorGifExperiment> disableTenorGifExperiment() const;
    std::optional<DisableGiftWrappingExperiment> disableGiftWrappingExperiment() const;
    std::optional<RewardsAndLoyaltyExperiment> rewardsAndLoyaltyExperiment() const;
    std::optional<VoucherButtonInP2pGiftExperiment> voucherButtonInP2pGiftExperiment() const;
};

}  // namespace zenop
