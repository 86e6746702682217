// Text that a user typed or pasted into a form row, given to the rules and the IBAN check that run without the
// toolkit. The first line is the row's text, the rest the text that the equality rules compare it with. The edit
// filters and formatters of the rows need the toolkit, which the fuzzing build leaves out.

#include <vector>

#include <Tests/Fuzz/Fuzzing.h>
#include <Velumo/Forms/IBANValidator.h>
#include <Velumo/Forms/ValidationRules.h>

using namespace velumo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzzing::textOf(data, size);
    const auto end = input.find('\n');
    const std::string text(input.substr(0, end));
    const std::string other(end == std::string_view::npos ? std::string_view() : input.substr(end + 1));

    DefaultIBANValidator validator;
    const IBANValidationResult result = validator.validate(text);
    if (result == IBANValidationResult::valid) {
        fuzzing::expect(static_cast<int>(text.size()) == validator.expectedLength(text), "a valid IBAN's length", text);
        fuzzing::expect(DefaultIBANValidator::checkDigitRemainder(text) == 1, "a valid IBAN's check digits", text);
    }
    (void)validator.expectedLength(text);
    const IBANValidationRule ibanRule(std::make_shared<DefaultIBANValidator>(), "wrong");
    fuzzing::expect(
        ibanRule.validate(text).has_value() == (validator.validate(trimmed(text)) == IBANValidationResult::valid),
        "the rule to agree with its validator", text);
    (void)ExcludeOrvalisIBANRule("Orvalis").validate(text);

    const auto error = makeValidationError("wrong");
    static const std::vector<std::shared_ptr<StringRegexRule>> patterns = {
        StringRegexRule::email("e"),        StringRegexRule::name("n"),       StringRegexRule::streetName("s"),
        StringRegexRule::streetNumber("s"), StringRegexRule::postalCode("p"), StringRegexRule::cityName("c")};
    for (const auto& rule : patterns) {
        (void)rule->validate(text);
    }
    (void)trimmed(text);
    const CharacterSet ignored = characterSet(other);
    for (const bool trim : {false, true}) {
        const StringLengthRule length(1, 12, trim, ignored, error);
        (void)length.validate(text);
        (void)StringLengthRule::required(trim, std::nullopt, "required")->validate(text);
    }
    for (const bool caseSensitive : {false, true}) {
        const StringEqualityRule equal(other, StringEqualityRule::Mode::equal, caseSensitive, std::nullopt, error);
        const StringEqualityRule differ(other, StringEqualityRule::Mode::notEqual, caseSensitive, std::nullopt, error);
        fuzzing::expect(equal.validate(text).has_value() != differ.validate(text).has_value(),
                        "equal and not equal to disagree", text);
        const StringEqualityRule self(text, StringEqualityRule::Mode::equal, caseSensitive, ignored, error);
        fuzzing::expect(self.validate(text).has_value(), "a text to equal itself", text);
    }
    return 0;
}
