/*
 * Builds a tappable card whose badge sits on a themed gradient inside a progress ring. The card
 * keeps its own copy of each value and passes it to the child that shows it; those children arrive
 * through connectOutlets while the constructor instantiates the layout, and the setters rely on
 * that. The ring view keeps its settings apart from what is drawn: drawProgressCircle copies
 * progress, colour and track visibility into fields that paintEvent reads. A new theme or a hidden
 * track therefore reaches the ring only with a later setInitialProgress or resize, so set them
 * before the progress.
 */
#include <Velumo/Components/ChallengeView.h>

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Queues/Queue.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Constraint.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Kit/MainQueue.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>
#include <Velumo/Style/Helpers.h>

namespace velumo {
namespace {

// Both conversions search this table, so a name leads back to its theme as long as themes and
// names stay unique here.
constexpr std::pair<BadgeTheme, std::string_view> themeNames[] = {
    {BadgeTheme::yellowRed, "yellowRed"}, {BadgeTheme::purpleRed, "purpleRed"},
    {BadgeTheme::darkRed, "darkRed"},     {BadgeTheme::middleBlue, "middleBlue"},
    {BadgeTheme::lightBlue, "lightBlue"}, {BadgeTheme::lightGreenish, "lightGreenish"},
};

double drawable(double progress) {
    // std::clamp would pass not-a-number through, because every comparison with it is false, so
    // that case is caught first. Otherwise 1.4 becomes 1 and -0.2 becomes 0.
    return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

}  // namespace

std::string_view rawValue(BadgeTheme theme) {
    for (const auto& [candidate, name] : themeNames) {
        if (candidate == theme) return name;
    }
    // A value outside the table gives an empty view. The names are string literals, so a returned
    // view stays valid.
    return {};
}

std::optional<BadgeTheme> badgeTheme(std::string_view raw) {
    for (const auto& [theme, name] : themeNames) {
        if (name == raw) return theme;
    }
    return std::nullopt;
}

// The order matters: the gradient view takes entries 0 to 2 and the ring entry 3. middleBlue has
// the dark shade at both ends and the light one in the middle; darkRed, lightBlue and
// lightGreenish do the reverse.
std::array<QColor, 4> colors(BadgeTheme theme) {
    switch (theme) {
        case BadgeTheme::yellowRed: {
            const auto gradient = zenopGradientYellowRed();
            return {gradient.yellow, gradient.red, gradient.yellow, zenopYellowRedProgress()};
        }
        case BadgeTheme::purpleRed: {
            const auto gradient = zenopGradientPurpleRed();
            return {gradient.purple, gradient.red, gradient.purple, zenopPurpleRedProgress()};
        }
        case BadgeTheme::darkRed: {
            const auto gradient = zenopGradientDarkWarmRed();
            return {gradient.lightRed, gradient.darkRed, gradient.lightRed, zenopDarkWarmRedProgress()};
        }
        case BadgeTheme::middleBlue: {
            const auto gradient = zenopGradientMiddleDarkBlue();
            return {gradient.darkBlue, gradient.lightBlue, gradient.darkBlue, zenopDarkBlueProgress()};
        }
        case BadgeTheme::lightBlue: {
            const auto gradient = zenopGradientLightDarkBlue();
            return {gradient.lightBlue, gradient.darkBlue, gradient.lightBlue, zenopLightBlueProgress()};
        }
        case BadgeTheme::lightGreenish: {
            const auto gradient = zenopGradientLightGreenish();
            return {gradient.lightGreen, gradient.darkGreen, gradient.lightGreen, zenopLighGreenishProgress()};
        }
    }
    // Reached only with a value outside the enumeration; the four colours are then invalid
    // QColors.
    return {};
}

// The gradient behind the badge.

BadgeGradientBackgroundView::BadgeGradientBackgroundView(QWidget* parent) : View(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Overwrites colours that were set one by one. Setting one of them afterwards changes the gradient
// but not what theme() reports.
void BadgeGradientBackgroundView::setTheme(BadgeTheme theme) {
    theme_ = theme;
    const auto themed = colors(theme);
    setStartColor(themed[0]);
    setMiddleColor(themed[1]);
    setEndColor(themed[2]);
}

void BadgeGradientBackgroundView::setStartColor(std::optional<QColor> color) {
    startColor_ = color;
    update();
}

void BadgeGradientBackgroundView::setMiddleColor(std::optional<QColor> color) {
    middleColor_ = color;
    update();
}

void BadgeGradientBackgroundView::setEndColor(std::optional<QColor> color) {
    endColor_ = color;
    update();
}

std::optional<std::array<QColor, 3>> BadgeGradientBackgroundView::gradientColors() const {
    if (!startColor_ || !middleColor_ || !endColor_) return std::nullopt;
    return std::array{*startColor_, *middleColor_, *endColor_};
}

void BadgeGradientBackgroundView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layer(this)->setCornerRadius(8);
    setAlpha(this, 0.5);
}

void BadgeGradientBackgroundView::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    const auto stops = gradientColors();
    if (!stops) return;
    // Qt's y axis points down, so (0, height) is the lower left corner.
    QLinearGradient gradient(QPointF(0, height()), QPointF(width(), 0));
    gradient.setColorAt(0, (*stops)[0]);
    gradient.setColorAt(0.5, (*stops)[1]);
    gradient.setColorAt(1, (*stops)[2]);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The same radius as the layer gets in resizeEvent; change the two together.
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, gradient);
}

