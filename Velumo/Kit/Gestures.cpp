/*
 * Watches the application's mouse events and shares each touch between the widget under it and the
 * followers of the views around it. A press picks the followers, moves go to them until one claims
 * the touch, and the release ends it. A claim cancels the widget's own press and the other
 * followers, and from then on the widget sees no more of the touch. The tap recogniser is one such
 * follower: it runs its action when a touch ends inside its view without having moved far.
 */
#include <Velumo/Kit/Gestures.h>

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <Velumo/Kit/Control.h>
#include <Velumo/Kit/Internal/TouchRouter.h>

namespace velumo {

// The router.

TouchRouter& TouchRouter::shared() {
    // Never deleted, so recognisers destroyed late in shutdown can still call `remove`.
    static auto* router = new TouchRouter;
    return *router;
}

TouchRouter::TouchRouter() {
    // The application object must exist before the first call of `shared`. Its filter sees an
    // event before the receiving widget does.
    qApp->installEventFilter(this);
}

void TouchRouter::add(TouchFollower* follower) {
    followers_.push_back(follower);
}

// Also clears the touch under way, so that no later event reaches a follower that is gone.
void TouchRouter::remove(TouchFollower* follower) {
    std::erase(followers_, follower);
    std::erase(tracking_, follower);
    if (claimer_ == follower) claimer_ = nullptr;
}

// Compares pointers without following them, so it can be asked about a follower already destroyed.
bool TouchRouter::isAlive(TouchFollower* follower) const {
    return std::find(followers_.begin(), followers_.end(), follower) != followers_.end();
}

void TouchRouter::cancelReceiver() {
    QWidget* receiver = receiver_;
    receiver_ = nullptr;
    if (!receiver) return;
    if (auto* control = dynamic_cast<Control*>(receiver)) {
        control->cancelTracking();
        return;
    }
    // Anything else sees its press end far outside itself.
    sending_ = true;
    // A release far outside any widget keeps a button from taking it as a click.
    const QPointF outside(-100000, -100000);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, receiver->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &release);
    sending_ = false;
}

bool TouchRouter::eventFilter(QObject* object, QEvent* event) {
    const auto type = event->type();
    // While `sending_` is set, the release made by `cancelReceiver` passes through without ending
    // the real touch.
    if (sending_ ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF global = mouse->globalPosition();
    // Qt offers an ignored mouse event to the parent widget next, and this filter sees it again.
    // The same type, time and position mark such a repeat, which must not reach the followers
    // twice.
    const bool repeated = type == lastType_ && mouse->timestamp() == lastTimestamp_ && global == lastPosition_;
    if (type == QEvent::MouseButtonPress) {
        // Skipping repeats keeps `receiver_` at the first widget that was offered the press, not
        // one of its parents.
        if (repeated || mouse->button() != Qt::LeftButton) return false;
        lastType_ = type;
        lastTimestamp_ = mouse->timestamp();
        lastPosition_ = global;
        tracking_.clear();
        claimer_ = nullptr;
        receiver_ = widget;
        for (TouchFollower* follower : followers_) {
            QWidget* view = follower->followedView();
            if (view && (view == widget || view->isAncestorOf(widget))) tracking_.push_back(follower);
        }
        // Outer views first.
        const auto copy = tracking_;
        // `touchBegan` may add or remove followers, hence the copy and the check before each call.
        for (TouchFollower* follower : copy) {
            if (isAlive(follower)) follower->touchBegan(global, widget);
        }
        // The press still reaches the widget, since nobody has claimed the touch yet.
        return false;
    }
    if (tracking_.empty()) return false;
    if (repeated) return claimer_ != nullptr;
    lastType_ = type;
    lastTimestamp_ = mouse->timestamp();
    lastPosition_ = global;
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton)) return false;
        // After a claim, moves go to the claimer alone and are kept from the widget.
        if (claimer_) {
            claimer_->touchMoved(global);
            return true;
        }
        const auto copy = tracking_;
        for (TouchFollower* follower : copy) {
            if (!isAlive(follower)) continue;
            follower->touchMoved(global);
            // The first follower that wants the touch after hearing the move wins; those after it
            // still hear this move before they are cancelled.
            if (!claimer_ && follower->wantsTouch()) claimer_ = follower;
        }
        if (claimer_) {
            cancelReceiver();
            for (TouchFollower* follower : copy) {
                if (follower != claimer_ && isAlive(follower)) follower->touchEnded(global, true);
            }
            // Only the claimer is left to hear the release.
            tracking_ = {claimer_};
            return true;
        }
        return false;
    }
    // Release.
    const auto copy = tracking_;
    const bool claimed = claimer_ != nullptr;
    // Reset before the handlers run, so they find no touch under way.
    tracking_.clear();
    claimer_ = nullptr;
    receiver_ = nullptr;
    const QPointer<QWidget> alive(widget);
    for (TouchFollower* follower : copy) {
        if (isAlive(follower)) follower->touchEnded(global, false);
    }
    // A handler that destroyed the widget under the finger ends the event here.
    return claimed || !alive;
}

