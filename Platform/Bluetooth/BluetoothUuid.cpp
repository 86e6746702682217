#include <Platform/Bluetooth/BluetoothUuid.h>

#include <algorithm>
#include <cctype>

#include <fmt/core.h>

#include <Platform/Core/Values/Bytes.h>

namespace platform {
namespace {

/// 0000xxxx-0000-1000-8000-00805F9B34FB
constexpr std::array<std::uint8_t, 16> base = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                               0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};

std::string upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

std::optional<BluetoothUuid> BluetoothUuid::parse(std::string_view text) {
    if (text.size() == 4 || text.size() == 8) {
        std::uint32_t value = 0;
        for (std::size_t index = 0; index < text.size(); index += 2) {
            const auto byte = decodeHexByte(text.substr(index, 2));
            if (!byte) return std::nullopt;
            value = value << 8 | *byte;
        }
        Uuid uuid{base};
        uuid.bytes[0] = static_cast<std::uint8_t>(value >> 24);
        uuid.bytes[1] = static_cast<std::uint8_t>(value >> 16);
        uuid.bytes[2] = static_cast<std::uint8_t>(value >> 8);
        uuid.bytes[3] = static_cast<std::uint8_t>(value);
        return BluetoothUuid(uuid);
    }
    if (const auto uuid = Uuid::parse(text)) return BluetoothUuid(*uuid);
    return std::nullopt;
}

BluetoothUuid BluetoothUuid::shortUuid(std::uint16_t value) {
    Uuid uuid{base};
    uuid.bytes[2] = static_cast<std::uint8_t>(value >> 8);
    uuid.bytes[3] = static_cast<std::uint8_t>(value);
    return BluetoothUuid(uuid);
}

bool BluetoothUuid::isShort() const {
    return uuid_.bytes[0] == 0 && uuid_.bytes[1] == 0 &&
           std::equal(base.begin() + 4, base.end(), uuid_.bytes.begin() + 4);
}

std::string BluetoothUuid::toString() const {
    if (isShort()) return fmt::format("{:02X}{:02X}", uuid_.bytes[2], uuid_.bytes[3]);
    return upper(uuid_.toString());
}

}  // namespace platform
