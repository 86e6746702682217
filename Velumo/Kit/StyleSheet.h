#pragma once

// Colours inside Qt style sheets. A colour's plain name drops its alpha, so a clear colour would be drawn black: every
// colour that goes into a style sheet goes through here. Any thread.

#include <QColor>
#include <QString>

namespace velumo {

/// The colour as a style sheet reads it, alpha included: "rgba(red, green, blue, alpha)", alpha out of 255.
QString styleSheetColor(const QColor& color);

}  // namespace velumo
