/*
 * Defines the library's fixed colours and a few conversions. Each named colour is built anew at
 * the call by rgb, which goes through rgba to a QColor with 16-bit channels. colorFromHex and
 * hexString translate from and to text with alpha last, giving an empty optional for input they
 * cannot convert, and lighter moves a colour's brightness in HSV.
 */
#include <Velumo/Style/Colors.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

namespace velumo {

// 38 in each channel: a dark grey, not Qt::black.
QColor zenopBlack() {
    return rgb(38, 38, 38);
}

QColor zenopWhite() {
    return rgb(255, 255, 255);
}

QColor zenopPageBackground() {
    return rgb(245, 245, 245);
}

QColor zenopColorUI() {
    return rgb(0, 122, 255);
}

QColor zenopSuccessColor() {
    return rgb(76, 175, 80);
}

QColor zenopSuccessGradientEndColor() {
    return rgb(54, 125, 56);
}

QColor zenopErrorColor() {
    return rgb(244, 67, 54);
}

QColor zenopErrorGradientEndColor() {
    return rgb(194, 53, 43);
}

QColor zenopAttentionColor() {
    return rgb(245, 166, 35);
}

QColor zenopAttentionGradientEndColor() {
    return rgb(196, 134, 32);
}

QColor zenopGradientColor1() {
    return rgb(107, 179, 221);
}

QColor zenopGradientColor2() {
    return rgb(4, 118, 184);
}

QColor zenopGradientColor3() {
    return rgb(209, 36, 20);
}

QColor zenopGradientColor4() {
    return rgb(253, 204, 0);
}

QColor zenopPairingColor() {
    return rgb(89, 89, 89);
}

QColor zenopP2PBackgroundGradientStart() {
    return rgb(254, 155, 118);
}

QColor zenopP2PBackgroundGradientEnd() {
    return rgb(242, 75, 104);
}

// The grey numbers do not run by lightness: 1 is 216, 2 is 168, 3 is 191, and 7, at 223, is the
// lightest.
QColor zenopGrey1() {
    return rgb(216, 216, 216);
}

QColor zenopGrey2() {
    return rgb(168, 168, 168);
}

QColor zenopGrey3() {
    return rgb(191, 191, 191);
}

QColor zenopGrey4() {
    return rgb(202, 202, 202);
}

QColor zenopGrey5() {
    return rgb(158, 158, 158);
}

QColor zenopGrey6() {
    return rgb(204, 204, 204);
}

QColor zenopGrey7() {
    return rgb(223, 223, 223);
}

QColor zenopGrey8() {
    return rgb(125, 125, 125);
}

QColor zenopGrey9() {
    return rgb(109, 109, 114);
}

QColor zenopScarlet1() {
    return rgb(208, 2, 27);
}

QColor zenopYellow() {
    return rgb(231, 170, 68);
}

QColor zenopDarkSkyBlue() {
    return rgb(74, 144, 226);
}

QColor zenopPaleYellow() {
    return rgb(255, 225, 151);
}

QColor zenopYellowRedProgress() {
    return rgb(249, 121, 115);
}

QColor zenopPurpleRedProgress() {
    return rgb(230, 102, 140);
}

QColor zenopDarkWarmRedProgress() {
    return rgb(198, 69, 98);
}

QColor zenopDarkBlueProgress() {
    return rgb(85, 143, 187);
}

QColor zenopLightBlueProgress() {
    return rgb(114, 178, 220);
}

QColor zenopLighGreenishProgress() {
    return rgb(154, 206, 171);
}

YellowRedGradient zenopGradientYellowRed() {
    return {rgb(254, 190, 118), rgb(242, 75, 104)};
}

PurpleRedGradient zenopGradientPurpleRed() {
    return {rgb(236, 132, 188), rgb(235, 67, 103)};
}

DarkWarmRedGradient zenopGradientDarkWarmRed() {
    return {rgb(236, 96, 129), rgb(176, 53, 78)};
}

MiddleDarkBlueGradient zenopGradientMiddleDarkBlue() {
    return {rgb(80, 155, 210), rgb(95, 134, 165)};
}

LightDarkBlueGradient zenopGradientLightDarkBlue() {
    return {rgb(151, 220, 255), rgb(76, 148, 198)};
}

LightGreenishGradient zenopGradientLightGreenish() {
    return {rgb(163, 232, 221), rgb(160, 217, 136)};
}

QColor rgb(double red, double green, double blue) {
    return rgba(red, green, blue, 1);
}

// Channels run to 255 and are divided here; alpha is already a fraction from 0 to 1 and passes as
// it is.
QColor rgba(double red, double green, double blue, double alpha) {
    return QColor::fromRgbF(static_cast<float>(red / 255), static_cast<float>(green / 255),
                            static_cast<float>(blue / 255), static_cast<float>(alpha));
}

std::optional<QColor> colorFromHex(std::string_view hex) {
    while (!hex.empty() && hex.front() == '#')
        hex.remove_prefix(1);
    // Six digits mean opaque: "262626" becomes "262626FF". The length is checked with a sign still
    // in place, so a signed text has seven characters left for digits.
    std::string digits(hex);
    if (digits.size() == 6) digits += "FF";
    if (digits.size() != 8) return std::nullopt;
    // The platform's parse: an optional sign, then base-16 digits in either case.
    std::string_view text = digits;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so the end must be
    // checked too: "12345G78" parses five digits and is refused here.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // A minus passes only before zero, since the value is unsigned.
    if (negative && value != 0) return std::nullopt;
    return QColor::fromRgbF(
        static_cast<float>(((value >> 24) & 0xFF) / 255.0), static_cast<float>(((value >> 16) & 0xFF) / 255.0),
        static_cast<float>(((value >> 8) & 0xFF) / 255.0), static_cast<float>((value & 0xFF) / 255.0));
}

std::optional<std::string> hexString(const QColor& color) {
    if (!color.isValid()) return std::nullopt;
    const QRgba64 wide = color.toRgb().rgba64();
    // Components are kept in 16 bits; out of 255, cut toward zero.
    auto byte = [](std::uint32_t component) { return component * 255 / 65535; };
    // Whole steps survive a round trip: 38 is stored as 38 * 257 = 9766, and 9766 * 255 / 65535 is
    // 38 again.
    const std::uint32_t packed = byte(wide.red()) * 65536 + byte(wide.green()) * 256 + byte(wide.blue());
    // Alpha is written only when not full, and last, unlike Qt's own #AARRGGBB: rgba(65, 65, 65,
    // 0.45) gives #41414172.
    if (wide.alpha() < 65535) return fmt::format("#{:08X}", packed * 256 + byte(wide.alpha()));
    return fmt::format("#{:06X}", packed);
}

QColor lighter(const QColor& color, double brightness) {
    float hue = 0, saturation = 0, value = 0, alpha = 0;
    // An invalid colour skips this and keeps the zeros, so its result has alpha 0.
    if (color.isValid()) color.toHsv().getHsvF(&hue, &saturation, &value, &alpha);
    // Qt reports hue -1 for greys; their saturation is 0, so any hue gives the same colour.
    if (hue < 0) hue = 0;
    // Without the clamp, a sum outside 0 to 1 would make fromHsvF return an invalid colour. Adding
    // 0.2 to zenopBlack takes the value from 0.149 to 0.349, a grey of 89.
    const double raised = std::clamp(value + brightness, 0.0, 1.0);
    return QColor::fromHsvF(hue, saturation, static_cast<float>(raised), alpha);
}

}  // namespace velumo
