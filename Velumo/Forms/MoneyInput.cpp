/*
 * Turns typed text into a money amount and back, in the current locale. Text first passes
 * amountCharacters(), which drops the currency code and whatever else is no digit, sign or
 * separator, and then MoneyFormatter::decimal(), which reads the rest as a number; the rules and
 * the published amount take this path through readAmount(). MoneyInputFieldFormatting keeps the
 * last accepted text in previousText_: an edit either replaces it or gets it back. The row item
 * creates one formatting, shares it with its base class and its rules, and writes the amount
 * whenever the text is assigned.
 */
#include <Velumo/Forms/MoneyInput.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <QString>
#include <fmt/format.h>

#include <Platform/Core/Text/Locale.h>
#include <Platform/Core/Text/NumberFormatter.h>
#include <Platform/Core/Text/Regex.h>
#include <Platform/Core/Text/Unicode.h>
#include <Velumo/Forms/Internal/FormsPrelude.h>

namespace velumo {

using platform::Decimal;

namespace {

// Is no amount character, so it drops out together with the currency code when the shown text is
// read again.
constexpr std::string_view noBreakSpace = "\u00A0";
constexpr std::size_t rowIntegerDigits = 6;

// Made anew for each call, so it follows a change of the current locale. At least one integer
// digit makes a half "0.50" rather than ".50".
platform::NumberFormatter amountFormatter() {
    platform::NumberFormatter formatter;
    formatter.style = platform::NumberStyle::decimal;
    formatter.locale = platform::Locale::current();
    formatter.minimumFractionDigits = 2;
    formatter.maximumFractionDigits = 2;
    formatter.minimumIntegerDigits = 1;
    return formatter;
}

/// How the locale writes the digits and the minus sign of a number: "0" to "9" and "-" in most locales. Made once for
/// each locale in turn, since every keystroke asks.
struct LocaleNumerals {
    /// Zero first.
    std::array<std::string, 10> digits;
    /// Its own minus sign where it writes one other than "-" (such as U+2212), else empty.
    std::string minusSign;
    /// What the amount characters of a text are in this locale.
    std::optional<platform::Regex> amountPattern;
};

// Writes each code point as a hexadecimal escape, so that no character acts as pattern syntax:
// U+2212 becomes \x{2212}. Going through UCS-4 gives a character beyond the 16-bit range one
// escape instead of two surrogates.
std::string escapedForPattern(const std::string& text) {
    std::string escaped;
    for (char32_t character : QString::fromStdString(text).toUcs4())
        escaped += fmt::format("\\x{{{:X}}}", std::uint32_t(character));
    return escaped;
}

// The reference points at this thread's single cache entry, whose content is replaced by a call
// with another locale; don't keep it across such a call.
const LocaleNumerals& localeNumerals(const platform::Locale& locale) {
    thread_local std::optional<std::string> cachedLocale;
    thread_local LocaleNumerals numerals;
    if (cachedLocale == locale.identifier()) return numerals;
    platform::NumberFormatter formatter;
    formatter.style = platform::NumberStyle::none;
    formatter.locale = locale;
    for (int digit = 0; digit < 10; ++digit)
        numerals.digits[std::size_t(digit)] = formatter.format(Decimal(digit));
    // The sign is what is left of minus one without its digit and the marks that set the writing direction.
    auto minusOne = formatter.format(Decimal(-1));
    // The entry is reused from locale to locale and the loop below appends, so the earlier sign
    // has to go first.
    numerals.minusSign.clear();
    for (char32_t character : QString::fromStdString(minusOne).toUcs4()) {
        bool mark = character == U'\u200E' || character == U'\u200F' || character == U'\u061C';
        auto text = QString::fromUcs4(&character, 1).toStdString();
        if (!mark && text != numerals.digits[1]) numerals.minusSign += text;
    }
    // A plain "-" is handled by the pattern and by decimal() anyway, so empty means that there is
    // no further sign to look for.
    if (numerals.minusSign == "-") numerals.minusSign.clear();
    // The amount characters: the digits that count (ASCII and the locale's own), so that a digit of another script
    // neither shows nor counts; commas and full stops, and the locale's decimal separator where it writes another one
    // (such as U+066B); and the minus signs.
    std::string digitClass = "0-9";
    for (const auto& digit : numerals.digits) {
        // The size is in UTF-8 bytes: one byte means an ASCII digit, which "0-9" covers already.
        if (digit.size() != 1) digitClass += escapedForPattern(digit);
    }
    std::string separators = "[,.]";
    auto separator = locale.decimalSeparator();
    // The group makes the "*" in the pattern apply to the whole separator, even one of several
    // characters.
    if (!separator.empty() && separator != "," && separator != ".")
        separators = fmt::format("(?:[,.]|{})", escapedForPattern(separator));
    std::string minus =
        numerals.minusSign.empty() ? "-" : fmt::format("(?:-|{})", escapedForPattern(numerals.minusSign));
    // Every part is optional, so the pattern can also match nothing; such matches add nothing in
    // amountCharacters(). From "USD 1,234.50" it takes "1,234.50".
    numerals.amountPattern.emplace(fmt::format("({}?[{}]*{}*[{}]*)*", minus, digitClass, separators, digitClass));
    cachedLocale = locale.identifier();
    return numerals;
}

/// The amount characters of a text, joined; absent when there are none.
std::optional<std::string> amountCharacters(std::string_view text) {
    std::string joined;
    for (const auto& match : localeNumerals(platform::Locale::current()).amountPattern->allMatches(text))
        joined.append(text.substr(match.offset, match.length));
    if (joined.empty()) return std::nullopt;
    return joined;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    // Searching for an empty part would succeed at the same place again and again, and the loop
    // would not end.
    if (part.empty()) return 0;
    std::size_t count = 0;
    for (auto found = text.find(part); found != std::string_view::npos; found = text.find(part, found + part.size())) {
        ++count;
    }
    return count;
}

// Absent means that the text has no amount character at all. A lone separator does give a result,
// namely not-a-number, so callers that compare amounts have to test for that too.
std::optional<Decimal> readAmount(const std::optional<std::string>& input) {
    if (!input) return std::nullopt;
    auto characters = amountCharacters(*input);
    if (!characters) return std::nullopt;
    return MoneyFormatter::decimal(characters);
}

}  // namespace

const std::string& MoneyFormatter::decimalSeparator() {
    static const std::string separator = [] {
        auto separator = platform::Locale::current().decimalSeparator();
        if (separator.empty()) formsFatal("The locale has no decimal separator");
        return separator;
    }();
    return separator;
}

std::string MoneyFormatter::string(const Decimal& number) {
    auto text = amountFormatter().format(number);
    if (text.empty()) formsFatal("Failed to convert number " + number.toString() + " into string");
    return text;
}

// Drops everything but digits, minus signs and the decimal separator, grouping included. Where the
// separator is a full stop, "1,234.50" is reduced to "1234.50"; where it is a comma, "1.234,50" is
// reduced to "1234,50".
std::optional<Decimal> MoneyFormatter::decimal(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto locale = platform::Locale::current();
    auto separator = locale.decimalSeparator();
    // The locale's own digits and minus sign count as the ones they stand for, so that the locale's format reads back.
    const auto& numerals = localeNumerals(locale);
    const auto& digits = numerals.digits;
    std::string reduced;
    for (std::size_t index = 0; index < text->size();) {
        auto rest = std::string_view(*text).substr(index);
        // Tested first and copied unchanged, because parsePrefix() below is told to look for this
        // same separator.
        if (!separator.empty() && rest.starts_with(separator)) {
            reduced += separator;
            index += separator.size();
            continue;
        }
        if (!numerals.minusSign.empty() && rest.starts_with(numerals.minusSign)) {
            reduced += '-';
            index += numerals.minusSign.size();
            continue;
        }
        auto digit =
            std::ranges::find_if(digits, [&](const std::string& one) { return !one.empty() && rest.starts_with(one); });
        if (digit != digits.end()) {
            // The position in the array is the digit's value, as zero comes first: U+0663, the
            // Arabic-Indic three, is found at index 3 and becomes '3'.
            reduced += char('0' + (digit - digits.begin()));
            index += digit->size();
            continue;
        }
        // Advances by one byte, even inside a longer UTF-8 character. That is harmless, since the
        // bytes of such a character are all above the ASCII range and are skipped one by one.
        char character = (*text)[index++];
        if (character == '-' || (character >= '0' && character <= '9')) reduced += character;
    }
    return Decimal::parsePrefix(reduced, separator.empty() ? "." : separator);
}

MoneyInputFieldFormatting::MoneyInputFieldFormatting(std::string currencyCode, std::size_t maximumNumberOfIntegerDigits)
    : currencyCode_(std::move(currencyCode)), maximumNumberOfIntegerDigits_(maximumNumberOfIntegerDigits) {}

std::optional<Decimal> MoneyInputFieldFormatting::decimalMoneyAmount(const std::optional<std::string>& input) const {
    return readAmount(input);
}

// Returns the text the field is to show. Each refusal returns previousText_ and leaves it
// unchanged, so the order of the checks does not matter to the state; only the last step accepts a
// new text.
std::optional<std::string> MoneyInputFieldFormatting::formatTextOnEditingChanged(
    const std::optional<std::string>& text) {
    auto characters = text ? amountCharacters(*text) : std::nullopt;
    // Deleting the last digit leaves just the currency code, which has no amount characters, so
    // the field becomes empty instead of getting the old text back.
    if (!characters) {
        previousText_.reset();
        return std::nullopt;
    }
    const auto& s = *characters;
    auto amount = MoneyFormatter::decimal(s);
    if (!amount) return previousText_;
    const auto& separator = MoneyFormatter::decimalSeparator();
    auto pieces = platform::split(s, separator);
    // Counts the characters typed after the separator, so a third zero, as in "1.000", is refused
    // although it does not change the value.
    if (pieces.size() >= 2 && platform::graphemeCount(pieces[1]) >= 3) return previousText_;
    if (amount->fractionDigits() > 2) return previousText_;
    // The logarithm gives the number of integer digits: with a limit of 6, 999999.99 stays just
    // below 6 and passes, while 1000000 gives exactly 6 and is refused. Zero gives minus infinity
    // and passes. A negative amount gives not-a-number, for which "<" is false, so the negated
    // test refuses it; turning it into ">=" would let it through.
    if (maximumNumberOfIntegerDigits_ != 0 &&
        !(std::log10(amount->toDouble()) < double(maximumNumberOfIntegerDigits_))) {
        return previousText_;
    }
    // Catches "1.2.3", whose second piece is short enough to pass the check above.
    if (occurrences(s, separator) > 1) return previousText_;
    bool integerIsZero = amount->rounded(0, Decimal::Rounding::towardZero).isZero();
    // Refuses "00" but lets "0", "0." and "0.5" through, so that an amount below one can be typed.
    if (integerIsZero && platform::graphemeCount(s) >= 2 && s.find(separator) == std::string::npos) {
        return previousText_;
    }
    // Keeps the characters as typed instead of formatting the number; otherwise a separator just
    // typed, as in "12.", could not stay for the digits that follow.
    previousText_ = currencyCode_ + std::string(noBreakSpace) + s;
    return previousText_;
}

std::optional<std::string> MoneyInputFieldFormatting::formatTextOnEditingDidEnd(
    const std::optional<std::string>& text) {
    auto amount = readAmount(text);
    // Not-a-number (a lone separator or minus sign) stays as typed rather than being written as a number.
    if (amount && !amount->isNaN()) {
        // This is where grouping and the two fraction digits appear: in US English, 1234.5 becomes
        // "1,234.50" after the currency code.
        previousText_ = currencyCode_ + std::string(noBreakSpace) + MoneyFormatter::string(*amount);
    } else {
        previousText_ = text;
    }
    return previousText_;
}

// A first filter on the inserted text alone. A deletion passes, and so does a paste that holds a
// digit or the separator among other characters, since formatTextOnEditingChanged() strips the
// rest; a lone letter or minus sign is refused.
bool MoneyInputFieldFormatting::textField(EditableTextField&, TextRange, std::string_view replacement) {
    if (replacement.empty()) return true;
    auto separator = platform::Locale::current().decimalSeparator();
    if (!separator.empty() && replacement.find(separator) != std::string_view::npos) return true;
    for (const auto& digit : localeNumerals(platform::Locale::current()).digits) {
        if (!digit.empty() && replacement.find(digit) != std::string_view::npos) return true;
    }
    for (char character : replacement) {
        if (character >= '0' && character <= '9') return true;
    }
    return false;
}

bool MoneyInputFieldFormatting::isValid(const std::optional<std::string>& input) {
    return readAmount(input).has_value();
}

MoneyRule::MoneyRule(std::shared_ptr<InputFieldFormatting> formatting, std::shared_ptr<const ValidationError> error)
    : moneyFormatting_(std::move(formatting)), error_(std::move(error)) {}

ValidationResult MoneyRule::validate(const std::optional<std::string>& value) const {
    // An absent value fails without the formatting being asked.
    if (value && moneyFormatting_->isValid(value)) return {};
    return std::unexpected(error_);
}

MaxMoneyRule::MaxMoneyRule(std::shared_ptr<MoneyInputFieldFormatting> formatting, Decimal maxAmount,
                           std::shared_ptr<const ValidationError> error)
    : moneyFormatting_(std::move(formatting)), maxAmount_(maxAmount), error_(std::move(error)) {}

ValidationResult MaxMoneyRule::validate(const std::optional<std::string>& value) const {
    auto amount = readAmount(value);
    // Not-a-number is unordered, so it would pass a mere "not greater" test.
    if (!amount || amount->isNaN() || *amount > maxAmount_) return std::unexpected(error_);
    return {};
}

MinMoneyRule::MinMoneyRule(std::shared_ptr<MoneyInputFieldFormatting> formatting, Decimal minAmount,
                           bool includeBorderValue, std::shared_ptr<const ValidationError> error)
    : moneyFormatting_(std::move(formatting)),
      minAmount_(minAmount),
      includeBorderValue_(includeBorderValue),
      error_(std::move(error)) {}

ValidationResult MinMoneyRule::validate(const std::optional<std::string>& value) const {
    auto amount = readAmount(value);
    if (!amount || amount->isNaN()) return std::unexpected(error_);
    // With a minimum of 10, 10.01 passes either way, but 10 itself only with includeBorderValue_.
    if (*amount > minAmount_ || (includeBorderValue_ && *amount == minAmount_)) return {};
    return std::unexpected(error_);
}

namespace {

// Puts the two built-in rules ahead of the caller's. Neither sets a lower bound, so a row that
// needs one has to pass a MinMoneyRule in additionalValidations.
std::vector<ValidationRulePointer> moneyRules(const std::shared_ptr<MoneyInputFieldFormatting>& formatting,
                                              std::vector<ValidationRulePointer> additionalValidations) {
    std::vector<ValidationRulePointer> rules{
        std::make_shared<MoneyRule>(formatting, makeValidationError("")),
        std::make_shared<MaxMoneyRule>(formatting, Decimal(1000000), makeValidationError("")),
    };
    rules.insert(rules.end(), additionalValidations.begin(), additionalValidations.end());
    return rules;
}

InputFieldConfiguration moneyConfiguration() {
    requireColorPalette();
    // The values are matched by position, so they have to keep the order that
    // InputFieldConfiguration expects.
    return {std::nullopt,
            KeyboardType::decimalPad,
            TextAutocorrectionType::no,
            TextAutocapitalizationType::none,
            TextAlignment::left,
            false,
            zenopWhite(),
            std::nullopt};
}

}  // namespace

// Delegates so that the formatting exists before the base class is built, which needs it both as
// an argument and inside the rules.
MoneyInputFieldFormItem::MoneyInputFieldFormItem(TextObservable text, std::string currency, AmountObservable amount,
                                                 std::optional<std::string> placeholder, TextObservable errorMessage,
                                                 std::optional<double> additionalBottomOffsetFromKeyboard,
                                                 std::vector<ValidationRulePointer> additionalValidations,
                                                 std::optional<std::string> accessibilityIdentifier)
    : MoneyInputFieldFormItem(
          std::move(text), std::make_shared<MoneyInputFieldFormatting>(std::move(currency), rowIntegerDigits),
          std::move(amount), std::move(placeholder), std::move(errorMessage), additionalBottomOffsetFromKeyboard,
          std::move(additionalValidations), std::move(accessibilityIdentifier)) {}

// The base class and moneyRules() get copies of the pointer, and only the member initialiser,
// which runs after the base class, moves it. A move among the base's arguments could leave
// moneyRules() with null, as their order of evaluation is not fixed.
MoneyInputFieldFormItem::MoneyInputFieldFormItem(TextObservable text,
                                                 std::shared_ptr<MoneyInputFieldFormatting> formatting,
                                                 AmountObservable amount, std::optional<std::string> placeholder,
                                                 TextObservable errorMessage,
                                                 std::optional<double> additionalBottomOffsetFromKeyboard,
                                                 std::vector<ValidationRulePointer> additionalValidations,
                                                 std::optional<std::string> accessibilityIdentifier)
    : InputFieldFormItem(std::move(text), std::move(placeholder), std::move(errorMessage), moneyConfiguration(),
                         additionalBottomOffsetFromKeyboard, formatting,
                         moneyRules(formatting, std::move(additionalValidations)), Observable<bool>::make(false),
                         Observable<bool>::make(true), ValidationTrigger::editingDidEnd, Observable<bool>::make(false),
                         std::move(accessibilityIdentifier), Observable<bool>::make(true), true),
      amount_(std::move(amount)),
      moneyInputFieldFormatting_(std::move(formatting)) {
    // The first false means that the amount is not written for the text present at construction,
    // only from the next assignment on; the second, that assigning an equal text writes it again.
    // amount_ is looked up at each call, so after setAmount() the new box receives the following
    // amounts.
    this->text()->addObserver(this, false, false, [this](const std::optional<std::string>& value) {
        amount_->setValue(moneyInputFieldFormatting_->decimalMoneyAmount(value));
    });
}

MoneyInputFieldFormItem::~MoneyInputFieldFormItem() = default;

}  // namespace velumo
