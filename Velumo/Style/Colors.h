#pragma once

// The fixed colours of the design system, which do not depend on the host's brand, and conversions of colours to and
// from hexadecimal text. Each function returns a new colour. Any thread.

#include <optional>
#include <string>
#include <string_view>

#include <QColor>

namespace velumo {

QColor zenopBlack();
QColor zenopWhite();
QColor zenopPageBackground();
QColor zenopColorUI();
QColor zenopSuccessColor();
QColor zenopSuccessGradientEndColor();
QColor zenopErrorColor();
QColor zenopErrorGradientEndColor();
QColor zenopAttentionColor();
QColor zenopAttentionGradientEndColor();
QColor zenopGradientColor1();
QColor zenopGradientColor2();
QColor zenopGradientColor3();
QColor zenopGradientColor4();
QColor zenopPairingColor();
QColor zenopP2PBackgroundGradientStart();
QColor zenopP2PBackgroundGradientEnd();
QColor zenopGrey1();
QColor zenopGrey2();
QColor zenopGrey3();
QColor zenopGrey4();
QColor zenopGrey5();
QColor zenopGrey6();
QColor zenopGrey7();
QColor zenopGrey8();
QColor zenopGrey9();
QColor zenopScarlet1();
QColor zenopYellow();
QColor zenopDarkSkyBlue();
QColor zenopPaleYellow();

// The badge themes' colours: a gradient is a pair, its first member first.
struct YellowRedGradient {
    QColor yellow, red;
};
struct PurpleRedGradient {
    QColor purple, red;
};
struct DarkWarmRedGradient {
    QColor lightRed, darkRed;
};
struct MiddleDarkBlueGradient {
    QColor darkBlue, lightBlue;
};
struct LightDarkBlueGradient {
    QColor lightBlue, darkBlue;
};
struct LightGreenishGradient {
    QColor lightGreen, darkGreen;
};

YellowRedGradient zenopGradientYellowRed();
QColor zenopYellowRedProgress();
PurpleRedGradient zenopGradientPurpleRed();
QColor zenopPurpleRedProgress();
DarkWarmRedGradient zenopGradientDarkWarmRed();
QColor zenopDarkWarmRedProgress();
MiddleDarkBlueGradient zenopGradientMiddleDarkBlue();
QColor zenopDarkBlueProgress();
LightDarkBlueGradient zenopGradientLightDarkBlue();
QColor zenopLightBlueProgress();
LightGreenishGradient zenopGradientLightGreenish();
QColor zenopLighGreenishProgress();

/// Red, green and blue out of 255, opaque.
QColor rgb(double red, double green, double blue);
/// Red, green and blue out of 255, alpha out of 1.
QColor rgba(double red, double green, double blue, double alpha);

/// "#RRGGBB" or "#RRGGBBAA" (alpha last), with any number of leading "#", or none. Short forms are refused.
std::optional<QColor> colorFromHex(std::string_view hex);

/// "#RRGGBB", or "#RRGGBBAA" when the colour is not opaque; components are cut toward zero. None for an invalid colour.
std::optional<std::string> hexString(const QColor& color);

/// The colour with its brightness raised by `brightness` (the sum is limited to 1).
QColor lighter(const QColor& color, double brightness);

}  // namespace velumo
