/*
 * Drives a form screen with real Qt key, mouse and focus events and checks that the places holding
 * its state agree: the form's rows with their observables, the table's cells, and the input panel
 * that comes up for an edit. The usual test builds rows and passes them to the fixture's show(),
 * which makes the form, sets it on the screen and settles layout and events; the test then reads
 * cells back by position. Later edits go through the screen's form controller and need another
 * settle() before cells or rectangles are read. Where a test is about recycling, it first asserts
 * that the replacing row got the very same cell, then looks for state left over from the row
 * before.
 */
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Locale.h>
#include <Tests/Support/TestSupport.h>
#include <Tests/Velumo/Forms/FormsFixture.h>
#include <Velumo/Forms/ButtonRows.h>
#include <Velumo/Forms/DetailRows.h>
#include <Velumo/Forms/DoubleInput.h>
#include <Velumo/Forms/FormController.h>
#include <Velumo/Forms/InputFieldFormView.h>
#include <Velumo/Forms/Internal/FormRowKinds.h>
#include <Velumo/Forms/LineBackgroundTextView.h>
#include <Velumo/Forms/MediaRows.h>
#include <Velumo/Forms/PickerRows.h>
#include <Velumo/Forms/SplitPayment.h>
#include <Velumo/Forms/StripRows.h>
#include <Velumo/Forms/TextRows.h>
#include <Velumo/Forms/TextViewRow.h>
#include <Velumo/Forms/ValidationRules.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Kit/URLOpening.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>
#include <Velumo/Style/Localization.h>

namespace tests {

using namespace velumo;

namespace {

// The no-break space that stands between a currency code and its amount. Expected texts are put
// together with it, as in "CHF" + nbsp + "12.50"; an ordinary space would print the same in a
// failure message and still not compare equal.
const std::string nbsp = "\u00A0";

// Qt allows a single application object per process and needs it before any widget is made. The
// function's static makes the object on the first call and hands the same one to each later test,
// so a new fixture can call this without caring whether it is the first.
QApplication& application() {
    // QApplication takes argc by reference and requires argc and argv to stay valid for as long as
    // the object lives. The object outlives this call, so all three are static; plain locals would
    // leave it pointing into a dead stack frame. The null at the end of argv is the usual
    // terminator and is not counted in argc.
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
    // The order matters: the application has to exist before the first QWidget, and the window
    // before the screen that lives in it. The window is shown and made active at the end because
    // Qt gives a widget the keyboard focus only in the active window; without that, hasFocus()
    // would stay false in the tests that click or focus a field.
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

    // The window deletes the screen as its child widget. The raw pointer is cleared first, so that
    // nothing in the fixture still names the screen while the widgets are being destroyed.
    void TearDown() override {
        screen = nullptr;
        window.reset();
    }

    // Keeps the new form in the fixture as well as on the screen, because expectTableEqualsForm()
    // and the index path lookups of the tests read it from there. A test that calls
    // screen->setForm() with another form directly has to remember that this member still holds
    // the previous one.
    void show(std::vector<std::shared_ptr<FormSection>> sections) {
        form = std::make_shared<Form>(std::move(sections));
        screen->setForm(form);
        settle();
    }

    // One layout pass makes the cells; processing events then delivers what was queued meanwhile,
    // and that can ask for layout again, hence the second pass. Rectangles, cells and the panel
    // are read after this call, since before it they may still describe the state before the last
    // change.
    void settle() {
        screen->tableView()->layoutIfNeeded();
        QApplication::processEvents();
        screen->tableView()->layoutIfNeeded();
    }

    // Gives null in two cases: when no cell is made for that row, as for one far off screen, and
    // when the cell is of another type than asked for. Tests therefore assert the result before
    // they use it, and a wrong Cell argument shows up as a failed assertion rather than as a bad
    // cast.
    template <class Cell>
    Cell* cellAt(int row, int section = 0) {
        return dynamic_cast<Cell*>(screen->tableView()->cellForRow(IndexPath::forRow(row, section)));
    }

    // Finds the field by searching the cell's descendants, so it works for every kind of input
    // cell without knowing its type. A cell with two fields gives whichever the search meets
    // first, and a row without a cell or without a field gives null.
    CustomizableTextField* fieldAt(int row, int section = 0) {
        auto* cell =
            dynamic_cast<AnyFormTableViewCell*>(screen->tableView()->cellForRow(IndexPath::forRow(row, section)));
        return cell ? cell->findChild<CustomizableTextField*>() : nullptr;
    }

    // The reason is part of what is tested. A field focused for a mouse reason starts an edit and
    // brings up the panel, whereas one focused with ActiveWindowFocusReason holds the focus
    // without editing, as the test about the user's own edits shows.
    void focus(CustomizableTextField* field) {
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    /// Every cell shows the row of the form at its position, and the table counts the form's rows.
    void expectTableEqualsForm() {
        // The counts are compared before the cells, because the loop below uses a cell's position
        // to index into the form's items; a row too many in the table would read past their end. A
        // failed ASSERT leaves this helper only, and the calling test goes on with its next line.
        auto* table = screen->tableView();
        ASSERT_EQ(table->numberOfSections(), int(form->sections().size()));
        for (std::size_t index = 0; index < form->sections().size(); ++index)
            ASSERT_EQ(table->numberOfRows(int(index)), int(form->sections()[index]->items().size()));
        for (auto* cell : table->visibleCells()) {
            auto position = table->indexPathForCell(cell);
            ASSERT_TRUE(position);
            // Compares the shared pointers, so it asks for the same row object and not for one
            // that looks alike. Two rows with equal text in swapped positions would still fail
            // here.
            EXPECT_EQ(dynamic_cast<AnyFormTableViewCell*>(cell)->anyFormItem(),
                      form->sections()[std::size_t(position->section)]->items()[std::size_t(position->row())]);
        }
    }

    std::unique_ptr<QWidget> window;
    // Borrowed: the window owns it as its parent widget. Tests that need another table style or a
    // fresh window set this to null, replace the window and then make a new screen in it, in that
    // order.
    FormViewController* screen = nullptr;
    std::shared_ptr<Form> form;
    // Lives as long as the fixture object, and so spans SetUp as well as the test body. A test
    // that is about movement calls Animation::setEnabled(true) itself, and the ones that look at
    // positions halfway also put a ManualClock in place to step the time.
    AnimationsDisabled noAnimations;
};

// The plainest section: no header, no footer, no background colour. The last argument is the one
// that the inset-grouped test sets to true to get a spacer row above and below an input; with
// false here, positions in the table are the positions in the list passed in.
std::shared_ptr<FormSection> section(std::vector<std::shared_ptr<FormItem>> items) {
    return std::make_shared<FormSection>(std::nullopt, std::move(items), std::nullopt, std::nullopt, false);
}

/// Text rows "row 0", "row 1" and so on, without rules.
std::vector<std::shared_ptr<FormItem>> plainRows(int count) {
    // The text carries the index, so that a test can tell the rows apart by what they show: after
    // typing "ab" at the end of the fourth row it expects "row 3ab".
    std::vector<std::shared_ptr<FormItem>> items;
    for (int index = 0; index < count; ++index)
        items.push_back(textRow("row " + std::to_string(index), {}));
    return items;
}

// Follows one amount through its stages: the raw keystrokes, the text in the field while it is
// being edited, the text once the edit ends, the decimal handed to the host, and the validity that
// enables a button in another row. The formats differ on purpose: no thousands separator while
// typing, one after leaving the field.
TEST_F(FormViewTests, TypingAnAmountFiltersFormatsAndValidatesTheForm) {
    // Decimal and thousands separators come from the current locale. It is fixed before the rows
    // are made, so that "1,234.56" is the right answer on a machine with any regional setting.
    platform::Locale::setCurrent(platform::Locale("en_US"));
    auto amount = Observable<std::optional<platform::Decimal>>::make(std::nullopt);
    auto row = std::make_shared<MoneyInputFieldFormItem>(textObservable(), "CHF", amount, "Amount", textObservable(),
                                                         std::nullopt, std::vector<ValidationRulePointer>{}, "amount");
    auto isFormValid = flag(false);
    int taps = 0;
    auto button =
        std::make_shared<PrimaryButtonFormItem>("Send", isFormValid, ButtonPadding::defaultPadding(), [&] { ++taps; });
    show({section({row, button})});
    Owner binding;
    // The button row knows only the flag it was built with, so the host has to carry the form's
    // validity into it, and this observer does that. It captures isFormValid by reference, which
    // holds because that variable is declared before binding and so is destroyed after it.
    form->isValid()->addObserver(&binding, true, false, [&](bool valid) { isFormValid->setValue(valid); });
    auto* buttonCell = cellAt<PrimaryButtonFormItemCell>(1);
    ASSERT_TRUE(buttonCell);
    EXPECT_FALSE(buttonCell->button()->isEnabled());
    auto* field = fieldAt(0);
    ASSERT_TRUE(field);
    focus(field);

    // Eight keys are sent and seven stay. The first two decimals are taken, the 7 would be a third
    // and is refused, which leaves 1234.56. The button's state is read straight afterwards without
    // settle(): validity has to follow the keystroke itself, not a later layout.
    QTest::keyClicks(field, "1234.567");
    EXPECT_TRUE(buttonCell->button()->isEnabled());
    QTest::mouseClick(buttonCell->button(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The field class has a text() of its own that hides the one of QLineEdit. The qualified call
    // reads the characters the widget really displays, which is what matters where the display and
    // the row's value could drift apart.
    EXPECT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "1234.56");
    EXPECT_EQ(amount->value(), decimal("1234.56"));
    EXPECT_TRUE(form->isValid()->value());

    field->clearFocus();
    QApplication::processEvents();
    // Row and field are checked separately, since grouping happens when the edit ends and has to
    // reach both. If the field alone were reformatted, the row would still publish the ungrouped
    // text to its observers.
    EXPECT_EQ(row->text()->value(), "CHF" + nbsp + "1,234.56");
    EXPECT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "1,234.56");

    // Backspace through everything clears the row, currency code included.
    focus(field);
    field->end(false);
    // The text has 12 characters: three of the code, the no-break space and eight of "1,234.56".
    // Twenty presses are more than enough, and the surplus ones land in an empty field, where they
    // must do no harm. The row's text has to end as no value at all, not as an empty string or a
    // lone currency code.
    for (int key = 0; key < 20; ++key)
        QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(row->text()->value(), std::nullopt);
    EXPECT_FALSE(form->isValid()->value());
}

// Covers the ways text gets into an account number field: typed with one character too many, typed
// with a wrong check, pasted whole, and taken from the suggestion. After each of them the row's
// observable has to hold the grouped number.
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
    // The row starts as "CH" and gets twenty digits. Nineteen complete a Swiss number of 21
    // characters, so the final 1 is refused and the grouped text ends in "5295 7". No error may
    // show, since the refused key never becomes part of the number.
    QTest::keyClicks(field, "93007620116238529571");
    EXPECT_EQ(iban->value(), "CH93 0076 2011 6238 5295 7");
    EXPECT_TRUE(row->isValid()->value());
    auto* cell = cellAt<IBANInputFieldFormItemCell>(0);
    EXPECT_FALSE(cell->inputFieldView()->isErrorShown());

    // Swapping the last digit from 7 to 8 keeps the length right but breaks the checksum. The
    // number is complete, so the row can judge it without waiting for the edit to end, and the
    // message shows while the field still has the focus.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "8");
    EXPECT_EQ(iban->value(), "CH93 0076 2011 6238 5295 8");
    EXPECT_EQ(row->errorMessage()->value(), "Bad IBAN");
    EXPECT_TRUE(cell->inputFieldView()->isErrorShown());
    EXPECT_EQ(cell->inputFieldView()->errorLabel()->text(), "Bad IBAN");

    // Pasting a whole valid IBAN replaces the text and reaches the row at once.
    field->selectAll();
    // The field's text was selected beforehand, so the paste replaces the bad number. Without the
    // selection the pasted characters would be added to a number that already has its full length.
    // The value is read without leaving the field, which shows that a paste is published like a
    // keystroke.
    QApplication::clipboard()->setText("CH56 0483 5012 3456 7800 9");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(iban->value(), "CH56 0483 5012 3456 7800 9");
    EXPECT_TRUE(row->isValid()->value());

    // The suggestion appears below the field, grows the row, and its button fills the field.
    double before = screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height();
    // The suggestion is published without spaces, and after a press of its button the row holds it
    // in groups of four. settle() is needed before the height is read, because the suggestion's
    // view adds to the cell and the table has to measure the row again.
    suggestion->setValue("CH9300762011623852957");
    settle();
    EXPECT_GT(screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), before);
    cell->suggestedIBANView()->selectIbanButton()->click();
    EXPECT_EQ(iban->value(), "CH93 0076 2011 6238 5295 7");
}

// Guards against a suggestion cut off at the edge of the screen. The label has to wrap, the row
// has to grow with it, and both have to return to the old measure for a shorter number.
TEST_F(FormViewTests, ALongSuggestedIbanShowsWholeOnMoreLines) {
    auto suggestion = textObservable("CH9300762011623852957");
    auto row = std::make_shared<IBANInputFieldFormItem>(
        textObservable("MT"), suggestion, IBANInputFieldFormItem::Configuration{"Recently used", "Select", "Bad IBAN"},
        std::nullopt, "IBAN", "iban", textObservable(), std::vector<ValidationRulePointer>{});
    show({section({row})});
    auto* cell = cellAt<IBANInputFieldFormItemCell>(0);
    ASSERT_TRUE(cell);
    // Taken while a 21-character number shows, which fits on one line beside the button. The last
    // check of the test compares with this value exactly, so that a height kept from the long
    // number would be noticed.
    double shortHeight = screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height();

    // The longest numbers of the table do not fit beside the button on one line.
    suggestion->setValue("MT84MALT011000012345MTLCAST001S");
    settle();
    auto* label = cell->suggestedIBANView()->ibanLabel();
    EXPECT_EQ(label->text(), "MT84 MALT 0110 0001 2345 MTLC AST0 01S");
    // Measures independently of the label what its text needs: wrapped at the label's present
    // width, with a height limit of 10000 that stands for no limit. If the result is wider than
    // the label, a group does not fit on a line; if it is higher, the last line is cut off.
    QFontMetrics metrics(label->font());
    auto needed = metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.width(), label->width());
    EXPECT_GE(label->height(), needed.height());
    EXPECT_GT(screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), shortHeight);
    EXPECT_FALSE(label->geometry().intersects(cell->suggestedIBANView()->selectIbanButton()->geometry()));

    // Taken away and brought back, it comes back whole; a short one takes the row back to its height.
    double longHeight = screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height();
    suggestion->setValue(std::nullopt);
    settle();
    suggestion->setValue("MT84MALT011000012345MTLCAST001S");
    settle();
    EXPECT_GE(label->height(), needed.height());
    EXPECT_EQ(screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), longHeight);
    suggestion->setValue("CH9300762011623852957");
    settle();
    EXPECT_EQ(screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), shortHeight);
}

// Regrouping rewrites the whole text after a keystroke, and a plain rewrite would send the caret
// to the end. The caret has to be placed by how many characters of the number stand before it, not
// by its old offset.
TEST_F(FormViewTests, TypingInsideGroupedTextKeepsTheCaretBehindWhatWasTyped) {
    auto iban = textObservable("CH93 0076 2011");
    auto phoneNumber = textObservable("+41791234567");
    auto ibanRow = std::make_shared<IBANInputFieldFormItem>(
        iban, textObservable(), IBANInputFieldFormItem::Configuration{"Recent", "Use", "Bad IBAN"}, std::nullopt,
        "IBAN", "iban", textObservable(), std::vector<ValidationRulePointer>{});
    auto phoneRow = std::make_shared<PhoneNumberInputFieldFormItem>(
        phoneNumber, "Phone", "CH", textObservable(), "Invalid number", InputFieldConfiguration::phoneNumber(),
        std::nullopt, std::vector<ValidationRulePointer>{}, ValidationTrigger::editingDidEnd, flag(false), flag(false),
        flag(true), "phone");
    show({section({ibanRow, phoneRow})});

    // Each digit typed after "CH93 00" pushes a group boundary to the left of the caret.
    auto* field = fieldAt(0);
    ASSERT_TRUE(field);
    focus(field);
    // Offset 7 lies behind "CH93 00". Typing 1 gives "CH93 0017 6201 1" with the caret at 8, then
    // 2 gives "CH93 0012 7620 11" with the caret at 9. The groups behind the caret shift each time
    // while the caret stays right behind the new digit.
    field->setCursorPosition(7);
    QTest::keyClicks(field, "12");
    EXPECT_EQ(iban->value(), "CH93 0012 7620 11");
    EXPECT_EQ(field->cursorPosition(), 9);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(iban->value(), "CH93 0076 2011");
    EXPECT_EQ(field->cursorPosition(), 7);
    // A backspace on a group's space steps over it, so that the next one takes the digit before.
    field->setCursorPosition(5);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->cursorPosition(), 4);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(iban->value(), "CH90 0762 011");

    // A number that is grouped anew as it grows.
    auto* phone = fieldAt(1);
    ASSERT_TRUE(phone);
    focus(phone);
    phone->end(false);
    // Two presses turn "+41 79 123 45 67" into "+41 79 123 45", which leaves room for the two
    // digits typed next. Starting from a complete number, they could be refused for length and the
    // caret would have nothing to follow.
    QTest::keyClick(phone, Qt::Key_Backspace);
    QTest::keyClick(phone, Qt::Key_Backspace);
    ASSERT_EQ(phone->QLineEdit::text().toStdString(), "+41 79 123 45");
    // Offset 7 lies behind "+41 79 ". After 98 is typed the number reads +41799812345, and what
    // stands before the caret has to be +417998. Spaces are removed before comparing, because
    // where the groups fall in an unfinished number is not what this checks.
    phone->setCursorPosition(7);
    QTest::keyClicks(phone, "98");
    EXPECT_EQ(phoneNumber->value(), "+41799812345");
    EXPECT_EQ(phone->QLineEdit::text().left(phone->cursorPosition()).remove(' ').toStdString(), "+417998");
}

// The user types a national number with its leading zero, and the row's region "CH" supplies the
// country code. Two results are expected once the edit ends: the row's text in international
// groups, and the host's observable with the same number without spaces.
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

// Thirty inputs are far more than fit on the screen, so the walk with Return depends on the table
// scrolling and making cells for rows that had none. validate() comes first because its error
// labels make the rows taller, and the walk then has to cope with those heights.
TEST_F(FormViewTests, ValidateShowsEveryErrorAndReturnWalksThroughTheInputs) {
    std::vector<std::shared_ptr<FormItem>> items;
    std::vector<std::shared_ptr<InputFieldFormItem>> inputs;
    for (int index = 0; index < 30; ++index) {
        // The message carries the row's index, so the check for "Required 0" also proves that the
        // first cell shows its own row's error and not that of a neighbour.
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
    // The Done toolbar is whole: without a system keyboard the panel is the toolbar's own height.
    EXPECT_EQ(InputPanel::of(window.get())->frame()->height(), 44);
    for (int index = 1; index < 30; ++index) {
        // The key goes to whatever has the focus, not to the field of the first row, because each
        // Return moves the focus on. Comparing the new focus widget with fieldAt(index) then
        // proves that the walk skips no row and that the focused field belongs to the cell the
        // table now shows for it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        settle();
        auto* focused = dynamic_cast<CustomizableTextField*>(QApplication::focusWidget());
        ASSERT_TRUE(focused) << index;
        EXPECT_EQ(focused, fieldAt(index)) << index;
        // The focused input stays clear of the panel.
        auto panel = *InputPanel::of(window.get())->frame();
        // The panel's frame is in window coordinates, so the field's bottom edge has to be mapped
        // there too. Its position inside the cell would say nothing about whether the panel covers
        // it.
        auto bottom = focused->mapTo(window.get(), QPoint(0, focused->height())).y();
        EXPECT_LE(bottom, panel.top()) << index;
    }
    // There is no thirtieth input to go on to. Return on the last one ends the edit, so the focus
    // leaves the fields and the panel goes away with it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(dynamic_cast<CustomizableTextField*>(QApplication::focusWidget()));
    EXPECT_FALSE(InputPanel::of(window.get())->frame());
}

TEST_F(FormViewTests, AWindowResizedUnderAnOpenPanelKeepsTheFocusedInputClearOfIt) {
    auto items = plainRows(30);
    show({section(items)});
    auto* table = screen->tableView();
    // The lowest field that shows whole in the full-height window.
    CustomizableTextField* field = nullptr;
    for (int row = 0; row < 30; ++row) {
        auto* candidate = fieldAt(row);
        if (candidate && candidate->isVisible() &&
            candidate->mapTo(window.get(), QPoint(0, candidate->height())).y() < window->height() - 44)
            field = candidate;
    }
    ASSERT_TRUE(field);
    QTest::mouseClick(field, Qt::LeftButton);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), field);
    ASSERT_TRUE(InputPanel::of(window.get())->frame());

    // As when a phone turns: the screen gets shorter while the panel stays up.
    window->resize(375, 420);
    screen->setGeometry(0, 0, 375, 420);
    settle();
    const auto panel = *InputPanel::of(window.get())->frame();
    EXPECT_EQ(panel.bottom(), 420);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_LE(field->mapTo(window.get(), QPoint(0, field->height())).y(), panel.top());
    // The lower bound completes the check above it: scrolling too far would also keep the field
    // clear of the panel, but would push it out at the top.
    EXPECT_GE(field->mapTo(window.get(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(table->contentInset().bottom, 44);
}

// The cell of an input that is being edited must survive whatever happens to the rows around it,
// because the caret, the focus and the keyboard hang on that widget. The test keeps pointers to
// the cells and compares them after every round of edits, through insertion, deletion, scrolling
// and changes of whole sections.
TEST_F(FormViewTests, EditsAroundTheFocusedInputKeepItsCellFocusAndText) {
    auto items = plainRows(60);
    show({section(items)});
    auto* table = screen->tableView();
    auto* controller = screen->formController();
    auto tableEqualsForm = [&] { expectTableEqualsForm(); };
    auto typed = std::static_pointer_cast<InputFieldFormItem>(items[3]);
    // Looked up anew at each call, since the edits move the row. Holding on to an index path
    // across an edit would compare the cell with whatever row has taken that place.
    auto positionOfTyped = [&] { return *form->indexPath(*typed); };
    auto* cell = table->cellForRow(IndexPath::forRow(3, 0));
    auto* above = table->cellForRow(IndexPath::forRow(2, 0));
    auto* below = table->cellForRow(IndexPath::forRow(4, 0));
    auto* field = fieldAt(3);
    ASSERT_TRUE(cell && above && below && field);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "ab");
    EXPECT_EQ(typed->text()->value(), "row 3ab");

    // Rows in and out above and below: the cells of the others stay, the focused one with its caret.
    controller->insertFormItem(textRow("new above", {}), IndexPath::forRow(0, 0), TableViewRowAnimation::fade);
    controller->insertFormItem(textRow("new below", {}), IndexPath::forRow(6, 0), TableViewRowAnimation::automatic);
    controller->deleteFormItem(IndexPath::forRow(1, 0), TableViewRowAnimation::fade);
    controller->deleteFormItem(IndexPath::forRow(7, 0), TableViewRowAnimation::none);
    settle();
    tableEqualsForm();
    EXPECT_EQ(positionOfTyped(), IndexPath::forRow(3, 0));
    EXPECT_EQ(table->cellForRow(IndexPath::forRow(3, 0)), cell);
    EXPECT_EQ(table->cellForRow(IndexPath::forRow(2, 0)), above);
    EXPECT_EQ(table->cellForRow(IndexPath::forRow(4, 0)), below);
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "c");
    EXPECT_EQ(field->text(), "row 3abc");
    EXPECT_EQ(typed->text()->value(), "row 3abc");

    // The same from a handler while the row publishes what was typed.
    Owner owner;
    // The edits run while the row is still telling its observers about the letter d, so the cell
    // that sent the keystroke is on the call stack. The comparison with one exact text makes the
    // handler act a single time: the e that follows produces another text and passes through.
    typed->text()->addObserver(&owner, [&](const Text& text) {
        if (text != "row 3abcd") return;
        // Traced from the typed row at 3: the insert at 1 moves it to 4, the deletion at 0 brings
        // it back to 3, and the insert at 5 lies below it.
        controller->insertFormItem(textRow("from the handler", {}), IndexPath::forRow(1, 0),
                                   TableViewRowAnimation::fade);
        controller->deleteFormItem(IndexPath::forRow(0, 0), TableViewRowAnimation::fade);
        controller->insertFormItem(textRow("after it", {}), IndexPath::forRow(5, 0), TableViewRowAnimation::fade);
    });
    QTest::keyClicks(QApplication::focusWidget(), "de");
    settle();
    tableEqualsForm();
    EXPECT_EQ(table->cellForRow(positionOfTyped()), cell);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "row 3abcde");
    EXPECT_EQ(typed->text()->value(), "row 3abcde");

    // Far off screen the focused cell is kept and moves with its row; back on screen it is still the row's.
    table->setContentOffset(QPointF(0, table->maximumOffset().y()));
    settle();
    EXPECT_EQ(table->indexPathForCell(cell), positionOfTyped());
    // Changes the row's index while its cell is out of sight: the insert at 0 moves it one down,
    // while the deletion at 40 lies far below it. The f typed afterwards goes to the unseen field
    // and must arrive in the same row.
    controller->insertFormItem(textRow("top", {}), IndexPath::forRow(0, 0), TableViewRowAnimation::none);
    controller->deleteFormItem(IndexPath::forRow(40, 0), TableViewRowAnimation::none);
    settle();
    tableEqualsForm();
    EXPECT_EQ(table->indexPathForCell(cell), positionOfTyped());
    QTest::keyClicks(QApplication::focusWidget(), "f");
    EXPECT_EQ(typed->text()->value(), "row 3abcdef");
    table->setContentOffset(QPointF(0, 0));
    settle();
    tableEqualsForm();
    EXPECT_EQ(table->cellForRow(positionOfTyped()), cell);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "row 3abcdef");

    // Whole sections in and out before it: the cell goes with its row into the section's new place.
    controller->insertFormSection(
        std::make_shared<FormSection>("Before", std::vector<std::shared_ptr<FormItem>>{textRow("first", {})},
                                      std::nullopt, std::nullopt, false),
        0, TableViewRowAnimation::fade);
    settle();
    tableEqualsForm();
    EXPECT_EQ(positionOfTyped().section, 1);
    EXPECT_EQ(table->cellForRow(positionOfTyped()), cell);
    controller->replaceFormSection(0, section({textRow("replaced", {})}), TableViewRowAnimation::fade);
    settle();
    tableEqualsForm();
    EXPECT_EQ(table->cellForRow(positionOfTyped()), cell);
    controller->deleteFormSection(0, TableViewRowAnimation::fade);
    settle();
    tableEqualsForm();
    EXPECT_EQ(table->cellForRow(positionOfTyped()), cell);
    EXPECT_TRUE(field->hasFocus());

    // Return still walks on to the next input, the row that now follows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    auto next = positionOfTyped();
    // The row number is read from the path's item, so adding one names the following row of the
    // same section. It is worked out after Return and compared with the focus, which proves that
    // the walk uses present positions and not those from when the cell was made.
    next.item += 1;
    EXPECT_EQ(QApplication::focusWidget(), fieldAt(next.row()));

    // A row whose handler deletes it while it publishes a keystroke goes, with its cell.
    auto doomed = std::static_pointer_cast<InputFieldFormItem>(form->sections()[0]->items()[std::size_t(next.row())]);
    auto* doomedCell = table->cellForRow(next);
    // The row deletes itself from within its own publishing. The path is captured by reference and
    // still names the row, because nothing edits the form between here and the keystroke. The text
    // is tested for a value before its ending, since the row can publish none.
    doomed->text()->addObserver(&owner, [&](const Text& text) {
        if (text && text->ends_with("x")) controller->deleteFormItem(next, TableViewRowAnimation::fade);
    });
    QTest::keyClicks(QApplication::focusWidget(), "x");
    settle();
    EXPECT_FALSE(form->indexPath(*doomed));
    // The cell of a deleted row has no position any more and is hidden, even though it had the
    // focus when its row went. A cell that stayed visible would lie on top of the rows that moved
    // up.
    EXPECT_FALSE(table->indexPathForCell(doomedCell));
    EXPECT_TRUE(doomedCell->isHidden());
    tableEqualsForm();
}

