/*
 * Lets the user choose a date or a list entry from a picker that serves as the input view of a
 * row. A pick writes to the row's selectedDate or selectedItemIndex, and an observer set up in
 * configure() turns that value into the row's text; the pickers do not write the text themselves.
 * Cells are reused for other rows, so configure() renews the picker's range and date, or its
 * entries, before it observes the new row. Values set on a picker by code are not reported as
 * picks, which keeps the two directions from feeding each other.
 */
#include <Velumo/Forms/PickerRows.h>

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPointer>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Calendar.h>
#include <Platform/Core/Text/DateFormatter.h>
#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Style/Colors.h>

namespace velumo {

namespace {

// Keeps the day and drops the time of day, so two instants of the same day compare equal as QDate.
// Components that the calendar does not give fall back to those of 1 January 1970.
QDate toQDate(platform::Date date) {
    auto parts = platform::Calendar().components(date);
    return QDate(parts.year.value_or(1970), parts.month.value_or(1), parts.day.value_or(1));
}

// Gives the first moment of the day, at 00:00:00. If the calendar cannot build that date, the
// present moment stands in.
platform::Date fromQDate(QDate day) {
    return platform::Calendar()
        .date({.year = day.year(), .month = day.month(), .day = day.day(), .hour = 0, .minute = 0, .second = 0})
        .value_or(platform::Clock::now());
}

// Starts from a copy of the label's own palette, so that only the text colour changes.
void apply(QLabel* label, const TextAppearance& appearance) {
    label->setFont(appearance.font);
    auto palette = label->palette();
    palette.setColor(QPalette::WindowText, appearance.textColor);
    label->setPalette(palette);
}

// Plain text is forced because a QLabel otherwise guesses the format, and a title or message that
// looks like markup would be rendered instead of shown literally.
QLabel* plainLabel(QWidget* parent, bool wraps = false) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    return label;
}

/// Where the picker starts when no date is chosen: the row's initial date, else today.
platform::Date startDate(const std::optional<platform::Date>& initialDate) {
    return initialDate.value_or(platform::Clock::now());
}

}  // namespace

// The calendar emits clicked for the mouse and activated for Enter or a double click, so both are
// needed to catch a pick. Neither is emitted by setSelectedDate(), so setDate() does not call
// back. A double click can report the same day more than once, and listeners read the value from
// date().
DatePicker::DatePicker(QWidget* parent) : QCalendarWidget(parent) {
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QObject::connect(this, &QCalendarWidget::clicked, this, [this](QDate) {
        if (onValueChanged) onValueChanged();
    });
    QObject::connect(this, &QCalendarWidget::activated, this, [this](QDate) {
        if (onValueChanged) onValueChanged();
    });
}

platform::Date DatePicker::date() const {
    // The instant it was given stays exact until the user picks another day; a day is never earlier than the
    // minimum nor later than the maximum, also where the bound falls within that day.
    if (date_) {
        // Bounded before the comparison, because the calendar also holds its selected day within
        // its range. date_ is not cleared by a pick, so going to another day and back gives the
        // original instant again.
        auto given = bounded(*date_);
        if (toQDate(given) == selectedDate()) return given;
    }
    // A picked day starts as midnight, which may lie before the minimum: with a minimum of 10 May
    // 15:00, picking 10 May gives midnight and is raised to 15:00.
    return bounded(fromQDate(selectedDate()));
}

// Works on exact instants, while the calendar's own range knows only whole days. Both bounds are
// inclusive, and a missing one does not limit.
platform::Date DatePicker::bounded(platform::Date date) const {
    if (minimum_ && date < *minimum_) return *minimum_;
    if (maximum_ && date > *maximum_) return *maximum_;
    return date;
}

// The exact instant is stored beside the calendar's day, which has no time; date() needs it to
// return what was set here.
void DatePicker::setDate(platform::Date date) {
    date_ = date;
    auto day = toQDate(date);
    setSelectedDate(day);
    setCurrentPage(day.year(), day.month());
}

