#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// The same memory as characters. Nothing checks that it is UTF-8: `decodeUtf8` does.
inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes toBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

/// Two lower-case digits per byte.
std::string encodeHex(ByteView bytes);
std::optional<Bytes> decodeHex(std::string_view text);

/// Exactly two hexadecimal digits, in either case.
constexpr std::optional<std::uint8_t> decodeHexByte(std::string_view digits) {
    const auto nibble = [](char digit) {
        if (digit >= '0' && digit <= '9') return digit - '0';
        if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
        if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
        return -1;
    };
    if (digits.size() != 2 || nibble(digits[0]) < 0 || nibble(digits[1]) < 0) return std::nullopt;
    return static_cast<std::uint8_t>(nibble(digits[0]) << 4 | nibble(digits[1]));
}

/// The standard alphabet, padded, on one line.
std::string encodeBase64(ByteView bytes);

/// Strict: white space, other characters or missing padding give nothing.
std::optional<Bytes> decodeBase64(std::string_view text);

}  // namespace platform
