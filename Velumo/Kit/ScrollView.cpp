/*
 * Moves content by drag, fling, wheel or program, and reports it through callbacks. Touches arrive
 * two ways, from the view's own mouse handlers or, when they land on a child, from the Follower;
 * both feed beginDrag, drag and endDrag, which must come in that order. Offset changes here run
 * through moveTo, which lays out the content, refreshes the indicators and calls didScroll.
 * Animated moves share one key, so a new touch or scroll can cancel the running one. Callbacks may
 * destroy the view, which is why QPointer guards are checked after them.
 */
#include <Velumo/Kit/ScrollView.h>

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <Platform/Core/Queues/Clock.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Internal/TouchRouter.h>

namespace velumo {
namespace {

// Each scroll animation of a view uses this key, so cancelling it stops a fling, a programmed
// scroll or a captured one alike.
constexpr const char* scrollKey = "contentOffset";
/// How fast a fling slows: its remaining way is the velocity times this, in seconds.
constexpr double decelerationTime = 0.325;
/// Beyond this speed, in points per second, a release turns the page.
constexpr double pageFlingSpeed = 300;

double seconds() {
    return platform::Clock::uptime().count();
}

/// Pulled past an edge, the content follows the finger less and less.
double rubberBand(double overshoot, double dimension) {
    // With a dimension of 500, an overshoot of 100 gives about 50. The result approaches the
    // dimension but does not reach it.
    if (dimension <= 0) return 0;
    const double sign = overshoot < 0 ? -1 : 1;
    const double x = std::abs(overshoot);
    return sign * (1 - 1 / (x * 0.55 / dimension + 1)) * dimension;
}

/// The indicator bars, drawn above the content.
class Indicators : public QWidget {
public:
    explicit Indicators(ScrollView* scrollView) : QWidget(scrollView), scrollView_(scrollView) {
        // The overlay covers the whole view, so presses have to pass through it to the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void paintEvent(QPaintEvent*) override {
        // At rest nothing is painted; whoever ends a movement must therefore trigger a repaint for
        // the bars to disappear.
        if (!scrollView_->isDragging() && !scrollView_->isDecelerating()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 90));
        const QSizeF content = scrollView_->contentSize();
        const QPointF offset = scrollView_->contentOffset();
        const EdgeInsets insets = scrollView_->scrollIndicatorInsets();
        if (scrollView_->showsVerticalScrollIndicator() && content.height() > height()) {
            // For a height of 500, content of 2000 and no insets, the track is 494 and the bar
            // 123.5 long. At offset 750 the position is 0.5, so the bar starts at 188.25. The
            // clamp keeps it on the track while the content is pulled past an edge.
            const double track = height() - insets.top - insets.bottom - 6;
            const double length = std::max(36.0, track * height() / content.height());
            const double position = std::clamp(offset.y() / (content.height() - height()), 0.0, 1.0);
            painter.drawRoundedRect(QRectF(width() - 5.5, insets.top + 3 + (track - length) * position, 3, length), 1.5,
                                    1.5);
        }
        if (scrollView_->showsHorizontalScrollIndicator() && content.width() > width()) {
            const double track = width() - 6;
            const double length = std::max(36.0, track * width() / content.width());
            const double position = std::clamp(offset.x() / (content.width() - width()), 0.0, 1.0);
            painter.drawRoundedRect(QRectF(3 + (track - length) * position, height() - 5.5, length, 3), 1.5, 1.5);
        }
    }

private:
    ScrollView* scrollView_;
};

}  // namespace

class ScrollView::Follower : public TouchFollower {
public:
    explicit Follower(ScrollView& owner) : owner_(owner) {}

    QWidget* followedView() const override { return &owner_; }

    void touchBegan(QPointF global, QWidget* receiver) override {
        if (receiver == &owner_) return;  // its own mouse handlers follow it
        following_ = true;
        owner_.beginDrag(global);
    }

    void touchMoved(QPointF global) override {
        if (following_) owner_.drag(global);
    }

    void touchEnded(QPointF global, bool cancelled) override {
        if (!following_) return;
        // Cleared before endDrag, whose callbacks may destroy the view and this follower with it.
        following_ = false;
        owner_.endDrag(global, cancelled || !owner_.dragging_);
    }