// The row's height has to come from the text that is being published now. If the table measured
// before the label took the new text, each change would show the height of the one before.
TEST_F(FormViewTests, AParagraphRowTakesTheHeightOfTheTextItsRowPublishes) {
    auto text = textObservable("Short");
    auto paragraph = std::make_shared<TextFormItem>(text, TextFormItemStyle::text(), std::vector<TextRange>{}, false,
                                                    flag(true), TableViewCellAccessoryType::none, nullptr, nullptr);
    show({section({paragraph, textRow("below", {})})});
    auto* table = screen->tableView();
    auto* cell = cellAt<TextFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto rowHeight = [&] { return table->rectForRow(IndexPath::forRow(0, 0)).height(); };
    const double oneLine = rowHeight();

    // Measured as the text changes, not one text behind: three lines grow the row, no text leaves only the insets.
    text->setValue(QString("A long line that wraps. ").repeated(5).toStdString());
    settle();
    EXPECT_GT(rowHeight(), oneLine + 20);
    EXPECT_DOUBLE_EQ(rowHeight(), cell->heightForWidth(int(table->width())));
    text->setValue(std::nullopt);
    settle();
    EXPECT_LT(rowHeight(), oneLine);
    EXPECT_DOUBLE_EQ(rowHeight(), cell->heightForWidth(int(table->width())));
    // Row 1 starts exactly where row 0 ends, so a height change also has to move the rows below.
    // Row 0 begins at the top of the content, and therefore its height equals the next row's top.
    EXPECT_DOUBLE_EQ(table->rectForRow(IndexPath::forRow(1, 0)).top(), rowHeight());
}

// Measuring every row whenever one asks would be slow in a long form and could move rows that did
// not change. To make a needless measuring visible, the paragraph's label gets a longer text
// without its row knowing; any code that measures the paragraph again would then give it away by
// its height.
TEST_F(FormViewTests, AHeightChangeMeasuresTheAskingRowAlone) {
    auto message = textObservable();
    auto consent = std::make_shared<CheckmarkTextFormItem>(
        "I accept the terms", TextAppearance{zenopRegularFont(14), zenopBlack()}, nullptr, flag(false),
        std::make_shared<CheckmarkTextFormItem::ErrorConfiguration>(
            CheckmarkTextFormItem::ErrorConfiguration{message, {zenopRegularFont(13), QColor(Qt::red)}}));
    auto paragraph = std::make_shared<TextFormItem>(std::optional<std::string>("Short"), TextFormItemStyle::text(),
                                                    std::vector<TextRange>{}, false, flag(true),
                                                    TableViewCellAccessoryType::none, nullptr, nullptr);
    show({section({textRow("above", {}), consent, paragraph, textRow("below", {})})});
    auto* table = screen->tableView();
    auto rect = [&](int row) { return table->rectForRow(IndexPath::forRow(row, 0)); };
    auto* textCell = cellAt<TextFormItemCell>(2);
    auto* belowCell = table->cellForRow(IndexPath::forRow(3, 0));
    ASSERT_TRUE(textCell && belowCell);
    const double consentHeight = rect(1).height();
    const double paragraphHeight = rect(2).height();
    const double belowHeight = rect(3).height();
    const auto aboveRect = rect(0);
    // What the paragraph shows grows behind the table's back: only a row that asks is measured again.
    const auto wraps = QString("A long line that wraps. ").repeated(8);
    // Written to the label directly, past the row and its observable, so no request for a new
    // height goes out. The assertion after settle() confirms that an ordinary layout pass leaves
    // the row as it was.
    textCell->titleLabel()->setText(wraps);
    settle();
    ASSERT_DOUBLE_EQ(rect(2).height(), paragraphHeight);

    message->setValue("Please accept the terms");
    settle();
    // The growth is kept as a difference, because the last checks need it again: once the
    // paragraph grows too, the consent row has to keep the height it reached here.
    const double grown = rect(1).height() - consentHeight;
    EXPECT_GT(grown, 10);
    EXPECT_EQ(rect(0), aboveRect);
    EXPECT_DOUBLE_EQ(rect(2).height(), paragraphHeight);
    EXPECT_DOUBLE_EQ(rect(2).top(), rect(1).bottom());
    EXPECT_DOUBLE_EQ(rect(3).height(), belowHeight);
    // Widgets sit at whole points while row rectangles can have fractions, hence the cast. This
    // checks that the cell was really moved, not just that the table calculated a new rectangle
    // for it.
    EXPECT_EQ(belowCell->geometry().top(), int(rect(3).top()));
    EXPECT_EQ(table->cellForRow(IndexPath::forRow(3, 0)), belowCell);

    // Once the paragraph's own row publishes its text, it asks, and grows.
    paragraph->text()->setValue(wraps.toStdString());
    settle();
    EXPECT_GT(rect(2).height(), paragraphHeight + 20);
    EXPECT_DOUBLE_EQ(rect(1).height(), consentHeight + grown);
    EXPECT_DOUBLE_EQ(rect(3).top(), rect(2).bottom());
}

// Checks that a tap is mapped to a character by the drawn layout. In "See Terms and Privacy" the
// range {4, 5} is "Terms" and {14, 7} is "Privacy"; {4, 1} overlaps the first and is listed last,
// to show that order decides.
TEST_F(FormViewTests, TapsHitTheCharactersWhereTheyAreDrawn) {
    std::vector<TextRange> tapped;
    // "Terms" and "Privacy" of a short left-aligned text in a wide row.
    auto text = std::make_shared<TextFormItem>(
        std::optional<std::string>("See Terms and Privacy"), TextFormItemStyle::text(),
        std::vector<TextRange>{{4, 5}, {14, 7}, {4, 1}}, false, flag(true), TableViewCellAccessoryType::none,
        [&](TextRange range) { tapped.push_back(range); }, nullptr);
    show({section({text})});
    auto* cell = cellAt<TextFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto* label = cell->titleLabel();
    // Asks the label itself where a character is drawn, so that the test does not depend on font
    // widths. The assertions inside leave the lambda only; a missing point means no click, and the
    // final list of taps comes out too short.
    auto click = [&](std::size_t index) {
        auto point = label->pointOfCharacter(index);
        ASSERT_TRUE(point);
        QTest::mouseClick(label, Qt::LeftButton, {}, point->toPoint());
    };
    click(5);   // inside "Terms"
    click(16);  // inside "Privacy"
    click(1);   // "See"
    click(4);   // in two ranges: the first listed wins
    // Past the end of the short last line: its nearest character, the "y" that ends "Privacy".
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(label->width() - 2, label->height() / 2));
    // Five clicks give four entries: the one on "See" lies in no range and adds nothing, and the
    // one past the end of the text counts for its nearest character.
    EXPECT_EQ(tapped, (std::vector<TextRange>{{4, 5}, {14, 7}, {4, 5}, {14, 7}}));
}

TEST_F(FormViewTests, CheckboxTogglesAndItsErrorGrowsTheRow) {
    auto checked = flag(false);
    auto message = textObservable();
    auto consent = std::make_shared<CheckmarkTextFormItem>(
        "I accept the terms", TextAppearance{zenopRegularFont(14), zenopBlack()}, nullptr, checked,
        std::make_shared<CheckmarkTextFormItem::ErrorConfiguration>(
            CheckmarkTextFormItem::ErrorConfiguration{message, {zenopRegularFont(13), QColor(Qt::red)}}));
    show({section({consent})});
    auto* cell = cellAt<CheckmarkTextFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto* button = cell->checkmarkView()->checkmarkButton();
    // A copy of the picture of the unticked state. It is compared twice: the ticked picture has to
    // differ from it, and after a second tap the button has to show exactly this one again.
    QImage unchecked = button->image(ControlState::normal);
    ASSERT_FALSE(unchecked.isNull());
    EXPECT_EQ(unchecked.deviceIndependentSize(), QSizeF(24, 24));
    EXPECT_FALSE(button->title(ControlState::normal));
    std::vector<bool> published;
    Owner owner;
    // Collects what is published, value for value. Two taps have to give {true, false}; an echo
    // between the button and the row's observable would show up as additional entries even if the
    // final state were right.
    checked->addObserver(&owner, [&](bool value) { published.push_back(value); });
    QTest::mouseClick(button, Qt::LeftButton);
    QImage ticked = button->image(ControlState::normal);
    ASSERT_FALSE(ticked.isNull());
    EXPECT_NE(ticked, unchecked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->image(ControlState::normal), unchecked);
    EXPECT_EQ(published, (std::vector<bool>{true, false}));

    double before = screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height();
    message->setValue("Please accept the terms");
    settle();
    EXPECT_TRUE(cell->checkmarkView()->errorLabel()->isVisible());
    EXPECT_GT(screen->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), before);
    // Hiding is checked without settle(), unlike the growth above: the label has to go as soon as
    // the message does, whereas the row's rectangle needs a layout pass to follow.
    message->setValue(std::nullopt);
    EXPECT_FALSE(cell->checkmarkView()->errorLabel()->isVisible());
}

// Each row here is built once and afterwards only its observables change. The cells have to follow
// without being configured anew by the table, including the cases where a value becomes empty or
// goes away.
TEST_F(FormViewTests, DetailRowsFollowTheirObservables) {
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    auto error = textObservable();
    auto detail = std::make_shared<RightDetailFormItem>("Date", plain, "1 May", plain, error, plain, true, 0,
                                                        TableViewCellAccessoryType::none, "date", nullptr);
    auto info = textObservable("On");
    std::vector<std::string> order;
    auto menu = std::make_shared<MenuFormItem>(
        "Notifications", plain, info, plain, std::nullopt, ContentMode::center,
        TableViewCellAccessoryType::disclosureIndicator, "menu", [&](MenuFormItem&) { order.push_back("configured"); },
        nullptr);
    auto linkEnabled = flag(true);
    auto link = std::make_shared<LinkFormItem>("Forgot PIN?", TextAlignment::center, linkEnabled, nullptr);
    // Empty until the handler runs, so that the test can tell a handler that was not called from
    // one that saw false. The handler reads the row and not its own argument: by the time it is
    // called, the row must already hold the new value.
    std::optional<bool> seenInHandler;
    auto toggle =
        std::make_shared<TogglableFormItem>("Face ID", std::nullopt, EdgeInsets{10, 16, 10, 16}, false, true, false,
                                            [&](TogglableFormItem& row, bool) { seenInHandler = row.isOn->value(); });
    show({section({detail, menu, link, toggle})});

    auto* detailCell = cellAt<RightDetailFormItemCell>(0);
    ASSERT_TRUE(detailCell);
    EXPECT_FALSE(detailCell->isCentred());
    error->setValue("Pick a later date");
    EXPECT_TRUE(detailCell->isCentred());
    EXPECT_EQ(detailCell->errorLabel()->text(), "Pick a later date");
    error->setValue(std::nullopt);
    EXPECT_FALSE(detailCell->isCentred());
    EXPECT_TRUE(detailCell->errorLabel()->isHidden());

    auto* menuCell = cellAt<MenuFormItemCell>(1);
    EXPECT_EQ(menuCell->accessibleName(), "Notifications: On");
    // With no info text the name is the title alone. The separator belongs to the pair, and a
    // screen reader would otherwise be given "Notifications: " with nothing behind it.
    info->setValue("");
    EXPECT_EQ(menuCell->accessibleName(), "Notifications");
    EXPECT_FALSE(order.empty());  // on every configuration

    auto* linkCell = cellAt<LinkFormItemCell>(2);
    linkEnabled->setValue(false);
    EXPECT_EQ(linkCell->titleLabel()->palette().color(QPalette::WindowText), zenopGrey2());

    auto* toggleCell = cellAt<TogglableFormItemCell>(3);
    QTest::mouseClick(toggleCell->toggleSwitch(), Qt::LeftButton);
    EXPECT_TRUE(toggle->isOn->value());
    EXPECT_EQ(seenInHandler, true);
    // The other direction: a value set by the host moves the switch. Together with the click
    // before it, this shows that the row and the switch are bound both ways.
    toggle->isOn->setValue(false);
    EXPECT_FALSE(toggleCell->toggleSwitch()->isOn());
}

// The least that a list picker needs of an entry is a title. The pickers hold their entries
// through pointers to the base type, so a small type with a fixed name is enough for every list in
// these tests.
struct Entry final : InputFieldListPickerItem {
    explicit Entry(std::string title) : name(std::move(title)) {}
    std::string title() const override { return name; }
    std::string name;
};

