/*
 * Builds the ready-made settings for each kind of text field and translates them into Qt's
 * alignment and input method flags. The presets all go through one helper, which fills in the
 * background colour and leaves the layout adjustments empty, so a field gets the default spacing
 * unless insetGrouped is applied on top. The two translating functions read a finished
 * configuration and keep no state.
 */
#include <Velumo/Forms/InputFieldConfiguration.h>

#include <Velumo/Forms/Internal/FormsPrelude.h>

namespace velumo {

namespace {

using Content = TextContentType;
using Keyboard = KeyboardType;
using Correction = TextAutocorrectionType;
using Capitals = TextAutocapitalizationType;
using Alignment = TextAlignment;

InputFieldConfiguration preset(std::optional<Content> content, Keyboard keyboard, Correction correction,
                               Capitals capitals, Alignment alignment, bool secure = false) {
    // Comes before zenopWhite(), so that the palette is required before a colour is asked for. The
    // values in the return follow the declaration order of the struct's members; a new member in
    // the middle would shift them.
    requireColorPalette();
    return {content, keyboard, correction, capitals, alignment, secure, zenopWhite(), std::nullopt};
}

}  // namespace

// Gives the horizontal flag alone; applyEntrySettings adds the vertical one. Left and natural
// share AlignLeading, which Qt defines as the same value as AlignLeft and which its widgets mirror
// in right-to-left layouts.
Qt::Alignment horizontalAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::center: return Qt::AlignHCenter;
        case TextAlignment::right: return Qt::AlignRight;
        case TextAlignment::justified: return Qt::AlignJustify;
        case TextAlignment::left:
        case TextAlignment::natural: break;
    }
    return Qt::AlignLeading;
}

// Flags add up over the settings. The pinCode preset, for example, ends with formatted numbers
// only, no predictive text, no automatic capitals, hidden text and sensitive data. The content
// type is not read here.
Qt::InputMethodHints inputMethodHints(const InputFieldConfiguration& configuration) {
    Qt::InputMethodHints hints;
    switch (configuration.keyboardType) {
        case KeyboardType::decimalPad:
        case KeyboardType::numberPad: hints |= Qt::ImhFormattedNumbersOnly; break;
        case KeyboardType::phonePad: hints |= Qt::ImhDialableCharactersOnly; break;
        case KeyboardType::emailAddress: hints |= Qt::ImhEmailCharactersOnly; break;
        case KeyboardType::url: hints |= Qt::ImhUrlCharactersOnly; break;
        // The remaining keyboards, numbersAndPunctuation among them, set no hint and so do not
        // restrict the keys.
        default: break;
    }
    if (configuration.autocorrectionType == TextAutocorrectionType::no) hints |= Qt::ImhNoPredictiveText;
    if (configuration.autocapitalizationType == TextAutocapitalizationType::none) hints |= Qt::ImhNoAutoUppercase;
    // Secrecy turns prediction off by itself, whatever the autocorrection setting says.
    if (configuration.isSecureTextEntry) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    return hints;
}

InputFieldConfiguration::LayoutAdjustments InputFieldConfiguration::LayoutAdjustments::insetGrouped() {
    // The negative error spacing pulls the message up: with a top inset of 0 and a field 40 high,
    // the error container starts at 0 + 40 - 8 = 32. The error insets narrow the label by 15 on
    // either side and add 4 below it.
    return {.insets = {0, 5, 0, 5}, .borderWidth = 0, .errorInsets = {0, 15, -4, -15}, .errorSpacing = -8};
}

// clang-format off
InputFieldConfiguration InputFieldConfiguration::phoneNumber() { return preset(Content::telephoneNumber, Keyboard::phonePad, Correction::yes, Capitals::none, Alignment::center); }
InputFieldConfiguration InputFieldConfiguration::phoneNumberNatural() { return preset(Content::telephoneNumber, Keyboard::phonePad, Correction::yes, Capitals::none, Alignment::natural); }
InputFieldConfiguration InputFieldConfiguration::emailAddress() { return preset(Content::emailAddress, Keyboard::emailAddress, Correction::yes, Capitals::none, Alignment::natural); }
InputFieldConfiguration InputFieldConfiguration::emailAddressCenter() { return preset(Content::emailAddress, Keyboard::emailAddress, Correction::yes, Capitals::none, Alignment::center); }
InputFieldConfiguration InputFieldConfiguration::fullName() { return preset(Content::name, Keyboard::defaultType, Correction::defaultType, Capitals::words, Alignment::left); }
InputFieldConfiguration InputFieldConfiguration::givenName() { return preset(Content::givenName, Keyboard::defaultType, Correction::defaultType, Capitals::words, Alignment::left); }
InputFieldConfiguration InputFieldConfiguration::familyName() { return preset(Content::familyName, Keyboard::defaultType, Correction::defaultType, Capitals::words, Alignment::left); }
InputFieldConfiguration InputFieldConfiguration::streetName() { return preset(Content::streetAddressLine1, Keyboard::defaultType, Correction::defaultType, Capitals::words, Alignment::left); }
InputFieldConfiguration InputFieldConfiguration::streetNumber() { return preset(Content::streetAddressLine2, Keyboard::numbersAndPunctuation, Correction::defaultType, Capitals::none, Alignment::left); }
// The caller chooses the keyboard, because a postal code may be digits only or contain letters.
InputFieldConfiguration InputFieldConfiguration::postalCode(KeyboardType keyboardType) { return preset(Content::postalCode, keyboardType, Correction::defaultType, Capitals::none, Alignment::left); }
InputFieldConfiguration InputFieldConfiguration::townCity() { return preset(Content::addressCity, Keyboard::numbersAndPunctuation, Correction::defaultType, Capitals::words, Alignment::left); }
InputFieldConfiguration InputFieldConfiguration::country() { return preset(std::nullopt, Keyboard::defaultType, Correction::defaultType, Capitals::none, Alignment::left); }
InputFieldConfiguration InputFieldConfiguration::date() { return preset(std::nullopt, Keyboard::defaultType, Correction::defaultType, Capitals::none, Alignment::left); }
// The one preset with secure entry; manualCode stays readable while it is typed.
InputFieldConfiguration InputFieldConfiguration::pinCode() { return preset(std::nullopt, Keyboard::decimalPad, Correction::no, Capitals::none, Alignment::center, true); }
InputFieldConfiguration InputFieldConfiguration::manualCode() { return preset(std::nullopt, Keyboard::numbersAndPunctuation, Correction::no, Capitals::none, Alignment::center); }
InputFieldConfiguration InputFieldConfiguration::mtan() { return preset(Content::oneTimeCode, Keyboard::numberPad, Correction::no, Capitals::none, Alignment::center); }
// A number pad would add the numbers-only hint, yet an IBAN starts with letters, so the keyboard
// here is one without a hint.
InputFieldConfiguration InputFieldConfiguration::iban() { return preset(std::nullopt, Keyboard::numbersAndPunctuation, Correction::no, Capitals::allCharacters, Alignment::left); }
InputFieldConfiguration InputFieldConfiguration::textView() { return preset(std::nullopt, Keyboard::defaultType, Correction::defaultType, Capitals::sentences, Alignment::left); }
// clang-format on

InputFieldConfiguration InputFieldConfiguration::insetGrouped(InputFieldConfiguration configuration) {
    // The parameter is a copy, so the preset handed in keeps its own background and spacing, and
    // the entry settings carry over unchanged.
    configuration.inputFieldBackgroundColor = Qt::transparent;
    configuration.layoutAdjustments = LayoutAdjustments::insetGrouped();
    return configuration;
}

}  // namespace velumo
