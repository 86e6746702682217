#include <Velumo/Components/ZenopAnimationView.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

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

/// The most pixels one frame is drawn into: 128 MiB.
constexpr qint64 maximumSurfacePixels = qint64{32} << 20;

/// The frame rate an animation claims, at least one frame a second.
double playbackRate(double frameRate) {
    return std::isfinite(frameRate) ? std::max(1.0, frameRate) : 1.0;
}

/// Frames are picked by the time passed, so the timer need not run faster than a screen refreshes.
platform::Seconds tickInterval(double frameRate) {
    return platform::Seconds(1.0 / std::min(playbackRate(frameRate), 60.0));
}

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
              platform::Application::didReceiveMemoryWarningNotification, [this](const platform::Notification&) {
                  // A warning posted on the main thread empties the cache before the post returns, so that the next
                  // animation made by name is read again.
                  if (platform::Queue::main().isCurrent()) {
                      storage.clear();
                  } else {
                      platform::Queue::main().post([this] { storage.clear(); });
                  }
              })) {}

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

// The renderer.

namespace {

/// Frames being drawn, and those of them past the budget, which may never end.
std::atomic<int> rendersUnderWay{0};
std::atomic<int> overdueRenders{0};

std::atomic<double> frameBudgetSeconds{2.0};

#ifdef __GLIBC__
/// The renderer joins its drawing threads when the process ends, and a frame that never finishes holds one of them
/// for ever. A frame under way may still finish within the budget; once none is left, or the budget has gone, the
/// process ends without that wait.
void endWithoutJoiningRenders(int status, void*) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(frameBudgetSeconds.load()));
    while (rendersUnderWay.load() > overdueRenders.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (rendersUnderWay.load() == 0) return;
    std::fflush(nullptr);
    std::_Exit(status);
}
#endif

/// A filled square of one pixel.
constexpr char dotAnimation[] =
    R"({"v":"5.5.0","fr":1,"ip":0,"op":1,"w":1,"h":1,"layers":[{"ty":4,"ind":1,"ip":0,"op":1,"st":0,"ks":{"o":{"a":0,)"
    R"("k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[0,0,0]},"a":{"a":0,"k":[0,0,0]},"s":{"a":0,"k":[100,100,100]}},)"
    R"("shapes":[{"ty":"rc","d":1,"s":{"a":0,"k":[1,1]},"p":{"a":0,"k":[0.5,0.5]},"r":{"a":0,"k":0}},{"ty":"fl","c":)"
    R"({"a":0,"k":[0,0,0,1]},"o":{"a":0,"k":100}}]}]})";

/// Puts that ending in place before the first frame is asked for. The renderer makes its threads with the first shape
/// it draws, and exit work runs last registered first: a dot drawn here, on the main thread, puts their join below the
/// ending, and the work that a host registers from then on still runs.
void prepareEndWithoutJoiningRenders() {
    static const bool prepared = [] {
        if (const auto dot = rlottie::Animation::loadFromData(dotAnimation, "", "", false)) {
            std::uint32_t pixel = 0;
            rlottie::Surface surface(&pixel, 1, 1, sizeof pixel);
            dot->renderSync(0, surface, true);
        }
#ifdef __GLIBC__
        on_exit(endWithoutJoiningRenders, nullptr);
#endif
        return true;
    }();
    (void)prepared;
}

}  // namespace

/// Draws the frames of one animation on a thread of its own, one frame at a time, for every player that shows it: the
/// renderer's model of an animation is not to be drawn from two threads at once. Main thread only, but for its thread.
class FrameRenderer {
public:
    using Delivery = std::function<void(QImage)>;

    /// The one renderer of `animation`.
    static std::shared_ptr<FrameRenderer> of(const std::shared_ptr<rlottie::Animation>& animation) {
        auto& renderers = registry();
        std::erase_if(renderers, [](const auto& entry) { return entry.second.expired(); });
        if (const auto found = renderers.find(animation.get()); found != renderers.end()) return found->second.lock();
        auto renderer = std::shared_ptr<FrameRenderer>(new FrameRenderer(animation));
        renderers[animation.get()] = renderer;
        return renderer;
    }

    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    ~FrameRenderer() {
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->quit = true;
            shared_->jobs.clear();
        }
        shared_->wake.notify_one();
    }

    /// Draws `frame` into an image of `pixels` for `requester`, in place of what it asked before and is still waiting;
    /// `delivery` gets the image on the main queue.
    void request(const void* requester, std::size_t frame, QSize pixels, Delivery delivery) {
        {
            const std::lock_guard lock(shared_->mutex);
            std::erase_if(shared_->jobs, [requester](const Job& job) { return job.requester == requester; });
            shared_->jobs.push_back({requester, frame, pixels, std::move(delivery)});
        }
        shared_->wake.notify_one();
    }

    void withdraw(const void* requester) {
        const std::lock_guard lock(shared_->mutex);
        std::erase_if(shared_->jobs, [requester](const Job& job) { return job.requester == requester; });
    }

    /// A frame did not come in time: the thread may be drawing it for ever, so nothing more is asked of it, and the
    /// renderer stays, so that no other thread ever draws this animation.
    void markStalled(const std::shared_ptr<FrameRenderer>& self) {
        if (stalled_) return;
        stalled_ = true;
        stalledRenderers().push_back(self);
        bool overdue = false;
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->jobs.clear();
            if (shared_->rendering) {
                shared_->overdue = true;
                overdue = true;
            }
        }
        if (overdue) ++overdueRenders;
    }

    bool isStalled() const { return stalled_; }

