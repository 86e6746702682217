/*
 * Sets the format, font, colour and wrapping of a QLabel once, at construction.
 */
#include <Velumo/Components/MultiLineLabel.h>

#include <Velumo/Style/ColorPalette.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

MultiLineLabel::MultiLineLabel(QWidget* parent) : QLabel(parent) {
    ColorPalette::current();
    setTextFormat(Qt::PlainText);
    setFont(zenopFont(15, FontWeight::regular));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, zenopBlack());
    setPalette(colours);
    setWordWrap(true);
    // Minimum makes the size hint a floor that a layout may exceed; height-for-width lets that
    // height follow the width at which the text wraps.
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

}  // namespace velumo
