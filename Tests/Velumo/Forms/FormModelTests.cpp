/*
 * Tests the form models through their observables, almost entirely without views. A new text makes
 * a row run its rules in order and publish first its message, then its validity; a form listens to
 * that validity and takes over the message of its first invalid row. Other tests cover the spacers
 * a section adds, edits of a form, and subclasses by which a host overrides rules, sections and
 * forms. The fixture supplies `flag`, `textObservable` and `textRow`.
 */
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <Platform/Core/Errors/Exception.h>
#include <Tests/Velumo/Forms/FormsFixture.h>
#include <Velumo/Forms/ButtonRows.h>
#include <Velumo/Forms/DetailRows.h>
#include <Velumo/Forms/DoubleInput.h>
#include <Velumo/Forms/Form.h>
#include <Velumo/Forms/FormController.h>
#include <Velumo/Forms/IBANValidator.h>
#include <Velumo/Forms/MoneyInput.h>
#include <Velumo/Forms/PhoneNumberInput.h>
#include <Velumo/Forms/SplitPayment.h>
#include <Velumo/Forms/ValidationRules.h>
#include <Velumo/Style/Colors.h>

namespace tests {

using namespace velumo;

namespace {

/// Fails until the text has at least `length` characters, with `message`.
ValidationRulePointer atLeast(int length, std::string message) {
    // The upper limit of 1000 is far beyond any text used here, so only the lower one decides. A
    // missing text fails as well, which is how the tests get rows that start out invalid.
    return std::make_shared<StringLengthRule>(length, 1000, false, std::nullopt, makeValidationError(message));
}

// A row without text or rules, for places where a form or section must tell inputs from other
// rows. Each call makes a new one, so two of them are never the same row.
std::shared_ptr<FormItem> plainRow() {
    return std::make_shared<FormItem>(flag(true), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none,
                                      nullptr);
}

class FormModelTests : public FormsTest {};

// A display row's fields are fixed once it is made, also for the handler that may adjust the row before it shows;
// only the switch's change handler may be replaced.
template <class Field, class Value>
constexpr bool replaceable = std::is_assignable_v<Field, Value>;
// The double parentheses matter: they make decltype give a reference to the member, const
// included. With single ones a plain `int` field would give `int`, to which nothing can be
// assigned, and the check would pass even for a field that can be changed.
static_assert(!replaceable<decltype((std::declval<MenuFormItem&>().title)), std::string>);
static_assert(!replaceable<decltype((std::declval<RichMenuFormItem&>().subtitle)), std::optional<std::string>>);
static_assert(!replaceable<decltype((std::declval<RightDetailFormItem&>().numberOfLines)), int>);
static_assert(!replaceable<decltype((std::declval<TogglableFormItem&>().isOn)), ObservablePointer<bool>>);
// The positive case also shows that the trait can be true at all.
static_assert(replaceable<decltype((std::declval<TogglableFormItem&>().valueChangeHandler)),
                          TogglableFormItem::ValueChangeHandler>);

// Starts from a missing text, so the first rule fails at once and the second is not asked: zero
// calls. "abc" has 3 characters against a minimum of 2, so the second rule is reached and its
// count becomes 1.
TEST_F(FormModelTests, RowValidatesOnEveryTextInRuleOrder) {
    int secondRuleCalls = 0;
    struct Counting : ValidationRule {
        int* calls;
        // The count lives in the test, because validate is const and the row owns the rule.
        explicit Counting(int* calls) : calls(calls) {}
        ValidationResult validate(const Text&) const override {
            ++*calls;
            return std::unexpected(makeValidationError("second"));
        }
    };
    auto row = textRow(std::nullopt, {atLeast(2, "first"), std::make_shared<Counting>(&secondRuleCalls)});
    EXPECT_FALSE(row->isValid()->value());
    EXPECT_EQ(row->errorMessage()->value(), "first");
    EXPECT_FALSE(row->userDidTriggerValidation());
    EXPECT_EQ(secondRuleCalls, 0);

    row->text()->setValue("abc");
    EXPECT_EQ(row->errorMessage()->value(), "second");
    EXPECT_EQ(secondRuleCalls, 1);

    // An observer of the validity already reads the new message, and an equal text validates again.
    Owner owner;
    std::vector<Text> messagesSeenWithValidity;
    // Added after "abc", so it records only the two later texts. Two entries, and no more, show
    // that adding an observer does not call it and that false written over false is still
    // published.
    row->isValid()->addObserver(&owner,
                                [&](bool) { messagesSeenWithValidity.push_back(row->errorMessage()->value()); });
    row->text()->setValue("a");
    row->text()->setValue("a");
    EXPECT_EQ(messagesSeenWithValidity, (std::vector<Text>{"first", "first"}));

    row->validate();
    // Was false after construction, although the rules had already run then: that first validation
    // does not count as the user's.
    EXPECT_TRUE(row->userDidTriggerValidation());
}

TEST_F(FormModelTests, RowWithoutRulesIsValidWhateverItWasGiven) {
    // Both start with the opposite of the expected result, so the test passes only if the
    // constructor writes to them.
    auto isValid = flag(false);
    auto errorMessage = textObservable("stale");
    InputFieldFormItem row(textObservable(), std::nullopt, errorMessage, InputFieldConfiguration::country(),
                           std::nullopt, nullptr, {}, flag(false), flag(true), ValidationTrigger::editingChanged,
                           isValid, std::nullopt, flag(true), false);
    EXPECT_TRUE(isValid->value());
    EXPECT_EQ(errorMessage->value(), std::nullopt);
}

TEST_F(FormModelTests, FormTakesTheFirstInvalidRowsMessage) {
    auto first = textRow(std::nullopt, {atLeast(1, "X")});
    auto second = textRow(std::nullopt, {atLeast(1, "Y")});
    // The order that counts is section by section, then row by row. The plain row in front takes
    // no part in the validity.
    auto form = std::make_shared<Form>(
        std::vector{std::make_shared<FormSection>("One", std::vector<std::shared_ptr<FormItem>>{plainRow(), first},
                                                  std::nullopt, std::nullopt, false),
                    std::make_shared<FormSection>(std::nullopt, std::vector<std::shared_ptr<FormItem>>{second},
                                                  std::nullopt, std::nullopt, false)});
    EXPECT_FALSE(form->isValid()->value());
    EXPECT_EQ(form->errorMessage()->value(), "X");

    // With the first row valid, the search goes on into the next section and finds "Y".
    first->text()->setValue("a");
    EXPECT_EQ(form->errorMessage()->value(), "Y");
    second->text()->setValue("b");
    EXPECT_TRUE(form->isValid()->value());
    EXPECT_EQ(form->errorMessage()->value(), std::nullopt);

    // Writing false over false still updates the form, and each update publishes.
    int updates = 0;
    Owner owner;
    form->isValid()->addObserver(&owner, [&](bool) { ++updates; });
    // Sets the validity past the rules, so it no longer matches the row's text or message. The
    // form must not skip an update because the value is equal.
    second->isValid()->setValue(false);
    second->isValid()->setValue(false);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(form->errorMessage()->value(), std::nullopt);  // the row's message did not change

    // The row comes first and the section second: row 0 of section 1.
    EXPECT_EQ(form->indexPath(*second), IndexPath::forRow(0, 1));
    // A new row that was never put into the form has no path.
    EXPECT_FALSE(form->indexPath(*plainRow()));
}

TEST_F(FormModelTests, AHandlerMayLetGoOfTheRowOrFormThatPublishes) {
    // The host drops the row, and then the form, when the message comes; the validity still follows.
    auto text = textObservable("ok");
    // The test holds the flags itself, so they can still be read once the row and the form are
    // gone.
    auto rowValid = flag(true);
    auto row = std::make_shared<InputFieldFormItem>(
        text, std::nullopt, textObservable(), InputFieldConfiguration::country(), std::nullopt, nullptr,
        std::vector{atLeast(3, "short")}, flag(false), flag(true), ValidationTrigger::editingChanged, rowValid,
        std::nullopt, flag(true), false);
    auto form = std::make_shared<Form>(std::vector{std::make_shared<FormSection>(
        std::nullopt, std::vector<std::shared_ptr<FormItem>>{row}, std::nullopt, std::nullopt, false)});
    auto formValid = form->isValid();
    // No weak references: they would keep the memory of a destroyed row or form around.
    int destroyed = 0;
    QObject::connect(row.get(), &QObject::destroyed, [&] { ++destroyed; });
    QObject::connect(form.get(), &QObject::destroyed, [&] { ++destroyed; });
    Owner owner;
    // Drops only the test's reference; the section still holds the row. The row goes when the
    // form's observer lets go of the form, in the middle of the same chain of notifications.
    row->errorMessage()->addObserver(&owner, [&](const Text&) { row.reset(); });
    form->errorMessage()->addObserver(&owner, [&](const Text&) { form.reset(); });

    // Two characters against a minimum of 3: the row publishes "short", the form takes it over,
    // and both observers run inside this call.
    text->setValue("no");

    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(rowValid->value());
    EXPECT_FALSE(formValid->value());
}

// No row can fail, so asking for a validation must leave the form valid and without a message.
TEST_F(FormModelTests, FormWithoutInputsStaysValid) {
    Form form({std::make_shared<FormSection>(std::nullopt, std::vector{plainRow()}, std::nullopt, std::nullopt, true)});
    form.validate();
    EXPECT_TRUE(form.isValid()->value());
    EXPECT_EQ(form.errorMessage()->value(), std::nullopt);
}

TEST_F(FormModelTests, SpacersSurroundEveryRunOfInputs) {
    auto a = textRow("a", {});
    auto b = textRow("b", {});
    auto c = textRow("c", {});
    auto text = plainRow();
    // The inputs form two runs, "a b" and "c", and each gets a spacer before and after it: spacer,
    // a, b, spacer, text, spacer, c, spacer. That makes 8 items, with spacers at 0, 3, 5 and 7.
    FormSection section(std::nullopt, {a, b, text, c}, std::nullopt, std::nullopt, true);
    const auto& items = section.items();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[1], a);
    EXPECT_EQ(items[2], b);
    EXPECT_EQ(items[4], text);
    EXPECT_EQ(items[6], c);
    for (auto index : {0, 3, 5, 7}) {
        auto spacer = std::dynamic_pointer_cast<VerticalSpaceFormItem>(items[std::size_t(index)]);
        ASSERT_TRUE(spacer) << index;
        EXPECT_EQ(spacer->height(), 12);
        EXPECT_EQ(spacer->backgroundColor(), zenopWhite());
        EXPECT_TRUE(spacer->isSeparatorHidden());
    }
    // The section's own background colour reaches its spacers; above, without one, they were
    // white.
    FormSection coloured(std::nullopt, {a}, std::nullopt, QColor(Qt::red), true);
    EXPECT_EQ(std::dynamic_pointer_cast<VerticalSpaceFormItem>(coloured.items().front())->backgroundColor(),
              QColor(Qt::red));
    // Two runs of one input each: 3 rows and 4 spacers. An empty section gets no spacer, and with
    // the last argument false the rows stay as given.
    EXPECT_EQ(FormSection(std::nullopt, {a, text, b}, std::nullopt, std::nullopt, true).items().size(), 7u);
    EXPECT_TRUE(FormSection(std::nullopt, {}, std::nullopt, std::nullopt, true).items().empty());
    EXPECT_EQ(FormSection(std::nullopt, {a, text}, std::nullopt, std::nullopt, false).items().size(), 2u);
}

TEST_F(FormModelTests, ARowGivenTwiceIsSpacedByItsFirstPlace) {
    auto text = plainRow();
    auto a = textRow("a", {});
    auto b = textRow("b", {});
    // Neighbours are looked up from a row's first place, index 1 for A. Text stands before it and
    // B after it, so A gets a spacer in front and none behind, in both places. B has an input on
    // either side and gets none. Four rows and two spacers make 6.
    FormSection section(std::nullopt, {text, a, b, a}, std::nullopt, std::nullopt, true);
    const auto& items = section.items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], text);
    EXPECT_TRUE(std::dynamic_pointer_cast<VerticalSpaceFormItem>(items[1]));
    EXPECT_EQ(items[2], a);
    EXPECT_EQ(items[3], b);
    // Where A first stands, B follows it and text comes before it.
    EXPECT_TRUE(std::dynamic_pointer_cast<VerticalSpaceFormItem>(items[4]));
    EXPECT_EQ(items[5], a);
}

