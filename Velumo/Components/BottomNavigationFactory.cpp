/*
 * Builds the bottom action area inside a given view and returns its parts so that the caller can
 * fill and wire them. A label and two buttons share one column, which is placed in the sibling
 * order first; the background is then slid directly beneath it. Constraints tie the column to the
 * safe area and the background to the view's own edges.
 */
#include <Velumo/Components/BottomNavigationFactory.h>

#include <QVBoxLayout>

#include <Velumo/Kit/Constraint.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

BottomNavigationFactory::NavigationView BottomNavigationFactory::insertNavigationView(QWidget* view, QWidget* above) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(zenopFont(14, FontWeight::regular));
    label->hide();
    auto* primary = new PrimaryButton;
    auto* secondary = new SecondaryButton;

    auto* stack = new QWidget(view);
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(label);
    column->addWidget(primary);
    column->addWidget(secondary);
    primary->setFixedHeight(56);
    // Reads back the 56 just fixed on the primary button, so that line has to come first.
    secondary->setFixedHeight(primary->height());
    label->setHidden(true);

    if (above && above->parentWidget() == view) {
        // Just above `above`: below whatever sibling came after it.
        const auto siblings = view->children();
        const qsizetype index = siblings.indexOf(above);
        QWidget* next = nullptr;
        for (qsizetype i = index + 1; i < siblings.size(); ++i) {
            auto* sibling = qobject_cast<QWidget*>(siblings[i]);
            // The column is itself a child of the view by now and must not be taken as its own
            // neighbour. With children a, above, b, stack, the loop finds b and the column goes
            // under b; with a, above, stack it finds none and is raised.
            if (sibling && sibling != stack) {
                next = sibling;
                break;
            }
        }
        if (next) {
            stack->stackUnder(next);
        } else {
            stack->raise();
        }
    } else {
        stack->raise();
    }
    stack->show();

    Constraint::activate({
        Constraint::equal(anchor(stack, LayoutAttribute::bottom), safeAreaAnchor(view, LayoutAttribute::bottom), -10),
        Constraint::equal(anchor(stack, LayoutAttribute::leading), anchor(view, LayoutAttribute::leading), 15),
        Constraint::equal(anchor(stack, LayoutAttribute::trailing), anchor(view, LayoutAttribute::trailing), -15),
    });

    auto* background = new View(view);
    // Created last, the background would cover the buttons without this.
    background->stackUnder(stack);
    background->show();
    // The top starts 8 above the column, and the bottom meets the view's edge, so the strip below
    // the safe area is filled too.
    Constraint::activate({
        Constraint::equal(anchor(background, LayoutAttribute::top), anchor(stack, LayoutAttribute::top), -8),
        Constraint::equal(anchor(background, LayoutAttribute::bottom), anchor(view, LayoutAttribute::bottom)),
        Constraint::equal(anchor(background, LayoutAttribute::leading), anchor(view, LayoutAttribute::leading)),
        Constraint::equal(anchor(background, LayoutAttribute::trailing), anchor(view, LayoutAttribute::trailing)),
    });
    return {label, primary, secondary, background};
}

}  // namespace velumo
