/*
 * Plays GIF bytes in an animated image view, with a watermark and a replay button of the view's
 * full size stacked above it. play stores the data and mode, and startPlayback decodes and shows
 * them; when the last loop ends, a callback brings up the replay button, whose tap runs
 * startPlayback again. Playback reads its data and settings through the virtual getters, so
 * overrides also apply to a replay.
 */
#include <Velumo/Components/GIFPlayerView.h>

#include <cmath>

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Helpers.h>

namespace velumo {

GIF GIF::fromData(QByteArray data) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Some formats do not report a size up front; then the first frame is decoded to get it.
    const QSize size = reader.size().isValid() ? reader.size() : reader.read().size();
    return {std::nullopt, data, size.isValid() ? QSizeF(size) : QSizeF(0, 0)};
}

// Scales by the smaller ratio, enlarging too. A GIF of 200 by 100 in bounds of 100 by 100 has
// ratios 0.5 and 1, so the result is 100 by 50. With equal ratios, or a zero-sized GIF in positive
// bounds, the bounds come back unchanged.
QSizeF GIF::sizeBoundedBy(QSizeF bounds) const {
    const double rw = bounds.width() / size.width();
    const double rh = bounds.height() / size.height();
    if (rh < rw) return {size.width() * rh, bounds.height()};
    if (rw < rh) return {bounds.width(), rw * size.height()};
    return bounds;
}

bool GIF::operator==(const GIF& other) const {
    // Width and height are compared one by one because QSizeF's own equality is approximate.
    return providerId == other.providerId && data == other.data && size.width() == other.size.width() &&
           size.height() == other.size.height();
}

GIFPlayerView::GIFPlayerView(QWidget* parent)
    : View(parent),
      imageView_(new AnimatedImageView(this)),
      watermarkView_(new ImageView(this)),
      replayButton_(new Button(this)) {
    setBackgroundColor(QColor::fromRgbF(0.75f, 0.75f, 0.75f, 1.0f));
    imageView_->setContentMode(ContentMode::center);
    imageView_->didStopAfterLastLoop = [this](AnimatedImageView&) { replayButton_->show(); };

    watermarkView_->setImage(walletImageNamed("tenor_logo_white").value_or(QImage()));
    watermarkView_->setContentMode(ContentMode::scaleAspectFit);
    watermarkView_->hide();

    replayButton_->setImage(walletImageNamed("play_gif").value_or(QImage()), ControlState::normal);
    replayButton_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    replayButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { replayTapped(); });
    replayButton_->hide();
    replayButton_->setAccessibleName(QStringLiteral("Replay"));
}

GIFPlayerView::~GIFPlayerView() {
    // The recogniser is attached to imageView_, a child that the base class's destructor deletes,
    // so it has to go first.
    tapGesture_.reset();
}

void GIFPlayerView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    imageView_->setGeometry(rect());
    // A mark of 50 by 10, 5 from the right and bottom edges: in a view of 200 by 100 it starts at
    // (145, 85).
    watermarkView_->setGeometry(width() - 5 - 50, height() - 5 - 10, 50, 10);
    replayButton_->setGeometry(rect());
}

void GIFPlayerView::setDelegate(std::weak_ptr<GIFPlayerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // The first call installs the recogniser, even with an empty delegate; later calls only swap
    // the listener, which is looked up at each tap.
    if (!delegateAssigned_) {
        delegateAssigned_ = true;
        updateTapRecognizer();
    }
}

void GIFPlayerView::updateTapRecognizer() {
    tapGesture_ =
        std::make_unique<TapGestureRecognizer>(imageView_, [this](TapGestureRecognizer&) { playingGifTapped(); });
    imageView_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

bool GIFPlayerView::isPlaying() const {
    return imageView_->isAnimatingGIF();
}

std::optional<QSizeF> GIFPlayerView::gifSize() const {
    const auto& animated = imageView_->animatedImage();
    if (!animated || animated->frameCount() == 0) return std::nullopt;
    // The frame's own size, as `GIF::fromData` gives it, not the points it covers at the screen's scale.
    return QSizeF(animated->frames().front().image.size());
}

void GIFPlayerView::play(const QByteArray& gif, PlaybackMode mode) {
    setGifData(gif);
    setMode(mode);
    startPlayback();
}

// The stored data and mode are kept.
void GIFPlayerView::clear() {
    watermarkView_->hide();
    replayButton_->hide();
    if (AnimationManager* manager = imageView_->animationManager()) manager->remove(imageView_);
    imageView_->clearAnimation();
}

void GIFPlayerView::startPlayback() {
    const auto data = gifData();
    if (!data) return showError();
    auto decoded = AnimatedImage::fromData(*data);
    if (!decoded) return showError();
    watermarkView_->setHidden(isWatermarkHidden());
    // A replay button left from an earlier playback would cover the new one and take its taps.
    replayButton_->hide();
    // An earlier showError may have left the mode at center.
    imageView_->setContentMode(ContentMode::scaleAspectFill);
    imageView_->setAnimatedImage(*decoded, AnimationManager::defaultManager(), mode().loopCount());
    watermarkView_->raise();
    replayButton_->raise();
}

void GIFPlayerView::showError() {
    watermarkView_->hide();
    replayButton_->hide();
    // Detached from its manager first, so that no further frame replaces the error image.
    if (AnimationManager* manager = imageView_->animationManager()) manager->remove(imageView_);
    imageView_->clearAnimation();
    imageView_->setContentMode(ContentMode::center);
    imageView_->setImage(walletImageNamed("gif_error").value_or(QImage()));
}

void GIFPlayerView::replayTapped() {
    replayButton_->hide();
    startPlayback();
}

void GIFPlayerView::playingGifTapped() {
    // Taps count only during playback, not once the loops have ended.
    if (!imageView_->isAnimatingGIF()) return;
    // The locked pointer keeps the listener alive for the length of the call.
    if (const auto listener = delegate().lock()) listener->gifPlayerViewDidTap(*this);
}

}  // namespace velumo