// The instant is kept for bounded(), and the calendar gets its day. Clearing the bound has to set
// a wide one explicitly, or a reused picker would keep the range of the row before.
void DatePicker::setMinimumDate(std::optional<platform::Date> date) {
    minimum_ = date;
    QCalendarWidget::setMinimumDate(date ? toQDate(*date) : QDate(100, 1, 1));
}

void DatePicker::setMaximumDate(std::optional<platform::Date> date) {
    maximum_ = date;
    QCalendarWidget::setMaximumDate(date ? toQDate(*date) : QDate(9999, 12, 31));
}

ListPicker::ListPicker(QWidget* parent) : QListWidget(parent) {
    QObject::connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current entry, which is not a choice to report.
        if (row >= 0 && onSelectRow && !signalsBlocked()) onSelectRow(row);
    });
}

void ListPicker::reload(const std::vector<std::string>& titles) {
    // Clearing and refilling can change the current row. Unblocked, that would reach onSelectRow
    // and overwrite the row's chosen index as if the user had picked.
    const QSignalBlocker blocker(this);
    clear();
    for (const auto& title : titles) {
        // The list passed as parent takes the entry in at its end and owns it; the next clear()
        // deletes it.
        auto* entry = new QListWidgetItem(QString::fromStdString(title), this);
        entry->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Turns Qt's -1 for no current row into nullopt, so that the result compares directly with a row's
// optional index.
std::optional<int> ListPicker::selectedRow() const {
    if (currentRow() < 0) return std::nullopt;
    return currentRow();
}

// For selections made by code. The signals are blocked so that showing an index does not write it
// back through onSelectRow.
void ListPicker::selectRow(int row) {
    const QSignalBlocker blocker(this);
    setCurrentRow(row);
    // item() gives null for a row outside the list, and then there is nothing to scroll to.
    if (auto* entry = item(row)) scrollToItem(entry);
}

// Both kinds of date row take their text from here and so show a date alike.
std::string formattedDate(platform::Date date) {
    platform::DateFormatter formatter;
    formatter.dateStyle = platform::DateStyle::medium;
    return formatter.format(date);
}

// The text starts as null and is not derived here: the cell fills it from selectedDate once it is
// configured with this row.
RightDetailDatePickerFormItem::RightDetailDatePickerFormItem(
    DateObservable selectedDate, std::optional<platform::Date> initialDate, std::optional<platform::Date> minimumDate,
    std::optional<platform::Date> maximumDate, std::string title, TextAppearance titleAppearance,
    TextAppearance textAppearance, TextObservable errorMessage, TextAppearance errorAppearance, bool hasAsterisk)
    : FormItem(Observable<bool>::make(true), false, TableViewCellAccessoryType::disclosureIndicator,
               CellSelectionBehaviour::deselect, {}),
      title_(std::move(title)),
      titleAppearance_(std::move(titleAppearance)),
      text_(Observable<std::optional<std::string>>::make(std::nullopt)),
      textAppearance_(std::move(textAppearance)),
      errorMessage_(std::move(errorMessage)),
      errorAppearance_(std::move(errorAppearance)),
      hasAsterisk_(hasAsterisk),
      selectedDate_(std::move(selectedDate)),
      initialDate_(initialDate),
      minimumDate_(minimumDate),
      maximumDate_(maximumDate) {}

namespace {

// Called while the base class of a row is being initialised. The palette call has to sit in here,
// since the constructor's body would run only after zenopWhite() had been used.
InputFieldConfiguration pickerConfiguration() {
    requireColorPalette();
    return {std::nullopt,
            KeyboardType::defaultType,
            TextAutocorrectionType::defaultType,
            TextAutocapitalizationType::none,
            TextAlignment::left,
            false,
            zenopWhite(),
            std::nullopt};
}

// Makes a new observable at each call. A shared one would tie a row's text to its error message,
// and one row to another.
TextObservable noText() {
    return Observable<std::optional<std::string>>::make(std::nullopt);
}

}  // namespace

// The text is made here and not handed in, so the host follows selectedDate instead. Validation
// rules take text, so they judge the formatted date, or null while none is chosen. No field
// formatting is passed, because the text comes ready from formattedDate().
InputFieldDatePickerFormItem::InputFieldDatePickerFormItem(
    DateObservable selectedDate, std::optional<std::string> placeholder, std::optional<platform::Date> initialDate,
    std::optional<platform::Date> minimumDate, std::optional<platform::Date> maximumDate,
    std::vector<ValidationRulePointer> validationRules, std::optional<double> additionalBottomOffsetFromKeyboard,
    ObservablePointer<bool> isFirstResponder, std::optional<std::string> accessibilityIdentifier)
    : InputFieldFormItem(noText(), std::move(placeholder), noText(), pickerConfiguration(),
                         additionalBottomOffsetFromKeyboard, nullptr, std::move(validationRules),
                         std::move(isFirstResponder), Observable<bool>::make(true), ValidationTrigger::editingDidEnd,
                         Observable<bool>::make(false), std::move(accessibilityIdentifier),
                         Observable<bool>::make(true), true),
      selectedDate_(std::move(selectedDate)),
      initialDate_(initialDate),
      minimumDate_(minimumDate),
      maximumDate_(maximumDate) {}

// The index comes from the host and may be null or outside the items; the cell checks it at each
// use. As in the date row, text and error message are the row's own.
InputFieldListPickerFormItem::InputFieldListPickerFormItem(
    ObservablePointer<std::optional<int>> selectedItemIndex,
    std::vector<std::shared_ptr<const InputFieldListPickerItem>> items, std::optional<std::string> placeholder,
    InputFieldConfiguration configuration, std::vector<ValidationRulePointer> validationRules,
    ObservablePointer<bool> isUserInteractionEnabled, std::optional<std::string> accessibilityIdentifier)
    : InputFieldFormItem(noText(), std::move(placeholder), noText(), std::move(configuration), std::nullopt, nullptr,
                         std::move(validationRules), Observable<bool>::make(false), std::move(isUserInteractionEnabled),
                         ValidationTrigger::editingDidEnd, Observable<bool>::make(false),
                         std::move(accessibilityIdentifier), Observable<bool>::make(true), true),
      selectedItemIndex_(std::move(selectedItemIndex)),
      items_(std::move(items)) {}

RightDetailDatePickerFormItemCell::RightDetailDatePickerFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      titleLabel_(plainLabel(contentView())),
      asteriskLabel_(plainLabel(contentView())),
      valueLabel_(plainLabel(contentView())),
      errorLabel_(plainLabel(contentView(), true)),
      picker_(new DatePicker()) {
    asteriskLabel_->setText("*");
    errorLabel_->setObjectName("errorLabel");
    setAccessibilityElements(this, {titleLabel_, asteriskLabel_, valueLabel_, errorLabel_});
    // The value is aligned right, and its stretch factor in the row below gives it the width that
    // the title and asterisk leave over.
    valueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QHBoxLayout();
    row->addWidget(titleLabel_);
    row->addWidget(asteriskLabel_);
    row->addWidget(valueLabel_, 1);
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(16, 11, 4, 11);
    layout->addLayout(row);
    layout->addWidget(errorLabel_);
    // Click focus keeps the row out of the tab order.
    setFocusPolicy(Qt::ClickFocus);
    setInputView(this, picker_);
    setInputAccessoryView(this, KeyboardAccessoryToolbar::loadFromNib());
    picker_->onValueChanged = [this] { dateChanged(); };
    contentView()->installEventFilter(this);
}

// Only looks in on the release: the result is the base class's, so a tap does not by itself
// swallow the event for the content view.
bool RightDetailDatePickerFormItemCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == contentView() && event->type() == QEvent::MouseButtonRelease) cellTapped();
    return FormTableViewCell::eventFilter(watched, event);
}

