/*
 * Joins two text fields into one form row: the item keeps and judges the values, the cell shows
 * and edits them. An edit goes from a field through onEditing, which formats the text and stores
 * it in that side's observable; the item's own observer then runs the side's rules and publishes
 * message and validity. The cell observes the same texts, the message and the wanted focus, so
 * changes made elsewhere reach the widgets too. The rules run on every text change, but the
 * message is shown only once userDidTriggerValidation is set.
 */
#include <Velumo/Forms/DoubleInput.h>

#include <QPointer>
#include <QResizeEvent>

namespace velumo {

namespace {

constexpr int fieldHeight = 40;
constexpr int margin = 16;
constexpr int spacing = 8;

}  // namespace

DoubleInputFieldFormItem::DoubleInputFieldFormItem(
    Pair<TextObservable> text, std::optional<Pair<std::optional<std::string>>> placeholder, TextObservable errorMessage,
    Pair<InputFieldConfiguration> configuration, Pair<std::vector<ValidationRulePointer>> validationRules,
    ValidationTrigger validationTrigger, ObservablePointer<bool> isValid,
    std::optional<Pair<std::shared_ptr<InputFieldFormatting>>> formatter,
    ObservablePointer<FirstResponder> firstResponder, float textFieldsWidthRatio,
    std::optional<Pair<std::optional<std::string>>> accessibilityIdentifier)
    : FormItem(Observable<bool>::make(true), true, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      text_(std::move(text)),
      placeholder_(std::move(placeholder)),
      errorMessage_(std::move(errorMessage)),
      configuration_(std::move(configuration)),
      validationRules_(std::move(validationRules)),
      validationTrigger_(validationTrigger),
      isValid_(std::move(isValid)),
      formatter_(std::move(formatter)),
      firstResponder_(std::move(firstResponder)),
      textFieldsWidthRatio_(textFieldsWidthRatio),
      accessibilityIdentifier_(std::move(accessibilityIdentifier)) {
    // Judges this side whenever its text changes, and the direct call after it judges the starting
    // text. At that point the right side's flag is still false, so isValid can become true only
    // with the second direct call below.
    text_.left->addObserver(this, [this](const std::optional<std::string>&) { validateSide(true); });
    validateSide(true);
    text_.right->addObserver(this, [this](const std::optional<std::string>&) { validateSide(false); });
    validateSide(false);
}

DoubleInputFieldFormItem::~DoubleInputFieldFormItem() = default;

void DoubleInputFieldFormItem::validate() {
    // Set before the rules run, because the message they publish reaches updateError, which reads
    // this flag to decide whether the label shows.
    userDidTriggerValidation_ = true;
    // The right side's error would otherwise stay unshown, and be erased, while the left one passes.
    if (validateSide(true)) validateSide(false);
}

// Runs one side's rules in order and stops at the first failure, so the earliest broken rule
// supplies the message. A side without rules passes. The row is valid only when both sides are: if
// the left side passes while isRightInputValid_ is false, isValid still gets false.
bool DoubleInputFieldFormItem::validateSide(bool left) {
    auto value = (left ? text_.left : text_.right)->value();
    bool& sideValid = left ? isLeftInputValid_ : isRightInputValid_;
    // A copy, because it is read after the message has been published, when the row may already be
    // gone. sideValid refers into the row and is therefore written before anything is published.
    bool otherValid = left ? isRightInputValid_ : isLeftInputValid_;
    // A handler of the message may let go of this row; the validity must still be published.
    auto errorMessage = errorMessage_;
    auto isValid = isValid_;
    for (const auto& rule : left ? validationRules_.left : validationRules_.right) {
        auto result = rule->validate(value);
        if (!result) {
            sideValid = false;
            // The message first, so that an observer of the validity reads the current one.
            errorMessage->setValue(result.error()->message());
            isValid->setValue(false);
            return false;
        }
    }
    sideValid = true;
    errorMessage->setValue(std::nullopt);
    isValid->setValue(otherValid);
    return true;
}

DoubleInputFieldFormItemCell::DoubleInputFieldFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      leftTextField_(new CustomizableTextField(contentView())),
      rightTextField_(new CustomizableTextField(contentView())),
      errorLabel_(new ErrorLabel(contentView())) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    errorLabel_->hide();
    for (auto* field : {leftTextField_, rightTextField_}) {
        field->setBorderWidth(1);
        field->onEditingChanged = [this, field] { onEditing(field, ValidationTrigger::editingChanged); };
        field->onEditingDidEnd = [this, field] { onEditing(field, ValidationTrigger::editingDidEnd); };
        // Lets this side's formatter refuse a replacement. Without an item, a formatter pair or a
        // formatter for this side, the change is accepted.
        field->shouldChangeCharacters = [this, field](TextRange range, std::string_view replacement) {
            auto item = formItem();
            if (!item || !item->formatter()) return true;
            const auto& formatter = field == leftTextField_ ? item->formatter()->left : item->formatter()->right;
            return !formatter || formatter->textField(*field, range, replacement);
        };
    }
    leftTextField_->onShouldReturn = [this] {
        rightTextField_->setFocus(Qt::TabFocusReason);
        return false;
    };
    rightTextField_->onShouldReturn = [this] {
        // The this-> is needed: in its own initialiser the name delegate already means the local
        // variable.
        auto* delegate = this->delegate();
        if (!delegate || !formItem()) return false;
        return delegate->moveToNextInput(*formItem());
    };
}

void DoubleInputFieldFormItemCell::configure(const std::shared_ptr<DoubleInputFieldFormItem>& item) {
    FormTableViewCell::configure(item);
    for (bool left : {true, false}) {
        auto* field = left ? leftTextField_ : rightTextField_;
        const auto& configuration = left ? item->configuration().left : item->configuration().right;
        field->setNormalBackgroundColor(configuration.inputFieldBackgroundColor);
        std::optional<std::string> identifier, placeholder;
        if (item->accessibilityIdentifier()) {
            identifier = left ? item->accessibilityIdentifier()->left : item->accessibilityIdentifier()->right;
        }
        if (item->placeholder()) placeholder = left ? item->placeholder()->left : item->placeholder()->right;
        field->setObjectName(QString::fromStdString(identifier.value_or("")));
        field->setPlaceholder(placeholder);
        // All of the side's entry settings, so that a reused cell keeps nothing of the row before.
        applyEntrySettings(*field, configuration);
    }
    ratio_ = item->textFieldsWidthRatio();
    // Needed even when the cell keeps its size: a reused cell may get another ratio without any
    // resize event following.
    place();
    // A guarded pointer, which turns null when the cell is destroyed, so that a change published
    // later does nothing.
    QPointer<DoubleInputFieldFormItemCell> cell = this;
    observe(item->text().left, true, [cell](const std::optional<std::string>& text) {
        if (cell) cell->leftTextField_->setText(text);
    });
    observe(item->text().right, true, [cell](const std::optional<std::string>& text) {
        if (cell) cell->rightTextField_->setText(text);
    });
    observe(item->errorMessage(), true, [cell](const std::optional<std::string>& message) {
        if (cell) cell->updateError(message);
    });
    observe(item->firstResponder(), true, [cell](DoubleInputFieldFormItem::FirstResponder responder) {
        if (!cell) return;
        using Responder = DoubleInputFieldFormItem::FirstResponder;
        if (responder == Responder::left && !cell->leftTextField_->hasFocus()) cell->leftTextField_->setFocus();
        if (responder == Responder::right && !cell->rightTextField_->hasFocus()) cell->rightTextField_->setFocus();
        if (responder == Responder::none) cell->resignFirstResponder();
    });
}

void DoubleInputFieldFormItemCell::prepareForReuse() {
    leftTextField_->setText(std::nullopt);
    rightTextField_->setText(std::nullopt);
    FormTableViewCell::prepareForReuse();
    errorLabel_->clear();
}

// Picks the right field only when the left one has the focus; otherwise, even when the right one
// has it, the left field gets it. Coming from another row, as in FormController::moveToNextInput,
// the focus lands on the left.
bool DoubleInputFieldFormItemCell::becomeFirstResponder() {
    (leftTextField_->hasFocus() ? rightTextField_ : leftTextField_)->setFocus(Qt::OtherFocusReason);
    return true;
}

bool DoubleInputFieldFormItemCell::resignFirstResponder() {
    for (auto* field : {leftTextField_, rightTextField_}) {
        if (field->hasFocus()) {
            field->clearFocus();
            return true;
        }
    }
    return false;
}

void DoubleInputFieldFormItemCell::onEditing(CustomizableTextField* field, ValidationTrigger event) {
    auto item = formItem();
    if (!item) return;
    // Must come before setValue below, which runs the rules and with them updateError. With the
    // trigger editingDidEnd, for example, typing already stores and validates the text, but only
    // the end of editing sets the flag.
    if (item->validationTrigger() == event || item->validationTrigger() == ValidationTrigger::anyInteraction) {
        item->setUserDidTriggerValidation(true);
    }
    bool left = field == leftTextField_;
    std::shared_ptr<InputFieldFormatting> formatter;
    if (item->formatter()) formatter = left ? item->formatter()->left : item->formatter()->right;
    auto text = field->text();
    if (formatter) {
        auto formatted = event == ValidationTrigger::editingChanged ? formatter->formatTextOnEditingChanged(text)
                                                                    : formatter->formatTextOnEditingDidEnd(text);
        // A formatter that returns nothing leaves the field's text as it is.
        if (formatted) text = formatted;
    }
    (left ? item->text().left : item->text().right)->setValue(text);
}

void DoubleInputFieldFormItemCell::updateError(const std::optional<std::string>& message) {
    auto item = formItem();
    bool hidden = !message || message->empty() || !item || !item->userDidTriggerValidation();
    bool sameText = message ? errorLabel_->text() == QString::fromStdString(*message) : errorLabel_->text().isEmpty();
    // Stops when nothing visible would change, which spares measuring the row again. Visibility
    // counts as well as text: the same message must still appear once validation has been
    // triggered.
    if (sameText && errorLabel_->isHidden() == hidden) return;
    errorLabel_->setText(QString::fromStdString(message.value_or("")));
    errorLabel_->setHidden(hidden);
    // The label's height depends on its new text, so it is placed again before the table is asked
    // to measure the row.
    place();
    updateGeometry();
    if (auto* delegate = this->delegate()) delegate->updateHeight(*this);
}

QSize DoubleInputFieldFormItemCell::sizeHint() const {
    return QSize(375, heightForWidth(width() > 0 ? width() : 375));
}

// Without an error the height is 4 + 40 + 4 = 48. A label adds a gap of 6 and its own height,
// measured between the margins: in a 375 wide cell it is measured at 343, and if it needs 16 the
// result is 70.
int DoubleInputFieldFormItemCell::heightForWidth(int width) const {
    int height = 4 + fieldHeight + 4;
    // Asks isHidden() because isVisible() is also false while a parent is not shown, and the label
    // would then be missing from an early measurement.
    if (!errorLabel_->isHidden()) height += 6 + errorLabel_->heightForWidth(width - 2 * margin);
    return height;
}

void DoubleInputFieldFormItemCell::resizeEvent(QResizeEvent* event) {
    FormTableViewCell::resizeEvent(event);
    place();
}

// The ratio applies to the width between the margins, and the gap comes out of the right field's
// share. At width 375 and ratio 0.5 the container is 343 and the left field 171; the right one
// starts at 16 + 171 + 8 = 195 and is 343 - 171 - 8 = 164 wide.
void DoubleInputFieldFormItemCell::place() {
    int container = contentView()->width() - 2 * margin;
    int leftWidth = int(container * ratio_);
    leftTextField_->setGeometry(margin, 4, leftWidth, fieldHeight);
    // A ratio near 1 leaves no room for the gap: at exactly 1 the remainder is -8, which becomes
    // 0.
    rightTextField_->setGeometry(margin + leftWidth + spacing, 4, std::max(0, container - leftWidth - spacing),
                                 fieldHeight);
    errorLabel_->setGeometry(margin, 4 + fieldHeight + 6, container, errorLabel_->heightForWidth(container));
}

}  // namespace velumo
