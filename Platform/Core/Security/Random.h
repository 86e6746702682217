#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Utilities/Subscription.h>

namespace platform {

/// Fills `buffer` from the system's secure source. Any thread.
Result<> fillRandom(std::span<std::uint8_t> buffer);
Result<Bytes> randomBytes(std::size_t count);

/// Puts `source` in the system's place while the token lives, so that a test can make it fail.
Subscription replaceRandomSource(std::function<Result<>(std::span<std::uint8_t>)> source);

}  // namespace platform
