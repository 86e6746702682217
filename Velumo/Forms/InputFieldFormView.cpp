/*
 * Shows a text row: a field, an error line under it and an optional accessory view, laid out by
 * hand. Configuring the view binds it to the row's observables. An edit is formatted and written
 * to the row's text, whose observers validate it and bring text and error back to the view. The
 * cell learns of height, return key and label changes through callbacks. The IBAN cell adds a
 * suggestion view as the accessory, and a tap on it follows the path of an edit.
 */
#include <Velumo/Forms/InputFieldFormView.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/StyleSheet.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

namespace {

constexpr double fieldHeight = 40;
// With these insets a view 375 wide gives the field 375 - 16 - 16 = 343.
const EdgeInsets defaultInsets{4, 16, -4, -16};
const EdgeInsets defaultErrorInsets{0, 0, 0, 0};
constexpr double defaultSpacing = 6;

// Registers the handler and returns the function that ends the registration. That function holds
// the observable weakly, so it neither keeps it alive nor fails when it is already gone.
template <class Value, class Handler>
std::function<void()> observeFrom(QObject* owner, const ObservablePointer<Value>& observable, Handler&& handler) {
    auto token = observable->addObserver(owner, true, false, std::forward<Handler>(handler));
    return [weak = std::weak_ptr(observable), token] {
        if (auto observable = weak.lock()) observable->removeObserver(token);
    };
}

}  // namespace

void applyEntrySettings(CustomizableTextField& field, const InputFieldConfiguration& configuration) {
    field.setSecureTextEntry(configuration.isSecureTextEntry);
    field.setAlignment(horizontalAlignment(configuration.textAlignment) | Qt::AlignVCenter);
    field.setInputMethodHints(inputMethodHints(configuration));
}

InputFieldFormView::InputFieldFormView(QWidget* parent)
    : View(parent),
      textField_(new CustomizableTextField(this)),
      errorContainer_(new QWidget(this)),
      errorLabel_(new ErrorLabel(errorContainer_)) {
    textField_->setBorderWidth(1);
    // Hidden before the first layout, because place() and heightForWidth() count the error only
    // while its container is not hidden.
    errorContainer_->hide();
    applyLayout(std::nullopt);
    // The callbacks capture this view directly; the field is its child and is destroyed with it.
    textField_->onEditingChanged = [this] { onEditingChanged(); };
    textField_->onEditingDidEnd = [this] { onEditingDidEnd(); };
    textField_->shouldChangeCharacters = [this](TextRange range, std::string_view replacement) {
        return textField(*textField_, range, replacement);
    };
    textField_->onShouldReturn = [this] { return textFieldShouldReturn(*textField_); };
}

bool InputFieldFormView::textField(CustomizableTextField& field, TextRange range, std::string_view replacement) {
    // Without a formatter every change is let through.
    return !formattingHandler_ || formattingHandler_->textField(field, range, replacement);
}

bool InputFieldFormView::textFieldShouldReturn(CustomizableTextField&) {
    const auto& handler = onTextFieldShouldReturn();
    // Without a handler the return key is accepted.
    return !handler || handler();
}

// Binds the view to a row. The bindings are appended to those already there, so unbind() has to
// run before another row is configured, or the former row would go on driving this view.
void InputFieldFormView::configure(const std::shared_ptr<InputFieldFormItem>& item) {
    // Stored before the bindings are made, since updateError() and the focus methods read it.
    formItem_ = item;
    const auto& configuration = item->configuration();
    textField_->setNormalBackgroundColor(configuration.inputFieldBackgroundColor);
    textField_->setObjectName(QString::fromStdString(item->accessibilityIdentifier().value_or("")));
    textField_->setPlaceholder(item->placeholder());
    setAdditionalBottomOffsetFromKeyboard(textField_, item->additionalBottomOffsetFromKeyboard());
    // Before the text arrives, so that a secret never becomes the label.
    textField_->setSecureTextEntry(configuration.isSecureTextEntry);
    // Null for a row without a formatter as well as for one with another kind, so both skip the
    // step for refused keystrokes.
    auto* money = dynamic_cast<MoneyInputFieldFormatting*>(item->formatter().get());
    // This also closes the loop of an edit: onEditingChanged() writes the formatted text to the
    // row, and this handler puts it into the field.
    bindings_.push_back(observeFrom(this, item->text(), [this, money](const std::optional<std::string>& text) {
        textField_->setText(text);
        // A refused keystroke goes back to what the field shows now, also when the host put it there.
        if (money) money->setPreviousText(text);
        refreshAccessibilityLabel();
    }));
    std::weak_ptr<InputFieldFormItem> weakItem = item;
    bindings_.push_back(observeFrom(this, item->errorMessage(),
                                    [this](const std::optional<std::string>& message) { updateError(message); }));
    // Focus runs both ways: the observable moves it, and the two methods called here write the
    // observable back. They write only when the value differs, which ends the loop.
    bindings_.push_back(observeFrom(this, item->isFirstResponder(),
                                    [this](bool first) { first ? becomeFirstResponder() : resignFirstResponder(); }));
    bindings_.push_back(observeFrom(this, item->isUserInteractionEnabled(),
                                    [this](bool enabled) { setUserInteractionEnabled(enabled); }));
    applyEntrySettings(*textField_, configuration);
    formattingHandler_ = item->formatter();
    // A recycled view must not keep the spacing of the row it showed before.
    applyLayout(configuration.layoutAdjustments);
    refreshAccessibilityLabel();
}