// Focusing a picker's field chooses a value when the row has none, so that what the picker shows
// and what the row holds agree. A value that is already there must be kept, and an empty list must
// give nothing to choose.
TEST_F(FormViewTests, PickersChooseOnFocusWithoutOverwritingAChoice) {
    auto initial = date("2026-03-10T12:00:00Z");
    auto chosen = date("2025-07-01T12:00:00Z");
    auto emptyDate = Observable<std::optional<platform::Date>>::make(std::nullopt);
    auto presetDate = Observable<std::optional<platform::Date>>::make(chosen);
    auto required = StringLengthRule::required(true, std::nullopt, "Required");
    auto firstDate = std::make_shared<InputFieldDatePickerFormItem>(emptyDate, "Date", initial, std::nullopt,
                                                                    std::nullopt, std::vector<ValidationRulePointer>{},
                                                                    std::nullopt, flag(false), "first");
    auto secondDate = std::make_shared<InputFieldDatePickerFormItem>(presetDate, "Date", initial, std::nullopt,
                                                                     std::nullopt, std::vector<ValidationRulePointer>{},
                                                                     std::nullopt, flag(false), "second");
    auto index = Observable<std::optional<int>>::make(std::nullopt);
    std::vector<std::shared_ptr<const InputFieldListPickerItem>> entries{std::make_shared<Entry>("Red"),
                                                                         std::make_shared<Entry>("Blue")};
    auto list = std::make_shared<InputFieldListPickerFormItem>(
        index, entries, "Colour", InputFieldConfiguration::country(), std::vector<ValidationRulePointer>{required},
        flag(true), "colour");
    auto emptyIndex = Observable<std::optional<int>>::make(std::nullopt);
    auto emptyList = std::make_shared<InputFieldListPickerFormItem>(
        emptyIndex, std::vector<std::shared_ptr<const InputFieldListPickerItem>>{}, "Nothing",
        InputFieldConfiguration::country(), std::vector<ValidationRulePointer>{}, flag(true), "nothing");
    show({section({firstDate, secondDate, list, emptyList})});

    EXPECT_EQ(secondDate->text()->value(), formattedDate(chosen));
    // The preset row is focused before the empty one. Its date differs from the initial date that
    // both rows share, so if focusing wrote the initial date into it, the check that follows would
    // notice.
    focus(fieldAt(1));
    EXPECT_EQ(presetDate->value(), chosen);  // focusing keeps the date that was chosen
    focus(fieldAt(0));
    EXPECT_EQ(emptyDate->value(), initial);
    EXPECT_EQ(firstDate->text()->value(), formattedDate(initial));

    focus(fieldAt(2));
    // The first entry is chosen by the focus alone, without any touch of the picker. It also
    // satisfies the required rule, so the row turns valid at the same moment.
    EXPECT_EQ(index->value(), 0);
    EXPECT_EQ(list->text()->value(), "Red");
    EXPECT_TRUE(list->isValid()->value());
    auto* listCell = cellAt<InputFieldListPickerFormItemCell>(2);
    listCell->picker()->setCurrentRow(1);
    EXPECT_EQ(index->value(), 1);
    EXPECT_EQ(list->text()->value(), "Blue");
    // The value is chosen in the picker: the field offers no selection, by drag, keys or a tab into it.
    auto* listField = fieldAt(2);
    // The drag is put together by hand, because a move counts as one only when it says that a
    // button is held: the move event names no button as changed and the left one as down. Both
    // ends lie 18 points inside the field, so that the path crosses the text.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(18, 20), listField->mapToGlobal(QPointF(18, 20)),
                      Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(listField, &press);
    const QPointF end(listField->width() - 18, 20);
    QMouseEvent drag(QEvent::MouseMove, end, listField->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(listField, &drag);
    QMouseEvent release(QEvent::MouseButtonRelease, end, listField->mapToGlobal(end), Qt::LeftButton, {}, {});
    QApplication::sendEvent(listField, &release);
    EXPECT_FALSE(listField->hasSelectedText());
    // Shift with Home and with End is the way to select with the keyboard, in one direction each.
    // Both are tried, since the caret may stand at either end and one of them would then have
    // nothing to select.
    QTest::keyClick(listField, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(listField, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_FALSE(listField->hasSelectedText());
    focus(fieldAt(1));
    // QLineEdit selects its whole text when the focus arrives by the Tab key, which is the third
    // way to a selection. The focus is moved to another field first, as giving it to the field
    // that has it would cause no event.
    listField->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(listField->hasFocus());
    EXPECT_FALSE(listField->hasSelectedText());
    index->setValue(std::nullopt);
    EXPECT_EQ(list->text()->value(), std::nullopt);
    EXPECT_FALSE(list->isValid()->value());
    // The list has two entries, at 0 and 1, so 7 names none of them. The row has to treat that as
    // no choice, not as the last valid one, and must not read past the end of its entries.
    index->setValue(7);  // outside the entries: none
    EXPECT_EQ(list->text()->value(), std::nullopt);

    focus(fieldAt(3));
    // An empty list has no first entry to choose. The index must stay without a value, as 0 would
    // name an entry that does not exist.
    EXPECT_EQ(emptyIndex->value(), std::nullopt);
    fieldAt(3)->clearFocus();
    QApplication::processEvents();
}

// The picker chooses days, while the bounds are points in time. On the first and the last day a
// date can therefore be the right day and still lie outside, and the row has to pull it to the
// bound itself.
TEST_F(FormViewTests, ADatePickerGivesNoDateOutsideItsBounds) {
    auto minimum = date("2026-03-10T15:00:00Z");
    auto maximum = date("2026-03-20T09:00:00Z");
    // held is what the row's observable has before the field is focused, and initial is where the
    // picker starts when nothing is held. The cases set one or the other, so it is clear which of
    // the two was corrected.
    struct Case {
        std::optional<platform::Date> held;
        std::optional<platform::Date> initial;
        platform::Date expected;
    };
    const std::vector<Case> cases{
        {date("2026-01-01T12:00:00Z"), std::nullopt, minimum},  // before the first day
        {date("2026-03-10T08:00:00Z"), std::nullopt, minimum},  // on the first day, before the bound
        {date("2026-06-01T12:00:00Z"), std::nullopt, maximum},  // after the last day
        {date("2026-03-20T20:00:00Z"), std::nullopt, maximum},  // on the last day, after the bound
        {date("2026-03-15T10:00:00Z"), std::nullopt, date("2026-03-15T10:00:00Z")},
        {std::nullopt, date("2025-12-24T12:00:00Z"), minimum},  // a start outside the bounds
    };
    // Each case gets a new row and a new form, and the focus alone triggers the correction. For a
    // date on the first day at 8:00 with a bound at 15:00 the row has to give 15:00, while one in
    // the middle of the range keeps its time of day exactly.
    for (const auto& entry : cases) {
        auto chosen = Observable<std::optional<platform::Date>>::make(entry.held);
        auto row = std::make_shared<InputFieldDatePickerFormItem>(chosen, "Date", entry.initial, minimum, maximum,
                                                                  std::vector<ValidationRulePointer>{}, std::nullopt,
                                                                  flag(false), "date");
        show({section({row})});
        focus(fieldAt(0));
        ASSERT_TRUE(chosen->value());
        EXPECT_EQ(*chosen->value(), entry.expected) << platform::formatIso8601(*chosen->value());
    }
}

TEST_F(FormViewTests, ADateRowTappedFirstInItsWindowBringsUpItsPicker) {
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    auto chosen = Observable<std::optional<platform::Date>>::make(std::nullopt);
    auto row = std::make_shared<RightDetailDatePickerFormItem>(
        chosen, std::nullopt, std::nullopt, std::nullopt, "Birthday", plain, plain, textObservable(), plain, false);
    show({section({row})});
    auto* cell = cellAt<RightDetailDatePickerFormItemCell>(0);
    ASSERT_TRUE(cell);
    // No text input of this window has had the focus, so nothing has made its input panel before.
    QTest::mouseClick(cell->contentView(), Qt::LeftButton, {}, QPoint(20, cell->contentView()->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(cell->hasFocus());
    auto* panel = InputPanel::of(window.get());
    EXPECT_TRUE(panel->frame());
    EXPECT_EQ(panel->responder(), cell);
    EXPECT_TRUE(cell->picker()->isVisible());
    EXPECT_EQ(chosen->value(), std::nullopt);  // opening the picker chooses nothing
}

// A click into the picker must not take the focus from the field the picker belongs to, as that
// would end the edit and close the picker after the first choice. Both kinds of picker are tried,
// the list with two choices in a row.
TEST_F(FormViewTests, ChoosingInAPickerKeepsItsInputEditing) {
    auto index = Observable<std::optional<int>>::make(std::nullopt);
    auto otherIndex = Observable<std::optional<int>>::make(std::nullopt);
    std::vector<std::shared_ptr<const InputFieldListPickerItem>> entries{
        std::make_shared<Entry>("Red"), std::make_shared<Entry>("Blue"), std::make_shared<Entry>("Green")};
    auto list =
        std::make_shared<InputFieldListPickerFormItem>(index, entries, "Colour", InputFieldConfiguration::country(),
                                                       std::vector<ValidationRulePointer>{}, flag(true), "colour");
    auto other =
        std::make_shared<InputFieldListPickerFormItem>(otherIndex, entries, "Other", InputFieldConfiguration::country(),
                                                       std::vector<ValidationRulePointer>{}, flag(true), "other");
    auto chosen = Observable<std::optional<platform::Date>>::make(std::nullopt);
    // From here to the end of the test this name stands for the row and hides the date() helper
    // that other tests use for making dates.
    auto date = std::make_shared<InputFieldDatePickerFormItem>(chosen, "Date", std::nullopt, std::nullopt, std::nullopt,
                                                               std::vector<ValidationRulePointer>{}, std::nullopt,
                                                               flag(false), "date");
    show({section({list, other, date})});
    auto* panel = InputPanel::of(window.get());
    auto* listCell = cellAt<InputFieldListPickerFormItemCell>(0);
    ASSERT_TRUE(listCell);
    auto* field = fieldAt(0);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, field->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(panel->responder(), field);
    // Entry after entry, as on a keyboard: the picker stays up and no other row takes the focus.
    for (int row : {1, 2}) {
        auto* picker = listCell->picker();
        QTest::mouseClick(picker->viewport(), Qt::LeftButton, {}, picker->visualItemRect(picker->item(row)).center());
        QApplication::processEvents();
        EXPECT_EQ(index->value(), row);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(panel->responder(), field);
        EXPECT_TRUE(picker->isVisible());
    }
    // The second list would have chosen its first entry had it received the focus even for a
    // moment. That its index is still empty shows that the focus did not wander there and back
    // between the clicks.
    EXPECT_EQ(otherIndex->value(), std::nullopt);

    auto* dateCell = cellAt<InputFieldDatePickerFormItemCell>(2);
    ASSERT_TRUE(dateCell);
    auto* dateField = fieldAt(2);
    QTest::mouseClick(dateField, Qt::LeftButton, {}, QPoint(20, dateField->height() / 2));
    QApplication::processEvents();
    auto* days = dateCell->picker()->findChild<QTableView*>();
    ASSERT_TRUE(days);
    // Row 3 and column 3 lie well inside the grid of days, away from its edge rows and columns, so
    // the click meets a day whichever month is shown.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(days->model()->index(3, 3)).center());
    QApplication::processEvents();
    EXPECT_TRUE(dateField->hasFocus());
    EXPECT_EQ(panel->responder(), dateField);
    EXPECT_TRUE(dateCell->picker()->isVisible());
}

// Three rows are replaced by one while the first has the focus. When its cell is taken away, Qt
// looks for another widget to focus and finds the fields of rows 1 and 2, which have no
// counterpart in the new form; code that reacts to that focus must not look them up there.
TEST_F(FormViewTests, AShorterFormReplacesOneWhoseInputHasTheFocus) {
    // Each call makes a row with an observable of its own, so the choice that focusing makes in
    // one row cannot appear in the others.
    auto dateRow = [] {
        return std::make_shared<InputFieldDatePickerFormItem>(
            Observable<std::optional<platform::Date>>::make(std::nullopt), "Date", std::nullopt, std::nullopt,
            std::nullopt, std::vector<ValidationRulePointer>{}, std::nullopt, flag(false), std::nullopt);
    };
    show({section({dateRow(), dateRow(), dateRow()})});
    auto* field = fieldAt(0);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(20, field->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    // Taking the focused cell away moves the focus to another field of the old form while the table reloads.
    show({section({dateRow()})});
    expectTableEqualsForm();
}

TEST_F(FormViewTests, ARecycledDatePickerStartsFromItsOwnRow) {
    // While this is in scope, the present time is its fixed start value, and a picker that starts
    // today gives exactly that. With the real clock there would be nothing to compare the chosen
    // date with.
    platform::ManualClock clock;
    auto earlier = date("2025-07-01T12:00:00Z");
    auto firstDate = Observable<std::optional<platform::Date>>::make(std::nullopt);
    auto first = std::make_shared<InputFieldDatePickerFormItem>(firstDate, "Date", earlier, std::nullopt, std::nullopt,
                                                                std::vector<ValidationRulePointer>{}, std::nullopt,
                                                                flag(false), "first");
    show({section({first})});
    auto* cell = cellAt<InputFieldDatePickerFormItemCell>(0);
    ASSERT_TRUE(cell);
    focus(fieldAt(0));
    EXPECT_EQ(firstDate->value(), earlier);
    fieldAt(0)->clearFocus();
    QApplication::processEvents();

    // The next row has no initial date: its picker starts today, not on the date the cell showed before.
    auto secondDate = Observable<std::optional<platform::Date>>::make(std::nullopt);
    auto second = std::make_shared<InputFieldDatePickerFormItem>(secondDate, "Date", std::nullopt, std::nullopt,
                                                                 std::nullopt, std::vector<ValidationRulePointer>{},
                                                                 std::nullopt, flag(false), "second");
    // Replacing the section inside the same table sends the old cell to the pool and takes it out
    // again for the new row. The assertion after settle() makes sure that this happened: with a
    // new cell there would be no earlier date to leak, and the test would pass without testing
    // anything.
    screen->formController()->replaceFormSection(0, section({second}), TableViewRowAnimation::none);
    settle();
    ASSERT_EQ(cellAt<InputFieldDatePickerFormItemCell>(0), cell);
    focus(fieldAt(0));
    EXPECT_EQ(secondDate->value(), platform::ManualClock::defaultStart);
}

// A recycled cell must stop listening to the row it showed before and start listening to its new
// one. Both flags start as true, so each change made afterwards can be traced to one of the two
// rows.
TEST_F(FormViewTests, ARecycledButtonFollowsOnlyTheRowItShows) {
    auto earlierValid = flag(true);
    show({section(
        {std::make_shared<PrimaryButtonFormItem>("Send", earlierValid, ButtonPadding::defaultPadding(), nullptr)})});
    auto* cell = cellAt<PrimaryButtonFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto laterValid = flag(true);
    screen->formController()->replaceFormSection(
        0,
        section({std::make_shared<PrimaryButtonFormItem>("Pay", laterValid, ButtonPadding::defaultPadding(), nullptr)}),
        TableViewRowAnimation::none);
    settle();
    ASSERT_EQ(cellAt<PrimaryButtonFormItemCell>(0), cell);
    earlierValid->setValue(false);  // the row that went no longer drives the button
    EXPECT_TRUE(cell->button()->isEnabled());
    laterValid->setValue(false);
    EXPECT_FALSE(cell->button()->isEnabled());
}

// Pictures are scaled to the width on offer and keep their proportions. The sizes include some
// that cannot be scaled, a picture without sides and data that is no GIF, because a ratio taken
// from a zero side would spoil the row's height.
TEST_F(FormViewTests, PreviewsKeepTheirProportionsAndSurviveZeroSizes) {
    window->resize(400, 667);
    screen->setGeometry(0, 0, 400, 667);
    auto image = Observable<std::optional<QImage>>::make(QImage(200, 100, QImage::Format_ARGB32));
    int deletes = 0;
    // The click on the delete button has to reach the row's own handler, which counts it. The
    // preview and the GIF rows are otherwise given null handlers, and showing them must not need
    // any.
    auto preview = std::make_shared<PreviewImageFormItem>(image, nullptr, [&](PreviewImageFormItem&) { ++deletes; });
    auto square = std::make_shared<PreviewGIFFormItem>(GIF{std::nullopt, QByteArray("junk"), QSizeF(100, 100)}, 200,
                                                       nullptr, nullptr);
    auto wide = std::make_shared<PreviewGIFFormItem>(GIF{"provider", QByteArray("junk"), QSizeF(400, 100)}, 200,
                                                     nullptr, nullptr);
    auto undecodable = std::make_shared<PreviewGIFFormItem>(GIF::fromData(QByteArray("no gif")), 200, nullptr, nullptr);
    auto banner = std::make_shared<InfoBannerFormItem>("Your card expires soon", std::nullopt, QColor(20, 80, 160),
                                                       "Renew", nullptr);
    show({section({preview, square, wide, undecodable, banner})});

    auto* imageCell = cellAt<PreviewImageFormItemCell>(0);
    ASSERT_TRUE(imageCell);
    double width = imageCell->itemImageView()->width();
    EXPECT_DOUBLE_EQ(imageCell->imageHeight(), width / 2);
    image->setValue(QImage());  // no side at all: the last height stays
    EXPECT_DOUBLE_EQ(imageCell->imageHeight(), width / 2);
    image->setValue(std::nullopt);
    EXPECT_DOUBLE_EQ(imageCell->imageHeight(), width / 2);
    QTest::mouseClick(imageCell->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deletes, 1);

    // With a cell 400 wide the box is 280. The square GIF is stopped by its height limit of 200
    // and stays 200 x 200; the 400 x 100 one fills the width and becomes 280 x 70, a quarter as
    // high; the undecodable one has no proportions and takes the whole 280 x 200.
    double box = 0.7 * cellAt<PreviewGIFFormItemCell>(1)->width();
    EXPECT_EQ(cellAt<PreviewGIFFormItemCell>(1)->playerSize(), QSizeF(200, 200));
    EXPECT_EQ(cellAt<PreviewGIFFormItemCell>(2)->playerSize(), QSizeF(box, box / 4));
    EXPECT_EQ(cellAt<PreviewGIFFormItemCell>(3)->playerSize(), QSizeF(box, 200));
    // The square GIF names no provider and hides the watermark, while the wide one names one and
    // shows it.
    EXPECT_TRUE(cellAt<PreviewGIFFormItemCell>(1)->gifPlayerView()->isWatermarkHidden());
    EXPECT_FALSE(cellAt<PreviewGIFFormItemCell>(2)->gifPlayerView()->isWatermarkHidden());

    // The banner is the last of five rows, and the pictures above it are tall. It has to be
    // scrolled into view before cellAt() can find a cell for it.
    screen->tableView()->scrollToRow(IndexPath::forRow(4, 0), TableViewScrollPosition::bottom, false);
    settle();
    auto* bannerCell = cellAt<InfoBannerFormItemCell>(4);
    ASSERT_TRUE(bannerCell);
    EXPECT_TRUE(bannerCell->iconImageView()->isHidden());
    EXPECT_FALSE(bannerCell->actionButton()->isHidden());
    // The insets are checked for being there and not for their size. They are what keeps the
    // action's title off the edges of its button.
    EXPECT_GT(bannerCell->actionButton()->contentEdgeInsets().left, 0);
    EXPECT_GT(bannerCell->actionButton()->contentEdgeInsets().right, 0);
    QTest::mouseClick(bannerCell->actionButton(), Qt::LeftButton);  // without a handler, nothing happens
}

TEST_F(FormViewTests, MediaButtonsShowIconsAndTheAnimationDeleteSitsOnItsCorner) {
    int deletes = 0;
    // The first handler is null and the GIF button is hidden in turn: an action that nobody
    // handles is not offered. The other three get handlers that do nothing, just so that their
    // buttons show.
    auto media = std::make_shared<MediaPickerButtonFormItem>(nullptr, [] {}, [] {}, [] {});
    auto animation = std::make_shared<PreviewAnimationFormItem>(
        nullptr, [](ZenopAnimationView&) {}, [&](PreviewAnimationFormItem&) { ++deletes; });
    show({section({media, animation})});

    auto* mediaCell = cellAt<MediaPickerButtonFormItemCell>(0);
    ASSERT_TRUE(mediaCell);
    EXPECT_TRUE(mediaCell->gifButton()->isHidden());
    for (Button* button : {mediaCell->imageButton(), mediaCell->cameraButton(), mediaCell->giftButton()}) {
        EXPECT_FALSE(button->image(ControlState::normal).isNull());
        EXPECT_FALSE(button->title(ControlState::normal).has_value());
    }

    auto* animationCell = cellAt<PreviewAnimationFormItemCell>(1);
    ASSERT_TRUE(animationCell);
    // The card casts its shadow through its layer, below its rounded corners.
    auto* shadow = layer(animationCell->animationView()->parentWidget());
    EXPECT_EQ(shadow->shadowColor(), QColor(85, 85, 85));
    EXPECT_EQ(shadow->shadowOffset(), QPointF(0, 2));
    EXPECT_DOUBLE_EQ(shadow->shadowRadius(), 2);
    EXPECT_FLOAT_EQ(shadow->shadowOpacity(), 0.7f);
    EXPECT_DOUBLE_EQ(layer(animationCell->animationView())->cornerRadius(), 12);
    const QRect card = animationCell->animationView()->parentWidget()->geometry();
    const QRect button = animationCell->deleteButton()->geometry();
    // QRect::right() is the last column inside the rectangle, so this point is the card's own top
    // right pixel. Both geometries are relative to the parent widget, and comparing them directly
    // relies on the card and the button having the same one.
    EXPECT_TRUE(button.contains(QPoint(card.right(), card.top()))) << button.x() << "," << button.y();
    QTest::mouseClick(animationCell->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deletes, 1);
}

TEST_F(FormViewTests, MessageRowKeepsItsLengthAndHandsOnPastedMedia) {
    auto text = textObservable();
    auto insertions = std::make_shared<Publisher<std::string>>();
    int images = 0;
    std::vector<QByteArray> gifs;
    auto message = std::make_shared<InputTextViewFormItem>(
        text, insertions, "Message", 5, InputFieldConfiguration::textView(), std::nullopt, "message",
        [&](const QImage&) { ++images; }, [&](const QByteArray& gif) { gifs.push_back(gif); });
    show({section({message})});
    auto* cell = cellAt<InputTextViewFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto* view = cell->textView();
    EXPECT_TRUE(view->placeholderLabel()->isVisibleTo(view));
    view->setFocus();
    QApplication::processEvents();
    // Seven letters are typed against a limit of five. The surplus has to be missing from the
    // row's text and from the view alike; a limit applied to the row alone would leave the user
    // looking at text that is not sent.
    QTest::keyClicks(view, "abcdefg");
    EXPECT_EQ(text->value(), "abcde");
    EXPECT_EQ(view->toPlainText(), "abcde");
    EXPECT_FALSE(view->placeholderLabel()->isVisibleTo(view));

    text->setValue("hi");
    // The publisher is the host's way to insert text, as from an emoji strip. The "!" goes behind
    // "hi", so the insertion has to work on the text the host has just set and not on the earlier
    // "abcde".
    insertions->publish("!");
    EXPECT_EQ(text->value(), "hi!");

    // A GIF goes to its handler even though an image handler is set too; an image to its own.
    auto* both = new QMimeData;
    both->setData("image/gif", QByteArray("GIF89a"));
    both->setImageData(QImage(4, 4, QImage::Format_ARGB32));
    QApplication::clipboard()->setMimeData(both);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(gifs.size(), 1u);
    EXPECT_EQ(gifs.front(), QByteArray("GIF89a"));
    EXPECT_EQ(images, 0);
    QApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_ARGB32));
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(images, 1);
    // Pasted media goes to the handlers and leaves no trace in the text, such as an object
    // character or a file name.
    EXPECT_EQ(text->value(), "hi!");
}

// Two strips that scroll sideways inside a row, one of emojis and one of contacts. A tap on an
// entry has to come back to the host as that entry's value or index.
TEST_F(FormViewTests, StripsReportTheirEntries) {
    std::vector<std::string> chosen;
    auto emoji = std::make_shared<EmojiPickerFormItem>(std::vector<std::string>{"😀", "🎉", "🍕", "☕", "🎁"},
                                                       [&](const std::string& value) { chosen.push_back(value); });
    std::vector<int> selected, deleted;
    // The two contacts differ in what matters here: the first can be chosen and has no delete
    // handler, the second cannot be chosen but can be deleted. The handler gets the index of its
    // entry.
    auto contacts = Observable<std::vector<HorizontalPickerItem>>::make({
        {AvatarView::Source::initials("AM"), "Anna", "Muster", true, nullptr},
        {AvatarView::Source::initials("BK"), "Ben", "Keller", false, [&](int index) { deleted.push_back(index); }},
    });
    auto picker = std::make_shared<HorizontalPickerFormItem>(contacts, HorizontalPickerFormItem::SnappingBehavior::none,
                                                             [&](int index) { selected.push_back(index); });
    show({section({emoji, picker})});

    auto* emojiCell = cellAt<EmojiPickerFormItemCell>(0);
    ASSERT_TRUE(emojiCell);
    auto* strip = emojiCell->collectionView();
    // The strip lays itself out separately from the table that contains it. Without this call its
    // entries might not have cells yet, and cellForItem() would have nothing to return.
    strip->layoutIfNeeded();
    auto insets = emojiCell->insetForSectionAt(*strip, 0);
    EXPECT_DOUBLE_EQ(insets->left, (strip->width() - 269) / 2.0);
    auto* party = strip->cellForItem(IndexPath{0, 1});
    ASSERT_TRUE(party);
    QTest::mouseClick(party, Qt::LeftButton, {}, party->rect().center());
    EXPECT_EQ(chosen, std::vector<std::string>{"🎉"});

    auto* pickerCell = cellAt<HorizontalPickerFormItemCell>(1);
    ASSERT_TRUE(pickerCell);
    pickerCell->collectionView()->layoutIfNeeded();
    auto* anna =
        dynamic_cast<HorizontalPickerItemCollectionViewCell*>(pickerCell->collectionView()->cellForItem({0, 0}));
    auto* ben =
        dynamic_cast<HorizontalPickerItemCollectionViewCell*>(pickerCell->collectionView()->cellForItem({0, 1}));
    ASSERT_TRUE(anna && ben);
    EXPECT_TRUE(anna->deleteButton()->isHidden());
    // An entry that cannot be chosen is shown at half strength. The tap on it further down must
    // then leave the list of selected entries at {0}.
    EXPECT_EQ(ben->contentOpacity(), 0.5);
    // Faded or not, the avatars stay round.
    for (auto* entry : {anna, ben}) {
        EXPECT_DOUBLE_EQ(layer(entry->avatarView())->cornerRadius(), 30);
        EXPECT_TRUE(layer(entry->avatarView())->masksToBounds());
    }
    // The tap lands in the lower part of the entry, 10 points above its edge, so that it meets the
    // entry itself and not the delete button.
    QTest::mouseClick(anna, Qt::LeftButton, {}, QPoint(anna->width() / 2, anna->height() - 10));
    QTest::mouseClick(ben, Qt::LeftButton, {}, QPoint(ben->width() / 2, ben->height() - 10));
    EXPECT_EQ(selected, std::vector<int>{0});
    // The delete button stands out on the light avatar and page.
    const QRect badge = ben->deleteButton()->geometry();
    EXPECT_LT(ben->grab().toImage().pixelColor(badge.center() + QPoint(-6, 0)).lightness(), 100);
    QTest::mouseClick(ben->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deleted, std::vector<int>{1});

    // Equal entries differ only in their delete handlers.
    EXPECT_EQ(contacts->value()[1],
              (HorizontalPickerItem{AvatarView::Source::initials("BK"), "Ben", "Keller", false, nullptr}));
    contacts->setValue({contacts->value()[0]});
    EXPECT_EQ(pickerCell->collectionView()->numberOfItems(0), 1);
}

// Cells and strip entries react to taps anywhere on them, and the buttons they contain lie within
// that area. A tap on such a button must not reach the cell as well, or deleting a share would
// also select its row.
TEST_F(FormViewTests, ATapOnAButtonInsideARowOrEntryIsTheButtonsAlone) {
    std::vector<int> selected, deleted;
    auto contacts = Observable<std::vector<HorizontalPickerItem>>::make({
        {AvatarView::Source::initials("AM"), "Anna", "Muster", true, [&](int index) { deleted.push_back(index); }},
    });
    auto picker = std::make_shared<HorizontalPickerFormItem>(contacts, HorizontalPickerFormItem::SnappingBehavior::none,
                                                             [&](int index) { selected.push_back(index); });
    int removed = 0;
    auto share =
        std::make_shared<SplitPaymentFormItem>(AvatarView::Source::initials("BK"), "Ben", "+41791234567", "CHF",
                                               Observable<platform::Decimal>::make(platform::Decimal(10)), std::nullopt,
                                               flag(false), flag(false), [&](SplitPaymentFormItem&) { ++removed; });
    show({section({picker, share})});

    auto* shareCell = cellAt<SplitPaymentFormItemCell>(1);
    ASSERT_TRUE(shareCell);
    QTest::mouseClick(shareCell->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(removed, 1);
    // The removal handler has run and the table has no selected row: the press was used up by the
    // button.
    EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(), std::nullopt);

    auto* pickerCell = cellAt<HorizontalPickerFormItemCell>(0);
    ASSERT_TRUE(pickerCell);
    pickerCell->collectionView()->layoutIfNeeded();
    auto* anna =
        dynamic_cast<HorizontalPickerItemCollectionViewCell*>(pickerCell->collectionView()->cellForItem({0, 0}));
    ASSERT_TRUE(anna);
    QTest::mouseClick(anna->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deleted, std::vector<int>{0});
    // The expected list is empty, and the entry is enabled, so it could have been chosen. The tap
    // that follows, next to the button, proves this and shows that the check does not pass merely
    // because taps do nothing.
    EXPECT_EQ(selected, std::vector<int>{});
    // The entry itself still answers a tap.
    QTest::mouseClick(anna, Qt::LeftButton, {}, QPoint(anna->width() / 2, anna->height() - 10));
    EXPECT_EQ(selected, std::vector<int>{0});
}

TEST_F(FormViewTests, EveryEmojiOfTheStripIsDrawnInColour) {
    // The emoticons and U+2764 are those that the system font and its fallbacks draw as outlines.
    const std::vector<std::string> emojis{"😀", "😂", "😍", "👍", "🎉", "❤️"};
    show({section({std::make_shared<EmojiPickerFormItem>(emojis, nullptr)})});
    auto* emojiCell = cellAt<EmojiPickerFormItemCell>(0);
    ASSERT_TRUE(emojiCell);
    emojiCell->collectionView()->layoutIfNeeded();
    for (int index = 0; index < int(emojis.size()); ++index) {
        auto* cell = dynamic_cast<EmojiCollectionViewCell*>(emojiCell->collectionView()->cellForItem({0, index}));
        ASSERT_TRUE(cell);
        EXPECT_DOUBLE_EQ(fontSize(cell->emojiLabel()->font()), 22);
        // Looks at the drawn pixels, since a font name or size would not tell whether the glyph
        // came out in colour. Black or grey outlines have next to no saturation, so they do not
        // count; asking for some brightness as well leaves out dark edge pixels whose hue means
        // little.
        auto image = cell->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                auto colour = image.pixelColor(x, y);
                if (colour.hsvSaturation() > 100 && colour.value() > 80) ++coloured;
            }
        }
        // Forty pixels are a small part of a glyph at size 22, so a picture with little colour
        // still passes, while a few stray pixels from smoothed edges do not.
        EXPECT_GT(coloured, 40) << emojis[std::size_t(index)];
    }
}

// A share of a split payment is published when its edit ends, not per keystroke, because every
// change makes the host divide the rest anew. The test follows one field through typed, unusable,
// refused and host-set amounts and then through its locked and shaking states.
TEST_F(FormViewTests, SplitShareChangesOnlyWhenEditingEnds) {
    platform::Locale::setCurrent(platform::Locale("en_US"));
    auto amount = Observable<platform::Decimal>::make(decimal("0"));
    auto locked = flag(false);
    auto shaking = flag(false);
    auto share = std::make_shared<SplitPaymentFormItem>(AvatarView::Source::initials("AM"), "Anna", "+41 79 123 45 67",
                                                        "CHF", amount, "Paid already", locked, shaking, nullptr);
    // A share without an amount has nothing to edit: its field is hidden and the row is invalid.
    // The other share starts at zero and is valid, so zero and no amount are different things.
    auto noAmount =
        std::make_shared<SplitPaymentFormItem>(AvatarView::Source::initials("BK"), "Ben", "+41 79 765 43 21", "CHF",
                                               std::nullopt, std::nullopt, flag(false), flag(false), nullptr);
    show({section({share, noAmount})});
    EXPECT_TRUE(share->isValid()->value());
    EXPECT_FALSE(noAmount->isValid()->value());
    EXPECT_TRUE(cellAt<SplitPaymentFormItemCell>(1)->amountTextField()->isHidden());

    auto* cell = cellAt<SplitPaymentFormItemCell>(0);
    // The note names no colour: it has a label's own.
    EXPECT_EQ(cell->amountInfoLabel()->font(), zenopRegularFont(11));
    EXPECT_EQ(cell->amountInfoLabel()->palette().color(QPalette::WindowText),
              QLabel().palette().color(QPalette::WindowText));
    auto* field = cell->amountTextField();
    EXPECT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "0.00");
    focus(field);
    QApplication::processEvents();
    // Focusing selects the number behind the currency code, so that the first key replaces "0.00"
    // and the code stays. Typing 12.5 therefore gives "CHF" with 12.5 and not 0.0012.5.
    EXPECT_EQ(field->selectedText().toStdString(), "0.00");  // only the number after the code
    QTest::keyClicks(field, "12.5");
    EXPECT_EQ(amount->value(), decimal("0"));  // typing leaves the share alone
    field->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(amount->value(), decimal("12.5"));
    EXPECT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "12.50");

    // A lone separator is no amount: the share stays.
    focus(field);
    field->selectAll();
    // With everything selected, the separator replaces the code and the number. No amount can be
    // read from a lone ".", and ending the edit has to leave the 12.5 in place instead of setting
    // it to zero.
    QTest::keyClicks(field, ".");
    field->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(amount->value(), decimal("12.5"));

    // A keystroke refused after the host set the share goes back to that share, not to what was typed before.
    amount->setValue(decimal("30"));
    focus(field);
    // Drops the selection that the focus made. With it still there, the 5 would replace the number
    // and be accepted.
    field->end(false);
    QTest::keyClicks(field, "5");
    EXPECT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "30.00");
    field->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(amount->value(), decimal("30"));

    amount->setValue(decimal("1000000.01"));
    EXPECT_FALSE(share->isValid()->value());
    locked->setValue(true);
    EXPECT_TRUE(field->font().bold());
    Animation::setEnabled(true);
    // The place the field has to return to. It is read before the shake starts, since from then on
    // the position is in motion.
    auto resting = field->x();
    shaking->setValue(true);
    EXPECT_TRUE(cell->isShaking());
    // Puts the field where a running shake might have it, 15 points off. The second start comes
    // from there, and if it took that as the resting place, stopping would leave the field 15
    // points to the right.
    field->move(resting + 15, field->y());  // where a frame in mid-shake has put it
    shaking->setValue(true);                // a new start replaces the running shake
    EXPECT_TRUE(cell->isShaking());
    shaking->setValue(false);
    EXPECT_FALSE(cell->isShaking());
    EXPECT_EQ(field->x(), resting);
    Animation::setEnabled(false);
}

