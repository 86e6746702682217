#include <QTest>
#include <gtest/gtest.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Tests/Velumo/VelumoFixture.h>
#include <Velumo/Components/GIFPlayerView.h>
#include <Velumo/Components/Internal/VectorAnimationPlayer.h>
#include <Velumo/Components/YouTubePlayerView.h>
#include <Velumo/Components/ZenopAnimationView.h>
#include <Velumo/Kit/Bundle.h>

namespace tests {
namespace {

using namespace velumo;

constexpr char threeFrames[] =
#include <three_frames_gif.inc>
    ;
constexpr char pulse[] =
#include <pulse_json.inc>
    ;

QByteArray gifBytes() {
    return QByteArray(threeFrames, sizeof threeFrames - 1);
}

QByteArray pulseBytes() {
    return QByteArray(pulse, sizeof pulse - 1);
}

TEST(GIF, FitsItsProportionsIntoABound) {
    struct Case {
        QSizeF gif, bound, expected;
    };
    const Case cases[] = {
        {{200, 100}, {100, 100}, {100, 50}},
        {{100, 200}, {100, 100}, {50, 100}},
        {{300, 150}, {100, 50}, {100, 50}},
        {{0, 0}, {100, 50}, {100, 50}},
    };
    for (const auto& [gif, bound, expected] : cases) {
        EXPECT_EQ((GIF{std::nullopt, {}, gif}.sizeBoundedBy(bound)), expected);
    }
}

class GIFTest : public VelumoTest {
protected:
    GIFTest() {
        player = new GIFPlayerView(&window());
        player->setGeometry(0, 0, 120, 80);
        player->show();
    }

    /// The colour in the middle of the GIF's picture.
    QColor shown() { return picture(*player).pixelColor(60, 40); }

    GIFPlayerView* player;
};

TEST_F(GIFTest, ReadsItsSizeFromTheFirstFrame) {
    EXPECT_EQ(GIF::fromData(gifBytes()).size, QSizeF(4, 4));
    EXPECT_EQ(GIF::fromData("junk").size, QSizeF(0, 0));
    EXPECT_TRUE(GIF::fromData(gifBytes()) == GIF::fromData(gifBytes()));
    EXPECT_FALSE(GIF::fromData(gifBytes()) == (GIF{"id", gifBytes(), {4, 4}}));
}

TEST_F(GIFTest, PlaysItsExactLoopsAndOffersReplay) {
    player->play(gifBytes(), GIFPlayerView::PlaybackMode::exact(2));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->gifSize(), QSizeF(2, 2));  // 4 pixels at the screen's scale of 2
    std::vector<QRgb> seen;
    for (int frame = 0; frame < 7; ++frame) {
        seen.push_back(shown().rgb());
        advance(0.1);
    }
    // Red, green, blue twice over, then it rests on the last frame.
    const std::vector<QRgb> expected = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 0),
                                        qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 255)};
    EXPECT_EQ(seen.size(), expected.size());
    for (std::size_t index = 0; index < seen.size() - 1; ++index) {
        EXPECT_COLOR(QColor(seen[index]), QColor(expected[index])) << index;
    }
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->replayButton()->isVisible());
    EXPECT_FALSE(AnimationManager::defaultManager().hasFrameTimer());

    QTest::mouseClick(player->replayButton(), Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_FALSE(player->replayButton()->isVisible());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_COLOR(shown(), QColor(255, 0, 0));
}

TEST_F(GIFTest, AStartHidesAReplayButtonLeftFromBefore) {
    player->play(gifBytes(), GIFPlayerView::PlaybackMode::exact(1));
    advance(0.5);
    ASSERT_TRUE(player->replayButton()->isVisible());
    player->play(gifBytes(), GIFPlayerView::PlaybackMode::infinite());
    EXPECT_FALSE(player->replayButton()->isVisible());
    advance(5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->replayButton()->isVisible());
}

TEST_F(GIFTest, ShowsTheErrorImageForJunk) {
    player->setWatermarkHidden(false);
    player->play("these bytes are no picture", GIFPlayerView::PlaybackMode::infinite());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->gifSize());
    EXPECT_FALSE(player->watermarkView()->isVisible());
    EXPECT_FALSE(player->replayButton()->isVisible());
    EXPECT_EQ(player->imageView()->image().cacheKey() != 0, true);
    EXPECT_EQ(pointSize(player->imageView()->image()), QSizeF(48, 48));
    // The error image is white lines on the grey background, centred.
    EXPECT_COLOR(picture(*player).pixelColor(5, 5), QColor::fromRgbF(0.75f, 0.75f, 0.75f));
    EXPECT_COLOR(picture(*player).pixelColor(60, 25), QColor(Qt::white));
    EXPECT_FALSE(AnimationManager::defaultManager().hasFrameTimer());
}

class TapCounter : public GIFPlayerViewDelegate {
public:
    void gifPlayerViewDidTap(GIFPlayerView&) override { ++taps; }
    int taps = 0;
};