void RightDetailDatePickerFormItemCell::configure(const std::shared_ptr<RightDetailDatePickerFormItem>& item) {
    FormTableViewCell::configure(item);
    apply(titleLabel_, item->titleAppearance());
    titleLabel_->setText(QString::fromStdString(item->title()));
    apply(valueLabel_, item->textAppearance());
    apply(errorLabel_, item->errorAppearance());
    asteriskLabel_->setVisible(item->hasAsterisk());
    auto margins = contentView()->layout()->contentsMargins();
    // The right margin depends on the row's accessory: 16 without one and 4 with one. It is set
    // for each row because a reused cell still has the margin of the last.
    margins.setRight(item->accessoryType() == TableViewCellAccessoryType::none ? 16 : 4);
    contentView()->layout()->setContentsMargins(margins);
    // Both bounds go in before the date, because the calendar limits a selected day to the range
    // it has at that moment, and the previous row's range could shift it.
    picker_->setMinimumDate(item->minimumDate());
    picker_->setMaximumDate(item->maximumDate());
    // A recycled picker must not keep the date of the row it showed before.
    picker_->setDate(startDate(item->initialDate()));
    // Held weakly, so that the observer does not keep the row alive.
    std::weak_ptr<RightDetailDatePickerFormItem> weakItem = item;
    // Here a missing date gives an empty text, whereas the input-field row below uses null.
    observe(item->selectedDate(), true, [weakItem](const std::optional<platform::Date>& date) {
        if (auto item = weakItem.lock()) item->text()->setValue(date ? formattedDate(*date) : std::string());
    });
    // A QPointer turns null when the widget is destroyed, so a late change finds no cell instead
    // of a dangling pointer.
    QPointer<RightDetailDatePickerFormItemCell> cell = this;
    observe(item->text(), true, [cell](const std::optional<std::string>& text) {
        if (cell) cell->valueLabel_->setText(QString::fromStdString(text.value_or("")));
    });
    // The outer optional tells whether a message has been handled yet, the inner one is the
    // message itself. So a first message of null still hides the label, while a repeated one
    // returns early and does not ask for a new height. It is created anew for each configure(), so
    // a reused cell starts fresh.
    auto last = std::make_shared<std::optional<std::optional<std::string>>>();
    observe(item->errorMessage(), true, [cell, last](const std::optional<std::string>& message) {
        if (!cell || (*last && **last == message)) return;
        *last = message;
        cell->errorLabel_->setText(QString::fromStdString(message.value_or("")));
        cell->errorLabel_->setVisible(message.has_value());
        cell->updateGeometry();
        // Comes after the label's text and visibility have changed, so that the new height is
        // worked out from what is now shown.
        if (auto* delegate = cell->delegate()) delegate->updateHeight(*cell);
    });
}

