/*
 * Binds the placeholders to their JSON keys and turns them into a map from token to display text.
 * The `wireNames` tables pair the style enums with their wire texts, and the `platformStyle`
 * overloads translate those enums for the platform's formatters. `mappedValues` brings it
 * together: it walks dates, numbers and texts into one map, so under a shared name the later kind
 * wins. Dates each get a formatter of their own, while all numbers go through the one formatter
 * that was handed in.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLVariablePlaceHolders.h>

#include <algorithm>

#include <Platform/Core/Text/DateFormatter.h>
#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {
namespace {

// The name is used as it stands: "PRICE" gives "@PRICE@", and "price" gives a different token.
std::string tokenFor(std::string_view name) {
    std::string token = "@";
    token.append(name);
    return token + '@';
}

// Both the zero value `none` and the explicit `noStyle` end in the default branch, so the two give
// the same output.
DateStyle platformStyle(ZNLDateValuePlaceholderDateStyle style) {
    switch (style) {
        case ZNLDateValuePlaceholderDateStyle::long_: return DateStyle::long_;
        case ZNLDateValuePlaceholderDateStyle::medium: return DateStyle::medium;
        case ZNLDateValuePlaceholderDateStyle::short_: return DateStyle::short_;
        default: return DateStyle::none;
    }
}

DateStyle platformStyle(ZNLDateValuePlaceholderTimeStyle style) {
    switch (style) {
        case ZNLDateValuePlaceholderTimeStyle::medium: return DateStyle::medium;
        case ZNLDateValuePlaceholderTimeStyle::short_: return DateStyle::short_;
        default: return DateStyle::none;
    }
}

NumberStyle platformStyle(ZNLNumberValuePlaceholderStyle style) {
    switch (style) {
        case ZNLNumberValuePlaceholderStyle::currency: return NumberStyle::currency;
        case ZNLNumberValuePlaceholderStyle::decimal: return NumberStyle::decimal;
        case ZNLNumberValuePlaceholderStyle::percent: return NumberStyle::percent;
        default: return NumberStyle::none;
    }
}

/// ICU takes up to 999 fraction digits; a count from outside is kept within what it can do.
int fractionDigits(std::int64_t count) {
    // Clamping comes before the narrowing cast. Cast first, a count of 4294967298 would wrap to 2;
    // this way it becomes 340, and -3 becomes 0.
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, 340));
}

// Lets a missing list be looped over like an empty one. The result is a reference, either into the
// argument or to the shared empty vector, so the argument must outlive its use.
template <class T>
const std::vector<T>& listOf(const std::optional<std::vector<T>>& list) {
    static const std::vector<T> none;
    return list ? *list : none;
}

}  // namespace

const WireNames& wireNames(ZNLDateValuePlaceholderDateStyle) {
    using enum ZNLDateValuePlaceholderDateStyle;
    // Built once, on the first call; the unnamed parameter only selects the overload. `none` has
    // no entry, so the text "NONE" stands for `noStyle` alone.
    static const WireNames names("ZNLDateValuePlaceholderDateStyle",
                                 {{long_, "LONG"}, {medium, "MEDIUM"}, {noStyle, "NONE"}, {short_, "SHORT"}});
    return names;
}

const WireNames& wireNames(ZNLDateValuePlaceholderTimeStyle) {
    using enum ZNLDateValuePlaceholderTimeStyle;
    static const WireNames names("ZNLDateValuePlaceholderTimeStyle",
                                 {{medium, "MEDIUM"}, {noStyle, "NONE"}, {short_, "SHORT"}});
    return names;
}

const WireNames& wireNames(ZNLNumberValuePlaceholderStyle) {
    using enum ZNLNumberValuePlaceholderStyle;
    static const WireNames names(
        "ZNLNumberValuePlaceholderStyle",
        {{currency, "CURRENCY"}, {decimal, "DECIMAL"}, {noStyle, "NONE"}, {percent, "PERCENT"}});
    return names;
}

void describe(Fields& fields, ZNLDateValuePlaceholder& placeholder) {
    fields.type("ZNLDateValuePlaceholder");
    fields.defaulted("dateStyle", placeholder.dateStyle);
    fields.defaulted("timeStyle", placeholder.timeStyle);
    fields.defaulted("value", placeholder.value);
    fields.optional("name", placeholder.name);
}

void describe(Fields& fields, ZNLNumberValuePlaceholder& placeholder) {
    fields.type("ZNLNumberValuePlaceholder");
    fields.defaulted("maximumFractionDigits", placeholder.maximumFractionDigits);
    fields.defaulted("minimumFractionDigits", placeholder.minimumFractionDigits);
    fields.defaulted("style", placeholder.style);
    fields.optional("currencyCode", placeholder.currencyCode);
    fields.optional("name", placeholder.name);
    // `asMoney` rounds the value on reading, so a larger number of fraction digits can only add
    // zeros: 1.239 is held as 1.24.
    fields.optional("value", placeholder.value, asMoney);
}

void describe(Fields& fields, ZNLStringValuePlaceholder& placeholder) {
    fields.type("ZNLStringValuePlaceholder");
    fields.ifPresent("name", placeholder.name);
    fields.ifPresent("value", placeholder.value);
}

void describe(Fields& fields, ZNLVariablePlaceHolders& placeholders) {
    fields.type("ZNLVariablePlaceHolders");
    fields.ifPresent("dateValues", placeholders.dateValues);
    fields.ifPresent("numberValues", placeholders.numberValues);
    fields.ifPresent("stringValues", placeholders.stringValues);
}

// `numberFormatter` must not be null, because `mappedValues` dereferences it for each number that
// has a name and a value.
ZNLVariablePlaceHoldersFormater::ZNLVariablePlaceHoldersFormater(ZNLVariablePlaceHolders variablePlaceHolders,
                                                                 std::shared_ptr<NumberFormatter> numberFormatter)
    : variablePlaceHolders_(std::move(variablePlaceHolders)), numberFormatter_(std::move(numberFormatter)) {}

std::map<std::string, std::string> ZNLVariablePlaceHoldersFormater::mappedValues() const {
    std::map<std::string, std::string> values;
    for (const ZNLDateValuePlaceholder& date : listOf(variablePlaceHolders_.dateValues)) {
        // Without a name there is no token to map, so the entry is passed over.
        if (!date.name) continue;
        const DateFormatter formatter{.dateStyle = platformStyle(date.dateStyle),
                                      .timeStyle = platformStyle(date.timeStyle)};
        values.insert_or_assign(tokenFor(*date.name), formatter.format(Date(Seconds(date.value))));
    }
    for (const ZNLNumberValuePlaceholder& number : listOf(variablePlaceHolders_.numberValues)) {
        if (!number.name || !number.value) continue;
        NumberFormatter& formatter = *numberFormatter_;
        formatter.style = platformStyle(number.style);
        // Assigned even when empty, so that the code of an earlier number does not carry over to
        // this one.
        formatter.currencyCode = number.currencyCode;
        // A formatter takes the maximum first and then the minimum, which raises a lower maximum to itself.
        const int minimumFractionDigits = fractionDigits(number.minimumFractionDigits);
        // With a maximum of 0 and a minimum of 2, both end up as 2; with 5 and 1 they stay as they
        // are.
        formatter.maximumFractionDigits = std::max(fractionDigits(number.maximumFractionDigits), minimumFractionDigits);
        formatter.minimumFractionDigits = minimumFractionDigits;
        std::string text = formatter.format(*number.value);
        // Skipping leaves the map untouched, so a text that an earlier date or number gave this
        // token stays in place.
        if (text.empty()) continue;
        values.insert_or_assign(tokenFor(*number.name), std::move(text));
    }
    for (const ZNLStringValuePlaceholder& text : listOf(variablePlaceHolders_.stringValues)) {
        if (!text.name) continue;
        // A present but empty value is still mapped, to an empty text. Only a missing value takes
        // the token out, for example one set by a date of the same name, and a later text entry
        // can put it back.
        if (text.value) {
            values.insert_or_assign(tokenFor(*text.name), *text.value);
        } else {
            values.erase(tokenFor(*text.name));
        }
    }
    return values;
}

}  // namespace zenop