/// A host's rule of a library kind that counts the validations the row asks of it.
template <class Rule>
struct CountedRule : Rule {
    using Rule::Rule;
    // Counts the call and then lets the library's rule decide, so the row behaves as with the
    // plain rule.
    ValidationResult validate(const std::optional<std::string>& value) const override {
        ++*calls;
        return Rule::validate(value);
    }
    // Shared so that the test can keep the counter beside a pointer to the base rule type. Going
    // through the pointer also lets the const method count.
    std::shared_ptr<int> calls = std::make_shared<int>(0);
};

TEST_F(FormModelTests, AHostsRulesAreReachedThroughWhatTheyOverride) {
    auto error = makeValidationError("refused");
    auto money = std::make_shared<MoneyInputFieldFormatting>("CHF", 0);
    auto phones = std::make_shared<InternationalPhoneNumberFormatter>("CH");
    auto regex = std::make_shared<CountedRule<StringRegexRule>>(".*", false, error);
    auto amount = std::make_shared<CountedRule<MoneyRule>>(money, error);
    auto most = std::make_shared<CountedRule<MaxMoneyRule>>(money, platform::Decimal(10), error);
    auto least = std::make_shared<CountedRule<MinMoneyRule>>(money, platform::Decimal(1), true, error);
    auto phone = std::make_shared<CountedRule<PhoneNumberValidationRule>>(phones, error);
    auto iban = std::make_shared<CountedRule<IBANValidationRule>>(std::make_shared<DefaultIBANValidator>(), "IBAN");
    auto orvalis = std::make_shared<CountedRule<ExcludeOrvalisIBANRule>>("Orvalis");
    // The list of refused numbers is read through its accessor, so a host's own list is the one that counts.
    struct Refusing : CountedRule<BlacklistedPhoneNumbersValidationRule> {
        using CountedRule::CountedRule;
        // The constructor below gets an empty list, so a refusal can only come from this override.
        std::set<std::string> phoneNumbers() const override { return {"+41 79 123 45 67"}; }
    };
    auto refusing = std::make_shared<Refusing>([] { return std::vector<std::string>{}; }, "CH", error);
    // A row stops at its first failing rule: each on a row of its own.
    const std::vector<std::pair<ValidationRulePointer, std::shared_ptr<int>>> rules{
        {regex, regex->calls}, {amount, amount->calls}, {most, most->calls},       {least, least->calls},
        {phone, phone->calls}, {iban, iban->calls},     {orvalis, orvalis->calls}, {refusing, refusing->calls}};
    for (std::size_t index = 0; index < rules.size(); ++index) {
        // Making the row already validates once. The counter is therefore cleared afterwards, and
        // the explicit validation must add exactly 1.
        auto row = textRow("+41 79 123 45 67", {rules[index].first});
        *rules[index].second = 0;
        row->validate();
        EXPECT_EQ(*rules[index].second, 1) << index;
    }
    // Checked directly on the rule, because the count only shows that it was asked, not that it
    // refused.
    EXPECT_EQ(refusing->validate("+41 79 123 45 67"), ValidationResult(std::unexpected(error)));
}

