/*
 * Checks the form rules that judge an optional text, and the IBAN validator behind one of them. A
 * rule answers with a value when the text passes and with an error otherwise, and `passes` reduces
 * that to a bool for the tests that don't look at the error. IBANs are tested in two layers: the
 * validator names the stage at which a raw text fails, and the rules on top accept spaces and turn
 * a failure into an error message.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Tests/Velumo/Forms/FormsFixture.h>
#include <Velumo/Forms/IBANValidator.h>
#include <Velumo/Forms/ValidationRules.h>

namespace tests {

using namespace velumo;

namespace {

auto anError = makeValidationError("wrong");

bool passes(const ValidationRule& rule, Text value) {
    return rule.validate(value).has_value();
}

TEST(ValidationRuleTests, EveryRuleFailsOnAnAbsentValueWithItsOwnError) {
    // Each of these rules would accept an empty text: ".*" matches it, its length 0 lies within 0
    // to 10, and it differs from "x". Absence taken for emptiness would therefore pass.
    std::vector<std::shared_ptr<ValidationRule>> rules{
        std::make_shared<StringRegexRule>(".*", false, anError),
        std::make_shared<StringLengthRule>(0, 10, false, std::nullopt, anError),
        std::make_shared<StringEqualityRule>("x", StringEqualityRule::Mode::notEqual, true, std::nullopt, anError),
    };
    for (auto& rule : rules) {
        auto result = rule->validate(std::nullopt);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), anError);
    }
}

TEST(ValidationRuleTests, LengthCountsCharactersAfterIgnoringAndTrimming) {
    auto required = StringLengthRule::required(true, std::nullopt, "needed");
    EXPECT_FALSE(passes(*required, "   "));
    EXPECT_TRUE(passes(*required, "  a  "));
    EXPECT_EQ(required->max(), std::numeric_limits<std::int64_t>::max());

    // Ignored spaces don't count: "a b" has 2 characters left, "a bc" has the 3 required.
    StringLengthRule three(3, 3, false, characterSet(" "), anError);
    EXPECT_FALSE(passes(three, "a b"));
    EXPECT_TRUE(passes(three, "a bc"));
    StringLengthRule one(1, 1, false, std::nullopt, anError);
    // Both texts are one visible character but two and three code points, so with a limit of
    // exactly 1 a count of bytes or code points would fail them.
    EXPECT_TRUE(passes(one, "e\u0301"));  // a letter with a combining accent
    EXPECT_TRUE(passes(one, "\U0001F469\u200D\U0001F4BB"));
}

TEST(ValidationRuleTests, EqualityFoldsCaseIgnoresCharactersAndComparesCanonically) {
    using Mode = StringEqualityRule::Mode;
    EXPECT_TRUE(passes(StringEqualityRule("Abc", Mode::equal, false, std::nullopt, anError), "aBC"));
    EXPECT_FALSE(passes(StringEqualityRule("Abc", Mode::equal, true, std::nullopt, anError), "aBC"));
    // The ignored hyphen stands in the expected text, so it has to be dropped there and not just
    // from the value.
    EXPECT_TRUE(passes(StringEqualityRule("12-34", Mode::equal, true, characterSet("-"), anError), "1234"));
    EXPECT_TRUE(passes(StringEqualityRule("\u00E9", Mode::equal, true, std::nullopt, anError), "e\u0301"));
    EXPECT_FALSE(passes(StringEqualityRule("same", Mode::notEqual, true, std::nullopt, anError), "same"));
    EXPECT_TRUE(passes(StringEqualityRule("same", Mode::notEqual, true, std::nullopt, anError), "other"));
}

TEST(ValidationRuleTests, PresetPatterns) {
    struct Case {
        std::shared_ptr<StringRegexRule> rule;
        std::string text;
        bool passes;
    };
    auto email = StringRegexRule::email("e");
    auto name = StringRegexRule::name("n");
    auto postal = StringRegexRule::postalCode("p");
    auto number = StringRegexRule::streetNumber("s");
    // The name cases bracket the limit: "A" and 100 letters make 101 characters and pass, one more
    // fails.
    std::vector<Case> cases{
        {email, "anna.muster@example.ch", true},
        {email, "  anna@example.ch  ", true},
        {email, "anna@example.c", false},
        {email, "anna..muster@example.ch", false},
        {name, "Zoë d'Artagnan-Müller", true},
        {name, "1Anna", false},
        {name, "A" + std::string(100, 'b'), true},
        {name, "A" + std::string(101, 'b'), false},
        {postal, "SW1A 1AA", true},
        {postal, " 8000", true},
        {postal, "-8000", false},
        {number, "12a", true},
        {number, std::string(17, '1'), false},
        {StringRegexRule::cityName("c"), "Zürich", true},
    };
    for (const auto& test : cases)
        EXPECT_EQ(passes(*test.rule, test.text), test.passes) << test.text;
    // Without trimming, the pattern must cover the whole text, anchors or not.
    StringRegexRule digits("[0-9]+", false, anError);
    // A mere search would find "12" in both texts; one has an extra character before the match,
    // the other after it.
    EXPECT_FALSE(passes(digits, " 12"));
    EXPECT_FALSE(passes(digits, "12a"));
}

TEST(ValidationRuleTests, TrimmedRemovesOuterWhitespaceAndEveryInnerSpace) {
    EXPECT_EQ(trimmed(" \t CH93 0076\n"), "CH930076");
    EXPECT_EQ(trimmed("CH93\t0076"), "CH93\t0076");
    EXPECT_EQ(trimmed(""), "");
}

TEST(ValidationRuleTests, IbanValidatorStages) {
    DefaultIBANValidator validator;
    struct Case {
        std::string iban;
        IBANValidationResult result;
    };
    // Fourteen characters are too few for any IBAN. Fifteen pass that check, as Norway's have, but
    // miss the 21 of a Swiss one. Spaces are invalid characters at this level.
    std::vector<Case> cases{
        {"CH9300762011623852957", IBANValidationResult::valid},
        {"DE89370400440532013000", IBANValidationResult::valid},
        {"GB29NWBK60161331926819", IBANValidationResult::valid},
        {"NO9386011117947", IBANValidationResult::valid},
        {"CH9300762011623852958", IBANValidationResult::invalidMod97},
        {"ch9300762011623852957", IBANValidationResult::invalidCharacters},
        {"CH93 0076 2011 6238 5295 7", IBANValidationResult::invalidCharacters},
        {"CH930076201162", IBANValidationResult::invalidLength},
        {"", IBANValidationResult::invalidLength},
        {"CH9300762011623", IBANValidationResult::lengthNotMatchingCountry},
        {"NO9386011117948", IBANValidationResult::invalidMod97},
        {"XX123456789012345678", IBANValidationResult::countryNotSupported},
    };
    for (const auto& test : cases)
        EXPECT_EQ(validator.validate(test.iban), test.result) << test.iban;
    EXPECT_EQ(validator.expectedLength("CH"), 21);
    // The first two letters decide, so a partly typed IBAN gets its country's length; without a
    // known country the answer is 21.
    EXPECT_EQ(validator.expectedLength("DE12"), 22);
    EXPECT_EQ(validator.expectedLength(""), 21);
    EXPECT_EQ(validator.expectedLength("Q"), 21);
    EXPECT_EQ(validator.expectedLength("QQ12"), 21);
    EXPECT_EQ(DefaultIBANValidator::checkDigitRemainder(""), 0);
}

TEST(ValidationRuleTests, IbanRulesMessages) {
    IBANValidationRule rule(std::make_shared<DefaultIBANValidator>(), "Invalid IBAN");
    // Tells three outcomes apart: no value for a pass, "" for a failure without a message, and
    // otherwise the message itself.
    auto message = [&](Text value) -> Text {
        auto result = rule.validate(value);
        if (result) return std::nullopt;
        return result.error()->message();
    };
    EXPECT_EQ(message("CH93 0076 2011 6238 5295 7"), std::nullopt);
    // Unfinished input fails without a message, whereas a full-length IBAN that fails the checksum
    // gets one.
    EXPECT_EQ(message("CH93 0076 2011"), "");
    EXPECT_EQ(message("CH93 0076 2011 6238 5295 8"), "Invalid IBAN");
    EXPECT_EQ(message("ch93 0076 2011 6238 5295 7"), "Invalid IBAN");
    EXPECT_EQ(message(std::nullopt), "Invalid IBAN");

    ExcludeOrvalisIBANRule orvalis("Not this bank");
    EXPECT_EQ(orvalis.validate("CH12 0900 0000 1234 5678 9").error()->message(), "Not this bank");
    // The rule doesn't wait for a complete IBAN: 14 characters are enough to refuse this one,
    // while its first 8 still pass.
    EXPECT_EQ(orvalis.validate("CH120900000012").error()->message(), "Not this bank");
    EXPECT_TRUE(orvalis.validate("CH120900"));
    EXPECT_TRUE(orvalis.validate("CH9300762011623852957"));
    EXPECT_EQ(orvalis.validate(std::nullopt).error()->message(), "");
}

}  // namespace

}  // namespace tests
