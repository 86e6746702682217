/*
 * Finds credentials in a JSON value by the names of its keys, and copies such a value with a mask
 * in their place. Both walks share one key test, so they agree on what counts, and both keep their
 * own stack on the heap instead of recursing. The input is only read through pointers, and the
 * masked copy is built from the leaves up.
 */
#include <Platform/Core/Json/Credentials.h>

#include <algorithm>
#include <array>
#include <vector>

#include <Platform/Core/Text/Unicode.h>

namespace platform {

bool isCredentialKey(std::string_view key) {
    constexpr std::array<std::string_view, 6> endings = {"pin",    "passcode",   "password",
                                                         "secret", "privatekey", "token"};
    const auto endsWith = [&](std::string_view ending) {
        // The size check comes first because the subtraction would wrap for a shorter key. For
        // "newPin" and "pin", the text from 6 - 3 = 3 on is "Pin", which matches.
        return key.size() >= ending.size() && equalsIgnoringAsciiCase(key.substr(key.size() - ending.size()), ending);
    };
    return !equalsIgnoringAsciiCase(key, "pageToken") && std::ranges::any_of(endings, endsWith);
}

Value maskingCredentialFields(const Value& json, std::string_view mask) {
    // A level at a time, so that no depth exhausts the stack: each collection is made once its elements are.
    struct Level {
        const Value* source;
        std::size_t next = 0;
        List elements;
        std::vector<Dictionary::Entry> entries;
    };
    std::vector<Level> levels;
    Value result;
    // Hands a finished value to the innermost open collection, or makes it the result when none is
    // open.
    const auto made = [&](Value value) {
        if (levels.empty()) {
            result = std::move(value);
        } else if (levels.back().source->list()) {
            levels.back().elements.push_back(std::move(value));
        } else {
            levels.back().entries.back().second = std::move(value);
        }
    };
    const auto begin = [&](const Value& value) {
        if (value.list() || value.dictionary()) {
            levels.push_back({&value});
        } else {
            made(value);
        }
    };
    begin(json);
    while (!levels.empty()) {
        Level& level = levels.back();
        if (const List* list = level.source->list()) {
            if (level.next < list->size()) {
                // This may grow `levels` and leave `level` dangling, so the index advances
                // beforehand and nothing touches `level` afterwards.
                begin((*list)[level.next++]);
                continue;
            }
            Value masked(std::move(level.elements));
            // The pop must precede `made`, which would otherwise put the list into its own level
            // instead of its parent's.
            levels.pop_back();
            made(std::move(masked));
            continue;
        }
        const Dictionary& dictionary = *level.source->dictionary();
        if (level.next < dictionary.size()) {
            const auto& [key, value] = dictionary.begin()[level.next++];
            // The entry goes in with an empty value first, since `made` fills the last one,
            // perhaps many rounds later.
            level.entries.emplace_back(key, Value());
            if (isCredentialKey(key)) {
                // Whatever the value is, even an object or null, the mask replaces it whole and
                // nothing below it is visited.
                made(Value(mask));
            } else {
                begin(value);
            }
            continue;
        }
        Value masked(Dictionary(std::move(level.entries)));
        levels.pop_back();
        made(std::move(masked));
    }
    return result;
}

bool holdsCredentialFields(const Value& json) {
    std::vector<const Value*> pending{&json};
    while (!pending.empty()) {
        const Value& value = *pending.back();
        pending.pop_back();
        if (const auto* list = value.list()) {
            for (const Value& element : *list) {
                pending.push_back(&element);
            }
        } else if (const auto* dictionary = value.dictionary()) {
            for (const auto& [key, entry] : *dictionary) {
                // The key alone decides, so the value is not looked at.
                if (isCredentialKey(key)) return true;
                pending.push_back(&entry);
            }
        }
    }
    return false;
}

}  // namespace platform
