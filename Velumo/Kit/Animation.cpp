/*
 * Runs keyed animations from one shared list, stepped by a single repeating timer on the main
 * queue. A setter called inside `animate` has its change recorded by `captureChange`; once the
 * closure returns, the recorded changes are handed to `run`, which first cancels a running
 * animation of the same target and key. Each tick works out progress from the clock and not from a
 * count of ticks, so a late frame jumps ahead without making the animation longer. Entries leave
 * the list before their completion is called, so a completion can reuse the key.
 */
#include <Velumo/Kit/Animation.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

#include <QPointer>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/Timer.h>

namespace velumo {
namespace {

using platform::Seconds;

constexpr Seconds frameInterval{1.0 / 60};

struct Running {
    QPointer<QObject> target;
    // The address that `find` compares. It does not turn null when the object dies, as `target`
    // does, so never dereference it.
    const QObject* identity;
    std::string key;
    AnimationOptions options;
    Seconds start;
    Animation::Step step;
    Animation::Completion completion;
    // The copy that `tick` walks may still hold an entry that has left the list; this flag keeps
    // it from being stepped.
    bool ended = false;
};

struct Change {
    QPointer<QObject> target;
    std::string key;
    Animation::Step step;
};

struct Animator {
    bool enabled = true;
    std::vector<std::vector<Change>> transactions;
    std::list<std::shared_ptr<Running>> running;
    platform::Timer frames;

    void ensureTimer() {
        if (!frames.isActive() && !running.empty()) {
            frames = platform::Timer::repeating(platform::Queue::main(), frameInterval, [this] { tick(); });
        }
    }

    void tick() {
        const Seconds now = platform::Clock::uptime();
        // A step or completion may start or end animations: work on a copy.
        const auto current = running;
        for (const auto& animation : current) {
            if (animation->ended) continue;
            if (!animation->target) {
                end(animation);
                continue;
            }
            const Seconds elapsed = now - animation->start - animation->options.delay;
            if (elapsed <= Seconds{}) continue;
            const double duration = animation->options.duration.count();
            // With a duration of 0.25 and no delay, 0.125 s after the start gives 0.5. A zero
            // duration, which gets here only with a delay, goes straight to 1.
            const double progress = duration > 0 ? std::min(1.0, elapsed.count() / duration) : 1.0;
            if (animation->step) animation->step(Animation::ease(animation->options.curve, progress));
            // The step may itself have cancelled this animation, whose completion then already got
            // false; the check keeps it from being called again.
            if (progress >= 1.0 && !animation->ended) {
                end(animation);
                if (animation->completion) animation->completion(true);
            }
        }
        if (running.empty()) frames.cancel();
    }

    void end(const std::shared_ptr<Running>& animation) {
        animation->ended = true;
        running.remove(animation);
    }

    std::shared_ptr<Running> find(const QObject* target, const std::string& key) const {
        for (const auto& animation : running) {
            if (animation->identity == target && animation->key == key && !animation->ended) return animation;
        }
        return nullptr;
    }
};

Animator& animator() {
    static Animator shared;
    return shared;
}

}  // namespace

bool Animation::areEnabled() {
    return animator().enabled;
}

void Animation::setEnabled(bool enabled) {
    animator().enabled = enabled;
}

void Animation::run(QObject* target, const std::string& key, AnimationOptions options, Step step,
                    Completion completion) {
    // Comes before the check for a jump to the end, since the old animation's next tick would
    // otherwise overwrite the final value.
    cancel(target, key);
    auto& shared = animator();
    if (!shared.enabled || (options.duration <= Seconds{} && options.delay <= Seconds{})) {
        if (step) step(1.0);
        if (completion) completion(true);
        return;
    }
    shared.running.push_back(std::make_shared<Running>(Running{
        .target = target,
        .identity = target,
        .key = key,
        .options = options,
        .start = platform::Clock::uptime(),
        .step = std::move(step),
        .completion = std::move(completion),
    }));
    shared.ensureTimer();
}

void Animation::animate(AnimationOptions options, const std::function<void()>& changes, Completion completion) {
    auto& shared = animator();
    shared.transactions.emplace_back();
    if (changes) changes();
    std::vector<Change> captured = std::move(shared.transactions.back());
    // Taken off the stack before any step runs, so that setters a step calls are not recorded here
    // again.
    shared.transactions.pop_back();
    if (captured.empty()) {
        if (completion) completion(true);
        return;
    }
    struct Group {
        std::size_t remaining;
        bool finished = true;
        Completion completion;
    };
    // All changes are counted before the first one starts. With three changes and no duration,
    // each `run` completes inside its call, 3 to 2 to 1 to 0, and the shared completion runs once,
    // in the last.
    auto group = std::make_shared<Group>(Group{captured.size(), true, std::move(completion)});
    for (Change& change : captured) {
        if (!change.target) {
            if (--group->remaining == 0 && group->completion) group->completion(group->finished);
            continue;
        }
        run(change.target, change.key, options, std::move(change.step), [group](bool finished) {
            group->finished = group->finished && finished;
            if (--group->remaining == 0 && group->completion) group->completion(group->finished);
        });
    }
}

bool Animation::captureChange(QObject* target, const std::string& key, Step step) {
    auto& shared = animator();
    if (shared.transactions.empty() || !shared.enabled) {
        // A value set outright ends a running animation of it.
        if (shared.find(target, key)) cancel(target, key);
        return false;
    }
    shared.transactions.back().push_back({target, key, std::move(step)});
    return true;
}

void Animation::cancel(QObject* target, const std::string& key) {
    auto& shared = animator();
    if (const auto animation = shared.find(target, key)) {
        shared.end(animation);
        if (shared.running.empty()) shared.frames.cancel();
        if (animation->completion) animation->completion(false);
    }
}

bool Animation::isRunning(const QObject* target, const std::string& key) {
    return animator().find(target, key) != nullptr;
}

bool Animation::hasFrameTimer() {
    return animator().frames.isActive();
}

double Animation::ease(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case AnimationCurve::linear: return t;
        case AnimationCurve::easeIn: return t * t * t;
        case AnimationCurve::easeOut: return 1 - std::pow(1 - t, 3);
        // The two cubic halves meet at 0.5: 0.25 gives 0.0625, and 0.75 gives 1 - 0.0625 = 0.9375.
        case AnimationCurve::easeInOut: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    }
    return t;
}

}  // namespace velumo