    // Claims the touch only once the drag has begun, so a plain tap stays with the child that
    // received it.
    bool wantsTouch() const override { return following_ && owner_.dragging_; }

private:
    ScrollView& owner_;
    bool following_ = false;
};

ScrollView::ScrollView(QWidget* parent) : View(parent), follower_(std::make_unique<Follower>(*this)) {
    TouchRouter::shared().add(follower_.get());
    indicators_ = new Indicators(this);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

ScrollView::~ScrollView() {
    // The router holds a plain pointer, so the follower must be removed before it is destroyed.
    TouchRouter::shared().remove(follower_.get());
}

/// At rest, an offset that the new sizes leave out of range moves back into it, which lays the content out.
void ScrollView::settleContent() {
    // Shrinking the content from 2000 to 800 in a view 500 high, without insets, moves an offset
    // of 1500 to 300. A drag or fling in progress is left alone.
    if (!dragging_ && !decelerating_) {
        const QPointF fixed = clamped(offset_);
        if (fixed != offset_) {
            moveTo(fixed);
            return;
        }
    }
    layoutContent();
}

void ScrollView::setContentSize(QSizeF size) {
    contentSize_ = size;
    settleContent();
}

void ScrollView::setContentInset(EdgeInsets insets) {
    contentInset_ = insets;
    layoutContent();
}

void ScrollView::setScrollIndicatorInsets(EdgeInsets insets) {
    indicatorInsets_ = insets;
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    horizontalIndicator_ = shows;
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    verticalIndicator_ = shows;
}

QPointF ScrollView::minimumOffset() const {
    // Insets widen the range beyond the content: a top inset of 20 allows an offset of -20, which
    // shows the content 20 below the edge.
    return {-contentInset_.left, -contentInset_.top};
}

QPointF ScrollView::maximumOffset() const {
    const QPointF minimum = minimumOffset();
    // Content smaller than the view would put the maximum below the minimum, a range std::clamp
    // does not accept.
    return {std::max(minimum.x(), contentSize_.width() + contentInset_.right - width()),
            std::max(minimum.y(), contentSize_.height() + contentInset_.bottom - height())};
}

QPointF ScrollView::clamped(QPointF offset) const {
    const QPointF low = minimumOffset();
    const QPointF high = maximumOffset();
    return {std::clamp(offset.x(), low.x(), high.x()), std::clamp(offset.y(), low.y(), high.y())};
}

bool ScrollView::canScrollHorizontally() const {
    // With bounce on, an axis can be dragged even if its content fits; the rubber band then pulls
    // against the whole movement.
    return scrollEnabled_ && (maximumOffset().x() > minimumOffset().x() || bounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
    return scrollEnabled_ && (maximumOffset().y() > minimumOffset().y() || bounceVertical_);
}

void ScrollView::moveTo(QPointF offset) {
    if (offset == offset_) return;
    offset_ = offset;
    // The layout comes before didScroll, so the callback finds the content already in its new
    // place.
    layoutContent();
    overlayIndicators();
    const QPointer<ScrollView> guard(this);
    if (didScroll) didScroll(*this);
    if (guard) update();
}

void ScrollView::setContentOffset(QPointF offset, bool animated) {
    Animation::cancel(this, scrollKey);
    // The offset is taken as given, not clamped; scrollRectToVisible clamps before it calls this.
    decelerating_ = false;
    if (animated && Animation::areEnabled()) {
        animateTo(offset, 0.3, false);
        return;
    }
    // Inside `Animation::animate` the offset moves with the surrounding animation.
    const QPointF start = offset_;
    const QPointer<ScrollView> guard(this);
    if (offset != start && Animation::captureChange(this, scrollKey, [guard, start, offset](double t) {
            if (guard) guard->moveTo(start + (offset - start) * t);
        })) {
        // Tells beginDrag that this scroll belongs to a surrounding animation and outlasts a mere
        // touch.
        followsAnimation_ = true;
        return;
    }
    moveTo(offset);
}

void ScrollView::scrollRectToVisible(QRectF rect, bool animated) {
    QPointF target = offset_;
    const QRectF visible(offset_, QSizeF(size()));
    const double bottomInset = contentInset_.bottom;
    const double visibleHeight = visible.height() - bottomInset;
    // The top and left edges are tested last, so they win when the rectangle is larger than the
    // visible part. With height 500, bottom inset 200 and offset 0, a rectangle from 400 to 440
    // gives a target of 140.
    if (rect.bottom() > visible.top() + visibleHeight) target.setY(rect.bottom() - visibleHeight);
    if (rect.top() < target.y()) target.setY(rect.top());
    if (rect.right() > visible.right()) target.setX(rect.right() - visible.width());
    if (rect.left() < target.x()) target.setX(rect.left());
    setContentOffset(clamped(target), animated);
}

void ScrollView::animateTo(QPointF target, double duration, bool deceleration) {
    const QPointF start = offset_;
    decelerating_ = deceleration;
    followsAnimation_ = false;
    const QPointer<ScrollView> guard(this);
    Animation::run(
        this, scrollKey, {.duration = platform::Seconds(duration), .curve = AnimationCurve::easeOut},
        [this, start, target](double t) { moveTo(start + (target - start) * t); },
        [guard, deceleration](bool finished) {
            // A run that was cut short changes no state and calls no callback, as another drag or
            // scroll may have taken over.
            if (!guard || !finished) return;
            guard->decelerating_ = false;
            // Repaints the bars now that decelerating_ is false, which hides them.
            guard->overlayIndicators();
            if (deceleration) {
                if (guard->didEndDecelerating) guard->didEndDecelerating(*guard);
            } else if (guard->didEndScrollingAnimation) {
                guard->didEndScrollingAnimation(*guard);
            }
        });
}

void ScrollView::beginDrag(QPointF global) {
    if (!scrollEnabled_) return;
    // A touch stops a scroll of the view's own. One that follows a surrounding animation, such as the keyboard's, goes
    // on: the touch that focused an input must not stop the scroll that brings it clear of the keyboard. A drag does.
    if (!followsAnimation_ || !Animation::isRunning(this, scrollKey)) Animation::cancel(this, scrollKey);
    decelerating_ = false;
    // This only arms the drag; dragging_ follows in drag() once the finger has moved far enough.
    pressed_ = true;
    dragging_ = false;
    pressPosition_ = global;
    pressOffset_ = offset_;
    lastPosition_ = global;
    lastTime_ = seconds();
    velocity_ = {};
}

void ScrollView::drag(QPointF global) {
    if (!pressed_) return;
    const QPointF moved = global - pressPosition_;
    if (!dragging_) {
        // Axes that cannot scroll count as 0, so a sideways move over a vertical list stays a
        // press. Where both scroll, 6 across and 5 down count as 11.
        const double along =
            (canScrollHorizontally() ? std::abs(moved.x()) : 0) + (canScrollVertically() ? std::abs(moved.y()) : 0);
        if (along < QApplication::startDragDistance()) return;
        Animation::cancel(this, scrollKey);
        dragging_ = true;
        // Measuring starts afresh here, or the content would jump by the distance it took to
        // recognise the drag. The offset is read again because a captured animation may have moved
        // it since the press.
        pressPosition_ = global;
        pressOffset_ = offset_;
        if (keyboardDismissMode_ != KeyboardDismissMode::none) {
            if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
        }
        const QPointer<ScrollView> guard(this);
        if (willBeginDragging) willBeginDragging(*this);
        if (!guard) return;
    }
    const QPointF delta = global - pressPosition_;
    // The offset runs against the finger: moving up by 30 raises it by 30.
    QPointF wanted =
        pressOffset_ - QPointF(canScrollHorizontally() ? delta.x() : 0, canScrollVertically() ? delta.y() : 0);
    // Only the part beyond the limit is damped; within range the overshoot is 0 and the content
    // follows the finger exactly.
    const QPointF limit = clamped(wanted);
    wanted = limit + QPointF(rubberBand(wanted.x() - limit.x(), width()), rubberBand(wanted.y() - limit.y(), height()));
    const double now = seconds();
    const double elapsed = now - lastTime_;
    // Two moves at the same clock reading would divide by zero. Otherwise the newest sample weighs
    // 80%: from rest, 10 points up in 0.02 s is 500 points per second and gives 400, then 480 if
    // repeated.
    if (elapsed > 0) {
        const QPointF instant = (lastPosition_ - global) / elapsed;
        velocity_ = velocity_ * 0.2 + instant * 0.8;
    }
    lastPosition_ = global;
    lastTime_ = now;
    moveTo(wanted);
}

QPointF ScrollView::pageTarget(QPointF velocity) const {
    // With pages of 400 and a drag from 400 to 520, the nearest page is still 1, so a slow release
    // returns to 400. At a speed of 500 the index becomes 2 and the target 800. One gesture turns
    // at most one page.
    auto page = [](double offset, double pageSize, double speed, double start) {
        if (pageSize <= 0) return offset;
        double index = std::round(offset / pageSize);
        const double startIndex = std::round(start / pageSize);
        if (speed > pageFlingSpeed) index = std::max(index, startIndex + 1);
        if (speed < -pageFlingSpeed) index = std::min(index, startIndex - 1);
        index = std::clamp(index, startIndex - 1, startIndex + 1);
        return index * pageSize;
    };
    return clamped({page(offset_.x(), width(), velocity.x(), pressOffset_.x()),
                    page(offset_.y(), height(), velocity.y(), pressOffset_.y())});
}

void ScrollView::endDrag(QPointF global, bool cancelled) {
    if (!pressed_) return;
    pressed_ = false;
    if (!dragging_) return;
    if (!cancelled) drag(global);
    dragging_ = false;
    // A finger that rested before lifting throws nothing.
    if (seconds() - lastTime_ > 0.1) velocity_ = {};
    QPointF target;
    double duration;
    if (paging_) {
        target = pageTarget(velocity_);
        duration = 0.3;
    } else {
        // At 1000 points per second the content runs 325 further in about 0.67 s. Clamping also
        // brings content pulled past an edge back, even with no velocity.
        target = clamped(offset_ + velocity_ * decelerationTime);
        const double speed = std::hypot(velocity_.x(), velocity_.y());
        duration = std::clamp(speed / 1500.0, 0.25, 1.2);
    }
    // Paging starts the run even when the page is already in place.
    const bool willDecelerate = target != offset_ || paging_;
    const QPointer<ScrollView> guard(this);
    if (didEndDragging) didEndDragging(*this, willDecelerate);
    if (!guard) return;
    if (willDecelerate) {
        animateTo(target, duration, true);
    } else {
        overlayIndicators();
    }
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    // The overlay is not in a layout and has to follow the size by hand. The offset range depends
    // on the size too, hence the settling after it.
    indicators_->setGeometry(rect());
    settleContent();
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!scrollEnabled_) return;
    // Devices without pixel deltas report angles; a usual wheel notch of 120 becomes 60 points.
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 2 : QPointF(event->pixelDelta());
    // Lets an ordinary vertical wheel move a view that scrolls only sideways.
    if (!canScrollVertically() && canScrollHorizontally() && delta.x() == 0) delta = QPointF(delta.y(), 0);
    if (paging_) {
        // pageTarget counts pages from pressOffset_, which no press has set here. The speed of
        // 1000 lies above pageFlingSpeed, so even a small turn of the wheel asks for the next
        // page.
        pressOffset_ = offset_;
        const QPointF velocity(delta.x() < 0   ? 1000
                               : delta.x() > 0 ? -1000
                                               : 0,
                               delta.y() < 0   ? 1000
                               : delta.y() > 0 ? -1000
                                               : 0);
        animateTo(pageTarget(velocity), 0.3, true);
    } else {
        Animation::cancel(this, scrollKey);
        // Unlike a drag, the wheel stops at the edges without a rubber band.
        moveTo(clamped(offset_ - delta));
    }
    event->accept();
}

void ScrollView::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
}

void ScrollView::overlayIndicators() {
    // Children added later would lie above the bars, so they are raised again on each move.
    indicators_->raise();
    indicators_->update();
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mousePressEvent(event);
    beginDrag(event->globalPosition());
    // Accepting keeps the press from going on to the parent widget.
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    drag(event->globalPosition());
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mouseReleaseEvent(event);
    endDrag(event->globalPosition(), false);
}

}  // namespace velumo