void InputFieldFormView::unbind() {
    textField_->setText(std::nullopt);
    errorLabel_->clear();
    // The list is emptied before the first registration ends, so becomeFirstResponder() sees an
    // unbound view even if ending one calls back into it. The row pointer is not cleared here.
    auto bindings = std::move(bindings_);
    bindings_.clear();
    for (auto& end : bindings)
        end();
}

bool InputFieldFormView::becomeFirstResponder() {
    if (!formItem_) formsFatal("An input view without a row cannot take the focus");
    const auto item = formItem_;
    textField_->setFocus(Qt::OtherFocusReason);
    // In a window that is not active, hasFocus() is false even though the window has already
    // chosen this field, so its focus widget is asked as well.
    bool focused = textField_->hasFocus() || textField_->window()->focusWidget() == textField_;
    // Taking the focus can start editing, whose handlers may take the row out of the form and this view off it.
    if (formItem_ != item || bindings_.empty()) return false;
    if (!item->isFirstResponder()->value()) item->isFirstResponder()->setValue(true);
    return focused;
}

bool InputFieldFormView::resignFirstResponder() {
    if (!formItem_) formsFatal("An input view without a row cannot give up the focus");
    bool had = textField_->hasFocus();
    if (had) textField_->clearFocus();
    // The row is tested again because clearing the focus can end the editing, and a handler of
    // that may take the row away.
    if (formItem_ && formItem_->isFirstResponder()->value()) formItem_->isFirstResponder()->setValue(false);
    return true;
}

// Puts a view under the field and the error, or removes it when null is passed. The former view is
// only hidden and remains a child, so it can be set again. The cell is not told of the new height;
// the caller does that through onHeightChange().
void InputFieldFormView::setAccessoryRow(QWidget* view) {
    if (accessoryRow_ == view) return;
    if (accessoryRow_) accessoryRow_->hide();
    accessoryRow_ = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    place(width());
    updateGeometry();
}

// For an accessory that stays but measures differently, since setAccessoryRow() returns at once
// when given the same view.
void InputFieldFormView::accessoryRowHeightChanged() {
    place(width());
    updateGeometry();
}

void InputFieldFormView::onEditingChanged() {
    auto item = formItem_;
    if (!item) formsFatal("An input view without a row cannot be edited");
    // The flag precedes the text: setting the text validates it at once, and updateError() needs
    // the flag to decide whether the error shows.
    if (item->validationTrigger() != ValidationTrigger::editingDidEnd) item->setUserDidTriggerValidation(true);
    auto text =
        formattingHandler_ ? formattingHandler_->formatTextOnEditingChanged(textField_->text()) : textField_->text();
    item->text()->setValue(text);
}

void InputFieldFormView::onEditingDidEnd() {
    auto item = formItem_;
    if (!item) return;  // a recycled view loses the focus after its row left
    // With the trigger editingChanged the flag is left alone here, but the text is still
    // formatted, published and validated.
    if (item->validationTrigger() != ValidationTrigger::editingChanged) item->setUserDidTriggerValidation(true);
    auto text =
        formattingHandler_ ? formattingHandler_->formatTextOnEditingDidEnd(textField_->text()) : textField_->text();
    item->text()->setValue(text);
}

