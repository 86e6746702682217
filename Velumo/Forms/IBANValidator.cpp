/*
 * Decides whether a text is an acceptable IBAN and turns the answer into a form validation result.
 * The validator goes from cheap checks to the arithmetic, and each check relies on those before
 * it. Its country map and shortest length are built from the constant table on first use and then
 * kept in the object. Of the two rules on top, one maps the validator's result to an error with or
 * without a message; the other reads the bank code by position and needs no validator.
 */
#include <Velumo/Forms/IBANValidator.h>

#include <algorithm>
#include <utility>

#include <Platform/Core/Text/Unicode.h>
#include <Velumo/Forms/ValidationRules.h>

namespace velumo {

namespace {

// Lengths count the whole number, country code and check digits included. A country belongs here
// once: the map keeps the first entry and ignores a second.
constexpr std::pair<const char*, int> countryTable[] = {
    {"AL", 28}, {"AD", 24}, {"AT", 20}, {"AZ", 28}, {"BE", 16}, {"BH", 22}, {"BA", 20}, {"BG", 22}, {"CR", 21},
    {"HR", 21}, {"CY", 28}, {"CZ", 24}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"FO", 18}, {"FI", 18}, {"FR", 27},
    {"GE", 22}, {"DE", 22}, {"GI", 23}, {"GR", 27}, {"GL", 18}, {"GT", 28}, {"HU", 28}, {"IS", 26}, {"IE", 22},
    {"IL", 23}, {"IT", 27}, {"KZ", 20}, {"KW", 30}, {"LV", 21}, {"LB", 28}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"MK", 19}, {"MT", 31}, {"MR", 27}, {"MU", 30}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"NL", 18}, {"NO", 15},
    {"PK", 24}, {"PS", 29}, {"PL", 28}, {"PT", 25}, {"RO", 24}, {"SM", 27}, {"SA", 24}, {"RS", 22}, {"SK", 24},
    {"SI", 19}, {"ES", 24}, {"SE", 24}, {"CH", 21}, {"TN", 24}, {"TR", 26}, {"AE", 23}, {"GB", 22}, {"VG", 24},
    {"AO", 25}, {"BI", 16}, {"CM", 27}, {"CV", 25}, {"IR", 26}, {"CI", 28}, {"MG", 27}, {"ML", 28}, {"MZ", 25},
};

constexpr int lengthOutsideTable = 21;

bool isAllowed(char character) {
    // Bytes are compared, so lower-case letters, spaces and each byte of a multi-byte UTF-8
    // character are refused.
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z');
}

/// The first two characters, as a reader counts them.
std::string prefix(std::string_view text, std::size_t count) {
    auto characters = platform::graphemes(text);
    std::string result;
    for (std::size_t index = 0; index < std::min(count, characters.size()); ++index)
        result += characters[index];
    return result;
}

}  // namespace

IBANValidationResult DefaultIBANValidator::validate(std::string_view iban) {
    if (!std::all_of(iban.begin(), iban.end(), isAllowed)) return IBANValidationResult::invalidCharacters;
    auto length = int(iban.size());
    // An empty text passes the character check and ends here. Fifteen characters that start with
    // DE get past this line and fail below against 22.
    if (length < minimumLength()) return IBANValidationResult::invalidLength;
    auto country = lengthByCountry().find(iban.substr(0, 2));
    if (country == lengthByCountry().end()) return IBANValidationResult::countryNotSupported;
    if (length != country->second) return IBANValidationResult::lengthNotMatchingCountry;
    return checkDigitRemainder(iban) == 1 ? IBANValidationResult::valid : IBANValidationResult::invalidMod97;
}

int DefaultIBANValidator::expectedLength(std::string_view iban) {
    // The text is unchecked here, so its prefix is cut by grapheme and not by byte. A lone "D"
    // finds no country and gives 21, "DE" gives 22.
    auto country = lengthByCountry().find(prefix(iban, 2));
    return country == lengthByCountry().end() ? lengthOutsideTable : country->second;
}

int DefaultIBANValidator::checkDigitRemainder(std::string_view iban) {
    auto head = std::min<std::size_t>(iban.size(), 4);
    std::string reordered = std::string(iban.substr(head)) + std::string(iban.substr(0, head));
    int remainder = 0;
    for (char character : reordered) {
        int value = character >= 'A' && character <= 'Z' ? character - 'A' + 10 : character - '0';
        // A letter stands for two decimal digits, 10 to 35, hence the factor 100. "A1" gives 10,
        // then (10 * 10 + 1) % 97 = 4. Reducing at each step keeps a long number from overflowing
        // int.
        remainder = value < 10 ? (remainder * 10 + value) % 97 : (remainder * 100 + value) % 97;
    }
    return remainder;
}

const std::map<std::string, int, std::less<>>& DefaultIBANValidator::lengthByCountry() {
    if (!lengthByCountry_) {
        lengthByCountry_.emplace();
        for (auto [country, length] : countryTable)
            lengthByCountry_->emplace(country, length);
    }
    return *lengthByCountry_;
}

int DefaultIBANValidator::minimumLength() {
    if (!minimumLength_) {
        int minimum = 0;
        // Zero means that no length was seen yet. The present table gives 15, from NO.
        for (auto& [country, length] : lengthByCountry())
            minimum = minimum == 0 ? length : std::min(minimum, length);
        minimumLength_ = minimum;
    }
    return *minimumLength_;
}

IBANValidationRule::IBANValidationRule(std::shared_ptr<IBANValidator> validator, std::string errorMessage)
    : validator_(std::move(validator)), errorMessage_(std::move(errorMessage)) {}

ValidationResult IBANValidationRule::validate(const std::optional<std::string>& value) const {
    if (!value) return std::unexpected(makeValidationError(errorMessage_));
    switch (validator_->validate(trimmed(*value))) {
        case IBANValidationResult::valid: return {};
        case IBANValidationResult::invalidLength:
        // The row counts as invalid, but InputFieldFormView::updateError keeps an empty message
        // hidden.
        case IBANValidationResult::lengthNotMatchingCountry: return std::unexpected(makeValidationError(""));
        case IBANValidationResult::invalidCharacters:
        case IBANValidationResult::countryNotSupported:
        case IBANValidationResult::invalidMod97: break;
    }
    return std::unexpected(makeValidationError(errorMessage_));
}

ExcludeOrvalisIBANRule::ExcludeOrvalisIBANRule(std::string errorMessage) : errorMessage_(std::move(errorMessage)) {}

ValidationResult ExcludeOrvalisIBANRule::validate(const std::optional<std::string>& value) const {
    if (!value) return std::unexpected(makeValidationError(""));
    auto cleaned = trimmed(*value);
    auto characters = platform::graphemes(cleaned);
    // "XX000900" still passes for want of a ninth character; "XX0009001" is refused, since its
    // characters at indexes 4 to 7 are "0900".
    if (characters.size() < 9) return {};
    std::string bankCode;
    for (std::size_t index = 4; index < 8; ++index)
        bankCode += characters[index];
    if (bankCode == "0900") return std::unexpected(makeValidationError(errorMessage_));
    return {};
}

}  // namespace velumo