void RightDetailDatePickerFormItemCell::focusInEvent(QFocusEvent* event) {
    FormTableViewCell::focusInEvent(event);
    // The window's panel may not exist yet when no text input of the window has had the focus before.
    InputPanel::of(this)->focusMoved(this);
}

// Taking the focus leads to focusInEvent(), which in turn tells the window's InputPanel about this
// cell.
bool RightDetailDatePickerFormItemCell::becomeFirstResponder() {
    setFocus(Qt::OtherFocusReason);
    return true;
}

// The picker gets the chosen date before the focus moves, so it already stands on that day when it
// appears. With no date chosen, the tap leaves selectedDate null until the user picks a day.
void RightDetailDatePickerFormItemCell::cellTapped() {
    auto item = formItem();
    if (!item) return;
    if (auto date = item->selectedDate()->value()) picker_->setDate(*date);
    becomeFirstResponder();
}

// The observers from configure() carry the change on: selectedDate sets the item's text, and the
// text sets the value label.
void RightDetailDatePickerFormItemCell::dateChanged() {
    if (auto item = formItem()) item->selectedDate()->setValue(picker_->date());
}

InputFieldDatePickerFormItemCell::InputFieldDatePickerFormItemCell(QWidget* parent)
    : InputFieldFormItemCell(parent), picker_(new DatePicker()) {
    auto* field = inputFieldView()->textField();
    setInputView(field, picker_);
    // With input disabled on the field, its text follows selectedDate through the observer in
    // configure().
    field->setInputEnabled(false);
    picker_->onValueChanged = [this] { dateChange(); };
    field->onEditingDidBegin = [this] { onEditingDidBegin(); };
}

