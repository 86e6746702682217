/*
 * Turns the platform's Bluetooth authorisation and power state into the app's own enums and
 * announces changes of the power state. Once initialize has made the central, its reports arrive
 * at centralManagerDidUpdateState, which converts, compares, stores and posts them. Raw numbers
 * are range-checked before any cast.
 */
#include <ZenopLib/Modules/SmartBeaconModule/BluetoothService.h>

#include <any>
#include <string>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Queue.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {

// The check comes before the cast because a cast alone would accept any number: 3 gives
// allowedAlways, 4 gives nothing.
std::optional<BluetoothServiceAuthorization> makeBluetoothServiceAuthorization(int rawValue) {
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return static_cast<BluetoothServiceAuthorization>(rawValue);
}

std::optional<BluetoothServiceState> makeBluetoothServiceState(int rawValue) {
    if (rawValue < 0 || rawValue > 5) return std::nullopt;
    return static_cast<BluetoothServiceState>(rawValue);
}

BluetoothServiceState bluetoothServiceStateFromPlatform(platform::BluetoothState state) {
    const int rawValue = static_cast<int>(state);
    const auto converted = makeBluetoothServiceState(rawValue);
    if (!converted) raiseInternalInconsistency("Unknown state " + std::to_string(rawValue));
    return *converted;
}

BluetoothServiceAuthorization BluetoothService::authorization() const {
    const int rawValue = static_cast<int>(platform::CentralManager::authorization());
    const auto converted = makeBluetoothServiceAuthorization(rawValue);
    if (!converted) raiseInternalInconsistency("Unknown state " + std::to_string(rawValue));
    return *converted;
}

// The object must already be owned by a shared_ptr, or weak_from_this would hand the central an
// empty delegate.
void BluetoothService::initialize() {
    // Whatever thread the host starts it from, it keeps one central.
    const std::lock_guard lock(initializeMutex_);
    if (centralManager_) return;
    centralManager_ = platform::CentralManager::create(weak_from_this(), Queue::main(), {.showPowerAlert = false});
}

// The new state is stored before the post, so an observer that reads state() in its handler sees
// it. A repeated poweredOn posts once, and a first report of unknown posts nothing, since that is
// the initial value.
void BluetoothService::centralManagerDidUpdateState(const std::shared_ptr<platform::CentralManager>& central) {
    const BluetoothServiceState state = bluetoothServiceStateFromPlatform(central->state());
    if (state == this->state()) return;
    setState(state);
    NotificationCenter::defaultCenter().post(didUpdateStateNotification, this, std::any(shared_from_this()));
}

}  // namespace zenop
