/*
 * Converts calendar days between JSON text and DateComponents.
 */
#include <ZenopLib/Commons/Coding/Coding.h>

#include <ZenopLib/Commons/Time/ZNLDateComponentsRFC3339Transformer.h>

namespace zenop {

constexpr Conversion<std::optional<DateComponents>> asCalendarDate{
    [](const JsonReader& json) -> Result<std::optional<DateComponents>> {
        // Only JSON that is not a text is an error here; the transformer's result is passed on as
        // it is.
        const auto text = json.text();
        if (!text) return Failure(text.error());
        return ZNLDateComponentsRFC3339Transformer::dateComponents(*text);
    },
    [](const std::optional<DateComponents>& day) {
        // An absent day is written as an empty Value.
        return day ? Value(ZNLDateComponentsRFC3339Transformer::string(*day)) : Value();
    },
};

}  // namespace zenop