// The tap recogniser.

class TapGestureRecognizer::Follower : public TouchFollower {
public:
    explicit Follower(TapGestureRecognizer& owner) : owner_(owner) {}

    QWidget* followedView() const override { return owner_.view_; }

    void touchBegan(QPointF global, QWidget* touched) override {
        start_ = global;
        moved_ = false;
        // Decided once at the press: disabling the recogniser during a touch does not stop that
        // tap.
        tracking_ = owner_.enabled_ && !isTakenByControl(touched);
    }

    void touchMoved(QPointF global) override {
        // Stays set even if the finger returns. With a drag distance of 10, a move by 6 and 5 adds
        // up to 11 and rules out the tap.
        if ((global - start_).manhattanLength() > QApplication::startDragDistance()) moved_ = true;
    }

    void touchEnded(QPointF global, bool cancelled) override {
        if (!tracking_) return;
        tracking_ = false;
        QWidget* view = owner_.view_;
        if (cancelled || moved_ || !view || !view->rect().contains(view->mapFromGlobal(global).toPoint())) return;
        // Location and state are set before the action, which can read them from the recogniser.
        owner_.location_ = view->mapFromGlobal(global);
        owner_.state_ = GestureState::ended;
        // The action may destroy the recogniser: copy what it needs.
        const Action action = owner_.action_;
        TapGestureRecognizer& recognizer = owner_;
        const QPointer<QWidget> guard(view);
        if (action) action(recognizer);
        if (guard) recognizer.state_ = GestureState::possible;
    }

private:
    // As on the phone, the tap of a control's own action wins over a tap recogniser of a view around the control.
    bool isTakenByControl(QWidget* touched) const {
        // Stops below the recogniser's own view, so a recogniser attached to a control itself
        // still hears taps. Disabled controls are passed over and leave the tap to the recogniser.
        for (QWidget* widget = touched; widget && widget != owner_.view_; widget = widget->parentWidget()) {
            if (!widget->isEnabled()) continue;
            if (dynamic_cast<Control*>(widget) || qobject_cast<QAbstractButton*>(widget)) return true;
        }
        return false;
    }

    TapGestureRecognizer& owner_;
    QPointF start_;
    bool moved_ = false;
    bool tracking_ = false;
};

TapGestureRecognizer::TapGestureRecognizer(QWidget* view, Action action)
    : view_(view), action_(std::move(action)), follower_(std::make_unique<Follower>(*this)) {
    // The router keeps a plain pointer and does not own the follower.
    TouchRouter::shared().add(follower_.get());
}

TapGestureRecognizer::~TapGestureRecognizer() {
    // Must come before `follower_` is destroyed, which happens right after this body.
    TouchRouter::shared().remove(follower_.get());
}

}  // namespace velumo
