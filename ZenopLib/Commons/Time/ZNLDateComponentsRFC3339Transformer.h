#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Text/Calendar.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The backend's text for a day without a time. Any thread. A model's field uses it through `asCalendarDate`.
struct ZNLDateComponentsRFC3339Transformer {
    /// Year, month and day, when exactly three of the pieces between hyphens are integers. No range is checked.
    static std::optional<DateComponents> dateComponents(std::string_view text);

    /// Unpadded, as in "2024-3-5". Nothing unless year, month and day are all known.
    static std::optional<std::string> string(const DateComponents& components);
};

}  // namespace zenop
