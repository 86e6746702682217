#pragma once

// Shows an image in one of a phone's content modes, optionally tinted as a template. Main thread only.

#include <optional>

#include <QImage>

#include <Velumo/Kit/View.h>

namespace velumo {

enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center, top, bottom, left, right };

/// The size of an image in points.
QSizeF pointSize(const QImage& image);

/// Where `content` sits in `bounds` for `mode`.
QRectF placedRect(QSizeF content, const QRectF& bounds, ContentMode mode);

class ImageView : public View {
public:
    explicit ImageView(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    void setImage(const QImage& image);

    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    /// When set, the image's shape is painted in this colour.
    std::optional<QColor> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<QColor> color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    std::optional<QColor> tintColor_;
};

}  // namespace velumo
