/*
 * Checks how money, phone number and IBAN inputs filter keystrokes, format text and read it back,
 * first on the formatters and rules alone and then on rows wired to observables. Typing goes
 * through a small in-memory field: the filter sees the old text and the proposed change, an
 * accepted change is spliced in, and the formatter then rewrites the result. Money results depend
 * on the process-wide current locale, so tests that need a particular one set it before they build
 * a formatter or row. The formatters also carry state between keystrokes, which is why most cases
 * start with a fresh one.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Core/Text/Locale.h>
#include <Tests/Support/TestSupport.h>
#include <Tests/Velumo/Forms/FormsFixture.h>
#include <Velumo/Forms/IBANInput.h>
#include <Velumo/Forms/MoneyInput.h>
#include <Velumo/Forms/PhoneNumberInput.h>

namespace tests {

using namespace velumo;

namespace {

// Stands between currency code and amount in formatted text. Expected strings must use it, since
// one with a plain space would not compare equal, whereas reading an amount also takes a plain
// space, as in "CHF 1,5".
const std::string nbsp = "\u00A0";

std::shared_ptr<const ValidationError> anErrorFor(std::string message) {
    return makeValidationError(message);
}

/// A field that applies what the filter allows, then the formatter's editing-changed text, as the row's view does.
class Field final : public EditableTextField {
public:
    // Keeps only a reference to the formatting, which must outlive the field. The starting text is
    // stored as given: neither the filter nor the formatter sees it.
    explicit Field(InputFieldFormatting& formatting, Text text = std::nullopt)
        : formatting_(formatting), text_(std::move(text)) {}

    Text text() const override { return text_; }
    // Stores the text without formatting it or counting an event, so a filter can write the field
    // itself and then announce the change once through sendEditingChanged.
    void setText(const Text& text) override { text_ = text; }
    void sendEditingChanged() override {
        ++editingChangedEvents;
        text_ = formatting_.formatTextOnEditingChanged(text_);
    }

    /// Replaces the UTF-16 range, if the filter allows it.
    bool replace(TextRange range, const std::string& replacement) {
        // The filter must run before the splice, because it judges the change against the text
        // still in the field. False means that nothing is spliced here, though the filter may have
        // rewritten the field on its own, as it does for a pasted IBAN.
        if (!formatting_.textField(*this, range, replacement)) return false;
        text_ = replacingCharacters(text_.value_or(""), range, replacement);
        sendEditingChanged();
        return true;
    }
    bool type(const std::string& replacement) {
        // Ranges count UTF-16 units, not bytes. "CHF", the no-break space and "1" take 6 bytes in
        // UTF-8 but 5 units, so the size of the std::string would point past the end.
        auto length = QString::fromStdString(text_.value_or("")).size();
        return replace({std::size_t(length), 0}, replacement);
    }
    bool deleteLast() {
        // Needs at least one character in the field: with a length of 0 the start would be -1
        // turned into a huge std::size_t.
        auto length = QString::fromStdString(text_.value_or("")).size();
        return replace({std::size_t(length - 1), 1}, "");
    }

    // Lets a test tell that a change which the filter made itself still sent the editing-changed
    // event, and sent it just once.
    int editingChangedEvents = 0;

private:
    InputFieldFormatting& formatting_;
    Text text_;
};

class FormattingTests : public FormsTest {};

TEST_F(FormattingTests, MoneyTypingAcceptsAtMostTwoFractionDigits) {
    // With 0 as the second argument both integer digits of "12" pass, while the 6 used in the next
    // test stops a seventh digit.
    MoneyInputFieldFormatting money("CHF", 0);
    Field field(money);
    std::vector<Text> shown;
    for (auto key : {"1", "2", ".", "5", "0", "7"}) {
        field.type(key);
        shown.push_back(field.text());
    }
    // The final 7 would be a third fraction digit, so the last two entries are the same.
    EXPECT_EQ(shown, (std::vector<Text>{"CHF" + nbsp + "1", "CHF" + nbsp + "12", "CHF" + nbsp + "12.",
                                        "CHF" + nbsp + "12.5", "CHF" + nbsp + "12.50", "CHF" + nbsp + "12.50"}));
    field.type(".");
    EXPECT_EQ(field.text(), "CHF" + nbsp + "12.50");
    EXPECT_FALSE(field.type("a"));
    EXPECT_FALSE(field.type("-"));
    EXPECT_FALSE(field.type(" "));
    // Digits of other scripts would show without counting in the amount.
    for (auto digit : {"\u0663", "\u0969", "\uFF13"})
        EXPECT_FALSE(field.type(digit)) << digit;
    EXPECT_EQ(field.text(), "CHF" + nbsp + "12.50");

    // The loop ends on an absent text, not an empty one: an optional that holds "" still counts as
    // true. The formatter therefore has to return std::nullopt once no digit is left.
    while (field.text())
        field.deleteLast();
    EXPECT_EQ(field.text(), std::nullopt);  // the currency code goes with the last digit
}

TEST_F(FormattingTests, MoneyLimitsLeadingZerosAndDigits) {
    MoneyInputFieldFormatting money("CHF", 6);
    // The comma is not the decimal separator here, so it is skipped and the digits on both sides
    // join: "1,5" reads as 15, not 1.5.
    EXPECT_EQ(money.decimalMoneyAmount("CHF 1,5"), decimal("15"));
    struct Case {
        std::vector<std::string> keys;
        std::string shown;
    };
    // A second zero after a lone zero is dropped, but "05" stays as typed. The seventh 9 exceeds
    // the limit of 6 integer digits, which leaves 999999.
    std::vector<Case> cases{
        {{"9", "9", "9", "9", "9", "9", "9"}, "999999"},
        {{"0", ".", "9", "9"}, "0.99"},
        {{"0", "0"}, "0"},
        {{"0", "5"}, "05"},
        {{"0", "."}, "0."},
        {{"1", ",", ",5"}, "1,5"},  // a comma alone is refused, and counts as no separator
    };
    for (const auto& test : cases) {
        // A new formatter for each case, because it remembers the previous text to fall back on,
        // and that of one case must not show up in the next.
        MoneyInputFieldFormatting formatting("CHF", 6);
        Field field(formatting);
        for (const auto& key : test.keys)
            field.type(key);
        EXPECT_EQ(field.text(), "CHF" + nbsp + test.shown) << test.shown;
    }
    // A refused keystroke shows the text that the host put in, not an empty field.
    Field prefilled(money, "CHF" + nbsp + "12.50");
    // The field was filled without any typing, so the formatter has to be told what it shows.
    // Typing "1" would make 12.501, with three fraction digits, and the display falls back to this
    // text.
    money.setPreviousText(prefilled.text());
    prefilled.type("1");
    EXPECT_EQ(prefilled.text(), "CHF" + nbsp + "12.50");
}

TEST_F(FormattingTests, MoneyEndOfEditingAndAmounts) {
    MoneyInputFieldFormatting money("CHF", 6);
    // Leaving the field adds grouping and fills up to two fraction digits: 1234.5 becomes
    // 1,234.50. Text without a readable number, such as a lone separator, comes back unchanged.
    EXPECT_EQ(money.formatTextOnEditingDidEnd("CHF" + nbsp + "1234.5"), "CHF" + nbsp + "1,234.50");
    EXPECT_EQ(money.formatTextOnEditingDidEnd(std::nullopt), std::nullopt);
    EXPECT_EQ(money.formatTextOnEditingDidEnd("CHF" + nbsp + "."), "CHF" + nbsp + ".");
    EXPECT_EQ(money.decimalMoneyAmount("CHF 1'234.50"), decimal("1234.5"));
    // Reading has three outcomes: no amount at all for a bare currency code, not-a-number for a
    // separator without digits, and otherwise the value. Callers have to handle the first two
    // separately.
    EXPECT_EQ(money.decimalMoneyAmount("CHF"), std::nullopt);
    EXPECT_TRUE(money.decimalMoneyAmount("CHF .")->isNaN());
    EXPECT_FALSE(money.isValid(std::nullopt));
    EXPECT_FALSE(money.isValid("CHF"));
    EXPECT_TRUE(money.isValid("CHF 0"));

    platform::Locale::setCurrent(platform::Locale("de_CH"));
    // The formatter follows the locale that is current now: Swiss German groups with a typographic
    // apostrophe and keeps the full stop as decimal separator.
    EXPECT_EQ(MoneyFormatter::string(decimal("1234.5")), "1’234.50");
}

TEST_F(FormattingTests, MoneyRulesCompareExactlyAndRefuseNotANumber) {
    auto formatting = std::make_shared<MoneyInputFieldFormatting>("CHF", 6);
    // The two minimum rules differ only in the flag, so an amount of exactly 0.01 passes the first
    // and fails the second.
    MinMoneyRule inclusive(formatting, decimal("0.01"), true, anErrorFor("min"));
    MinMoneyRule exclusive(formatting, decimal("0.01"), false, anErrorFor("min"));
    MaxMoneyRule max(formatting, decimal("1000000"), anErrorFor("max"));
    EXPECT_TRUE(inclusive.validate("CHF 0.01"));
    EXPECT_FALSE(exclusive.validate("CHF 0.01"));
    EXPECT_FALSE(inclusive.validate("CHF 0"));
    EXPECT_TRUE(max.validate("CHF 1000000"));
    EXPECT_FALSE(max.validate("CHF 1000000.01"));
    // Not-a-number is neither above the maximum nor below the minimum, so a plain comparison would
    // not catch it. Both rules must refuse it, and a missing amount too.
    for (auto text : {"CHF .", "-", "CHF"}) {
        EXPECT_FALSE(max.validate(text)) << text;
        EXPECT_FALSE(inclusive.validate(text)) << text;
    }
    EXPECT_FALSE(MoneyRule(formatting, anErrorFor("money")).validate(std::nullopt));

    // Each rule shows what it was made with and fails with that very error.
    MoneyRule money(formatting, anErrorFor("money"));
    EXPECT_EQ(money.moneyFormatting(), formatting);
    EXPECT_EQ(money.validate("CHF").error(), money.error());
    EXPECT_EQ(max.moneyFormatting(), formatting);
    EXPECT_EQ(max.validate("CHF .").error(), max.error());
    EXPECT_EQ(exclusive.moneyFormatting(), formatting);
    EXPECT_EQ(exclusive.validate("CHF 0.01").error(), exclusive.error());
    EXPECT_EQ(exclusive.error()->message(), "min");
}

TEST_F(FormattingTests, MoneyRowPublishesTheAmountOfItsText) {
    auto text = textObservable();
    auto amount = Observable<std::optional<platform::Decimal>>::make(decimal("5"));
    // The row reads its text and writes the amount. It starts without text while the amount holds
    // 5, and building the row must not overwrite what the host put there.
    MoneyInputFieldFormItem row(text, "CHF", amount, std::nullopt, textObservable(), std::nullopt, {}, std::nullopt);
    EXPECT_EQ(amount->value(), decimal("5"));  // not written at construction
    // The row is already invalid, yet its message stays empty, so a form that has just opened
    // shows no error.
    EXPECT_FALSE(row.isValid()->value());
    EXPECT_EQ(row.errorMessage()->value(), "");
    text->setValue("CHF" + nbsp + "12.5");
    EXPECT_EQ(amount->value(), decimal("12.5"));
    EXPECT_TRUE(row.isValid()->value());
    // One cent above a million fails although no rule was passed in, so the row brings its own
    // upper limit.
    text->setValue("CHF" + nbsp + "1000000.01");
    EXPECT_FALSE(row.isValid()->value());
    text->setValue(std::nullopt);
    EXPECT_EQ(amount->value(), std::nullopt);
    EXPECT_EQ(row.validationTrigger(), ValidationTrigger::editingDidEnd);
}

TEST_F(FormattingTests, MoneyWrittenInTheLocalesDigitsAndSeparatorReadsBack) {
    // Arabic (U+066x) and Persian (U+06Fx) digits, with U+066B as decimal and U+066C as grouping separator.
    struct Case {
        std::string locale, typed, written, amount;
    };
    const std::vector<Case> cases{
        {"ar_EG", "1234", "١٬٢٣٤٫٠٠", "1234"},
        {"ar_EG", "0٫05", "٠٫٠٥", "0.05"},
        {"ar_EG", "٩٩٩٩٩٩٫٩٩", "٩٩٩٬٩٩٩٫٩٩", "999999.99"},
        {"ar_EG", "12٫5", "١٢٫٥٠", "12.5"},
        {"ar_EG", "12.5", "١٢٥٫٠٠", "125"},  // a full stop is no separator here, as a comma is none in en_US
        {"fa_IR", "1234", "۱٬۲۳۴٫۰۰", "1234"},
        {"fa_IR", "۱۲٫۵", "۱۲٫۵۰", "12.5"},
        {"de_CH", "1234.5", "1’234.50", "1234.5"},
        {"en_US", "1234.5", "1,234.50", "1234.5"},
        {"fr_CH", "1234,5", "1\u202F234,50", "1234.5"},
        // Negative amounts keep their sign in locales that write U+2212, with or without a direction mark.
        {"sv_SE", "-1234,5", "\u22121\u00A0234,50", "-1234.5"},
        {"fa_IR", "-5", "\u200E\u2212۵٫۰۰", "-5"},
        {"ar_EG", "-5", "\u061C-٥٫٠٠", "-5"},
    };
    for (const auto& test : cases) {
        platform::Locale::setCurrent(platform::Locale(test.locale));
        MoneyInputFieldFormatting money("CHF", 6);
        // Three checks make the round trip: the typed text is written in the locale's form, the
        // typed text reads as the amount, and the written text reads as that same amount. For
        // ar_EG, "1234" gains Arabic digits, grouping and two decimals and must still read as
        // 1234.
        auto written = money.formatTextOnEditingDidEnd("CHF" + nbsp + test.typed);
        EXPECT_EQ(written, "CHF" + nbsp + test.written) << test.locale << " " << test.typed;
        EXPECT_EQ(money.decimalMoneyAmount("CHF" + nbsp + test.typed), decimal(test.amount)) << test.locale;
        EXPECT_EQ(money.decimalMoneyAmount(written), decimal(test.amount)) << test.locale << " " << test.typed;
    }

    // The row takes what it wrote for its amount, and its rules read it too.
    platform::Locale::setCurrent(platform::Locale("ar_EG"));
    auto text = textObservable();
    auto amount = Observable<std::optional<platform::Decimal>>::make(std::nullopt);
    MoneyInputFieldFormItem row(text, "CHF", amount, std::nullopt, textObservable(), std::nullopt, {}, std::nullopt);
    // Exactly 1,000,000.00 in Arabic digits, which is still within the limit. The next text is one
    // cent more: its amount is published all the same, and only the validity changes.
    text->setValue("CHF" + nbsp + "١٬٠٠٠٬٠٠٠٫٠٠");
    EXPECT_EQ(amount->value(), decimal("1000000"));
    EXPECT_TRUE(row.isValid()->value());
    text->setValue("CHF" + nbsp + "١٬٠٠٠٬٠٠٠٫٠١");
    EXPECT_EQ(amount->value(), decimal("1000000.01"));
    EXPECT_FALSE(row.isValid()->value());
}

TEST_F(FormattingTests, MoneyTypedInTheLocalesDigitsAndSeparatorReadsAsMeant) {
    struct Case {
        std::vector<std::string> keys;
        std::string shown, amount;
    };
    // In fr_CH the comma separates decimals, so "1", ".", "5" loses its full stop and gives 15,
    // while the 1 typed after "12,50" is dropped as a third fraction digit.
    const std::vector<std::pair<std::string, std::vector<Case>>> locales{
        {"ar_EG",
         {
             {{"1", "2", "٫", "5"}, "12٫5", "12.5"},
             {{"١", "٢", "٫", "٥", "٠", "٣"}, "١٢٫٥٠", "12.5"},
             {{"٠", "٫", "٥"}, "٠٫٥", "0.5"},
             {{"٠", "٠"}, "٠", "0"},
             {{"١", "٫", "٥", "٫"}, "١٫٥", "1.5"},
             {{"٩", "٩", "٩", "٩", "٩", "٩", "٩"}, "٩٩٩٩٩٩", "999999"},
             {{"٣", "a", "-"}, "٣", "3"},
             {{"٣۵"}, "٣", "3"},  // a digit of another script is no amount character: it neither shows nor counts
         }},
        {"fa_IR", {{{"۱", "۲", "٫", "۵"}, "۱۲٫۵", "12.5"}, {{"۰", "٫", "۰", "۱"}, "۰٫۰۱", "0.01"}}},
        {"fr_CH",
         {{{"1", "2", ",", "5", "0", "1"}, "12,50", "12.5"}, {{"1", ".", "5"}, "15", "15"}, {{"5५"}, "5", "5"}}},
    };
    // The separator that typing checks is the locale's at its first use, so each locale types in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program anew for each EXPECT_EXIT, so whatever is set
    // up at first use is set up again under that child's locale. A forked copy could inherit it
    // from the parent.
    for (const auto& [locale, cases] : locales) {
        EXPECT_EXIT(
            {
                platform::Locale::setCurrent(platform::Locale(locale));
                int wrong = 0;
                for (const auto& test : cases) {
                    // Built after the locale is set, and anew for each case, so no previous text
                    // carries over.
                    MoneyInputFieldFormatting money("CHF", 6);
                    Field field(money);
                    for (const auto& key : test.keys)
                        field.type(key);
                    auto amount = money.decimalMoneyAmount(field.text());
                    // An expectation that fails in the child would not reach the parent's result.
                    // Mismatches are counted instead and handed over as the exit code, where 0
                    // means none. The longest list has 8 cases, so the count cannot wrap round to
                    // 0 in an 8-bit exit status.
                    if (field.text() != "CHF" + nbsp + test.shown || amount != decimal(test.amount)) {
                        std::fprintf(stderr, "%s shows %s, amount %s\n", test.shown.c_str(),
                                     field.text().value_or("nothing").c_str(),
                                     amount ? amount->toString().c_str() : "absent");
                        ++wrong;
                    }
                }
                std::fflush(stderr);
                std::_Exit(wrong);
            },
            testing::ExitedWithCode(0), "")
            << locale;
    }
}

TEST_F(FormattingTests, PhoneNumbersFormatWhenValidAndGroupWhileTyped) {
    InternationalPhoneNumberFormatter swiss("CH");
    // The national leading 0 gives way to the country code of the default region. An international
    // prefix 00 counts as "+", even when nothing follows it.
    EXPECT_EQ(swiss.format("0791234567"), "+41 79 123 45 67");
    EXPECT_EQ(swiss.format("0041 79 123 45 67"), swiss.format("+41791234567"));
    EXPECT_EQ(swiss.format("(079) 123-45-67 abc"), "+41 79 123 45 67");
    EXPECT_EQ(swiss.format("00"), swiss.format("+"));
    // Stripping removes spaces, brackets and hyphens but keeps plus signs wherever they stand,
    // including one at the end.
    EXPECT_EQ(swiss.strip("+41 (79) 1-2+"), "+417912+");
    EXPECT_TRUE(swiss.isValidPhoneNumber("079 123 45 67"));
    EXPECT_FALSE(swiss.isValidPhoneNumber("079"));
    EXPECT_NE(swiss.format("079"), "+41 79");  // a number that cannot exist is only grouped
    EXPECT_FALSE(swiss.isValidPhoneNumber("0741234567"));

    // Changing the region affects later calls on the same object: 030 is now read as a German area
    // code.
    swiss.setDefaultRegion("DE");
    EXPECT_EQ(swiss.defaultRegion(), "DE");
    EXPECT_EQ(swiss.format("030 1234567"), "+49 30 1234567");
}

TEST_F(FormattingTests, PhoneFormattingOfAPastedWallOfDigitsStaysQuick) {
    InternationalPhoneNumberFormatter swiss("CH");
    auto digits = std::string(50000, '7');
    auto start = std::chrono::steady_clock::now();
    // The brackets go and no grouping is added, so the output is the bare digits. The time limit
    // covers this call and the two after it together.
    EXPECT_EQ(swiss.format("(" + digits + ")"), digits);
    EXPECT_EQ(swiss.format("00" + digits), "+" + digits);
    EXPECT_FALSE(swiss.isValidPhoneNumber(digits));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Up to the length the library parses, it still decides.
    EXPECT_EQ(swiss.format(std::string(250, '7')), std::string(250, '7'));
}

TEST_F(FormattingTests, PhoneTestNumbersOnlyInUITestMode) {
    ::setenv("IS_RUNNING_UI_TESTS", "yes", 1);
    // The switch compares case-sensitively: "yes" does not turn the test numbers on.
    InternationalPhoneNumberFormatter lower("CH");
    EXPECT_FALSE(lower.isValidPhoneNumber("+41741234567"));
    ::setenv("IS_RUNNING_UI_TESTS", "YES", 1);
    InternationalPhoneNumberFormatter testing("CH");
    ::unsetenv("IS_RUNNING_UI_TESTS");
    // The variable is already unset here, so the mode was fixed when the formatter was built. The
    // same kind of number was refused by the formatter made under "yes".
    EXPECT_TRUE(testing.isValidPhoneNumber("+41 74 123 45 67"));
    EXPECT_EQ(testing.strip(testing.format("0741234567")), "+41741234567");
}

TEST_F(FormattingTests, BlacklistCatchesEveryNotation) {
    std::vector<std::string> refused{"079 123 45 67"};
    // The list comes from a callback that is asked at validation time, so clearing it below takes
    // effect without a new rule. Entries and input are compared as numbers of region CH, not as
    // text: "079 123 45 67" matches "+41791234567".
    BlacklistedPhoneNumbersValidationRule rule([&] { return refused; }, "CH", anErrorFor("refused"));
    EXPECT_FALSE(rule.validate("+41791234567"));
    EXPECT_FALSE(rule.validate("0041 79 123 45 67"));
    EXPECT_TRUE(rule.validate("+41791234568"));
    refused.clear();
    EXPECT_TRUE(rule.validate("+41791234567"));
    // A missing number fails even when the list is empty.
    EXPECT_FALSE(rule.validate(std::nullopt));
}

TEST_F(FormattingTests, PhoneRowKeepsNumberAndTextInStep) {
    auto phoneNumber = textObservable("+41791234567");
    PhoneNumberInputFieldFormItem row(
        phoneNumber, std::nullopt, "CH", textObservable(), "Invalid number", InputFieldConfiguration::phoneNumber(),
        std::nullopt, {}, ValidationTrigger::editingChanged, flag(false), flag(false), flag(true), std::nullopt);
    EXPECT_EQ(row.text()->value(), "+41791234567");  // shown as it stands
    EXPECT_TRUE(row.isValid()->value());
    // Text and number update each other. The number is stored stripped, and that write must not
    // come back and remove the spaces the user sees.
    row.text()->setValue("+41 79 123 45 68");
    EXPECT_EQ(phoneNumber->value(), "+41791234568");
    EXPECT_EQ(row.text()->value(), "+41 79 123 45 68");
    // The other direction: clearing the number empties the text, which then fails validation and
    // shows the message.
    phoneNumber->setValue(std::nullopt);
    EXPECT_EQ(row.text()->value(), std::nullopt);
    EXPECT_FALSE(row.isValid()->value());
    EXPECT_EQ(row.errorMessage()->value(), "Invalid number");
}

TEST_F(FormattingTests, IbanFieldGroupsKeepsTheCountryAndStopsAtItsLength) {
    auto formatting = std::make_shared<IBANInputFieldFormatting>(std::make_shared<DefaultIBANValidator>(),
                                                                 std::make_shared<DefaultIBANFieldFormatter>());
    // The country code is in the field from the start. With it, the 19 digits make the 21
    // characters of a Swiss IBAN, shown in groups of four, and one more digit is refused.
    Field field(*formatting, "CH");
    for (char digit : std::string("9300762011623852957"))
        field.type(std::string(1, digit));
    EXPECT_EQ(field.text(), "CH93 0076 2011 6238 5295 7");
    EXPECT_FALSE(field.type("1"));
    EXPECT_FALSE(field.replace({0, 1}, "D"));
    EXPECT_FALSE(field.replace({1, 1}, ""));

    Field german(*formatting, "DE");
    // A German IBAN has 22 characters, so after "DE" there is room for 20 digits and the trailing
    // 1 is dropped.
    for (char digit : std::string("893704004405320130001"))
        german.type(std::string(1, digit));
    EXPECT_EQ(german.text(), "DE89 3704 0044 0532 0130 00");

    Field empty(*formatting);
    EXPECT_FALSE(empty.type("C"));

    // A whole valid IBAN of the field's country replaces the text and runs the usual editing path.
    Field pasted(*formatting, "CH12");
    // False does not mean that the paste failed. The filter has already replaced the whole text,
    // so the caller must not splice the pasted string in at position 4 as well.
    EXPECT_FALSE(formatting->textField(pasted, {4, 0}, "CH9300762011623852957"));
    EXPECT_EQ(pasted.text(), "CH93 0076 2011 6238 5295 7");
    EXPECT_EQ(pasted.editingChangedEvents, 1);
    Field lower(*formatting, "CH12");
    EXPECT_FALSE(lower.type("ch9300762011623852957"));  // ordinary typing, too long
    // A valid IBAN of another country is refused too, since taking it would change the country of
    // the field.
    EXPECT_FALSE(lower.type("DE89370400440532013000"));
    EXPECT_FALSE(formatting->isValid("CH9300762011623852957"));
    // Leaving the field trims the ends, turns letters to upper case and groups anew, even when the
    // IBAN is incomplete.
    EXPECT_EQ(formatting->formatTextOnEditingDidEnd(" ch93 00762 "), "CH93 0076 2");
}

TEST_F(FormattingTests, IbanRowValidatesOnAnyInteraction) {
    auto iban = textObservable("CH93 0076 2011 6238 5295 7");
    IBANInputFieldFormItem row(iban, textObservable(), {"Recently used", "Use", "Invalid IBAN"}, std::nullopt,
                               std::nullopt, std::nullopt, textObservable(),
                               {std::make_shared<ExcludeOrvalisIBANRule>("Not this bank")});
    EXPECT_TRUE(row.isValid()->value());
    // The row works on the host's own observable rather than a copy, so writing iban below is the
    // same as editing the row.
    EXPECT_EQ(row.text(), iban);
    EXPECT_EQ(row.validationTrigger(), ValidationTrigger::anyInteraction);
    // The check digits 12 do not fit: the rearranged number leaves 34 modulo 97 where a valid IBAN
    // leaves 1. The message is the one for an invalid IBAN, not that of the extra rule.
    iban->setValue("CH12 0900 0000 1234 5678 9");
    EXPECT_EQ(row.errorMessage()->value(), "Invalid IBAN");
    EXPECT_EQ(row.fieldFormatter().format("ch9300762011623852957"), "CH93 0076 2011 6238 5295 7");
}

}  // namespace

}  // namespace tests
