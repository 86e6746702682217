/*
 * Computes how far safe-area insets reach into a widget, and paints a view's background colour,
 * which can animate. Insets live as a dynamic property on whichever widget a host sets them on,
 * and a query walks up the parents to gather them, so nothing is cached. The colour setter stores
 * the value that the paint handler later reads, along with the corner radius of the view's layer
 * if it has one.
 */
#include <Velumo/Kit/View.h>

#include <algorithm>

#include <QPainter>
#include <QVariant>

#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Kit/ScrollView.h>

namespace velumo {
namespace {

constexpr const char* safeAreaProperty = "velumoSafeAreaInsets";

}  // namespace

EdgeInsets safeAreaInsets(const QWidget* widget) {
    EdgeInsets result;
    // The walk starts at the widget itself and ends at its window, so a dialog takes nothing from
    // its parent. Where several ancestors reach the same edge, the largest overlap wins; they do
    // not add up. A null widget gives zero insets.
    for (const QWidget* ancestor = widget; ancestor; ancestor = ancestor->parentWidget()) {
        // A scroll view's content moves under the insets of the screen; the scroll view leaves room for them at its
        // ends, as a phone's scroll views do, so none reach what it scrolls.
        if (ancestor != widget && dynamic_cast<const ScrollView*>(ancestor)) break;
        const QVariant value = ancestor->property(safeAreaProperty);
        if (!value.isValid()) {
            if (ancestor->isWindow()) break;
            continue;
        }
        const QMarginsF own = value.value<QMarginsF>();
        // What the ancestor's insets cover of this widget.
        const QPoint origin = widget->mapTo(ancestor, QPoint(0, 0));
        const QSize size = widget->size();
        result.top = std::max(result.top, own.top() - origin.y());
        result.left = std::max(result.left, own.left() - origin.x());
        // The gap below the widget is taken off the inset: in an ancestor 800 high with a bottom
        // inset of 34, a widget at y 700 and 90 high has a gap of 10, so 24 remains. A negative
        // overlap loses to the 0 in `result`.
        result.bottom = std::max(result.bottom, own.bottom() - (ancestor->height() - origin.y() - size.height()));
        result.right = std::max(result.right, own.right() - (ancestor->width() - origin.x() - size.width()));
        if (ancestor->isWindow()) break;
    }
    return result;
}

void setSafeAreaInsets(QWidget* widget, EdgeInsets insets) {
    // QMarginsF takes left, top, right, bottom, unlike EdgeInsets.
    widget->setProperty(safeAreaProperty,
                        QVariant::fromValue(QMarginsF(insets.left, insets.top, insets.right, insets.bottom)));
    widget->updateGeometry();
}

bool isInWindow(const QWidget* widget) {
    return widget && widget->isVisible() && widget->window() && widget->window()->isVisible();
}

QPointF boundsCenter(const QWidget* widget) {
    return {widget->width() / 2.0, widget->height() / 2.0};
}

View::View(QWidget* parent) : QWidget(parent) {}

void View::setBackgroundColor(const QColor& color) {
    const QColor from = backgroundColor_;
    // When the capture answers true, the colour changes only through the callback, with `t` as the
    // fraction of the way.
    if (Animation::captureChange(this, "backgroundColor", [this, from, color](double t) {
            auto mix = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
            const QColor start = from.toRgb();
            const QColor end = color.toRgb();
            backgroundColor_ = QColor::fromRgbF(mix(start.redF(), end.redF()), mix(start.greenF(), end.greenF()),
                                                mix(start.blueF(), end.blueF()), mix(start.alphaF(), end.alphaF()));
            // Ends on the exact colour, free of rounding from the mix.
            if (t >= 1) backgroundColor_ = color;
            update();
        })) {
        return;
    }
    backgroundColor_ = color;
    update();
}

bool View::isUserInteractionEnabled() const {
    return !testAttribute(Qt::WA_TransparentForMouseEvents);
}

void View::setUserInteractionEnabled(bool enabled) {
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void View::paintEvent(QPaintEvent*) {
    if (backgroundColor_.alpha() == 0) return;
    QPainter painter(this);
    const Layer* own = existingLayer(this);
    const double radius = own ? own->cornerRadius() : 0;
    if (radius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(backgroundColor_);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    } else {
        painter.fillRect(rect(), backgroundColor_);
    }
}

}  // namespace velumo