TEST_F(GIFTest, ReportsTapsOnlyWhileAGIFPlays) {
    auto counter = std::make_shared<TapCounter>();
    player->setDelegate(counter);
    player->setWatermarkHidden(false);
    QTest::mouseClick(player->imageView(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(counter->taps, 0);
    player->play(gifBytes(), GIFPlayerView::PlaybackMode::infinite());
    EXPECT_TRUE(player->watermarkView()->isVisible());
    QTest::mouseClick(player->imageView(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(counter->taps, 1);
    player->clear();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->gifSize());
    EXPECT_TRUE(player->gifData());
    EXPECT_FALSE(player->watermarkView()->isVisible());
    QTest::mouseClick(player->imageView(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(counter->taps, 1);
    EXPECT_FALSE(AnimationManager::defaultManager().hasFrameTimer());
}

class AnimationTest : public VelumoTest {
protected:
    ~AnimationTest() override { ZenopAnimationView::setShowsFirstFrameOnly(false); }
};

TEST_F(AnimationTest, JSONThatIsNoAnimationFails) {
    const auto notJson = ZenopAnimation::fromString("{ not json");
    ASSERT_FALSE(notJson);
    const auto notAnimation = ZenopAnimation::fromString("{\"hello\": 1}");
    ASSERT_FALSE(notAnimation);
    const auto encoding = ZenopAnimation::fromString(QString(QChar(0xD800)));
    ASSERT_FALSE(encoding);
    EXPECT_EQ(encoding.error().domain(), "ZenopAnimationView");
    EXPECT_EQ(encoding.error().code(), 0);

    const auto looping = ZenopAnimation::fromString(QString::fromUtf8(pulseBytes()));
    ASSERT_TRUE(looping);
    EXPECT_TRUE((*looping)->loopAnimation());
    EXPECT_FALSE((*ZenopAnimation::fromString(QString::fromUtf8(pulseBytes()), false))->loopAnimation());
}

TEST_F(AnimationTest, AnAnimationPlaysToItsEndAndStopsItsTimer) {
    auto animation = *ZenopAnimation::fromData(pulseBytes(), false);
    auto* view = new ZenopAnimationView(animation, &window());
    view->setGeometry(0, 0, 120, 120);
    EXPECT_FALSE(view->animationView());
    std::vector<bool> completions;
    view->startAnimating([&](bool finished) { completions.push_back(finished); });
    EXPECT_TRUE(view->isAnimating());
    EXPECT_TRUE(view->isVisible());
    view->startAnimating([&](bool) { completions.push_back(false); });
    const QImage first = picture(*view);
    advance(1.5);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_NE(picture(*view), first);
    advance(1.6);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(clock->pendingTimers(), 0u);

    view->stopAnimating();
    EXPECT_FALSE(view->isVisible());
    view->startAnimating();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->animationView()->currentFrame(), 0u);
    view->stopAnimating();
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST_F(AnimationTest, PausesInTheBackground) {
    auto* view = new ZenopAnimationView(*ZenopAnimation::fromData(pulseBytes(), false), &window());
    bool finished = false;
    view->startAnimating([&](bool done) { finished = done; });
    advance(1);
    platform::Application::setState(platform::ApplicationState::background);
    advance(10);
    EXPECT_FALSE(finished);
    EXPECT_EQ(clock->pendingTimers(), 0u);
    platform::Application::setState(platform::ApplicationState::active);
    advance(2.1);
    EXPECT_TRUE(finished);
}

TEST_F(AnimationTest, UnderTestsShowsOnlyTheFirstFrame) {
    ZenopAnimationView::setShowsFirstFrameOnly(true);
    auto* view = new ZenopAnimationView(*ZenopAnimation::fromData(pulseBytes(), true), &window());
    bool called = false;
    view->startAnimating([&](bool) { called = true; });
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->animationView()->currentFrame(), 0u);
    advance(5);
    EXPECT_FALSE(called);
}

TEST_F(AnimationTest, CachesAnimationsByNameUntilAMemoryWarning) {
    Bundle first("first");
    first.addData("pulse.json", pulseBytes());
    Bundle second("second");
    const auto one = ZenopAnimation::named("pulse", first, true);
    // The name alone is the key: the second bundle has no such file, yet gets the first one's.
    const auto two = ZenopAnimation::named("pulse", second, false);
    EXPECT_EQ(one->animation(), two->animation());
    EXPECT_FALSE(two->loopAnimation());

    platform::NotificationCenter::defaultCenter().post(platform::Application::didReceiveMemoryWarningNotification);
    settle();
    EXPECT_EQ(ZenopAnimation::cachedAnimationCount(), 0u);
    EXPECT_THROW(ZenopAnimation::named("pulse", second, true), platform::Exception);
    try {
        ZenopAnimation::named("missing", first, true);
    } catch (const platform::Exception& exception) {
        EXPECT_EQ(exception.name(), "ZNInternalInconsistencyException");
        EXPECT_EQ(exception.reason(), "Local animation with name: missing does not exist");
    }
}

/// A web view that keeps what it is asked to load.
class RecordingWebView : public WebView {
public:
    void load(const URLRequest& request) override { requests.push_back(request); }
    std::optional<URLRequest> request() const override {
        return requests.empty() ? std::nullopt : std::optional(requests.back());
    }
    std::vector<URLRequest> requests;
};

TEST_F(GIFTest, LoadsAVideoAsOnePathSegment) {
    WebView::setFactory([] { return new RecordingWebView; });
    YouTubePlayerView video(QRect(0, 0, 320, 180), &window());
    EXPECT_EQ(video.webView()->geometry(), QRect(0, 0, 320, 180));
    auto* web = static_cast<RecordingWebView*>(video.webView());
    video.loadVideo("abc");
    ASSERT_EQ(web->requests.size(), 1u);
    EXPECT_EQ(web->requests[0].url.toString(), YouTubePlayerView::embedHost() + "/embed/abc?rel=0");
    EXPECT_EQ(web->requests[0].timeoutInterval, 60);
    video.loadVideo("a/b?c#d");
    EXPECT_EQ(web->requests[1].url.path(QUrl::FullyEncoded), "/embed/a%2Fb%3Fc%23d");
    EXPECT_EQ(web->requests[1].url.query(), "rel=0");
    for (const char* nothing : {"", ".", ".."})
        video.loadVideo(nothing);
    EXPECT_EQ(web->requests.size(), 2u);
    WebView::setFactory(nullptr);
}

}  // namespace
}  // namespace tests
