#pragma once

// The few edge constraints the views need where Qt's layouts do not fit: one edge, centre or size of a widget equals
// another's times a multiplier plus a constant. A widget's active constraints place it within its parent whenever
// either widget changes; an edge left open takes the widget's size hint. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

namespace velumo {

enum class LayoutAttribute { left, right, top, bottom, leading, trailing, width, height, centerX, centerY };

/// `required` is 1000; a constraint of higher priority wins over one of lower priority on the same attribute.
using LayoutPriority = float;
constexpr LayoutPriority requiredPriority = 1000;

/// An attribute of a widget, or of its safe area.
struct Anchor {
    QWidget* widget = nullptr;
    LayoutAttribute attribute = LayoutAttribute::left;
    bool safeArea = false;
};

Anchor anchor(QWidget* widget, LayoutAttribute attribute);
Anchor safeAreaAnchor(QWidget* widget, LayoutAttribute attribute);

class Constraint : public std::enable_shared_from_this<Constraint> {
public:
    /// first = second × multiplier + constant; without a second item, first = constant.
    static std::shared_ptr<Constraint> make(Anchor first, std::optional<Anchor> second, double multiplier = 1,
                                            double constant = 0);
    static std::shared_ptr<Constraint> equal(Anchor first, Anchor second, double constant = 0);
    static std::shared_ptr<Constraint> constant(Anchor first, double constant);

    Anchor first() const { return first_; }
    std::optional<Anchor> second() const { return second_; }
    double multiplier() const { return multiplier_; }
    double constantValue() const { return constant_; }
    void setConstant(double constant);
    LayoutPriority priority() const { return priority_; }
    void setPriority(LayoutPriority priority);

    bool isActive() const { return active_; }
    void setActive(bool active);

    static void activate(const std::vector<std::shared_ptr<Constraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<Constraint>>& constraints);

    /// The active constraints whose first item is `widget`.
    static std::vector<std::shared_ptr<Constraint>> constraints(const QWidget* widget);

    /// Places `widget` by its constraints now.
    static void layout(QWidget* widget);

    Constraint(Anchor first, std::optional<Anchor> second, double multiplier, double constant);

private:
    Anchor first_;
    std::optional<Anchor> second_;
    QPointer<QWidget> firstWidget_;
    QPointer<QWidget> secondWidget_;
    double multiplier_;
    double constant_;
    LayoutPriority priority_ = requiredPriority;
    bool active_ = false;
};

}  // namespace velumo
