/*
 * Declares the data of one bill share and the cell that shows it. The item joins the host's
 * observables with its own formatter, rules and validity flag. The cell borrows the formatter,
 * follows the observables once configure() has run, and turns the field's editing events and the
 * delete tap into changes or calls for the host.
 */
#pragma once

// One participant of a bill split: avatar, name, phone number, the share as an editable amount with an optional note,
// and a delete button. The host owns the amount, the lock and the shake switch. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>

#include <Velumo/Components/AvatarView.h>
#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Forms/MoneyInput.h>
#include <Velumo/Forms/TextField.h>
#include <Velumo/Kit/Button.h>

namespace velumo {

class SplitPaymentFormItem final : public FormItem {
public:
    using Amount = ObservablePointer<platform::Decimal>;

    SplitPaymentFormItem(AvatarView::Source avatar, std::string name, std::string phoneNumber, std::string currency,
                         std::optional<Amount> amount, std::optional<std::string> amountInfo,
                         ObservablePointer<bool> isLocked, ObservablePointer<bool> shouldAnimateAmount,
                         std::function<void(SplitPaymentFormItem&)> deleteTapHandler);
    ~SplitPaymentFormItem() override;

    const AvatarView::Source& avatar() const { return avatar_; }
    const std::string& name() const { return name_; }
    const std::string& phoneNumber() const { return phoneNumber_; }
    /// Absent: the row shows no amount.
    const std::optional<Amount>& amount() const { return amount_; }
    const std::optional<std::string>& amountInfo() const { return amountInfo_; }
    const ObservablePointer<bool>& isLocked() const { return isLocked_; }
    const ObservablePointer<bool>& shouldAnimateAmount() const { return shouldAnimateAmount_; }
    const std::function<void(SplitPaymentFormItem&)>& deleteTapHandler() const { return deleteTapHandler_; }
    const std::vector<ValidationRulePointer>& validationRules() const { return validationRules_; }
    // Made by the item, unlike the other observables here, and rewritten by validate() at each
    // change of the amount.
    const ObservablePointer<bool>& isValid() const { return isValid_; }
    // Shared with the cell, so both write and read amounts in the same currency format.
    const std::shared_ptr<MoneyInputFieldFormatting>& formatter() const { return formatter_; }

    /// The currency code, a no-break space and the amount with two fraction digits.
    std::string amountText(const platform::Decimal& amount) const;

private:
    void validate(const platform::Decimal& amount);

    AvatarView::Source avatar_;
    std::string name_;
    std::string phoneNumber_;
    std::optional<Amount> amount_;
    std::optional<std::string> amountInfo_;
    ObservablePointer<bool> isLocked_;
    ObservablePointer<bool> shouldAnimateAmount_;
    std::function<void(SplitPaymentFormItem&)> deleteTapHandler_;
    // Must stay above validationRules_: members are initialised in the order they are declared,
    // and the rules are built from the formatter.
    std::shared_ptr<MoneyInputFieldFormatting> formatter_;
    std::vector<ValidationRulePointer> validationRules_;
    ObservablePointer<bool> isValid_;
};

// Until configure() runs there is no item and no formatter, so the handlers below check for what
// they use.
class SplitPaymentFormItemCell final : public FormTableViewCell<SplitPaymentFormItem> {
public:
    explicit SplitPaymentFormItemCell(QWidget* parent = nullptr);

    Button* deleteButton() const { return deleteButton_; }
    AvatarView* contactAvatarView() const { return contactAvatarView_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* phoneNumberLabel() const { return phoneNumberLabel_; }
    QLabel* amountInfoLabel() const { return amountInfoLabel_; }
    CustomizableTextField* amountTextField() const { return amountTextField_; }
    /// Whether the amount field is shaking.
    bool isShaking() const;

    void configure(const std::shared_ptr<SplitPaymentFormItem>& item) override;
    // Works out what to select at once but applies it only after the current event, so the
    // selection is not there yet when this returns.
    void onEditingBegan();
    void onEditingChanged();
    // The only place where the cell writes to the host's amount; until then the host keeps the old
    // value while the user types.
    void onEditingDidEnd();
    void deleteTap();

private:
    void shake();

    // The widgets here are children of the content view, so Qt deletes them with it and the cell
    // does not.
    Button* deleteButton_;
    AvatarView* contactAvatarView_;
    QLabel* nameLabel_;
    QLabel* phoneNumberLabel_;
    QLabel* amountInfoLabel_;
    CustomizableTextField* amountTextField_;
    QFont unlockedAmountFont_;
    QFont lockedAmountFont_;
    std::shared_ptr<MoneyInputFieldFormatting> formatter_;
    int amountLeft_ = 0;
};

}  // namespace velumo