TEST_F(FormViewTests, ClickingIntoASplitShareTypesAtItsEnd) {
    platform::Locale::setCurrent(platform::Locale("en_US"));
    auto amount = Observable<platform::Decimal>::make(decimal("1234.5"));
    auto share = std::make_shared<SplitPaymentFormItem>(AvatarView::Source::initials("AM"), "Anna", "+41 79 123 45 67",
                                                        "CHF", amount, std::nullopt, flag(false), flag(false), nullptr);
    show({section({share})});
    auto* field = cellAt<SplitPaymentFormItemCell>(0)->amountTextField();
    ASSERT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "1,234.50");

    // A click near the start gives the focus; the caret still goes behind the amount.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(14, field->height() / 2));
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), field->QLineEdit::text().size());
    EXPECT_FALSE(field->hasSelectedText());
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->QLineEdit::text().toStdString(), "CHF" + nbsp + "1,234.5");
}

/// One row of every kind, each with something of its own to show.
std::vector<std::shared_ptr<FormItem>> everyKind(int index) {
    // One call gives one row of each kind, in the order in which the kinds are registered; the
    // recycling test compares the two counts and picks rows by kind number. The index goes into
    // texts and, by being odd or even, into the flags, so that neighbouring sets differ in what
    // their cells must show.
    auto label = "row " + std::to_string(index);
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    auto initials = AvatarView::Source::initials(QString::fromStdString("R" + std::to_string(index % 10)));
    std::vector<std::shared_ptr<const InputFieldListPickerItem>> entries{std::make_shared<Entry>(label)};
    auto required = StringLengthRule::required(true, std::nullopt, "Required");
    // Makes a new observable at each call. One shared by several rows would tie them together, and
    // a text published for one of them would appear in the others.
    auto emptyText = [] { return textObservable(); };
    return {
        std::make_shared<PreviewImageFormItem>(
            Observable<std::optional<QImage>>::make(QImage(20, 10 + index % 7, QImage::Format_RGB32)), nullptr,
            nullptr),
        std::make_shared<ContactFormItem>(initials, label, "+41 79 000 00 00", [](ContactFormItem&) {}),
        std::make_shared<SplitPaymentFormItem>(initials, label, "+41 79 000 00 01", "CHF",
                                               Observable<platform::Decimal>::make(platform::Decimal(index)),
                                               std::nullopt, flag(index % 2 == 0), flag(false), nullptr),
        std::make_shared<PrimaryButtonFormItem>(label, flag(index % 2 == 0), ButtonPadding::zero(), nullptr),
        std::make_shared<SecondaryButtonFormItem>(label, ButtonPadding::zeroVertical(), [] {}),
        std::make_shared<LinkFormItem>(label, TextAlignment::center, flag(index % 2 == 1), nullptr),
        std::make_shared<TogglableFormItem>(label, std::nullopt, EdgeInsets{8, 16, 8, 16}, index % 2 == 0, true, false,
                                            nullptr),
        std::make_shared<MenuFormItem>(label, plain, textObservable(label), plain, std::nullopt, ContentMode::center,
                                       TableViewCellAccessoryType::disclosureIndicator, label, nullptr, nullptr),
        std::make_shared<RichMenuFormItem>(label, label, std::nullopt, std::nullopt, label, nullptr, nullptr),
        std::make_shared<TextFormItem>(std::optional<std::string>(label), TextFormItemStyle::text(),
                                       std::vector<TextRange>{}, index % 2 == 1, flag(true),
                                       TableViewCellAccessoryType::none, nullptr, nullptr),
        std::make_shared<VerticalSpaceFormItem>(12, QColor(Qt::white)),
        std::make_shared<ImageFormItem>(Observable<std::optional<QImage>>::make(std::nullopt)),
        std::make_shared<InfoBannerFormItem>(label, std::nullopt, QColor(20, 80, 160), "Act", nullptr),
        std::make_shared<HorizontalPickerFormItem>(
            Observable<std::vector<HorizontalPickerItem>>::make({{initials, label, label, true, nullptr}}),
            HorizontalPickerFormItem::SnappingBehavior::none, nullptr),
        std::make_shared<InputTextViewFormItem>(textObservable(label), nullptr, label, 100,
                                                InputFieldConfiguration::textView(), std::nullopt, label, nullptr,
                                                nullptr),
        std::make_shared<EmojiPickerFormItem>(std::vector<std::string>{"🎉"}, nullptr),
        std::make_shared<MediaPickerButtonFormItem>(
            nullptr, [] {}, [] {}, nullptr),
        std::make_shared<PreviewGIFFormItem>(GIF{std::nullopt, QByteArray("x"), QSizeF(10, 10)}, 60, nullptr, nullptr),
        std::make_shared<PreviewAnimationFormItem>(
            nullptr, [](ZenopAnimationView&) {}, [](PreviewAnimationFormItem&) {}),
        std::make_shared<DoubleInputFieldFormItem>(
            Pair<TextObservable>{textObservable(label), textObservable()}, std::nullopt, emptyText(),
            Pair<InputFieldConfiguration>{InputFieldConfiguration::fullName(), InputFieldConfiguration::fullName()},
            Pair<std::vector<ValidationRulePointer>>{{}, {required}}, ValidationTrigger::editingChanged, flag(false),
            std::nullopt,
            Observable<DoubleInputFieldFormItem::FirstResponder>::make(DoubleInputFieldFormItem::FirstResponder::none),
            0.5f, std::nullopt),
        std::make_shared<RightDetailFormItem>(label, plain, label, plain, emptyText(), plain, false, 1,
                                              TableViewCellAccessoryType::none, label, nullptr),
        std::make_shared<DetailedFormItem>(label, plain, label, plain, std::nullopt, std::nullopt, plain,
                                           TableViewCellAccessoryType::none, label, std::nullopt, nullptr, std::nullopt,
                                           CellSelectionBehaviour::none, nullptr),
        std::make_shared<CheckmarkTextFormItem>(label, plain, nullptr, flag(index % 2 == 0), nullptr),
        std::make_shared<VerticalSubtitleFormItem>(label, plain, label, plain, QColor(Qt::white), index % 2 == 0,
                                                   flag(true), TableViewCellAccessoryType::none, nullptr),
        std::make_shared<RightDetailDatePickerFormItem>(
            Observable<std::optional<platform::Date>>::make(platform::dateSince1970(86400.0 * index)), std::nullopt,
            std::nullopt, std::nullopt, label, plain, plain, emptyText(), plain, false),
        std::make_shared<InputFieldListPickerFormItem>(Observable<std::optional<int>>::make(0), entries, label,
                                                       InputFieldConfiguration::country(),
                                                       std::vector<ValidationRulePointer>{}, flag(true), label),
        std::make_shared<InputFieldDatePickerFormItem>(
            Observable<std::optional<platform::Date>>::make(std::nullopt), label, std::nullopt, std::nullopt,
            std::nullopt, std::vector<ValidationRulePointer>{}, std::nullopt, flag(false), label),
        textRow(label, {required}),
        std::make_shared<MoneyInputFieldFormItem>(
            textObservable(), "CHF", Observable<std::optional<platform::Decimal>>::make(std::nullopt), label,
            textObservable(), std::nullopt, std::vector<ValidationRulePointer>{}, label),
        std::make_shared<PhoneNumberInputFieldFormItem>(
            textObservable(), label, "CH", textObservable(), "Invalid", InputFieldConfiguration::phoneNumber(),
            std::nullopt, std::vector<ValidationRulePointer>{}, ValidationTrigger::editingDidEnd, flag(false),
            flag(false), flag(true), label),
        std::make_shared<IBANInputFieldFormItem>(
            textObservable("CH"), textObservable(index % 2 ? Text("CH9300762011623852957") : Text()),
            IBANInputFieldFormItem::Configuration{label, "Use", "Bad"}, std::nullopt, label, label, textObservable(),
            std::vector<ValidationRulePointer>{}),
    };
}

