#pragma once

// All that the source of a wire model needs: `Fields` and the library's conversions.
//
//     fields.required("amount", coupon.amount, asMoney);
//     fields.ifPresent("validUntil", coupon.validUntil, asCalendarDate);

#include <optional>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Calendar.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Commons/Money/MoneyCoding.h>

namespace zenop {

/// A day as the text "2024-3-5". A text that is no such date leaves the field absent, without an error.
extern const Conversion<std::optional<DateComponents>> asCalendarDate;

}  // namespace zenop
