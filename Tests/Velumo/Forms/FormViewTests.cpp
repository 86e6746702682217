#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <Platform/Core/Text/Locale.h>
#include <Tests/Support/TestSupport.h>
#include <Tests/Velumo/Forms/FormsFixture.h>
#include <Velumo/Forms/FormController.h>
#include <Velumo/Forms/InputFieldFormView.h>
#include <Velumo/Forms/ValidationRules.h>
#include <Velumo/Kit/Animation.h>

namespace tests {

using namespace velumo;

namespace {

const std::string nbsp = "\u00A0";

QApplication& application() {
    static int argc = 1;
    static char name[] = "VelumoFormsTests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the process's exit tears down what Qt still holds.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

/// A phone-sized window with a form screen in it, shown and active.
class FormViewTests : public FormsTest {
protected:
    void SetUp() override {
        application();
        FormsTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(375, 667);
        screen = new FormViewController(TableViewStyle::plain, window.get());
        screen->setGeometry(0, 0, 375, 667);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    void TearDown() override {
        screen = nullptr;
        window.reset();
    }

    void show(std::vector<std::shared_ptr<FormSection>> sections) {
        form = std::make_shared<Form>(std::move(sections));
        screen->setForm(form);
        settle();
    }

    void settle() {
        screen->tableView()->layoutIfNeeded();
        QApplication::processEvents();
        screen->tableView()->layoutIfNeeded();
    }

    template <class Cell>
    Cell* cellAt(int row, int section = 0) {
        return dynamic_cast<Cell*>(screen->tableView()->cellForRow(IndexPath::forRow(row, section)));
    }

    CustomizableTextField* fieldAt(int row, int section = 0) {
        auto* cell =
            dynamic_cast<AnyFormTableViewCell*>(screen->tableView()->cellForRow(IndexPath::forRow(row, section)));
        return cell ? cell->findChild<CustomizableTextField*>() : nullptr;
    }

    void focus(CustomizableTextField* field) {
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    FormViewController* screen = nullptr;
    std::shared_ptr<Form> form;
    AnimationsDisabled noAnimations;
};

std::shared_ptr<FormSection> section(std::vector<std::shared_ptr<FormItem>> items) {
    return std::make_shared<FormSection>(std::nullopt, std::move(items), std::nullopt, std::nullopt, false);
}

TEST_F(FormViewTests, TypingAnAmountFiltersFormatsAndValidatesTheForm) {
    platform::Locale::setCurrent(platform::Locale("en_US"));
    auto amount = Observable<std::optional<platform::Decimal>>::make(std::nullopt);
    auto row = std::make_shared<MoneyInputFieldFormItem>(textObservable(), "CHF", amount, "Amount", textObservable(),
                                                         std::nullopt, std::vector<ValidationRulePointer>{}, "amount");
    show({section({row})});
    auto* field = fieldAt(0);
    ASSERT_TRUE(field);
    EXPECT_FALSE(form->isValid()->value());
    focus(field);

    QTest::keyClicks(field, "1234.567");
    EXPECT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "1234.56");
    EXPECT_EQ(amount->value(), decimal("1234.56"));
    EXPECT_TRUE(form->isValid()->value());

    field->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(row->text()->value(), "CHF" + nbsp + "1,234.56");
    EXPECT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "1,234.56");

    // Backspace through everything clears the row, currency code included.
    focus(field);
    field->end(false);
    for (int key = 0; key < 20; ++key)
        QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(row->text()->value(), std::nullopt);
    EXPECT_FALSE(form->isValid()->value());
}

TEST_F(FormViewTests, IbanFieldGroupsRefusesTooLongAndMarksABadCheck) {
    auto iban = textObservable("CH");
    auto suggestion = textObservable();
    auto row = std::make_shared<IBANInputFieldFormItem>(
        iban, suggestion, IBANInputFieldFormItem::Configuration{"Recent", "Use", "Bad IBAN"}, std::nullopt, "IBAN",
        "iban", textObservable(), std::vector<ValidationRulePointer>{});
    show({section({row})});
    auto* field = fieldAt(0);
    ASSERT_TRUE(field);
    focus(field);
    field->end(false);
    QTest::keyClicks(field, "93007620116238529571");
    EXPECT_EQ(iban->value(), "CH93 0076 2011 6238 5295 7");
    EXPECT_TRUE(row->isValid()->value());
    auto* cell = cellAt<IBANInputFieldFormItemCell>(0);
    EXPECT_FALSE(cell->inputFieldView()->isErrorShown());

    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "8");
    EXPECT_EQ(iban->value(), "CH93 0076 2011 6238 5295 8");
    EXPECT_EQ(row->errorMessage()->value(), "Bad IBAN");
    EXPECT_TRUE(cell->inputFieldView()->isErrorShown());
    EXPECT_EQ(cell->inputFieldView()->errorLabel()->text(), "Bad IBAN");

    // Pasting a whole valid IBAN replaces the text and reaches the row at once.
    field->selectAll();
    QApplication::clipboard()->setText("CH56 0483 5012 3456 7800 9");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(iban->value(), "CH56 0483 5012 3456 7800 9");
    EXPECT_TRUE(row->isValid()->value());

    // The suggestion appears below the field, grows the row, and its button fills the field.
    double before = screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height();
    suggestion->setValue("CH9300762011623852957");
    settle();
    EXPECT_GT(screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), before);
    cell->suggestedIBANView()->selectIbanButton()->click();
    EXPECT_EQ(iban->value(), "CH93 0076 2011 6238 5295 7");
}

TEST_F(FormViewTests, PhoneNumberIsGroupedInternationally) {
    auto phoneNumber = textObservable();
    auto row = std::make_shared<PhoneNumberInputFieldFormItem>(
        phoneNumber, "Phone", "CH", textObservable(), "Invalid number", InputFieldConfiguration::phoneNumber(),
        std::nullopt, std::vector<ValidationRulePointer>{}, ValidationTrigger::editingDidEnd, flag(false), flag(false),
        flag(true), "phone");
    show({section({row})});
    auto* field = fieldAt(0);
    focus(field);
    QTest::keyClicks(field, "0791234567");
    field->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(row->text()->value(), "+41 79 123 45 67");
    EXPECT_EQ(phoneNumber->value(), "+41791234567");
    EXPECT_TRUE(row->isValid()->value());
}

TEST_F(FormViewTests, ValidateShowsEveryErrorAndReturnWalksThroughTheInputs) {
    std::vector<std::shared_ptr<FormItem>> items;
    std::vector<std::shared_ptr<InputFieldFormItem>> inputs;
    for (int index = 0; index < 30; ++index) {
        auto row = textRow(std::nullopt,
                           {StringLengthRule::required(true, std::nullopt, "Required " + std::to_string(index))});
        inputs.push_back(row);
        items.push_back(row);
    }
    show({section(items)});
    auto* table = screen->tableView();
    double before = table->rectForRow(IndexPath::forRow(0, 0)).height();
    form->validate();
    settle();
    EXPECT_GT(table->rectForRow(IndexPath::forRow(0, 0)).height(), before);
    auto* cell = cellAt<InputFieldFormItemCell<InputFieldFormItem>>(0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->inputFieldView()->isErrorShown());
    EXPECT_EQ(cell->inputFieldView()->errorLabel()->text(), "Required 0");

    auto* field = fieldAt(0);
    focus(field);
    ASSERT_TRUE(InputPanel::of(window.get())->frame());
    for (int index = 1; index < 30; ++index) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        settle();
        auto* focused = dynamic_cast<CustomizableTextField*>(QApplication::focusWidget());
        ASSERT_TRUE(focused) << index;
        EXPECT_EQ(focused, fieldAt(index)) << index;
        // The focused input stays clear of the panel.
        auto panel = *InputPanel::of(window.get())->frame();
        auto bottom = focused->mapTo(window.get(), QPoint(0, focused->height())).y();
        EXPECT_LE(bottom, panel.top()) << index;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(dynamic_cast<CustomizableTextField*>(QApplication::focusWidget()));
    EXPECT_FALSE(InputPanel::of(window.get())->frame());
}

}  // namespace

}  // namespace tests
