/*
 * Converts to RGB first, so a colour held as HSV reads right too.
 */
#include <Velumo/Kit/StyleSheet.h>

namespace velumo {

QString styleSheetColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QString("rgba(%1, %2, %3, %4)").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue()).arg(rgb.alpha());
}

}  // namespace velumo