// One cell holds two fields with a configuration each. The settings chosen for the two sides
// differ in echo, alignment and keyboard, so that a mix-up or a setting applied to both would be
// noticed.
TEST_F(FormViewTests, DoubleInputFieldsTakeEachSidesEntrySettings) {
    auto pair = [](InputFieldConfiguration left, InputFieldConfiguration right) {
        return std::make_shared<DoubleInputFieldFormItem>(
            Pair<TextObservable>{textObservable(), textObservable()}, std::nullopt, textObservable(),
            Pair<InputFieldConfiguration>{left, right}, Pair<std::vector<ValidationRulePointer>>{{}, {}},
            ValidationTrigger::editingChanged, flag(false), std::nullopt,
            Observable<DoubleInputFieldFormItem::FirstResponder>::make(DoubleInputFieldFormItem::FirstResponder::none),
            0.5f, std::nullopt);
    };
    show({section({pair(InputFieldConfiguration::pinCode(), InputFieldConfiguration::phoneNumberNatural())})});
    auto* cell = cellAt<DoubleInputFieldFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto* left = cell->leftTextField();
    auto* right = cell->rightTextField();
    EXPECT_EQ(left->echoMode(), QLineEdit::Password);
    EXPECT_EQ(left->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The mask keeps the hints that exclude one another, which choose the type of keyboard.
    // Comparing the whole set instead would make the check depend on the additive hints, which are
    // tested separately below.
    EXPECT_EQ(left->inputMethodHints() & Qt::ImhExclusiveInputMask, Qt::ImhFormattedNumbersOnly);
    EXPECT_TRUE(left->inputMethodHints().testFlags(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText));
    EXPECT_EQ(right->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeading);
    EXPECT_EQ(right->inputMethodHints() & Qt::ImhExclusiveInputMask, Qt::ImhDialableCharactersOnly);
    EXPECT_TRUE(right->inputMethodHints().testFlag(Qt::ImhNoAutoUppercase));

    // Reused for a row of other settings, the cell keeps none of them.
    screen->formController()->replaceFormSection(
        0, section({pair(InputFieldConfiguration::fullName(), InputFieldConfiguration::emailAddress())}),
        TableViewRowAnimation::none);
    settle();
    ASSERT_EQ(cellAt<DoubleInputFieldFormItemCell>(0), cell);
    // The PIN side has to lose its password echo and its mark as sensitive, otherwise a name would
    // be typed blind. Hints have to be written afresh for each row; adding the new ones to the old
    // would keep the number keyboard.
    EXPECT_EQ(left->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(left->inputMethodHints() & Qt::ImhExclusiveInputMask, Qt::ImhNone);
    EXPECT_FALSE(left->inputMethodHints().testFlag(Qt::ImhSensitiveData));
    EXPECT_EQ(right->inputMethodHints() & Qt::ImhExclusiveInputMask, Qt::ImhEmailCharactersOnly);
}

TEST_F(FormViewTests, LineBandsAreShortExceptOnTheLastLine) {
    LineBackgroundTextView view(window.get());
    view.resize(300, 200);
    view.setPlainText("Wide line\nMid\nLast one");
    view.show();
    QApplication::processEvents();
    auto bands = view.lineBands();
    ASSERT_EQ(bands.size(), 3u);
    // Each line's used width holds 5 points of padding at both ends: a band takes 5 off it, the last one does not.
    QFontMetricsF metrics(view.font());
    // A line's used width is its text plus 5 points of padding at either end, which makes the text
    // plus 10. The bands of all lines but the last are 5 shorter, so "Mid" gets its own width plus
    // 5 and "Last one" its own width plus 10. One point of tolerance allows for rounding.
    EXPECT_NEAR(bands[0].width(), metrics.horizontalAdvance("Wide line") + 10 - 5, 1);
    EXPECT_NEAR(bands[1].width(), metrics.horizontalAdvance("Mid") + 10 - 5, 1);
    EXPECT_NEAR(bands[2].width(), metrics.horizontalAdvance("Last one") + 10, 1);
    EXPECT_GT(bands[1].top(), bands[0].bottom());  // a point apart
    auto picture = view.viewport()->grab().toImage();
    // The mask removes the alpha byte, so that black is recognised by its colour channels alone.
    // The two samples that follow lie just inside the left end of the second band and just beyond
    // its right end.
    auto black = [&](double x, double y) { return (picture.pixel(int(x), int(y)) & 0xFFFFFF) == 0; };
    EXPECT_TRUE(black(bands[1].left() + 1, bands[1].top() + 1));
    EXPECT_FALSE(black(bands[1].right() + 2, bands[1].top() + 1));
    // The white text lies on its band throughout, the end of a shortened line too.
    for (const auto& band : bands) {
        // The starting values lie outside the picture, so the first white pixel replaces both. If
        // a band has no white pixel, inkRight is still -1 and the assertion stops the test, since
        // the bounds would otherwise hold without any text having been found.
        int inkLeft = picture.width(), inkRight = -1;
        for (int y = int(band.top()); y < int(band.bottom()); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (QColor(picture.pixel(x, y)) == zenopWhite()) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        ASSERT_GE(inkRight, 0);
        EXPECT_GE(inkLeft, band.left());
        EXPECT_LE(inkRight, band.right());
    }
}

// A PIN cell is recycled for plain text, then used for the PIN again, and then replaced by an
// amount. Background, indentation and the name for screen readers all have to come from the row
// that is shown, in both directions.
TEST_F(FormViewTests, RecycledCellsStartFromTheDefaultsAndKeepSecretsOut) {
    auto pin = std::make_shared<InputFieldFormItem>(
        textObservable("1234"), "PIN", textObservable(),
        InputFieldConfiguration::insetGrouped(InputFieldConfiguration::pinCode()), std::nullopt, nullptr,
        std::vector<ValidationRulePointer>{}, flag(false), flag(true), ValidationTrigger::editingChanged, flag(false),
        "pin", flag(true), false);
    show({std::make_shared<FormSection>(std::nullopt, std::vector<std::shared_ptr<FormItem>>{pin}, std::nullopt,
                                        QColor(Qt::red), false)});
    auto* cell = cellAt<InputFieldFormItemCell<InputFieldFormItem>>(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->backgroundColor(), QColor(Qt::red));
    EXPECT_EQ(cell->inputFieldView()->textField()->x(), 5);
    // The accessible name is what a screen reader speaks, and here it must not contain the digits.
    // For ordinary text the opposite is expected further down: there the name is the text.
    EXPECT_FALSE(cell->accessibleName().contains("1234"));

    auto plain = textRow("visible", {});
    screen->formController()->replaceFormSection(0, section({plain}), TableViewRowAnimation::none);
    settle();
    auto* reused = cellAt<InputFieldFormItemCell<InputFieldFormItem>>(0);
    ASSERT_EQ(reused, cell);  // the same widget, recycled
    EXPECT_NE(reused->backgroundColor(), QColor(Qt::red));
    EXPECT_EQ(reused->inputFieldView()->textField()->x(), 16);
    EXPECT_EQ(reused->accessibleName(), "visible");
    // And back: a cell that showed plain text shows the PIN without reading it out.
    screen->formController()->replaceFormSection(0, section({pin}), TableViewRowAnimation::none);
    settle();
    EXPECT_FALSE(cellAt<InputFieldFormItemCell<InputFieldFormItem>>(0)->accessibleName().contains("1234"));

    // Text that the host puts in is what a refused keystroke leaves, not an empty field.
    auto text = textObservable();
    auto money = std::make_shared<MoneyInputFieldFormItem>(
        text, "CHF", Observable<std::optional<platform::Decimal>>::make(std::nullopt), std::nullopt, textObservable(),
        std::nullopt, std::vector<ValidationRulePointer>{}, "money");
    screen->formController()->replaceFormSection(0, section({money}), TableViewRowAnimation::none);
    settle();
    // The host sets the text after the cell was configured. The 3 typed next would be a third
    // decimal and is refused; the field then has to return to this text, which it can do only if
    // it took note of the change from outside.
    text->setValue("CHF" + nbsp + "12.50");
    auto* field = fieldAt(0);
    focus(field);
    field->end(false);
    QTest::keyClicks(field, "3");
    EXPECT_EQ(text->value(), "CHF" + nbsp + "12.50");
}

TEST_F(FormViewTests, KeyboardInsetsCoverWhatItHidesAndDoneEndsEditing) {
    // A scroll view whose bottom edge is 100 points above the window's.
    ScrollView scroll(window.get());
    // The window is 667 high and the scroll view ends at 567. A keyboard whose top is at 367
    // therefore covers 200 points of it, though the keyboard itself is 300 high.
    scroll.setGeometry(0, 0, 375, 567);
    scroll.setContentInset({5, 0, 7, 0});
    // The insets are recorded when the handler is made, here 5 at the top and 7 at the bottom.
    // While the keyboard shows, the bottom becomes 7 + 200 = 207, and the 99 set in between plays
    // no part. The scroll indicators get the bare 200.
    KeyboardNotificationHandler handler(&scroll);
    scroll.setContentInset({0, 0, 99, 0});  // changed in between: hiding restores what was recorded
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(keyboardWillShowNotification, nullptr, KeyboardNotificationInfo{QRectF(0, 367, 375, 300)});
    EXPECT_EQ(scroll.contentInset(), (EdgeInsets{5, 0, 207, 0}));
    EXPECT_EQ(scroll.scrollIndicatorInsets().bottom, 200);
    // This keyboard starts at 587, below the scroll view's end at 567, so nothing is covered. The
    // insets have to go back to the recorded ones, and the 200 of the notification before must not
    // remain.
    center.post(keyboardWillShowNotification, nullptr, KeyboardNotificationInfo{QRectF(0, 587, 375, 80)});
    EXPECT_EQ(scroll.contentInset(), (EdgeInsets{5, 0, 7, 0}));  // a keyboard that does not reach it
    center.post(keyboardWillHideNotification, nullptr, KeyboardNotificationInfo{QRectF(0, 667, 375, 0)});
    EXPECT_EQ(scroll.contentInset(), (EdgeInsets{5, 0, 7, 0}));
    EXPECT_FALSE(handler.keyboardFrame());

    // Nested 60 points down a panel that sits 40 points down the window: its bottom edge is where it shows, 100 points
    // above the window's bottom, not where its own frame would put it in the window.
    QWidget panel(window.get());
    panel.setGeometry(0, 40, 375, 627);
    ScrollView nested(&panel);
    nested.setGeometry(0, 60, 375, 467);
    KeyboardNotificationHandler nestedHandler(&nested);
    center.post(keyboardWillShowNotification, nullptr, KeyboardNotificationInfo{QRectF(0, 367, 375, 300)});
    // The bottom edge in the window is 40 + 60 + 467 = 567, so a keyboard starting at 367 covers
    // 200 points. Using the view's own frame alone would give 527 and an inset of 160, which is
    // too small by the panel's offset.
    EXPECT_EQ(nested.contentInset().bottom, 200);
    center.post(keyboardWillHideNotification, nullptr, KeyboardNotificationInfo{QRectF(0, 667, 375, 0)});
    EXPECT_EQ(nested.contentInset().bottom, 0);

    // A margin set by length stays until the optional setter removes it.
    QObject responder;
    setAdditionalOffsetFromKeyboard(&responder, 50);
    EXPECT_EQ(additionalBottomOffsetFromKeyboard(&responder), 50);
    setAdditionalBottomOffsetFromKeyboard(&responder, std::nullopt);
    EXPECT_FALSE(additionalBottomOffsetFromKeyboard(&responder));

    auto row = textRow("text", {});
    show({section({row})});
    auto* field = fieldAt(0);
    focus(field);
    int dones = 0;
    auto done = center.addObserver(KeyboardAccessoryToolbar::didTapDoneNotification, [&](const auto&) { ++dones; });
    auto* toolbar = dynamic_cast<KeyboardAccessoryToolbar*>(inputAccessoryView(field));
    ASSERT_TRUE(toolbar);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(toolbar->doneBarButtonItem()->objectName(), "keyboardAccessoryDoneButton");
    // The Done button has two effects to check: it posts its notification, which hosts can listen
    // to, and it ends the edit, which takes the focus from the field and the panel from the
    // window.
    QTest::mouseClick(toolbar->doneBarButtonItem(), Qt::LeftButton);
    EXPECT_EQ(dones, 1);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(InputPanel::of(window.get())->frame());
}

TEST_F(FormViewTests, AFieldDrawsItsPlaceholderInItsPlaceholderColour) {
    show({section({textRow(std::nullopt, {})})});
    auto* field = fieldAt(0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholderColor(), zenopGrey5());
    // Looks for at least one pixel of exactly this colour. Smoothed glyph edges are mixed with the
    // background and do not match, so a hit means that the inside of a stroke was drawn in it. The
    // last check relies on this too: after the change, no pixel of the old colour may be left.
    auto shows = [&](QColor colour) {
        auto image = field->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(shows(zenopGrey5()));
    field->setPlaceholderColor(QColor(0, 0, 255));
    EXPECT_EQ(field->placeholderColor(), QColor(0, 0, 255));
    EXPECT_TRUE(shows(QColor(0, 0, 255)));
    EXPECT_FALSE(shows(zenopGrey5()));
}

TEST_F(FormViewTests, AFieldHasABorderOnlyWhereItsUserOrItsEnabledStateGivesOne) {
    // The colour at the middle of the top edge and of the left edge, where a border would lie.
    auto edges = [](QWidget& widget) {
        auto image = widget.grab().toImage();
        return std::pair(image.pixelColor(image.width() / 2, 0), image.pixelColor(0, image.height() / 2));
    };
    // A local widget with the window as its parent. It is destroyed at the end of the test and
    // leaves its parent's list of children by itself, while the window lives on in the fixture;
    // the reverse order would delete it twice.
    CustomizableTextField field(window.get());
    field.setGeometry(0, 0, 200, 40);
    field.setText(std::string("Text"));
    field.show();
    EXPECT_EQ(field.borderWidth(), 0);
    EXPECT_EQ(edges(field), std::pair(zenopPageBackground(), zenopPageBackground()));
    // Disabling a field changes its text colour and gives no border. The border comes with the
    // explicit call that enables it again, which is why a newly made field, although usable, still
    // has a width of 0.
    field.setFieldEnabled(false);
    EXPECT_EQ(edges(field), std::pair(zenopPageBackground(), zenopPageBackground()));
    EXPECT_EQ(field.normalTextColor(), zenopGrey2());
    field.setFieldEnabled(true);
    EXPECT_EQ(field.borderWidth(), 1);
    EXPECT_EQ(edges(field), std::pair(zenopGrey6(), zenopGrey6()));
    EXPECT_EQ(field.normalBackgroundColor(), QColor(Qt::white));

    // The rows give their fields the border.
    show({section({textRow("text", {})})});
    EXPECT_EQ(edges(*fieldAt(0)), std::pair(zenopGrey6(), zenopGrey6()));
}

TEST_F(FormViewTests, SectionNotesAndMessagesTakeTheirTypeAndEntrySettings) {
    // A copy of the standard settings with three of them changed. All three have to arrive in the
    // text view, and none is what the standard message row of the other tests relies on.
    auto configuration = InputFieldConfiguration::textView();
    configuration.textAlignment = TextAlignment::center;
    configuration.autocapitalizationType = TextAutocapitalizationType::none;
    configuration.autocorrectionType = TextAutocorrectionType::no;
    auto text = textObservable();
    auto message = std::make_shared<InputTextViewFormItem>(text, nullptr, "A note", 40, configuration, std::nullopt,
                                                           "note", nullptr, nullptr);
    show({std::make_shared<FormSection>("Message", std::vector<std::shared_ptr<FormItem>>{message},
                                        "Only the payee reads it.", std::nullopt, false)});

    // The note under a section is set as its title is.
    const TableHeaderView* header = nullptr;
    const TableFooterView* footer = nullptr;
    // The library's views are no meta-objects: look for them by type.
    for (auto* widget : screen->tableView()->findChildren<QWidget*>()) {
        // A footer view is also a header view, so this cast finds both, and the narrower cast has
        // to be tried first to tell them apart. Invisible views are skipped, because those waiting
        // for reuse are children of the table as well.
        auto* view = dynamic_cast<TableHeaderView*>(widget);
        if (!view || !view->isVisible()) continue;
        if (auto* note = dynamic_cast<TableFooterView*>(view)) {
            footer = note;
        } else {
            header = view;
        }
    }
    ASSERT_TRUE(header && footer);
    EXPECT_EQ(footer->footerTitleLabel()->font().weight(), QFont::Medium);
    EXPECT_EQ(footer->footerTitleLabel()->font(), header->headerTitleLabel()->font());

    // The text view centres its placeholder and what is typed, and tells the keyboard what the row asks of it.
    auto* cell = cellAt<InputTextViewFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto* view = cell->textView();
    EXPECT_TRUE(view->placeholderLabel()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(view->inputMethodHints().testFlags(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText));
    view->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(view, "Hi");
    EXPECT_EQ(text->value(), "Hi");
    double middle = view->viewport()->width() / 2.0;
    EXPECT_NEAR(view->cursorRect().center().x(), middle, 20);
    // Home moves the caret to the start of the line. With centred text that is still near the
    // middle, just left of "Hi"; with text aligned to the left it would be at the edge, far more
    // than the 20 points allowed.
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_NEAR(view->cursorRect().center().x(), middle, 20);
}

TEST_F(FormViewTests, SwitchesSlideToEveryValueAndStartOffWhenRecycled) {
    platform::ManualClock clock;
    Animation::setEnabled(true);
    // Moves the fixed clock and then lets the event loop run, because an animation sets its
    // position when one of its frames is processed. The time alone would change nothing that the
    // test could read.
    auto advance = [&](double seconds) {
        clock.advance(platform::Seconds(seconds));
        QApplication::processEvents();
    };
    auto toggle = [](bool on) {
        return std::make_shared<TogglableFormItem>("Face ID", std::nullopt, EdgeInsets{8, 16, 8, 16}, on, true, false,
                                                   nullptr);
    };
    auto first = toggle(true);
    show({section({first})});
    auto* cell = cellAt<TogglableFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto* knob = cell->toggleSwitch();
    // The first value slides in too.
    EXPECT_TRUE(knob->isOn());
    // The knob starts from the off side even for a row that is on. It has to be under way after
    // 0.1 seconds and at the end after 0.4, and on the way back after 0.3, so one slide takes
    // longer than 0.1 and no more than 0.3 seconds.
    EXPECT_LT(knob->knobPosition(), 1);
    advance(0.1);
    EXPECT_GT(knob->knobPosition(), 0);
    EXPECT_LT(knob->knobPosition(), 1);
    advance(0.3);
    EXPECT_DOUBLE_EQ(knob->knobPosition(), 1);

    QTest::mouseClick(knob, Qt::LeftButton);
    EXPECT_FALSE(first->isOn->value());
    advance(0.1);
    EXPECT_GT(knob->knobPosition(), 0);
    EXPECT_LT(knob->knobPosition(), 1);
    advance(0.2);
    EXPECT_DOUBLE_EQ(knob->knobPosition(), 0);

    // Recycled while it slides on: the next row's off, at once and for good.
    QTest::mouseClick(knob, Qt::LeftButton);
    EXPECT_TRUE(first->isOn->value());
    // Leaves the slide unfinished when the row is replaced. The new row is off and its knob has to
    // be at 0 right away; the half second that passes at the end would let a slide that was not
    // stopped carry it over to the on side.
    advance(0.05);
    screen->formController()->replaceFormSection(0, section({toggle(false)}), TableViewRowAnimation::none);
    settle();
    ASSERT_EQ(cellAt<TogglableFormItemCell>(0), cell);
    EXPECT_FALSE(knob->isOn());
    EXPECT_DOUBLE_EQ(knob->knobPosition(), 0);
    advance(0.5);
    EXPECT_DOUBLE_EQ(knob->knobPosition(), 0);
}

// The position of a strip and the height of a picture live in the cell, not in the row, so they
// are easily left behind. The first form moves all three away from their starting values, and the
// second must find them at the start.
TEST_F(FormViewTests, StripsAndPreviewsStartFromTheirOwnRowWhenRecycled) {
    std::vector<std::string> picked;
    auto people = [&](const std::string& prefix) {
        std::vector<HorizontalPickerItem> entries;
        // Ten people make the strip wider than the screen. With fewer there might be nothing to
        // scroll, and the offsets the test relies on would stay at 0.
        for (int index = 0; index < 10; ++index) {
            auto name = prefix + std::to_string(index);
            entries.push_back({AvatarView::Source::initials(QString::fromStdString(prefix)), name,
                               "+41 79 000 00 0" + std::to_string(index), true, nullptr});
        }
        return std::make_shared<HorizontalPickerFormItem>(
            Observable<std::vector<HorizontalPickerItem>>::make(entries),
            HorizontalPickerFormItem::SnappingBehavior::right,
            [&picked, entries](int index) { picked.push_back(entries.at(std::size_t(index)).title); });
    };
    auto emoji = [](const std::string& one) {
        return std::make_shared<EmojiPickerFormItem>(std::vector<std::string>(12, one), nullptr);
    };
    auto preview = [](std::optional<QImage> image) {
        return std::make_shared<PreviewImageFormItem>(Observable<std::optional<QImage>>::make(std::move(image)),
                                                      nullptr, nullptr);
    };
    auto firstPeople = people("A");
    show({section({firstPeople, emoji("🎉"), preview(QImage(200, 100, QImage::Format_RGB32))})});
    auto* pickerCell = cellAt<HorizontalPickerFormItemCell>(0);
    auto* emojiCell = cellAt<EmojiPickerFormItemCell>(1);
    auto* previewCell = cellAt<PreviewImageFormItemCell>(2);
    ASSERT_TRUE(pickerCell && emojiCell && previewCell);
    EXPECT_GT(previewCell->imageHeight(), 0);
    // The first row's strips are left at their ends: the picker snaps there when its list is published.
    firstPeople->items()->setValue(firstPeople->items()->value());
    auto* strip = emojiCell->collectionView();
    strip->setContentOffset(strip->maximumOffset());
    settle();
    ASSERT_GT(pickerCell->collectionView()->contentOffset().x(), 0);
    ASSERT_GT(strip->contentOffset().x(), 0);

    screen->formController()->replaceFormSection(0, section({people("B"), emoji("🍕"), preview(std::nullopt)}),
                                                 TableViewRowAnimation::none);
    settle();
    ASSERT_EQ(cellAt<HorizontalPickerFormItemCell>(0), pickerCell);
    ASSERT_EQ(cellAt<EmojiPickerFormItemCell>(1), emojiCell);
    ASSERT_EQ(cellAt<PreviewImageFormItemCell>(2), previewCell);
    auto* people0 = pickerCell->collectionView();
    people0->layoutIfNeeded();
    EXPECT_EQ(people0->contentOffset().x(), 0);  // configuring neither snaps nor keeps the earlier row's place
    auto* entry = dynamic_cast<HorizontalPickerItemCollectionViewCell*>(people0->cellForItem({0, 0}));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->titleLabel()->text(), "B0");
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(entry->width() / 2, entry->height() - 10));
    // The tap goes through the recycled cell and has to arrive at the second row's handler. "A0"
    // here would mean that the cell still called the handler of the row before.
    EXPECT_EQ(picked, std::vector<std::string>{"B0"});
    EXPECT_EQ(strip->contentOffset().x(), 0);
    auto* first = dynamic_cast<EmojiCollectionViewCell*>(strip->cellForItem({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->emojiLabel()->text(), "🍕");
    // A preview without a picture is not as tall as the earlier row's picture.
    EXPECT_EQ(previewCell->imageHeight(), 0);
}

TEST_F(FormViewTests, PreviewImageTakesItsHeightFromTheWidthWhenTheImageArrives) {
    // A 300-point image view: a 200 x 100 image is 150 high, and stays so when the table widens.
    window->resize(332, 667);
    screen->setGeometry(0, 0, 332, 667);
    auto image = Observable<std::optional<QImage>>::make(QImage(200, 100, QImage::Format_RGB32));
    show({section({std::make_shared<PreviewImageFormItem>(image, nullptr, nullptr)})});
    auto* cell = cellAt<PreviewImageFormItemCell>(0);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->itemImageView()->width(), 300);
    EXPECT_EQ(cell->itemImageView()->height(), 150);
    auto* table = screen->tableView();
    // The row is 16 points higher than its picture, 166 for 150. The same 16 are in the later 216,
    // where the picture is 200 high.
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(0, 0)).height(), 166);

    window->resize(432, 667);
    screen->setGeometry(0, 0, 432, 667);
    settle();
    cell = cellAt<PreviewImageFormItemCell>(0);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->itemImageView()->width(), 400);
    // The view is now 400 wide, but its height stays at 150, since the height is worked out when a
    // picture is published and not on a change of width. The row's height must agree with that, or
    // a gap would open below the picture.
    EXPECT_EQ(cell->itemImageView()->height(), 150);
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(0, 0)).height(), 166);
    // The next value is measured at the width the view has then.
    image->setValue(QImage(200, 100, QImage::Format_RGB32));
    settle();
    EXPECT_EQ(cell->itemImageView()->height(), 200);
    EXPECT_EQ(table->rectForRow(IndexPath::forRow(0, 0)).height(), 216);
}

// The labels cover a good part of a row, and a label that kept the mouse press for itself would
// make the row dead where users tap most naturally. Each tap on a text has to choose the row it
// lies in.
TEST_F(FormViewTests, DisplayRowsAreChosenByATapOnTheirTexts) {
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    std::vector<std::string> chosen;
    // The name is copied into the handler, as it is a parameter of this lambda and is gone once
    // the handler has been returned. The list is shared by reference, so that the order of the
    // taps across the rows can be compared in one go.
    auto choose = [&](std::string name) { return [&chosen, name] { chosen.push_back(name); }; };
    auto detail = std::make_shared<DetailedFormItem>(
        "Everyday account", plain, "CH93 0076 2011 6238 5295 7", plain, std::nullopt, std::string("Balance low"), plain,
        TableViewCellAccessoryType::disclosureIndicator, "account", std::nullopt, nullptr, std::nullopt,
        CellSelectionBehaviour::deselect, choose("detail"));
    auto right = std::make_shared<RightDetailFormItem>("Date", plain, "1 May", plain, textObservable(), plain, false, 1,
                                                       TableViewCellAccessoryType::none, "date", choose("date"));
    auto subtitle =
        std::make_shared<VerticalSubtitleFormItem>("Standing order", plain, "Every month", plain, QColor(Qt::white),
                                                   true, flag(true), TableViewCellAccessoryType::none, choose("order"));
    show({section({detail, right, subtitle})});

    auto tapOn = [&](QLabel* label) {
        ASSERT_TRUE(label && label->isVisible());
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
        QApplication::processEvents();
    };
    auto* detailCell = cellAt<DetailedFormItemCell>(0);
    ASSERT_TRUE(detailCell);
    tapOn(detailCell->titleLabel());
    tapOn(detailCell->subtitleTextView());
    tapOn(detailCell->warningLabel());
    tapOn(cellAt<RightDetailFormItemCell>(1)->valueLabel());
    tapOn(cellAt<VerticalSubtitleFormItemCell>(2)->subtitleLabel());
    EXPECT_EQ(chosen, (std::vector<std::string>{"detail", "detail", "detail", "date", "order"}));
}

// The line count of a row is a limit: 1 and 2 cut the value with an ellipsis, 0 stands for as many
// lines as it needs. The value is much longer than two lines can hold, so the limits really apply.
TEST_F(FormViewTests, RightDetailValuesKeepToTheirLines) {
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    const std::string value = "A reference that is far too long to fit on the right of this row and goes on and on";
    auto row = [&](int lines) {
        return std::make_shared<RightDetailFormItem>("Reference", plain, value, plain, textObservable(), plain, false,
                                                     lines, TableViewCellAccessoryType::none, "reference", nullptr);
    };
    show({section({row(1), row(2), row(0)})});
    const double line = QFontMetricsF(plain.font).lineSpacing();
    // The fitted value has its line breaks written into it as newline characters, so one more than
    // their number is the number of lines.
    auto lines = [](QLabel* label) { return int(label->text().count('\n')) + 1; };
    for (int index : {0, 1, 2}) {
        auto* cell = cellAt<RightDetailFormItemCell>(index);
        ASSERT_TRUE(cell);
        auto* label = cell->valueLabel();
        EXPECT_GE(label->x(), cell->titleLabel()->geometry().right()) << index;  // beside the title, not over it
        EXPECT_LE(label->geometry().right(), cell->contentView()->width()) << index;
        // A reader hears the whole value, not what fits.
        auto* accessible = QAccessible::queryAccessibleInterface(label);
        ASSERT_TRUE(accessible);
        // What is displayed may end in an ellipsis, but the accessible name has to be the full
        // value. The label therefore needs to hand out a name of its own and not its visible text.
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), value) << index;
        if (index < 2) {
            EXPECT_EQ(lines(label), index + 1);
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
            // Half a line of slack on top of the allowed lines: below 1.5 lines for the first row
            // and 2.5 for the second. The unlimited row has to be above 2.5 lines, which is to say
            // three at least.
            EXPECT_LT(label->height(), (index + 1.5) * line);
        } else {
            EXPECT_GT(label->height(), 2.5 * line);
            EXPECT_FALSE(label->text().contains(QChar(0x2026)));
        }
    }
    // Recycled for a row of any length, the whole value shows again.
    screen->formController()->replaceFormSection(0, section({row(0)}), TableViewRowAnimation::none);
    settle();
    auto* cell = cellAt<RightDetailFormItemCell>(0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->valueLabel()->text().contains(QChar(0x2026)));
    EXPECT_GT(cell->valueLabel()->height(), 2.5 * line);
}

