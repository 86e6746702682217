#pragma once

// Where the device is. The host, which has the receiver and the user's consent, tells `DeviceLocation`; the libraries
// listen through a `LocationManager` each.

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Utilities/Locked.h>

namespace platform {

using Metres = double;

struct Location {
    // In degrees.
    double latitude = 0;
    double longitude = 0;

    Metres horizontalAccuracy = 0;
    Date timestamp;

    bool operator==(const Location&) const = default;
};

enum class LocationAuthorization { notDetermined = 0, restricted = 1, denied = 2, always = 3, whenInUse = 4 };

constexpr bool isAuthorized(LocationAuthorization status) {
    return status == LocationAuthorization::always || status == LocationAuthorization::whenInUse;
}

/// The host's side. Main queue; the managers' delegates have heard when a call returns.
class DeviceLocation {
public:
    /// Posted on the default center, on the main queue, when `wantedAccuracy` may have changed.
    static constexpr std::string_view demandDidChangeNotification = "platform.location.demandDidChange";

    /// The finest accuracy that a manager is waiting for; nothing when the receiver can rest.
    static std::optional<Metres> wantedAccuracy();

    /// It starts undetermined. Without authorisation the last location is forgotten, and reported ones are dropped.
    static void setAuthorization(LocationAuthorization status);

    /// Oldest first.
    static void report(std::span<const Location> locations);
    static void reportFailure(const Error& error);
};

/// Called on the main queue.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;

    /// At least one, oldest first.
    virtual void didUpdateLocations(std::span<const Location> locations) = 0;
    virtual void didFailWithError(const Error& error) = 0;
    virtual void didChangeAuthorization() = 0;
};

/// One client of the device's location. Any thread.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static std::shared_ptr<LocationManager> create();

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_.set(std::move(delegate)); }
    void setDesiredAccuracy(Metres accuracy) { desiredAccuracy_ = accuracy; }

    LocationAuthorization authorizationStatus() const;

    /// The last one that the host reported.
    std::optional<Location> location() const;

    /// The delegate gets the last known location, if there is one, and then every report.
    void startUpdatingLocation();

    /// Also withdraws a request.
    void stopUpdatingLocation();

    /// The delegate gets the last known location, or else the next report.
    void requestLocation();

private:
    friend class DeviceLocation;
    enum class Demand { none, once, continuous };

    LocationManager() = default;

    void deliverKnownLocationSoon();

    /// The delegate, if it is waiting for a report. A single request is thereby answered.
    std::shared_ptr<LocationManagerDelegate> takeWaitingDelegate();

    Locked<std::weak_ptr<LocationManagerDelegate>> delegate_;
    std::atomic<Metres> desiredAccuracy_ = 0;
    std::atomic<Demand> demand_ = Demand::none;
};

}  // namespace platform
