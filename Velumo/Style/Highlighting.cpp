/*
 * Applies highlighting to views and reports it from controls. Both appearance methods pass their
 * change to configure as a function, which runs it at once or inside an animation.
 */
#include <Velumo/Style/Highlighting.h>

#include <Velumo/Kit/Layer.h>
#include <Velumo/Style/ColorPalette.h>

namespace velumo {

void HighlightingAppearance::alpha(QWidget* view, bool isHighlighted, bool) {
    configure<QWidget>(view, isHighlighted, true, [](QWidget& target, bool highlighted) {
        setAlpha(&target, highlighted ? highlightedAlpha : normalAlpha);
    });
}

void HighlightingAppearance::cellBackground(View* view, bool isHighlighted, bool) {
    ColorPalette& palette = ColorPalette::current();
    configure<View>(view, isHighlighted, true, [&palette](View& target, bool highlighted) {
        target.setBackgroundColor(highlighted ? palette.cellSelectedColor() : palette.mainBackgroundColor());
    });
}

platform::Subscription observeIsHighlighted(Control& control, std::function<void(bool)> handler,
                                            bool reportOnChangeOnly) {
    // The state is read from the control at the time of the call. Writing true over true calls the
    // handler again unless reportOnChangeOnly is set.
    return control.observeHighlighted([&control, handler = std::move(handler), reportOnChangeOnly](bool before, bool) {
        const bool current = control.isHighlighted();
        if (reportOnChangeOnly && before == current) return;
        handler(current);
    });
}

}  // namespace velumo