// The badge with its ring.

BadgeProgressBarView::BadgeProgressBarView(QWidget* parent) : ImageView(parent) {
    // The inset image changes size with the margin, so its size hint must not drive a surrounding
    // layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setContentMode(ContentMode::scaleAspectFit);
}

void BadgeProgressBarView::setBadgeImage(std::optional<QImage> image) {
    badgeImage_ = std::move(image);
    drawBadgeMargin();
}

void BadgeProgressBarView::setInitialProgress(double progress) {
    initialProgress_ = progress;
    drawProgressCircle();
}

// The room left on each side of the badge, smaller when there is no track to clear. At a width of
// 88 and a screen scale of 2 this is 44 * 0.6 = 26.4, rounded to 26, or 44 * 0.3 = 13.2, rounded
// to 13, when the circle is hidden.
double BadgeProgressBarView::badgeMargin() const {
    const double factor = isProgressCircleHidden() ? 0.3 : 0.6;
    return std::round(width() / platform::Application::screenScale() * factor);
}

void BadgeProgressBarView::drawBadgeMargin() {
    const std::optional<QImage> badge = badgeImage();
    if (!badge) {
        setImage(QImage());
        return;
    }
    const double margin = badgeMargin();
    setImage(imageWithInsets(*badge, {margin, margin, margin, margin}).value_or(QImage()));
}

// The placeholder is not stored as the badge image, so a resize leaves it in place and the next
// setBadgeImage replaces it.
void BadgeProgressBarView::showLoadingImage(const QImage& image) {
    setImage(imageWithInsets(image, {70, 70, 70, 70}).value_or(QImage()));
}

void BadgeProgressBarView::drawProgressCircle() {
    // A running animation would overwrite strokeEnd_ at its next step, so it has to stop before
    // the ring is set.
    Animation::cancel(this, "progressAnim");
    strokeEnd_ = drawable(initialProgress());
    ringColor_ = colors(theme())[3];
    trackShown_ = !isProgressCircleHidden();
    ringDrawn_ = true;
    update();
}

void BadgeProgressBarView::progressAnimation(double value) {
    const double from = drawable(initialProgress());
    // Both ends are limited before the animation starts, so the steps between them stay within 0
    // to 1. Going from 0.2 to 0.6, t = 0.5 gives 0.4.
    const double to = drawable(value);
    Animation::run(this, "progressAnim", {.duration = platform::Seconds(0.5), .curve = AnimationCurve::linear},
                   [this, from, to](double t) {
                       strokeEnd_ = from + (to - from) * t;
                       update();
                   });
}

// The pen is centred on the circle, so half its width lies outside this radius. A width of 88
// gives 44 - 8.1 = 35.9, and the arc's outer edge at 39.95 stays inside the view.
double BadgeProgressBarView::ringRadius() const {
    return width() / 2.0 - progressBarLineWidth;
}

double BadgeProgressBarView::shownProgress() const {
    return strokeEnd_;
}

