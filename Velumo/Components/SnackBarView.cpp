/*
 * Builds a message bar from nested layouts, places it over a superview and takes it away again
 * through a timer, a dismissal or whatever the action handler does. A showing fills the bar first,
 * then reparents it, then lays it out by the caller's handler or by default constraints. Removal
 * detaches the bar but does not delete it, so the same object can go through this path again. A
 * count of showings ties each fade-out to the showing it began in.
 */
#include <Velumo/Components/SnackBarView.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Constraint.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Kit/MainQueue.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>
#include <Velumo/Style/Helpers.h>

namespace velumo {

SnackBarView::SnackBarView(QWidget* parent) : View(parent) {}

SnackBarView::~SnackBarView() = default;

std::vector<QObject*> SnackBarView::layout(QObject*) {
    auto* bar = new SnackBarView;
    auto* outer = new QVBoxLayout(bar);
    outer->setContentsMargins(12, 6, 12, 6);
    auto* container = new View;
    container->setBackgroundColor(rgb(50, 50, 52));
    outer->addWidget(container);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(16, 10, 8, 10);
    row->setSpacing(8);
    auto* title = new QLabel;
    // Plain text keeps Qt from reading a title that contains markup as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The title takes the spare width and wraps, while the button keeps its own size.
    row->addWidget(title, 1);
    auto* action = new Button;
    action->setContentEdgeInsets({0, 10, 0, 10});
    action->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(action, 0, Qt::AlignVCenter);
    bar->connectOutlets(container, title, action);
    // The raw pointer is enough here, because the button is a descendant of the bar and is
    // destroyed with it.
    action->addAction(ControlEvent::touchUpInside, [bar](Control&) { bar->actionTap(); });
    bar->awakeFromNib();
    return {bar};
}

void SnackBarView::connectOutlets(View* container, QLabel* title, Button* action) {
    containerView_ = container;
    titleLabel_ = title;
    actionButton_ = action;
}

void SnackBarView::awakeFromNib() {
    if (!containerView_ || !titleLabel_ || !actionButton_) fatalError("SnackBarView: an outlet is not connected");
    layer(containerView_)->setCornerRadius(8);
    addShadow(containerView_, darkGrayColor(), {0, 2}, 2, 0.7f);
    titleLabel_->setFont(zenopFont(14, FontWeight::regular));
    QPalette colours = titleLabel_->palette();
    colours.setColor(QPalette::WindowText, zenopWhite());
    titleLabel_->setPalette(colours);
    actionButton_->setTitleFont(zenopFont(14, FontWeight::semibold));
    actionButton_->setTitleColor(zenopDarkSkyBlue(), ControlState::normal);
}

SnackBarView* SnackBarView::show(const QString& title, const std::optional<QString>& actionTitle, double disappearAfter,
                                 QWidget* superview, bool animated, TapHandler actionTapHandler,
                                 LayoutHandler setupLayoutHandler) {
    SnackBarView* bar = loadFromNib();
    bar->showBar(title, actionTitle, disappearAfter, superview, animated, std::move(actionTapHandler),
                 std::move(setupLayoutHandler));
    return bar;
}

void SnackBarView::showBar(const QString& title, const std::optional<QString>& actionTitle, double disappearAfter,
                           QWidget* superview, bool animated, TapHandler actionTapHandler,
                           LayoutHandler setupLayoutHandler) {
    // A timer left from an earlier showing keeps its time: a bar due after 5 seconds and shown
    // again at 3 with a time of 10 still goes 2 seconds later.
    setup(title, actionTitle, disappearAfter, std::move(actionTapHandler));
    setupLayoutHandler_ = std::move(setupLayoutHandler);
    animatesAppearance_ = animated;
    if (parentWidget() != superview) {
        // Moved from another superview: nothing ties it to that one any more.
        Constraint::deactivate(Constraint::constraints(this));
        superviewConstraints_.clear();
    }
    // Under the same superview the old set is still active, and a second one must not pile up on
    // it.
    Constraint::deactivate(superviewConstraints_);
    ++showings_;
    setParent(superview);
    raise();
    // Reparenting hides a widget, so it has to be shown again. The qualifier is needed because
    // this class's own static method hides the inherited one.
    QWidget::show();
    // A fade-out still under way gives way to this showing.
    if (!animated && Animation::isRunning(this, "alpha")) setAlpha(this, 1);
    if (animated) {
        // With animations running, the bar stays invisible for the 0.3 second delay and is opaque
        // 0.8 seconds after the call.
        setAlpha(this, 0);
        Animation::animate({.duration = platform::Seconds(0.5), .delay = platform::Seconds(0.3)},
                           [this] { setAlpha(this, 1); });
    }
    if (setupLayoutHandler_) {
        // The copy keeps the running function alive if the handler shows this bar again and so
        // replaces the member.
        const auto handler = setupLayoutHandler_;
        handler(*this);
        return;
    }
    superviewConstraints_ = {
        Constraint::equal(anchor(this, LayoutAttribute::width), anchor(superview, LayoutAttribute::width)),
        Constraint::equal(anchor(this, LayoutAttribute::centerY), anchor(superview, LayoutAttribute::centerY)),
        Constraint::equal(anchor(this, LayoutAttribute::left), anchor(superview, LayoutAttribute::left)),
    };
    // The index means the left edge, so the order of the list above matters. The lower priority
    // lets that edge yield to a stronger constraint.
    superviewConstraints_[2]->setPriority(250);
    Constraint::activate(superviewConstraints_);
}

void SnackBarView::setup(const QString& title, const std::optional<QString>& actionTitle, double disappearAfter,
                         TapHandler actionTapHandler) {
    if (!titleLabel_ || !actionButton_) fatalError("SnackBarView: an outlet is not connected");
    titleLabel_->setText(title);
    actionButton_->setTitle(actionTitle, ControlState::normal);
    actionTapHandler_ = std::move(actionTapHandler);
    if (disappearAfter > 0 && !timer_.isActive()) {
        const QPointer<SnackBarView> weak(this);
        timer_ = platform::Timer::once(platform::Queue::main(), platform::Seconds(disappearAfter), [weak] {
            if (!weak) return;
            SnackBarView* bar = weak;
            if (bar->animatesAppearance_) {
                Animation::animate(
                    {.duration = platform::Seconds(0.3)}, [bar] { setAlpha(bar, 0); },
                    [weak, showing = bar->showings_](bool) {
                        // If the fade began in showing 1 and the bar was shown again meanwhile,
                        // the count is 2 and the bar stays.
                        if (!weak || weak->showings_ != showing) return;
                        weak->removeFromSuperview();
                        // The fade left the bar transparent, and a later showing without animation
                        // relies on it being opaque.
                        setAlpha(weak, 1);
                    });
            } else {
                bar->removeFromSuperview();
            }
            // This runs when the fade starts, not when it ends, so a showing that overtakes the
            // fade can set a timer of its own.
            if (weak) weak->stopTimer();
        });
    }
}

void SnackBarView::stopTimer() {
    timer_.cancel();
}

void SnackBarView::dismiss(bool animated, std::function<void()> completion) {
    stopTimer();
    if (!animated) {
        removeFromSuperview();
        if (completion) completion();
        return;
    }
    const QPointer<SnackBarView> weak(this);
    Animation::animate(
        {.duration = platform::Seconds(0.3)}, [this] { setAlpha(this, 0); },
        [weak, showing = showings_, completion = std::move(completion)](bool) {
            if (weak && weak->showings_ == showing) {
                weak->removeFromSuperview();
                setAlpha(weak, 1);
            }
            // The caller hears of the end even if the bar was deleted or shown again during the
            // fade.
            if (completion) completion();
        });
}

void SnackBarView::removeFromSuperview() {
    stopTimer();
    hide();
    setParent(nullptr);
    Constraint::deactivate(Constraint::constraints(this));
    superviewConstraints_.clear();
}

void SnackBarView::actionTap() {
    stopTimer();
    if (actionTapHandler_) {
        // The handler may replace the stored one or delete the bar, so a copy is called and no
        // member is touched afterwards.
        const auto handler = actionTapHandler_;
        handler(*this);
    }
}

}  // namespace velumo
