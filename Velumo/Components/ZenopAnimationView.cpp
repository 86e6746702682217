#include <Velumo/Components/ZenopAnimationView.h>

#include <cmath>
#include <map>

#include <QPainter>
#include <QPointer>
#include <rlottie.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Clock.h>
#include <Velumo/Components/Internal/VectorAnimationPlayer.h>
#include <Velumo/Components/NibLoadable.h>

namespace velumo {
namespace {

constexpr std::string_view errorDomain = "ZenopAnimationView";

bool firstFrameOnly = false;

/// Decoded animations by name, emptied by a memory warning.
class LocalAnimationsCache {
public:
    static LocalAnimationsCache& shared() {
        static LocalAnimationsCache cache;
        return cache;
    }

    std::map<std::string, std::shared_ptr<rlottie::Animation>> storage;

private:
    LocalAnimationsCache()
        : warning_(platform::NotificationCenter::defaultCenter().addObserver(
              platform::Application::didReceiveMemoryWarningNotification,
              [this](const platform::Notification&) { platform::Queue::main().post([this] { storage.clear(); }); })) {}

    platform::Subscription warning_;
};

bool hasLoneSurrogate(const QString& text) {
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        if (character.isHighSurrogate()) {
            if (index + 1 >= text.size() || !text[index + 1].isLowSurrogate()) return true;
            ++index;
        } else if (character.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

platform::Result<std::shared_ptr<rlottie::Animation>> decode(const QByteArray& data, const std::string& key,
                                                             bool cache) {
    // The JSON reader's own error for what is no JSON at all.
    const auto parsed = platform::parseJson(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    if (!parsed) return std::unexpected(parsed.error());
    std::shared_ptr<rlottie::Animation> animation =
        rlottie::Animation::loadFromData(data.toStdString(), key, "", cache);
    if (!animation || animation->totalFrame() == 0) {
        return std::unexpected(
            platform::decodingError(platform::DecodingFailure::dataCorrupted, "The data is not a vector animation"));
    }
    return animation;
}

}  // namespace

ZenopAnimation::ZenopAnimation(std::shared_ptr<rlottie::Animation> animation, bool loopAnimation)
    : animation_(std::move(animation)), loopAnimation_(loopAnimation) {}

platform::Result<std::shared_ptr<ZenopAnimation>> ZenopAnimation::fromAnimationString(const QString& animationString,
                                                                                      bool loopAnimation) {
    if (hasLoneSurrogate(animationString)) {
        return std::unexpected(platform::Error::described(errorDomain, 0, "Failed to encode animationString to data"));
    }
    return fromData(animationString.toUtf8(), loopAnimation);
}

platform::Result<std::shared_ptr<ZenopAnimation>> ZenopAnimation::fromData(const QByteArray& data, bool loopAnimation) {
    auto animation = decode(data, "", false);
    if (!animation) return std::unexpected(animation.error());
    return std::make_shared<ZenopAnimation>(std::move(*animation), loopAnimation);
}

std::shared_ptr<ZenopAnimation> ZenopAnimation::named(const std::string& animationName, const Bundle& bundle,
                                                      bool loopAnimation) {
    auto& cache = LocalAnimationsCache::shared();
    if (const auto found = cache.storage.find(animationName); found != cache.storage.end()) {
        return std::make_shared<ZenopAnimation>(found->second, loopAnimation);
    }
    const auto data = bundle.data(animationName + ".json");
    auto decoded = data ? decode(*data, bundle.name() + "/" + animationName, true)
                        : platform::Result<std::shared_ptr<rlottie::Animation>>(std::shared_ptr<rlottie::Animation>());
    if (!decoded || !*decoded) {
        raiseInconsistency("Local animation with name: " + animationName + " does not exist");
    }
    cache.storage[animationName] = *decoded;
    return std::make_shared<ZenopAnimation>(*decoded, loopAnimation);
}

platform::Result<std::shared_ptr<ZenopAnimation>> ZenopAnimation::fromString(const QString& animationString) {
    return fromAnimationString(animationString, true);
}

platform::Result<std::shared_ptr<ZenopAnimation>> ZenopAnimation::fromString(const QString& animationString,
                                                                             bool loopAnimation) {
    return fromAnimationString(animationString, loopAnimation);
}

std::size_t ZenopAnimation::cachedAnimationCount() {
    return LocalAnimationsCache::shared().storage.size();
}

// The player.

VectorAnimationPlayer::VectorAnimationPlayer(std::shared_ptr<rlottie::Animation> animation, QWidget* parent)
    : View(parent), animation_(std::move(animation)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto& center = platform::NotificationCenter::defaultCenter();
    const QPointer<VectorAnimationPlayer> guard(this);
    background_ = center.addObserver(platform::Application::didEnterBackgroundNotification,
                                     [guard](const platform::Notification&) {
                                         if (!guard || !guard->playing_ || guard->paused_) return;
                                         guard->paused_ = true;
                                         guard->pausedAt_ = platform::Clock::uptime().count();
                                         guard->timer_.cancel();
                                     });
    foreground_ =
        center.addObserver(platform::Application::didBecomeActiveNotification, [guard](const platform::Notification&) {
            if (!guard || !guard->paused_) return;
            guard->paused_ = false;
            guard->startedAt_ += platform::Clock::uptime().count() - guard->pausedAt_;
            guard->timer_ = platform::Timer::repeating(
                platform::Queue::main(), platform::Seconds(1.0 / std::max(1.0, guard->animation_->frameRate())),
                [player = guard.data()] { player->tick(); });
        });
}

VectorAnimationPlayer::~VectorAnimationPlayer() = default;

void VectorAnimationPlayer::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    update();
}

std::size_t VectorAnimationPlayer::frameCount() const {
    return animation_->totalFrame();
}

void VectorAnimationPlayer::play(std::function<void(bool)> completion) {
    completion_ = std::move(completion);
    playing_ = true;
    paused_ = false;
    frame_ = 0;
    startedAt_ = platform::Clock::uptime().count();
    const double rate = std::max(1.0, animation_->frameRate());
    timer_ = platform::Timer::repeating(platform::Queue::main(), platform::Seconds(1.0 / rate), [this] { tick(); });
    update();
}

void VectorAnimationPlayer::stop() {
    if (!playing_) return;
    finish(false);
}

void VectorAnimationPlayer::finish(bool finished) {
    playing_ = false;
    paused_ = false;
    timer_.cancel();
    if (auto completion = std::exchange(completion_, nullptr)) completion(finished);
}

void VectorAnimationPlayer::setCurrentFrame(std::size_t frame) {
    frame_ = std::min(frame, frameCount() ? frameCount() - 1 : 0);
    update();
}

void VectorAnimationPlayer::tick() {
    const double elapsed = platform::Clock::uptime().count() - startedAt_;
    const double rate = std::max(1.0, animation_->frameRate());
    const auto total = frameCount();
    auto frame = static_cast<std::size_t>(std::floor(elapsed * rate + 1e-9));
    if (frame >= total) {
        if (!loops_) {
            frame_ = total - 1;
            update();
            const QPointer<VectorAnimationPlayer> guard(this);
            finish(true);
            return;
        }
        frame %= total;
    }
    frame_ = frame;
    update();
}

void VectorAnimationPlayer::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    std::size_t width = 0, height = 0;
    animation_->size(width, height);
    const QRectF target = placedRect(QSizeF(width, height), QRectF(rect()), contentMode_);
    if (target.isEmpty()) return;
    const double ratio = devicePixelRatioF();
    const QSize pixels = (target.size() * ratio).toSize();
    if (pixels.isEmpty()) return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<std::size_t>(pixels.width()),
                             static_cast<std::size_t>(pixels.height()), static_cast<std::size_t>(image.bytesPerLine()));
    animation_->renderSync(frame_, surface, true);
    image.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.drawImage(target.topLeft(), image);
}

// The view.

ZenopAnimationView::ZenopAnimationView(QWidget* parent) : View(parent) {
    commonInit();
}

ZenopAnimationView::ZenopAnimationView(std::shared_ptr<ZenopAnimation> zenopAnimation, QWidget* parent)
    : View(parent), zenopAnimation_(std::move(zenopAnimation)) {
    commonInit();
}

ZenopAnimationView::~ZenopAnimationView() = default;

void ZenopAnimationView::commonInit() {
    setBackgroundColor(Qt::transparent);
}

void ZenopAnimationView::setShowsFirstFrameOnly(bool only) {
    firstFrameOnly = only;
}

bool ZenopAnimationView::showsFirstFrameOnly() {
    return firstFrameOnly;
}

bool ZenopAnimationView::isAnimating() const {
    return animationView_ && animationView_->isPlaying();
}

void ZenopAnimationView::startAnimating() {
    startAnimating(nullptr);
}

void ZenopAnimationView::startAnimating(std::function<void(bool)> completion) {
    if (animationView_ && animationView_->isPlaying()) return;
    if (!zenopAnimation_) return;
    delete animationView_;
    animationView_ = new VectorAnimationPlayer(zenopAnimation_->animation(), this);
    animationView_->setContentMode(animationContentMode_);
    animationView_->setLoops(zenopAnimation_->loopAnimation());
    animationView_->setGeometry(rect());
    animationView_->show();
    show();
    if (firstFrameOnly) {
        animationView_->setCurrentFrame(0);
    } else {
        animationView_->play(std::move(completion));
    }
    updateGeometry();
}

void ZenopAnimationView::stopAnimating() {
    if (animationView_) animationView_->stop();
    if (hidesWhenStopped_) hide();
}

void ZenopAnimationView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (animationView_) animationView_->setGeometry(rect());
}

}  // namespace velumo
