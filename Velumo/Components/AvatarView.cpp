/*
 * Shows one round avatar by driving two stacked children, an image view and a text label, of which
 * the label is filled only while initials show. A stored source is turned into that state by
 * updateContent(), while the direct setters change the two children and leave the stored source
 * alone. The getters read the children back, so the label's text doubles as the flag for which
 * mode is on. The shape depends on the layer's corner radius, which is set again on each resize.
 */
#include <Velumo/Components/AvatarView.h>

#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Style/ColorPalette.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

bool AvatarView::Source::operator==(const Source& other) const {
    if (const auto* mine = std::get_if<Initials>(&value)) {
        const auto* theirs = std::get_if<Initials>(&other.value);
        return theirs && theirs->text == mine->text;
    }
    // Past the branch above, value holds an Image, so the std::get below cannot throw for a
    // normally built source. Cache keys compare shared image data, not pixels: a copy of a QImage
    // matches, while the same picture decoded twice does not.
    const auto* theirs = std::get_if<Image>(&other.value);
    return theirs && theirs->image.cacheKey() == std::get<Image>(value).image.cacheKey();
}

AvatarView::AvatarView(QWidget* parent)
    : View(parent), imageView_(new ImageView(this)), initialsLabel_(new QLabel(this)) {
    ColorPalette::current();
    // An avatar is decoration beside a name: a reader passes over it and its parts.
    setIsAccessibilityElement(this, false);
    setAccessibilityElementsHidden(this, true);
    initialsLabel_->setTextFormat(Qt::PlainText);
    initialsLabel_->setFont(zenopFont(28, FontWeight::medium));
    QPalette colours = initialsLabel_->palette();
    colours.setColor(QPalette::WindowText, zenopWhite());
    initialsLabel_->setPalette(colours);
    initialsLabel_->setAlignment(Qt::AlignCenter);
    imageView_->setContentMode(ContentMode::scaleAspectFill);
    Layer* own = layer(this);
    // Clipping to the layer's bounds lets the corner radius from resizeEvent() cut the square
    // picture round.
    own->setMasksToBounds(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AvatarView::setInitialsSize(InitialsSize size) {
    initialsSize_ = size;
    initialsLabel_->setFont(zenopFont(size == InitialsSize::normal ? 28 : 24, FontWeight::medium));
}

void AvatarView::setAvatarSource(std::optional<Source> source) {
    avatarSource_ = std::move(source);
    updateContent();
}

std::optional<QString> AvatarView::initials() const {
    if (initialsLabel_->text().isEmpty()) return std::nullopt;
    return initialsLabel_->text();
}

void AvatarView::showGreyDisc() {
    ColorPalette::current();
    imageView_->setBackgroundColor(zenopGrey7());
    imageView_->setImage(QImage());
}

void AvatarView::setInitials(const std::optional<QString>& initials) {
    if (!initials) {
        initialsLabel_->clear();
        return;
    }
    showGreyDisc();
    initialsLabel_->setText(*initials);
}

std::optional<QImage> AvatarView::avatarImage() const {
    // Initials take precedence, and a null image, which is what the grey disc leaves behind,
    // counts as no picture.
    if (!initialsLabel_->text().isEmpty() || imageView_->image().isNull()) return std::nullopt;
    return imageView_->image();
}

void AvatarView::setAvatarImage(const std::optional<QImage>& image) {
    if (!image) {
        // The previous person's picture goes too.
        showGreyDisc();
        return;
    }
    initialsLabel_->clear();
    imageView_->setBackgroundColor(Qt::transparent);
    imageView_->setImage(*image);
}

void AvatarView::updateContent() {
    const std::optional<Source>& source = avatarSource();
    if (!source) return;
    if (const auto* picture = std::get_if<Source::Image>(&source->value)) {
        initialsLabel_->clear();
        imageView_->setBackgroundColor(Qt::transparent);
        imageView_->setImage(picture->image);
        return;
    }
    showGreyDisc();
    initialsLabel_->setText(std::get<Source::Initials>(source->value).text);
}

void AvatarView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    imageView_->setGeometry(rect());
    initialsLabel_->setGeometry(rect());
    // Half the width makes a circle only when the view is square: 80 by 80 gives a radius of 40.
    layer(this)->setCornerRadius(width() / 2.0);
}

}  // namespace velumo
