#pragma once

// A control as a phone has it: states (highlighted while a finger rests on it, selected, disabled) and touch events
// with target actions. A press that a scroll view takes over ends in `touchCancel`. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <Platform/Core/Utilities/Subscription.h>
#include <Velumo/Kit/View.h>

namespace velumo {

/// Raw values as the phone's.
enum class ControlState : std::uint32_t {
    normal = 0,
    highlighted = 1,
    disabled = 2,
    selected = 4,
    reserved = 0xFF000000
};

enum class ControlEvent : std::uint32_t {
    touchDown = 1,
    touchDownRepeat = 2,
    touchDragInside = 4,
    touchDragOutside = 8,
    touchDragEnter = 16,
    touchDragExit = 32,
    touchUpInside = 64,
    touchUpOutside = 128,
    touchCancel = 256,
    valueChanged = 4096,
};

/// Anything with a highlighted state.
class Highlightable {
public:
    virtual ~Highlightable() = default;
    virtual bool isHighlighted() const = 0;
    virtual void setHighlighted(bool highlighted) = 0;
};

class Control : public View, public Highlightable {
public:
    using Action = std::function<void(Control&)>;

    explicit Control(QWidget* parent = nullptr);
    ~Control() override;

    bool isHighlighted() const override { return highlighted_; }
    void setHighlighted(bool highlighted) override;
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    /// The state that decides the look: disabled, else highlighted, else selected, else normal.
    ControlState state() const;

    /// Actions run in the order they were added. One may destroy the control.
    void addAction(ControlEvent event, Action action);
    void sendActions(ControlEvent event);

    /// Hears every write of `isHighlighted` with the value before and after it, until the token ends.
    platform::Subscription observeHighlighted(std::function<void(bool before, bool after)> handler);

    bool isTracking() const { return tracking_; }
    /// Ends the touch under way without a tap.
    void cancelTracking();

protected:
    /// Called whenever the state changes.
    virtual void stateChanged() { update(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool isNear(QPointF position) const;

    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    bool inside_ = false;
    std::vector<std::pair<ControlEvent, Action>> actions_;
    struct Observers;
    std::shared_ptr<Observers> observers_;
};

}  // namespace velumo
