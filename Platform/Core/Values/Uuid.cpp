#include <Platform/Core/Values/Uuid.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include <unistd.h>

#include <Platform/Core/Values/Bytes.h>

namespace platform {
namespace {

constexpr std::size_t textLength = 36;

constexpr bool isDashPosition(std::size_t position) {
    return position == 8 || position == 13 || position == 18 || position == 23;
}

}  // namespace

Uuid Uuid::random() {
    Uuid uuid;
    if (getentropy(uuid.bytes.data(), uuid.bytes.size()) != 0) {
        throw std::system_error(errno, std::generic_category(), "No randomness for a UUID");
    }
    uuid.bytes[6] = (uuid.bytes[6] & 0x0F) | 0x40;  // version
    uuid.bytes[8] = (uuid.bytes[8] & 0x3F) | 0x80;  // variant
    return uuid;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != textLength) return std::nullopt;
    // Every order of a page carries a few, so the digits go through a table.
    static constexpr auto nibbles = [] {
        std::array<std::int8_t, 256> table{};
        table.fill(-1);
        for (int digit = 0; digit < 10; ++digit)
            table['0' + digit] = static_cast<std::int8_t>(digit);
        for (int digit = 0; digit < 6; ++digit) {
            table['a' + digit] = static_cast<std::int8_t>(10 + digit);
            table['A' + digit] = static_cast<std::int8_t>(10 + digit);
        }
        return table;
    }();
    Uuid uuid;
    std::size_t position = 0;
    int invalid = 0;
    for (std::uint8_t& byte : uuid.bytes) {
        if (isDashPosition(position) && text[position++] != '-') return std::nullopt;
        const int high = nibbles[static_cast<unsigned char>(text[position])];
        const int low = nibbles[static_cast<unsigned char>(text[position + 1])];
        invalid |= high | low;
        byte = static_cast<std::uint8_t>((high & 0xF) << 4 | (low & 0xF));
        position += 2;
    }
    if (invalid < 0) return std::nullopt;
    return uuid;
}

std::string Uuid::toString() const {
    std::string text;
    text.reserve(textLength);
    for (const char digit : encodeHex(bytes)) {
        if (isDashPosition(text.size())) text += '-';
        text += digit;
    }
    return text;
}

}  // namespace platform
