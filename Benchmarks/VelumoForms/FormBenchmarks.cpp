// What the size of a form costs: a scroll step and a keystroke, each painted, in a long form against a short one.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include <Benchmarks/Support/Ratio.h>
#include <Velumo/Forms/ButtonRows.h>
#include <Velumo/Forms/FormController.h>
#include <Velumo/Forms/InputFieldFormView.h>
#include <Velumo/Forms/TextRows.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Style/ColorPalette.h>

namespace {

using namespace velumo;

// Constant colours for the shared palette, so that both forms of a benchmark are drawn with the
// same ones.
class Brand final : public BrandColors {
public:
    QColor brandPrimary() const override { return {10, 90, 160}; }
    QColor brandPrimaryContrast() const override { return Qt::white; }
    QColor brandDisabled() const override { return {200, 200, 200}; }
    QColor brandDisabledContrast() const override { return {120, 120, 120}; }
    QColor brandPressed() const override { return {5, 60, 120}; }
    QColor brandPressedContrast() const override { return Qt::white; }
    QColor brandInteractive() const override { return {0, 120, 210}; }
    QColor brandGradient1() const override { return {250, 100, 0}; }
    QColor brandGradient2() const override { return {240, 80, 40}; }
    QColor brandGradient3() const override { return {220, 60, 80}; }
    QColor brandGradient4() const override { return {200, 40, 120}; }
    QColor brandGradient4Contrast() const override { return Qt::white; }
    QColor brandSelected() const override { return {0, 150, 100}; }
    QColor brandSelectedContrast() const override { return Qt::white; }
    QColor brandUnselected() const override { return {220, 220, 220}; }
    QColor brandSuccess() const override { return {30, 170, 90}; }
    QColor brandSuccessGradientEnd() const override { return {20, 140, 70}; }
    QColor brandError() const override { return {210, 30, 40}; }
    QColor brandErrorGradientEnd() const override { return {170, 20, 30}; }
    QColor brandAttention() const override { return {240, 170, 0}; }
    QColor brandAttentionGradientEnd() const override { return {220, 140, 0}; }
};

// Has to run before a `Screen` is built, since widgets need a QApplication. The static's
// initializer does the work once per process, however often this is called. The platform is chosen
// before the application is made, because Qt reads it then, and a value already in the environment
// wins.
void start() {
    static bool started = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // QApplication keeps references to `argc` and `argv`, so they are static and last as long
        // as it does.
        static int argc = 1;
        static char name[] = "VelumoFormsBenchmarks";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        ColorPalette::setShared(std::make_shared<ColorPalette>(std::make_shared<const Brand>()));
        Animation::setEnabled(false);
        return true;
    }();
    (void)started;
}

/// A shown form of `rows` rows of three kinds: text inputs, paragraphs and buttons.
struct Screen {
    // Building, showing and laying out the form all happen here, outside the timed runs.
    explicit Screen(int rows) : view(TableViewStyle::plain) {
        std::vector<std::shared_ptr<FormItem>> items;
        for (int index = 0; index < rows; ++index) {
            auto label = "Row " + std::to_string(index);
            // The kinds repeat every three rows: of 10 rows, 0, 3, 6 and 9 are inputs, 1, 4 and 7
            // paragraphs, and 2, 5 and 8 buttons. Row 0 is thus an input in a form of any length,
            // which `typing` relies on.
            switch (index % 3) {
                case 0:
                    items.push_back(std::make_shared<InputFieldFormItem>(
                        Observable<std::optional<std::string>>::make(label), label,
                        Observable<std::optional<std::string>>::make(std::nullopt), InputFieldConfiguration::fullName(),
                        std::nullopt, nullptr, std::vector<ValidationRulePointer>{}, Observable<bool>::make(false),
                        Observable<bool>::make(true), ValidationTrigger::editingDidEnd, Observable<bool>::make(false),
                        label, Observable<bool>::make(true), false));
                    break;
                case 1:
                    items.push_back(std::make_shared<TextFormItem>(
                        std::optional<std::string>(label + ": a paragraph that wraps over a line or two of the row."),
                        TextFormItemStyle::text(), std::vector<TextRange>{}, false, Observable<bool>::make(true),
                        TableViewCellAccessoryType::none, nullptr, nullptr));
                    break;
                default:
                    items.push_back(std::make_shared<PrimaryButtonFormItem>(label, Observable<bool>::make(true),
                                                                            ButtonPadding::zeroVertical(), nullptr));
            }
        }
        form = std::make_shared<Form>(std::vector{
            std::make_shared<FormSection>(std::nullopt, std::move(items), std::nullopt, std::nullopt, false)});
        // Both forms of a benchmark get the same size, so that they differ in their number of rows
        // alone.
        view.resize(375, 667);
        view.setForm(form);
        view.show();
        view.tableView()->layoutIfNeeded();
        // Handles the events that showing the view has queued, which would otherwise be left for
        // later and could fall into a timed run.
        QApplication::processEvents();
    }

    // Repaints at once instead of scheduling an update, so that the cost of painting lands in the
    // run that caused it.
    void paint() { view.tableView()->repaint(); }

    std::shared_ptr<Form> form;
    FormViewController view;
};

const benchmarks::Ratio scroll("form-scroll", 1.5, [] {
    start();
    Screen longForm(10'000), shortForm(100);
    auto stepper = [](Screen& screen) {
        // The offset belongs to the closure, so each form scrolls on from where its own last run
        // left it, across batches and rounds. The screen is held by reference and must outlive
        // `compare`.
        return [&screen, offset = 0.0]() mutable {
            auto* table = screen.view.tableView();
            offset += 37;
            // Past the end, the form starts over from the top. With a maximum of 1000, the 27th
            // step reaches 999, and the 28th would reach 1036 and goes to 0 instead.
            if (offset > table->maximumOffset().y()) offset = 0;
            table->setContentOffset(QPointF(0, offset));
            screen.paint();
        };
    };
    return benchmarks::compare({stepper(longForm)}, {stepper(shortForm)}, 61);
});

// Again 100 times the rows, here with a limit of 2: a keystroke must not cost in proportion to the
// form's length.
const benchmarks::Ratio typing("form-typing", 2.0, [] {
    start();
    Screen longForm(1'000), shortForm(10);
    auto typist = [](Screen& screen) {
        // The cast fits because row 0 is a text input in both forms.
        auto* cell = dynamic_cast<InputFieldFormItemCell<InputFieldFormItem>*>(
            screen.view.tableView()->cellForRow(IndexPath::forRow(0, 0)));
        auto* field = cell->inputFieldView()->textField();
        field->setFocus();
        // Lets whatever the change of focus has queued finish before the timing starts.
        QApplication::processEvents();
        // The count carries over from run to run: 1 types, 2 deletes, 3 types again. The closure
        // also keeps the bare `field` pointer, so the cell must stay alive while the runs last;
        // nothing here scrolls it away.
        return [&screen, field, count = 0]() mutable {
            // Typing and deleting in turn keeps the text short.
            bool typing = ++count % 2 == 1;
            QKeyEvent press(QEvent::KeyPress, typing ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                            typing ? "a" : "");
            // Sending handles the event before it returns and leaves its ownership here, so an
            // event on the stack will do. A posted one would be handled later, outside this run,
            // and deleted by Qt.
            QApplication::sendEvent(field, &press);
            screen.paint();
        };
    };
    // With no `prepare` on either side, each round times one batch per form, and 61 rounds give
    // the median more to rest on than the default 31.
    return benchmarks::compare({typist(longForm)}, {typist(shortForm)}, 61);
});

}  // namespace
