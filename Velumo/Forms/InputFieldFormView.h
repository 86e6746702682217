#pragma once

// A text row on screen: its field above its error label, bound to the row's observables. Edits run the row's
// formatter and become the row's text; the error shows once the user triggered validation. The cells of the text,
// money, phone and IBAN rows host one. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPushButton>

#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Forms/IBANInput.h>
#include <Velumo/Forms/InputFieldFormItem.h>
#include <Velumo/Forms/Keyboard.h>
#include <Velumo/Forms/MoneyInput.h>
#include <Velumo/Forms/PhoneNumberInput.h>
#include <Velumo/Forms/TextField.h>
#include <Velumo/Kit/View.h>

namespace velumo {

/// Gives a field the entry settings of a configuration: secure entry, alignment and the kind of keyboard.
void applyEntrySettings(CustomizableTextField& field, const InputFieldConfiguration& configuration);

class InputFieldFormView : public View {
public:
    explicit InputFieldFormView(QWidget* parent = nullptr);

    ErrorLabel* errorLabel() const { return errorLabel_; }
    bool isErrorShown() const { return !errorContainer_->isHidden(); }

    // A host's subclass may override these; the view and its cell reach them through here.
    virtual CustomizableTextField* textField() const { return textField_; }
    virtual const std::shared_ptr<InputFieldFormItem>& formItem() const { return formItem_; }
    /// Called after the error's text or visibility changed, and by the IBAN cell after it changed what it shows.
    virtual const std::function<void()>& onHeightChange() const { return onHeightChange_; }
    virtual void setOnHeightChange(std::function<void()> handler) { onHeightChange_ = std::move(handler); }
    /// Given the text that serves as the accessibility label.
    virtual const std::function<void(const std::optional<std::string>&)>& onAccessibilityLabelChange() const {
        return onAccessibilityLabelChange_;
    }
    virtual void setOnAccessibilityLabelChange(std::function<void(const std::optional<std::string>&)> handler) {
        onAccessibilityLabelChange_ = std::move(handler);
    }
    /// Consulted when the user presses return: true lets the field give up the focus.
    virtual const std::function<bool()>& onTextFieldShouldReturn() const { return onTextFieldShouldReturn_; }
    virtual void setOnTextFieldShouldReturn(std::function<bool()> handler) {
        onTextFieldShouldReturn_ = std::move(handler);
    }
    virtual void configure(const std::shared_ptr<InputFieldFormItem>& item);
    /// Ends the bindings; the cell calls it before it shows another row.
    virtual void unbind();
    /// Whether an edit of the field goes through, as the row's formatter decides. A subclass that overrides it brings
    /// the field's accessor of the same name back with a using-declaration.
    virtual bool textField(CustomizableTextField& field, TextRange range, std::string_view replacement);
    virtual bool textFieldShouldReturn(CustomizableTextField& field);
    virtual void onEditingChanged();
    virtual void onEditingDidEnd();

    bool becomeFirstResponder();
    bool resignFirstResponder();

    /// A view below the field and its error, such as the IBAN suggestion; null removes it.
    void setAccessoryRow(QWidget* view);
    QWidget* accessoryRow() const { return accessoryRow_; }
    /// Lays the accessory row out anew after its content took another height.
    void accessoryRowHeightChanged();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateError(const std::optional<std::string>& message);
    void refreshAccessibilityLabel();
    void applyLayout(const std::optional<InputFieldConfiguration::LayoutAdjustments>& adjustments);
    void place(int width);

    CustomizableTextField* textField_;
    QWidget* errorContainer_;
    ErrorLabel* errorLabel_;
    QWidget* accessoryRow_ = nullptr;
    std::shared_ptr<InputFieldFormItem> formItem_;
    std::shared_ptr<InputFieldFormatting> formattingHandler_;
    std::vector<std::function<void()>> bindings_;
    std::function<void()> onHeightChange_;
    std::function<void(const std::optional<std::string>&)> onAccessibilityLabelChange_;
    std::function<bool()> onTextFieldShouldReturn_;
    EdgeInsets insets_;
    EdgeInsets errorInsets_;
    double spacing_ = 6;
};

/// The cell of a text row of any of the text kinds.
template <class Item>
class InputFieldFormItemCell : public FormTableViewCell<Item> {
public:
    explicit InputFieldFormItemCell(QWidget* parent = nullptr);

    InputFieldFormView* inputFieldView() const { return inputFieldView_; }

    void configure(const std::shared_ptr<Item>& item) override {
        FormTableViewCell<Item>::configure(item);
        inputFieldView_->configure(item);
    }
    void prepareForReuse() override {
        inputFieldView_->unbind();
        FormTableViewCell<Item>::prepareForReuse();
    }
    bool becomeFirstResponder() override { return inputFieldView_->becomeFirstResponder(); }
    bool resignFirstResponder() { return inputFieldView_->resignFirstResponder(); }

private:
    InputFieldFormView* inputFieldView_;
};

/// Hosts an input view in a cell; shared by the cells of every text kind.
void installInputFieldView(TableViewCell& cell, InputFieldFormView& view,
                           std::function<std::shared_ptr<FormItem>()> currentItem);

template <class Item>
InputFieldFormItemCell<Item>::InputFieldFormItemCell(QWidget* parent)
    : FormTableViewCell<Item>(parent), inputFieldView_(new InputFieldFormView()) {
    installInputFieldView(*this, *inputFieldView_, [this] { return this->anyFormItem(); });
}

using MoneyInputFieldFormItemCell = InputFieldFormItemCell<MoneyInputFieldFormItem>;
using PhoneNumberInputFieldFormItemCell = InputFieldFormItemCell<PhoneNumberInputFieldFormItem>;

/// The suggested IBAN below the field, with a button that takes it over.
class SuggestedIBANView : public View {
public:
    explicit SuggestedIBANView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* ibanLabel() const { return ibanLabel_; }
    QPushButton* selectIbanButton() const { return selectIbanButton_; }
    std::function<void()> onSelectedIBAN;

    void selectIbanButtonTapped();

private:
    QLabel* titleLabel_;
    QLabel* ibanLabel_;
    QPushButton* selectIbanButton_;
};

class IBANInputFieldFormItemCell final : public InputFieldFormItemCell<IBANInputFieldFormItem> {
public:
    explicit IBANInputFieldFormItemCell(QWidget* parent = nullptr);

    SuggestedIBANView* suggestedIBANView();
    void configure(const std::shared_ptr<IBANInputFieldFormItem>& item) override;
    void prepareForReuse() override;

private:
    void updateSuggestion(const std::optional<std::string>& suggestion);

    std::optional<std::string> ibanObservationToken_;
    std::weak_ptr<Observable<std::optional<std::string>>> observedSuggestion_;
    SuggestedIBANView* suggestedIBANView_ = nullptr;
};

}  // namespace velumo
