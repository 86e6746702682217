#pragma once

#include <memory>
#include <vector>

#include <ZenopLib/Models/Notification/ZNLIosNotification.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationSettings.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

/// Is offered every push, on the thread on which the host hands it in.
class ZNLNotificationServiceDelegate {
public:
    virtual ~ZNLNotificationServiceDelegate() = default;

    /// Returns whether the push was meant for this delegate and has been handled.
    virtual bool processNotification(const ZNLIosNotification& notification) = 0;
};

/// Where those who want pushes register. Any thread; a change made during a hand-out applies from the next push on.
class ZNLNotificationService {
public:
    virtual ~ZNLNotificationService() = default;

    /// The service keeps the delegate alive until it is removed. Adding it again changes nothing.
    virtual void addDelegate(std::shared_ptr<ZNLNotificationServiceDelegate> delegate) = 0;
    virtual void removeDelegate(const ZNLNotificationServiceDelegate& delegate) = 0;
};

/// Takes the pushes that the host receives, and knows which kinds the customer wants. Any thread; the settings arrive
/// on the main queue, and errors are the transport's or the decoder's.
class ZNLNotificationServicePush {
public:
    virtual ~ZNLNotificationServicePush() = default;

    /// Offers the push to every delegate, inside this call. Returns whether at least one claimed it.
    virtual bool consumeNotification(const ZNLIosNotification& notification) = 0;

    virtual void getNotificationSettingsOnSuccess(OnSuccess<ZNLNotificationSettingsResponse> onSuccess,
                                                  OnFailure onFailure) = 0;

    /// Succeeds with the settings as the backend then holds them.
    virtual void updateNotificationSettingsWithCategories(std::vector<ZNLNotificationSettingsCategory> categories,
                                                          OnSuccess<ZNLNotificationSettingsResponse> onSuccess,
                                                          OnFailure onFailure) = 0;
};

}  // namespace zenop
