/*
 * The constructor keeps the optional colours and a share of the palette. Each paint event builds
 * the gradient's stops anew from them, so no gradient is cached between repaints.
 */
#include <Velumo/Components/HeaderGradientView.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <Velumo/Style/ColorPalette.h>

namespace velumo {

HeaderGradientView::HeaderGradientView(std::optional<std::vector<QColor>> gradientColors, QWidget* parent)
    : View(parent), gradientColors_(std::move(gradientColors)) {
    ColorPalette::current();
    colorPalette_ = ColorPalette::shared();
}

void HeaderGradientView::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    const Gradient gradient =
        colorPalette_->brandGradient(gradientColors_.value_or(colorPalette_->brandGradientColors()));
    if (gradient.stops.isEmpty()) return;
    // The whole bounds, whatever part is being repainted.
    const double w = width();
    const double h = height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.closeSubpath();
    // Both ends lie at the same height, so the colour depends on x alone: at a width of 200, x =
    // 100 is halfway through the gradient in every row.
    QLinearGradient linear(QPointF(0, 18), QPointF(w, 18));
    linear.setStops(gradient.stops);
    QPainter painter(this);
    painter.save();
    painter.setClipPath(path);
    painter.fillPath(path, linear);
    painter.restore();
}

}  // namespace velumo
