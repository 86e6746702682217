/*
 * Passes the location manager's events on to the listeners. create() must wire the manager to the
 * service first; starting and requesting then depend on the authorization.
 */
#include <ZenopLib/Commons/Device/ZNLLocationService.h>

namespace zenop {
namespace {

// Three kilometres, enough for a rough location.
constexpr Metres desiredAccuracy = 3000;

}  // namespace

std::shared_ptr<ZNLLocationService> ZNLLocationService::create() {
    // The constructor is private, so make_shared cannot be used. The delegate is set afterwards
    // because it needs the finished shared pointer.
    std::shared_ptr<ZNLLocationService> service(new ZNLLocationService);
    service->locationManager_->setDesiredAccuracy(desiredAccuracy);
    service->locationManager_->setDelegate(service);
    return service;
}

// A status the user has not decided yet is not denied, so startUpdatingLocation() goes ahead with
// it, while requestLocation() does not.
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
    // Listeners get only the last location of a batch, which must not be empty.
    const Location newest = locations.back();
    listeners_.forEach([&](ZNLLocationServiceListener& listener) { listener.didUpdateLocation(*this, newest); });
}

void ZNLLocationService::didFailWithError(const Error& error) {
    listeners_.forEach([&](ZNLLocationServiceListener& listener) { listener.didFailWithError(*this, error); });
}

void ZNLLocationService::didChangeAuthorization() {
    // Keeps the listener's promise: changes to restricted or denied end here.
    if (!canStartUpdatingLocation()) return;
    listeners_.forEach([&](ZNLLocationServiceListener& listener) {
        listener.didChangeAuthorizationStatus(*this, authorizationStatus());
    });
}

}  // namespace zenop