void InputFieldFormView::updateError(const std::optional<std::string>& message) {
    // A message shows only if it has text and the user has triggered validation. The empty message
    // of IBANValidationRule for a wrong length thus hides the error while the row stays invalid.
    bool hidden = !message || message->empty() || !formItem_ || !formItem_->userDidTriggerValidation();
    auto current = errorLabel_->text();
    bool sameText = message ? current == QString::fromStdString(*message) : current.isEmpty();
    // Without a change there is no new layout, and the cell is not asked to measure again at every
    // keystroke.
    if (sameText && errorContainer_->isHidden() == hidden) return;
    errorLabel_->setText(message ? QString::fromStdString(*message) : QString());
    errorContainer_->setHidden(hidden);
    // Comes after the label's text and the container's visibility, both of which decide the
    // measured height.
    place(width());
    updateGeometry();
    refreshAccessibilityLabel();
    // Called last, so that whoever measures the row now gets the new height.
    if (const auto& changed = onHeightChange()) changed();
}

void InputFieldFormView::refreshAccessibilityLabel() {
    const auto& onAccessibilityLabelChange = this->onAccessibilityLabelChange();
    if (!onAccessibilityLabelChange) return;
    // An error takes precedence over the text, also in a secure field.
    if (!errorLabel_->text().isEmpty()) return onAccessibilityLabelChange(errorLabel_->text().toStdString());
    // A secret that is typed never becomes a label that is read out.
    if (textField_->isSecureTextEntry()) return onAccessibilityLabelChange(std::nullopt);
    onAccessibilityLabelChange(textField_->text());
}

void InputFieldFormView::applyLayout(const std::optional<InputFieldConfiguration::LayoutAdjustments>& adjustments) {
    insets_ = adjustments ? EdgeInsets{adjustments->insets.top, adjustments->insets.left, adjustments->insets.bottom,
                                       adjustments->insets.right}
                          : defaultInsets;
    errorInsets_ = adjustments ? adjustments->errorInsets : defaultErrorInsets;
    // The spacing serves twice: above the error and above the accessory view.
    spacing_ = adjustments ? adjustments->errorSpacing : defaultSpacing;
    textField_->setBorderWidth(adjustments ? adjustments->borderWidth : 1);
    place(width());
    updateGeometry();
}

QSize InputFieldFormView::sizeHint() const {
    // Before the view has a width, 375 stands in, so that the height can be worked out at all.
    return QSize(375, heightForWidth(width() > 0 ? width() : 375));
}

// Must add up the same parts as place(), or the content is cut off or leaves a gap. With the
// default insets, a width of 375 and an error label 18 high: 4 + 40 = 44, plus 6 + 18 = 68, minus
// the bottom inset of -4 = 72.
int InputFieldFormView::heightForWidth(int width) const {
    // Constants as constraints take them: trailing and bottom are negative inwards.
    double stackWidth = width - insets_.left + insets_.right;
    double height = insets_.top + fieldHeight;
    if (!errorContainer_->isHidden()) {
        // At least 1, so that insets wider than the view do not ask the label for its height at a
        // negative width.
        double labelWidth = std::max(1.0, stackWidth - errorInsets_.left + errorInsets_.right);
        height += spacing_ + errorInsets_.top + errorLabel_->heightForWidth(int(labelWidth)) - errorInsets_.bottom;
    }
    if (accessoryRow_) {
        height += spacing_ + (accessoryRow_->hasHeightForWidth() ? accessoryRow_->heightForWidth(int(stackWidth))
                                                                 : accessoryRow_->sizeHint().height());
    }
    // Rounded up, so that a fraction does not cost the last line a pixel.
    return int(std::ceil(height - insets_.bottom));
}

void InputFieldFormView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    place(event->size().width());
}

