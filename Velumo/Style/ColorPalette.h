/*
 * Splits colouring into two layers: an interface that a host implements with its brand colours,
 * and a class that answers many named colour questions, from those or from fixed defaults. A host
 * builds the palette over its BrandColors, or derives from it to override single answers, and
 * stores it with setShared; views then read it through current(). Both layers return QColor by
 * value, so a colour already taken does not follow later changes and has to be read again.
 * Gradients travel as stop lists only, without direction or geometry.
 */
#pragma once

// The semantic palette over the host's brand colours: every view takes its colours from `ColorPalette::shared()`,
// which the host sets before it creates any view. Every colour is computed on each read; nothing is cached.
// Main thread only.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QColor>
#include <QGradientStops>

namespace velumo {

/// The host's brand colours, asked afresh at every read of the palette.
class BrandColors {
public:
    // Lets an implementation be deleted through this base type.
    virtual ~BrandColors() = default;
    // Every colour here is pure virtual: an implementation must define all of them, and a new one
    // added here stops existing implementations from compiling until they follow.
    virtual QColor brandPrimary() const = 0;
    // Goes on top of brandPrimary, as the text of the primary button.
    virtual QColor brandPrimaryContrast() const = 0;
    virtual QColor brandDisabled() const = 0;
    virtual QColor brandDisabledContrast() const = 0;
    // The palette asks for this and its contrast when a primary button is highlighted.
    virtual QColor brandPressed() const = 0;
    virtual QColor brandPressedContrast() const = 0;
    virtual QColor brandInteractive() const = 0;
    // The four are ordered: brandGradientColors lists them 1 to 4, and the list order decides each
    // position.
    virtual QColor brandGradient1() const = 0;
    virtual QColor brandGradient2() const = 0;
    virtual QColor brandGradient3() const = 0;
    virtual QColor brandGradient4() const = 0;
    virtual QColor brandGradient4Contrast() const = 0;
    // Read for the page indicator and, with its contrast, for the segmented control, so a change
    // recolours both.
    virtual QColor brandSelected() const = 0;
    virtual QColor brandSelectedContrast() const = 0;
    virtual QColor brandUnselected() const = 0;
    virtual QColor brandSuccess() const = 0;
    virtual QColor brandSuccessGradientEnd() const = 0;
    // Besides the error colours, redemptionColor takes this one.
    virtual QColor brandError() const = 0;
    virtual QColor brandErrorGradientEnd() const = 0;
    virtual QColor brandAttention() const = 0;
    virtual QColor brandAttentionGradientEnd() const = 0;
};

/// Colour stops, as a linear gradient takes them.
struct Gradient {
    // Pairs of a position from 0 to 1 and a colour, in rising order as Qt expects; may be empty.
    QGradientStops stops;
};

// Each colour is a virtual method with a default, so a subclass overrides just what differs. The
// defaults do not call each other, except in brandGradient(), so an override elsewhere stays local
// to its own method.
class ColorPalette {
public:
    // Shares ownership of the brand colours, and stops the program when given null.
    explicit ColorPalette(std::shared_ptr<const BrandColors> brandColors);
    // Not copyable: a copy taken through the base type would lose a subclass's overrides. Share it
    // by pointer instead.
    ColorPalette(const ColorPalette&) = delete;
    ColorPalette& operator=(const ColorPalette&) = delete;
    virtual ~ColorPalette() = default;

    /// The palette of the process, empty until the host stores one.
    static std::shared_ptr<ColorPalette> shared();
    static void setShared(std::shared_ptr<ColorPalette> palette);
    /// The shared palette, for the views: stops the program when the host has not set it.
    static ColorPalette& current();

    // Never null, as the constructor refuses null. The reference lasts as long as the palette;
    // copy the pointer to keep the brand colours longer.
    const std::shared_ptr<const BrandColors>& brandColors() const { return brandColors_; }

    /// The colours as they are, in the same order.
    static std::vector<QColor> cgColors(const std::vector<QColor>& colors);

