#pragma once

// The spinning spokes that say "loading". Its frame timer runs only while it animates. Main thread only.

#include <Platform/Core/Queues/Timer.h>
#include <Velumo/Kit/View.h>

namespace velumo {

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    bool isAnimating() const { return animating_; }
    void startAnimating();
    void stopAnimating();
    /// Hidden while stopped; on by default.
    void setHidesWhenStopped(bool hides);

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_{142, 142, 147};
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int step_ = 0;
    platform::Timer timer_;
};

}  // namespace velumo
