/*
 * Places widgets by solving their active constraints into a frame in the parent's coordinates.
 * Activation files a constraint in a shared registry under its first widget and puts an event
 * filter on the widgets involved. When one of those moves, resizes or shows, the filter lays out
 * the widgets whose constraints name it. `layout` evaluates the constraints, keeps the strongest
 * value for each attribute, solves x before y and sets the geometry, which can in turn wake
 * further filters.
 */
#include <Velumo/Kit/Constraint.h>

#include <algorithm>
#include <map>

#include <QEvent>

#include <Velumo/Kit/View.h>

namespace velumo {
namespace {

// Leading and trailing mean left and right whatever the layout direction, so a `leading` and a
// `left` constraint compete for the same slot in `layout`.
LayoutAttribute normalised(LayoutAttribute attribute) {
    if (attribute == LayoutAttribute::leading) return LayoutAttribute::left;
    if (attribute == LayoutAttribute::trailing) return LayoutAttribute::right;
    return attribute;
}

/// The value of an anchor in the coordinates of `frameOf`'s parent (for sizes, plain points).
double valueOf(const Anchor& anchor, const QWidget* frameOf) {
    QRectF rect(QPointF(0, 0), QSizeF(anchor.widget->size()));
    if (anchor.safeArea) {
        const EdgeInsets insets = safeAreaInsets(anchor.widget);
        rect.adjust(insets.left, insets.top, -insets.right, -insets.bottom);
    }
    const QWidget* parent = frameOf->parentWidget();
    QPointF origin;
    if (parent == anchor.widget) {
        origin = QPointF(0, 0);
    } else if (parent) {
        // Both origins are mapped to the parent's window, so the anchor may be a sibling or sit
        // deeper in that window. An anchor at x 120 in the window and a parent at x 100 give 20.
        origin = QPointF(anchor.widget->mapTo(parent->window(), QPoint(0, 0)) -
                         parent->mapTo(parent->window(), QPoint(0, 0)));
    } else {
        origin = QPointF(anchor.widget->pos());
    }
    rect.translate(origin);
    switch (normalised(anchor.attribute)) {
        case LayoutAttribute::left: return rect.left();
        // `QRectF::right` is left plus width, not one less as with `QRect`: a rect at 20 with
        // width 80 gives 100.
        case LayoutAttribute::right: return rect.right();
        case LayoutAttribute::top: return rect.top();
        case LayoutAttribute::bottom: return rect.bottom();
        case LayoutAttribute::width: return rect.width();
        case LayoutAttribute::height: return rect.height();
        case LayoutAttribute::centerX: return rect.center().x();
        case LayoutAttribute::centerY: return rect.center().y();
        default: return 0;
    }
}

class Watcher;

struct Registry {
    // Keyed by the first widget. The shared pointers keep an active constraint alive even when its
    // creator drops its own.
    std::map<const QWidget*, std::vector<std::shared_ptr<Constraint>>> byWidget;
    std::map<const QWidget*, Watcher*> watchers;
    // How many dependent passes are nested right now; see `relayoutDependents`.
    int depth = 0;
};

Registry& registry() {
    static Registry shared;
    return shared;
}

/// Re-places the widgets that depend on the watched one.
class Watcher : public QObject {
public:
    // As a child of the watched widget, the watcher is deleted with it and needs no other owner.
    explicit Watcher(QWidget* watched) : QObject(watched), watched_(watched) { watched->installEventFilter(this); }
    // Without this, a new widget at the same address would be taken for one already watched.
    ~Watcher() override { registry().watchers.erase(watched_); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Move:
            case QEvent::LayoutRequest:
            case QEvent::DynamicPropertyChange:
            case QEvent::Show: relayoutDependents(); break;
            default: break;
        }
        // The filter only listens; the widget still gets its event.
        return false;
    }

private:
    void relayoutDependents() {
        auto& shared = registry();
        // Laying out a dependent can move it and wake its own watcher inside this call.
        // Constraints that chase each other in a circle would recurse without end, so the nesting
        // stops here.
        if (shared.depth > 16) return;
        // Collected before any layout runs, because placing a widget sends events whose handlers
        // may change the registry under the loop.
        std::vector<QWidget*> dependents;
        for (const auto& [widget, constraints] : shared.byWidget) {
            for (const auto& constraint : constraints) {
                const auto second = constraint->second();
                if (constraint->first().widget == watched_ || (second && second->widget == watched_)) {
                    dependents.push_back(constraint->first().widget);
                    break;
                }
            }
        }
        ++shared.depth;
        for (QWidget* widget : dependents)
            Constraint::layout(widget);
        --shared.depth;
    }

