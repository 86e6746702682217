#pragma once

// The money row: while the user types, the field shows the currency code, a no-break space and the typed amount, and
// a keystroke that would make it no acceptable amount is undone; when editing ends the amount is written in the
// locale's format with two fraction digits. The row publishes the amount as a decimal. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Values/Decimal.h>
#include <Velumo/Forms/InputFieldFormItem.h>

namespace velumo {

using AmountObservable = ObservablePointer<std::optional<platform::Decimal>>;

struct MoneyFormatter {
    /// The current locale's, read once per process.
    static const std::string& decimalSeparator();
    /// With the locale's grouping and exactly two fraction digits.
    static std::string string(const platform::Decimal& number);
    /// The digits and minus signs (ASCII or the locale's own) and decimal separator of the text, read in the current
    /// locale; not-a-number when they hold no number.
    static std::optional<platform::Decimal> decimal(const std::optional<std::string>& text);
};

class MoneyInputFieldFormatting : public InputFieldFormatting {
public:
    /// A limit of 0 means none.
    MoneyInputFieldFormatting(std::string currencyCode, std::size_t maximumNumberOfIntegerDigits);

    const std::string& currencyCode() const { return currencyCode_; }
    std::size_t maximumNumberOfIntegerDigits() const { return maximumNumberOfIntegerDigits_; }

    /// The amount in a text, whatever stands around it; absent when it holds no amount character.
    virtual std::optional<platform::Decimal> decimalMoneyAmount(const std::optional<std::string>& input) const;

    /// What a refused edit shows again; the field sets it whenever text is put into it from outside an edit.
    void setPreviousText(std::optional<std::string> text) { previousText_ = std::move(text); }

    std::optional<std::string> formatTextOnEditingChanged(const std::optional<std::string>& text) override;
    std::optional<std::string> formatTextOnEditingDidEnd(const std::optional<std::string>& text) override;
    bool textField(EditableTextField& field, TextRange range, std::string_view replacement) override;
    bool isValid(const std::optional<std::string>& input) override;

private:
    std::string currencyCode_;
    std::optional<std::string> previousText_;
    std::size_t maximumNumberOfIntegerDigits_;
};

/// Passes what the formatting takes for an amount.
class MoneyRule : public ValidationRule {
public:
    MoneyRule(std::shared_ptr<InputFieldFormatting> formatting, std::shared_ptr<const ValidationError> error);

    const std::shared_ptr<InputFieldFormatting>& moneyFormatting() const { return moneyFormatting_; }
    const std::shared_ptr<const ValidationError>& error() const { return error_; }
    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::shared_ptr<InputFieldFormatting> moneyFormatting_;
    std::shared_ptr<const ValidationError> error_;
};

/// Passes an amount up to `maxAmount`; a text without a number fails.
class MaxMoneyRule : public ValidationRule {
public:
    MaxMoneyRule(std::shared_ptr<MoneyInputFieldFormatting> formatting, platform::Decimal maxAmount,
                 std::shared_ptr<const ValidationError> error);

    const std::shared_ptr<MoneyInputFieldFormatting>& moneyFormatting() const { return moneyFormatting_; }
    const platform::Decimal& maxAmount() const { return maxAmount_; }
    const std::shared_ptr<const ValidationError>& error() const { return error_; }
    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::shared_ptr<MoneyInputFieldFormatting> moneyFormatting_;
    platform::Decimal maxAmount_;
    std::shared_ptr<const ValidationError> error_;
};

/// Passes an amount above `minAmount`, or equal to it with `includeBorderValue`; a text without a number fails.
class MinMoneyRule : public ValidationRule {
public:
    MinMoneyRule(std::shared_ptr<MoneyInputFieldFormatting> formatting, platform::Decimal minAmount,
                 bool includeBorderValue, std::shared_ptr<const ValidationError> error);

    const std::shared_ptr<MoneyInputFieldFormatting>& moneyFormatting() const { return moneyFormatting_; }
    const platform::Decimal& minAmount() const { return minAmount_; }
    bool includeBorderValue() const { return includeBorderValue_; }
    const std::shared_ptr<const ValidationError>& error() const { return error_; }
    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::shared_ptr<MoneyInputFieldFormatting> moneyFormatting_;
    platform::Decimal minAmount_;
    bool includeBorderValue_;
    std::shared_ptr<const ValidationError> error_;
};

/// Up to six integer digits and at most 1,000,000; the two library rules fail without a message.
class MoneyInputFieldFormItem final : public InputFieldFormItem {
public:
    MoneyInputFieldFormItem(TextObservable text, std::string currency, AmountObservable amount,
                            std::optional<std::string> placeholder, TextObservable errorMessage,
                            std::optional<double> additionalBottomOffsetFromKeyboard,
                            std::vector<ValidationRulePointer> additionalValidations,
                            std::optional<std::string> accessibilityIdentifier);
    ~MoneyInputFieldFormItem() override;

    /// The amount of the row's text; written when the text changes.
    const AmountObservable& amount() const { return amount_; }
    void setAmount(AmountObservable amount) { amount_ = std::move(amount); }

private:
    MoneyInputFieldFormItem(TextObservable text, std::shared_ptr<MoneyInputFieldFormatting> formatting,
                            AmountObservable amount, std::optional<std::string> placeholder,
                            TextObservable errorMessage, std::optional<double> additionalBottomOffsetFromKeyboard,
                            std::vector<ValidationRulePointer> additionalValidations,
                            std::optional<std::string> accessibilityIdentifier);

    AmountObservable amount_;
    std::shared_ptr<MoneyInputFieldFormatting> moneyInputFieldFormatting_;
};

}  // namespace velumo
