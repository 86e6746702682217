#pragma once

// The phone row: the field shows the number grouped in the international form of its country, and the host reads the
// bare number (digits and a leading plus). A number counts when the phone-number library parses it and finds it
// valid; in UI-test mode ("IS_RUNNING_UI_TESTS" is "YES") the reserved range +4174 followed by seven digits counts
// too. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <Velumo/Forms/InputFieldFormItem.h>

namespace velumo {

class PhoneNumberFormatting {
public:
    virtual ~PhoneNumberFormatting() = default;

    virtual std::string strip(std::string_view text) = 0;
    virtual std::string format(std::string_view text) = 0;
    virtual bool isValidPhoneNumber(std::string_view text) = 0;
};

class InternationalPhoneNumberFormatter : public PhoneNumberFormatting {
public:
    /// In the region of the user's locale, else "US".
    InternationalPhoneNumberFormatter();
    explicit InternationalPhoneNumberFormatter(std::string defaultRegion);
    ~InternationalPhoneNumberFormatter() override;

    /// A two-letter region code such as "CH", for numbers without a country code.
    const std::string& defaultRegion() const;
    void setDefaultRegion(std::string region);

    /// Only digits and plus signs, in their order.
    std::string strip(std::string_view text) override;
    /// The international form of a valid number, else the best grouping of what has been typed.
    std::string format(std::string_view text) override;
    bool isValidPhoneNumber(std::string_view text) override;

private:
    struct Library;
    std::unique_ptr<Library> library_;
    bool allowCustomPhoneNumbersForUITests_;
};

class PhoneNumberInputFieldFormatting : public InputFieldFormatting {
public:
    explicit PhoneNumberInputFieldFormatting(std::shared_ptr<InternationalPhoneNumberFormatter> phoneNumberFormatting);

    virtual std::string strip(std::string_view phoneNumber) const;

    std::optional<std::string> formatTextOnEditingChanged(const std::optional<std::string>& text) override;
    std::optional<std::string> formatTextOnEditingDidEnd(const std::optional<std::string>& text) override;
    bool textField(EditableTextField& field, TextRange range, std::string_view replacement) override;
    bool isValid(const std::optional<std::string>& input) override;

private:
    std::shared_ptr<InternationalPhoneNumberFormatter> phoneNumberFormatting_;
};

class PhoneNumberValidationRule : public ValidationRule {
public:
    PhoneNumberValidationRule(std::shared_ptr<InternationalPhoneNumberFormatter> phoneNumberFormatter,
                              std::shared_ptr<const ValidationError> error);

    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::shared_ptr<InternationalPhoneNumberFormatter> phoneNumberFormatter_;
    std::shared_ptr<const ValidationError> error_;
};

/// Refuses the numbers that `phoneNumbers` gives at each validation, in whatever notation formats alike.
class BlacklistedPhoneNumbersValidationRule : public ValidationRule {
public:
    BlacklistedPhoneNumbersValidationRule(std::function<std::vector<std::string>()> phoneNumbers, std::string region,
                                          std::shared_ptr<const ValidationError> error);

    /// The refused numbers as they are now, formatted.
    virtual std::set<std::string> phoneNumbers() const;

    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::shared_ptr<const ValidationError> error_;
    std::shared_ptr<InternationalPhoneNumberFormatter> phoneNumberFormatter_;
    std::function<std::vector<std::string>()> rawPhoneNumbers_;
};

class PhoneNumberInputFieldFormItem : public InputFieldFormItem {
public:
    PhoneNumberInputFieldFormItem(TextObservable phoneNumber, std::optional<std::string> placeholder,
                                  std::string region, TextObservable errorMessage,
                                  std::string invalidPhoneNumberErrorMessage, InputFieldConfiguration configuration,
                                  std::optional<double> additionalBottomOffsetFromKeyboard,
                                  std::vector<ValidationRulePointer> additionalValidations,
                                  ValidationTrigger validationTrigger, ObservablePointer<bool> isValid,
                                  ObservablePointer<bool> isFirstResponder,
                                  ObservablePointer<bool> isUserInteractionEnabled,
                                  std::optional<std::string> accessibilityIdentifier);
    ~PhoneNumberInputFieldFormItem() override;

    /// The bare number, kept in step with the row's text.
    const TextObservable& phoneNumber() const { return phoneNumber_; }

private:
    PhoneNumberInputFieldFormItem(
        TextObservable phoneNumber, std::shared_ptr<InternationalPhoneNumberFormatter> formatter,
        std::optional<std::string> placeholder, TextObservable errorMessage, std::string invalidPhoneNumberErrorMessage,
        InputFieldConfiguration configuration, std::optional<double> additionalBottomOffsetFromKeyboard,
        std::vector<ValidationRulePointer> additionalValidations, ValidationTrigger validationTrigger,
        ObservablePointer<bool> isValid, ObservablePointer<bool> isFirstResponder,
        ObservablePointer<bool> isUserInteractionEnabled, std::optional<std::string> accessibilityIdentifier);

    TextObservable phoneNumber_;
    std::shared_ptr<PhoneNumberInputFieldFormatting> phoneNumberInputFieldFormatting_;
};

}  // namespace velumo
