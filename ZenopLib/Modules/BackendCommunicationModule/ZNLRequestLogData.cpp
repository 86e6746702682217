/*
 * Describes the request log data as text and masks credentials in header fields before they reach
 * a log.
 */
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLRequestLogData.h>

#include <algorithm>

#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/Unicode.h>

namespace zenop {
namespace {

// Header names are case-insensitive in HTTP, so "cookie" must match as well.
bool isCredential(std::string_view name) {
    constexpr std::string_view credentials[] = {"Authorization", "Cookie", "Set-Cookie"};
    return std::ranges::any_of(credentials, std::bind_front(equalsIgnoringAsciiCase, name));
}

// Names just the kind, so a description never holds the content of the answer.
std::string_view kindOf(const RawResponseObject& object) {
    if (std::holds_alternative<Bytes>(object)) return "data";
    return std::holds_alternative<Image>(object) ? "image" : "(null)";
}

}  // namespace

std::string ZNLRequestStartLogData::description() const {
    return fmt::format("<ZNLRequestStartLogData: request = {}>", textOf(request));
}

// Hides the base's method and does not override it: through a ZNLRequestStartLogData reference the
// shorter text is given.
std::string ZNLRequestEndLogData::description() const {
    return fmt::format(
        "<ZNLRequestEndLogData: request = {}, response = {}, responseObject = {}, error = {}, elapsedTime = {}>",
        textOf(request), textOf(response), kindOf(responseObject), textOf(error), elapsedTime.count());
}

Dictionary maskingCredentials(const HttpHeaders& headers) {
    Dictionary masked;
    for (const auto& [name, value] : headers.toDictionary()) {
        // The name stays visible, so a log still tells that the field was there.
        masked.set(name, isCredential(name) ? Value(credentialMask) : value);
    }
    return masked;
}

}  // namespace zenop
