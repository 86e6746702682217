/*
 * Declares the service that joins a backend, the configuration store, the observers and the update
 * check. Instances come from create(), which first constructs the object and then subscribes it to
 * token notifications. The object must be owned by a shared_ptr, because a running refresh holds a
 * reference to it until the answer has been handled.
 */
#pragma once

#include <memory>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Utilities/Subscription.h>
#include <Platform/Core/Utilities/Weak.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationService.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationStore.h>

namespace zenop {

/// Refreshes when it is asked to and whenever its backend gets a token; never on a timer. Any thread.
class ZNLRemoteConfigurationDefaultService final
    : public ZNLRemoteConfigurationService,
      public std::enable_shared_from_this<ZNLRemoteConfigurationDefaultService> {
public:
    /// The update check goes to `maintenanceService`, which works without a login.
    static std::shared_ptr<ZNLRemoteConfigurationDefaultService> create(
        std::shared_ptr<ZNLBackendService> backendService, std::shared_ptr<ZNLBackendService> maintenanceService,
        Path configurationFilePath = defaultConfigurationFilePath());

    /// In the app's library directory.
    static Path defaultConfigurationFilePath();

    /// Where the service hears of new tokens: the default centre.
    NotificationCenter& notificationCenter() const;

    void refreshConfigurationWithCompletion(Completion<> completion) override;
    void addRemoteConfigurationObserver(const std::shared_ptr<ZNLRemoteConfigurationObserver>& observer) override;
    void removeRemoteConfigurationObserver(const ZNLRemoteConfigurationObserver& observer) override;

    // These lookups return copies, and nothing when no configuration is stored or it lacks the
    // section.
    std::optional<ZNLExperiment> experimentWithName(std::string_view name) const override;
    std::optional<std::vector<ZNLSmartbeaconInfo>> smartbeaconInfos() const override;
    std::optional<ZNLQrScannerModule> qrScannerConfiguration() const override;

    void applicationUpdatesWithParameters(const ZNLGetConfigurationsHTTPRequest& parameters,
                                          Completion<ZNLApplicationUpdateType> onCompletion) override;

private:
    // Only fills the members; the token subscription is still missing until create() adds it.
    ZNLRemoteConfigurationDefaultService(std::shared_ptr<ZNLBackendService> backendService,
                                         std::shared_ptr<ZNLBackendService> maintenanceService,
                                         Path configurationFilePath);

    void tokenDidSetSuccessfully();
    bool shouldRefreshLocalConfiguration() const;
    // Succeeds if anything is stored; otherwise wraps the transport error.
    Result<> fallBackOnStoredConfiguration(const Error& transportError) const;
    // `answer` is only a view of the response's bytes, so it is decoded within the call.
    // `updateDate` is the time of the request.
    Result<> adopt(std::optional<ByteView> answer, Date updateDate);
    void notifyObserversAboutConfigurationChange();

    // Its address is also the sender given to the token subscription, so it must stay the same
    // object.
    const std::shared_ptr<ZNLBackendService> backendService_;
    ZNLRemoteConfigurationStore store_;
    WeakList<ZNLRemoteConfigurationObserver> observers_;
    ZNLApplicationUpdateDefaultService applicationUpdateService_;
    // Declared last and therefore destroyed first, before the store and the backend that its
    // callback uses.
    Subscription tokenSubscription_;
};

}  // namespace zenop
