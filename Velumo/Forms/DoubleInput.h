/*
 * Splits the row into an item that holds no widgets and a cell that can be reused for one item
 * after another. They meet in the item's shared observables: the cell writes the texts, the item
 * answers with message and validity, and the cell listens to the message but not to the validity.
 * Construction already validates both sides, while the cell keeps the message hidden until an edit
 * or validate() has set the trigger flag.
 */
#pragma once

// A row of two text fields side by side (a postal code beside a town, say) that validate separately but report one
// validity and one error message. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Velumo/Forms/InputFieldFormView.h>

namespace velumo {

// One value for each side. It is an aggregate, so a braced list fills it in the order left, right.
template <class Value>
struct Pair {
    Value left;
    Value right;
};

class DoubleInputFieldFormItem final : public FormItem, public InputFormItemProtocol {
public:
    enum class FirstResponder { none, left, right };

    // Both texts, errorMessage and isValid must not be null, since construction uses them at once.
    // The optional pairs may be absent as a whole or empty for one side only.
    DoubleInputFieldFormItem(Pair<TextObservable> text, std::optional<Pair<std::optional<std::string>>> placeholder,
                             TextObservable errorMessage, Pair<InputFieldConfiguration> configuration,
                             Pair<std::vector<ValidationRulePointer>> validationRules,
                             ValidationTrigger validationTrigger, ObservablePointer<bool> isValid,
                             std::optional<Pair<std::shared_ptr<InputFieldFormatting>>> formatter,
                             ObservablePointer<FirstResponder> firstResponder, float textFieldsWidthRatio,
                             std::optional<Pair<std::optional<std::string>>> accessibilityIdentifier);
    ~DoubleInputFieldFormItem() override;

    const Pair<TextObservable>& text() const { return text_; }
    const std::optional<Pair<std::optional<std::string>>>& placeholder() const { return placeholder_; }
    const TextObservable& errorMessage() const override { return errorMessage_; }
    const Pair<InputFieldConfiguration>& configuration() const { return configuration_; }
    const Pair<std::vector<ValidationRulePointer>>& validationRules() const { return validationRules_; }
    ValidationTrigger validationTrigger() const { return validationTrigger_; }
    const ObservablePointer<bool>& isValid() const override { return isValid_; }
    const std::optional<Pair<std::shared_ptr<InputFieldFormatting>>>& formatter() const { return formatter_; }
    const ObservablePointer<FirstResponder>& firstResponder() const { return firstResponder_; }
    float textFieldsWidthRatio() const { return textFieldsWidthRatio_; }
    const std::optional<Pair<std::optional<std::string>>>& accessibilityIdentifier() const {
        return accessibilityIdentifier_;
    }
    bool userDidTriggerValidation() const { return userDidTriggerValidation_; }
    // Setting the flag shows or hides nothing by itself; the cell reads it when a message is next
    // published.
    void setUserDidTriggerValidation(bool triggered) { userDidTriggerValidation_ = triggered; }
    bool isLeftInputValid() const { return isLeftInputValid_; }
    bool isRightInputValid() const { return isRightInputValid_; }

    /// Shows the errors: the left side's, or the right side's when the left one passes.
    void validate() override;

private:
    /// Returns whether the side passed.
    bool validateSide(bool left);

    Pair<TextObservable> text_;
    std::optional<Pair<std::optional<std::string>>> placeholder_;
    TextObservable errorMessage_;
    Pair<InputFieldConfiguration> configuration_;
    Pair<std::vector<ValidationRulePointer>> validationRules_;
    ValidationTrigger validationTrigger_;
    ObservablePointer<bool> isValid_;
    std::optional<Pair<std::shared_ptr<InputFieldFormatting>>> formatter_;
    ObservablePointer<FirstResponder> firstResponder_;
    float textFieldsWidthRatio_;
    std::optional<Pair<std::optional<std::string>>> accessibilityIdentifier_;
    // False at first, so that errors found during construction are not shown before the user has
    // done anything.
    bool userDidTriggerValidation_ = false;
    // Outcome of this side's last run. Both flags start false so that judging one side cannot
    // report the row valid before the other has been judged.
    bool isLeftInputValid_ = false;
    bool isRightInputValid_ = false;
};

class DoubleInputFieldFormItemCell final : public FormTableViewCell<DoubleInputFieldFormItem> {
public:
    explicit DoubleInputFieldFormItemCell(QWidget* parent = nullptr);

    CustomizableTextField* leftTextField() const { return leftTextField_; }
    CustomizableTextField* rightTextField() const { return rightTextField_; }
    ErrorLabel* errorLabel() const { return errorLabel_; }

    void configure(const std::shared_ptr<DoubleInputFieldFormItem>& item) override;
    void prepareForReuse() override;
    bool becomeFirstResponder() override;
    // Returns whether one of the two fields had the focus and gave it up.
    bool resignFirstResponder();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // Adds up the same distances that place() uses, so a change to one needs the same change in
    // the other.
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onEditing(CustomizableTextField* field, ValidationTrigger event);
    void updateError(const std::optional<std::string>& message);
    void place();

    // The content view is the Qt parent of these three widgets and deletes them; the cell only
    // points to them.
    CustomizableTextField* leftTextField_;
    CustomizableTextField* rightTextField_;
    ErrorLabel* errorLabel_;
    // The left field's share of the width between the margins, replaced by the item's value in
    // configure().
    float ratio_ = 0.5f;
};

}  // namespace velumo
