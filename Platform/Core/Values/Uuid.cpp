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
    // Where each byte's two digits begin, past the dashes.
    static constexpr auto starts = [] {
        std::array<std::uint8_t, 16> all{};
        std::size_t position = 0;
        for (std::uint8_t& start : all) {
            if (isDashPosition(position)) ++position;
            start = static_cast<std::uint8_t>(position);
            position += 2;
        }
        return all;
    }();
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
    Uuid uuid;
    int invalid = 0;
    for (std::size_t index = 0; index < starts.size(); ++index) {
        const int high = nibbles[static_cast<unsigned char>(text[starts[index]])];
        const int low = nibbles[static_cast<unsigned char>(text[starts[index] + 1u])];
        invalid |= high | low;
        uuid.bytes[index] = static_cast<std::uint8_t>((high & 0xF) << 4 | (low & 0xF));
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
