#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include <Platform/Bluetooth/CentralManager.h>

namespace zenop {

/// The app's Bluetooth authorisation, with the platform's raw values.
enum class BluetoothServiceAuthorization { notDetermined = 0, restricted = 1, denied = 2, allowedAlways = 3 };

/// The power state of the phone's Bluetooth, with the platform's raw values.
enum class BluetoothServiceState {
    unknown = 0,
    resetting = 1,
    unsupported = 2,
    unauthorized = 3,
    poweredOff = 4,
    poweredOn = 5
};

/// Nothing for a number outside 0 to 3.
std::optional<BluetoothServiceAuthorization> makeBluetoothServiceAuthorization(int rawValue);
/// Nothing for a number outside 0 to 5.
std::optional<BluetoothServiceState> makeBluetoothServiceState(int rawValue);
/// Throws "ZNLInternalInconsistencyException" for a value outside 0 to 5.
BluetoothServiceState bluetoothServiceStateFromPlatform(platform::BluetoothState state);

/// Whether Bluetooth is usable on the phone. Main queue.
class BluetoothServiceProtocol {
public:
    virtual ~BluetoothServiceProtocol() = default;

    /// Read anew from the platform on every call.
    virtual BluetoothServiceAuthorization authorization() const = 0;
    virtual BluetoothServiceState state() const = 0;
    virtual bool isBluetoothAuthorized() const = 0;
    virtual bool isBluetoothEnabled() const = 0;
    /// Starts watching the state; a second call does nothing.
    virtual void initialize() = 0;
};

/// Watches the Bluetooth power state through a central of its own, apart from the beacon library's, and posts
/// "BluetoothServiceDidUpdateStateNotification" on the default center, with itself as sender, whenever it changes.
class BluetoothService : public BluetoothServiceProtocol,
                         public platform::CentralManagerDelegate,
                         public std::enable_shared_from_this<BluetoothService> {
public:
    static constexpr std::string_view didUpdateStateNotification = "BluetoothServiceDidUpdateStateNotification";

    BluetoothServiceAuthorization authorization() const override;
    BluetoothServiceState state() const override { return state_; }
    /// Posts nothing; the next report is compared with this value.
    virtual void setState(BluetoothServiceState state) { state_ = state; }
    bool isBluetoothAuthorized() const override {
        return authorization() == BluetoothServiceAuthorization::allowedAlways;
    }
    bool isBluetoothEnabled() const override { return state() == BluetoothServiceState::poweredOn; }
    void initialize() override;

    void centralManagerDidUpdateState(const std::shared_ptr<platform::CentralManager>& central) override;

private:
    std::mutex initializeMutex_;
    std::shared_ptr<platform::CentralManager> centralManager_;
    std::atomic<BluetoothServiceState> state_ = BluetoothServiceState::unknown;
};

}  // namespace zenop
