#pragma once

// All that a model's header needs. Its source includes Coding.h, where the mechanism is explained.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Enumerations/Enumeration.h>
#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Values/Decimal.h>
#include <Platform/Core/Values/Uuid.h>

namespace platform {

class Fields;

/// A plain struct with a function `void describe(Fields&, T&)` beside it.
template <class T>
concept Model = requires(Fields& fields, T& model) { describe(fields, model); };

}  // namespace platform
