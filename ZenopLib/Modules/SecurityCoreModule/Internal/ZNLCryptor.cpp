#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLCryptor.h>

#include <algorithm>
#include <functional>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Text/Format.h>

namespace zenop {
namespace {

int codeOf(std::string_view type) {
    return static_cast<int>(std::hash<std::string_view>()(type));
}

}  // namespace

bool ZNLCryptoError::errorContainsErrors(const ZNLCryptoError* collector) {
    return collector && !collector->errors_.empty();
}

bool ZNLCryptoError::containsErrorType(const ZNLCryptoError* collector, std::string_view type,
                                       const ErrorClass& entryClass) {
    return collector && std::ranges::any_of(collector->errors_, [&](const Error& entry) {
               return entry.code() == codeOf(type) && entry.userInfo()["class"].text() == entryClass.name;
           });
}

std::optional<Error> ZNLCryptoError::first() const {
    if (errors_.empty()) return std::nullopt;
    return errors_.front();
}

void ZNLCryptoError::addErrorWithType(std::string_view type, const ErrorClass& entryClass) {
    errors_.emplace_back(Application::bundle().identifier, codeOf(type),
                         Dictionary{{"class", entryClass.name}, {"errorType", type}});
}

void ZNLCryptoError::appendErrorsFromError(const ZNLCryptoError& other) {
    // A copy, since `other` may be this collector.
    const std::vector<Error> entries = other.errors_;
    errors_.insert(errors_.end(), entries.begin(), entries.end());
}

std::string ZNLCryptoError::description() const {
    std::string text = "Errors:";
    for (const Error& entry : errors_) {
        text += fmt::format("\n[{}:{}]", entry.userInfo()["class"], entry.userInfo()["errorType"]);
    }
    return errors_.empty() ? text + " 0 Errors" : text;
}

std::nullopt_t recordFailure(ZNLCryptoError* collector, std::string_view type) {
    if (collector) collector->addErrorWithType(type, ZNLCryptorError::errorClass);
    return std::nullopt;
}

}  // namespace zenop
