#include <Velumo/Kit/AnimatedImageView.h>

#include <algorithm>

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Queues/Clock.h>

namespace velumo {
namespace {

constexpr std::string_view errorDomain = "velumo.AnimatedImage";

/// Frame times add up in floating point while the clock counts whole nanoseconds: a frame this close is due.
constexpr platform::Seconds dueTolerance{1e-6};

/// What the decoded frames of one GIF may take in memory.
constexpr qsizetype maximumDecodedBytes = qsizetype{256} << 20;

/// Browsers show frames that ask for less than 20 ms for 100 ms, and so do we.
platform::Seconds frameDelay(int milliseconds) {
    return platform::Seconds(milliseconds < 20 ? 0.1 : milliseconds / 1000.0);
}

}  // namespace

platform::Result<std::shared_ptr<const AnimatedImage>> AnimatedImage::fromData(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead()) return std::unexpected(platform::Error::described(errorDomain, 1, "Not a GIF image"));
    std::vector<Frame> frames;
    const double scale = platform::Application::screenScale();
    qsizetype decodedBytes = 0;
    while (reader.canRead()) {
        // The reader knows a frame's delay once it has read the frame, not before.
        QImage image = reader.read();
        if (image.isNull()) break;
        const int delay = reader.nextImageDelay();
        // A few bytes can describe many large frames: the frames that fit the budget play, the rest are dropped.
        decodedBytes += image.sizeInBytes();
        if (!frames.empty() && decodedBytes > maximumDecodedBytes) break;
        image.setDevicePixelRatio(scale);
        frames.push_back({std::move(image), frameDelay(delay)});
        if (frames.size() > 10000) break;
    }
    if (frames.empty()) {
        return std::unexpected(platform::Error::described(errorDomain, 2, reader.errorString().toStdString()));
    }
    return std::make_shared<const AnimatedImage>(std::move(frames));
}

QSizeF AnimatedImage::size() const {
    return frames_.empty() ? QSizeF() : pointSize(frames_.front().image);
}

AnimationManager& AnimationManager::defaultManager() {
    static AnimationManager manager;
    return manager;
}

AnimationManager::AnimationManager() = default;

AnimationManager::~AnimationManager() {
    for (AnimatedImageView* view : views_)
        view->manager_ = nullptr;
}

void AnimationManager::add(AnimatedImageView* view) {
    if (!contains(view)) views_.push_back(view);
    schedule();
}

void AnimationManager::remove(AnimatedImageView* view) {
    std::erase(views_, view);
    if (view->manager_ == this) view->manager_ = nullptr;
    schedule();
}

bool AnimationManager::contains(const AnimatedImageView* view) const {
    return std::find(views_.begin(), views_.end(), view) != views_.end();
}

void AnimationManager::schedule() {
    std::optional<platform::Seconds> next;
    for (const AnimatedImageView* view : views_) {
        if (const auto due = view->nextFrameDue()) next = next ? std::min(*next, *due) : *due;
    }
    if (!next) {
        timer_.cancel();
        return;
    }
    const platform::Seconds delay = std::max(platform::Seconds{}, *next - platform::Clock::uptime());
    timer_ = platform::Timer::once(platform::Queue::main(), delay, [this] { fire(); });
}

void AnimationManager::fire() {
    const platform::Seconds now = platform::Clock::uptime();
    const auto views = views_;
    for (AnimatedImageView* view : views) {
        if (!contains(view)) continue;
        if (const auto due = view->nextFrameDue(); due && *due <= now + dueTolerance) view->advance(now);
    }
    schedule();
}

AnimatedImageView::AnimatedImageView(QWidget* parent) : ImageView(parent) {}

AnimatedImageView::~AnimatedImageView() {
    if (manager_) manager_->remove(this);
}

void AnimatedImageView::setAnimatedImage(std::shared_ptr<const AnimatedImage> image, AnimationManager& manager,
                                         int loopCount) {
    if (manager_ && manager_ != &manager) manager_->remove(this);
    animated_ = std::move(image);
    manager_ = &manager;
    loopCount_ = loopCount;
    loopsPlayed_ = 0;
    frame_ = 0;
    stopped_ = !animated_ || animated_->frames().empty() || loopCount == 0;
    frameShownAt_ = platform::Clock::uptime();
    setImage(animated_ && !animated_->frames().empty() ? animated_->frames().front().image : QImage());
    manager.add(this);
}

bool AnimatedImageView::isAnimatingGIF() const {
    return animated_ && !stopped_ && manager_ && manager_->contains(this);
}

void AnimatedImageView::clearAnimation() {
    if (manager_) manager_->remove(this);
    animated_.reset();
    stopped_ = true;
    setImage(QImage());
}

std::optional<platform::Seconds> AnimatedImageView::nextFrameDue() const {
    if (!animated_ || stopped_) return std::nullopt;
    // One frame shown for ever never changes: nothing is due.
    if (loopCount_ < 0 && animated_->frames().size() == 1) return std::nullopt;
    return frameShownAt_ + animated_->frames()[frame_].delay;
}

void AnimatedImageView::advance(platform::Seconds now) {
    const auto& frames = animated_->frames();
    // Catch up frame by frame, so that a late timer does not change how many loops show.
    while (!stopped_) {
        const platform::Seconds due = frameShownAt_ + frames[frame_].delay;
        if (due > now + dueTolerance) break;
        frameShownAt_ = due;
        if (frame_ + 1 < frames.size()) {
            ++frame_;
            continue;
        }
        ++loopsPlayed_;
        if (loopCount_ >= 0 && loopsPlayed_ >= loopCount_) {
            stopped_ = true;
            break;
        }
        frame_ = 0;
    }
    setImage(frames[frame_].image);
    if (stopped_) {
        const QPointer<AnimatedImageView> guard(this);
        if (didStopAfterLastLoop) didStopAfterLastLoop(*this);
        if (guard && manager_) manager_->remove(this);
    }
}

}  // namespace velumo
