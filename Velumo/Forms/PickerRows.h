/*
 * Declares the pickers, the row items and the cells that let a user choose a day or a list entry.
 * An item carries a row's data: an observable shared with the host for the chosen value, and the
 * limits or entries to choose from. A cell is handed such an item through configure() and holds
 * the picker for it. The pickers know nothing of items: they take plain dates or titles and report
 * a choice through a std::function, so joining the two is left to the cells.
 */
#pragma once

// Rows whose value is chosen from a picker in the input panel rather than typed: a title with the chosen date on the
// right, and text rows whose field shows a chosen date or list entry. The host owns the chosen value. Main thread
// only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>

#include <Platform/Core/Time/Date.h>
#include <Velumo/Forms/InputFieldFormView.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

using DateObservable = ObservablePointer<std::optional<platform::Date>>;

/// An inline calendar that picks a day, at the start of that day in the user's zone.
class DatePicker : public QCalendarWidget {
public:
    explicit DatePicker(QWidget* parent = nullptr);

    platform::Date date() const;
    void setDate(platform::Date date);
    // Hides QCalendarWidget's function of the same name, which takes a QDate and is not virtual. A
    // call through a QCalendarWidget pointer reaches Qt's version and leaves minimum_ untouched,
    // so set the limits through DatePicker. The same holds for setMaximumDate().
    void setMinimumDate(std::optional<platform::Date> date);
    void setMaximumDate(std::optional<platform::Date> date);

    /// The user picked another day.
    std::function<void()> onValueChanged;

    QSize sizeHint() const override { return QSize(375, 280); }

private:
    /// The date, held within the bounds.
    platform::Date bounded(platform::Date date) const;

    std::optional<platform::Date> date_;
    std::optional<platform::Date> minimum_;
    std::optional<platform::Date> maximum_;
};

/// A one-column list that picks an entry.
class ListPicker : public QListWidget {
public:
    explicit ListPicker(QWidget* parent = nullptr);

    // Takes the titles alone, so a row in the list can be matched to its entry only by position:
    // the titles must keep the order of the entries they came from.
    void reload(const std::vector<std::string>& titles);
    // No selection is an empty optional, where QListWidget::currentRow() gives -1.
    std::optional<int> selectedRow() const;
    void selectRow(int row);

    // Holds one listener: assigning another replaces the first. It may be empty, and calling an
    // empty std::function throws std::bad_function_call.
    std::function<void(int row)> onSelectRow;

    QSize sizeHint() const override { return QSize(375, 216); }
};

/// The medium date style of the user's locale.
std::string formattedDate(platform::Date date);

// A row without a text field, hence derived from FormItem and not from InputFieldFormItem as the
// other two items are. It therefore carries its own title, value and error texts with their looks.
class RightDetailDatePickerFormItem final : public FormItem {
public:
    RightDetailDatePickerFormItem(DateObservable selectedDate, std::optional<platform::Date> initialDate,
                                  std::optional<platform::Date> minimumDate, std::optional<platform::Date> maximumDate,
                                  std::string title, TextAppearance titleAppearance, TextAppearance textAppearance,
                                  TextObservable errorMessage, TextAppearance errorAppearance, bool hasAsterisk);

    const std::string& title() const { return title_; }
    const TextAppearance& titleAppearance() const { return titleAppearance_; }
    /// The shown value: the chosen date formatted, empty without one.
    const TextObservable& text() const { return text_; }
    const TextAppearance& textAppearance() const { return textAppearance_; }
    const TextObservable& errorMessage() const { return errorMessage_; }
    const TextAppearance& errorAppearance() const { return errorAppearance_; }
    bool hasAsterisk() const { return hasAsterisk_; }
    const DateObservable& selectedDate() const { return selectedDate_; }
    const std::optional<platform::Date>& initialDate() const { return initialDate_; }
    const std::optional<platform::Date>& minimumDate() const { return minimumDate_; }
    const std::optional<platform::Date>& maximumDate() const { return maximumDate_; }

private:
    std::string title_;
    TextAppearance titleAppearance_;
    // The one observable of this item that the constructor does not take: it is derived from
    // selectedDate_, so a change of the date has to be carried over to it.
    TextObservable text_;
    TextAppearance textAppearance_;
    TextObservable errorMessage_;
    TextAppearance errorAppearance_;
    bool hasAsterisk_;
    DateObservable selectedDate_;
    std::optional<platform::Date> initialDate_;
    std::optional<platform::Date> minimumDate_;
    std::optional<platform::Date> maximumDate_;
};