    const QWidget* watched_;
};

void watch(QWidget* widget) {
    auto& shared = registry();
    if (!shared.watchers.contains(widget)) shared.watchers[widget] = new Watcher(widget);
}

}  // namespace

Anchor anchor(QWidget* widget, LayoutAttribute attribute) {
    return {widget, attribute, false};
}

Anchor safeAreaAnchor(QWidget* widget, LayoutAttribute attribute) {
    return {widget, attribute, true};
}

// The raw pointers in the anchors serve as registry keys even after a widget is gone; the
// `QPointer` copies tell whether it still exists.
Constraint::Constraint(Anchor first, std::optional<Anchor> second, double multiplier, double constant)
    : first_(first),
      second_(second),
      firstWidget_(first.widget),
      secondWidget_(second ? second->widget : nullptr),
      multiplier_(multiplier),
      constant_(constant) {}

std::shared_ptr<Constraint> Constraint::make(Anchor first, std::optional<Anchor> second, double multiplier,
                                             double constant) {
    return std::make_shared<Constraint>(first, second, multiplier, constant);
}

std::shared_ptr<Constraint> Constraint::equal(Anchor first, Anchor second, double constant) {
    return make(first, second, 1, constant);
}

std::shared_ptr<Constraint> Constraint::constant(Anchor first, double constant) {
    return make(first, std::nullopt, 1, constant);
}

// An inactive constraint only stores the value, which counts once it is activated.
void Constraint::setConstant(double constant) {
    constant_ = constant;
    if (active_ && firstWidget_) layout(first_.widget);
}

void Constraint::setPriority(LayoutPriority priority) {
    priority_ = priority;
    if (active_ && firstWidget_) layout(first_.widget);
}

void Constraint::setActive(bool active) {
    // A constraint of a widget that is gone stays as it is.
    if (active == active_ || !firstWidget_) return;
    if (active) {
        // `shared_from_this` needs an owning shared pointer, so constraints are to be created
        // through `make` or its shorthands.
        activate({shared_from_this()});
        return;
    }
    active_ = false;
    auto& shared = registry();
    auto& list = shared.byWidget[first_.widget];
    std::erase_if(list, [this](const auto& constraint) { return constraint.get() == this; });
    if (list.empty()) shared.byWidget.erase(first_.widget);
    // The widget is placed again by what remains. With no constraint left, `layout` returns early
    // and the widget keeps its last frame.
    layout(first_.widget);
}

// Registers the whole batch before placing anything, so that a widget given both a left and a
// right edge is never solved with just one of them. Constraints already active are not filed
// twice.
void Constraint::activate(const std::vector<std::shared_ptr<Constraint>>& constraints) {
    auto& shared = registry();
    for (const auto& constraint : constraints) {
        if (constraint->active_ || !constraint->firstWidget_) continue;
        constraint->active_ = true;
        shared.byWidget[constraint->first_.widget].push_back(constraint);
        QWidget* widget = constraint->first_.widget;
        watch(widget);
        if (widget->parentWidget()) watch(widget->parentWidget());
        if (constraint->secondWidget_) watch(constraint->secondWidget_);
        // Drops the registry's hold on the constraints together with their widget; the pointer is
        // used only as a key here.
        QObject::connect(widget, &QObject::destroyed, [widget] { registry().byWidget.erase(widget); });
    }
    for (const auto& constraint : constraints)
        layout(constraint->first_.widget);
}