// Scrolls a long form of mixed rows back and forth, so that cells pass through many rows, and
// compares each visible cell with its row after every jump. The same check is then repeated after
// single edits and after edits in the middle of the list.
TEST_F(FormViewTests, RecycledCellsShowNoStateOfAnEarlierRow) {
    // Every kind, repeated to 1,000 rows, each with its own text and validity.
    std::vector<std::shared_ptr<FormItem>> items;
    std::vector<std::shared_ptr<PrimaryButtonFormItem>> buttons;
    // A set has 31 rows and the loop ends once there are 1,000 or more, so it runs 33 times and
    // gives 1,023. Sets are added whole, which keeps the order of kinds regular to the end.
    for (int index = 0; items.size() < 1000; ++index) {
        for (auto& item : everyKind(index)) {
            if (auto button = std::dynamic_pointer_cast<PrimaryButtonFormItem>(item)) buttons.push_back(button);
            // Every third set has its inputs validated, so cells with a visible error are recycled
            // for rows that show none and the reverse. The cast also matches the kinds derived
            // from the plain input.
            if (auto input = std::dynamic_pointer_cast<InputFieldFormItem>(item); input && index % 3 == 0) {
                input->validate();
            }
            items.push_back(item);
        }
    }
    // Ties the list of sample rows to the registered kinds. A kind that is registered without a
    // row in everyKind() fails here, instead of quietly staying out of the recycling checks.
    EXPECT_EQ(everyKind(0).size(), formRowKinds().size());
    show({section(items)});
    auto* table = screen->tableView();
    // Compares with items, the test's own record of the order, not with the form, so an edit that
    // goes wrong in the form is noticed as well. Whoever changes the form below has to make the
    // same change to items before calling this.
    auto check = [&] {
        for (auto* cell : table->visibleCells()) {
            auto position = table->indexPathForCell(cell);
            ASSERT_TRUE(position);
            auto* formCell = dynamic_cast<AnyFormTableViewCell*>(cell);
            ASSERT_TRUE(formCell);
            ASSERT_EQ(formCell->anyFormItem(), items[std::size_t(position->row())]);
            if (auto* input = dynamic_cast<InputFieldFormItemCell<InputFieldFormItem>*>(cell)) {
                auto row = std::static_pointer_cast<InputFieldFormItem>(formCell->anyFormItem());
                EXPECT_EQ(input->inputFieldView()->textField()->text(), row->text()->value());
                // An error may show only if both hold: the user has triggered validation and the
                // row is invalid. A rule that is broken in a row that was not validated yet has to
                // stay silent.
                EXPECT_EQ(input->inputFieldView()->isErrorShown(),
                          row->userDidTriggerValidation() && !row->isValid()->value());
            } else if (auto* button = dynamic_cast<PrimaryButtonFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<PrimaryButtonFormItem>(formCell->anyFormItem());
                EXPECT_EQ(button->button()->isEnabled(), row->isEnabled()->value());
                EXPECT_EQ(button->button()->title(ControlState::normal), QString::fromStdString(row->title()));
            } else if (auto* money = dynamic_cast<MoneyInputFieldFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<MoneyInputFieldFormItem>(formCell->anyFormItem());
                EXPECT_EQ(money->inputFieldView()->textField()->placeholderText().toStdString(), row->placeholder());
            } else if (auto* iban = dynamic_cast<IBANInputFieldFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<IBANInputFieldFormItem>(formCell->anyFormItem());
                // The suggestion's view is attached only while the row has a suggestion. Odd sets
                // have one and even sets do not, so a recycled cell often has to add or remove it.
                EXPECT_EQ(iban->inputFieldView()->accessoryRow() != nullptr, row->suggestedIBAN()->value().has_value());
                EXPECT_EQ(iban->suggestedIBANView()->titleLabel()->text().toStdString(),
                          row->ibanConfiguration().recentlyUsedTitle);
            } else if (auto* text = dynamic_cast<TextFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<TextFormItem>(formCell->anyFormItem());
                EXPECT_EQ(text->titleLabel()->text().toStdString(), row->text()->value());
                EXPECT_EQ(text->checkmarkImageView()->isHidden(), !row->isCheckmarkVisible());
            } else if (auto* toggle = dynamic_cast<TogglableFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<TogglableFormItem>(formCell->anyFormItem());
                EXPECT_EQ(toggle->toggleSwitch()->isOn(), row->isOn->value());
            } else if (auto* split = dynamic_cast<SplitPaymentFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<SplitPaymentFormItem>(formCell->anyFormItem());
                EXPECT_EQ(split->amountTextField()->font().bold(), row->isLocked()->value());
                EXPECT_EQ(split->amountTextField()->text(), row->amountText((*row->amount())->value()));
            } else if (auto* list = dynamic_cast<InputFieldListPickerFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<InputFieldListPickerFormItem>(formCell->anyFormItem());
                EXPECT_EQ(list->picker()->count(), int(row->items().size()));
                EXPECT_EQ(list->inputFieldView()->textField()->text(), row->items().front()->title());
            } else if (auto* picker = dynamic_cast<HorizontalPickerFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<HorizontalPickerFormItem>(formCell->anyFormItem());
                picker->collectionView()->layoutIfNeeded();
                auto* entry = dynamic_cast<HorizontalPickerItemCollectionViewCell*>(
                    picker->collectionView()->cellForItem({0, 0}));
                ASSERT_TRUE(entry);
                EXPECT_EQ(entry->titleLabel()->text().toStdString(), row->items()->value().front().title);
            } else if (auto* preview = dynamic_cast<PreviewImageFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<PreviewImageFormItem>(formCell->anyFormItem());
                const auto& image = *row->image()->value();
                EXPECT_NEAR(preview->imageHeight(),
                            preview->itemImageView()->width() * image.height() / double(image.width()), 0.01);
            } else if (auto* link = dynamic_cast<LinkFormItemCell*>(cell)) {
                auto row = std::static_pointer_cast<LinkFormItem>(formCell->anyFormItem());
                EXPECT_EQ(link->titleLabel()->palette().color(QPalette::WindowText) == zenopGrey2(),
                          !row->isEnabled()->value());
            }
        }
    };
    // Each position is settled before it is checked, so that the cells for the new place exist and
    // have been configured.
    auto scrollTo = [&](double y) {
        table->setContentOffset(QPointF(0, y));
        settle();
        check();
    };
    // 1500 points are more than two screens of 667, so each jump replaces the visible rows
    // completely and all cells are recycled. The way back uses 2300, so that rows stop at other
    // places and meet cells of other predecessors.
    for (double y = 0; y < table->maximumOffset().y(); y += 1500)
        scrollTo(y);
    scrollTo(table->maximumOffset().y());
    for (double y = table->maximumOffset().y(); y > 0; y -= 2300)
        scrollTo(y);
    scrollTo(0);

    // A button that an earlier row drove follows only its own row once recycled.
    buttons.front()->isEnabled()->setValue(false);
    scrollTo(table->maximumOffset().y());
    for (int index = 0; index < 20; ++index)
        buttons.front()->isEnabled()->setValue(index % 2 == 0);
    check();

    // Inserts and deletes keep the table and the form equal.
    auto* controller = screen->formController();
    scrollTo(0);
    auto inserted = textRow("inserted", {});
    controller->insertFormItem(inserted, IndexPath::forRow(1, 0), TableViewRowAnimation::none);
    // Mirrors the edit in the test's own list, with the same indexes in the same order. The
    // deletion at 3 counts in the list that already contains the inserted row, in the form as well
    // as here.
    items.insert(items.begin() + 1, inserted);
    controller->deleteFormItem(IndexPath::forRow(3, 0), TableViewRowAnimation::none);
    items.erase(items.begin() + 3);
    settle();
    EXPECT_EQ(table->numberOfRows(0), int(items.size()));
    check();

    // So do edits above, on and below the screen in the middle of the list, and every row that shows before and after
    // an edit keeps its cell.
    scrollTo(table->maximumOffset().y() / 2);
    // Insert and delete alternate every step while the place changes in a cycle of three. The six
    // combinations therefore come up three times each in the 18 steps.
    for (int step = 0; step < 18; ++step) {
        // Remembers which cell shows which row before the edit. Rows are the keys, since positions
        // shift with the edit, and the shared pointers also keep a deleted row alive until the
        // comparison is done.
        std::map<std::shared_ptr<FormItem>, TableViewCell*> shown;
        int first = int(items.size());
        for (auto* cell : table->visibleCells()) {
            shown[dynamic_cast<AnyFormTableViewCell*>(cell)->anyFormItem()] = cell;
            first = std::min(first, table->indexPathForCell(cell)->row());
        }
        // Three places relative to the first visible row: three above it, the second one on
        // screen, and thirty further down. An edit above the screen is the hardest one, because
        // every visible row changes its index although nothing seems to move.
        const int at = std::array{first - 3, first + 1, first + 30}[std::size_t(step % 3)];
        if (step % 2 == 0) {
            auto row = everyKind(step)[std::size_t(step) % formRowKinds().size()];
            controller->insertFormItem(row, IndexPath::forRow(at, 0), TableViewRowAnimation::fade);
            items.insert(items.begin() + at, row);
        } else {
            controller->deleteFormItem(IndexPath::forRow(at, 0), TableViewRowAnimation::fade);
            items.erase(items.begin() + at);
        }
        settle();
        ASSERT_EQ(table->numberOfRows(0), int(items.size())) << step;
        check();
        for (auto* cell : table->visibleCells()) {
            auto found = shown.find(dynamic_cast<AnyFormTableViewCell*>(cell)->anyFormItem());
            // A row that came into view or was inserted by this step has no earlier cell and is
            // passed over. For the others the very same widget is demanded, since a replaced cell
            // would flicker and lose its focus.
            if (found != shown.end()) {
                EXPECT_EQ(found->second, cell) << step;
            }
        }
    }
    // And scrolling there and back after the edits shows each row's own state.
    for (double y = 0; y < table->maximumOffset().y(); y += 1700)
        scrollTo(y);
    scrollTo(0);
}

/// What a screen reader is told of one view.
struct Spoken {
    // Names the case in failure messages. All the cases are checked in one loop, and without it a
    // failure would not say which view it was about.
    std::string what;
    QWidget* widget;
    QAccessible::Role role;
    QString name;
    QString identifier;
    std::vector<QWidget*> elements;  // in reading order
    // The last three have defaults, so that the long list of cases mentions a value, invisibility
    // or a disabled state only where there is something to expect. The default demands the
    // ordinary state; it does not skip the check.
    QString value = {};
    bool invisible = false;
    bool disabled = false;
};

TEST_F(FormViewTests, ScreenReadersHearEachRowAsItsKindIsMeant) {
    // High enough for all fourteen rows to be on screen together. Every one of them needs its cell
    // at the same time, because the expectations are collected in a single list of widgets.
    window->resize(375, 3000);
    screen->setGeometry(0, 0, 375, 3000);
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    auto dateError = textObservable("Too early");
    auto consentError = textObservable("Accept them first");
    auto contacts = Observable<std::vector<HorizontalPickerItem>>::make({
        {AvatarView::Source::initials("AM"), "Anna", "Muster", true, nullptr},
        {AvatarView::Source::initials("BK"), "Ben", "Keller", false, [](int) {}},
    });
    auto pixel = Observable<std::optional<QImage>>::make(QImage(20, 10, QImage::Format_RGB32));
    std::vector<std::shared_ptr<FormItem>> rows{
        std::make_shared<VerticalSpaceFormItem>(12, QColor(Qt::white)),
        std::make_shared<RightDetailDatePickerFormItem>(
            Observable<std::optional<platform::Date>>::make(platform::dateSince1970(0)), std::nullopt, std::nullopt,
            std::nullopt, "Birthday", plain, plain, dateError, plain, true),
        std::make_shared<CheckmarkTextFormItem>(
            "I accept the terms", plain, nullptr, flag(true),
            std::make_shared<CheckmarkTextFormItem::ErrorConfiguration>(
                CheckmarkTextFormItem::ErrorConfiguration{consentError, {zenopRegularFont(13), QColor(Qt::red)}})),
        std::make_shared<DetailedFormItem>("Account", plain, "CH93 0076 2011 6238 5295 7", plain, std::nullopt,
                                           "Check it", plain, TableViewCellAccessoryType::none, "account", std::nullopt,
                                           nullptr, std::nullopt, CellSelectionBehaviour::none, nullptr),
        std::make_shared<RightDetailFormItem>("Date", plain, "1 May", plain, textObservable(), plain, false, 1,
                                              TableViewCellAccessoryType::none, "date", nullptr),
        std::make_shared<MenuFormItem>("Notifications", plain, textObservable("On"), plain, std::nullopt,
                                       ContentMode::center, TableViewCellAccessoryType::disclosureIndicator, "menu",
                                       nullptr, nullptr),
        std::make_shared<RichMenuFormItem>("Cards", "Two cards", std::nullopt, std::nullopt, "cards", nullptr, nullptr),
        std::make_shared<LinkFormItem>("Forgot PIN?", TextAlignment::center, flag(true), nullptr),
        std::make_shared<TogglableFormItem>("Face ID", "Unlock with your face", EdgeInsets{10, 16, 10, 16}, true, false,
                                            false, nullptr),
        std::make_shared<HorizontalPickerFormItem>(contacts, HorizontalPickerFormItem::SnappingBehavior::none, nullptr),
        std::make_shared<EmojiPickerFormItem>(std::vector<std::string>{"😀", "🎉"}, nullptr),
        std::make_shared<PreviewImageFormItem>(pixel, nullptr, nullptr),
        std::make_shared<ImageFormItem>(pixel),
        std::make_shared<InputTextViewFormItem>(textObservable(), nullptr, "A note", 40,
                                                InputFieldConfiguration::textView(), std::nullopt, "note", nullptr,
                                                nullptr),
    };
    show({std::make_shared<FormSection>("Payment", rows, "Only you see this.", std::nullopt, false)});

    const TableHeaderView* header = nullptr;
    const TableFooterView* footer = nullptr;
    for (auto* widget : screen->tableView()->findChildren<QWidget*>()) {
        auto* view = dynamic_cast<TableHeaderView*>(widget);
        if (!view || !view->isVisible()) continue;
        if (auto* note = dynamic_cast<TableFooterView*>(view))
            footer = note;
        else
            header = view;
    }
    ASSERT_TRUE(header && footer);
    auto* spacer = cellAt<VerticalSpaceFormItemCell>(0);
    auto* date = cellAt<RightDetailDatePickerFormItemCell>(1);
    auto* consent = cellAt<CheckmarkTextFormItemCell>(2);
    auto* detailed = cellAt<DetailedFormItemCell>(3);
    auto* rightDetail = cellAt<RightDetailFormItemCell>(4);
    auto* menu = cellAt<MenuFormItemCell>(5);
    auto* richMenu = cellAt<RichMenuFormItemCell>(6);
    auto* link = cellAt<LinkFormItemCell>(7);
    auto* toggle = cellAt<TogglableFormItemCell>(8);
    auto* picker = cellAt<HorizontalPickerFormItemCell>(9);
    auto* emoji = cellAt<EmojiPickerFormItemCell>(10);
    auto* preview = cellAt<PreviewImageFormItemCell>(11);
    auto* image = cellAt<ImageFormItemCell>(12);
    auto* note = cellAt<InputTextViewFormItemCell>(13);
    ASSERT_TRUE(spacer && date && consent && detailed && rightDetail && menu && richMenu && link && toggle && picker &&
                emoji && preview && image && note);
    picker->collectionView()->layoutIfNeeded();
    emoji->collectionView()->layoutIfNeeded();
    QWidget* anna = picker->collectionView()->cellForItem({0, 0});
    QWidget* ben = picker->collectionView()->cellForItem({0, 1});
    QWidget* party = emoji->collectionView()->cellForItem({0, 1});
    QWidget* dateAsterisk = nullptr;
    // The asterisk has no accessor of its own, so it is found among the cell's labels by its text.
    // It counts as an element between the title and the value.
    for (auto* label : date->findChildren<QLabel*>())
        if (label->text() == "*") dateAsterisk = label;
    ASSERT_TRUE(anna && ben && party && dateAsterisk);
    auto* checkmark = consent->checkmarkView();
    auto* placeholder = note->findChild<QLabel*>();
    ASSERT_TRUE(placeholder);

    // The expected reading of each kind: some cells speak as one button, others are groups whose
    // parts are read one after the other. Order is part of the expectation, as in the checkmark
    // view, where the error is read right after the box and before the text it is about.
    const std::vector<Spoken> expected{
        {"section title", header->headerTitleLabel(), QAccessible::Heading, "Payment", "sectionTitle", {}},
        {"section footer",
         footer->footerTitleLabel(),
         QAccessible::StaticText,
         "Only you see this.",
         "sectionFooter",
         {}},
        {"spacer", spacer, QAccessible::Grouping, "", "", {}, "", true},
        {"date picker",
         date,
         QAccessible::Grouping,
         "",
         "",
         {date->titleLabel(), dateAsterisk, date->valueLabel(), date->errorLabel()}},
        {"checkmark view",
         checkmark,
         QAccessible::Grouping,
         "",
         "",
         {checkmark->checkmarkButton(), checkmark->errorLabel(), checkmark->disclaimerTextView()}},
        {"checkbox", checkmark->checkmarkButton(), QAccessible::Button, "", "checkmarkButton", {}, "On"},
        {"consent error", checkmark->errorLabel(), QAccessible::StaticText, "Accept them first", "errorLabel", {}},
        {"disclaimer", checkmark->disclaimerTextView(), QAccessible::StaticText, "I accept the terms", "", {}},
        // The warning image is absent, and a hidden view is passed over.
        {"detail",
         detailed,
         QAccessible::Grouping,
         "",
         "account",
         {detailed->titleLabel(), detailed->subtitleTextView(), detailed->warningLabel()}},
        {"right detail without asterisk or error",
         rightDetail,
         QAccessible::Grouping,
         "",
         "date",
         {rightDetail->titleLabel(), rightDetail->valueLabel()}},
        {"menu", menu, QAccessible::Button, "Notifications: On", "menu", {}},
        {"rich menu", richMenu, QAccessible::Button, "Cards", "cards", {}},
        {"link", link, QAccessible::Link, "Forgot PIN?", "", {}},
        {"switch", toggle, QAccessible::Button, "Face ID\nUnlock with your face", "", {}, "On", false, true},
        {"contact strip", picker, QAccessible::Grouping, "", "", {anna, ben}},
        {"contact", ben, QAccessible::Button, "Ben, Keller", "singleFrequentContactInfo", {}},
        {"emoji", party, QAccessible::Button, "🎉", "", {}},
        {"preview image", preview, QAccessible::StaticText, "", "", {}},
        {"image", image, QAccessible::StaticText, "", "", {}},
        {"message placeholder", placeholder, QAccessible::Grouping, "", "", {}},
    };
    for (const Spoken& view : expected) {
        SCOPED_TRACE(view.what);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(view.widget);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->role(), view.role);
        EXPECT_EQ(spoken->text(QAccessible::Name), view.name);
        // The identifier by which automated tests find a view is its object name. It is read
        // through the accessible interface's object, which also proves that the interface belongs
        // to the expected widget's kind.
        EXPECT_EQ(spoken->object()->objectName(), view.identifier);
        EXPECT_EQ(spoken->text(QAccessible::Value), view.value);
        EXPECT_EQ(bool(spoken->state().invisible), view.invisible);
        EXPECT_EQ(bool(spoken->state().disabled), view.disabled);
        std::vector<QWidget*> elements;
        for (int index = 0; index < spoken->childCount(); ++index) {
            QAccessibleInterface* element = spoken->child(index);
            ASSERT_TRUE(element);
            // Child and index have to be inverse to each other. Screen readers use both directions
            // to move to the next or the previous element, and a mismatch would make them skip or
            // repeat one.
            EXPECT_EQ(spoken->indexOfChild(element), index);
            elements.push_back(qobject_cast<QWidget*>(element->object()));
        }
        EXPECT_EQ(elements, view.elements);
    }

    // What the rows publish reaches the reader: a cleared error leaves the order, a flipped box and switch speak anew.
    dateError->setValue(std::nullopt);
    // The date row had four elements, and with its error cleared it has three. The hidden label
    // must not remain as a silent stop in the reading order.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(date)->childCount(), 3);
    checkmark->checkmarkButton()->sendActions(ControlEvent::touchUpInside);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(checkmark->checkmarkButton())->text(QAccessible::Value), "Off");
    // Row 8 is the switch, which was built as disabled. The user cannot turn it, but the host can,
    // and the spoken value has to follow.
    std::static_pointer_cast<TogglableFormItem>(rows[8])->isOn->setValue(false);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(toggle)->text(QAccessible::Value), "Off");
}

TEST_F(FormViewTests, TapHandlersThatEditOrReplaceTheFormLeaveNoStaleSelection) {
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    auto* table = screen->tableView();
    // Declared before the row, whose handler calls whatever is stored here at the time of the tap.
    // One and the same row can thus be given a different reaction for each part of the test.
    std::function<void()> onTap;
    auto detail = std::make_shared<DetailedFormItem>("Everyday account", plain, "CH93 0076 2011 6238 5295 7", plain,
                                                     std::nullopt, std::nullopt, plain,
                                                     TableViewCellAccessoryType::none, "account", std::nullopt, nullptr,
                                                     std::nullopt, CellSelectionBehaviour::deselect, [&] { onTap(); });
    show({section({textRow("first", {}), detail, textRow("last", {})})});
    // Finds the row's position anew for each tap, because the handlers move it. The assertion
    // makes sure that the row is still in the form; after it has been deleted this must not be
    // called.
    auto tapDetail = [&] {
        auto position = form->indexPath(*detail);
        ASSERT_TRUE(position);
        auto* cell = cellAt<DetailedFormItemCell>(position->row());
        ASSERT_TRUE(cell);
        QTest::mouseClick(cell->titleLabel(), Qt::LeftButton, {}, QPoint(4, cell->titleLabel()->height() / 2));
        QApplication::processEvents();
    };

    // A row inserted or deleted above the tapped one moves it; its selection still goes.
    onTap = [&] {
        screen->formController()->insertFormItem(textRow("inserted", {}), IndexPath::forRow(0, 0),
                                                 TableViewRowAnimation::none);
    };
    tapDetail();
    EXPECT_EQ(form->indexPath(*detail), IndexPath::forRow(2, 0));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(cellAt<DetailedFormItemCell>(2)->isSelected());
    // Undoes the insertion: the tapped row goes from 2 back to 1 while its tap is being handled.
    // Clearing the selection by the index from the start of the tap would miss the row in both
    // cases.
    onTap = [&] { screen->formController()->deleteFormItem(IndexPath::forRow(0, 0), TableViewRowAnimation::none); };
    tapDetail();
    EXPECT_EQ(form->indexPath(*detail), IndexPath::forRow(1, 0));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(cellAt<DetailedFormItemCell>(1)->isSelected());

    // A handler that deletes its own row leaves the row that takes its place unselected.
    onTap = [&] { screen->formController()->deleteFormItem(IndexPath::forRow(1, 0), TableViewRowAnimation::none); };
    tapDetail();
    EXPECT_FALSE(form->indexPath(*detail));
    EXPECT_FALSE(table->indexPathForSelectedRow());

    // A handler that puts a new form on the screen destroys the controller that called it.
    form->insertFormItem(detail, IndexPath::forRow(0, 0));
    screen->setForm(form);
    settle();
    auto replacement = std::make_shared<Form>(std::vector<std::shared_ptr<FormSection>>{section({textRow("new", {})})});
    // Setting a form replaces the screen's controller, and the old one is still on the call stack,
    // since it is what called this handler. Whatever follows the handler in that code must not
    // depend on the controller still being there.
    onTap = [&] { screen->setForm(replacement); };
    tapDetail();
    settle();
    EXPECT_EQ(table->numberOfRows(0), 1);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

// Here the form is replaced in the middle of a keystroke: the row publishes "a", the observer sets
// another form, and only then does the cell finish its work. The cell has meanwhile been given to
// a row of the new form.
TEST_F(FormViewTests, HandlersThatReplaceTheFormWhileARowPublishesLeaveNothingBehind) {
    auto typed = textRow(std::string(), {});
    auto other = textRow("other", {});
    show({section({typed, other})});
    auto replacement = std::make_shared<Form>(std::vector<std::shared_ptr<FormSection>>{section({textRow("new", {})})});
    Owner owner;
    typed->text()->addObserver(&owner, [&](const Text& text) {
        if (text == "a") screen->setForm(replacement);
    });
    auto* field = fieldAt(0);
    ASSERT_TRUE(field);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "a");
    settle();
    EXPECT_EQ(typed->text()->value(), "a");
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 1);
    ASSERT_TRUE(fieldAt(0));
    EXPECT_EQ(fieldAt(0)->text(), "new");
    // The recycled cell no longer writes into the old row.
    QTest::keyClicks(field, "b");
    EXPECT_EQ(typed->text()->value(), "a");
}

// A row can be marked to start with the focus. Its cell asks for the focus while the screen is
// still setting up the new form, so it may be reached by code of the old controller, may end up
// under the panel, or may count as edited although nobody touched it.
TEST_F(FormViewTests, AnInputThatStartsFocusedIsBoundToTheNewControllerAndStartsClearOfThePanelUnvalidated) {
    // The row that starts focused lies where the input panel will cover it; with a rule and without one.
    for (const bool ruled : {true, false}) {
        SCOPED_TRACE(ruled);
        std::vector<std::shared_ptr<InputFieldFormItem>> rows;
        std::vector<std::shared_ptr<FormItem>> items;
        const auto makeRows = [&] {
            rows.clear();
            items.clear();
            for (int index = 0; index < 20; ++index) {
                auto rules = ruled ? std::vector<ValidationRulePointer>{StringRegexRule::email("Not an e-mail")}
                                   : std::vector<ValidationRulePointer>{};
                rows.push_back(textRow("text", std::move(rules)));
                items.push_back(rows.back());
            }
        };
        // Measured on rows of the same kind without a focus: the first row whose bottom lies under the panel's top.
        makeRows();
        // A trial run without a focused row, just for measuring. The rows are made afresh
        // afterwards, so that the real run does not start with observables that cells have already
        // used.
        show({section(items)});
        makeRows();
        auto* table = screen->tableView();
        int covered = 0;
        // Looks for the first row whose bottom lies below 667 - 44 = 623, the top of the toolbar.
        // The assertion after it makes sure that this row still begins on screen and thus gets its
        // cell without any scrolling.
        while (table->rectForRow(IndexPath::forRow(covered, 0)).bottom() <= screen->height() - 44)
            ++covered;
        ASSERT_LT(table->rectForRow(IndexPath::forRow(covered, 0)).top(), screen->height());
        rows[std::size_t(covered)]->isFirstResponder()->setValue(true);
        // The controllers that the cells reach while the screen sets up, against the one it keeps.
        std::vector<FormTableViewCellDelegate*> reached;
        Owner owner;
        // Notes which controller the cell is bound to at the moment its focus changes. Each one
        // recorded has to be the controller that the screen ends up with; an older one would be
        // destroyed soon and leave the cell with a dangling delegate.
        rows[std::size_t(covered)]->isFirstResponder()->addObserver(&owner, false, false, [&](bool) {
            if (auto* cell = dynamic_cast<AnyFormTableViewCell*>(table->cellForRow(IndexPath::forRow(covered, 0))))
                reached.push_back(cell->delegate());
        });
        form = std::make_shared<Form>(std::vector{section(items)});
        EXPECT_NO_THROW({
            screen->setForm(form);
            settle();
        });
        auto* field = fieldAt(covered);
        ASSERT_TRUE(field);
        EXPECT_EQ(QApplication::focusWidget(), field);
        for (auto* controller : reached)
            EXPECT_EQ(controller, screen->formController());
        // Nobody typed: the row is not validated in the user's eyes, and no error shows.
        EXPECT_FALSE(rows[std::size_t(covered)]->userDidTriggerValidation());
        auto* cell = cellAt<InputFieldFormItemCell<InputFieldFormItem>>(covered);
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->inputFieldView()->isErrorShown());
        ASSERT_TRUE(InputPanel::of(window.get())->frame());
        const auto panel = *InputPanel::of(window.get())->frame();
        EXPECT_LE(field->mapTo(window.get(), QPoint(0, field->height())).y(), panel.top());
        field->clearFocus();
        QApplication::processEvents();
    }
}