// Lays the parts out from top to bottom, with y as the lower edge of what is placed so far. In the
// example of heightForWidth() the field lies at 4, the error at 50, and an accessory view would
// start at 68 + 6 = 74.
void InputFieldFormView::place(int width) {
    double left = insets_.left;
    double stackWidth = width - insets_.left + insets_.right;
    double y = insets_.top;
    textField_->setGeometry(int(left), int(y), int(stackWidth), int(fieldHeight));
    y += fieldHeight;
    if (!errorContainer_->isHidden()) {
        double labelWidth = std::max(1.0, stackWidth - errorInsets_.left + errorInsets_.right);
        int labelHeight = errorLabel_->heightForWidth(int(labelWidth));
        double containerHeight = errorInsets_.top + labelHeight - errorInsets_.bottom;
        errorContainer_->setGeometry(int(left), int(y + spacing_), int(stackWidth), int(std::ceil(containerHeight)));
        // Relative to the container, which is the label's parent, so the stack's left edge and y
        // do not enter.
        errorLabel_->setGeometry(int(errorInsets_.left), int(errorInsets_.top), int(labelWidth), labelHeight);
        y += spacing_ + containerHeight;
    }
    if (accessoryRow_) {
        int height = accessoryRow_->hasHeightForWidth() ? accessoryRow_->heightForWidth(int(stackWidth))
                                                        : accessoryRow_->sizeHint().height();
        accessoryRow_->setGeometry(int(left), int(y + spacing_), int(stackWidth), height);
    }
}

// Puts the view into a cell and connects its callbacks to the cell's delegate. The cell must be an
// AnyFormTableViewCell, because the casts below are not checked at run time.
void installInputFieldView(TableViewCell& cell, InputFieldFormView& view,
                           std::function<std::shared_ptr<FormItem>()> currentItem) {
    cell.setSelectionStyle(TableViewCellSelectionStyle::none);
    auto* layout = new QVBoxLayout(cell.contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&view);
    // The callbacks are stored in the view, so they hold the cell by a pointer that turns null
    // when the cell is destroyed.
    QPointer<TableViewCell> weakCell = &cell;
    view.setOnHeightChange([weakCell] {
        if (!weakCell) return;
        if (auto* delegate = static_cast<AnyFormTableViewCell*>(weakCell.data())->delegate()) {
            delegate->updateHeight(*weakCell);
        }
    });
    view.setOnTextFieldShouldReturn([weakCell, currentItem] {
        if (!weakCell) return false;
        auto* delegate = static_cast<AnyFormTableViewCell*>(weakCell.data())->delegate();
        // Asked for at each press of the return key, since a reused cell shows another row by
        // then. Without a delegate or a row the answer is false.
        auto item = currentItem();
        return delegate && item ? delegate->moveToNextInput(*item) : false;
    });
    view.setOnAccessibilityLabelChange([weakCell](const std::optional<std::string>& label) {
        if (weakCell) weakCell->setAccessibleName(label ? QString::fromStdString(*label) : QString());
    });
}

SuggestedIBANView::SuggestedIBANView(QWidget* parent)
    : View(parent),
      titleLabel_(new QLabel(this)),
      ibanLabel_(new QLabel(this)),
      selectIbanButton_(new QPushButton(this)) {
    // A tap takes the suggestion without taking the focus: the field being edited goes on.
    selectIbanButton_->setFocusPolicy(Qt::TabFocus);
    // Has to precede zenopBlack() and the brand colour further down, which come from the palette.
    requireColorPalette();
    titleLabel_->setFont(zenopRegularFont(13));
    // Plain text keeps QLabel from interpreting a title that looks like markup as rich text.
    titleLabel_->setTextFormat(Qt::PlainText);
    ibanLabel_->setFont(zenopLightFont(15));
    ibanLabel_->setTextFormat(Qt::PlainText);
    // The longest numbers do not fit beside the button: they go on to a second line rather than lose their end.
    ibanLabel_->setWordWrap(true);
    auto palette = ibanLabel_->palette();
    palette.setColor(QPalette::WindowText, zenopBlack());
    ibanLabel_->setPalette(palette);
    titleLabel_->setPalette(palette);
    ibanLabel_->setObjectName("recentlyUsedIban");
    selectIbanButton_->setFlat(true);
    selectIbanButton_->setFont(zenopMediumFont(15));
    // The colour is written into the style sheet here once; a later change of the palette does not
    // reach this button by itself.
    selectIbanButton_->setStyleSheet(
        QString("QPushButton { color: %1; border: none; }")
            .arg(styleSheetColor(ColorPalette::current().brandColors()->brandInteractive())));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(titleLabel_);
    auto* row = new QHBoxLayout();
    // The stretch gives the label all the width that the button leaves over.
    row->addWidget(ibanLabel_, 1);
    row->addWidget(selectIbanButton_);
    layout->addLayout(row);
    QObject::connect(selectIbanButton_, &QPushButton::clicked, this, [this] { selectIbanButtonTapped(); });
}

