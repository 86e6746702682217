#pragma once

// A label for wrapping body text: 15-point regular, in the design system's black, as many lines as it needs.
// Plain text only. Main thread only.

#include <QLabel>

namespace velumo {

class MultiLineLabel : public QLabel {
public:
    explicit MultiLineLabel(QWidget* parent = nullptr);
};

}  // namespace velumo