private:
    struct Job {
        const void* requester = nullptr;
        std::size_t frame = 0;
        QSize pixels;
        Delivery delivery;
    };

    struct Shared {
        /// Held while drawing: a renderer that has gone may still be finishing a frame when another one starts.
        std::shared_ptr<std::mutex> drawing;
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Job> jobs;
        bool quit = false;
        bool rendering = false;
        bool overdue = false;
        std::shared_ptr<rlottie::Animation> animation;
    };

    explicit FrameRenderer(std::shared_ptr<rlottie::Animation> animation) : shared_(std::make_shared<Shared>()) {
        prepareEndWithoutJoiningRenders();
        auto& locks = drawingLocks();
        std::erase_if(locks, [](const auto& entry) { return entry.second.expired(); });
        auto& lock = locks[animation.get()];
        shared_->drawing = lock.lock();
        if (!shared_->drawing) {
            shared_->drawing = std::make_shared<std::mutex>();
            lock = shared_->drawing;
        }
        shared_->animation = std::move(animation);
        std::thread(run, shared_).detach();
    }

    static void run(const std::shared_ptr<Shared>& shared) {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->quit || !shared->jobs.empty(); });
                if (shared->quit) return;
                job = std::move(shared->jobs.front());
                shared->jobs.pop_front();
                shared->rendering = true;
                ++rendersUnderWay;
            }
            QImage image(job.pixels, QImage::Format_ARGB32_Premultiplied);
            if (!image.isNull()) {
                const std::lock_guard drawing(*shared->drawing);
                image.fill(Qt::transparent);
                rlottie::Surface surface(
                    reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<std::size_t>(image.width()),
                    static_cast<std::size_t>(image.height()), static_cast<std::size_t>(image.bytesPerLine()));
                shared->animation->renderSync(job.frame, surface, true);
            }
            {
                const std::lock_guard lock(shared->mutex);
                shared->rendering = false;
                if (std::exchange(shared->overdue, false)) --overdueRenders;
                --rendersUnderWay;
            }
            platform::Queue::main().post([delivery = std::move(job.delivery), image = std::move(image)]() mutable {
                delivery(std::move(image));
            });
        }
    }

    static std::map<const rlottie::Animation*, std::weak_ptr<FrameRenderer>>& registry() {
        static std::map<const rlottie::Animation*, std::weak_ptr<FrameRenderer>> renderers;
        return renderers;
    }

    static std::map<const rlottie::Animation*, std::weak_ptr<std::mutex>>& drawingLocks() {
        static std::map<const rlottie::Animation*, std::weak_ptr<std::mutex>> locks;
        return locks;
    }

    static std::vector<std::shared_ptr<FrameRenderer>>& stalledRenderers() {
        static auto* renderers = new std::vector<std::shared_ptr<FrameRenderer>>;
        return *renderers;
    }

    std::shared_ptr<Shared> shared_;
    bool stalled_ = false;
};

// The player.

VectorAnimationPlayer::VectorAnimationPlayer(std::shared_ptr<rlottie::Animation> animation, QWidget* parent)
    : View(parent), animation_(std::move(animation)), renderer_(FrameRenderer::of(animation_)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // What the model says of itself is read here, once, and never while the renderer's thread may be drawing it.
    frameCount_ = animation_->totalFrame();
    frameRate_ = animation_->frameRate();
    std::size_t width = 0, height = 0;
    animation_->size(width, height);
    canvas_ = QSize(static_cast<int>(std::min<std::size_t>(width, INT_MAX)),
                    static_cast<int>(std::min<std::size_t>(height, INT_MAX)));
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, this, [this] { stall(); });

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
            guard->timer_ = platform::Timer::repeating(platform::Queue::main(), tickInterval(guard->frameRate_),
                                                       [player = guard.data()] { player->tick(); });
        });
}

VectorAnimationPlayer::~VectorAnimationPlayer() {
    renderer_->withdraw(this);
}

double VectorAnimationPlayer::frameBudget() {
    return frameBudgetSeconds;
}

