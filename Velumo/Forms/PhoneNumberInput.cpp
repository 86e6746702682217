/*
 * Groups phone numbers as they are typed, checks them and keeps a bare copy for the host, on top
 * of libphonenumber. Text goes through format(), which tries a full parse first and falls back to
 * digit-by-digit grouping. The row strips its text and writes the result to the host's observable;
 * a number set by the host travels the other way, and a comparison of bare numbers ends the round
 * trip. The field formatting and the validity rule of a row share one formatter, and so one
 * default region.
 */
#include <Velumo/Forms/PhoneNumberInput.h>

#include <cstdlib>

#include <phonenumbers/asyoutypeformatter.h>
#include <phonenumbers/phonenumberutil.h>

#include <Platform/Core/Text/Locale.h>
#include <Platform/Core/Text/Regex.h>

namespace velumo {

namespace {

using i18n::phonenumbers::PhoneNumberUtil;

// An unset variable gives a null pointer, which has to be tested before the string_view is built.
// The match is exact, so "yes" or "1" leave the mode off.
bool isRunningUITests() {
    const char* value = std::getenv("IS_RUNNING_UI_TESTS");
    return value && std::string_view(value) == "YES";
}

// A locale may have no region or an empty one; both fall back to "US", so that the library gets a
// region for numbers without a country code.
std::string regionOfLocale() {
    auto region = platform::Locale::current().regionCode();
    return region && !region->empty() ? *region : "US";
}

/// The longest text that the phone-number library parses; nothing longer is parsed or grouped.
constexpr std::size_t maximumFormattedLength = 250;

// Compiled once, on first use. The anchors matter because the caller searches for the pattern
// anywhere in the text: without them a longer run of digits that merely contains such a number
// would pass.
const platform::Regex& testNumberPattern() {
    static const platform::Regex pattern(R"(^\+4174\d{7}$)");
    return pattern;
}

}  // namespace

// Keeps the libphonenumber types out of the header. The members are initialised in the order of
// their declaration, and asYouType needs both utility and region, so it must stay last.
struct InternationalPhoneNumberFormatter::Library {
    explicit Library(std::string region)
        : utility(*PhoneNumberUtil::GetInstance()),
          region(std::move(region)),
          asYouType(utility.GetAsYouTypeFormatter(this->region)) {}

    /// Parsed for the default region and valid: parsing alone would also take numbers that cannot exist.
    std::optional<i18n::phonenumbers::PhoneNumber> parse(const std::string& text) const {
        // The library refuses longer texts anyway, but only after work that grows with the square of the length.
        if (text.size() > maximumFormattedLength) return std::nullopt;
        i18n::phonenumbers::PhoneNumber number;
        // The region counts only for text without a leading plus and country code. Empty text is a
        // parsing error and so gives nullopt.
        if (utility.Parse(text, region, &number) != PhoneNumberUtil::NO_PARSING_ERROR) return std::nullopt;
        if (!utility.IsValidNumber(number)) return std::nullopt;
        return number;
    }

    std::string formatAsYouType(const std::string& digits) {
        // Long before this length the formatter has stopped grouping and hands the input back unchanged, but at a cost
        // that grows with the square of the length: a pasted wall of digits would hold up the interface for minutes.
        if (digits.size() > maximumFormattedLength) return digits;
        // The library's formatter remembers the digits it has been given. Without this the new
        // digits would be added to whatever number it held before.
        asYouType->Clear();
        std::string result;
        // Each call rewrites the result with the whole number grouped so far, so after the loop it
        // holds the final text. No digits leave it empty.
        for (char digit : digits)
            asYouType->InputDigit(char32_t(digit), &result);
        asYouType->Clear();
        return result;
    }

