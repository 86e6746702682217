/*
 * Formats and guards the text of an IBAN field and assembles its row. Each edit first passes
 * `textField`, which either replaces the whole text with a pasted number, refuses the edit or lets
 * it through. The formatting and the row's first validation rule share one validator, so pasting
 * and validation judge a number alike.
 */
#include <Velumo/Forms/IBANInput.h>

#include <Platform/Core/Text/Unicode.h>
#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Forms/ValidationRules.h>

namespace velumo {

namespace {

// Counts graphemes instead of bytes, so a character of several bytes is not cut. A shorter text
// comes back whole.
std::string firstCharacters(std::string_view text, std::size_t count) {
    std::string result;
    auto characters = platform::graphemes(text);
    for (std::size_t index = 0; index < std::min(count, characters.size()); ++index)
        result += characters[index];
    return result;
}

}  // namespace

std::string DefaultIBANFieldFormatter::format(std::string_view iban) const {
    auto cleaned = trimmed(iban);
    std::string grouped;
    std::size_t count = 0;
    for (auto character : platform::graphemes(cleaned)) {
        // The space goes in before the fifth, ninth and later such characters, so a full group at
        // the end gets no trailing space: "de89" gives "DE89" and "de893" gives "DE89 3". `count`
        // leaves out the spaces added here.
        if (count > 0 && count % 4 == 0) grouped += ' ';
        grouped += character;
        ++count;
    }
    return platform::toUpper(grouped);
}

IBANInputFieldFormatting::IBANInputFieldFormatting(std::shared_ptr<IBANValidator> validator,
                                                   std::shared_ptr<const IBANFieldFormatter> fieldFormatter)
    : validator_(std::move(validator)), fieldFormatter_(std::move(fieldFormatter)) {}

std::optional<std::string> IBANInputFieldFormatting::formatTextOnEditingChanged(
    const std::optional<std::string>& text) {
    // No text stays no text, while an empty string is passed on to the formatter.
    if (!text) return std::nullopt;
    return fieldFormatter_->format(trimmed(*text));
}

std::optional<std::string> IBANInputFieldFormatting::formatTextOnEditingDidEnd(const std::optional<std::string>& text) {
    return formatTextOnEditingChanged(text);
}

// False tells the field not to apply the edit itself, either because it is refused or because the
// text has already been set here.
bool IBANInputFieldFormatting::textField(EditableTextField& field, TextRange range, std::string_view replacement) {
    auto current = field.text().value_or("");
    auto pasted = trimmed(replacement);
    // Tested before the range, so a whole number can be pasted even over the country code, which
    // the check below would refuse. The first two characters must match those in the field, and
    // the replacement then takes the place of the entire text, whatever `range` says.
    if (firstCharacters(pasted, 2) == firstCharacters(trimmed(current), 2) &&
        validator_->validate(pasted) == IBANValidationResult::valid) {
        field.setText(formatTextOnEditingChanged(std::string(replacement)));
        // Through the usual path, so that the row's number follows what the field shows.
        field.sendEditingChanged();
        return false;
    }
    // Refuses any edit that starts at position 0 or 1, insertions included. Typing directly after
    // the country code starts at 2 and goes on to the length check.
    if (range.location <= 1) return false;
    // The limit is measured on the text as it would be after the edit. If the validator expects 22
    // characters, the 22nd is accepted and a 23rd refused.
    auto edited = trimmed(replacingCharacters(current, range, replacement));
    return int(platform::graphemeCount(edited)) <= validator_->expectedLength(edited);
}

bool IBANInputFieldFormatting::isValid(const std::optional<std::string>&) {
    return false;
}

IBANInputFieldFormItem::IBANInputFieldFormItem(TextObservable iban, TextObservable suggestedIBAN,
                                               Configuration configuration,
                                               std::optional<double> additionalBottomOffsetFromKeyboard,
                                               std::optional<std::string> placeholder,
                                               std::optional<std::string> accessibilityIdentifier,
                                               TextObservable errorMessage,
                                               std::vector<ValidationRulePointer> additionalValidations)
    : IBANInputFieldFormItem(std::move(iban), std::move(suggestedIBAN), std::move(configuration),
                             std::make_shared<DefaultIBANFieldFormatter>(), std::make_shared<DefaultIBANValidator>(),
                             additionalBottomOffsetFromKeyboard, std::move(placeholder),
                             std::move(accessibilityIdentifier), std::move(errorMessage),
                             std::move(additionalValidations)) {}

namespace {

// The IBAN rule comes first, followed by the additional rules in the order given.
std::vector<ValidationRulePointer> ibanRules(const std::shared_ptr<IBANValidator>& validator, std::string errorMessage,
                                             std::vector<ValidationRulePointer> additionalValidations) {
    std::vector<ValidationRulePointer> rules{std::make_shared<IBANValidationRule>(validator, std::move(errorMessage))};
    rules.insert(rules.end(), additionalValidations.begin(), additionalValidations.end());
    return rules;
}

}  // namespace

// The base is initialised before the members, so it gets copies of `iban`, `validator` and
// `fieldFormatter` and reads the error message while `configuration` is still whole; the moves
// into members come after. Moving any of these earlier would leave a later use with an emptied
// value. `iban_` and the base's text are the same observable, so a change through one shows in the
// other.
IBANInputFieldFormItem::IBANInputFieldFormItem(
    TextObservable iban, TextObservable suggestedIBAN, Configuration configuration,
    std::shared_ptr<const DefaultIBANFieldFormatter> fieldFormatter, std::shared_ptr<IBANValidator> validator,
    std::optional<double> additionalBottomOffsetFromKeyboard, std::optional<std::string> placeholder,
    std::optional<std::string> accessibilityIdentifier, TextObservable errorMessage,
    std::vector<ValidationRulePointer> additionalValidations)
    : InputFieldFormItem(
          iban, std::move(placeholder), std::move(errorMessage), InputFieldConfiguration::iban(),
          additionalBottomOffsetFromKeyboard, std::make_shared<IBANInputFieldFormatting>(validator, fieldFormatter),
          ibanRules(validator, configuration.ibanValidationErrorMessage, std::move(additionalValidations)),
          Observable<bool>::make(false), Observable<bool>::make(true), ValidationTrigger::anyInteraction,
          Observable<bool>::make(false), std::move(accessibilityIdentifier), Observable<bool>::make(true), true),
      iban_(std::move(iban)),
      suggestedIBAN_(std::move(suggestedIBAN)),
      ibanConfiguration_(std::move(configuration)),
      fieldFormatter_(std::move(fieldFormatter)) {}

IBANInputFieldFormItem::~IBANInputFieldFormItem() = default;

}  // namespace velumo
