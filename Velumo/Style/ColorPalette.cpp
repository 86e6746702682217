/*
 * Answers each colour question of the palette from one of three sources: the host's brand colours,
 * the library's named colours, or fixed values written in place. Brand answers are fetched from
 * the BrandColors object at the call, so a change there shows at the next read, while the other
 * two sources stay fixed unless a subclass overrides the method. One process-wide slot holds the
 * palette that views reach through current(); the host must fill it first, or the program stops.
 * Gradients are built from colour lists by pairing them with fixed positions.
 */
#include <Velumo/Style/ColorPalette.h>

#include <Velumo/Kit/MainQueue.h>
#include <Velumo/Style/Colors.h>

namespace velumo {
namespace {

// The slot is a local static, built on first use, so a host may store its palette even while other
// static objects are still being set up. It is returned by reference because setShared assigns
// through it.
std::shared_ptr<ColorPalette>& sharedPalette() {
    static std::shared_ptr<ColorPalette> palette;
    return palette;
}

// Works on its own copy of the colour. The alpha is replaced, not multiplied, so the result does
// not depend on how opaque the colour was before.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

}  // namespace

ColorPalette::ColorPalette(std::shared_ptr<const BrandColors> brandColors) : brandColors_(std::move(brandColors)) {
    // Tests the member, not the parameter, which is empty after the move. The brand reads below
    // dereference this pointer without a check, so null must stop here.
    if (!brandColors_) fatalError("A palette needs brand colours");
}

// Hands out a counted reference: the caller's palette stays alive even if the host stores another
// one meanwhile. Null before the first setShared.
std::shared_ptr<ColorPalette> ColorPalette::shared() {
    return sharedPalette();
}

// Drops the slot's hold on the former palette, which dies here if nobody else holds it. Storing
// null empties the slot, and the next current() stops the program.
void ColorPalette::setShared(std::shared_ptr<ColorPalette> palette) {
    sharedPalette() = std::move(palette);
}

// The reference carries no ownership. It can dangle after setShared replaces the palette, so use
// it at once and keep shared() when the palette must outlive the call.
ColorPalette& ColorPalette::current() {
    ColorPalette* palette = sharedPalette().get();
    if (!palette) fatalError("ColorPalette::shared() is not set: store the host's palette before creating a view");
    return *palette;
}

std::vector<QColor> ColorPalette::cgColors(const std::vector<QColor>& colors) {
    return colors;
}

Gradient ColorPalette::brandGradient(const std::vector<QColor>& colors) const {
    static constexpr double locations[] = {0.1, 0.2, 0.6, 0.9};
    Gradient gradient;
    // Stops at the shorter of the two lists. Two colours get stops at 0.1 and 0.2, four fill up to
    // 0.9, and a fifth is dropped since it has no position.
    for (std::size_t index = 0; index < colors.size() && index < std::size(locations); ++index) {
        gradient.stops.append({locations[index], colors[index]});
    }
    return gradient;
}

QColor ColorPalette::primaryButtonColor() const {
    return brandColors_->brandPrimary();
}

QColor ColorPalette::primaryButtonTextColor() const {
    return brandColors_->brandPrimaryContrast();
}

QColor ColorPalette::primaryButtonDisabledColor() const {
    return brandColors_->brandDisabled();
}

QColor ColorPalette::primaryButtonDisabledTextColor() const {
    return brandColors_->brandDisabledContrast();
}

QColor ColorPalette::primaryButtonHighlightedColor() const {
    return brandColors_->brandPressed();
}

QColor ColorPalette::primaryButtonHighlightedTextColor() const {
    return brandColors_->brandPressedContrast();
}

QColor ColorPalette::pageIndicatorSelectedColor() const {
    return brandColors_->brandSelected();
}

QColor ColorPalette::pageIndicatorUnselectedColor() const {
    return brandColors_->brandUnselected();
}

// This and the three colours after it all read brandInteractive, yet each asks it directly, so
// overriding one of them leaves the other three as they are.
QColor ColorPalette::headerInteractiveColor() const {
    return brandColors_->brandInteractive();
}

QColor ColorPalette::interactiveImageColor() const {
    return brandColors_->brandInteractive();
}

QColor ColorPalette::unreadMarkerColor() const {
    return brandColors_->brandInteractive();
}

QColor ColorPalette::interactiveTextColor() const {
    return brandColors_->brandInteractive();
}

// The contrast belongs to brandGradient4, the colour that brandGradient() puts at 0.9, so it fits
// the end of the gradient and not its start.
QColor ColorPalette::dividerGradientText() const {
    return brandColors_->brandGradient4Contrast();
}

QColor ColorPalette::tabStripHighlightedColor() const {
    return brandColors_->brandPrimary();
}

// The segmented control swaps two colours: brandSelected is the selected tint and the unselected
// text, and its contrast is the selected text and the unselected tint. Override all four together,
// or tint and text can become the same colour.
QColor ColorPalette::segmentedControlSelectedTintColor() const {
    return brandColors_->brandSelected();
}

QColor ColorPalette::segmentedControlUnselectedTextColor() const {
    return brandColors_->brandSelected();
}

QColor ColorPalette::segmentedControlSelectedTextColor() const {
    return brandColors_->brandSelectedContrast();
}

QColor ColorPalette::segmentedControlUnselectedTintColor() const {
    return brandColors_->brandSelectedContrast();
}

QColor ColorPalette::successBackgroundColor() const {
    return brandColors_->brandSuccess();
}

QColor ColorPalette::successBackgroundGradientStart() const {
    return zenopSuccessColor();
}

QColor ColorPalette::successBackgroundGradientEnd() const {
    return zenopSuccessGradientEndColor();
}

QColor ColorPalette::successTextColor() const {
    return brandColors_->brandSuccess();
}

QColor ColorPalette::successImageColor() const {
    return brandColors_->brandSuccess();
}

QColor ColorPalette::attentionBackgroundColor() const {
    return brandColors_->brandAttention();
}

QColor ColorPalette::attentionContrastBackgroundColor() const {
    return QColor(Qt::white);
}

QColor ColorPalette::attentionBackgroundGradientStart() const {
    return brandColors_->brandAttention();
}

QColor ColorPalette::attentionBackgroundGradientEnd() const {
    return brandColors_->brandAttentionGradientEnd();
}

QColor ColorPalette::attentionTextColor() const {
    return brandColors_->brandAttention();
}

QColor ColorPalette::errorBackgroundColor() const {
    return brandColors_->brandError();
}

QColor ColorPalette::errorBackgroundGradientStart() const {
    return brandColors_->brandError();
}

QColor ColorPalette::errorBackgroundGradientEnd() const {
    return brandColors_->brandErrorGradientEnd();
}

QColor ColorPalette::errorTextColor() const {
    return brandColors_->brandError();
}

QColor ColorPalette::errorImageColor() const {
    return brandColors_->brandError();
}

QColor ColorPalette::pageColor() const {
    return zenopPageBackground();
}

QColor ColorPalette::successContrastColor() const {
    return QColor(Qt::white);
}

QColor ColorPalette::warningContrastColor() const {
    return QColor(Qt::white);
}

QColor ColorPalette::errorContrastColor() const {
    return QColor(Qt::white);
}

QColor ColorPalette::mainBackgroundColor() const {
    return QColor(Qt::white);
}

QColor ColorPalette::mainTextColor() const {
    return zenopBlack();
}

QColor ColorPalette::disabledTextColor() const {
    return zenopGrey2();
}

QColor ColorPalette::greyTextColor() const {
    return zenopGrey2();
}

// The green half falls between two 8-bit steps (127.5 of 255). QColor keeps it in 16 bits as
// 32768, and hexString cuts it to 127, so the colour prints as #FF7F00.
QColor ColorPalette::warningColor() const {
    return QColor::fromRgbF(1, 0.5f, 0);
}

QColor ColorPalette::redemptionColor() const {
    return brandColors_->brandError();
}

QColor ColorPalette::mainContrastBackgroundColor() const {
    return zenopBlack();
}

QColor ColorPalette::mainContrastTextColor() const {
    return zenopWhite();
}

QColor ColorPalette::linkTextColor() const {
    return zenopBlack();
}

QColor ColorPalette::highlightedTextColor() const {
    return zenopBlack();
}

QColor ColorPalette::inputTextColor() const {
    return zenopBlack();
}

QColor ColorPalette::inputBorderColor() const {
    return zenopGrey6();
}

QColor ColorPalette::inputPlaceholderColor() const {
    return zenopGrey5();
}

QColor ColorPalette::partnerBankUnderlinedTextColor() const {
    return brandColors_->brandPrimary();
}

QColor ColorPalette::partnerBankTokenBorderColor() const {
    return brandColors_->brandPrimary();
}

QColor ColorPalette::qrCodeContrastColor() const {
    return QColor(Qt::white);
}

QColor ColorPalette::HUDBackgroundColor() const {
    return rgba(65, 65, 65, 0.45);
}

QColor ColorPalette::welcomeScreenBackgroundColor() const {
    return zenopBlack();
}

QColor ColorPalette::infoOverlayImageViewBackgroundColor() const {
    return brandColors_->brandPrimary();
}

QColor ColorPalette::progressBarColor() const {
    return brandColors_->brandPrimary();
}

// The same 38 as in zenopBlack, but written out with its own alpha; a new value there does not
// change this one.
QColor ColorPalette::overlayBackgroundColor() const {
    return rgba(38, 38, 38, 0.85);
}

QColor ColorPalette::pushNoteTextColor() const {
    return QColor(Qt::white);
}

// No colour by default, so a caller must test the result before using it; a subclass returns a
// colour to supply one.
std::optional<QColor> ColorPalette::dividerColor() const {
    return std::nullopt;
}

QColor ColorPalette::tableViewCellTextColor() const {
    return zenopBlack();
}

QColor ColorPalette::tableViewCellDetailTextColor() const {
    return zenopGrey5();
}

QColor ColorPalette::tableViewSectionHeaderColor() const {
    return zenopBlack();
}

QColor ColorPalette::tableViewCellSeparatorColor() const {
    return zenopGrey7();
}

// The background is fully transparent in all three states, so only the text tells them apart:
// zenopBlack normally, zenopGrey2 both when disabled and when highlighted.
QColor ColorPalette::secondaryButtonColor() const {
    return QColor(Qt::transparent);
}

QColor ColorPalette::secondaryButtonTextColor() const {
    return zenopBlack();
}

QColor ColorPalette::secondaryButtonDisabledColor() const {
    return QColor(Qt::transparent);
}

QColor ColorPalette::secondaryButtonDisabledTextColor() const {
    return zenopGrey2();
}

QColor ColorPalette::secondaryButtonHighlightedColor() const {
    return QColor(Qt::transparent);
}

QColor ColorPalette::secondaryButtonHighlightedTextColor() const {
    return zenopGrey2();
}

QColor ColorPalette::iconButtonColor() const {
    return zenopBlack();
}

QColor ColorPalette::iconButtonHighlightedColor() const {
    // Three quarters of the dark 38 and one quarter of the background: over white that is 0.75 *
    // 38 + 0.25 * 255, about 92.
    return withAlpha(zenopBlack(), 0.75);
}

QColor ColorPalette::contrastPrimaryButtonColor() const {
    return rgba(255, 255, 255, 1);
}

QColor ColorPalette::contrastPrimaryButtonTextColor() const {
    return rgba(20, 20, 20, 1);
}

QColor ColorPalette::contrastPrimaryButtonHighlightedColor() const {
    return rgba(177, 178, 177, 1);
}

QColor ColorPalette::contrastPrimaryButtonHighlightedTextColor() const {
    return rgba(29, 29, 29, 1);
}

QColor ColorPalette::contrastSecondaryButtonColor() const {
    return QColor(Qt::transparent);
}

QColor ColorPalette::contrastSecondaryButtonTextColor() const {
    return rgba(255, 255, 255, 1);
}

QColor ColorPalette::contrastSecondaryButtonHighlightedColor() const {
    return QColor(Qt::transparent);
}

QColor ColorPalette::contrastSecondaryButtonHighlightedTextColor() const {
    return rgba(177, 178, 177, 1);
}

QColor ColorPalette::headerCancelButtonColor() const {
    return zenopGrey5();
}

QColor ColorPalette::marketingItemTitleBackgroundColor() const {
    return zenopBlack();
}

QColor ColorPalette::marketingItemTitleColor() const {
    return zenopWhite();
}

QColor ColorPalette::registrationTextFieldBorderColor() const {
    return rgba(201, 201, 201, 1);
}

// The same 75 grey as the typed text, faded to 0.4, so placeholder and text differ only in alpha.
QColor ColorPalette::registrationTextFieldPlaceHolderTextColor() const {
    return rgba(75, 75, 75, 0.4);
}

QColor ColorPalette::registrationTextFieldTextColor() const {
    return rgba(75, 75, 75, 1);
}

QColor ColorPalette::registrationFootnoteTextColor() const {
    return rgba(126, 126, 126, 1);
}

QColor ColorPalette::registrationCancelSMSVerificationColor() const {
    return rgba(95, 95, 95, 1);
}

QColor ColorPalette::registrationSMSVerificationBackgroundColor() const {
    return rgba(0, 0, 0, 0.45);
}

QColor ColorPalette::p2pFavoriteContactTelephoneColor() const {
    return rgba(0, 0, 0, 0.45);
}

QColor ColorPalette::p2pFavoriteContactGradientColor1() const {
    return rgba(157, 163, 176, 1);
}

QColor ColorPalette::p2pFavoriteContactGradientColor2() const {
    return rgba(122, 127, 137, 1);
}

QColor ColorPalette::orderStatusDefaultTintColor() const {
    return zenopBlack();
}

QColor ColorPalette::pairingBackgroundColor() const {
    return zenopPairingColor();
}

QColor ColorPalette::cardImageShadowColor() const {
    return zenopGrey1();
}

QColor ColorPalette::imageLighterBorderColor() const {
    return zenopGrey7();
}

QColor ColorPalette::loadingPlaceholderPrimaryColor() const {
    return zenopGrey3();
}

QColor ColorPalette::loadingPlaceholderSecondaryColor() const {
    return zenopGrey7();
}

QColor ColorPalette::imageDarkerBorderColor() const {
    return zenopGrey1();
}

QColor ColorPalette::mainLineBackgroundColor() const {
    return zenopGrey1();
}

QColor ColorPalette::inputFieldTextColor() const {
    return zenopGrey1();
}

QColor ColorPalette::paymentNavigationButtonTextColor() const {
    return zenopGrey2();
}

QColor ColorPalette::phoneNumberTextColor() const {
    return zenopGrey2();
}

QColor ColorPalette::settingsCellUnselectedTextColor() const {
    return zenopGrey3();
}

QColor ColorPalette::borderColor() const {
    return zenopGrey3();
}

QColor ColorPalette::transactionCellTextColor() const {
    return zenopGrey8();
}

QColor ColorPalette::sendButtonImageColor() const {
    return zenopGrey8();
}

QColor ColorPalette::cellSelectedColor() const {
    return zenopGrey3();
}

QColor ColorPalette::badgeColor() const {
    return zenopErrorColor();
}

QColor ColorPalette::avatarBackgroundColor() const {
    return zenopGrey7();
}

// Both steps are virtual calls: overriding brandGradientColors changes the colours, and overriding
// the overload with a list changes their positions, without touching this method.
Gradient ColorPalette::brandGradient() const {
    return brandGradient(brandGradientColors());
}

QColor ColorPalette::zenopIdTableBackgroundColor() const {
    return rgba(238, 238, 238, 1);
}

// Order matters, as the position comes from the index: brandGradient1 lands at 0.1 and
// brandGradient4 at 0.9.
std::vector<QColor> ColorPalette::brandGradientColors() const {
    return {brandColors_->brandGradient1(), brandColors_->brandGradient2(), brandColors_->brandGradient3(),
            brandColors_->brandGradient4()};
}

// Only two colours: passed to brandGradient they would sit at 0.1 and 0.2, not spread over the
// range.
std::vector<QColor> ColorPalette::grayBlackGradientColors() const {
    return {zenopPairingColor(), zenopBlack()};
}

// Returns the same pair as the next method; as they are separate virtuals, a subclass can change
// one without the other.
std::vector<QColor> ColorPalette::spotlightCardGradientColors() const {
    return {zenopP2PBackgroundGradientStart(), zenopP2PBackgroundGradientEnd()};
}

std::vector<QColor> ColorPalette::spotlightP2PCardGradientColors() const {
    return {zenopP2PBackgroundGradientStart(), zenopP2PBackgroundGradientEnd()};
}

QColor ColorPalette::hyperlinkTextColor() const {
    return rgba(0, 122, 255, 1);
}

QColor ColorPalette::navigationBarDividerColor() const {
    return rgba(171, 171, 171, 1);
}
}  // namespace velumo
