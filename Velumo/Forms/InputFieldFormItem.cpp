/*
 * Keeps a text row's error message and validity in step with its text. Each published text runs
 * through the rules in order, and the result goes out through two observables that the view and
 * the host can watch. The text, message and validity observables must not be null, since the
 * constructor already uses them.
 */
#include <Velumo/Forms/InputFieldFormItem.h>

namespace velumo {

InputFieldFormItem::InputFieldFormItem(
    TextObservable text, std::optional<std::string> placeholder, TextObservable errorMessage,
    InputFieldConfiguration configuration, std::optional<double> additionalBottomOffsetFromKeyboard,
    std::shared_ptr<InputFieldFormatting> formatter, std::vector<ValidationRulePointer> validationRules,
    ObservablePointer<bool> isFirstResponder, ObservablePointer<bool> isUserInteractionEnabled,
    ValidationTrigger validationTrigger, ObservablePointer<bool> isValid,
    std::optional<std::string> accessibilityIdentifier, ObservablePointer<bool> isEnabled, bool isSeparatorHidden)
    : FormItem(std::move(isEnabled), isSeparatorHidden, TableViewCellAccessoryType::none, CellSelectionBehaviour::none,
               {}),
      text_(std::move(text)),
      placeholder_(std::move(placeholder)),
      errorMessage_(std::move(errorMessage)),
      configuration_(std::move(configuration)),
      additionalBottomOffsetFromKeyboard_(additionalBottomOffsetFromKeyboard),
      validationRules_(std::move(validationRules)),
      isFirstResponder_(std::move(isFirstResponder)),
      isUserInteractionEnabled_(std::move(isUserInteractionEnabled)),
      validationTrigger_(validationTrigger),
      isValid_(std::move(isValid)),
      formatter_(std::move(formatter)),
      accessibilityIdentifier_(std::move(accessibilityIdentifier)) {
    text_->addObserver(this, [this](const std::optional<std::string>& value) { validate(value); });
    // Gives the starting text a validity without marking validation as asked for by the user, so
    // its error stays hidden.
    validate(text_->value());
}

InputFieldFormItem::~InputFieldFormItem() = default;

void InputFieldFormItem::validate() {
    // Set before the rules run: the view reads this flag when the new message reaches it.
    setUserDidTriggerValidation(true);
    validate(text_->value());
}

void InputFieldFormItem::validate(const std::optional<std::string>& text) {
    // The rules may be handed the text that a handler changes while they run.
    auto value = text;
    // A handler of the message may let go of this row; the validity must still be published.
    auto errorMessage = errorMessage_;
    auto isValid = isValid_;
    // The first failing rule wins, so the order of the rules decides which message is shown.
    // Without rules, any text is valid.
    for (const auto& rule : validationRules_) {
        auto result = rule->validate(value);
        if (!result) {
            // The message goes out before the validity, so an observer of the message still reads
            // the previous validity.
            errorMessage->setValue(result.error()->message());
            isValid->setValue(false);
            return;
        }
    }
    errorMessage->setValue(std::nullopt);
    isValid->setValue(true);
}

}  // namespace velumo