TEST_F(FormViewTests, AnInputThatStartsFocusedUnderThePanelSlidesClearOfItWithItsMargin) {
    // A date input under where its picker comes up, and a text input whose margin the bar above the keyboard covers.
    struct Case {
        const char* name;
        int position;
        bool date;
    };
    for (const auto& [name, position, date] : {Case{"date", 11, true}, Case{"text", 12, false}}) {
        SCOPED_TRACE(name);
        std::vector<std::shared_ptr<FormItem>> items;
        for (int index = 0; index < position; ++index)
            items.push_back(textRow("text", {}));
        std::shared_ptr<FormItem> focused;
        if (date) {
            focused = std::make_shared<InputFieldDatePickerFormItem>(
                Observable<std::optional<platform::Date>>::make(std::nullopt), "Date", std::nullopt, std::nullopt,
                std::nullopt, std::vector<ValidationRulePointer>{}, std::nullopt, flag(true), "date");
        } else {
            auto row = textRow("focused", {});
            row->isFirstResponder()->setValue(true);
            focused = row;
        }
        items.push_back(focused);
        // Rows behind the focused one give the table something to scroll. At the very end of the
        // content it might move for want of room there and not because of the margin.
        for (int index = 0; index < 6; ++index)
            items.push_back(textRow("text", {}));
        show({section(items)});

        auto* field = fieldAt(position);
        ASSERT_TRUE(field);
        ASSERT_EQ(QApplication::focusWidget(), field);
        ASSERT_TRUE(InputPanel::of(window.get())->frame());
        const auto panel = *InputPanel::of(window.get())->frame();
        // Besides the field itself, the 24 points below it have to be clear of the panel.
        EXPECT_LE(field->mapTo(window.get(), QPoint(0, field->height())).y() + 24, panel.top());
        field->clearFocus();
        QApplication::processEvents();
    }
}

TEST_F(FormViewTests, AFormReplacedDuringAnEditLeavesTheTableWithoutThePanelsInset) {
    // A date input whose picker takes 324 points off the table, replaced twice while it edits.
    auto* table = screen->tableView();
    // Twice, because the mistake to guard against adds up. If the second controller took the
    // table's enlarged inset for the normal one, hiding the panel would restore to that, and the
    // remainder would grow with every round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::shared_ptr<FormItem>> rows;
        for (int index = 0; index < 3; ++index)
            rows.push_back(textRow("row", {}));
        rows.push_back(std::make_shared<InputFieldDatePickerFormItem>(
            Observable<std::optional<platform::Date>>::make(std::nullopt), "Date", std::nullopt, std::nullopt,
            std::nullopt, std::vector<ValidationRulePointer>{}, std::nullopt, flag(false), "date"));
        show({section(rows)});
        focus(fieldAt(3));
        ASSERT_TRUE(InputPanel::of(window.get())->frame());
        ASSERT_GT(table->contentInset().bottom, 0);
    }
    show({section({textRow("other", {}), textRow("other", {})})});
    ASSERT_FALSE(InputPanel::of(window.get())->frame());
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(table->scrollIndicatorInsets().bottom, 0);

    // The next edit takes only its own bar's share, and gives it back.
    focus(fieldAt(0));
    ASSERT_TRUE(InputPanel::of(window.get())->frame());
    // The inset is now exactly the height of the present panel. Anything left over from the
    // pickers before would be added to it and make it larger.
    EXPECT_EQ(table->contentInset().bottom, InputPanel::of(window.get())->frame()->height());
    fieldAt(0)->clearFocus();
    settle();
    EXPECT_EQ(table->contentInset().bottom, 0);

    // An input outside the form keeps its keyboard while the form is replaced: the new form makes room for it.
    auto* search = new CustomizableTextField(window.get());
    search->show();
    focus(search);
    ASSERT_TRUE(InputPanel::of(window.get())->frame());
    // The search field is a child of the window and not of the form, so replacing the form does
    // not end its edit. The new controller finds a panel that is already up and gets no notice of
    // its coming; it has to make the same room as the old one did.
    const double share = InputPanel::of(window.get())->frame()->height();
    ASSERT_EQ(table->contentInset().bottom, share);
    show({section({textRow("again", {})})});
    ASSERT_TRUE(search->hasFocus());
    EXPECT_EQ(table->contentInset().bottom, share);
    search->clearFocus();
    settle();
    EXPECT_EQ(table->contentInset().bottom, 0);
}

TEST_F(FormViewTests, AHostsFooterAndScreenAreReachedThroughWhatTheyOverride) {
    // Overrides what the library calls on a footer and passes each call on, so the footer still
    // works while the calls are recorded. title() answers with another text than the one set,
    // which shows that setTitle() receives the section's own.
    struct HostFooter : TableFooterView {
        std::optional<std::string> title() const override { return "host"; }
        void setTitle(std::optional<std::string> title) override {
            titles.push_back(title);
            TableFooterView::setTitle(std::move(title));
        }
        void adjustInsets(TableViewStyle style) override {
            ++adjusted;
            TableFooterView::adjustInsets(style);
        }
        std::vector<std::optional<std::string>> titles;
        int adjusted = 0;
    };
    // A host may put its own footer class in place of the library's once the controller is configured: the table
    // makes its views only at its next layout.
    TableView table(window.get());
    table.setGeometry(0, 0, 375, 667);
    table.show();
    auto footed = std::make_shared<Form>(std::vector<std::shared_ptr<FormSection>>{std::make_shared<FormSection>(
        std::nullopt, std::vector<std::shared_ptr<FormItem>>{textRow("a", {})}, "Below", std::nullopt, false)});
    FormController controller(footed);
    controller.configure(&table);
    // Registers another maker under the same identifier after configure() has registered the
    // library's. The later one has to win, and it can, since no footer has been made before the
    // layout on the next line.
    table.registerHeaderFooterClass(TableFooterView::reuseIdentifier(), [] { return new HostFooter; });
    table.layoutIfNeeded();
    std::vector<HostFooter*> footers;
    for (auto* widget : table.findChildren<QWidget*>()) {
        if (auto* footer = dynamic_cast<HostFooter*>(widget)) footers.push_back(footer);
    }
    ASSERT_EQ(footers.size(), 1u);
    EXPECT_EQ(footers[0]->titles, std::vector<std::optional<std::string>>{"Below"});
    EXPECT_EQ(footers[0]->adjusted, 1);

    struct HostScreen : FormViewController {
        using FormViewController::FormViewController;
        FormController* formController() const override {
            ++reads;
            return FormViewController::formController();
        }
        // Mutable, because the accessor that counts is const. The count has to be exactly 1 after
        // show(): the screen reaches its controller through the virtual accessor and does not go
        // around it.
        mutable int reads = 0;
    };
    auto* host = new HostScreen(TableViewStyle::plain, window.get());
    host->setForm(footed);
    host->show();
    EXPECT_EQ(host->reads, 1);  // the screen asks its controller to deselect as it appears
}

TEST_F(FormViewTests, AHostsInputViewRowAndKeyboardHandlerAreReachedThroughWhatTheyOverride) {
    // One list for all the overrides below, held by reference in each of the host types. It is
    // declared first and so outlives the objects that write to it.
    std::vector<std::string> calls;
    struct HostRow : InputFieldFormItem {
        HostRow(std::vector<std::string>& calls)
            : InputFieldFormItem(textObservable(), std::nullopt, textObservable(), InputFieldConfiguration::fullName(),
                                 std::nullopt, nullptr, {}, flag(false), flag(true), ValidationTrigger::editingDidEnd,
                                 flag(true), std::nullopt, flag(true), false),
              calls(calls) {}
        // Passes the call on after recording it, as the other overrides do. The base class still
        // does the work, and the later steps of the edit depend on that.
        void setUserDidTriggerValidation(bool triggered) override {
            calls.push_back("setUserDidTriggerValidation");
            InputFieldFormItem::setUserDidTriggerValidation(triggered);
        }
        std::vector<std::string>& calls;
    };
    struct HostView : InputFieldFormView {
        HostView(QWidget* parent, std::vector<std::string>& calls) : InputFieldFormView(parent), calls(calls) {}
        CustomizableTextField* textField() const override {
            calls.push_back("textField");
            return InputFieldFormView::textField();
        }
        const std::function<void()>& onHeightChange() const override {
            calls.push_back("onHeightChange");
            return InputFieldFormView::onHeightChange();
        }
        bool textField(CustomizableTextField& field, TextRange range, std::string_view replacement) override {
            calls.push_back("shouldChange");
            return InputFieldFormView::textField(field, range, replacement);
        }
        bool textFieldShouldReturn(CustomizableTextField& field) override {
            calls.push_back("shouldReturn");
            return InputFieldFormView::textFieldShouldReturn(field);
        }
        const std::function<bool()>& onTextFieldShouldReturn() const override {
            calls.push_back("onTextFieldShouldReturn");
            return InputFieldFormView::onTextFieldShouldReturn();
        }
        void onEditingChanged() override {
            calls.push_back("onEditingChanged");
            InputFieldFormView::onEditingChanged();
        }
        void onEditingDidEnd() override {
            calls.push_back("onEditingDidEnd");
            InputFieldFormView::onEditingDidEnd();
        }
        std::vector<std::string>& calls;
    };
    struct HostHandler : KeyboardNotificationHandler {
        HostHandler(ScrollView* scroll, std::vector<std::string>& calls)
            : KeyboardNotificationHandler(scroll), calls(calls) {}
        ScrollView* scrollView() const override {
            calls.push_back("scrollView");
            return KeyboardNotificationHandler::scrollView();
        }
        std::vector<std::string>& calls;
    };
    ScrollView scroll(window.get());
    scroll.setGeometry(0, 0, 375, 567);
    scroll.show();
    HostHandler handler(&scroll, calls);
    auto* view = new HostView(&scroll, calls);
    view->setGeometry(0, 0, 375, 60);
    view->show();
    auto row = std::make_shared<HostRow>(calls);
    view->configure(row);
    focus(view->textField());
    QTest::keyClicks(view->textField(), "a");
    QTest::keyClick(view->textField(), Qt::Key_Return);
    // The keystroke, the Return and the end of the edit together pass through the overrides in
    // question. The error set afterwards is a separate step, as the height changes only once there
    // is a message to show.
    QApplication::processEvents();
    // An error that shows changes the view's height.
    row->errorMessage()->setValue("Wrong");
    const std::vector<std::string> expected{"scrollView",
                                            "shouldChange",
                                            "onEditingChanged",
                                            "shouldReturn",
                                            "onTextFieldShouldReturn",
                                            "onEditingDidEnd",
                                            "setUserDidTriggerValidation",
                                            "onHeightChange"};
    std::vector<std::string> seen;
    // Asks whether each name was called at all, not how often or in which order. A missing one
    // appears as "missing" with its name, so the comparison of the two lists says at once which
    // override was bypassed. textField is recorded too but not demanded, as the test itself calls
    // it.
    for (const auto& name : expected)
        seen.push_back(std::ranges::find(calls, name) != calls.end() ? name : "missing " + name);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(row->text()->value(), "a");

    // A field that a host's subclass keeps from input refuses a paste.
    struct LockedField : CustomizableTextField {
        using CustomizableTextField::CustomizableTextField;
        // The paste action has to ask this virtual function. An ordinary field is checked as well,
        // so that the refusal is known to come from the override and not from an action that is
        // refused in general.
        bool isInputEnabled() const override { return false; }
    };
    LockedField locked(window.get());
    EXPECT_FALSE(locked.canPerformAction("paste:"));
    EXPECT_TRUE(CustomizableTextField(window.get()).canPerformAction("paste:"));
}

// Headers and footers are separate views beside the cells. When sections are inserted, deleted or
// replaced, they have to move along with their rows, and no view of a section that has gone may
// stay visible.
TEST_F(FormViewTests, SectionViewsMoveWithTheirSectionsAndAnEmptyTitleTakesNoRoom) {
    auto titled = [](std::optional<std::string> header, std::optional<std::string> footer, std::string row) {
        return std::make_shared<FormSection>(std::move(header),
                                             std::vector<std::shared_ptr<FormItem>>{textRow(row, {})},
                                             std::move(footer), std::nullopt, false);
    };
    show({titled("First", "Below first", "a"), titled("Second", std::nullopt, "b")});
    auto* table = screen->tableView();
    // Each header and footer on screen, by its title, with where it sits in the content.
    auto sectionViews = [&] {
        std::map<std::string, QRect> views;
        for (auto* widget : table->findChildren<QWidget*>()) {
            auto* view = dynamic_cast<TableHeaderView*>(widget);
            // Found by title among the visible views. Those waiting for reuse are still children
            // of the table and may keep an old title, so they must not be counted.
            if (view && view->isVisible()) views[view->title().value_or("")] = view->geometry();
        }
        return views;
    };
    auto expectAround = [&](int section, const std::string& header, const std::optional<std::string>& footer) {
        auto views = sectionViews();
        ASSERT_TRUE(views.contains(header)) << header;
        // QRect::bottom() is the last row of pixels inside, one less than top plus height, hence
        // the added 1. Each section has a single row, so the header ends at the top of row 0 and
        // the footer begins at the bottom of the same row.
        EXPECT_EQ(views[header].bottom() + 1, int(table->rectForRow(IndexPath::forRow(0, section)).top()));
        if (footer) {
            ASSERT_TRUE(views.contains(*footer)) << *footer;
            EXPECT_EQ(views[*footer].top(), int(table->rectForRow(IndexPath::forRow(0, section)).bottom()));
        }
    };
    expectAround(0, "First", "Below first");
    expectAround(1, "Second", std::nullopt);

    auto* controller = screen->formController();
    // The order goes from First, Second to New, First, Second; the deletion at 1 then takes First
    // out and leaves New, Second. The deleted title and the footer of the replaced section are
    // looked for as well, since a leftover view would not disturb the positions of the others.
    controller->insertFormSection(titled("New", "Below new", "n"), 0, TableViewRowAnimation::fade);
    settle();
    expectAround(0, "New", "Below new");
    expectAround(1, "First", "Below first");
    expectAround(2, "Second", std::nullopt);
    controller->deleteFormSection(1, TableViewRowAnimation::fade);
    settle();
    expectAround(0, "New", "Below new");
    expectAround(1, "Second", std::nullopt);
    EXPECT_FALSE(sectionViews().contains("First"));
    controller->replaceFormSection(0, titled("Replaced", std::nullopt, "r"), TableViewRowAnimation::fade);
    settle();
    expectAround(0, "Replaced", std::nullopt);
    EXPECT_FALSE(sectionViews().contains("Below new"));
    expectAround(1, "Second", std::nullopt);

    // An empty title shows no view, and leaves no gap where one would be.
    show({titled(std::string(), std::string(), "a"), titled(std::nullopt, std::nullopt, "b")});
    EXPECT_TRUE(sectionViews().empty());
    EXPECT_DOUBLE_EQ(table->rectForRow(IndexPath::forRow(0, 0)).top(), 0);
    EXPECT_DOUBLE_EQ(table->rectForRow(IndexPath::forRow(0, 1)).top(),
                     table->rectForRow(IndexPath::forRow(0, 0)).bottom());
}

// A menu row calls its host while its cell is being configured, which is in the middle of the
// table's layout. If the host edits the form there, the table's idea of its rows changes beneath
// the loop that is making the cells.
TEST_F(FormViewTests, RowsEditedWhileTheirCellsAreMadeLeaveTableAndFormEqual) {
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    auto* table = screen->tableView();
    auto tableEqualsForm = [&] {
        expectTableEqualsForm();
        for (auto* cell : table->visibleCells())
            EXPECT_TRUE(cell->isVisible());
        // Every row on screen has its cell.
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            const auto rect = table->rectForRow(IndexPath::forRow(row, 0));
            // Asks for cells only where a row ends above the lower edge of the screen. Rows
            // further down need none, and one that is cut by the edge is left open.
            if (rect.bottom() < table->contentOffset().y() + table->height()) {
                EXPECT_TRUE(table->cellForRow(IndexPath::forRow(row, 0))) << row;
            }
        }
    };
    // A menu row hands itself to its host while its cell is made; the host edits the form there.
    std::function<void(MenuFormItem&)> edit;
    auto menu = [&](std::string title) {
        return std::make_shared<MenuFormItem>(
            std::move(title), plain, textObservable("info"), plain, std::nullopt, ContentMode::center,
            TableViewCellAccessoryType::none, std::nullopt,
            [&](MenuFormItem& item) {
                // The edit is taken out before it runs, so it runs once. The row is configured
                // again whenever its cell is made anew, also as a result of the edit itself, and
                // without this the edits would repeat without end.
                if (auto once = std::exchange(edit, nullptr)) once(item);
            },
            nullptr);
    };
    show({section({textRow("a", {}), textRow("b", {}), textRow("c", {})})});
    auto* controller = screen->formController();

    edit = [&](MenuFormItem&) {
        controller->insertFormItem(textRow("above", {}), IndexPath::forRow(0, 0), TableViewRowAnimation::none);
        controller->insertFormItem(textRow("below", {}), IndexPath::forRow(5, 0), TableViewRowAnimation::none);
    };
    // From three rows to six: "grows" is the fourth, and while its cell is made the host adds
    // "above" at 0, which gives five, and "below" at 5, which is then the end.
    controller->insertFormItem(menu("grows"), IndexPath::forRow(2, 0), TableViewRowAnimation::fade);
    settle();
    tableEqualsForm();
    EXPECT_EQ(table->numberOfRows(0), 6);

    // A row that takes itself out again while its cell is made.
    auto doomed = menu("goes");
    // The row looks itself up, because its index path is not passed along. Six rows and the new
    // one are seven; it deletes itself and then the first row, which leaves five.
    edit = [&](MenuFormItem& item) {
        controller->deleteFormItem(*form->indexPath(item), TableViewRowAnimation::none);
        controller->deleteFormItem(IndexPath::forRow(0, 0), TableViewRowAnimation::none);
    };
    controller->insertFormItem(doomed, IndexPath::forRow(1, 0), TableViewRowAnimation::fade);
    settle();
    tableEqualsForm();
    EXPECT_FALSE(form->indexPath(*doomed));
    EXPECT_EQ(table->numberOfRows(0), 5);

    // And one that replaces its section.
    edit = [&](MenuFormItem&) {
        // Replaces the section to which the row whose cell is being made belongs. Of the form's
        // earlier rows none is left, and the two new ones have to be there with their own cells.
        controller->replaceFormSection(0, section({textRow("x", {}), textRow("y", {})}), TableViewRowAnimation::none);
    };
    controller->insertFormItem(menu("replaces"), IndexPath::forRow(0, 0), TableViewRowAnimation::none);
    settle();
    tableEqualsForm();
    EXPECT_EQ(table->numberOfRows(0), 2);
}

// Return moves the focus from the first row to the list, the focus chooses an entry, and the host
// answers that by deleting the list. All of this happens inside the one key press, while the code
// that passes the focus on is still at work with a row that no longer exists.
TEST_F(FormViewTests, AnInputWhoseFocusMakesItsHostDropItLeavesTheFormWhole) {
    auto index = Observable<std::optional<int>>::make(std::nullopt);
    std::vector<std::shared_ptr<const InputFieldListPickerItem>> entries{std::make_shared<Entry>("Red"),
                                                                         std::make_shared<Entry>("Blue")};
    auto list =
        std::make_shared<InputFieldListPickerFormItem>(index, entries, "Colour", InputFieldConfiguration::country(),
                                                       std::vector<ValidationRulePointer>{}, flag(true), "colour");
    auto first = textRow("first", {});
    auto last = textRow("last", {});
    show({section({first, list, last})});
    auto* controller = screen->formController();
    // Focusing the list chooses its first entry; the host answers by taking the list out.
    Owner owner;
    index->addObserver(&owner, false, false, [&](const std::optional<int>& chosen) {
        // Reacts to a chosen entry and not to a cleared one, so it deletes the row at most once.
        // The path is looked up at that moment, since the row has to be in the form for it to have
        // a value.
        if (chosen) controller->deleteFormItem(*form->indexPath(*list), TableViewRowAnimation::none);
    });
    auto* field = fieldAt(0);
    ASSERT_TRUE(field);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_FALSE(form->indexPath(*list));
    // Neither the deleted row nor the one that took its place may claim the focus. A flag left on
    // would give that row the focus the next time a cell is made for it.
    EXPECT_FALSE(list->isFirstResponder()->value());
    EXPECT_FALSE(last->isFirstResponder()->value());
    ASSERT_EQ(screen->tableView()->numberOfRows(0), 2);
    expectTableEqualsForm();
}

TEST_F(FormViewTests, CellsThatSpeakForTheirRowsAreOneElement) {
    TextAppearance plain{zenopRegularFont(15), zenopBlack()};
    auto text = std::make_shared<TextFormItem>(std::optional<std::string>("Pay by invoice"), TextFormItemStyle::text(),
                                               std::vector<TextRange>{}, true, flag(true),
                                               TableViewCellAccessoryType::none, nullptr, nullptr);
    auto subtitle =
        std::make_shared<VerticalSubtitleFormItem>("Standing order", plain, "Every month", plain, QColor(Qt::white),
                                                   true, flag(true), TableViewCellAccessoryType::none, nullptr);
    auto gif =
        std::make_shared<PreviewGIFFormItem>(GIF{std::nullopt, QByteArray("x"), QSizeF(10, 10)}, 60, nullptr, nullptr);
    show({section({text, subtitle, gif})});
    // The word that is read for a ticked row comes from the translations, so it is looked up here
    // by its key and not written out. The expected names hold in any language in this way.
    const QString selected = ZNLocalizedString("qvapp_general_text_accessibilitydefault");
    struct Expected {
        QWidget* cell;
        QString name;
    };
    for (const auto& [cell, name] :
         {Expected{cellAt<TextFormItemCell>(0), "Pay by invoice\n" + selected},
          Expected{cellAt<VerticalSubtitleFormItemCell>(1), "Standing order\nEvery month\n" + selected},
          Expected{cellAt<PreviewGIFFormItemCell>(2), ""}}) {
        ASSERT_TRUE(cell);
        SCOPED_TRACE(name.toStdString());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(cell);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->text(QAccessible::Name), name);
        // Spoken once, as a whole: what it holds is not read again after it.
        EXPECT_EQ(spoken->childCount(), 0);
        EXPECT_TRUE(isAccessibilityElement(cell));
    }
    // The label follows the text as it changes.
    text->text()->setValue("Pay by card");
    QAccessibleInterface* changed = QAccessible::queryAccessibleInterface(cellAt<TextFormItemCell>(0));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->text(QAccessible::Name), "Pay by card\n" + selected);
}

