#include <ZenopLib/Commons/Device/ZNLLocationService.h>

namespace zenop {
namespace {

constexpr Metres desiredAccuracy = 3000;

}  // namespace

std::shared_ptr<ZNLLocationService> ZNLLocationService::create() {
    std::shared_ptr<ZNLLocationService> service(new ZNLLocationService);
    service->locationManager_->setDesiredAccuracy(desiredAccuracy);
    service->locationManager_->setDelegate(service);
    return service;
}

bool ZNLLocationService::isAuthorizationDenied() const {
    const auto status = authorizationStatus();
    return status == LocationAuthorization::restricted || status == LocationAuthorization::denied;
}

bool ZNLLocationService::startUpdatingLocation() {
    if (!canStartUpdatingLocation()) return false;
    locationManager_->startUpdatingLocation();
    return true;
}

void ZNLLocationService::requestLocation() {
    if (isAuthorized(authorizationStatus())) locationManager_->requestLocation();
}

void ZNLLocationService::didUpdateLocations(std::span<const Location> locations) {
    for (const auto& listener : listeners_.snapshot()) {
        listener->didUpdateLocation(*this, locations.back());
    }
}

void ZNLLocationService::didFailWithError(const Error& error) {
    for (const auto& listener : listeners_.snapshot()) {
        listener->didFailWithError(*this, error);
    }
}

void ZNLLocationService::didChangeAuthorization() {
    if (!canStartUpdatingLocation()) return;
    for (const auto& listener : listeners_.snapshot()) {
        listener->didChangeAuthorizationStatus(*this, authorizationStatus());
    }
}

}  // namespace zenop