void VectorAnimationPlayer::setFrameBudget(double seconds) {
    frameBudgetSeconds = seconds;
}

void VectorAnimationPlayer::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    update();
}

std::size_t VectorAnimationPlayer::frameCount() const {
    return frameCount_;
}

std::optional<std::size_t> VectorAnimationPlayer::shownFrame() const {
    return shownAs_ ? std::optional(shownAs_->frame) : std::nullopt;
}

void VectorAnimationPlayer::play(std::function<void(bool)> completion) {
    completion_ = std::move(completion);
    playing_ = true;
    paused_ = false;
    frame_ = 0;
    startedAt_ = platform::Clock::uptime().count();
    timer_ = platform::Timer::repeating(platform::Queue::main(), tickInterval(frameRate_), [this] { tick(); });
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
    const double rate = playbackRate(frameRate_);
    const auto total = frameCount();
    auto frame = static_cast<std::size_t>(std::floor(elapsed * rate + 1e-9));
    if (frame >= total) {
        if (!loops_) {
            frame_ = total - 1;
            update();
            finish(true);
            return;
        }
        frame %= total;
    }
    frame_ = frame;
    update();
}

void VectorAnimationPlayer::request(Wanted wanted) {
    if (stalled_) return;
    if (renderer_->isStalled()) {
        // Another player waited in vain for this animation: nothing will come.
        platform::Queue::main().post([guard = QPointer<VectorAnimationPlayer>(this)] {
            if (guard) guard->stall();
        });
        stalled_ = true;
        return;
    }
    if (inFlight_) {
        if (*inFlight_ != wanted) next_ = wanted;
        return;
    }
    inFlight_ = wanted;
    next_.reset();
    renderer_->request(this, wanted.frame, wanted.pixels,
                       [guard = QPointer<VectorAnimationPlayer>(this), wanted](QImage image) {
                           if (guard) guard->deliver(wanted, std::move(image));
                       });
    deadline_.start(std::chrono::milliseconds(static_cast<qint64>(std::ceil(frameBudgetSeconds.load() * 1000))));
}

void VectorAnimationPlayer::deliver(Wanted drawn, QImage image) {
    if (!inFlight_ || *inFlight_ != drawn || stalled_) return;
    deadline_.stop();
    inFlight_.reset();
    shown_ = std::move(image);
    shownAs_ = drawn;
    if (const auto next = std::exchange(next_, std::nullopt)) request(*next);
    update();
}

void VectorAnimationPlayer::stall() {
    if (std::exchange(stallHeard_, true)) return;
    stalled_ = true;
    deadline_.stop();
    inFlight_.reset();
    next_.reset();
    shown_ = QImage();
    shownAs_.reset();
    renderer_->markStalled(renderer_);
    update();
    const QPointer<VectorAnimationPlayer> guard(this);
    if (onStall_) {
        const auto onStall = onStall_;
        onStall();
    }
    if (guard && guard->playing_) guard->finish(false);
}

void VectorAnimationPlayer::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    const QRectF target = placedRect(QSizeF(canvas_), QRectF(rect()), contentMode_);
    if (target.isEmpty() || stalled_) return;
    const double ratio = devicePixelRatioF();
    const QSize pixels = (target.size() * ratio).toSize();
    // A canvas that an animation claims can be far larger than any screen: such a picture is not drawn.
    if (pixels.isEmpty() || qint64{pixels.width()} * pixels.height() > maximumSurfacePixels) return;
    const Wanted wanted{frame_, pixels};
    if (shownAs_ != wanted) request(wanted);
    // Until the frame comes, the one before it stays.
    if (shown_.isNull()) return;
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, shown_);
}

// The view.

ZenopAnimationView::ZenopAnimationView(QWidget* parent) : View(parent) {
    ZenopAnimationView::commonInit();
}

ZenopAnimationView::ZenopAnimationView(std::shared_ptr<ZenopAnimation> zenopAnimation, QWidget* parent)
    : View(parent), zenopAnimation_(std::move(zenopAnimation)) {
    ZenopAnimationView::commonInit();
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
    const auto animation = zenopAnimation();
    if (!animation) return;
    delete animationView_;
    animationView_ = new VectorAnimationPlayer(animation->animation(), this);
    animationView_->setContentMode(animationContentMode());
    animationView_->setLoops(animation->loopAnimation());
    // A frame that does not come in time stops the view, which then shows nothing.
    animationView_->setOnStall([this] { stopAnimating(); });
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
    // The completion that stopping calls may destroy the view.
    const QPointer<ZenopAnimationView> guard(this);
    if (animationView_) animationView_->stop();
    if (guard && hidesWhenStopped_) hide();
}

void ZenopAnimationView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (animationView_) animationView_->setGeometry(rect());
}

}  // namespace velumo
