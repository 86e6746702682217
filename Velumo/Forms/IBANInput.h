#pragma once

// The IBAN row: the field holds the country code from the start and shows the number in capitals, in groups of four;
// input beyond the country's length is refused, and pasting a whole valid IBAN of the same country replaces the text.
// The row may offer one suggested IBAN below the field. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Velumo/Forms/IBANValidator.h>
#include <Velumo/Forms/InputFieldFormItem.h>

namespace velumo {

class IBANFieldFormatter {
public:
    virtual ~IBANFieldFormatter() = default;

    /// Groups of four, in capitals.
    virtual std::string format(std::string_view iban) const = 0;
};

class DefaultIBANFieldFormatter final : public IBANFieldFormatter {
public:
    std::string format(std::string_view iban) const override;
};

class IBANInputFieldFormatting final : public InputFieldFormatting {
public:
    IBANInputFieldFormatting(std::shared_ptr<IBANValidator> validator,
                             std::shared_ptr<const IBANFieldFormatter> fieldFormatter);

    std::optional<std::string> formatTextOnEditingChanged(const std::optional<std::string>& text) override;
    std::optional<std::string> formatTextOnEditingDidEnd(const std::optional<std::string>& text) override;
    /// The two characters of the country code cannot be changed, and nothing goes beyond the country's length.
    bool textField(EditableTextField& field, TextRange range, std::string_view replacement) override;
    /// Always false: the row's rules decide.
    bool isValid(const std::optional<std::string>& input) override;

private:
    std::shared_ptr<IBANValidator> validator_;
    std::shared_ptr<const IBANFieldFormatter> fieldFormatter_;
};

class IBANInputFieldFormItem : public InputFieldFormItem {
public:
    struct Configuration {
        /// The title above the suggestion.
        std::string recentlyUsedTitle;
        /// The title of the button that takes the suggestion over.
        std::string selectIbanTitle;
        std::string ibanValidationErrorMessage;
    };

    IBANInputFieldFormItem(TextObservable iban, TextObservable suggestedIBAN, Configuration configuration,
                           std::optional<double> additionalBottomOffsetFromKeyboard,
                           std::optional<std::string> placeholder, std::optional<std::string> accessibilityIdentifier,
                           TextObservable errorMessage, std::vector<ValidationRulePointer> additionalValidations);
    ~IBANInputFieldFormItem() override;

    /// The grouped text that the field shows; also the row's text.
    const TextObservable& iban() const { return iban_; }
    /// Absent when there is nothing to suggest.
    const TextObservable& suggestedIBAN() const { return suggestedIBAN_; }
    const Configuration& ibanConfiguration() const { return ibanConfiguration_; }
    const IBANFieldFormatter& fieldFormatter() const { return *fieldFormatter_; }

private:
    IBANInputFieldFormItem(TextObservable iban, TextObservable suggestedIBAN, Configuration configuration,
                           std::shared_ptr<const DefaultIBANFieldFormatter> fieldFormatter,
                           std::shared_ptr<IBANValidator> validator,
                           std::optional<double> additionalBottomOffsetFromKeyboard,
                           std::optional<std::string> placeholder, std::optional<std::string> accessibilityIdentifier,
                           TextObservable errorMessage, std::vector<ValidationRulePointer> additionalValidations);

    TextObservable iban_;
    TextObservable suggestedIBAN_;
    Configuration ibanConfiguration_;
    std::shared_ptr<const DefaultIBANFieldFormatter> fieldFormatter_;
};

}  // namespace velumo
