/*
 * Turns mouse and key input into touch events and a highlighted state. A left press starts
 * tracking, moves compare the position with a widened area, and the release or `cancelTracking`
 * ends it. Each step updates the state first and then sends the actions. Since handlers may
 * destroy the control, the code works on copies of the handler lists and checks that the control
 * still exists before going on.
 */
#include <Velumo/Kit/Control.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace velumo {

// Held by a shared pointer, so subscriptions and a running notification can tell through a weak
// one that the control is gone.
struct Control::Observers {
    int next = 0;
    std::map<int, std::function<void(bool, bool)>> handlers;
};

Control::Control(QWidget* parent) : View(parent), observers_(std::make_shared<Observers>()) {
    // Focus comes by the Tab key, not by a click.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover, false);
}

Control::~Control() = default;

void Control::setHighlighted(bool highlighted) {
    const bool before = highlighted_;
    highlighted_ = highlighted;
    if (before != highlighted) stateChanged();
    // Observers hear every write, changed or not, as key-value observation does.
    const auto handlers = observers_->handlers;
    const std::weak_ptr<Observers> alive = observers_;
    // Runs over a copy, so handlers may subscribe or unsubscribe meanwhile; such changes take
    // effect from the next write.
    for (const auto& [token, handler] : handlers) {
        if (alive.expired()) return;
        handler(before, highlighted);
    }
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateChanged();
}

ControlState Control::state() const {
    if (!isEnabled()) return ControlState::disabled;
    if (highlighted_) return ControlState::highlighted;
    if (selected_) return ControlState::selected;
    return ControlState::normal;
}

void Control::addAction(ControlEvent event, Action action) {
    actions_.emplace_back(event, std::move(action));
}

void Control::sendActions(ControlEvent event) {
    // An action may add further actions, which would invalidate a loop over the member; those run
    // from the next send on.
    const auto actions = actions_;
    const QPointer<Control> guard(this);
    for (const auto& [wanted, action] : actions) {
        if (!guard) return;
        if (wanted == event) action(*this);
    }
}

platform::Subscription Control::observeHighlighted(std::function<void(bool, bool)> handler) {
    const int token = observers_->next++;
    observers_->handlers.emplace(token, std::move(handler));
    // The weak pointer makes ending a subscription after the control's death a no-op.
    return platform::Subscription([weak = std::weak_ptr<Observers>(observers_), token] {
        if (const auto observers = weak.lock()) observers->handlers.erase(token);
    });
}

void Control::cancelTracking() {
    if (!tracking_) return;
    // Cleared before any handler runs, so a nested call returns at once and a later release is
    // ignored.
    tracking_ = false;
    const QPointer<Control> guard(this);
    setHighlighted(false);
    if (guard) sendActions(ControlEvent::touchCancel);
}

// A control of 100 by 40 accepts x from -70 to 170 and y from -70 to 110.
bool Control::isNear(QPointF position) const {
    // A finger is broad: the touch counts as inside a little beyond the edges.
    return QRectF(rect()).adjusted(-70, -70, 70, 70).contains(position);
}

void Control::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        // An ignored mouse event goes on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    tracking_ = true;
    inside_ = true;
    const QPointer<Control> guard(this);
    setHighlighted(true);
    if (guard) sendActions(ControlEvent::touchDown);
}

void Control::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) {
        event->ignore();
        return;
    }
    const bool inside = isNear(event->position());
    const QPointer<Control> guard(this);
    // Crossing the border sends enter or exit once, followed by the inside or outside event for
    // the same move.
    if (inside != inside_) {
        inside_ = inside;
        setHighlighted(inside);
        if (guard) sendActions(inside ? ControlEvent::touchDragEnter : ControlEvent::touchDragExit);
    }
    if (guard) sendActions(inside ? ControlEvent::touchDragInside : ControlEvent::touchDragOutside);
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
    if (!tracking_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Cleared first: a handler that disables the control would otherwise cause a `touchCancel` on
    // top of the touch-up event.
    tracking_ = false;
    const bool inside = isNear(event->position());
    const QPointer<Control> guard(this);
    setHighlighted(false);
    if (guard) sendActions(inside ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

// A key press acts as a whole tap at once, without highlighting or tracking; other keys go to the
// base class.
void Control::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && isEnabled()) {
        const QPointer<Control> guard(this);
        sendActions(ControlEvent::touchDown);
        if (guard) sendActions(ControlEvent::touchUpInside);
        return;
    }
    View::keyPressEvent(event);
}

void Control::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // A disabled control hears no release: the touch under way ends here, or it would stay pressed.
        const QPointer<Control> guard(this);
        if (!isEnabled()) cancelTracking();
        if (!guard) return;
        stateChanged();
    }
    View::changeEvent(event);
}

}  // namespace velumo
