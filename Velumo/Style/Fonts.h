#pragma once

// The named font styles of the design system, all on the system font (Inter) at fixed sizes, one point to one logical
// pixel and fractions kept, and the pairing of a font with a text colour. Main thread only.

#include <QColor>
#include <QFont>

namespace velumo {

/// Weights by the phone's names.
enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

/// The size of a font in points, one point to one logical pixel; fractions stay.
double fontSize(const QFont& font);
void setFontSize(QFont& font, double size);

/// The family that stands for the system font.
QString systemFontFamily();

/// The family that draws emoji in colour, as the phone's own emoji font does. The system font has no emoji, and the
/// fonts that the platform falls back on may draw some of them as outlines.
QString emojiFontFamily();

QFont zenopFont(double size, FontWeight weight);
QFont zenopRegularFont(double size);
QFont zenopLightFont(double size);
QFont zenopMediumFont(double size);
QFont zenopSemiboldFont(double size);
QFont zenopBoldFont(double size);
QFont zenopItalicFont(double size);

/// The weight of a font by the phone's names.
FontWeight fontWeight(const QFont& font);

QFont zenopTitle0();
QFont zenopTitle1();
QFont zenopTitle2();
QFont zenopTitle3();
QFont zenopTitle4();
QFont zenopLeftMenu();
QFont zenopStatus1();
QFont zenopStatus2();
QFont zenopStatus3();
QFont zenopStatus4();
QFont zenopText1();
QFont zenopText2();
QFont zenopText3Font();
QFont zenopLabel();
QFont zenopNr();
QFont zenopInput();
QFont zenopInputActive();
QFont zenopInputExpl();
QFont zenopLoyaltyWidget();
QFont zenopLoyaltyValidTitle();
QFont zenopLoyaltyDate();
QFont zenopLoyaltyTitle();
QFont zenopLoyaltyCount();
QFont zenopLoyaltyBarcode();
QFont zenopLoyaltyDiscountAmount();
QFont zenopTransactionDetailTotal();
QFont zenopNavtitle();
QFont zenopSubtitle();
QFont zenopAlert();
QFont zenopWelcomeTitle();
QFont zenopTitle1B();
QFont zenopActiveInput();
QFont zenopPortemonnaieDiscount();
QFont zenopProcessHeaderSteps();
QFont zenopRegistrationTextFieldPlaceholder();
QFont zenopRegistrationDescription();
QFont zenopRegistrationInstruction();
QFont zenopRegistrationFootnote();
QFont zenopRegistationTextFieldTooltip();
QFont zenopRegistrationError();
QFont zenopRegistrationSMSContinue();
QFont zenopRegistrationSMSCancel();

struct TextAppearance {
    QFont font;
    QColor textColor;
};

}  // namespace velumo
