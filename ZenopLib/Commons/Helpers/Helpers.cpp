#include <ZenopLib/Commons/Helpers/Helpers.h>

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include <Platform/Core/Text/Unicode.h>

namespace zenop {
namespace {

bool isJson(const Value& value);

bool holdsOnlyJson(const Dictionary& dictionary) {
    return std::ranges::all_of(dictionary, isJson, &Dictionary::Entry::second);
}

bool isJson(const Value& value) {
    if (const List* list = value.list()) return std::ranges::all_of(*list, isJson);
    if (const Dictionary* dictionary = value.dictionary()) return holdsOnlyJson(*dictionary);
    if (const auto number = value.real()) return std::isfinite(*number);
    return !value.bytes();
}

}  // namespace

std::string znl_add(std::string_view text, std::string_view addition) {
    return std::string(text).append(addition);
}

bool znl_isCaseInsensitiveEqualToString(std::string_view text, std::string_view other) {
    return equalsIgnoringCase(text, other);
}

std::string znl_indentNewLines(std::string_view text) {
    std::string indented(text);
    // The line feed goes first, since each replacement brings one.
    for (const std::string_view lineEnd : {"\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"}) {
        indented = replaceAll(indented, lineEnd, "\n\t");
    }
    return indented;
}

std::optional<std::string> znl_toString(ByteView bytes) {
    return decodeUtf8(bytes);
}

std::string znl_readableByteSize(std::int64_t byteCount) {
    static constexpr std::string_view units[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB", "ZiB", "YiB"};
    constexpr double step = 1024;

    auto size = static_cast<double>(byteCount);
    std::size_t unit = 0;
    for (; std::abs(size) >= step; ++unit) {
        size /= step;
    }
    return fmt::format("{:4.2f} {}", size, units[unit]);
}

std::string znl_UUIDString(const Uuid& uuid) {
    return toUpper(uuid.toString());
}

Result<std::string> znl_toJsonString(const Dictionary& dictionary, JsonStyle options) {
    if (!holdsOnlyJson(dictionary)) {
        return Failure(decodingError(DecodingFailure::dataCorrupted, "The dictionary holds a value that is not JSON."));
    }
    return writeJson(dictionary, options);
}

Result<std::string> znl_toPrettyJsonString(const Dictionary& dictionary) {
    return znl_toJsonString(dictionary, {.pretty = true});
}

void removeEntriesWithNSNull(Dictionary& dictionary) {
    std::vector<Dictionary::Entry> entries(dictionary.begin(), dictionary.end());
    std::erase_if(entries, [](const Dictionary::Entry& entry) { return entry.second.isNull(); });
    dictionary = Dictionary(std::move(entries));
}

}  // namespace zenop
