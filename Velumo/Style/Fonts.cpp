/*
 * Builds the design system's fonts. Each named style hands a fixed size, and for upright text a
 * weight, to zenopFont or zenopItalicFont; both start from sized, so a change of family or
 * rendering hints there reaches every style. Sizes come in as logical pixels while QFont stores
 * points. setFontSize and fontSize convert through the same logicalDpi, so a size set by one is
 * read back by the other as long as the screen's DPI stays the same. fontWeight is the inverse of
 * qtWeight, and the two have to change together.
 */
#include <Velumo/Style/Fonts.h>

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace velumo {
namespace {

// There is no default case, so a compiler can warn when FontWeight gains a value. A number outside
// the enum drops out of the switch and becomes Normal.
QFont::Weight qtWeight(FontWeight weight) {
    switch (weight) {
        // Ultra-light is the lightest of the phone's weights, thin the next one.
        case FontWeight::ultraLight: return QFont::Thin;
        case FontWeight::thin: return QFont::ExtraLight;
        case FontWeight::light: return QFont::Light;
        case FontWeight::regular: return QFont::Normal;
        case FontWeight::medium: return QFont::Medium;
        case FontWeight::semibold: return QFont::DemiBold;
        case FontWeight::bold: return QFont::Bold;
        case FontWeight::heavy: return QFont::ExtraBold;
        case FontWeight::black: return QFont::Black;
    }
    return QFont::Normal;
}

/// The logical pixels per inch that text is laid out and drawn at.
double logicalDpi() {
    // primaryScreen() needs a QGuiApplication. Without one, or while no screen is attached, 96
    // stands in, so the conversions still have a divisor.
    if (QGuiApplication::instance()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) return std::round(screen->logicalDotsPerInchY());
    }
    return 96;
}

// A size of zero or less leaves the font at the size QFont starts with, because setFontSize
// ignores it.
QFont sized(double size) {
    QFont font(systemFontFamily());
    setFontSize(font, size);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Without hinting, glyphs are not fitted to the pixel grid, so text at fractional sizes keeps
    // its proportions.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

// At 96 DPI a size of 15 is stored as 15 * 72 / 96 = 11.25 points, and fontSize turns it back with
// 11.25 * 96 / 72 = 15. QFont accepts only point sizes above zero, so any other size leaves the
// font unchanged.
void setFontSize(QFont& font, double size) {
    // A pixel size is whole, so the size goes in as points, which the screen turns back into logical pixels.
    if (size > 0) font.setPointSizeF(size * 72.0 / logicalDpi());
}

double fontSize(const QFont& font) {
    // QFont reports -1 for the unit that was not used to set the size, so a font set in pixels has
    // to be caught before its point size is read.
    if (font.pixelSize() > 0) return font.pixelSize();
    const double size = font.pointSizeF() * logicalDpi() / 72.0;
    // Points and back again may be a rounding off the size that went in.
    return std::round(size * 1e6) / 1e6;
}

QString systemFontFamily() {
    return QStringLiteral("Inter");
}

QString emojiFontFamily() {
    return QStringLiteral("Noto Color Emoji");
}

QFont zenopFont(double size, FontWeight weight) {
    QFont font = sized(size);
    font.setWeight(qtWeight(weight));
    return font;
}

QFont zenopRegularFont(double size) {
    return zenopFont(size, FontWeight::regular);
}

QFont zenopLightFont(double size) {
    return zenopFont(size, FontWeight::light);
}

QFont zenopMediumFont(double size) {
    return zenopFont(size, FontWeight::medium);
}

QFont zenopSemiboldFont(double size) {
    return zenopFont(size, FontWeight::semibold);
}

QFont zenopBoldFont(double size) {
    return zenopFont(size, FontWeight::bold);
}

// Sets no weight, so italic styles come out at QFont's default, normal.
QFont zenopItalicFont(double size) {
    QFont font = sized(size);
    font.setItalic(true);
    return font;
}

// The tests run from light to heavy and their order matters. A weight between two of Qt's steps
// takes the name of the heavier one: anything above Normal and up to Medium reads as medium.
FontWeight fontWeight(const QFont& font) {
    const int weight = font.weight();
    if (weight <= QFont::Thin) return FontWeight::ultraLight;
    if (weight <= QFont::ExtraLight) return FontWeight::thin;
    if (weight <= QFont::Light) return FontWeight::light;
    if (weight <= QFont::Normal) return FontWeight::regular;
    if (weight <= QFont::Medium) return FontWeight::medium;
    if (weight <= QFont::DemiBold) return FontWeight::semibold;
    if (weight <= QFont::Bold) return FontWeight::bold;
    if (weight <= QFont::ExtraBold) return FontWeight::heavy;
    return FontWeight::black;
}

QFont zenopTitle0() {
    return zenopFont(15, FontWeight::regular);
}

QFont zenopTitle1() {
    return zenopFont(21, FontWeight::light);
}

QFont zenopTitle2() {
    return zenopFont(13, FontWeight::regular);
}

QFont zenopTitle3() {
    return zenopFont(11, FontWeight::light);
}

QFont zenopTitle4() {
    return zenopFont(17, FontWeight::regular);
}

QFont zenopLeftMenu() {
    return zenopFont(15, FontWeight::regular);
}

QFont zenopStatus1() {
    return zenopFont(15, FontWeight::light);
}

QFont zenopStatus2() {
    return zenopFont(12, FontWeight::light);
}

QFont zenopStatus3() {
    return zenopItalicFont(11);
}

QFont zenopStatus4() {
    return zenopFont(11, FontWeight::regular);
}

QFont zenopText1() {
    return zenopFont(15, FontWeight::light);
}

QFont zenopText2() {
    return zenopFont(13, FontWeight::light);
}

QFont zenopText3Font() {
    return zenopFont(13, FontWeight::regular);
}

QFont zenopLabel() {
    return zenopFont(16, FontWeight::light);
}

QFont zenopNr() {
    return zenopFont(26, FontWeight::light);
}

QFont zenopInput() {
    return zenopFont(16, FontWeight::regular);
}

// Equal to zenopInput, so swapping one for the other does not change the text's measurements.
QFont zenopInputActive() {
    return zenopFont(16, FontWeight::regular);
}

QFont zenopInputExpl() {
    return zenopItalicFont(16);
}

QFont zenopLoyaltyWidget() {
    return zenopFont(9, FontWeight::light);
}

QFont zenopLoyaltyValidTitle() {
    return zenopFont(10, FontWeight::light);
}

QFont zenopLoyaltyDate() {
    return zenopFont(10, FontWeight::regular);
}

QFont zenopLoyaltyTitle() {
    return zenopFont(12, FontWeight::regular);
}

QFont zenopLoyaltyCount() {
    return zenopFont(20, FontWeight::regular);
}

QFont zenopLoyaltyBarcode() {
    return zenopFont(30, FontWeight::regular);
}

QFont zenopLoyaltyDiscountAmount() {
    return zenopFont(38, FontWeight::regular);
}

QFont zenopTransactionDetailTotal() {
    return zenopFont(18, FontWeight::regular);
}

QFont zenopNavtitle() {
    return zenopFont(13, FontWeight::bold);
}

QFont zenopSubtitle() {
    return zenopFont(10, FontWeight::bold);
}

QFont zenopAlert() {
    return zenopItalicFont(11);
}

// Thin is the second lightest weight here, which qtWeight turns into QFont::ExtraLight, not
// QFont::Thin.
QFont zenopWelcomeTitle() {
    return zenopFont(27, FontWeight::thin);
}

// Same size as zenopTitle1, one step heavier.
QFont zenopTitle1B() {
    return zenopFont(21, FontWeight::regular);
}

QFont zenopActiveInput() {
    return zenopFont(16, FontWeight::regular);
}

QFont zenopPortemonnaieDiscount() {
    return zenopFont(15, FontWeight::bold);
}

QFont zenopProcessHeaderSteps() {
    return zenopFont(12, FontWeight::bold);
}

QFont zenopRegistrationTextFieldPlaceholder() {
    return zenopFont(15, FontWeight::light);
}

QFont zenopRegistrationDescription() {
    return zenopFont(14, FontWeight::light);
}

QFont zenopRegistrationInstruction() {
    return zenopFont(14, FontWeight::bold);
}

QFont zenopRegistrationFootnote() {
    return zenopFont(12, FontWeight::light);
}

QFont zenopRegistationTextFieldTooltip() {
    return zenopFont(14, FontWeight::regular);
}

QFont zenopRegistrationError() {
    return zenopItalicFont(12);
}

QFont zenopRegistrationSMSContinue() {
    return zenopFont(16, FontWeight::bold);
}

QFont zenopRegistrationSMSCancel() {
    return zenopFont(16, FontWeight::regular);
}

}  // namespace velumo
