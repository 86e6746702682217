#pragma once

// The pieces of a challenge card: six colour themes, a diagonal gradient behind the badge, the badge inside a progress
// ring, and the card that shows a title, a secondary text and a count and reports taps. Main thread only.

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include <QLabel>
#include <QPointer>

#include <Velumo/Components/NibLoadable.h>
#include <Velumo/Kit/Gestures.h>
#include <Velumo/Kit/ImageView.h>
#include <Velumo/Kit/View.h>

namespace velumo {

enum class BadgeTheme { yellowRed, purpleRed, darkRed, middleBlue, lightBlue, lightGreenish };

inline constexpr std::array<BadgeTheme, 6> allBadgeThemes = {BadgeTheme::yellowRed, BadgeTheme::purpleRed,
                                                             BadgeTheme::darkRed,   BadgeTheme::middleBlue,
                                                             BadgeTheme::lightBlue, BadgeTheme::lightGreenish};

std::string_view rawValue(BadgeTheme theme);
/// Exact, case-sensitive.
std::optional<BadgeTheme> badgeTheme(std::string_view rawValue);
/// Gradient start, middle, end (the start again) and progress.
std::array<QColor, 4> colors(BadgeTheme theme);

/// A diagonal gradient from the lower leading to the upper trailing corner, at half alpha. Paints nothing until a
/// theme or its colours are assigned.
class BadgeGradientBackgroundView : public View {
public:
    explicit BadgeGradientBackgroundView(QWidget* parent = nullptr);

    BadgeTheme theme() const { return theme_; }
    void setTheme(BadgeTheme theme);
    std::optional<QColor> startColor() const { return startColor_; }
    void setStartColor(std::optional<QColor> color);
    std::optional<QColor> middleColor() const { return middleColor_; }
    void setMiddleColor(std::optional<QColor> color);
    std::optional<QColor> endColor() const { return endColor_; }
    void setEndColor(std::optional<QColor> color);

    /// The gradient's colours: none unless all three are set.
    std::optional<std::array<QColor, 3>> gradientColors() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BadgeTheme theme_ = BadgeTheme::yellowRed;
    std::optional<QColor> startColor_;
    std::optional<QColor> middleColor_;
    std::optional<QColor> endColor_;
};

/// The badge, with margin for a ring around it: a white track and an arc in the theme's progress colour.
class BadgeProgressBarView : public ImageView {
public:
    static constexpr double progressBarLineWidth = 8.1;

    explicit BadgeProgressBarView(QWidget* parent = nullptr);

    virtual std::optional<QImage> badgeImage() const { return badgeImage_; }
    virtual void setBadgeImage(std::optional<QImage> image);
    virtual BadgeTheme theme() const { return theme_; }
    /// Takes effect at the next drawing of the ring.
    virtual void setTheme(BadgeTheme theme) { theme_ = theme; }
    /// Stored as given; drawn within 0 to 1, not-a-number as 0.
    virtual double initialProgress() const { return initialProgress_; }
    virtual void setInitialProgress(double progress);
    virtual bool isProgressCircleHidden() const { return progressCircleHidden_; }
    virtual void setProgressCircleHidden(bool hidden) { progressCircleHidden_ = hidden; }

    /// A placeholder, 70 points of room on each side.
    virtual void showLoadingImage(const QImage& image);
    /// Moves the arc from `initialProgress` to `value` over 0.5 s, and leaves it there.
    virtual void progressAnimation(double value);

    // What the ring shows now.
    double ringRadius() const;
    double shownProgress() const;
    QColor progressColor() const { return ringColor_; }
    double badgeMargin() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawProgressCircle();
    void drawBadgeMargin();

    std::optional<QImage> badgeImage_;
    BadgeTheme theme_ = BadgeTheme::lightGreenish;
    double initialProgress_ = 0;
    bool progressCircleHidden_ = false;
    // The ring as last drawn.
    double strokeEnd_ = 0;
    QColor ringColor_;
    bool trackShown_ = true;
    bool ringDrawn_ = false;
};

class ChallengeView : public View, public NibLoadable<ChallengeView> {
public:
    explicit ChallengeView(QWidget* parent = nullptr);

    std::function<void()> challengeTapped;

    std::optional<QImage> badgeImage() const { return badgeImage_; }
    void setBadgeImage(std::optional<QImage> image);
    double progress() const { return progress_; }
    void setProgress(double progress);
    BadgeTheme theme() const { return theme_; }
    void setTheme(BadgeTheme theme);
    std::optional<QString> title() const { return title_; }
    void setTitle(std::optional<QString> title);
    std::optional<QString> secondaryText() const { return secondaryText_; }
    void setSecondaryText(std::optional<QString> text);
    std::optional<QString> countText() const { return countText_; }
    void setCountText(std::optional<QString> text);

    void hideProgressBar();
    void handleTap(TapGestureRecognizer& sender);

    /// Always: the card's taps work together with those of the views around it.
    bool shouldRecognizeSimultaneously() const { return true; }

    QWidget* selectionView() const { return selectionView_; }
    BadgeProgressBarView* badgeProgressView() const { return badgeProgressView_; }
    BadgeGradientBackgroundView* gradientBackgroundView() const { return gradientBackgroundView_; }
    QLabel* titleLabel() const { return titleLabel_; }

    struct Outlets {
        QLabel* secondaryLabel;
        QLabel* titleLabel;
        QLabel* countLabel;
        QWidget* selectionView;
        QLabel* progressLabel;
        BadgeProgressBarView* badgeProgressView;
        BadgeGradientBackgroundView* gradientBackgroundView;
    };
    void connectOutlets(const Outlets& outlets);

    /// The library's layout "ChallengeView", connected to its owner.
    static std::vector<QObject*> layout(QObject* owner);

private:
    template <class T>
    T& outlet(const QPointer<T>& pointer) const;

    std::optional<QImage> badgeImage_;
    double progress_ = 0;
    BadgeTheme theme_ = BadgeTheme::lightGreenish;
    std::optional<QString> title_;
    std::optional<QString> secondaryText_;
    std::optional<QString> countText_;
    QPointer<QLabel> secondaryLabel_;
    QPointer<QLabel> titleLabel_;
    QPointer<QLabel> countLabel_;
    QPointer<QWidget> selectionView_;
    QPointer<QLabel> progressLabel_;
    QPointer<BadgeProgressBarView> badgeProgressView_;
    QPointer<BadgeGradientBackgroundView> gradientBackgroundView_;
    std::unique_ptr<TapGestureRecognizer> tap_;
};

}  // namespace velumo
