#include <Platform/Core/Json/Credentials.h>

#include <algorithm>
#include <array>

#include <Platform/Core/Text/Unicode.h>

namespace platform {

bool isCredentialKey(std::string_view key) {
    constexpr std::array<std::string_view, 6> endings = {"pin",    "passcode",   "password",
                                                         "secret", "privatekey", "token"};
    const auto endsWith = [&](std::string_view ending) {
        return key.size() >= ending.size() && equalsIgnoringAsciiCase(key.substr(key.size() - ending.size()), ending);
    };
    return !equalsIgnoringAsciiCase(key, "pageToken") && std::ranges::any_of(endings, endsWith);
}

Value maskingCredentialFields(const Value& json, std::string_view mask) {
    if (const auto* list = json.list()) {
        List masked;
        masked.reserve(list->size());
        for (const auto& element : *list)
            masked.push_back(maskingCredentialFields(element, mask));
        return masked;
    }
    const auto* dictionary = json.dictionary();
    if (!dictionary) return json;
    Dictionary masked;
    for (const auto& [key, value] : *dictionary) {
        masked.set(key, isCredentialKey(key) ? Value(mask) : maskingCredentialFields(value, mask));
    }
    return masked;
}

bool holdsCredentialFields(const Value& json) {
    if (const auto* list = json.list()) return std::ranges::any_of(*list, holdsCredentialFields);
    const auto* dictionary = json.dictionary();
    return dictionary && std::ranges::any_of(*dictionary, [](const Dictionary::Entry& entry) {
               return isCredentialKey(entry.first) || holdsCredentialFields(entry.second);
           });
}

}  // namespace platform
