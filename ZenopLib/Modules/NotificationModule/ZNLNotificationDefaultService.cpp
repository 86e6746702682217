/*
 * Keeps a list of distinct delegates, offers each push to all of them and passes the settings
 * calls on to the backend service. Pushes are handed out from a copy of the list, so delegates run
 * without the lock held and may add or remove delegates meanwhile.
 */
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationDefaultService.h>

#include <algorithm>

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

using Delegate = std::shared_ptr<ZNLNotificationServiceDelegate>;

// Ignores null and compares by pointer, keeping the first occurrence: A, B, A, null leaves A, B.
void addOnce(std::vector<Delegate>& delegates, const Delegate& delegate) {
    if (delegate && std::ranges::find(delegates, delegate) == delegates.end()) delegates.push_back(delegate);
}

}  // namespace

ZNLNotificationDefaultService::ZNLNotificationDefaultService(std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

void ZNLNotificationDefaultService::addDelegate(Delegate delegate) {
    delegates_.with([&](Delegates& delegates) { addOnce(delegates, delegate); });
}

void ZNLNotificationDefaultService::removeDelegate(const ZNLNotificationServiceDelegate& delegate) {
    // Released outside the lock, because the delegate's destructor may come back here.
    Delegate removed;
    delegates_.with([&](Delegates& delegates) {
        // The caller has only a reference, so the entry is found by address; an unknown delegate
        // changes nothing.
        const auto entry = std::ranges::find(delegates, &delegate, &Delegate::get);
        if (entry == delegates.end()) return;
        removed = std::move(*entry);
        delegates.erase(entry);
    });
}

void ZNLNotificationDefaultService::setDelegates(const Delegates& delegates) {
    Delegates distinct;
    for (const Delegate& delegate : delegates) {
        addOnce(distinct, delegate);
    }
    // The list is prepared outside the lock and replaced in one step, so a concurrent push sees
    // either the old list or the new one.
    delegates_.set(std::move(distinct));
}

bool ZNLNotificationDefaultService::consumeNotification(const ZNLIosNotification& notification) {
    return processIncomingNotification(notification);
}

bool ZNLNotificationDefaultService::processIncomingNotification(const ZNLIosNotification& notification) {
    verifyModuleState();
    bool isClaimed = false;
    // The copy also keeps its delegates alive: one removed during the loop still gets this push.
    for (const Delegate& delegate : delegates()) {
        // There is no early exit, so delegates after the first claim are called too: false, true,
        // false gives true.
        if (delegate->processNotification(notification)) isClaimed = true;
    }
    return isClaimed;
}

void ZNLNotificationDefaultService::getNotificationSettingsOnSuccess(
    OnSuccess<ZNLNotificationSettingsResponse> onSuccess, OnFailure onFailure) {
    // The returned pointer keeps the service alive for this call even if `setBackendService`
    // replaces it meanwhile; it must not be null.
    backendService()->send<ZNLNotificationSettingsResponse>(ZNLNotificationSettingsHTTPRequest(), std::move(onSuccess),
                                                            std::move(onFailure));
}

void ZNLNotificationDefaultService::updateNotificationSettingsWithCategories(
    std::vector<ZNLNotificationSettingsCategory> categories, OnSuccess<ZNLNotificationSettingsResponse> onSuccess,
    OnFailure onFailure) {
    backendService()->send<ZNLNotificationSettingsResponse>(
        ZNLUpdateNotificationSettingsHTTPRequest({.categories = std::move(categories)}), std::move(onSuccess),
        std::move(onFailure));
}

}  // namespace zenop
