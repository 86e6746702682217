#pragma once

// The one animation helper of the views. Frames follow the platform clock, so a test moves them with a `ManualClock`,
// and the frame timer runs only while something moves. Main thread only.

#include <functional>
#include <string>

#include <QObject>

#include <Platform/Core/Time/Date.h>

namespace velumo {

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear };

struct AnimationOptions {
    platform::Seconds duration{0.25};
    platform::Seconds delay{};
    AnimationCurve curve = AnimationCurve::easeInOut;
};

class Animation {
public:
    /// `step` gets the eased progress, from just above 0 to exactly 1; `completion` whether the animation ran to its
    /// end.
    using Step = std::function<void(double progress)>;
    using Completion = std::function<void(bool finished)>;

    /// The off switch: while it is off, every animation jumps to its end at once. On at start.
    static bool areEnabled();
    static void setEnabled(bool enabled);

    /// Animates on behalf of `target` and ends with it, its completion uncalled. A new animation under the same
    /// `key` of the same target replaces the running one, whose completion gets false. Without a duration, or while
    /// animations are off, the last step and the completion run inside this call.
    static void run(QObject* target, const std::string& key, AnimationOptions options, Step step,
                    Completion completion = nullptr);

    /// Animates what `changes` sets of the animatable values (a widget's alpha, a view's background colour), from what
    /// each holds now to what `changes` gives it. `completion` runs once every change has ended, and at once when
    /// nothing changed or animations are off.
    static void animate(AnimationOptions options, const std::function<void()>& changes,
                        Completion completion = nullptr);

    /// For the setters of animatable values: inside `animate`, takes the change, which then runs `step` frame by
    /// frame, and answers true; otherwise answers false, and the setter sets the value at once.
    static bool captureChange(QObject* target, const std::string& key, Step step);

    /// Ends the animation under `key`, if one runs; its completion gets false.
    static void cancel(QObject* target, const std::string& key);

    static bool isRunning(const QObject* target, const std::string& key);

    /// Whether the frame timer is waiting, which it does only while an animation is under way.
    static bool hasFrameTimer();

    /// The eased value of `progress` (0 to 1).
    static double ease(AnimationCurve curve, double progress);
};

/// Turns animations off until it goes, then back to what they were.
class AnimationsDisabled {
public:
    AnimationsDisabled() : previous_(Animation::areEnabled()) { Animation::setEnabled(false); }
    AnimationsDisabled(const AnimationsDisabled&) = delete;
    AnimationsDisabled& operator=(const AnimationsDisabled&) = delete;
    ~AnimationsDisabled() { Animation::setEnabled(previous_); }

private:
    bool previous_;
};

}  // namespace velumo
