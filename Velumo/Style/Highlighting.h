#pragma once

// How a touched control or cell shows that it is highlighted: at once when it is, easing back over 0.4 s when it is no
// longer. Main thread only.

#include <functional>

#include <Platform/Core/Utilities/Subscription.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Control.h>
#include <Velumo/Kit/View.h>

namespace velumo {

class HighlightingAppearance {
public:
    struct Constants {};

    static constexpr double duration = 0.4;
    static constexpr double highlightedAlpha = 0.4;
    static constexpr double normalAlpha = 1.0;

    /// Highlighting applies at once; the way back is animated when asked and the view is in a window.
    template <class V>
    static void configure(V* view, bool isHighlighted, bool animated, const std::function<void(V&, bool)>& apply) {
        if (!view) return;
        if (animated && !isHighlighted && isInWindow(view)) {
            Animation::animate({.duration = platform::Seconds(duration), .curve = AnimationCurve::easeInOut},
                               [view, &apply] { apply(*view, false); });
            return;
        }
        apply(*view, isHighlighted);
    }

    /// Alpha 0.4 when highlighted, 1 when not; `animated` does not change it.
    static void alpha(QWidget* view, bool isHighlighted, bool animated);
    /// The palette's selected-cell colour when highlighted, its main background when not; `animated` does not change
    /// it.
    static void cellBackground(View* view, bool isHighlighted, bool animated);
};

/// Calls `handler` with the control's highlighted state at each write of it; with `reportOnChangeOnly`, only when the
/// state changed. Lasts as long as the token.
platform::Subscription observeIsHighlighted(Control& control, std::function<void(bool)> handler,
                                            bool reportOnChangeOnly);

}  // namespace velumo
