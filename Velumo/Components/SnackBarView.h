#pragma once

// A message bar with a text and one action button, shown over a view, that fades in and out and can remove itself
// after a time. After its removal the bar belongs to whoever holds it, who may show it again or delete it.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include <QLabel>
#include <QPointer>

#include <Platform/Core/Queues/Timer.h>
#include <Velumo/Components/NibLoadable.h>
#include <Velumo/Kit/Button.h>
#include <Velumo/Kit/View.h>

namespace velumo {

class SnackBarView : public View, public NibLoadable<SnackBarView> {
public:
    using TapHandler = std::function<void(SnackBarView&)>;
    using LayoutHandler = std::function<void(SnackBarView&)>;

    explicit SnackBarView(QWidget* parent = nullptr);
    ~SnackBarView() override;

    /// Loads a new bar from its layout and shows it. A display time of 0 or less keeps it until it is dismissed.
    static SnackBarView* show(const QString& title, const std::optional<QString>& actionTitle, double disappearAfter,
                              QWidget* superview, bool animated, TapHandler actionTapHandler = nullptr,
                              LayoutHandler setupLayoutHandler = nullptr);
    /// The same for a bar that exists, one that was removed for instance.
    void showBar(const QString& title, const std::optional<QString>& actionTitle, double disappearAfter,
                 QWidget* superview, bool animated, TapHandler actionTapHandler = nullptr,
                 LayoutHandler setupLayoutHandler = nullptr);

    /// Fills the bar and starts its timer, unless one already runs.
    void setup(const QString& title, const std::optional<QString>& actionTitle, double disappearAfter,
               TapHandler actionTapHandler);

    /// Stops the timer and removes the bar, fading it out when asked.
    void dismiss(bool animated, std::function<void()> completion = nullptr);

    /// Stops the timer and takes the bar out of its superview.
    void removeFromSuperview();

    /// The action button's tap: stops the timer and tells the handler, which decides whether the bar goes.
    void actionTap();

    View* containerView() const { return containerView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    Button* actionButton() const { return actionButton_; }
    bool animatesAppearance() const { return animatesAppearance_; }
    bool hasTimer() const { return timer_.isActive(); }

    /// Connects the layout's views; the layout calls it, then `awakeFromNib`.
    void connectOutlets(View* container, QLabel* title, Button* action);
    void awakeFromNib();

    /// The library's layout "SnackBarView".
    static std::vector<QObject*> layout(QObject* owner);

private:
    void stopTimer();

    QPointer<View> containerView_;
    QPointer<QLabel> titleLabel_;
    QPointer<Button> actionButton_;
    bool animatesAppearance_ = true;
    TapHandler actionTapHandler_;
    LayoutHandler setupLayoutHandler_;
    platform::Timer timer_;
    // Counts the showings, so that a fade-out that a later showing overtook leaves the bar where it is.
    std::uint64_t showings_ = 0;
    std::vector<std::shared_ptr<class Constraint>> superviewConstraints_;
};

}  // namespace velumo
