#pragma once

// The bottom action area of a screen: an info label (hidden until the caller shows it), a primary and a secondary
// button stacked above the safe area, and a plain background behind them. Main thread only.

#include <QLabel>

#include <Velumo/Components/Buttons.h>
#include <Velumo/Kit/View.h>

namespace velumo {

class BottomNavigationFactory {
public:
    struct NavigationView {
        QLabel* titleLabel;
        PrimaryButton* primaryButton;
        SecondaryButton* secondaryButton;
        View* backgroundView;
    };

    /// Inserts the area into `view`, just above `above`, or on top when none is given.
    static NavigationView insertNavigationView(QWidget* view, QWidget* above = nullptr);
};

}  // namespace velumo
