#pragma once

// The entry settings of a text field, with the presets the host picks from. A plain value. Main thread only.

#include <optional>

#include <QColor>

#include <Velumo/Kit/View.h>

namespace velumo {

enum class TextContentType {
    telephoneNumber,
    emailAddress,
    name,
    givenName,
    familyName,
    streetAddressLine1,
    streetAddressLine2,
    postalCode,
    addressCity,
    oneTimeCode,
};

enum class KeyboardType {
    defaultType = 0,
    asciiCapable = 1,
    numbersAndPunctuation = 2,
    url = 3,
    numberPad = 4,
    phonePad = 5,
    namePhonePad = 6,
    emailAddress = 7,
    decimalPad = 8,
};

enum class TextAutocorrectionType { defaultType = 0, no = 1, yes = 2 };
enum class TextAutocapitalizationType { none = 0, words = 1, sentences = 2, allCharacters = 3 };
enum class TextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };

struct InputFieldConfiguration {
    /// The row view's spacing overrides.
    struct LayoutAdjustments {
        EdgeInsets insets;
        double borderWidth = 0;
        EdgeInsets errorInsets;
        double errorSpacing = 0;

        static LayoutAdjustments insetGrouped();
        bool operator==(const LayoutAdjustments&) const = default;
    };

    std::optional<TextContentType> textContentType;
    KeyboardType keyboardType = KeyboardType::defaultType;
    TextAutocorrectionType autocorrectionType = TextAutocorrectionType::defaultType;
    TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::none;
    TextAlignment textAlignment = TextAlignment::left;
    bool isSecureTextEntry = false;
    QColor inputFieldBackgroundColor = QColor(255, 255, 255);
    std::optional<LayoutAdjustments> layoutAdjustments;

    static InputFieldConfiguration phoneNumber();
    static InputFieldConfiguration phoneNumberNatural();
    static InputFieldConfiguration emailAddress();
    static InputFieldConfiguration emailAddressCenter();
    static InputFieldConfiguration fullName();
    static InputFieldConfiguration givenName();
    static InputFieldConfiguration familyName();
    static InputFieldConfiguration streetName();
    static InputFieldConfiguration streetNumber();
    static InputFieldConfiguration postalCode(KeyboardType keyboardType);
    static InputFieldConfiguration townCity();
    static InputFieldConfiguration country();
    static InputFieldConfiguration date();
    static InputFieldConfiguration pinCode();
    static InputFieldConfiguration manualCode();
    static InputFieldConfiguration mtan();
    static InputFieldConfiguration iban();
    static InputFieldConfiguration textView();

    /// A copy with a clear background and the inset-grouped layout adjustments.
    static InputFieldConfiguration insetGrouped(InputFieldConfiguration configuration);

    bool operator==(const InputFieldConfiguration&) const = default;
};

/// Where a text of this alignment sits across its view.
Qt::Alignment horizontalAlignment(TextAlignment alignment);
/// What the system keyboard is told of the entry: the kind of keys, correction, capitals, and secrecy.
Qt::InputMethodHints inputMethodHints(const InputFieldConfiguration& configuration);

}  // namespace velumo
