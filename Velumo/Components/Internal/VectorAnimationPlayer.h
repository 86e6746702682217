#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QTimer>

#include <Platform/Core/Queues/Timer.h>
#include <Platform/Core/Utilities/Subscription.h>
#include <Velumo/Kit/ImageView.h>
#include <Velumo/Kit/View.h>

namespace rlottie {
class Animation;
}

namespace velumo {

class FrameRenderer;

/// Draws the frames of one vector animation on the platform clock. Its frame timer runs only while it plays; it pauses
/// while the app is in the background and goes on when it is back.
///
/// Frames are drawn off the main thread, as the renderer may take any time over one, or never finish it. A frame that
/// does not come within `frameBudget` stalls the player: it stops, shows nothing, and tells `onStall`.
class VectorAnimationPlayer : public View {
public:
    VectorAnimationPlayer(std::shared_ptr<rlottie::Animation> animation, QWidget* parent = nullptr);
    ~VectorAnimationPlayer() override;

    /// How long a frame may take, on the wall clock: the renderer's work does not follow a test's clock.
    static double frameBudget();
    static void setFrameBudget(double seconds);

    void setContentMode(ContentMode mode);
    void setLoops(bool loops) { loops_ = loops; }
    /// Runs once the player has stalled; it may destroy the player.
    void setOnStall(std::function<void()> onStall) { onStall_ = std::move(onStall); }

    void play(std::function<void(bool finished)> completion);
    void stop();
    bool isPlaying() const { return playing_; }
    void setCurrentFrame(std::size_t frame);
    std::size_t currentFrame() const { return frame_; }
    std::size_t frameCount() const;

    /// The frame that shows now, if one has come.
    std::optional<std::size_t> shownFrame() const;
    bool isStalled() const { return stalled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Wanted {
        std::size_t frame = 0;
        QSize pixels;
        bool operator==(const Wanted&) const = default;
    };

    void tick();
    void finish(bool finished);
    void request(Wanted wanted);
    void deliver(Wanted drawn, QImage image);
    void stall();

    std::shared_ptr<rlottie::Animation> animation_;
    std::shared_ptr<FrameRenderer> renderer_;
    std::size_t frameCount_ = 0;
    double frameRate_ = 0;
    QSize canvas_;
    ContentMode contentMode_ = ContentMode::scaleAspectFit;
    bool loops_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool stalled_ = false;
    bool stallHeard_ = false;
    std::size_t frame_ = 0;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    std::function<void(bool)> completion_;
    std::function<void()> onStall_;
    platform::Timer timer_;
    platform::Subscription background_;
    platform::Subscription foreground_;

    QImage shown_;
    std::optional<Wanted> shownAs_;
    std::optional<Wanted> inFlight_;
    std::optional<Wanted> next_;
    QTimer deadline_;
};

}  // namespace velumo
