#include <ZenopLib/Models/Security/ZNLSecurityCoreError.h>

namespace zenop {
namespace {

constexpr std::string_view remainingRetriesKey = "remainingRetries";

}  // namespace

Error ZNLSecurityCoreError::make(ZNLSecurityCoreErrorCode code, std::optional<Error> cause) {
    return znlErrorWithCode<ZNLSecurityCoreError>(code, {}, std::move(cause));
}

Error ZNLSecurityCoreError::wrongPin(std::uint64_t remainingRetries) {
    return make(ZNLSecurityCoreErrorCode::wrongPin).with(remainingRetriesKey, remainingRetries);
}

std::uint64_t ZNLSecurityCoreError::remainingRetries(const Error& error) {
    return static_cast<std::uint64_t>(error.userInfo()[remainingRetriesKey].integer().value_or(0));
}

}  // namespace zenop
