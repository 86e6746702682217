#pragma once

// Small operations on texts, bytes, dictionaries and collections that the library shares with its host. Any thread.

#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

std::string znl_add(std::string_view text, std::string_view addition);
bool znl_isCaseInsensitiveEqualToString(std::string_view text, std::string_view other);

/// With a line feed and a tab in place of every character that ends a line.
std::string znl_indentNewLines(std::string_view text);

constexpr bool znl_containsAtLeastOneCharacter(std::string_view text) {
    return !text.empty();
}

/// Nothing for bytes that are not UTF-8.
std::optional<std::string> znl_toString(ByteView bytes);

/// "1.50 KiB"
std::string znl_readableByteSize(std::int64_t byteCount);

/// In upper case. What goes to the backend or into a record is `Uuid::toString`, which is lower case.
std::string znl_UUIDString(const Uuid& uuid);

// These fail for a dictionary that holds what JSON cannot: bytes, or a number that is not finite.
Result<std::string> znl_toJsonString(const Dictionary& dictionary, JsonStyle options = {});
Result<std::string> znl_toPrettyJsonString(const Dictionary& dictionary);

/// Nested dictionaries keep their nulls.
void removeEntriesWithNSNull(Dictionary& dictionary);

/// The element at `index`, if there is one.
template <std::ranges::random_access_range Collection>
std::optional<std::ranges::range_value_t<Collection>> safe(const Collection& collection, std::integral auto index) {
    if (std::cmp_less(index, 0) || std::cmp_greater_equal(index, std::ranges::size(collection))) return std::nullopt;
    return std::ranges::begin(collection)[index];
}

struct ZNLHexStringEncoder {
    /// Two lower-case digits per byte.
    static std::string encode(ByteView bytes) { return encodeHex(bytes); }
};

}  // namespace zenop
