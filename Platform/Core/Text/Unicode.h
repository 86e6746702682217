#pragma once

// Texts are UTF-8 in `std::string`. None of these functions depends on the locale, and none fails on invalid UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Values/Bytes.h>

namespace platform {

/// Strict: overlong forms, surrogates and cut sequences are invalid.
bool isValidUtf8(std::string_view text);
std::optional<std::string> decodeUtf8(ByteView bytes);

/// With U+FFFD in place of every invalid sequence.
std::string repairUtf8(std::string_view text);

/// The characters as a reader counts them.
std::size_t graphemeCount(std::string_view text);
std::vector<std::string_view> graphemes(std::string_view text);
std::size_t utf16Length(std::string_view text);

std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

/// By full case folding.
bool equalsIgnoringCase(std::string_view left, std::string_view right);

/// For protocol words such as header names.
bool equalsIgnoringAsciiCase(std::string_view left, std::string_view right);

/// Without the Unicode white space, line ends included, at both ends.
std::string_view trimmed(std::string_view text);

/// Every piece, empty ones included.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);

/// Left to right, never looking into what was put in.
std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement);

}  // namespace platform
