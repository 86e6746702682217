/*
 * Draws a widget and its children through a graphics effect that adds shadow, rounded clipping,
 * border, opacity and a transform. The setters store their value, limited to its range where it
 * has one, and call changed(), which makes Qt ask for the bounds again and repaint. draw() then
 * takes the widget's rendered pixmap and paints shadow, content and border in that order.
 * boundingRectFor must cover whatever draw() paints, so the two use the same shadow spread and the
 * same transform around the centre. setAlpha reaches the opacity either at once or through a
 * surrounding animation.
 */
#include <Velumo/Kit/Layer.h>

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

#include <Velumo/Kit/Animation.h>

namespace velumo {
namespace {

/// A blur of the alpha channel by three box passes, close to a Gaussian of the given radius.
QImage blurred(const QImage& source, double radius) {
    if (radius <= 0) return source;
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The window is 2 * box + 1 pixels wide: a radius of 3 gives box 2 and a window of 5. Three
    // passes reach 3 * box pixels, here 6, which is about twice the radius.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 1.5)));
    const int width = image.width();
    const int height = image.height();
    std::vector<int> line;
    auto pass = [&](bool horizontal) {
        const int count = horizontal ? width : height;
        const int lines = horizontal ? height : width;
        line.assign(count, 0);
        for (int l = 0; l < lines; ++l) {
            for (int channel = 0; channel < 4; ++channel) {
                auto at = [&](int i) -> uchar& {
                    const int x = horizontal ? i : l;
                    const int y = horizontal ? l : i;
                    return image.scanLine(y)[x * 4 + channel];
                };
                // The pass writes into the image it reads from, so it averages from this copy of
                // the line.
                for (int i = 0; i < count; ++i)
                    line[i] = at(i);
                int sum = 0;
                for (int i = -box; i <= box; ++i)
                    sum += line[std::clamp(i, 0, count - 1)];
                // A sliding sum keeps the cost independent of the radius: each step adds the pixel
                // entering the window and drops the one leaving it. Indexes beyond an end repeat
                // the edge pixel.
                for (int i = 0; i < count; ++i) {
                    at(i) = static_cast<uchar>(sum / (2 * box + 1));
                    sum += line[std::min(i + box + 1, count - 1)] - line[std::max(i - box, 0)];
                }
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    return image;
}

}  // namespace

Layer::Layer(QWidget* widget) : QGraphicsEffect(widget), widget_(widget) {}

void Layer::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    changed();
}

void Layer::setMasksToBounds(bool masks) {
    masksToBounds_ = masks;
    changed();
}

void Layer::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    changed();
}

void Layer::setBorderColor(std::optional<QColor> color) {
    borderColor_ = color;
    changed();
}

void Layer::setShadowColor(std::optional<QColor> color) {
    shadowColor_ = color;
    changed();
}

void Layer::setShadowOffset(QPointF offset) {
    shadowOffset_ = offset;
    changed();
}

void Layer::setShadowRadius(double radius) {
    shadowRadius_ = std::max(0.0, radius);
    changed();
}

void Layer::setShadowOpacity(float opacity) {
    shadowOpacity_ = std::clamp(opacity, 0.0f, 1.0f);
    changed();
}

void Layer::setOpacity(double opacity) {
    // NaN would pass through std::clamp unchanged, so it is turned into 0 first.
    opacity_ = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    changed();
}

void Layer::setTransform(const QTransform& transform) {
    transform_ = transform;
    changed();
}

void Layer::changed() {
    // Must follow a change of shadow or transform; otherwise Qt keeps the old area and cuts the
    // new drawing off.
    updateBoundingRect();
    update();
    if (widget_) widget_->update();
}

QRectF Layer::boundingRectFor(const QRectF& rect) const {
    QRectF result = rect;
    if (!masksToBounds_ && shadowColor_ && shadowOpacity_ > 0) {
        // Matches the pad in draw(). With radius 3 the spread is 7, so a 100x100 view with offset
        // (0, -3) needs the area from (-7, -10) to (107, 104).
        const double spread = shadowRadius_ * 2 + 1;
        result |= rect.translated(shadowOffset_).adjusted(-spread, -spread, spread, spread);
    }
    if (!transform_.isIdentity()) {
        const QPointF centre = rect.center();
        // Qt applies the factors from left to right: centre to origin, transform, then back.
        const QTransform around = QTransform::fromTranslate(-centre.x(), -centre.y()) * transform_ *
                                  QTransform::fromTranslate(centre.x(), centre.y());
        result = around.mapRect(result);
    }
    return result;
}

void Layer::draw(QPainter* painter) {
    if (opacity_ <= 0) return;
    QPoint offset;
    // NoPad leaves out the room that boundingRectFor adds, so bounds below is the view's own
    // rectangle and not the shadow's.
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull()) return;
    const double ratio = source.devicePixelRatio();
    const QRectF bounds(QPointF(offset), QSizeF(source.size()) / ratio);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!transform_.isIdentity()) {
        const QPointF centre = bounds.center();
        painter->setTransform(QTransform::fromTranslate(-centre.x(), -centre.y()) * transform_ *
                                  QTransform::fromTranslate(centre.x(), centre.y()),
                              true);
    }
    painter->setOpacity(painter->opacity() * opacity_);

