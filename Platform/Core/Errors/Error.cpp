/*
 * Keeps each error as one immutable record on the heap. Copies of an error share its record, and
 * adding user information builds a new record, so an error already handed out never changes. Class
 * tests climb from the error's class through its bases, and the texts are put together from the
 * user information when asked for.
 */
#include <Platform/Core/Errors/Error.h>

#include <system_error>

#include <fmt/core.h>

namespace platform {

struct Error::Details {
    // A reference, so the class must outlive every error made with it, as a static `errorClass`
    // member does.
    const ErrorClass& errorClass;
    std::string domain;
    int code;
    Dictionary userInfo;
    // An error can hold another by value because `Error` itself is only a pointer to its record.
    std::optional<Error> cause;
};

Error::Error(std::string_view domain, int code, Dictionary userInfo, std::optional<Error> cause)
    : Error(plainClass, domain, code, std::move(userInfo), std::move(cause)) {}

Error::Error(const ErrorClass& errorClass, std::string_view domain, int code, Dictionary userInfo,
             std::optional<Error> cause)
    : details_(std::make_shared<Details>(
          Details{errorClass, std::string(domain), code, std::move(userInfo), std::move(cause)})) {}

Error Error::described(std::string_view domain, int code, std::string description) {
    return Error(domain, code).with(localizedDescriptionKey, std::move(description));
}

Error Error::posix(int errorNumber, std::string_view whatFailed) {
    // ENOENT with "Cannot open /a" reads "Cannot open /a: No such file or directory".
    return described(posixErrorDomain, errorNumber,
                     fmt::format("{}: {}", whatFailed, std::generic_category().message(errorNumber)));
}

// There is no move, so that no error is ever empty.
Error::Error(const Error&) = default;
Error& Error::operator=(const Error&) = default;
Error::~Error() = default;

const ErrorClass& Error::errorClass() const {
    return details_->errorClass;
}

const std::string& Error::domain() const {
    return details_->domain;
}

int Error::code() const {
    return details_->code;
}

const Dictionary& Error::userInfo() const {
    return details_->userInfo;
}

std::optional<Error> Error::cause() const {
    return details_->cause;
}

bool Error::isKindOf(const ErrorClass& wanted) const {
    for (const ErrorClass* candidate = &errorClass(); candidate; candidate = candidate->base) {
        // Names are compared, not addresses, so two classes with the same name count as one.
        if (candidate->name == wanted.name) return true;
    }
    // Every error is of the plain class, even when its chain of bases ends without naming it, as
    // one from `ZNLOrderError` to `ZNLError` may.
    return wanted.name == plainClass.name;
}

Error Error::with(std::string_view key, Value value) const {
    Dictionary extended = userInfo();
    extended.set(key, std::move(value));
    return {errorClass(), domain(), code(), std::move(extended), cause()};
}

std::string Error::localizedDescription() const {
    if (auto description = userInfo()[localizedDescriptionKey].text()) return *description;
    // With neither a description nor a reason, code 2 in `posixErrorDomain` gives "The operation
    // could not be completed. (POSIXErrorDomain error 2.)".
    return "The operation could not be completed. " +
           localizedFailureReason().value_or(fmt::format("({} error {}.)", domain(), code()));
}

std::optional<std::string> Error::localizedFailureReason() const {
    return userInfo()[localizedFailureReasonKey].text();
}

std::string Error::description() const {
    std::string text = fmt::format("{} Domain={} Code={}", errorClass().name, domain(), code());
    for (const auto& [key, value] : userInfo()) {
        const bool isProse =
            key == localizedDescriptionKey || key == localizedFailureReasonKey || key == debugDescriptionKey;
        // An entry with the key "body" adds just " +body", so its value stays out of the log.
        text += isProse ? fmt::format(" \"{}\"", value.description()) : fmt::format(" +{}", key);
    }
    if (details_->cause) text += fmt::format(" (caused by {})", details_->cause->description());
    return text;
}

bool Error::operator==(const Error& other) const {
    // Comparing the causes comes back to this operator, so the whole chain has to match; two
    // absent causes are equal.
    return errorClass().name == other.errorClass().name && domain() == other.domain() && code() == other.code() &&
           userInfo() == other.userInfo() && details_->cause == other.details_->cause;
}

}  // namespace platform
