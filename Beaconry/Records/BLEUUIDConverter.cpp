/*
 * Converts a service UUID between its two advertised forms by rewriting the first byte of its
 * text; both directions share one helper and differ in the bit value they pass.
 */
#include <Beaconry/Records/BLEUUIDConverter.h>

#include <fmt/format.h>

#include <Platform/Core/Values/Bytes.h>

namespace beaconry {
namespace {

// Setting turns a leading A4 into A5 and clearing turns A5 back into A4; a UUID already in the
// wanted form comes out unchanged. An absent UUID or an undecodable first byte gives nullopt.
std::optional<platform::BluetoothUuid> withFirstBit(const std::optional<platform::BluetoothUuid>& uuid, bool set) {
    if (!uuid) return std::nullopt;
    const std::string text = uuid->toString();
    const auto first = platform::decodeHexByte(std::string_view(text).substr(0, 2));
    if (!first) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(set ? *first | 0x01 : *first & 0xFE);
    return platform::BluetoothUuid::parse(fmt::format("{:02X}{}", byte, text.substr(2)));
}

}  // namespace

std::optional<platform::BluetoothUuid> BLEUUIDConverter::deriveNonConnectableFromConnectableServiceUuid(
    const std::optional<platform::BluetoothUuid>& uuid) {
    return withFirstBit(uuid, true);
}

std::optional<platform::BluetoothUuid> BLEUUIDConverter::deriveConnectableFromNonConnectableServiceUuid(
    const std::optional<platform::BluetoothUuid>& uuid) {
    return withFirstBit(uuid, false);
}

}  // namespace beaconry
