/*
 * Maps the user's record to JSON, where every field may be absent. Most fields use their type's
 * own coding; the two dates and the limit amount pass a conversion, because their wire form needs
 * a fixed pattern or a range check.
 */
#include <Fauxnet/Models/VRXUserInformation.h>

#include <cmath>

#include <fmt/core.h>

#include <Fauxnet/Models/DateCoding.h>

namespace fauxnet {
namespace {

constexpr std::string_view dateLocale = "de_CH_POSIX";

// The pattern has no zone, so the day written depends on the formatter's time zone: one instant
// can fall on different birthdates in two zones.
DateFormatter birthdateFormatter() {
    return {.pattern = "yyyy-MM-dd", .locale = Locale(dateLocale)};
}

// Four digits of fraction and an offset follow the time, as in 2024-03-05T14:07:09.1230+01:00. The
// quotes make the T a literal.
DateFormatter registrationDateFormatter() {
    return {.pattern = "yyyy-MM-dd'T'HH:mm:ss.SSSSZZZZZ", .locale = Locale(dateLocale)};
}

constexpr Conversion<float> asFloat{
    [](const JsonReader& json) -> Result<float> {
        const auto real = json.real();
        if (!real) return Failure(real.error());
        // A JSON number may exceed what a float holds: 1e39 becomes infinity here and is refused.
        // A tiny one such as 1e-50 becomes 0 and passes.
        if (const auto number = static_cast<float>(*real); std::isfinite(number)) return number;
        return Failure(decodingError(DecodingFailure::dataCorrupted, "The number is out of range."));
    },
    // By way of its shortest digits, since widening would write 0.1 as 0.10000000149011612.
    [](const float& number) { return Value(Decimal::parsePrefix(fmt::format("{}", number)).toDouble()); },
};

}  // namespace

void describe(Fields& fields, VRXUserInformation& user) {
    fields.type("VRXUserInformation");
    fields.ifPresent("addedValueServicesEnabled", user.addedValueServicesEnabled);
    fields.ifPresent("birthdate", user.birthdate, asFormattedDate<birthdateFormatter>);
    fields.ifPresent("firstName", user.firstName);
    fields.ifPresent("lastName", user.lastName);
    fields.ifPresent("paymentConfirmationLimitAmount", user.paymentConfirmationLimitAmount, asFloat);
    fields.ifPresent("paymentConfirmationLimitCurrency", user.paymentConfirmationLimitCurrency);
    fields.ifPresent("authenticationLevel", user.authenticationLevel);
    fields.ifPresent("agbVersion", user.agbVersion);
    fields.ifPresent("registrationDate", user.registrationDate, asFormattedDate<registrationDateFormatter>);
    fields.ifPresent("zenopFinancialAccountId", user.zenopFinancialAccountId);
}

}  // namespace fauxnet
