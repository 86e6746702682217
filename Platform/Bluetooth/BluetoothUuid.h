#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Values/Uuid.h>

namespace platform {

/// The name of a Bluetooth service, characteristic or descriptor: 16 bits that stand for a UUID of the Bluetooth base,
/// or any 128 bits. Both forms of one name are equal. Its text is in upper case: "F000", or the canonical 8-4-4-4-12
/// form when it is not short.
class BluetoothUuid {
public:
    /// "F000", "0000F000", or the canonical form, in either case.
    static std::optional<BluetoothUuid> parse(std::string_view text);

    static BluetoothUuid shortUuid(std::uint16_t value);
    explicit BluetoothUuid(const Uuid& uuid) : uuid_(uuid) {}
    BluetoothUuid() = default;

    /// The 128 bits, those of the base for a short name.
    const Uuid& uuid() const { return uuid_; }

    /// Whether it is a 16-bit name of the base.
    bool isShort() const;

    std::string toString() const;

    auto operator<=>(const BluetoothUuid&) const = default;

private:
    Uuid uuid_;
};

}  // namespace platform

template <>
struct std::hash<platform::BluetoothUuid> {
    std::size_t operator()(const platform::BluetoothUuid& uuid) const { return hash<platform::Uuid>()(uuid.uuid()); }
};
