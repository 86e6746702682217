/*
 * One object serves both sides: the host hands in pushes and asks for settings, while delegates
 * register to be offered the pushes. The delegate list and the backend service sit behind separate
 * locks, and the methods work on copies taken from them.
 */
#pragma once

#include <memory>
#include <vector>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationService.h>

namespace zenop {

class ZNLBackendService;

/// Keeps neither pushes nor settings, only its delegates. Any thread.
class ZNLNotificationDefaultService final : public ZNLNotificationServicePush, public ZNLNotificationService {
public:
    using Delegates = std::vector<std::shared_ptr<ZNLNotificationServiceDelegate>>;

    explicit ZNLNotificationDefaultService(std::shared_ptr<ZNLBackendService> backendService);

    void addDelegate(std::shared_ptr<ZNLNotificationServiceDelegate> delegate) override;
    void removeDelegate(const ZNLNotificationServiceDelegate& delegate) override;

    bool consumeNotification(const ZNLIosNotification& notification) override;
    // Does the work of `consumeNotification`, which only forwards to it, so both give the same
    // result.
    bool processIncomingNotification(const ZNLIosNotification& notification);
    /// The check that the library's services run before their work. This one has no preconditions: it always passes.
    void verifyModuleState() const {}

    void getNotificationSettingsOnSuccess(OnSuccess<ZNLNotificationSettingsResponse> onSuccess,
                                          OnFailure onFailure) override;
    void updateNotificationSettingsWithCategories(std::vector<ZNLNotificationSettingsCategory> categories,
                                                  OnSuccess<ZNLNotificationSettingsResponse> onSuccess,
                                                  OnFailure onFailure) override;

    std::shared_ptr<ZNLBackendService> backendService() const { return backendService_.get(); }
    // Applies to settings calls that fetch the service afterwards; a call that already holds the
    // old one finishes with it.
    void setBackendService(std::shared_ptr<ZNLBackendService> service) { backendService_.set(std::move(service)); }

    // Gives a copy, so changing it does not alter the registrations.
    Delegates delegates() const { return delegates_.get(); }
    // Replaces the whole list, dropping nulls and repeated delegates.
    void setDelegates(const Delegates& delegates);

private:
    Locked<std::shared_ptr<ZNLBackendService>> backendService_;
    Locked<Delegates> delegates_;
};

}  // namespace zenop