    // The library's singleton, which is not owned here.
    const PhoneNumberUtil& utility;
    std::string region;
    std::unique_ptr<i18n::phonenumbers::AsYouTypeFormatter> asYouType;
};

InternationalPhoneNumberFormatter::InternationalPhoneNumberFormatter()
    : InternationalPhoneNumberFormatter(regionOfLocale()) {}

// The UI-test mode is read once, here; a later change of the environment or of the region does not
// alter it.
InternationalPhoneNumberFormatter::InternationalPhoneNumberFormatter(std::string defaultRegion)
    : library_(std::make_unique<Library>(std::move(defaultRegion))),
      allowCustomPhoneNumbersForUITests_(isRunningUITests()) {}

// Defined here because the unique_ptr can delete a Library only where that type is complete.
InternationalPhoneNumberFormatter::~InternationalPhoneNumberFormatter() = default;

const std::string& InternationalPhoneNumberFormatter::defaultRegion() const {
    return library_->region;
}

// The as-you-type formatter is bound to one region, so the whole Library is replaced. A reference
// obtained from defaultRegion() before this call dangles afterwards.
void InternationalPhoneNumberFormatter::setDefaultRegion(std::string region) {
    library_ = std::make_unique<Library>(std::move(region));
}

std::string InternationalPhoneNumberFormatter::strip(std::string_view text) {
    std::string stripped;
    // Works byte by byte: letters, spaces, brackets and the bytes of multi-byte UTF-8 characters
    // all fall away. A plus is kept wherever it stands, so "+41 (0)44" becomes "+41044".
    for (char character : text) {
        if ((character >= '0' && character <= '9') || character == '+') stripped += character;
    }
    return stripped;
}

std::string InternationalPhoneNumberFormatter::format(std::string_view text) {
    auto stripped = strip(text);
    // The international prefix 00 becomes a plus: "004144" is formatted as "+4144". The new text
    // starts with a plus, so the recursion goes one level deep.
    if (stripped.starts_with("00")) return format("+" + stripped.substr(2));
    // In UI-test mode a ten-digit national number of the reserved range gets its country code
    // whatever the default region is: "0741234567" loses its zero and becomes "+41741234567",
    // which testNumberPattern() accepts.
    if (allowCustomPhoneNumbersForUITests_ && stripped.starts_with("074") && stripped.size() == 10) {
        return format("+41" + stripped.substr(1));
    }
    if (auto number = library_->parse(stripped)) {
        std::string formatted;
        library_->utility.Format(*number, PhoneNumberUtil::INTERNATIONAL, &formatted);
        return formatted;
    }
    // Reached while the number is still incomplete, or when it is not valid; the user then sees a
    // partial grouping instead of an error.
    return library_->formatAsYouType(stripped);
}

bool InternationalPhoneNumberFormatter::isValidPhoneNumber(std::string_view text) {
    // The library gets the text as it stands and copes with spaces and brackets itself, whereas
    // the test pattern knows only digits and a plus and needs the stripped form.
    if (library_->parse(std::string(text))) return true;
    return allowCustomPhoneNumbersForUITests_ && testNumberPattern().isFoundIn(strip(text));
}

PhoneNumberInputFieldFormatting::PhoneNumberInputFieldFormatting(
    std::shared_ptr<InternationalPhoneNumberFormatter> phoneNumberFormatting)
    : phoneNumberFormatting_(std::move(phoneNumberFormatting)) {}

std::string PhoneNumberInputFieldFormatting::strip(std::string_view phoneNumber) const {
    return phoneNumberFormatting_->strip(phoneNumber);
}

std::optional<std::string> PhoneNumberInputFieldFormatting::formatTextOnEditingChanged(
    const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return phoneNumberFormatting_->format(*text);
}

std::optional<std::string> PhoneNumberInputFieldFormatting::formatTextOnEditingDidEnd(
    const std::optional<std::string>& text) {
    return formatTextOnEditingChanged(text);
}

// Gives the same answer for each edit and looks at none of its arguments; the grouping is done
// afterwards in formatTextOnEditingChanged().
bool PhoneNumberInputFieldFormatting::textField(EditableTextField&, TextRange, std::string_view) {
    return true;
}

bool PhoneNumberInputFieldFormatting::isValid(const std::optional<std::string>& input) {
    return input && phoneNumberFormatting_->isValidPhoneNumber(*input);
}

PhoneNumberValidationRule::PhoneNumberValidationRule(
    std::shared_ptr<InternationalPhoneNumberFormatter> phoneNumberFormatter,
    std::shared_ptr<const ValidationError> error)
    : phoneNumberFormatter_(std::move(phoneNumberFormatter)), error_(std::move(error)) {}

ValidationResult PhoneNumberValidationRule::validate(const std::optional<std::string>& value) const {
    if (value && phoneNumberFormatter_->isValidPhoneNumber(*value)) return {};
    return std::unexpected(error_);
}

BlacklistedPhoneNumbersValidationRule::BlacklistedPhoneNumbersValidationRule(
    std::function<std::vector<std::string>()> phoneNumbers, std::string region,
    std::shared_ptr<const ValidationError> error)
    : error_(std::move(error)),
      phoneNumberFormatter_(std::make_shared<InternationalPhoneNumberFormatter>(std::move(region))),
      rawPhoneNumbers_(std::move(phoneNumbers)) {}

// Calls the supplier each time, so a changed list takes effect at the next validation. Two
// notations of one number collapse into a single entry of the set.
std::set<std::string> BlacklistedPhoneNumbersValidationRule::phoneNumbers() const {
    std::set<std::string> formatted;
    for (const auto& number : rawPhoneNumbers_())
        formatted.insert(phoneNumberFormatter_->format(number));
    return formatted;
}

// Both sides go through the same formatter, so with region "CH" a listed "0446681800" also refuses
// "+41 44 668 18 00". A missing value is refused as well.
ValidationResult BlacklistedPhoneNumbersValidationRule::validate(const std::optional<std::string>& value) const {
    if (!value) return std::unexpected(error_);
    if (phoneNumbers().contains(phoneNumberFormatter_->format(*value))) return std::unexpected(error_);
    return {};
}

namespace {

std::vector<ValidationRulePointer> phoneRules(const std::shared_ptr<InternationalPhoneNumberFormatter>& formatter,
                                              std::string invalidPhoneNumberErrorMessage,
                                              std::vector<ValidationRulePointer> additionalValidations) {
    // The validity rule comes first, ahead of the caller's additional rules.
    std::vector<ValidationRulePointer> rules{std::make_shared<PhoneNumberValidationRule>(
        formatter, makeValidationError(std::move(invalidPhoneNumberErrorMessage)))};
    rules.insert(rules.end(), additionalValidations.begin(), additionalValidations.end());
    return rules;
}

}  // namespace

PhoneNumberInputFieldFormItem::PhoneNumberInputFieldFormItem(
    TextObservable phoneNumber, std::optional<std::string> placeholder, std::string region, TextObservable errorMessage,
    std::string invalidPhoneNumberErrorMessage, InputFieldConfiguration configuration,
    std::optional<double> additionalBottomOffsetFromKeyboard, std::vector<ValidationRulePointer> additionalValidations,
    ValidationTrigger validationTrigger, ObservablePointer<bool> isValid, ObservablePointer<bool> isFirstResponder,
    ObservablePointer<bool> isUserInteractionEnabled, std::optional<std::string> accessibilityIdentifier)
    : PhoneNumberInputFieldFormItem(
          std::move(phoneNumber), std::make_shared<InternationalPhoneNumberFormatter>(std::move(region)),
          std::move(placeholder), std::move(errorMessage), std::move(invalidPhoneNumberErrorMessage),
          std::move(configuration), additionalBottomOffsetFromKeyboard, std::move(additionalValidations),
          validationTrigger, std::move(isValid), std::move(isFirstResponder), std::move(isUserInteractionEnabled),
          std::move(accessibilityIdentifier)) {}

// Takes a ready formatter so that the base class can get it twice, in the field formatting and in
// the validity rule. The base is initialised before phoneNumber_, so the starting text is read
// from the parameter before that is moved.
PhoneNumberInputFieldFormItem::PhoneNumberInputFieldFormItem(
    TextObservable phoneNumber, std::shared_ptr<InternationalPhoneNumberFormatter> formatter,
    std::optional<std::string> placeholder, TextObservable errorMessage, std::string invalidPhoneNumberErrorMessage,
    InputFieldConfiguration configuration, std::optional<double> additionalBottomOffsetFromKeyboard,
    std::vector<ValidationRulePointer> additionalValidations, ValidationTrigger validationTrigger,
    ObservablePointer<bool> isValid, ObservablePointer<bool> isFirstResponder,
    ObservablePointer<bool> isUserInteractionEnabled, std::optional<std::string> accessibilityIdentifier)
    : InputFieldFormItem(
          Observable<std::optional<std::string>>::make(phoneNumber->value()), std::move(placeholder),
          std::move(errorMessage), std::move(configuration), additionalBottomOffsetFromKeyboard,
          std::make_shared<PhoneNumberInputFieldFormatting>(formatter),
          phoneRules(formatter, std::move(invalidPhoneNumberErrorMessage), std::move(additionalValidations)),
          std::move(isFirstResponder), std::move(isUserInteractionEnabled), validationTrigger, std::move(isValid),
          std::move(accessibilityIdentifier), Observable<bool>::make(true), true),
      phoneNumber_(std::move(phoneNumber)),
      phoneNumberInputFieldFormatting_(std::static_pointer_cast<PhoneNumberInputFieldFormatting>(this->formatter())) {
    // A null text is not passed on, so a host that sets its number to null does not get an empty
    // string back.
    text()->addObserver(this, false, false, [this](const std::optional<std::string>& value) {
        if (value) phoneNumber_->setValue(phoneNumberInputFieldFormatting_->strip(*value));
    });
    phoneNumber_->addObserver(this, true, false, [this](const std::optional<std::string>& number) {
        auto stripped = phoneNumberInputFieldFormatting_->strip(text()->value().value_or(""));
        // Ends the round trip. With "+41 44 668 18 00" in the field the number becomes
        // "+41446681800", which equals the stripped text, so the field is left alone. Without the
        // check the bare number would overwrite the grouped text.
        if (number && *number == stripped) return;
        text()->setValue(number);
    });
}

PhoneNumberInputFieldFormItem::~PhoneNumberInputFieldFormItem() = default;

}  // namespace velumo
