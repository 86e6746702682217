#pragma once

// The seam between the centrals and the device's Bluetooth controller. A radio works asynchronously: every request is
// answered later, through the listener of the session that made it, on any thread. Devices are named by identifiers
// that stay the same for the life of the radio.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Bluetooth/BluetoothUuid.h>
#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Values/Bytes.h>

namespace platform {

/// The states of a central, with the raw values that the event log stores.
enum class BluetoothState : int { unknown = 0, resetting, unsupported, unauthorized, poweredOff, poweredOn };

enum class BluetoothAuthorization { notDetermined, restricted, denied, allowedAlways };

/// What one advertisement carried.
struct AdvertisementData {
    std::optional<std::string> localName;
    /// Whole, with the two bytes of the company identifier in front.
    std::optional<Bytes> manufacturerData;
    std::vector<BluetoothUuid> serviceUuids;
    std::optional<bool> isConnectable;
    std::optional<int> txPowerLevel;
};

/// A mask of what a characteristic allows.
enum class CharacteristicProperties : std::uint32_t {
    none = 0,
    read = 0x02,
    writeWithoutResponse = 0x04,
    write = 0x08,
    notify = 0x10,
    indicate = 0x20,
};

constexpr CharacteristicProperties operator|(CharacteristicProperties a, CharacteristicProperties b) {
    return static_cast<CharacteristicProperties>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr bool contains(CharacteristicProperties mask, CharacteristicProperties property) {
    return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(property)) != 0;
}

enum class WriteType { withResponse, withoutResponse };

struct RadioCharacteristic {
    BluetoothUuid uuid;
    CharacteristicProperties properties = CharacteristicProperties::none;
};

/// Where a session's answers go, on the radio's threads. Failures are in `bluetoothErrorDomain`.
class RadioListener {
public:
    virtual ~RadioListener() = default;

    virtual void radioStateChanged(BluetoothState state) = 0;
    virtual void radioDiscovered(const Uuid& device, const AdvertisementData& data, int rssi) = 0;

    virtual void radioConnected(const Uuid& device) = 0;
    virtual void radioFailedToConnect(const Uuid& device, const Error& error) = 0;
    /// Asked for or not; without an error when it was.
    virtual void radioDisconnected(const Uuid& device, const std::optional<Error>& error) = 0;

    virtual void radioDiscoveredServices(const Uuid& device, const Result<std::vector<BluetoothUuid>>& services) = 0;
    virtual void radioDiscoveredCharacteristics(const Uuid& device, const BluetoothUuid& service,
                                                const Result<std::vector<RadioCharacteristic>>& characteristics) = 0;
    virtual void radioDiscoveredDescriptors(const Uuid& device, const BluetoothUuid& service,
                                            const BluetoothUuid& characteristic,
                                            const Result<std::vector<BluetoothUuid>>& descriptors) = 0;

    /// The answer to a read, or a notification.
    virtual void radioUpdatedValue(const Uuid& device, const BluetoothUuid& service,
                                   const BluetoothUuid& characteristic, const Result<Bytes>& value) = 0;
    /// Only for writes with response.
    virtual void radioWroteValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic,
                                 const Result<>& outcome) = 0;
    virtual void radioUpdatedNotificationState(const Uuid& device, const BluetoothUuid& service,
                                               const BluetoothUuid& characteristic, const Result<bool>& notifying) = 0;
};

/// One central's use of the radio. Its scan and its links end with it. Any thread.
class RadioSession {
public:
    virtual ~RadioSession() = default;

    virtual BluetoothState state() const = 0;

    /// Replaces the session's scan. An empty list hears every device.
    virtual void startScan(std::vector<BluetoothUuid> services, bool allowDuplicates) = 0;
    virtual void stopScan() = 0;

    virtual void connect(const Uuid& device) = 0;
    /// Ends the link, or cancels an attempt still under way, of which nothing more is heard.
    virtual void disconnect(const Uuid& device) = 0;

    virtual void discoverServices(const Uuid& device) = 0;
    virtual void discoverCharacteristics(const Uuid& device, const BluetoothUuid& service) = 0;
    virtual void discoverDescriptors(const Uuid& device, const BluetoothUuid& service,
                                     const BluetoothUuid& characteristic) = 0;
    virtual void readValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic) = 0;
    virtual void writeValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic,
                            Bytes value, WriteType type) = 0;
    virtual void setNotifyValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic,
                                bool enabled) = 0;
};

/// The device's Bluetooth controller. Without one the centrals are in the unsupported state.
class Radio {
public:
    virtual ~Radio() = default;

    /// The radio of the centrals made from now on. Any thread.
    static void setDefault(std::shared_ptr<Radio> radio);
    static std::shared_ptr<Radio> defaultRadio();

    /// The listener is held weakly; it hears of the session's own requests and of the radio's state.
    virtual std::unique_ptr<RadioSession> openSession(std::weak_ptr<RadioListener> listener) = 0;

    virtual BluetoothAuthorization authorization() const { return BluetoothAuthorization::allowedAlways; }
};

inline constexpr std::string_view bluetoothErrorDomain = "BluetoothErrorDomain";

/// The codes of `bluetoothErrorDomain`.
enum class BluetoothFailure {
    unknown = 0,
    invalidParameters = 1,
    invalidHandle = 2,
    notConnected = 3,
    operationCancelled = 5,
    connectionTimeout = 6,
    peripheralDisconnected = 7,
    connectionFailed = 10,
};

Error bluetoothError(BluetoothFailure failure, std::string description);

}  // namespace platform
