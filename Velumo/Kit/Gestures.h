#pragma once

// A tap recogniser: a press and release inside a view, its children included, without a drag in between. It takes
// nothing away from the children, so it works together with their own handling. Main thread only.

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

namespace velumo {

class TouchFollower;

enum class GestureState { possible, began, changed, ended, cancelled, failed };

class TapGestureRecognizer {
public:
    using Action = std::function<void(TapGestureRecognizer&)>;

    TapGestureRecognizer(QWidget* view, Action action);
    TapGestureRecognizer(const TapGestureRecognizer&) = delete;
    TapGestureRecognizer& operator=(const TapGestureRecognizer&) = delete;
    ~TapGestureRecognizer();

    QWidget* view() const { return view_; }
    GestureState state() const { return state_; }
    /// Where the last tap ended, in the view's coordinates.
    QPointF location() const { return location_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    class Follower;
    QPointer<QWidget> view_;
    Action action_;
    GestureState state_ = GestureState::possible;
    QPointF location_;
    bool enabled_ = true;
    std::unique_ptr<Follower> follower_;
};

}  // namespace velumo