TEST(ButtonPadding, IsOneOfFourCasesThatEachResolveToTheirInsets) {
    struct Case {
        ButtonPadding padding;
        // The position of the case in the variant, which tells apart cases that resolve to equal
        // insets.
        std::size_t index;
        EdgeInsets insets;
    };
    // The zero vertical case clears the first and third inset and keeps 15 on the sides. An empty
    // custom padding is still case 0, though its insets equal those of case 3.
    const Case cases[] = {
        {ButtonPadding::custom({30, 15, 30, 15}), 0, {30, 15, 30, 15}},
        {ButtonPadding::defaultPadding(), 1, {30, 15, 30, 15}},
        {ButtonPadding::zeroVertical(), 2, {0, 15, 0, 15}},
        {ButtonPadding::zero(), 3, {0, 0, 0, 0}},
        {ButtonPadding::custom({}), 0, {0, 0, 0, 0}},
    };
    for (const auto& [padding, index, insets] : cases) {
        EXPECT_EQ(padding.value().index(), index);
        EXPECT_EQ(padding.insets(), insets);
    }
    // Cases with the same insets stay apart; a custom one carries its payload.
    EXPECT_NE(ButtonPadding::custom({30, 15, 30, 15}), ButtonPadding::defaultPadding());
    EXPECT_NE(ButtonPadding::custom({}), ButtonPadding::zero());
    EXPECT_TRUE(ButtonPadding::zeroVertical().is<ButtonPadding::ZeroVertical>());
    // Four different numbers, so that a side mixed up with another would show.
    EXPECT_EQ(std::get<ButtonPadding::Custom>(ButtonPadding::custom({1, 2, 3, 4}).value()).insets,
              (EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(ButtonPadding(ButtonPadding::Zero{}), ButtonPadding::zero());
}

TEST_F(FormModelTests, AHostsFormAndSectionAreReachedThroughWhatTheyOverride) {
    struct ShownSection : FormSection {
        // The base class gets no rows at all. Code that read its stored list rather than the
        // virtual items() would find the section empty.
        explicit ShownSection(std::vector<std::shared_ptr<FormItem>> rows)
            : FormSection(std::nullopt, {}, std::nullopt, std::nullopt, false), rows(std::move(rows)) {}
        const std::vector<std::shared_ptr<FormItem>>& items() const override { return rows; }
        std::vector<std::shared_ptr<FormItem>> rows;
    };
    struct CountingForm : Form {
        using Form::Form;
        void insertFormItem(std::shared_ptr<FormItem> item, IndexPath at) override {
            // Copies the pointer before the next line moves it away.
            inserted.push_back(item);
            Form::insertFormItem(std::move(item), at);
        }
        std::vector<std::shared_ptr<FormItem>> inserted;
    };
    auto shown = plainRow();
    auto form = std::make_shared<CountingForm>(
        std::vector<std::shared_ptr<FormSection>>{std::make_shared<ShownSection>(std::vector{shown})});
    // Found only through the overridden items().
    EXPECT_EQ(form->indexPath(*shown), IndexPath::forRow(0, 0));
    FormController controller(form);
    auto added = plainRow();
    // The controller has to edit through the form's virtual method; if it changed the sections
    // itself, `inserted` would stay empty.
    controller.insertFormItem(added, IndexPath::forRow(0, 0), TableViewRowAnimation::none);
    EXPECT_EQ(form->inserted, std::vector{added});
}

TEST_F(FormModelTests, EditsChangeSectionsButNotTheSubscriptions) {
    auto held = textRow("ok", {atLeast(1, "held")});
    auto added = textRow(std::nullopt, {atLeast(1, "added")});
    Form form({std::make_shared<FormSection>(std::nullopt, std::vector<std::shared_ptr<FormItem>>{held}, std::nullopt,
                                             std::nullopt, false)});
    // Goes in as row 1 of section 0, behind the valid row. It has no text and is therefore invalid
    // itself.
    form.insertFormItem(added, IndexPath::forRow(1, 0));
    EXPECT_TRUE(form.isValid()->value());  // the new row does not start an update
    // A change in a row known from the start triggers the update, which then walks the current
    // rows and meets the new one.
    held->text()->setValue("still ok");
    EXPECT_FALSE(form.isValid()->value());
    EXPECT_EQ(form.errorMessage()->value(), "added");

    // Hands the removed row back. As with inserting, the form's validity catches up only with the
    // next change of a row.
    EXPECT_EQ(form.removeFormItem(IndexPath::forRow(1, 0)), added);
    held->text()->setValue("again");
    EXPECT_TRUE(form.isValid()->value());

    auto section = std::make_shared<FormSection>("S", std::vector{plainRow()}, std::nullopt, std::nullopt, false);
    form.insertFormSection(section, 1);
    EXPECT_EQ(form.sections().size(), 2u);
    auto replacement = std::make_shared<FormSection>("T", std::vector{plainRow()}, std::nullopt, std::nullopt, false);
    form.replaceFormSection(1, replacement);
    // Returning the replacement shows that the exchange took place at index 1.
    EXPECT_EQ(form.removeFormSection(1), replacement);
    // Only section 0 is left, with one row, so row 3 lies beyond its end.
    EXPECT_THROW(form.insertFormItem(plainRow(), IndexPath::forRow(3, 0)), platform::Exception);
}

TEST_F(FormModelTests, DoubleInputReportsOneValidityAndTheLastSidesMessage) {
    auto left = textObservable();
    auto right = textObservable();
    // Starts as true, so the false expected after construction proves that both sides were
    // validated then.
    auto isValid = flag(true);
    auto row = std::make_shared<DoubleInputFieldFormItem>(
        Pair<TextObservable>{left, right}, std::nullopt, textObservable(),
        Pair<InputFieldConfiguration>{InputFieldConfiguration::postalCode(KeyboardType::numberPad),
                                      InputFieldConfiguration::townCity()},
        Pair<std::vector<ValidationRulePointer>>{{atLeast(4, "Postal code")}, {atLeast(2, "Town")}},
        ValidationTrigger::editingDidEnd, isValid, std::nullopt,
        Observable<DoubleInputFieldFormItem::FirstResponder>::make(DoubleInputFieldFormItem::FirstResponder::none),
        0.35f, std::nullopt);
    EXPECT_FALSE(isValid->value());
    EXPECT_EQ(row->errorMessage()->value(), "Town");  // validated last
    EXPECT_FALSE(row->userDidTriggerValidation());

    // The form copies the message that goes with the validity.
    Form form({std::make_shared<FormSection>(std::nullopt, std::vector<std::shared_ptr<FormItem>>{row}, std::nullopt,
                                             std::nullopt, false)});
    // Two characters against the 4 required on the left. The message is that of the side just
    // edited, although the right side fails too.
    left->setValue("80");
    EXPECT_EQ(form.errorMessage()->value(), "Postal code");
    // Four characters suffice, so the left side clears the message. The validity covers both sides
    // and stays false, which leaves the row invalid without a message until validate() is called.
    left->setValue("8001");
    EXPECT_EQ(row->errorMessage()->value(), std::nullopt);
    EXPECT_FALSE(isValid->value());  // the right side still fails

    // With the left side passing, validation shows the right side's error rather than erasing it.
    row->validate();
    EXPECT_TRUE(row->userDidTriggerValidation());
    EXPECT_EQ(row->errorMessage()->value(), "Town");
    EXPECT_EQ(form.errorMessage()->value(), "Town");
    // Completes the row: with both sides passing, the form turns valid too.
    right->setValue("Zürich");
    EXPECT_TRUE(isValid->value());
    EXPECT_TRUE(form.isValid()->value());
}

TEST_F(FormModelTests, ASplitShareValidatesItsAmountBeforeAnyViewOrPalette) {
    // The share is a model like the others: only its cell needs the palette.
    ColorPalette::setShared(nullptr);
    auto amount = Observable<platform::Decimal>::make(platform::Decimal(12));
    SplitPaymentFormItem row(AvatarView::Source::initials("AB"), "Ann", "+41 79 123 45 67", "CHF", amount, std::nullopt,
                             flag(false), flag(false), nullptr);
    EXPECT_TRUE(row.isValid()->value());
    // One above the limit. The next amount, 1000000 itself, is accepted, so the limit is
    // inclusive.
    amount->setValue(platform::Decimal(1000001));
    EXPECT_FALSE(row.isValid()->value());
    amount->setValue(platform::Decimal(1000000));
    EXPECT_TRUE(row.isValid()->value());
}

TEST_F(FormModelTests, PresetsKeepTheirSettings) {
    // The inset variant is laid over another preset: secure entry and alignment of the PIN field
    // must survive, while the background becomes transparent and layout adjustments are added.
    auto pin = InputFieldConfiguration::insetGrouped(InputFieldConfiguration::pinCode());
    EXPECT_TRUE(pin.isSecureTextEntry);
    EXPECT_EQ(pin.textAlignment, TextAlignment::center);
    EXPECT_EQ(pin.keyboardType, KeyboardType::decimalPad);
    EXPECT_EQ(pin.inputFieldBackgroundColor.alpha(), 0);
    ASSERT_TRUE(pin.layoutAdjustments);
    EXPECT_EQ(pin.layoutAdjustments->insets, (EdgeInsets{0, 5, 0, 5}));
    EXPECT_EQ(pin.layoutAdjustments->errorInsets, (EdgeInsets{0, 15, -4, -15}));
    EXPECT_EQ(pin.layoutAdjustments->errorSpacing, -8);

    auto postal = InputFieldConfiguration::postalCode(KeyboardType::numberPad);
    // The casts pin the numbers behind the enumerators, so a changed order in the enum would be
    // noticed.
    EXPECT_EQ(int(postal.keyboardType), 4);
    EXPECT_EQ(postal.textContentType, TextContentType::postalCode);
    // A preset that was not passed through insetGrouped has no adjustments.
    EXPECT_FALSE(postal.layoutAdjustments);
    EXPECT_EQ(int(InputFieldConfiguration::iban().autocapitalizationType), 3);

    // Comes last because the IBAN preset was still needed above. Making that configuration reads
    // the palette, so without one the child process must die with a message that names it.
    ColorPalette::setShared(nullptr);
    EXPECT_DEATH(InputFieldConfiguration::iban(), "ColorPalette");
}

}  // namespace

}  // namespace tests