    QPainterPath outline;
    outline.addRoundedRect(bounds, cornerRadius_, cornerRadius_);

    if (!masksToBounds_ && shadowColor_ && shadowOpacity_ > 0) {
        // The shadow follows the content's own alpha, as a phone's does.
        const int pad = static_cast<int>(std::ceil(shadowRadius_ * 2 + 1));
        // The source size is in device pixels and the pad in points, hence the ratio. A 200x200
        // pixmap at ratio 2 with pad 7 gives 228x228 pixels.
        QImage shape(source.size() + QSize(2 * pad, 2 * pad) * ratio, QImage::Format_ARGB32_Premultiplied);
        shape.setDevicePixelRatio(ratio);
        shape.fill(Qt::transparent);
        {
            QPainter shapePainter(&shape);
            if (cornerRadius_ > 0) {
                QPainterPath clip;
                clip.addRoundedRect(QRectF(pad, pad, bounds.width(), bounds.height()), cornerRadius_, cornerRadius_);
                shapePainter.setClipPath(clip);
            }
            shapePainter.drawPixmap(QPointF(pad, pad), source);
            // Fills with the shadow colour only where the content left alpha, so the blur starts
            // from a silhouette.
            shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            QColor colour = *shadowColor_;
            colour.setAlphaF(colour.alphaF() * shadowOpacity_);
            shapePainter.fillRect(QRectF(0, 0, shape.width(), shape.height()), colour);
        }
        const QImage shadow = blurred(shape, shadowRadius_ * ratio);
        painter->drawImage(bounds.topLeft() + shadowOffset_ - QPointF(pad, pad), shadow);
    }

    // Without masksToBounds_ the content keeps its square corners, although the shadow and border
    // are still rounded.
    if (cornerRadius_ > 0 && masksToBounds_) painter->setClipPath(outline, Qt::IntersectClip);
    painter->drawPixmap(bounds.topLeft(), source);

    if (borderWidth_ > 0 && borderColor_ && borderColor_->alpha() > 0) {
        painter->setClipping(false);
        // A pen paints half its width on either side of the path. Width 4 and corner radius 10
        // give a path inset by 2 with radius 8, whose outer edge lies on the bounds.
        const double half = borderWidth_ / 2;
        QPen pen(*borderColor_, borderWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const double radius = std::max(0.0, cornerRadius_ - half);
        painter->drawRoundedRect(bounds.adjusted(half, half, -half, -half), radius, radius);
    }
    painter->restore();
}

Layer* layer(QWidget* widget) {
    // Setting another effect on the widget makes Qt delete this one, so a Layer pointer should not
    // be kept across that.
    if (auto* existing = dynamic_cast<Layer*>(widget->graphicsEffect())) return existing;
    auto* created = new Layer(widget);
    widget->setGraphicsEffect(created);
    return created;
}

const Layer* existingLayer(const QWidget* widget) {
    return dynamic_cast<const Layer*>(widget->graphicsEffect());
}

double alpha(const QWidget* widget) {
    const Layer* found = existingLayer(widget);
    return found ? found->opacity() : 1.0;
}

void setAlpha(QWidget* widget, double value) {
    const double from = alpha(widget);
    const QPointer<QWidget> guard(widget);
    // When the change is captured, the animation calls the lambda with its progress: from 0.2 to
    // 1, t = 0.5 sets 0.6. The guard covers a widget destroyed meanwhile.
    if (Animation::captureChange(widget, "alpha", [guard, from, value](double t) {
            if (guard) layer(guard)->setOpacity(from + (value - from) * t);
        })) {
        return;
    }
    layer(widget)->setOpacity(value);
}

}  // namespace velumo
