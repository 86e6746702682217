#pragma once

// Small helpers that the views and the host share: shadows, fades, rotation and edge pinning of views; a constraint's
// multiplier; images of the library's bundle, padded and grey-balanced images; per-state button colours; and HTML
// text under a style block. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QImage>

#include <Velumo/Kit/AttributedText.h>
#include <Velumo/Kit/Button.h>
#include <Velumo/Kit/Constraint.h>
#include <Velumo/Kit/View.h>

namespace velumo {

// Views.

/// The phone's own dark grey: white at one third.
QColor darkGrayColor();

/// A dark grey shadow, offset 2 down, radius 2, opacity 0.7.
void addDefaultShadow(QWidget* view);
/// Also lets the shadow show: the view no longer clips to its bounds.
void addShadow(QWidget* view, const QColor& color, QSizeF offset, double radius, float opacity);
void removeShadow(QWidget* view);
/// Replaces any transform by a rotation of `degrees`.
void setRotationDegree(QWidget* view, double degrees);
void fadeIn(QWidget* view, double duration, double delay, std::function<void(bool finished)> completion = nullptr);
void fadeOut(QWidget* view, double duration, double delay, std::function<void(bool finished)> completion = nullptr);

/// Pins the view's top, bottom, left and right to the other view's, each plus its inset: all four are added.
void pinAnchorConstraints(QWidget* view, QWidget* to);
void pinAnchorConstraints(QWidget* view, QWidget* to, EdgeInsets with);

// Constraints.

/// A new, active constraint like `constraint` but with `multiplier`; `constraint` is deactivated.
std::shared_ptr<Constraint> changeMultiplier(const std::shared_ptr<Constraint>& constraint, double multiplier);
std::shared_ptr<Constraint> withPriority(const std::shared_ptr<Constraint>& constraint, LayoutPriority priority);

// Images.

/// An image of the library's bundle, or none.
std::optional<QImage> walletImageNamed(const std::string& name);
/// A transparent image larger by the insets, with the image at (left, top); none when the insets leave no area.
std::optional<QImage> imageWithInsets(const QImage& image, EdgeInsets insets);
/// A grey copy, its histogram equalised and its contrast stretched.
std::optional<QImage> grayBalance(const QImage& image);

// Buttons.

/// A background of one colour for the state; without a colour, a clear one.
void setBackgroundColor(Button& button, const std::optional<QColor>& color, ControlState state);
/// The title colour of the disabled, highlighted, normal, reserved and selected states.
void setTitleColorForAllState(Button& button, const std::optional<QColor>& color);

// Text.

/// The HTML with a style block before it that forces the font's family and size and the colour.
std::optional<QString> htmlWithStyleBlock(const QString& html, const QFont& font, const QColor& color);

/// Attributed text read from HTML under that style block, with the alignment and line-break mode over all of it.
/// None when the colour has no hexadecimal text, or the text holds a lone surrogate. Loads nothing from outside the
/// text.
std::optional<AttributedText> attributedText(const QString& htmlString, const QFont& font, const QColor& color,
                                             Qt::Alignment alignment, LineBreakMode lineBreakMode);

}  // namespace velumo