void InputFieldDatePickerFormItemCell::configure(const std::shared_ptr<InputFieldDatePickerFormItem>& item) {
    InputFieldFormItemCell::configure(item);
    // As in the other date row, the range is set before the date so that the old range cannot
    // shift it.
    picker_->setMinimumDate(item->minimumDate());
    picker_->setMaximumDate(item->maximumDate());
    // A recycled picker must not carry the previous row's date into this one.
    picker_->setDate(startDate(item->initialDate()));
    std::weak_ptr<InputFieldDatePickerFormItem> weakItem = item;
    // Null, not an empty string, stands for no date, so the field's text is absent and not merely
    // blank.
    observe(item->selectedDate(), true, [weakItem](const std::optional<platform::Date>& date) {
        auto item = weakItem.lock();
        if (!item) return;
        item->text()->setValue(date ? std::optional<std::string>(formattedDate(*date)) : std::nullopt);
    });
}

void InputFieldDatePickerFormItemCell::dateChange() {
    if (auto item = formItem()) item->selectedDate()->setValue(picker_->date());
}

// Unlike the right-detail row, opening an empty field already chooses a date: the one the picker
// stands on, at first the initial date or today.
void InputFieldDatePickerFormItemCell::onEditingDidBegin() {
    auto item = formItem();
    if (!item) return;
    // Focusing shows the chosen date; only an empty field takes the picker's.
    if (auto date = item->selectedDate()->value()) picker_->setDate(*date);
    // An already chosen date comes back as the same instant, unless it lies outside the bounds and
    // is moved to the nearer one.
    item->selectedDate()->setValue(picker_->date());
}

InputFieldListPickerFormItemCell::InputFieldListPickerFormItemCell(QWidget* parent)
    : InputFieldFormItemCell(parent), picker_(new ListPicker()) {
    auto* field = inputFieldView()->textField();
    setInputView(field, picker_);
    field->setInputEnabled(false);
    // A pick sets only the index; the observer in configure() then looks up the title and writes
    // the text.
    picker_->onSelectRow = [this](int row) {
        if (auto item = formItem()) item->selectedItemIndex()->setValue(row);
    };
    field->onEditingDidBegin = [this] { onEditingDidBegin(); };
}

void InputFieldListPickerFormItemCell::configure(const std::shared_ptr<InputFieldListPickerFormItem>& item) {
    InputFieldFormItemCell::configure(item);
    // The entries of this row, not of the one the cell showed before.
    std::vector<std::string> titles;
    for (const auto& entry : item->items())
        titles.push_back(entry->title());
    // The entries must be in place before the index is observed, since that observer selects a row
    // among them.
    picker_->reload(titles);
    std::weak_ptr<InputFieldListPickerFormItem> weakItem = item;
    QPointer<InputFieldListPickerFormItemCell> cell = this;
    observe(item->selectedItemIndex(), true, [weakItem, cell](const std::optional<int>& index) {
        auto item = weakItem.lock();
        if (!item || !cell) return;
        // The sign is tested before the cast, because a negative index would turn into a huge
        // unsigned number. With three items, 0 to 2 are inside and 3 is not.
        bool inside = index && *index >= 0 && std::size_t(*index) < item->items().size();
        if (inside) {
            item->text()->setValue(item->items()[std::size_t(*index)]->title());
            // After a pick by the user the list already stands on this row, so it is neither
            // selected nor scrolled again. Only an index set from elsewhere moves it.
            if (cell->picker_->selectedRow() != index) cell->picker_->selectRow(*index);
        } else {
            // Nothing chosen is no text, so that a required row is invalid again.
            item->text()->setValue(std::nullopt);
        }
    });
}

// Opening the picker chooses the first entry if no valid one is chosen: with three items an index
// of 5 or null becomes 0, while 2 stays. An empty list has no entry 0, so the index is left as it
// is.
void InputFieldListPickerFormItemCell::onEditingDidBegin() {
    auto item = formItem();
    if (!item || item->items().empty()) return;
    auto index = item->selectedItemIndex()->value();
    bool inside = index && *index >= 0 && std::size_t(*index) < item->items().size();
    if (!inside) item->selectedItemIndex()->setValue(0);
}

}  // namespace velumo
