#pragma once

// Vector animations described in JSON: the decoded animation with whether it loops, and a view that plays it, stops
// it and hides itself when stopped. Animations made by name are cached by name until the system warns of low memory.
// Frames are drawn off the main thread: an animation whose frame does not come in time stops its view, which then
// shows nothing, and never draws again in this process. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include <QByteArray>
#include <QString>

#include <Platform/Core/Errors/Error.h>
#include <Velumo/Kit/Bundle.h>
#include <Velumo/Kit/ImageView.h>
#include <Velumo/Kit/View.h>

namespace rlottie {
class Animation;
}

namespace velumo {

class ZenopAnimation {
public:
    /// Fails for text that is not UTF-8 ("Failed to encode animationString to data") and for what is no animation.
    static platform::Result<std::shared_ptr<ZenopAnimation>> fromAnimationString(const QString& animationString,
                                                                                 bool loopAnimation);
    static platform::Result<std::shared_ptr<ZenopAnimation>> fromData(const QByteArray& data, bool loopAnimation);
    /// The animation "NAME.json" of the bundle, decoded once per name; a name the bundle lacks raises the library's
    /// exception.
    static std::shared_ptr<ZenopAnimation> named(const std::string& animationName, const Bundle& bundle,
                                                 bool loopAnimation);
    static platform::Result<std::shared_ptr<ZenopAnimation>> fromString(const QString& animationString);
    static platform::Result<std::shared_ptr<ZenopAnimation>> fromString(const QString& animationString,
                                                                        bool loopAnimation);

    ZenopAnimation(std::shared_ptr<rlottie::Animation> animation, bool loopAnimation);

    const std::shared_ptr<rlottie::Animation>& animation() const { return animation_; }
    bool loopAnimation() const { return loopAnimation_; }

    /// How many names the cache holds.
    static std::size_t cachedAnimationCount();

private:
    std::shared_ptr<rlottie::Animation> animation_;
    bool loopAnimation_;
};

class VectorAnimationPlayer;

class ZenopAnimationView : public View {
public:
    explicit ZenopAnimationView(QWidget* parent = nullptr);
    explicit ZenopAnimationView(std::shared_ptr<ZenopAnimation> zenopAnimation, QWidget* parent = nullptr);
    ~ZenopAnimationView() override;

    /// The switch that a host's tests set: animations then show their first frame and never play.
    static void setShowsFirstFrameOnly(bool firstFrameOnly);
    static bool showsFirstFrameOnly();

    // A host's subclass may override these; the view reaches them through here. `commonInit` runs from the
    // constructors, before a subclass is made, so only this class's runs there.
    virtual ContentMode animationContentMode() const { return animationContentMode_; }
    virtual void setAnimationContentMode(ContentMode mode) { animationContentMode_ = mode; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }

    virtual std::shared_ptr<ZenopAnimation> zenopAnimation() const { return zenopAnimation_; }
    /// Shows at the next start.
    virtual void setZenopAnimation(std::shared_ptr<ZenopAnimation> animation) {
        zenopAnimation_ = std::move(animation);
    }

    virtual bool isAnimating() const;
    virtual void startAnimating();
    /// `completion` hears whether the animation ran to its end; a start while one plays is ignored.
    virtual void startAnimating(std::function<void(bool finished)> completion);
    virtual void stopAnimating();

    VectorAnimationPlayer* animationView() const { return animationView_; }

protected:
    virtual void commonInit();
    void resizeEvent(QResizeEvent* event) override;

private:
    ContentMode animationContentMode_ = ContentMode::scaleAspectFit;
    bool hidesWhenStopped_ = true;
    std::shared_ptr<ZenopAnimation> zenopAnimation_;
    VectorAnimationPlayer* animationView_ = nullptr;
};

}  // namespace velumo
