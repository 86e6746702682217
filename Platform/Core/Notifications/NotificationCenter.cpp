/*
 * Keeps a locked list of observers and calls those that match a posted name and sender. post
 * copies the matches under the lock and calls them after releasing it, so a handler may itself
 * post, register or end a subscription. Ending a subscription clears the observer's flag and takes
 * it off the list.
 */
#include <Platform/Core/Notifications/NotificationCenter.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include <Platform/Core/Utilities/Locked.h>

namespace platform {
namespace {

struct Observer {
    std::string name;
    const void* sender;
    NotificationCenter::Handler handler;
    // Atomic because post reads it without holding the list's lock.
    std::atomic<bool> isRegistered = true;
};

using ObserverList = std::vector<std::shared_ptr<Observer>>;

}  // namespace

struct NotificationCenter::Observers : Locked<ObserverList> {};

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed, so it remains usable while static objects are torn down.
    static auto& center = *new NotificationCenter;
    return center;
}

NotificationCenter::NotificationCenter() : observers_(std::make_shared<Observers>()) {}

Subscription NotificationCenter::addObserver(std::string_view name, Handler handler) {
    return addObserver(name, nullptr, std::move(handler));
}

Subscription NotificationCenter::addObserver(std::string_view name, const void* sender, Handler handler) {
    const std::shared_ptr<Observer> observer(new Observer{std::string(name), sender, std::move(handler)});
    observers_->with([&](ObserverList& all) { all.push_back(observer); });
    // Shares ownership of the list, so the token may end after the center is gone.
    return Subscription([observers = observers_, observer] {
        // The flag makes a post that has already copied this observer skip it; the removal alone
        // would not reach that copy.
        observer->isRegistered = false;
        observers->with([&](ObserverList& all) { std::erase(all, observer); });
    });
}

namespace {

bool hears(const Observer& observer, std::string_view name, const void* sender) {
    // An observer without a sender hears every post of the name.
    return observer.name == name && (!observer.sender || observer.sender == sender);
}

}  // namespace

void NotificationCenter::post(std::string_view name, const void* sender, std::any object) const {
    ObserverList interested;
    observers_->with([&](const ObserverList& all) {
        for (const auto& observer : all) {
            if (hears(*observer, name, sender)) interested.push_back(observer);
        }
    });
    const Notification notification{name, sender, std::move(object)};
    for (const auto& observer : interested) {
        if (observer->isRegistered) observer->handler(notification);
    }
}

bool NotificationCenter::isObserved(std::string_view name, const void* sender) const {
    return observers_->with([&](const ObserverList& all) {
        return std::ranges::any_of(all, [&](const auto& observer) { return hears(*observer, name, sender); });
    });
}

}  // namespace platform
