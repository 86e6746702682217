#include <Platform/Core/Device/Location.h>

#include <algorithm>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Utilities/Weak.h>

namespace platform {
namespace {

struct Receiver {
    std::atomic<LocationAuthorization> authorization = LocationAuthorization::notDetermined;
    Locked<std::optional<Location>> lastLocation;
    WeakList<LocationManager> managers;
};

Receiver& receiver() {
    static Receiver receiver;
    return receiver;
}

void announceDemand() {
    Queue::main().post([] { NotificationCenter::defaultCenter().post(DeviceLocation::demandDidChangeNotification); });
}

}  // namespace

std::optional<Metres> DeviceLocation::wantedAccuracy() {
    std::optional<Metres> finest;
    for (const auto& manager : receiver().managers.snapshot()) {
        if (manager->demand_ == LocationManager::Demand::none) continue;
        const Metres accuracy = manager->desiredAccuracy_;
        finest = std::min(finest.value_or(accuracy), accuracy);
    }
    return finest;
}

void DeviceLocation::setAuthorization(LocationAuthorization status) {
    if (receiver().authorization.exchange(status) == status) return;
    if (!isAuthorized(status)) receiver().lastLocation.set(std::nullopt);
    for (const auto& manager : receiver().managers.snapshot()) {
        if (const auto delegate = manager->delegate_.get().lock()) delegate->didChangeAuthorization();
    }
}

void DeviceLocation::report(std::span<const Location> locations) {
    if (locations.empty() || !isAuthorized(receiver().authorization)) return;
    receiver().lastLocation.set(locations.back());
    for (const auto& manager : receiver().managers.snapshot()) {
        if (const auto delegate = manager->takeWaitingDelegate()) delegate->didUpdateLocations(locations);
    }
}

void DeviceLocation::reportFailure(const Error& error) {
    for (const auto& manager : receiver().managers.snapshot()) {
        if (const auto delegate = manager->takeWaitingDelegate()) delegate->didFailWithError(error);
    }
}

std::shared_ptr<LocationManager> LocationManager::create() {
    std::shared_ptr<LocationManager> manager(new LocationManager);
    receiver().managers.add(manager);
    return manager;
}

LocationAuthorization LocationManager::authorizationStatus() const {
    return receiver().authorization;
}

std::optional<Location> LocationManager::location() const {
    return receiver().lastLocation.get();
}

void LocationManager::startUpdatingLocation() {
    if (demand_.exchange(Demand::continuous) == Demand::continuous) return;
    deliverKnownLocationSoon();
    announceDemand();
}

void LocationManager::stopUpdatingLocation() {
    if (demand_.exchange(Demand::none) != Demand::none) announceDemand();
}

void LocationManager::requestLocation() {
    if (auto idle = Demand::none; !demand_.compare_exchange_strong(idle, Demand::once)) return;
    deliverKnownLocationSoon();
    announceDemand();
}

void LocationManager::deliverKnownLocationSoon() {
    if (!location()) return;
    Queue::main().post(whileAlive(*this, [this] {
        const auto known = location();
        if (!known) return;
        if (const auto delegate = takeWaitingDelegate()) delegate->didUpdateLocations({&*known, 1});
    }));
}

std::shared_ptr<LocationManagerDelegate> LocationManager::takeWaitingDelegate() {
    auto demand = Demand::once;
    if (demand_.compare_exchange_strong(demand, Demand::none)) announceDemand();
    return demand == Demand::none ? nullptr : delegate_.get().lock();
}

}  // namespace platform
