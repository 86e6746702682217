/*
 * Scales and places a QImage inside the widget's bounds and paints it, recoloured if a tint is
 * set. paintEvent takes the point size from pointSize, turns it into a target rectangle with
 * placedRect and draws there. The setters store their value and ask for a repaint; a new image
 * also changes sizeHint, so that setter renews the layout too.
 */
#include <Velumo/Kit/ImageView.h>

#include <QPainter>

namespace velumo {

QSizeF pointSize(const QImage& image) {
    if (image.isNull()) return {0, 0};
    return QSizeF(image.size()) / image.devicePixelRatio();
}

QRectF placedRect(QSizeF content, const QRectF& bounds, ContentMode mode) {
    // Returns before the divisions below, which an empty size would turn into divisions by zero.
    if (content.isEmpty()) return {};
    const double sx = bounds.width() / content.width();
    const double sy = bounds.height() / content.height();
    // For 100x50 content in 200x200 bounds, sx is 2 and sy is 4: fit gives 200x100, fill gives
    // 400x200, and the position modes keep 100x50.
    QSizeF size = content;
    switch (mode) {
        case ContentMode::scaleToFill: return bounds;
        case ContentMode::scaleAspectFit: size = content * std::min(sx, sy); break;
        case ContentMode::scaleAspectFill: size = content * std::max(sx, sy); break;
        default: break;
    }
    QRectF placed(QPointF(0, 0), size);
    placed.moveCenter(bounds.center());
    if (mode == ContentMode::top) placed.moveTop(bounds.top());
    if (mode == ContentMode::bottom) placed.moveBottom(bounds.bottom());
    if (mode == ContentMode::left) placed.moveLeft(bounds.left());
    if (mode == ContentMode::right) placed.moveRight(bounds.right());
    return placed;
}

ImageView::ImageView(QWidget* parent) : View(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageView::setImage(const QImage& image) {
    image_ = image;
    updateGeometry();
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    update();
}

void ImageView::setTintColor(std::optional<QColor> color) {
    tintColor_ = color;
    update();
}

QSize ImageView::sizeHint() const {
    return pointSize(image_).toSize();
}

void ImageView::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target = placedRect(pointSize(image_), QRectF(rect()), contentMode_);
    // Fill and the unscaled modes can give a target larger than the widget.
    painter.setClipRect(rect());
    if (tintColor_) {
        QImage tinted = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&tinted);
        // SourceIn keeps the alpha of the copy and replaces its colour; image_ itself stays as it
        // was.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), *tintColor_);
        tint.end();
        painter.drawImage(target, tinted);
    } else {
        painter.drawImage(target, image_);
    }
}

}  // namespace velumo
