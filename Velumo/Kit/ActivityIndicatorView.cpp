/*
 * Draws a ring of spokes whose brightest one moves round while the indicator runs. A timer on the
 * main queue advances the step and asks for a repaint, and painting derives each spoke's opacity
 * from that step.
 */
#include <Velumo/Kit/ActivityIndicatorView.h>

#include <cmath>
#include <numbers>

#include <QPainter>

namespace velumo {
namespace {

constexpr int spokes = 8;

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent) : View(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ActivityIndicatorView::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ActivityIndicatorView::startAnimating() {
    // A second start would otherwise replace the running timer.
    if (animating_) return;
    animating_ = true;
    show();
    // Eight steps of 1/8 second make one turn a second.
    timer_ = platform::Timer::repeating(platform::Queue::main(), platform::Seconds(1.0 / spokes), [this] {
        step_ = (step_ + 1) % spokes;
        update();
    });
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    timer_.cancel();
    if (hidesWhenStopped_) hide();
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    setVisible(animating_ || !hides);
}

void ActivityIndicatorView::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = std::min(width(), height()) / 2.0;
    const QPointF centre(width() / 2.0, height() / 2.0);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // The quarter turn taken off puts spoke 0 at the top; with y pointing down, the spokes
        // then run clockwise.
        const double angle = 2 * std::numbers::pi * spoke / spokes - std::numbers::pi / 2;
        // Steps since the spoke was brightest: at step 1, spoke 7 gives (1 - 7 + 8) % 8 = 2, so
        // opacity 0.78. The oldest, 7, still shows at 0.23.
        const int age = (step_ - spoke + spokes) % spokes;
        QColor colour = color_;
        colour.setAlphaF(animating_ ? static_cast<float>(1.0 - age * 0.11) : 0.5f);
        QPen pen(colour, radius * 0.22, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * radius * 0.45, centre + direction * radius * 0.88);
    }
}

}  // namespace velumo
