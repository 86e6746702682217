#pragma once

#include <vector>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace velumo {

/// Sees every press, move and release inside a view before its children do, as a phone's gesture recognisers and
/// scroll views do. A follower may claim the touch: the widget that had it then gets a cancel, and the rest of the
/// touch goes to the claimer alone.
class TouchFollower {
public:
    virtual ~TouchFollower() = default;
    virtual QWidget* followedView() const = 0;
    /// Global positions; `claimed` tells whether another follower took the touch.
    virtual void touchBegan(QPointF global, QWidget* receiver) = 0;
    virtual void touchMoved(QPointF global) = 0;
    virtual void touchEnded(QPointF global, bool cancelled) = 0;
    /// Asked on every move: whether this follower takes the touch now.
    virtual bool wantsTouch() const { return false; }
};

class TouchRouter : public QObject {
public:
    static TouchRouter& shared();

    void add(TouchFollower* follower);
    void remove(TouchFollower* follower);

    bool eventFilter(QObject* object, QEvent* event) override;

private:
    TouchRouter();
    void cancelReceiver();
    bool isAlive(TouchFollower* follower) const;

    std::vector<TouchFollower*> followers_;
    std::vector<TouchFollower*> tracking_;
    TouchFollower* claimer_ = nullptr;
    QPointer<QWidget> receiver_;
    bool sending_ = false;
    // The last event handled, so that a press that Qt hands up to the parents counts once.
    int lastType_ = 0;
    quint64 lastTimestamp_ = 0;
    QPointF lastPosition_;
};

}  // namespace velumo
