#pragma once

#include <functional>
#include <memory>

#include <Platform/Core/Queues/Timer.h>
#include <Platform/Core/Utilities/Subscription.h>
#include <Velumo/Kit/ImageView.h>
#include <Velumo/Kit/View.h>

namespace rlottie {
class Animation;
}

namespace velumo {

/// Draws the frames of one vector animation on the platform clock. Its frame timer runs only while it plays; it pauses
/// while the app is in the background and goes on when it is back.
class VectorAnimationPlayer : public View {
public:
    VectorAnimationPlayer(std::shared_ptr<rlottie::Animation> animation, QWidget* parent = nullptr);
    ~VectorAnimationPlayer() override;

    void setContentMode(ContentMode mode);
    void setLoops(bool loops) { loops_ = loops; }

    void play(std::function<void(bool finished)> completion);
    void stop();
    bool isPlaying() const { return playing_; }
    void setCurrentFrame(std::size_t frame);
    std::size_t currentFrame() const { return frame_; }
    std::size_t frameCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    void finish(bool finished);

    std::shared_ptr<rlottie::Animation> animation_;
    ContentMode contentMode_ = ContentMode::scaleAspectFit;
    bool loops_ = false;
    bool playing_ = false;
    bool paused_ = false;
    std::size_t frame_ = 0;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    std::function<void(bool)> completion_;
    platform::Timer timer_;
    platform::Subscription background_;
    platform::Subscription foreground_;
};

}  // namespace velumo
