#pragma once

// The plain view of the library: a widget that paints its own background colour and knows the safe area, the part of
// it that no system bar covers. Main thread only.

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QWidget>

namespace velumo {

/// Insets in points, in the order top, left, bottom, right.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    bool operator==(const EdgeInsets&) const = default;
};

/// The safe-area insets of any widget: its own, as a host sets them on a window or a screen's root, plus what its
/// ancestors' insets cover of it. What a scroll view scrolls takes none from the scroll view or above.
EdgeInsets safeAreaInsets(const QWidget* widget);
void setSafeAreaInsets(QWidget* widget, EdgeInsets insets);

/// Whether `widget` is shown in a window that is itself shown.
bool isInWindow(const QWidget* widget);

/// Half the width and half the height of the bounds.
QPointF boundsCenter(const QWidget* widget);

class View : public QWidget {
public:
    explicit View(QWidget* parent = nullptr);

    /// Transparent by default.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    /// Whether this view and its children take clicks and touches; when not, they pass to the view behind.
    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backgroundColor_ = Qt::transparent;
};

}  // namespace velumo
