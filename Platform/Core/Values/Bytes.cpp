/*
 * Converts bytes to hexadecimal and Base64 text and back. The encoders accept any bytes, while the
 * decoders give nothing as soon as the length or a character does not fit, so a caller never sees
 * partial output.
 */
#include <Platform/Core/Values/Bytes.h>

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view hexDigits = "0123456789abcdef";
constexpr std::string_view base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string encodeHex(ByteView bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 0xF];
    }
    return text;
}

std::optional<Bytes> decodeHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes bytes(text.size() / 2);
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        const auto byte = decodeHexByte(text.substr(2 * index, 2));
        if (!byte) return std::nullopt;
        bytes[index] = *byte;
    }
    return bytes;
}

std::string encodeBase64(ByteView bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t start = 0; start < bytes.size(); start += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - start);
        std::uint32_t group = 0;
        // A short last group is filled with zero bits, so the shifts below stay the same for one,
        // two or three bytes.
        for (std::size_t index = 0; index < 3; ++index) {
            group = group << 8 | (index < count ? bytes[start + index] : 0);
        }
        for (std::size_t index = 0; index < 4; ++index) {
            // `count` bytes need `count` + 1 digits, and "=" fills the rest: the single byte 0x4D
            // becomes "TQ==".
            text += index <= count ? base64Digits[group >> (18 - 6 * index) & 0x3F] : '=';
        }
    }
    return text;
}

std::optional<Bytes> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // At most two "=" are removed. Any other one fails the digit lookup below.
    text.remove_suffix(text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0);

    Bytes bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (const char character : text) {
        const auto digit = base64Digits.find(character);
        if (digit == std::string_view::npos) return std::nullopt;
        bits = bits << 6 | static_cast<std::uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // The cast keeps the low eight bits, so older bits left in `bits` do no harm. "TQ"
            // supplies 12 bits: the first eight give 0x4D, and the last four are padding that is
            // never written.
            bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
        }
    }
    return bytes;
}

}  // namespace platform