// A table refers to its controller as data source and as delegate, without owning it. If the
// controller moved on to a second table and left the first with those pointers, the next layout of
// the first would call an object that has been destroyed.
TEST_F(FormViewTests, AControllerMovedToAnotherTableLeavesNoTableAskingItOnceItGoes) {
    auto shared = std::make_shared<Form>(std::vector<std::shared_ptr<FormSection>>{section({textRow("a", {})})});
    auto* first = new TableView(window.get());
    auto* second = new TableView(window.get());
    for (auto* table : {first, second}) {
        table->setGeometry(0, 0, 375, 300);
        table->show();
    }
    auto controller = std::make_unique<FormController>(shared);
    controller->configure(first);
    controller->configure(second);
    first->layoutIfNeeded();
    second->layoutIfNeeded();
    EXPECT_EQ(controller->tableView(), second);
    controller.reset();
    // Neither table refers to the controller any more; laying them out asks nothing of it.
    EXPECT_EQ(first->dataSource(), nullptr);
    EXPECT_EQ(first->delegate(), nullptr);
    EXPECT_EQ(second->dataSource(), nullptr);
    // The reload is the proof by use: it would ask the data source for sections and rows straight
    // away. Without a source the table has none, hence the 0 below.
    first->reloadData();
    second->reloadData();
    EXPECT_EQ(first->numberOfSections(), 0);
}

}  // namespace

TEST_F(FormViewTests, LinksOpenUnlessTheirHandlerSaysNo) {
    std::vector<std::string> opened;
    // The opener holds for the whole process. Restore puts it back in its destructor, so this also
    // happens when an assertion leaves the test early; otherwise a link opened in a later test
    // would run this function, whose list of opened addresses no longer exists.
    setURLOpener([&](const QUrl& url) {
        opened.push_back(url.toString().toStdString());
        return true;
    });
    struct Restore {
        ~Restore() { setURLOpener(nullptr); }
    } restore;
    std::vector<std::pair<std::string, TextRange>> asked;
    // Builds a row for each of the three possibilities: a handler that agrees, one that refuses,
    // and none at all for an empty answer. The answer is copied into the handler, because it is a
    // parameter here and is gone before the tap.
    auto consent = [&](std::optional<bool> answer) {
        std::function<bool(const QUrl&, TextRange)> handler;
        if (answer) {
            handler = [&, answer](const QUrl& url, TextRange range) {
                asked.emplace_back(url.toString().toStdString(), range);
                return *answer;
            };
        }
        return std::make_shared<CheckmarkTextFormItem>(
            "I accept the terms", TextAppearance{zenopRegularFont(14), zenopBlack()},
            std::make_shared<CheckmarkTextFormItem::HyperlinkConfiguration>(
                CheckmarkTextFormItem::HyperlinkConfiguration{
                    {zenopRegularFont(14), QColor(0, 0, 255)}, {{"terms", "https://example.com/terms"}}, handler}),
            flag(false), nullptr);
    };
    show({section({consent(true), consent(false), consent(std::nullopt)})});
    auto tapLink = [&](int row, std::size_t index) {
        auto* cell = cellAt<CheckmarkTextFormItemCell>(row);
        ASSERT_TRUE(cell);
        auto* text = cell->checkmarkView()->disclaimerTextView();
        auto point = text->pointOfCharacter(index);
        ASSERT_TRUE(point);
        QTest::mouseClick(text, Qt::LeftButton, {}, point->toPoint());
    };
    tapLink(0, 15);  // "terms": the handler lets it open
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/terms"});
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, TextRange>>{{"https://example.com/terms", {13, 5}}}));
    tapLink(1, 15);  // the handler keeps it shut
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(asked.size(), 2u);
    tapLink(2, 15);  // no handler: it opens
    tapLink(2, 3);   // off the link: nothing
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/terms", "https://example.com/terms"}));
}

TEST_F(FormViewTests, AClearMessageFieldShowsItsSectionThroughIt) {
    const QColor sectionColour(250, 220, 180);
    auto message = std::make_shared<InputTextViewFormItem>(
        textObservable(), nullptr, "Message", 140,
        InputFieldConfiguration::insetGrouped(InputFieldConfiguration::textView()), std::nullopt, "message", nullptr,
        nullptr);
    show({std::make_shared<FormSection>(std::nullopt, std::vector<std::shared_ptr<FormItem>>{message}, std::nullopt,
                                        sectionColour, false)});
    auto* cell = cellAt<InputTextViewFormItemCell>(0);
    ASSERT_TRUE(cell);
    auto* view = cell->textView();
    // The sample point lies halfway across and 4 points above the bottom. These sizes make sure
    // that it is inside the view and clear of its border and the first line of text.
    ASSERT_GT(view->width(), 40);
    ASSERT_GT(view->height(), 30);
    const QImage picture = screen->grab().toImage();
    // Inside the border, below the placeholder and left of any scroll bar.
    const QPoint inside = view->mapTo(screen, QPoint(view->width() / 2, view->height() - 4));
    // The whole screen is grabbed, not just the text view, because what should show through it is
    // painted by something behind it.
    EXPECT_EQ(picture.pixelColor(inside).rgb(), sectionColour.rgb());
}

TEST_F(FormViewTests, InsetGroupedCardsAreRoundEvenWhereASpacerOpensOrClosesThem) {
    // The fixture's screen has the plain style, and the style is given when a screen is made, so
    // both are built again. The pointer is cleared before the window is replaced, as the old
    // screen is deleted along with its window.
    screen = nullptr;
    window = std::make_unique<QWidget>();
    window->resize(375, 667);
    screen = new FormViewController(TableViewStyle::insetGrouped, window.get());
    screen->setGeometry(0, 0, 375, 667);
    window->show();
    // An input row gets a white spacer above and below it, which open and close the card.
    show({std::make_shared<FormSection>(std::nullopt, std::vector<std::shared_ptr<FormItem>>{textRow(std::nullopt, {})},
                                        std::nullopt, std::nullopt, true),
          section({std::make_shared<InputTextViewFormItem>(textObservable(), nullptr, "Message", 140,
                                                           InputFieldConfiguration::textView(), std::nullopt, "message",
                                                           nullptr, nullptr)})});
    const QImage picture = screen->grab().toImage();
    const QColor page = zenopPageBackground();
    // With a spacer on either side, the first section has three rows: 0 opens the card, 1 is the
    // input and 2 closes it. The second section has the message row alone, which opens and closes
    // its card at once.
    for (const auto& [row, section] : {std::pair{0, 0}, {2, 0}, {0, 1}}) {
        SCOPED_TRACE(testing::Message() << "section " << section << " row " << row);
        auto* cell = screen->tableView()->cellForRow(IndexPath::forRow(row, section));
        ASSERT_TRUE(cell);
        const bool top = row == 0;
        const bool bottom = section == 1 || row == 2;
        // One point in from the corner lies outside the curve of a rounded card, so the page has
        // to show there. A square corner would have the cell's own colour at this place.
        const QPoint left = cell->mapTo(screen, QPoint(1, top ? 1 : cell->height() - 2));
        const QPoint right = cell->mapTo(screen, QPoint(cell->width() - 2, top ? 1 : cell->height() - 2));
        EXPECT_EQ(picture.pixelColor(left).rgb(), page.rgb());
        EXPECT_EQ(picture.pixelColor(right).rgb(), page.rgb());
        if (bottom && top) {
            const QPoint low = cell->mapTo(screen, QPoint(1, cell->height() - 2));
            EXPECT_EQ(picture.pixelColor(low).rgb(), page.rgb());
        }
        // Inside the card, the spacer's white.
        if (section == 0) {
            // The counterpart to the corners: the middle of the spacer has to be white. Without
            // this check a spacer that was not drawn at all would pass, as its corners would show
            // the page as well.
            EXPECT_EQ(picture.pixelColor(cell->mapTo(screen, QPoint(cell->width() / 2, cell->height() / 2))).rgb(),
                      QColor(Qt::white).rgb());
        }
    }
}

// Errors should appear only in fields that the user has worked on. Focus alone is no sign of that,
// because a window that becomes active focuses a field by itself, so the field keeps its own
// record of whether an edit is going on.
TEST_F(FormViewTests, OnlyTheUsersOwnEditsMarkARowBeforeValidation) {
    auto first = textRow(std::nullopt, {StringLengthRule::required(true, std::nullopt, "First required")});
    auto second = textRow(std::nullopt, {StringLengthRule::required(true, std::nullopt, "Second required")});
    auto third = textRow(std::nullopt, {StringLengthRule::required(true, std::nullopt, "Third required")});
    // A fresh window, which gives its first field the focus as it becomes active.
    screen = nullptr;
    window = std::make_unique<QWidget>();
    window->resize(375, 667);
    screen = new FormViewController(TableViewStyle::plain, window.get());
    screen->setGeometry(0, 0, 375, 667);
    show({section({first, second, third})});
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    settle();
    auto* firstField = fieldAt(0);
    auto* secondField = fieldAt(1);
    ASSERT_TRUE(firstField && secondField);
    // Whether the window gives its first field the focus can depend on the platform that the tests
    // run on. If it has not happened, it is done here with the same reason, so that the rest
    // starts from the same state either way.
    if (QApplication::focusWidget() != firstField) firstField->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(firstField->hasFocus());
    EXPECT_FALSE(firstField->isEditing());
    EXPECT_FALSE(InputPanel::of(window.get())->frame());  // no edit, no keyboard

    // The user taps the second field: the first was never edited and shows nothing.
    QTest::mouseClick(secondField, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(secondField->hasFocus());
    EXPECT_TRUE(secondField->isEditing());
    EXPECT_FALSE(first->userDidTriggerValidation());
    EXPECT_FALSE(cellAt<InputFieldFormItemCell<InputFieldFormItem>>(0)->inputFieldView()->isErrorShown());

    // The window going inactive and coming back leaves the edit as it was.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(secondField, &away);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(secondField, &back);
    EXPECT_TRUE(secondField->isEditing());
    EXPECT_FALSE(cellAt<InputFieldFormItemCell<InputFieldFormItem>>(1)->inputFieldView()->isErrorShown());

    // Leaving it as the user does ends the edit, which marks it.
    QTest::mouseClick(firstField, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(second->userDidTriggerValidation());
    EXPECT_TRUE(cellAt<InputFieldFormItemCell<InputFieldFormItem>>(1)->inputFieldView()->isErrorShown());
    EXPECT_FALSE(first->userDidTriggerValidation());

    // A key typed into a field that the window focused begins its edit.
    auto* thirdField = fieldAt(2);
    thirdField->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(thirdField->isEditing());
    QTest::keyClicks(thirdField, "a");
    EXPECT_TRUE(thirdField->isEditing());
    // Takes the typed letter away again, so the field is empty and its required rule is broken.
    // The row had been edited in between, and that is what brings the error up when the field is
    // left.
    QTest::keyClick(thirdField, Qt::Key_Backspace);
    QTest::mouseClick(secondField, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(third->userDidTriggerValidation());
    EXPECT_TRUE(cellAt<InputFieldFormItemCell<InputFieldFormItem>>(2)->inputFieldView()->isErrorShown());
}

// Setting the same form again gives all cells back and fills them anew. The one edit that was
// going on has to end as an edit, but the focus must not hop through the other fields on the way,
// since each of them would then count as visited.
TEST_F(FormViewTests, WritingTheFormAgainDuringAnEditEndsThatEditAlone) {
    std::vector<std::shared_ptr<InputFieldFormItem>> rows;
    std::vector<std::shared_ptr<FormItem>> items;
    for (int index = 0; index < 6; ++index) {
        rows.push_back(textRow(std::nullopt, {StringLengthRule::required(true, std::nullopt, "Required")}));
        items.push_back(rows.back());
    }
    show({section(items)});
    auto* edited = fieldAt(1);
    ASSERT_TRUE(edited);
    QTest::mouseClick(edited, Qt::LeftButton);
    QTest::keyClicks(edited, "ab");
    ASSERT_TRUE(edited->isEditing());

    // The cells go back to the pool: the edit ends, and the focus does not move on into another field.
    screen->setForm(form);
    settle();
    EXPECT_FALSE(QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(InputPanel::of(window.get())->frame());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Row 1 alone is marked, as it is the one that was typed into. It shows no error either,
        // because "ab" satisfies its rule; the other rows do break theirs but were not edited.
        EXPECT_EQ(rows[index]->userDidTriggerValidation(), index == 1) << index;
        auto* cell = cellAt<InputFieldFormItemCell<InputFieldFormItem>>(int(index));
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->inputFieldView()->isErrorShown()) << index;
    }
    EXPECT_EQ(rows[1]->text()->value(), "ab");
}

// A menu takes the focus for a while without the user meaning to leave the field. The field has to
// tell this from a real change of focus, and must neither validate its row nor close its edit.
TEST_F(FormViewTests, AVisitToTheMenuBarLeavesTheEditAsItWas) {
    auto row = textRow(std::nullopt, {StringLengthRule::required(true, std::nullopt, "Required")});
    auto* bar = new QMenuBar(window.get());
    bar->addMenu("File")->addAction("Quit");
    bar->setGeometry(0, 0, 375, 20);
    bar->show();
    show({section({row})});
    auto* field = fieldAt(0);
    ASSERT_TRUE(field);
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->isEditing());
    // Alt takes the focus to the menu bar and Escape gives it back: the user never left the field.
    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), bar);
    QTest::keyClick(bar, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(field->isEditing());
    EXPECT_FALSE(row->userDidTriggerValidation());
    EXPECT_FALSE(cellAt<InputFieldFormItemCell<InputFieldFormItem>>(0)->inputFieldView()->isErrorShown());
}

// Two things have to happen at different speeds: the focus moves within the key press, while the
// table slides there over time. For that the cell of the next input has to be made before its row
// comes into view.
TEST_F(FormViewTests, ReturnSlidesTheNextInputInWhileItTakesTheFocusAtOnce) {
    platform::ManualClock clock;
    Animation::setEnabled(true);
    auto advance = [&](double seconds) {
        clock.advance(platform::Seconds(seconds));
        QApplication::processEvents();
    };
    // The next input lies far below the screen's edge.
    show({section({textRow(std::nullopt, {}), std::make_shared<VerticalSpaceFormItem>(900, Qt::white),
                   textRow(std::nullopt, {})})});
    auto* table = screen->tableView();
    focus(fieldAt(0));
    advance(1);
    ASSERT_EQ(table->contentOffset().y(), 0);
    ASSERT_FALSE(table->cellForRow(IndexPath::forRow(2, 0)));

    QTest::keyClick(fieldAt(0), Qt::Key_Return);
    auto* next = fieldAt(2);
    ASSERT_TRUE(next);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(table->contentOffset().y(), 0);  // not jumped there
    advance(0.1);
    EXPECT_GT(table->contentOffset().y(), 0);
    // 900 - 667 = 233 points of scrolling would bring just the end of the spacer to the lower
    // edge, still without the input. A smaller offset after 0.1 seconds therefore means that the
    // slide is on its way and has not jumped to its end.
    EXPECT_LT(table->contentOffset().y(), 900 - table->height());
    advance(1);
    EXPECT_EQ(QApplication::focusWidget(), next);
    // Checked in the table's coordinates from both sides: the input's bottom is not below the
    // table and its top not above it.
    EXPECT_LE(next->mapTo(table, QPoint(0, next->height())).y(), table->height());
    EXPECT_GE(next->mapTo(table, QPoint(0, 0)).y(), 0);
}

// A press on a scrolling table normally stops its movement. Here the press itself causes the
// movement, since it focuses the field, which brings up the picker, which makes the table scroll;
// the rest of the same tap must not cancel that.
TEST_F(FormViewTests, ATappedInputSlidesClearOfThePanel) {
    platform::ManualClock clock;
    Animation::setEnabled(true);
    auto advance = [&](double seconds) {
        clock.advance(platform::Seconds(seconds));
        QApplication::processEvents();
    };
    // The date input at the end of the form lies where the picker comes up.
    std::vector<std::shared_ptr<FormItem>> rows;
    for (int index = 0; index < 9; ++index)
        rows.push_back(textRow("row", {}));
    rows.push_back(std::make_shared<InputFieldDatePickerFormItem>(
        Observable<std::optional<platform::Date>>::make(std::nullopt), "Date", std::nullopt, std::nullopt, std::nullopt,
        std::vector<ValidationRulePointer>{}, std::nullopt, flag(false), "date"));
    show({section(rows)});
    auto* table = screen->tableView();
    auto* field = fieldAt(9);
    ASSERT_TRUE(field);

    // A tap, as a finger gives it: the scroll that the panel asks for is not stopped by the touch that focused.
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    // One second is more than the slide needs, so the positions read after it are final.
    advance(1);
    auto* panel = InputPanel::of(window.get());
    ASSERT_TRUE(panel && panel->frame());
    EXPECT_GT(table->contentOffset().y(), 0);
    EXPECT_LE(field->mapTo(window.get(), QPoint(0, field->height())).y(), panel->frame()->top());
}

TEST_F(FormViewTests, SectionViewsAreReusedUnderTheirTypeNames) {
    EXPECT_EQ(TableHeaderView::reuseIdentifier(), "TableHeaderView");
    EXPECT_EQ(TableFooterView::reuseIdentifier(), "TableFooterView");
    // The first element is written out as a std::pair, which fixes the type of the whole list; the
    // braces of the others are then converted to it.
    for (const auto& [identifier, name] : {
             std::pair{DetailedFormItemCell::reuseIdentifier(), "DetailedFormItemCell"},
             {RightDetailFormItemCell::reuseIdentifier(), "RightDetailFormItemCell"},
             {RightDetailDatePickerFormItemCell::reuseIdentifier(), "RightDetailDatePickerFormItemCell"},
             {MediaPickerButtonFormItemCell::reuseIdentifier(), "MediaPickerButtonFormItemCell"},
             {VerticalSubtitleFormItemCell::reuseIdentifier(), "VerticalSubtitleFormItemCell"},
             {EmojiPickerFormItemCell::reuseIdentifier(), "EmojiPickerFormItemCell"},
             {EmojiCollectionViewCell::reuseIdentifier(), "EmojiCollectionViewCell"},
         }) {
        EXPECT_EQ(identifier, name);
    }
    show({std::make_shared<FormSection>("Title", std::vector<std::shared_ptr<FormItem>>{textRow("a", {})}, "Note",
                                        std::nullopt, false)});
    auto* table = screen->tableView();
    EXPECT_NE(dequeueReusableHeaderFooterView<TableHeaderView>(*table), nullptr);
    EXPECT_NE(dequeueReusableHeaderFooterView<TableFooterView>(*table), nullptr);
    // A table with nothing registered. Asking it for a view has to fail with an exception that
    // names the identifier and the type, as a null result would lead to a failure somewhere else
    // and much later.
    TableView bare;
    try {
        dequeueReusableHeaderFooterView<TableFooterView>(bare);
        // Reached only if nothing was thrown. The test uses try and catch instead of a macro for
        // exceptions, because it goes on to compare the name and the reason that the exception
        // carries.
        ADD_FAILURE() << "dequeued a footer nobody registered";
    } catch (const platform::Exception& exception) {
        EXPECT_EQ(exception.name(), "ZNInternalInconsistencyException");
        EXPECT_EQ(exception.reason(),
                  "Failed to dequeue a header/footer with identifier TableFooterView matching type TableFooterView. "
                  "Check that the reuseIdentifier is set properly in your XIB/Storyboard and that you registered the "
                  "header/footer beforehand");
    }
}

TEST_F(FormViewTests, RowKindsAreRegisteredInTheTablesOrder) {
    std::vector<std::string> rows, cells;
    for (const auto& kind : formRowKinds()) {
        rows.push_back(kind.rowTypeName);
        cells.push_back(kind.cellTypeName);
    }
    const std::vector<std::string> expected{"PreviewImageFormItem",
                                            "ContactFormItem",
                                            "SplitPaymentFormItem",
                                            "PrimaryButtonFormItem",
                                            "SecondaryButtonFormItem",
                                            "LinkFormItem",
                                            "TogglableFormItem",
                                            "MenuFormItem",
                                            "RichMenuFormItem",
                                            "TextFormItem",
                                            "VerticalSpaceFormItem",
                                            "ImageFormItem",
                                            "InfoBannerFormItem",
                                            "HorizontalPickerFormItem",
                                            "InputTextViewFormItem",
                                            "EmojiPickerFormItem",
                                            "MediaPickerButtonFormItem",
                                            "PreviewGIFFormItem",
                                            "PreviewAnimationFormItem",
                                            "DoubleInputFieldFormItem",
                                            "RightDetailFormItem",
                                            "DetailedFormItem",
                                            "CheckmarkTextFormItem",
                                            "VerticalSubtitleFormItem",
                                            "RightDetailDatePickerFormItem",
                                            "InputFieldListPickerFormItem",
                                            "InputFieldDatePickerFormItem",
                                            "InputFieldFormItem",
                                            "MoneyInputFieldFormItem",
                                            "PhoneNumberInputFieldFormItem",
                                            "IBANInputFieldFormItem"};
    // There may be more kinds than listed, as long as they come after these. The length is
    // asserted first, because the comparison below takes that many elements from the front and
    // would run past the end of a shorter list.
    ASSERT_GE(rows.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + std::ptrdiff_t(expected.size())), expected);
    // Counted from zero, 27 is the plain input and 19 the double one. They are the two ways a
    // cell's type name can look: a template with its row type as the argument, and an ordinary
    // class.
    EXPECT_EQ(cells[27], "InputFieldFormItemCell<InputFieldFormItem>");
    EXPECT_EQ(cells[19], "DoubleInputFieldFormItemCell");
}

// A tap on a button or switch of a row leaves the field being edited as it is: the edit goes on and the keyboard stays.
TEST_F(FormViewTests, TappingARowsButtonOrSwitchKeepsTheEditGoingOn) {
    auto iban = textObservable("CH");
    auto suggestion = textObservable("CH9300762011623852957");
    auto ibanRow = std::make_shared<IBANInputFieldFormItem>(
        iban, suggestion, IBANInputFieldFormItem::Configuration{"Recent", "Use", "Bad IBAN"}, std::nullopt, "IBAN",
        "iban", textObservable(), std::vector<ValidationRulePointer>{});
    auto toggle = std::make_shared<TogglableFormItem>("Face ID", std::nullopt, EdgeInsets{10, 16, 10, 16}, false, true,
                                                      false, nullptr);
    show({section({ibanRow, textRow("name", {}), toggle})});
    auto* nameField = fieldAt(1);
    // The targets are functions and not widgets, so each cell is looked up when its tap is due.
    // The first tap can change the rows' cells, and a pointer taken beforehand might then be out
    // of date.
    const std::vector<std::pair<std::string, std::function<QWidget*()>>> taps = {
        {"suggestion",
         [&]() -> QWidget* { return cellAt<IBANInputFieldFormItemCell>(0)->suggestedIBANView()->selectIbanButton(); }},
        {"switch", [&]() -> QWidget* { return cellAt<TogglableFormItemCell>(2)->toggleSwitch(); }},
    };
    for (const auto& [name, target] : taps) {
        SCOPED_TRACE(name);
        QTest::mouseClick(nameField, Qt::LeftButton);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), nameField);
        int ends = 0;
        // Counts the edits that end anywhere in the application. Checking the focus afterwards
        // would not be enough, since an edit that ended and began again would leave the focus
        // where it was but would have validated the row in between.
        auto ended = platform::NotificationCenter::defaultCenter().addObserver(
            textFieldDidEndEditingNotification, [&](const platform::Notification&) { ++ends; });
        QTest::mouseClick(target(), Qt::LeftButton);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), nameField);
        EXPECT_EQ(ends, 0);
    }
    // Both taps have to work as well as leave the edit alone: the suggestion has reached its row
    // and the switch is on. A button that ignored the press would also have kept the focus in
    // place.
    EXPECT_EQ(iban->value(), "CH93 0076 2011 6238 5295 7");
    EXPECT_TRUE(toggle->isOn->value());
}

}  // namespace tests
