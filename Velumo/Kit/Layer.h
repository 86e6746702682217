#pragma once

// What Qt's widgets lack of a phone view's layer: rounded corners that clip, a border, a shadow, an alpha for the view
// with all its children, and a rotation. `layer(widget)` installs it on first use. Main thread only.

#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>
#include <QTransform>
#include <QWidget>

namespace velumo {

class Layer : public QGraphicsEffect {
public:
    explicit Layer(QWidget* widget);

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    /// Whether the content is clipped to the rounded bounds. When not, a shadow shows.
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);

    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    /// Absent until set: no border shows.
    std::optional<QColor> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<QColor> color);

    std::optional<QColor> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<QColor> color);
    QPointF shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(QPointF offset);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    /// 0 until set, which hides the shadow.
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float opacity);

    /// The alpha of the view and everything in it, 0 to 1.
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);

    /// Applied around the view's centre.
    QTransform transform() const { return transform_; }
    void setTransform(const QTransform& transform);

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;

private:
    void changed();

    QWidget* widget_;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    std::optional<QColor> borderColor_;
    std::optional<QColor> shadowColor_;
    QPointF shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    float shadowOpacity_ = 0;
    double opacity_ = 1;
    QTransform transform_;
};

/// The widget's layer, made and installed on first use. A widget with another graphics effect loses it.
Layer* layer(QWidget* widget);

/// The layer when the widget has one.
const Layer* existingLayer(const QWidget* widget);

/// The widget's alpha: its layer's opacity, or 1.
double alpha(const QWidget* widget);
void setAlpha(QWidget* widget, double alpha);

}  // namespace velumo