// Unlike `activate`, this places the widget again after each removal, so it can pass through
// frames solved from part of the batch.
void Constraint::deactivate(const std::vector<std::shared_ptr<Constraint>>& constraints) {
    for (const auto& constraint : constraints)
        constraint->setActive(false);
}

// Returns a copy, so a caller can loop over it while layouts change the registry.
std::vector<std::shared_ptr<Constraint>> Constraint::constraints(const QWidget* widget) {
    const auto& shared = registry();
    const auto found = shared.byWidget.find(widget);
    return found == shared.byWidget.end() ? std::vector<std::shared_ptr<Constraint>>{} : found->second;
}

void Constraint::layout(QWidget* widget) {
    const auto list = constraints(widget);
    if (list.empty()) return;
    // The strongest constraint on each attribute.
    std::map<LayoutAttribute, std::pair<LayoutPriority, double>> values;
    for (const auto& constraint : list) {
        const auto second = constraint->second();
        // The second widget has been destroyed: its anchor can't be evaluated, and the constraint
        // no longer counts.
        if (second && !constraint->secondWidget_) continue;
        const double base = second ? valueOf(*second, widget) : 0;
        // A second width of 200 with multiplier 0.5 and constant 10 gives 110. Without a second
        // anchor the base is 0 and the constant alone remains.
        const double value = base * constraint->multiplier() + constraint->constantValue();
        const LayoutAttribute attribute = normalised(constraint->first().attribute);
        const auto existing = values.find(attribute);
        // On equal priority the constraint activated first stays, since only a strictly higher one
        // replaces it.
        if (existing == values.end() || existing->second.first < constraint->priority()) {
            values[attribute] = {constraint->priority(), value};
        }
    }
    auto get = [&](LayoutAttribute attribute) -> std::optional<double> {
        const auto found = values.find(attribute);
        if (found == values.end()) return std::nullopt;
        return found->second.second;
    };

    // A widget without a size hint reports -1, which the last step raises to 0.
    const QSize hint = widget->sizeHint().expandedTo(widget->minimumSizeHint()).expandedTo(QSize(0, 0));
    // Solves one axis. Two edges beat any size: left 20 and right 300 give 280. One edge or a
    // centre uses the size constraint, else the hint: right 300 with hint 80 starts at 220. With
    // no position the start stays, and so does the current size unless a size is constrained.
    auto solve = [&](LayoutAttribute low, LayoutAttribute high, LayoutAttribute size, LayoutAttribute centre,
                     double current, double currentSize, double hinted) {
        const auto a = get(low);
        const auto b = get(high);
        const auto s = get(size);
        const auto c = get(centre);
        double extent = s.value_or(hinted);
        double start = current;
        if (a && b) {
            start = *a;
            extent = *b - *a;
        } else if (a) {
            start = *a;
        } else if (b) {
            start = *b - extent;
        } else if (c) {
            start = *c - extent / 2;
        } else if (!s) {
            extent = currentSize;
        }
        // Crossed edges, such as left 100 and right 60, give an extent of 0 instead of -40.
        return std::pair{start, std::max(0.0, extent)};
    };

    const auto [x, width] = solve(LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::width,
                                  LayoutAttribute::centerX, widget->x(), widget->width(), hint.width());
    double hintedHeight = hint.height();
    // The height may depend on the width, which is why the horizontal axis is solved first.
    if (widget->hasHeightForWidth()) hintedHeight = widget->heightForWidth(static_cast<int>(width));
    const auto [y, height] = solve(LayoutAttribute::top, LayoutAttribute::bottom, LayoutAttribute::height,
                                   LayoutAttribute::centerY, widget->y(), widget->height(), hintedHeight);
    const QRect frame(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                      static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    // An unchanged frame sends no move or resize events, which lets a chain of dependent layouts
    // come to rest.
    if (widget->geometry() != frame) widget->setGeometry(frame);
}

}  // namespace velumo
