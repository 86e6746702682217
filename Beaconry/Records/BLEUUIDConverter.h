#pragma once

#include <optional>

#include <Platform/Bluetooth/BluetoothUuid.h>

namespace beaconry {

/// A beacon service is advertised in two forms that differ only in bit 0 of the UUID's first byte: clear in the
/// connectable form, which is the one configured, and set in the other.
class BLEUUIDConverter {
public:
    static std::optional<platform::BluetoothUuid> deriveNonConnectableFromConnectableServiceUuid(
        const std::optional<platform::BluetoothUuid>& uuid);
    static std::optional<platform::BluetoothUuid> deriveConnectableFromNonConnectableServiceUuid(
        const std::optional<platform::BluetoothUuid>& uuid);
};

}  // namespace beaconry