class InputFieldDatePickerFormItem final : public InputFieldFormItem {
public:
    // Only the date and its limits are kept in this class. The placeholder, the rules and the
    // other field settings have no member here and belong to the InputFieldFormItem part.
    InputFieldDatePickerFormItem(DateObservable selectedDate, std::optional<std::string> placeholder,
                                 std::optional<platform::Date> initialDate, std::optional<platform::Date> minimumDate,
                                 std::optional<platform::Date> maximumDate,
                                 std::vector<ValidationRulePointer> validationRules,
                                 std::optional<double> additionalBottomOffsetFromKeyboard,
                                 ObservablePointer<bool> isFirstResponder,
                                 std::optional<std::string> accessibilityIdentifier);

    const DateObservable& selectedDate() const { return selectedDate_; }
    const std::optional<platform::Date>& initialDate() const { return initialDate_; }
    const std::optional<platform::Date>& minimumDate() const { return minimumDate_; }
    const std::optional<platform::Date>& maximumDate() const { return maximumDate_; }

private:
    DateObservable selectedDate_;
    std::optional<platform::Date> initialDate_;
    std::optional<platform::Date> minimumDate_;
    std::optional<platform::Date> maximumDate_;
};

class InputFieldListPickerItem {
public:
    virtual ~InputFieldListPickerItem() = default;
    virtual std::string title() const = 0;
};

class InputFieldListPickerFormItem final : public InputFieldFormItem {
public:
    InputFieldListPickerFormItem(ObservablePointer<std::optional<int>> selectedItemIndex,
                                 std::vector<std::shared_ptr<const InputFieldListPickerItem>> items,
                                 std::optional<std::string> placeholder, InputFieldConfiguration configuration,
                                 std::vector<ValidationRulePointer> validationRules,
                                 ObservablePointer<bool> isUserInteractionEnabled,
                                 std::optional<std::string> accessibilityIdentifier);

    /// An index into `items`; one outside them counts as none.
    const ObservablePointer<std::optional<int>>& selectedItemIndex() const { return selectedItemIndex_; }
    // Fixed once the item is built, for there is no setter: other entries need a new item, while
    // the index can change at any time.
    const std::vector<std::shared_ptr<const InputFieldListPickerItem>>& items() const { return items_; }

private:
    // The index is signed and the entries sit in a vector, so both ends need checking before it is
    // used as a subscript: with three items, 0 to 2 name an entry, 3 and -1 do not.
    ObservablePointer<std::optional<int>> selectedItemIndex_;
    std::vector<std::shared_ptr<const InputFieldListPickerItem>> items_;
};

class RightDetailDatePickerFormItemCell final : public FormTableViewCell<RightDetailDatePickerFormItem>,
                                                public Reusable<RightDetailDatePickerFormItemCell> {
public:
    explicit RightDetailDatePickerFormItemCell(QWidget* parent = nullptr);

    DatePicker* picker() const { return picker_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* valueLabel() const { return valueLabel_; }
    QLabel* errorLabel() const { return errorLabel_; }

    // The item comes here and not through the constructor, so one cell can show several rows in
    // turn, and whatever a row sets must be set anew, labels left empty included.
    void configure(const std::shared_ptr<RightDetailDatePickerFormItem>& item) override;
    bool becomeFirstResponder() override;
    void cellTapped();
    void dateChanged();

protected:
    // Sees the events of the objects the cell has been installed on as a filter, before they do.
    // Returning true keeps an event from them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QLabel* titleLabel_;
    QLabel* asteriskLabel_;
    QLabel* valueLabel_;
    QLabel* errorLabel_;
    DatePicker* picker_;
};

class InputFieldDatePickerFormItemCell final : public InputFieldFormItemCell<InputFieldDatePickerFormItem> {
public:
    explicit InputFieldDatePickerFormItemCell(QWidget* parent = nullptr);

    DatePicker* picker() const { return picker_; }
    void configure(const std::shared_ptr<InputFieldDatePickerFormItem>& item) override;
    void dateChange();
    void onEditingDidBegin();

private:
    DatePicker* picker_;
};

class InputFieldListPickerFormItemCell final : public InputFieldFormItemCell<InputFieldListPickerFormItem> {
public:
    explicit InputFieldListPickerFormItemCell(QWidget* parent = nullptr);

    ListPicker* picker() const { return picker_; }
    void configure(const std::shared_ptr<InputFieldListPickerFormItem>& item) override;
    void onEditingDidBegin();

private:
    ListPicker* picker_;
};

}  // namespace velumo
