#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Errors/Error.h>

namespace beaconry {

/// The domain of pairing failures, with the codes 0 to 14.
inline constexpr std::string_view BeaconryErrorDomain = "BeaconryErrorDomain";

/// The code's fixed message; a code above 14 has the message of code 10.
std::string beaconryErrorMessage(std::int64_t code);

/// The message as localised description, `osError` as underlying error and `reason` as failure reason.
platform::Error beaconryError(std::int64_t code, const std::optional<platform::Error>& osError,
                              const std::optional<std::string>& reason);

}  // namespace beaconry
