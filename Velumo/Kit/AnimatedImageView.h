#pragma once

// Animated GIFs: frames decoded with their delays, played by an image view for a number of loops or endlessly. The
// views of one manager share one frame timer, which waits only while some view has a frame to show next.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Queues/Timer.h>
#include <Velumo/Kit/ImageView.h>

namespace velumo {

class AnimatedImage {
public:
    struct Frame {
        QImage image;
        platform::Seconds delay;
    };

    /// All frames of a GIF, or an error for bytes that are not one.
    static platform::Result<std::shared_ptr<const AnimatedImage>> fromData(const QByteArray& data);

    const std::vector<Frame>& frames() const { return frames_; }
    std::size_t frameCount() const { return frames_.size(); }
    /// The size of the first frame, in points.
    QSizeF size() const;

    explicit AnimatedImage(std::vector<Frame> frames) : frames_(std::move(frames)) {}

private:
    std::vector<Frame> frames_;
};

class AnimatedImageView;

class AnimationManager {
public:
    static AnimationManager& defaultManager();

    AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;
    ~AnimationManager();

    void add(AnimatedImageView* view);
    void remove(AnimatedImageView* view);
    bool contains(const AnimatedImageView* view) const;
    bool hasFrameTimer() const { return timer_.isActive(); }

private:
    friend class AnimatedImageView;
    void schedule();
    void fire();

    std::vector<AnimatedImageView*> views_;
    platform::Timer timer_;
};

class AnimatedImageView : public ImageView {
public:
    explicit AnimatedImageView(QWidget* parent = nullptr);
    ~AnimatedImageView() override;

    /// Plays from the first frame: `loopCount` times, or endlessly when it is negative.
    void setAnimatedImage(std::shared_ptr<const AnimatedImage> image, AnimationManager& manager, int loopCount);
    const std::shared_ptr<const AnimatedImage>& animatedImage() const { return animated_; }
    AnimationManager* animationManager() const { return manager_; }

    bool isAnimatingGIF() const;
    /// Stops and forgets the GIF and shows nothing.
    void clearAnimation();

    std::size_t currentFrameIndex() const { return frame_; }
    int loopsPlayed() const { return loopsPlayed_; }

    /// Told once the last loop has shown its last frame.
    std::function<void(AnimatedImageView&)> didStopAfterLastLoop;

private:
    friend class AnimationManager;
    std::optional<platform::Seconds> nextFrameDue() const;
    void advance(platform::Seconds now);

    std::shared_ptr<const AnimatedImage> animated_;
    AnimationManager* manager_ = nullptr;
    int loopCount_ = -1;
    int loopsPlayed_ = 0;
    std::size_t frame_ = 0;
    platform::Seconds frameShownAt_{};
    bool stopped_ = false;
};

}  // namespace velumo
