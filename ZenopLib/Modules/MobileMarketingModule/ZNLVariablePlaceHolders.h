#pragma once

// The named dates, numbers and texts that a campaign message brings for its own placeholders, and their display texts.

#include <map>
#include <memory>

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Text/NumberFormatter.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

enum class ZNLDateValuePlaceholderDateStyle { none = 0, long_ = 1, medium = 2, noStyle = 3, short_ = 4 };
enum class ZNLDateValuePlaceholderTimeStyle { none = 0, medium = 1, noStyle = 2, short_ = 3 };
enum class ZNLNumberValuePlaceholderStyle { none = 0, currency = 1, decimal = 2, noStyle = 3, percent = 4 };

const WireNames& wireNames(ZNLDateValuePlaceholderDateStyle);
const WireNames& wireNames(ZNLDateValuePlaceholderTimeStyle);
const WireNames& wireNames(ZNLNumberValuePlaceholderStyle);

struct ZNLDateValuePlaceholder {
    ZNLDateValuePlaceholderDateStyle dateStyle{};
    ZNLDateValuePlaceholderTimeStyle timeStyle{};
    /// Whole seconds since 1970.
    std::int64_t value = 0;
    std::optional<std::string> name;
};
void describe(Fields& fields, ZNLDateValuePlaceholder& placeholder);

struct ZNLNumberValuePlaceholder {
    std::int64_t maximumFractionDigits = 0;
    std::int64_t minimumFractionDigits = 0;
    ZNLNumberValuePlaceholderStyle style{};
    /// ISO 4217, for the currency style.
    std::optional<std::string> currencyCode;
    std::optional<std::string> name;
    /// Rounded to two places when read.
    std::optional<Decimal> value;
};
void describe(Fields& fields, ZNLNumberValuePlaceholder& placeholder);

struct ZNLStringValuePlaceholder {
    std::optional<std::string> name;
    std::optional<std::string> value;
};
void describe(Fields& fields, ZNLStringValuePlaceholder& placeholder);

struct ZNLVariablePlaceHolders {
    std::optional<std::vector<ZNLDateValuePlaceholder>> dateValues;
    std::optional<std::vector<ZNLNumberValuePlaceholder>> numberValues;
    std::optional<std::vector<ZNLStringValuePlaceholder>> stringValues;
};
void describe(Fields& fields, ZNLVariablePlaceHolders& placeholders);

/// Maps each placeholder's token ("@NAME@") to its text in the user's locale and zone. One that shares its number
/// formatter with another must not map at the same time as that one.
class ZNLVariablePlaceHoldersFormater {
public:
    ZNLVariablePlaceHoldersFormater(ZNLVariablePlaceHolders variablePlaceHolders,
                                    std::shared_ptr<NumberFormatter> numberFormatter);

    /// Dates, then numbers, then texts; a later entry for a token replaces an earlier one, and a text placeholder
    /// without a value removes it. The formatter is set anew for every number.
    std::map<std::string, std::string> mappedValues() const;

    const ZNLVariablePlaceHolders& variablePlaceHolders() const { return variablePlaceHolders_; }
    const std::shared_ptr<NumberFormatter>& numberFormatter() const { return numberFormatter_; }

private:
    ZNLVariablePlaceHolders variablePlaceHolders_;
    std::shared_ptr<NumberFormatter> numberFormatter_;
};

}  // namespace zenop
