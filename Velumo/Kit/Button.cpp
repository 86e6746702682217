/*
 * Draws a push button from maps that hold one value per control state, each read through lookup(),
 * which falls back to the normal state. Setters that can change the preferred size call
 * updateGeometry() as well as update(); the others only repaint. sizeHint() measures the plain
 * title in the full titleFont_, while painting uses displayedTitleFont(), so a shrunken title
 * never shrinks the size the button asks for. The first button made also registers the
 * accessibility factory for all buttons.
 */
#include <Velumo/Kit/Button.h>

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>

#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/ImageView.h>

namespace velumo {
namespace {

/// What a screen reader hears of a button: its role, its title, and a press.
class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(Button* button) : QAccessibleWidget(button, QAccessible::Button) {}

    // An accessible name set on the widget wins. Without one the plain title is read, then the
    // attributed one, although painting prefers the attributed title when both are set.
    QString text(QAccessible::Text kind) const override {
        const auto* button = static_cast<const Button*>(widget());
        if (kind == QAccessible::Value) return accessibilityValue(button);
        if (kind == QAccessible::Name && button->accessibleName().isEmpty()) {
            if (const auto title = button->currentTitle()) return *title;
            if (const auto attributed = button->attributedTitle(button->state())) return attributed->string();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    // A press is replayed as touchDown followed by touchUpInside, so that handlers of either event
    // run, in the order a finger would cause them. Other action names are ignored.
    void doAction(const QString& action) override {
        if (action != pressAction()) return;
        auto* button = static_cast<Button*>(widget());
        button->sendActions(ControlEvent::touchDown);
        button->sendActions(ControlEvent::touchUpInside);
    }
};

// Qt offers the factory objects of other classes too; null tells it to try elsewhere. The cast
// also accepts subclasses of Button.
QAccessibleInterface* accessibleButton(const QString&, QObject* object) {
    auto* button = dynamic_cast<Button*>(object);
    return button ? new AccessibleButton(button) : nullptr;
}

}  // namespace

Button::Button(QWidget* parent) : Control(parent) {
    // A function static, so the factory is installed once however many buttons are made.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleButton);
        return true;
    }();
    (void)installed;
    titleFont_ = font();
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The value for exactly this state, else the normal one, else null. With only a normal title
// "Play", asking for any other state also gives "Play". The pointer leads into the map, so the
// callers here copy the value before returning.
template <class T>
const T* Button::lookup(const std::map<ControlState, T>& values, ControlState state) {
    if (const auto found = values.find(state); found != values.end()) return &found->second;
    if (const auto found = values.find(ControlState::normal); found != values.end()) return &found->second;
    return nullptr;
}

std::optional<QString> Button::title(ControlState state) const {
    const QString* found = lookup(titles_, state);
    return found ? std::optional(*found) : std::nullopt;
}

// No title erases the entry, so the state falls back to the normal title. An empty string is
// stored instead and shows as a blank title for that state.
void Button::setTitle(const std::optional<QString>& title, ControlState state) {
    if (title) {
        titles_[state] = *title;
    } else {
        titles_.erase(state);
    }
    updateGeometry();
    update();
}

std::optional<QString> Button::currentTitle() const {
    return title(state());
}

std::optional<QColor> Button::titleColor(ControlState state) const {
    const QColor* found = lookup(titleColors_, state);
    return found ? std::optional(*found) : std::nullopt;
}

void Button::setTitleColor(std::optional<QColor> color, ControlState state) {
    if (color) {
        titleColors_[state] = *color;
    } else {
        titleColors_.erase(state);
    }
    update();
}

void Button::setTitleLabelTextColor(const QColor& color) {
    titleLabelColor_ = color;
    update();
}

std::optional<AttributedText> Button::attributedTitle(ControlState state) const {
    const AttributedText* found = lookup(attributedTitles_, state);
    return found ? std::optional(*found) : std::nullopt;
}

void Button::setAttributedTitle(std::optional<AttributedText> title, ControlState state) {
    if (title) {
        attributedTitles_.insert_or_assign(state, *title);
    } else {
        attributedTitles_.erase(state);
    }
    updateGeometry();
    update();
}

QImage Button::image(ControlState state) const {
    const QImage* found = lookup(images_, state);
    return found ? *found : QImage();
}

// A null image is stored, not erased, so a state given one shows no picture even when the normal
// state has one. setBackgroundImage() erases instead, which brings the normal background back.
void Button::setImage(const QImage& image, ControlState state) {
    images_[state] = image;
    updateGeometry();
    update();
}

QImage Button::backgroundImage(ControlState state) const {
    const QImage* found = lookup(backgroundImages_, state);
    return found ? *found : QImage();
}

void Button::setBackgroundImage(const QImage& image, ControlState state) {
    if (image.isNull()) {
        backgroundImages_.erase(state);
    } else {
        backgroundImages_[state] = image;
    }
    update();
}

void Button::setTitleFont(const QFont& font) {
    titleFont_ = font;
    updateGeometry();
    update();
}

void Button::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    update();
}

void Button::setTitleAlignment(Qt::Alignment alignment) {
    titleAlignment_ = alignment;
    update();
}

void Button::setImageTintColor(std::optional<QColor> color) {
    imageTint_ = color;
    update();
}

void Button::setContentEdgeInsets(EdgeInsets insets) {
    contentInsets_ = insets;
    updateGeometry();
    update();
}

// The order is the state's colour, the normal state's, then titleLabelColor_, which starts out
// white.
QColor Button::currentTitleColor() const {
    return titleColor(state()).value_or(titleLabelColor_);
}

QFont Button::displayedTitleFont() const {
    QFont font = titleFont_;
    const auto text = currentTitle();
    if (!adjustsFontSize_ || !text) return font;
    // The title gets what the insets and the current picture leave of the width.
    const double available = width() - contentInsets_.left - contentInsets_.right - pointSize(image(state())).width();
    const double full = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    double size = full;
    // Goes down in half steps to half the full size. Pixel sizes are whole numbers, so a 20 pixel
    // font takes two steps per pixel: 19.5 and 19 both give 19, and the loop ends at 10. The
    // fraction is kept in size, not read back from the font, or it would be lost. A title still
    // too wide then is elided in paintEvent().
    while (size > full / 2 && QFontMetricsF(font).horizontalAdvance(*text) > available) {
        size -= 0.5;
        if (font.pixelSize() > 0) {
            font.setPixelSize(static_cast<int>(size));
        } else {
            font.setPointSizeF(size);
        }
    }
    return font;
}

// Picture and title stand side by side, so widths add up and the greater height counts. The height
// gets 12 points of padding and a floor of 34: without insets, a 17 point line gives 29 and so 34,
// while a 40 point picture gives 52.
QSize Button::sizeHint() const {
    const ControlState current = state();
    const QSizeF picture = pointSize(image(current));
    QSizeF text;
    if (const auto attributed = attributedTitle(current)) {
        text = attributed->size();
    } else if (const auto plain = title(current)) {
        const QFontMetricsF metrics(titleFont_);
        text = QSizeF(metrics.horizontalAdvance(*plain), metrics.height());
    }
    const double width = picture.width() + text.width() + contentInsets_.left + contentInsets_.right;
    const double height = std::max(picture.height(), text.height()) + contentInsets_.top + contentInsets_.bottom;
    return QSizeF(std::ceil(width), std::max(34.0, std::ceil(height) + 12)).toSize();
}

void Button::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ControlState current = state();
    // The background is stretched over the whole button; the content insets do not apply to it.
    if (const QImage background = backgroundImage(current); !background.isNull()) {
        painter.drawImage(QRectF(rect()), background);
    }
    const QRectF content =
        QRectF(rect()).adjusted(contentInsets_.left, contentInsets_.top, -contentInsets_.right, -contentInsets_.bottom);
    const QImage picture = image(current);
    const QSizeF pictureSize = pointSize(picture);
    const auto attributed = attributedTitle(current);
    const auto plain = title(current);
    const QFont font = displayedTitleFont();
    QSizeF textSize;
    if (attributed) {
        textSize = attributed->size();
    } else if (plain) {
        const QFontMetricsF metrics(font);
        // The width is capped at what the picture leaves, so a long title cannot push the pair out
        // of the content area: with 100 points of content, a 20 point picture and a 120 point
        // title, the text gets 80.
        textSize = QSizeF(std::min(content.width() - pictureSize.width(), metrics.horizontalAdvance(*plain)),
                          metrics.height());
    }
    const double total = pictureSize.width() + textSize.width();
    // Picture and title are centred as one group. With content 200 wide, a picture of 20 and a
    // title of 60, the group starts at 60 and the title at 80. Of the alignments only
    // Qt::AlignLeft moves it.
    double x = content.left() + (content.width() - total) / 2;
    if (titleAlignment_ & Qt::AlignLeft) x = content.left();
    if (!picture.isNull()) {
        QRectF target(QPointF(x, content.center().y() - pictureSize.height() / 2), pictureSize);
        if (!plain && !attributed) target = placedRect(pictureSize, content, ContentMode::center);
        if (imageTint_) {
            // SourceIn keeps the picture's alpha and replaces its colour, which needs a format
            // with alpha. The painting detaches this copy, so the stored image keeps its own
            // colours.
            QImage tinted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter tint(&tinted);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(tinted.rect(), *imageTint_);
            tint.end();
            painter.drawImage(target, tinted);
        } else {
            painter.drawImage(target, picture);
        }
        x += pictureSize.width();
    }
    const QRectF textRect(x, content.center().y() - textSize.height() / 2, textSize.width(), textSize.height());
    if (attributed) {
        attributed->draw(painter, textRect);
    } else if (plain) {
        painter.setFont(font);
        painter.setPen(currentTitleColor());
        // The extra half point keeps rounding from eliding a title whose measured width is exactly
        // that of the rectangle.
        const QString shown = QFontMetricsF(font).elidedText(*plain, Qt::ElideRight, textRect.width() + 0.5);
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
}

}  // namespace velumo
