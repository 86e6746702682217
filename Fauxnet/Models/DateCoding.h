#pragma once

#include <Fauxnet/Commons/Prelude.h>
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/DateFormatter.h>

namespace fauxnet {

/// A date field, required or not, that crosses the wire as the text of the formatter that `formatter` makes:
///
///     fields.ifPresent("birthdate", user.birthdate, asFormattedDate<birthdateFormatter>);
template <DateFormatter (*formatter)()>
inline constexpr Conversion<Date> asFormattedDate{
    [](const JsonReader& json) -> Result<Date> {
        const auto text = json.text();
        if (!text) return Failure(text.error());
        if (const auto date = formatter().parse(*text)) return *date;
        return Failure(
            decodingError(DecodingFailure::dataCorrupted, "Date string does not match format expected by formatter."));
    },
    [](const Date& date) { return Value(formatter().format(date)); },
};

}  // namespace fauxnet
