#pragma once

#include <memory>
#include <optional>

#include <Platform/Core/Device/Location.h>
#include <Platform/Core/Utilities/Weak.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

class ZNLLocationService;

class ZNLLocationServiceListener {
public:
    virtual ~ZNLLocationServiceListener() = default;
    virtual void didUpdateLocation(ZNLLocationService& service, const Location& location) = 0;
    virtual void didFailWithError(ZNLLocationService& service, const Error& error) = 0;

    /// Not called for a change to denied or restricted.
    virtual void didChangeAuthorizationStatus(ZNLLocationService& service, LocationAuthorization status) = 0;
};

/// The device's rough location, for any number of weakly held listeners. Any thread; they hear on the main queue.
class ZNLLocationService final : public LocationManagerDelegate {
public:
    static std::shared_ptr<ZNLLocationService> create();
    ~ZNLLocationService() override { stopUpdatingLocation(); }

    void addListener(const std::shared_ptr<ZNLLocationServiceListener>& listener) { listeners_.add(listener); }
    void removeListener(const ZNLLocationServiceListener* listener) { listeners_.remove(listener); }
    bool containsListener(const ZNLLocationServiceListener* listener) const { return listeners_.contains(listener); }

    LocationAuthorization authorizationStatus() const { return locationManager_->authorizationStatus(); }
    bool isAuthorizationDenied() const;
    bool canStartUpdatingLocation() const { return !isAuthorizationDenied(); }

    /// False when the user has denied it.
    bool startUpdatingLocation();
    void stopUpdatingLocation() { locationManager_->stopUpdatingLocation(); }

    /// Asks for one location; does nothing until the user has allowed it.
    void requestLocation();

    /// The last one known.
    std::optional<Location> location() const { return locationManager_->location(); }

private:
    ZNLLocationService() = default;

    void didUpdateLocations(std::span<const Location> locations) override;
    void didFailWithError(const Error& error) override;
    void didChangeAuthorization() override;

    const std::shared_ptr<LocationManager> locationManager_ = LocationManager::create();
    WeakList<ZNLLocationServiceListener> listeners_;
};

}  // namespace zenop
