#include <Platform/Core/Values/Uuid.h>

#include <cerrno>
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
    Uuid uuid;
    std::size_t position = 0;
    for (std::uint8_t& byte : uuid.bytes) {
        if (isDashPosition(position) && text[position++] != '-') return std::nullopt;
        const auto value = decodeHexByte({text.data() + position, 2});
        if (!value) return std::nullopt;
        byte = *value;
        position += 2;
    }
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
