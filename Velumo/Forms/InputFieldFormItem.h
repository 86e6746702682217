#pragma once

// A one-line text row: its text, the rules it runs on every published text, the first failing rule's message and its
// validity, and what its view needs to set up the field. The money, phone, IBAN, date and list rows derive from it.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Velumo/Forms/FormItem.h>
#include <Velumo/Forms/InputFieldConfiguration.h>
#include <Velumo/Forms/InputFieldFormatting.h>
#include <Velumo/Forms/Validation.h>

namespace velumo {

using TextObservable = ObservablePointer<std::optional<std::string>>;

class InputFieldFormItem : public FormItem, public InputFormItemProtocol {
public:
    InputFieldFormItem(TextObservable text, std::optional<std::string> placeholder, TextObservable errorMessage,
                       InputFieldConfiguration configuration, std::optional<double> additionalBottomOffsetFromKeyboard,
                       std::shared_ptr<InputFieldFormatting> formatter,
                       std::vector<ValidationRulePointer> validationRules, ObservablePointer<bool> isFirstResponder,
                       ObservablePointer<bool> isUserInteractionEnabled, ValidationTrigger validationTrigger,
                       ObservablePointer<bool> isValid, std::optional<std::string> accessibilityIdentifier,
                       ObservablePointer<bool> isEnabled, bool isSeparatorHidden);
    ~InputFieldFormItem() override;

    const TextObservable& text() const { return text_; }
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    const TextObservable& errorMessage() const override { return errorMessage_; }
    const InputFieldConfiguration& configuration() const { return configuration_; }
    /// The distance kept between the field and the keyboard.
    std::optional<double> additionalBottomOffsetFromKeyboard() const { return additionalBottomOffsetFromKeyboard_; }
    const std::vector<ValidationRulePointer>& validationRules() const { return validationRules_; }
    /// Drives the field's focus.
    const ObservablePointer<bool>& isFirstResponder() const { return isFirstResponder_; }
    const ObservablePointer<bool>& isUserInteractionEnabled() const { return isUserInteractionEnabled_; }
    ValidationTrigger validationTrigger() const { return validationTrigger_; }
    /// Whether the last validated text passed every rule.
    const ObservablePointer<bool>& isValid() const override { return isValid_; }
    const std::shared_ptr<InputFieldFormatting>& formatter() const { return formatter_; }
    const std::optional<std::string>& accessibilityIdentifier() const { return accessibilityIdentifier_; }

    /// Whether the user asked for validation, by an editing event that matches the trigger or by `validate()`. Only
    /// then does the view show the error. Never reset.
    virtual bool userDidTriggerValidation() const { return userDidTriggerValidation_; }
    virtual void setUserDidTriggerValidation(bool triggered) { userDidTriggerValidation_ = triggered; }

    void validate() override;

private:
    void validate(const std::optional<std::string>& text);

    TextObservable text_;
    std::optional<std::string> placeholder_;
    TextObservable errorMessage_;
    InputFieldConfiguration configuration_;
    std::optional<double> additionalBottomOffsetFromKeyboard_;
    std::vector<ValidationRulePointer> validationRules_;
    ObservablePointer<bool> isFirstResponder_;
    ObservablePointer<bool> isUserInteractionEnabled_;
    ValidationTrigger validationTrigger_;
    ObservablePointer<bool> isValid_;
    std::shared_ptr<InputFieldFormatting> formatter_;
    std::optional<std::string> accessibilityIdentifier_;
    bool userDidTriggerValidation_ = false;
};

}  // namespace velumo