void BadgeProgressBarView::resizeEvent(QResizeEvent* event) {
    ImageView::resizeEvent(event);
    // The margin depends on the width, so the badge is inset afresh. Without a badge the call
    // would clear the image and wipe out a loading placeholder.
    if (badgeImage()) drawBadgeMargin();
    drawProgressCircle();
}

void BadgeProgressBarView::paintEvent(QPaintEvent* event) {
    ImageView::paintEvent(event);
    if (!ringDrawn_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = boundsCenter(this);
    const double radius = ringRadius();
    // A view 16 wide or narrower has no room for the ring: 16 / 2 - 8.1 is already negative.
    if (radius <= 0) return;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (trackShown_) {
        painter.setPen(QPen(zenopWhite(), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(circle);
    }
    if (strokeEnd_ > 0) {
        // Drawn after the thinner white track so that it covers it. A progress of 0.25 gives a
        // span of -1440, which is 90 degrees clockwise.
        painter.setPen(QPen(ringColor_, progressBarLineWidth, Qt::SolidLine, Qt::RoundCap));
        // Clockwise from the top; Qt counts angles counter-clockwise in sixteenths of a degree.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(strokeEnd_ * 360 * 16)));
    }
}

// The card.

ChallengeView::ChallengeView(QWidget* parent) : View(parent) {
    tap_ = std::make_unique<TapGestureRecognizer>(this, [this](TapGestureRecognizer& sender) { handleTap(sender); });
    setUserInteractionEnabled(true);
    const Nib layout = nib();
    const std::vector<QObject*> objects = layout.instantiate(this);
    auto* content = objects.empty() ? nullptr : qobject_cast<QWidget*>(objects.front());
    if (!content) {
        // Objects without a parent have no owner, so they are deleted before the error is raised.
        for (QObject* object : objects) {
            if (!object->parent()) delete object;
        }
        raiseInconsistency("Error loading " + std::string("<ChallengeView>") + " from nib");
    }
    Layer* own = layer(content);
    own->setCornerRadius(8);
    own->setMasksToBounds(true);
    content->setParent(this);
    // Qt hides a widget when its parent is set, so it has to be shown again.
    content->show();
    Constraint::activate({
        Constraint::equal(anchor(content, LayoutAttribute::leading), safeAreaAnchor(this, LayoutAttribute::leading)),
        Constraint::equal(anchor(content, LayoutAttribute::top), safeAreaAnchor(this, LayoutAttribute::top)),
        Constraint::equal(anchor(content, LayoutAttribute::trailing), safeAreaAnchor(this, LayoutAttribute::trailing)),
        Constraint::equal(anchor(content, LayoutAttribute::bottom), safeAreaAnchor(this, LayoutAttribute::bottom)),
    });
}

void ChallengeView::connectOutlets(const Outlets& outlets) {
    secondaryLabel_ = outlets.secondaryLabel;
    titleLabel_ = outlets.titleLabel;
    countLabel_ = outlets.countLabel;
    selectionView_ = outlets.selectionView;
    progressLabel_ = outlets.progressLabel;
    badgeProgressView_ = outlets.badgeProgressView;
    gradientBackgroundView_ = outlets.gradientBackgroundView;
}

template <class T>
T& ChallengeView::outlet(const QPointer<T>& pointer) const {
    // The outlets are QPointers: they are null before connectOutlets has run and again once their
    // widget is deleted.
    if (!pointer) fatalError("ChallengeView: an outlet is not connected");
    return *pointer;
}

void ChallengeView::setBadgeImage(std::optional<QImage> image) {
    // The copy comes first, because the next line moves the argument away.
    badgeImage_ = image;
    outlet(badgeProgressView_).setBadgeImage(std::move(image));
}

// The card keeps the value as given; limiting it to 0 to 1 is left to the ring.
void ChallengeView::setProgress(double progress) {
    progress_ = progress;
    outlet(badgeProgressView_).setInitialProgress(progress);
}

void ChallengeView::setTheme(BadgeTheme theme) {
    theme_ = theme;
    outlet(gradientBackgroundView_).setTheme(theme);
    outlet(badgeProgressView_).setTheme(theme);
}

static void showText(QLabel& label, const std::optional<QString>& text) {
    // A missing text empties the label, so the previous one does not linger.
    label.setText(text.value_or(QString()));
}

void ChallengeView::setTitle(std::optional<QString> title) {
    title_ = title;
    showText(outlet(titleLabel_), title);
}

void ChallengeView::setSecondaryText(std::optional<QString> text) {
    secondaryText_ = text;
    showText(outlet(secondaryLabel_), text);
}

void ChallengeView::setCountText(std::optional<QString> text) {
    countText_ = text;
    showText(outlet(countLabel_), text);
}

// Sets a flag and redraws nothing. The badge margin picks it up at the next setBadgeImage or
// resize, the track at the next setProgress or resize.
void ChallengeView::hideProgressBar() {
    outlet(badgeProgressView_).setProgressCircleHidden(true);
}

void ChallengeView::handleTap(TapGestureRecognizer& sender) {
    // The handler may delete the card, so nothing after it touches this directly, and the delayed
    // block checks the guard before it hides the highlight.
    const QPointer<ChallengeView> guard(this);
    if (sender.state() == GestureState::ended) {
        outlet(selectionView_).show();
        if (challengeTapped) {
            // Runs a copy, because the handler may reassign challengeTapped or delete the card,
            // and a std::function must not be destroyed while it runs.
            const auto handler = challengeTapped;
            handler();
        }
    }
    platform::Queue::main().postAfter(platform::Seconds(0.5), [guard] {
        if (guard && guard->selectionView_) guard->selectionView_->hide();
    });
}

// Returns only the root, which the constructor takes as the card's content; the other widgets
// become its descendants and are deleted with it.
std::vector<QObject*> ChallengeView::layout(QObject* owner) {
    // The cast works even while the card is being constructed, because inside its constructor body
    // the object already has this type. With another kind of owner the widgets are built but not
    // connected.
    auto* card = dynamic_cast<ChallengeView*>(owner);
    auto* content = new View;
    content->setBackgroundColor(Qt::white);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 12, 16, 12);
    row->setSpacing(14);

    auto* badgeBox = new View;
    badgeBox->setFixedSize(88, 88);
    badgeBox->setBackgroundColor(zenopPageBackground());
    layer(badgeBox)->setCornerRadius(8);
    // Siblings stack in order of creation, so the badge made next lies above the gradient. No
    // layout manages the two, hence the fixed geometry, which must match the size of the box.
    auto* gradient = new BadgeGradientBackgroundView(badgeBox);
    auto* badge = new BadgeProgressBarView(badgeBox);
    gradient->setGeometry(0, 0, 88, 88);
    badge->setGeometry(0, 0, 88, 88);
    row->addWidget(badgeBox, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto label = [](QFont font, QColor colour) {
        auto* made = new QLabel;
        // With Qt's automatic detection, a text that looks like HTML would be rendered as markup.
        made->setTextFormat(Qt::PlainText);
        made->setWordWrap(true);
        made->setFont(font);
        QPalette colours = made->palette();
        colours.setColor(QPalette::WindowText, colour);
        made->setPalette(colours);
        return made;
    };
    auto* title = label(zenopFont(16, FontWeight::semibold), zenopBlack());
    auto* secondary = label(zenopFont(13, FontWeight::regular), zenopGrey8());
    auto* count = label(zenopFont(13, FontWeight::medium), zenopBlack());
    auto* progress = label(zenopFont(11, FontWeight::regular), zenopGrey2());
    progress->hide();
    // This stretch and the equal one at the end keep the texts vertically centred.
    texts->addStretch(1);
    texts->addWidget(title);
    texts->addWidget(secondary);
    texts->addSpacing(6);
    texts->addWidget(count);
    texts->addWidget(progress);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    // The tap highlight, black at about a tenth opacity (26 of 255). It stays out of the row and
    // is pinned over the whole content instead, letting mouse events through to what lies below.
    auto* selection = new View(content);
    selection->setBackgroundColor(QColor(0, 0, 0, 26));
    selection->setAttribute(Qt::WA_TransparentForMouseEvents);
    selection->hide();
    pinAnchorConstraints(selection, content);
    selection->raise();

    // The values follow the field order of Outlets. The labels share one type, so swapping two
    // would still compile and put texts in the wrong place.
    if (card) card->connectOutlets({secondary, title, count, selection, progress, badge, gradient});
    return {content};
}

}  // namespace velumo
