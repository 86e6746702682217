/*
 * Gives views, constraints, images, buttons and HTML text the operations that the style needs. The
 * view helpers write straight to the view's layer or alpha and keep no state of their own, so the
 * last call wins. The image helpers leave their input alone and return a new image with the same
 * device pixel ratio, or nothing when there is no picture to make. attributedText builds on
 * htmlWithStyleBlock: the style block is added first, the result is parsed, and the font and
 * colour are then set again on the parsed text.
 */
#include <Velumo/Style/Helpers.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <QPainter>
#include <QPointer>
#include <fmt/format.h>

#include <Platform/Core/Environment/Application.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Bundle.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {
namespace {

// Both fades name only the alpha to end at, so a second fade in the same direction ends where the
// first did. Times are in seconds.
void fade(QWidget* view, double to, double duration, double delay, std::function<void(bool)> completion) {
    Animation::animate(
        {.duration = platform::Seconds(duration), .delay = platform::Seconds(delay), .curve = AnimationCurve::easeIn},
        [view, to] { setAlpha(view, to); }, std::move(completion));
}

/// The shortest decimal that reads back to the same number, always with a fraction: 15 gives "15.0".
std::string pointSizeText(double size) {
    // fmt writes a whole double without a fraction, which is why one is added. Text with a point
    // or an exponent stays as it is: 12.5 gives "12.5".
    std::string text = fmt::format("{}", size);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

// Replaces each value by the share of pixels that are no brighter, scaled to 255. For 10, 10, 20,
// 30 the running counts are 2, 3 and 4 of 4, giving 127, 127, 191, 255. The map never decreases,
// so the order of brightness is kept. A plane of a single value becomes 255 throughout.
void equalise(std::vector<std::uint8_t>& plane) {
    std::array<std::size_t, 256> histogram{};
    for (const std::uint8_t value : plane)
        ++histogram[value];
    std::array<std::uint8_t, 256> map{};
    std::size_t cumulative = 0;
    const std::size_t total = plane.size();
    for (int value = 0; value < 256; ++value) {
        cumulative += histogram[value];
        map[value] = static_cast<std::uint8_t>(total ? std::min<std::size_t>(255, cumulative * 255 / total) : 0);
    }
    for (std::uint8_t& value : plane)
        value = map[value];
}

// Spreads the values linearly so that the lowest becomes 0 and the highest 255: 127, 127, 191, 255
// turns into 0, 0, 127, 255.
void stretch(std::vector<std::uint8_t>& plane) {
    if (plane.empty()) return;
    const auto [low, high] = std::minmax_element(plane.begin(), plane.end());
    const int minimum = *low;
    const int range = *high - *low;
    // A plane of one value has nothing to spread and would divide by zero. The alpha of an opaque
    // image takes this way and stays 255.
    if (range == 0) return;
    for (std::uint8_t& value : plane)
        value = static_cast<std::uint8_t>((value - minimum) * 255 / range);
}

}  // namespace

QColor darkGrayColor() {
    return QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
}

void addDefaultShadow(QWidget* view) {
    addShadow(view, darkGrayColor(), {0, 2}, 2, 0.7f);
}

void addShadow(QWidget* view, const QColor& color, QSizeF offset, double radius, float opacity) {
    Layer* own = layer(view);
    own->setMasksToBounds(false);
    own->setShadowColor(color);
    own->setShadowOffset({offset.width(), offset.height()});
    own->setShadowRadius(radius);
    own->setShadowOpacity(opacity);
}

void removeShadow(QWidget* view) {
    Layer* own = layer(view);
    // Clipping is switched on whatever it was before addShadow, so a view whose children reach
    // outside its bounds is cut from here on.
    own->setMasksToBounds(true);
    own->setShadowColor(QColor(Qt::transparent));
    own->setShadowOffset({0, 0});
    own->setShadowRadius(0);
    own->setShadowOpacity(0);
}

void setRotationDegree(QWidget* view, double degrees) {
    layer(view)->setTransform(QTransform().rotate(degrees));
}

void fadeIn(QWidget* view, double duration, double delay, std::function<void(bool)> completion) {
    fade(view, 1.0, duration, delay, std::move(completion));
}

void fadeOut(QWidget* view, double duration, double delay, std::function<void(bool)> completion) {
    fade(view, 0.0, duration, delay, std::move(completion));
}

void pinAnchorConstraints(QWidget* view, QWidget* to) {
    pinAnchorConstraints(view, to, {});
}

// Because each inset is added to its edge, a positive right or bottom value moves that edge
// outward. A margin of 8 inside the other view takes 8 for top and left and -8 for bottom and
// right.
void pinAnchorConstraints(QWidget* view, QWidget* to, EdgeInsets with) {
    Constraint::activate({
        Constraint::equal(anchor(view, LayoutAttribute::top), anchor(to, LayoutAttribute::top), with.top),
        Constraint::equal(anchor(view, LayoutAttribute::bottom), anchor(to, LayoutAttribute::bottom), with.bottom),
        Constraint::equal(anchor(view, LayoutAttribute::left), anchor(to, LayoutAttribute::left), with.left),
        Constraint::equal(anchor(view, LayoutAttribute::right), anchor(to, LayoutAttribute::right), with.right),
    });
}

// Both terms, the constant and the priority carry over. The old constraint is switched off before
// the new one is switched on, so the two are not active together. A caller that stores the
// constraint must store the returned one instead. `constraint` must not be null.
std::shared_ptr<Constraint> changeMultiplier(const std::shared_ptr<Constraint>& constraint, double multiplier) {
    auto changed = Constraint::make(constraint->first(), constraint->second(), multiplier, constraint->constantValue());
    changed->setPriority(constraint->priority());
    constraint->setActive(false);
    changed->setActive(true);
    return changed;
}

// Changes the given constraint itself and returns it, so the call can sit inside an expression.
std::shared_ptr<Constraint> withPriority(const std::shared_ptr<Constraint>& constraint, LayoutPriority priority) {
    constraint->setPriority(priority);
    return constraint;
}

std::optional<QImage> walletImageNamed(const std::string& name) {
    return Bundle::library().image(name);
}

std::optional<QImage> imageWithInsets(const QImage& image, EdgeInsets insets) {
    if (image.isNull()) return std::nullopt;
    const double scale = image.devicePixelRatio();
    // Insets are in points, so the size is worked out in points and turned into pixels at the end.
    // A 40 by 40 pixel image at ratio 2 is 20 by 20 points; insets of 5 make it 30 by 30 points,
    // or 60 by 60 pixels. Negative insets crop.
    const QSizeF points = QSizeF(image.size()) / scale;
    const QSizeF size(points.width() + insets.left + insets.right, points.height() + insets.top + insets.bottom);
    // Insets that leave no area, or a picture too large to make, give no image.
    if (!(size.width() > 0 && size.height() > 0)) return std::nullopt;
    QImage padded((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (padded.isNull()) return std::nullopt;
    // Has to be set before the painter opens, so that drawing coordinates are points too.
    padded.setDevicePixelRatio(scale);
    padded.fill(Qt::transparent);
    QPainter painter(&padded);
    painter.drawImage(QPointF(insets.left, insets.top), image);
    // Painting must end before the image is moved into the return value, as the painter still
    // refers to it.
    painter.end();
    return padded;
}

std::optional<QImage> grayBalance(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    // A monochrome of intensity 1 in a grey of 0.7: the luminance, tinted.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    const std::size_t count = static_cast<std::size_t>(grey.width()) * grey.height();
    // Plane 0 is alpha, planes 1 to 3 are red, green and blue. The format is not premultiplied, so
    // colours are read at full strength whatever the alpha.
    std::array<std::vector<std::uint8_t>, 4> planes;
    for (auto& plane : planes)
        plane.reserve(count);
    for (int y = 0; y < grey.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            // Pure red has a luminance of 0.2126 * 255 = 54.2, and 0.7 of that rounds to 38.
            const double luminance = 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
            const auto tinted = static_cast<std::uint8_t>(std::lround(std::clamp(luminance * 0.7, 0.0, 255.0)));
            planes[0].push_back(static_cast<std::uint8_t>(qAlpha(pixel)));
            planes[1].push_back(tinted);
            planes[2].push_back(tinted);
            planes[3].push_back(tinted);
        }
    }
    // Alpha is left out of the equalising but takes part in the stretching below.
    for (int channel = 1; channel < 4; ++channel)
        equalise(planes[channel]);
    for (auto& plane : planes)
        stretch(plane);
    QImage result(grey.size(), QImage::Format_ARGB32);
    std::size_t index = 0;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x, ++index) {
            line[x] = qRgba(planes[1][index], planes[2][index], planes[3][index], planes[0][index]);
        }
    }
    // A new image starts at ratio 1; without this it would be drawn larger than the source on a
    // dense screen.
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

void setBackgroundColor(Button& button, const std::optional<QColor>& color, ControlState state) {
    const double scale = platform::Application::screenScale();
    QImage image(QSize(3, 3) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, so it is cleared even when a colour follows. This also
    // lets a translucent colour keep its own alpha.
    image.fill(Qt::transparent);
    if (color) {
        QPainter painter(&image);
        painter.fillRect(QRectF(0, 0, 3, 3), *color);
    }
    button.setBackgroundImage(image, state);
}

void setTitleColorForAllState(Button& button, const std::optional<QColor>& color) {
    for (const ControlState state : {ControlState::disabled, ControlState::highlighted, ControlState::normal,
                                     ControlState::reserved, ControlState::selected}) {
        button.setTitleColor(color, state);
    }
}

std::optional<QString> htmlWithStyleBlock(const QString& html, const QFont& font, const QColor& color) {
    const auto hex = hexString(color);
    if (!hex) return std::nullopt;
    const QString family = font.family() == systemFontFamily() ? QStringLiteral("-apple-system") : font.family();
    const double size = fontSize(font);
    return QStringLiteral("<style> html * {font-family: ") + family + QStringLiteral(" !important;font-size: ") +
           QString::fromStdString(pointSizeText(size)) + QStringLiteral(" !important;color: ") +
           QString::fromStdString(*hex) + QStringLiteral(" !important;}</style> ") + html;
}

std::optional<AttributedText> attributedText(const QString& htmlString, const QFont& font, const QColor& color,
                                             Qt::Alignment alignment, LineBreakMode lineBreakMode) {
    const auto styled = htmlWithStyleBlock(htmlString, font, color);
    // Text that UTF-8 cannot carry without loss, a lone surrogate, is read as nothing.
    if (!styled || !styled->isValidUtf16()) return std::nullopt;
    // The family that stands for the system font in the style block is the system font here too.
    QFont::insertSubstitution(QStringLiteral("-apple-system"), systemFontFamily());
    auto text = AttributedText::fromHtml(*styled);
    if (!text) return std::nullopt;
    // The rich-text reader ignores "!important": give the forced values to every character.
    text->setFontFamilyAndSize(font);
    text->setForegroundColor(color);
    text->setParagraph(alignment, lineBreakMode);
    return text;
}

}  // namespace velumo