void SuggestedIBANView::selectIbanButtonTapped() {
    if (onSelectedIBAN) onSelectedIBAN();
}

IBANInputFieldFormItemCell::IBANInputFieldFormItemCell(QWidget* parent) : InputFieldFormItemCell(parent) {}

SuggestedIBANView* IBANInputFieldFormItemCell::suggestedIBANView() {
    // Created on first use and then kept for the life of the cell. It starts hidden, and
    // setAccessoryRow() shows it.
    if (!suggestedIBANView_) {
        suggestedIBANView_ = new SuggestedIBANView(inputFieldView());
        suggestedIBANView_->hide();
        QPointer<IBANInputFieldFormItemCell> weakCell = this;
        suggestedIBANView_->onSelectedIBAN = [weakCell] {
            if (!weakCell || !weakCell->formItem()) return;
            // Read at the tap and not captured, so the suggestion of the row shown now is taken,
            // and nothing happens if it has gone.
            auto suggestion = weakCell->formItem()->suggestedIBAN()->value();
            if (!suggestion) return;
            weakCell->inputFieldView()->textField()->setText(suggestion);
            // Setting the text is followed by an editing change, so that the suggestion is
            // formatted, published and validated like typed text.
            weakCell->inputFieldView()->textField()->sendEditingChanged();
        };
    }
    return suggestedIBANView_;
}

void IBANInputFieldFormItemCell::configure(const std::shared_ptr<IBANInputFieldFormItem>& item) {
    // The base step comes first, since it binds the row on which the suggestion's tap handler
    // relies.
    InputFieldFormItemCell::configure(item);
    // Each row brings its own titles; a recycled cell must not show those of the first.
    auto* view = suggestedIBANView();
    view->titleLabel()->setText(QString::fromStdString(item->ibanConfiguration().recentlyUsedTitle));
    view->selectIbanButton()->setText(QString::fromStdString(item->ibanConfiguration().selectIbanTitle));
    QPointer<IBANInputFieldFormItemCell> weakCell = this;
    ibanObservationToken_ = item->suggestedIBAN()->addObserver(this, false, false, [weakCell](const auto& value) {
        if (weakCell) weakCell->updateSuggestion(value);
    });
    observedSuggestion_ = item->suggestedIBAN();
    // Applied by hand for the value the row already has; this also removes a suggestion left over
    // from the row before.
    updateSuggestion(item->suggestedIBAN()->value());
}

void IBANInputFieldFormItemCell::prepareForReuse() {
    // Before the base step clears the row, so that the old row's suggestion stops driving this cell.
    if (auto observed = observedSuggestion_.lock(); observed && ibanObservationToken_) {
        observed->removeObserver(*ibanObservationToken_);
    }
    InputFieldFormItemCell::prepareForReuse();
}

// Covers four cases: a suggestion appears, replaces another, goes away, or was absent already,
// when nothing happens. The height is reported only when it may have changed.
void IBANInputFieldFormItemCell::updateSuggestion(const std::optional<std::string>& suggestion) {
    auto* view = suggestedIBANView();
    auto* input = inputFieldView();
    if (suggestion) {
        auto* label = view->ibanLabel();
        // Measured before the new text is set, at the label's present width; afterwards the old
        // height could no longer be compared.
        int heightBefore = label->heightForWidth(label->width());
        label->setText(QString::fromStdString(DefaultIBANFieldFormatter().format(*suggestion)));
        if (input->accessoryRow() == view) {
            // A number that takes another count of lines than the one before changes the row's height.
            if (label->heightForWidth(label->width()) == heightBefore) return;
            // The row of the label and the button keeps the height it measured for the old text until told.
            for (auto* layout : view->findChildren<QLayout*>())
                layout->invalidate();
            input->accessoryRowHeightChanged();
            if (const auto& changed = input->onHeightChange()) changed();
            return;
        }
        input->setAccessoryRow(view);
        if (const auto& changed = input->onHeightChange()) changed();
    } else if (input->accessoryRow() == view) {
        // Only hides the suggestion view, so that the next suggestion can use it again.
        input->setAccessoryRow(nullptr);
        if (const auto& changed = input->onHeightChange()) changed();
    }
}

}  // namespace velumo
