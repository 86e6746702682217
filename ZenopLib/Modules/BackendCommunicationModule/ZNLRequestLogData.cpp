#include <ZenopLib/Modules/BackendCommunicationModule/ZNLRequestLogData.h>

#include <algorithm>

#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/Unicode.h>

namespace zenop {
namespace {

bool isCredential(std::string_view name) {
    constexpr std::string_view credentials[] = {"Authorization", "Cookie", "Set-Cookie"};
    return std::ranges::any_of(credentials, std::bind_front(equalsIgnoringAsciiCase, name));
}

constexpr std::string_view mask = "<redacted>";

/// By the end of its name, in any case: "pin", "newPin", "password", "accessToken", "privateKey".
bool isCredentialField(std::string_view key) {
    constexpr std::string_view endings[] = {"pin", "passcode", "password", "secret", "privatekey", "token"};
    const auto endsWith = [&](std::string_view ending) {
        return key.size() >= ending.size() && equalsIgnoringAsciiCase(key.substr(key.size() - ending.size()), ending);
    };
    return !equalsIgnoringAsciiCase(key, "pageToken") && std::ranges::any_of(endings, endsWith);
}

std::string_view kindOf(const RawResponseObject& object) {
    if (std::holds_alternative<Bytes>(object)) return "data";
    return std::holds_alternative<Image>(object) ? "image" : "(null)";
}

}  // namespace

std::string ZNLRequestStartLogData::description() const {
    return fmt::format("<ZNLRequestStartLogData: request = {}>", textOf(request));
}

std::string ZNLRequestEndLogData::description() const {
    return fmt::format(
        "<ZNLRequestEndLogData: request = {}, response = {}, responseObject = {}, error = {}, elapsedTime = {}>",
        textOf(request), textOf(response), kindOf(responseObject), textOf(error), elapsedTime.count());
}

Dictionary maskingCredentials(const HttpHeaders& headers) {
    Dictionary masked;
    for (const auto& [name, value] : headers.toDictionary()) {
        masked.set(name, isCredential(name) ? Value(mask) : value);
    }
    return masked;
}

Value maskingCredentials(const Value& body) {
    if (const auto* list = body.list()) {
        List masked;
        masked.reserve(list->size());
        for (const auto& element : *list)
            masked.push_back(maskingCredentials(element));
        return masked;
    }
    const auto* dictionary = body.dictionary();
    if (!dictionary) return body;
    Dictionary masked;
    for (const auto& [key, value] : *dictionary) {
        masked.set(key, isCredentialField(key) ? Value(mask) : maskingCredentials(value));
    }
    return masked;
}

bool holdsCredentials(const Value& body) {
    if (const auto* list = body.list())
        return std::ranges::any_of(*list, [](const Value& element) { return holdsCredentials(element); });
    const auto* dictionary = body.dictionary();
    return dictionary && std::ranges::any_of(*dictionary, [](const Dictionary::Entry& entry) {
               return isCredentialField(entry.first) || holdsCredentials(entry.second);
           });
}

}  // namespace zenop