    // To restyle a button, override its background and text together: each state has its own pair,
    // and the two are read one by one.
    virtual QColor primaryButtonColor() const;
    virtual QColor primaryButtonTextColor() const;
    virtual QColor primaryButtonDisabledColor() const;
    virtual QColor primaryButtonDisabledTextColor() const;
    virtual QColor primaryButtonHighlightedColor() const;
    virtual QColor primaryButtonHighlightedTextColor() const;
    virtual QColor pageIndicatorSelectedColor() const;
    virtual QColor pageIndicatorUnselectedColor() const;
    virtual QColor headerInteractiveColor() const;
    virtual QColor interactiveImageColor() const;
    virtual QColor unreadMarkerColor() const;
    virtual QColor interactiveTextColor() const;
    virtual QColor dividerGradientText() const;
    virtual QColor tabStripHighlightedColor() const;
    virtual QColor segmentedControlSelectedTintColor() const;
    virtual QColor segmentedControlUnselectedTextColor() const;
    virtual QColor segmentedControlSelectedTextColor() const;
    virtual QColor segmentedControlUnselectedTintColor() const;
    virtual QColor successBackgroundColor() const;
    virtual QColor successBackgroundGradientStart() const;
    virtual QColor successBackgroundGradientEnd() const;
    virtual QColor successTextColor() const;
    virtual QColor successImageColor() const;
    virtual QColor attentionBackgroundColor() const;
    virtual QColor attentionContrastBackgroundColor() const;
    virtual QColor attentionBackgroundGradientStart() const;
    virtual QColor attentionBackgroundGradientEnd() const;
    virtual QColor attentionTextColor() const;
    virtual QColor errorBackgroundColor() const;
    virtual QColor errorBackgroundGradientStart() const;
    virtual QColor errorBackgroundGradientEnd() const;
    virtual QColor errorTextColor() const;
    virtual QColor errorImageColor() const;
    virtual QColor pageColor() const;
    virtual QColor successContrastColor() const;
    virtual QColor warningContrastColor() const;
    virtual QColor errorContrastColor() const;
    virtual QColor mainBackgroundColor() const;
    virtual QColor mainTextColor() const;
    virtual QColor disabledTextColor() const;
    virtual QColor greyTextColor() const;
    virtual QColor warningColor() const;
    virtual QColor redemptionColor() const;
    virtual QColor mainContrastBackgroundColor() const;
    virtual QColor mainContrastTextColor() const;
    virtual QColor linkTextColor() const;
    virtual QColor highlightedTextColor() const;
    virtual QColor inputTextColor() const;
    virtual QColor inputBorderColor() const;
    virtual QColor inputPlaceholderColor() const;
    virtual QColor partnerBankUnderlinedTextColor() const;
    virtual QColor partnerBankTokenBorderColor() const;
    virtual QColor qrCodeContrastColor() const;
    virtual QColor HUDBackgroundColor() const;
    virtual QColor welcomeScreenBackgroundColor() const;
    virtual QColor infoOverlayImageViewBackgroundColor() const;
    virtual QColor progressBarColor() const;
    virtual QColor overlayBackgroundColor() const;
    virtual QColor pushNoteTextColor() const;
    // The only colour here that can be absent, hence the optional.
    virtual std::optional<QColor> dividerColor() const;
    virtual QColor tableViewCellTextColor() const;
    virtual QColor tableViewCellDetailTextColor() const;
    virtual QColor tableViewSectionHeaderColor() const;
    virtual QColor tableViewCellSeparatorColor() const;
    // The default backgrounds of the secondary buttons are transparent, so whatever lies behind
    // them must contrast with their text.
    virtual QColor secondaryButtonColor() const;
    virtual QColor secondaryButtonTextColor() const;
    virtual QColor secondaryButtonDisabledColor() const;
    virtual QColor secondaryButtonDisabledTextColor() const;
    virtual QColor secondaryButtonHighlightedColor() const;
    virtual QColor secondaryButtonHighlightedTextColor() const;
    virtual QColor iconButtonColor() const;
    virtual QColor iconButtonHighlightedColor() const;
    virtual QColor contrastPrimaryButtonColor() const;
    virtual QColor contrastPrimaryButtonTextColor() const;
    virtual QColor contrastPrimaryButtonHighlightedColor() const;
    virtual QColor contrastPrimaryButtonHighlightedTextColor() const;
    virtual QColor contrastSecondaryButtonColor() const;
    virtual QColor contrastSecondaryButtonTextColor() const;
    virtual QColor contrastSecondaryButtonHighlightedColor() const;
    virtual QColor contrastSecondaryButtonHighlightedTextColor() const;
    virtual QColor headerCancelButtonColor() const;
    virtual QColor marketingItemTitleBackgroundColor() const;
    virtual QColor marketingItemTitleColor() const;
    virtual QColor registrationTextFieldBorderColor() const;
    virtual QColor registrationTextFieldPlaceHolderTextColor() const;
    virtual QColor registrationTextFieldTextColor() const;
    virtual QColor registrationFootnoteTextColor() const;
    virtual QColor registrationCancelSMSVerificationColor() const;
    virtual QColor registrationSMSVerificationBackgroundColor() const;
    virtual QColor p2pFavoriteContactTelephoneColor() const;
    virtual QColor p2pFavoriteContactGradientColor1() const;
    virtual QColor p2pFavoriteContactGradientColor2() const;
    virtual QColor orderStatusDefaultTintColor() const;
    virtual QColor pairingBackgroundColor() const;
    virtual QColor cardImageShadowColor() const;
    virtual QColor imageLighterBorderColor() const;
    virtual QColor loadingPlaceholderPrimaryColor() const;
    virtual QColor loadingPlaceholderSecondaryColor() const;
    virtual QColor imageDarkerBorderColor() const;
    virtual QColor mainLineBackgroundColor() const;
    virtual QColor inputFieldTextColor() const;
    virtual QColor paymentNavigationButtonTextColor() const;
    virtual QColor phoneNumberTextColor() const;
    virtual QColor settingsCellUnselectedTextColor() const;
    virtual QColor borderColor() const;
    virtual QColor transactionCellTextColor() const;
    virtual QColor sendButtonImageColor() const;
    virtual QColor cellSelectedColor() const;
    virtual QColor badgeColor() const;
    virtual QColor avatarBackgroundColor() const;
    // Overriding only one of the two brandGradient overloads in a subclass hides the other there;
    // a using declaration brings it back.
    virtual Gradient brandGradient() const;
    virtual QColor zenopIdTableBackgroundColor() const;
    /// The first four colours at 0.1, 0.2, 0.6 and 0.9; an empty list gives a gradient that paints nothing.
    virtual Gradient brandGradient(const std::vector<QColor>& colors) const;
    virtual std::vector<QColor> brandGradientColors() const;
    // This list and the two after it hold two colours by default, while brandGradientColors holds
    // four; read the size rather than assume it.
    virtual std::vector<QColor> grayBlackGradientColors() const;
    virtual std::vector<QColor> spotlightCardGradientColors() const;
    virtual std::vector<QColor> spotlightP2PCardGradientColors() const;
    virtual QColor hyperlinkTextColor() const;
    virtual QColor navigationBarDividerColor() const;

private:
    // Set once in the constructor and never null afterwards. The const pointee means that the
    // palette can read the host's colours but not change them.
    std::shared_ptr<const BrandColors> brandColors_;
};

}  // namespace velumo
