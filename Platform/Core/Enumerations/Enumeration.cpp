#include <Platform/Core/Enumerations/Enumeration.h>

#include <algorithm>

#include <fmt/core.h>

namespace platform {

std::optional<std::string_view> WireNames::name(std::int64_t rawValue) const {
    const auto found = std::ranges::find(cases_, rawValue, &Case::rawValue);
    if (found == cases_.end()) return std::nullopt;
    return found->name;
}

Result<std::int64_t> WireNames::rawValue(std::string_view name) const {
    const auto found = std::ranges::find(cases_, name, &Case::name);
    if (found != cases_.end()) return found->rawValue;
    return Failure(
        Error::described(enumDecodingErrorDomain, 0, fmt::format("Unsupported case: {} for {}", name, typeName_)));
}

Result<std::int64_t> WireNames::rawValue(std::nullopt_t) const {
    if (hasEmptyCase()) return 0;
    return Failure(
        Error::described(enumDecodingErrorDomain, 0, fmt::format("Unsupported case: nil for {}", typeName_)));
}

}  // namespace platform
