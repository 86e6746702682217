#pragma once

// A view that shows a larger content through its bounds, dragged by a finger (or the mouse) and flung on with
// deceleration on the platform clock, optionally snapping to whole pages. It takes a touch from its children once the
// finger moves past the drag distance, and the child sees a cancel. Main thread only.

#include <functional>
#include <memory>

#include <QPointF>
#include <QSizeF>

#include <Velumo/Kit/View.h>

namespace velumo {

enum class KeyboardDismissMode { none, onDrag, interactive };

class ScrollView : public View {
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(QSizeF size);

    QPointF contentOffset() const { return offset_; }
    /// Animated on the platform clock when asked and animations are on.
    /// Not animated of its own, it follows an `Animation::animate` that it is set inside.
    void setContentOffset(QPointF offset, bool animated = false);

    /// Extra room around the content, as a keyboard or a bar needs.
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(EdgeInsets insets);

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool enabled) { paging_ = enabled; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool showsHorizontalScrollIndicator() const { return horizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool showsVerticalScrollIndicator() const { return verticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows);
    /// Lets the content be pulled past its edges on an axis where it fits the bounds.
    void setAlwaysBounceVertical(bool bounces) { bounceVertical_ = bounces; }
    void setAlwaysBounceHorizontal(bool bounces) { bounceHorizontal_ = bounces; }

    KeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
    void setKeyboardDismissMode(KeyboardDismissMode mode) { keyboardDismissMode_ = mode; }

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    /// Scrolls the least that shows `rect` (content coordinates) whole.
    void scrollRectToVisible(QRectF rect, bool animated);

    /// The offsets the content may take.
    QPointF minimumOffset() const;
    QPointF maximumOffset() const;

    // What the scroll view tells; each may be left empty.
    std::function<void(ScrollView&)> didScroll;
    std::function<void(ScrollView&)> willBeginDragging;
    std::function<void(ScrollView&, bool willDecelerate)> didEndDragging;
    std::function<void(ScrollView&)> didEndDecelerating;
    std::function<void(ScrollView&)> didEndScrollingAnimation;

protected:
    /// Called after every change of the offset or the bounds: place the visible content.
    virtual void layoutContent() {}

    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Follower;
    friend class Follower;

    void moveTo(QPointF offset);
    void settleContent();
    void beginDrag(QPointF global);
    void drag(QPointF global);
    void endDrag(QPointF global, bool cancelled);
    QPointF clamped(QPointF offset) const;
    QPointF pageTarget(QPointF velocity) const;
    void animateTo(QPointF target, double duration, bool deceleration);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void overlayIndicators();

    QSizeF contentSize_;
    QPointF offset_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool paging_ = false;
    bool scrollEnabled_ = true;
    bool horizontalIndicator_ = true;
    bool verticalIndicator_ = true;
    bool bounceVertical_ = false;
    bool bounceHorizontal_ = false;
    KeyboardDismissMode keyboardDismissMode_ = KeyboardDismissMode::none;

    bool dragging_ = false;
    bool decelerating_ = false;
    /// Whether the running scroll follows a surrounding `Animation::animate`.
    bool followsAnimation_ = false;
    bool pressed_ = false;
    QPointF pressPosition_;
    QPointF pressOffset_;
    QPointF lastPosition_;
    double lastTime_ = 0;
    QPointF velocity_;
    std::unique_ptr<Follower> follower_;
    QWidget* indicators_ = nullptr;
};

}  // namespace velumo
