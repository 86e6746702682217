/*
 * Exercises the media widgets from outside: decoding and playing GIFs, drawing vector animations,
 * and building the address a video player loads. The fixtures take their window, a hand-moved
 * clock and picture-taking from VelumoTest, and calls to advance() move playback without real
 * waiting. Vector frames are the exception, since they are drawn on other threads, so those tests
 * also wait on the wall clock until a frame arrives or is given up. Several settings are static
 * and shared between tests, namely the frame budget, first-frame mode, application state and web
 * view factory, so tests that change them also put them back.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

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

// The included file supplies the initialiser. Keeping this an array and not a pointer is what lets
// sizeof give the length of the data below.
constexpr char threeFrames[] =
#include <three_frames_gif.inc>
    ;
constexpr char pulse[] =
#include <pulse_json.inc>
    ;

// The length is passed explicitly because GIF data holds zero bytes, at which a constructor given
// just the pointer would stop. One is taken off for the terminator that the literal adds.
QByteArray gifBytes() {
    return QByteArray(threeFrames, sizeof threeFrames - 1);
}

QByteArray pulseBytes() {
    return QByteArray(pulse, sizeof pulse - 1);
}

/// A GIF of `side` by `side` pixels and one colour, a frame for each delay, in hundredths of a second.
QByteArray gifWithDelays(const std::vector<int>& delays, int side) {
    QByteArray bytes("GIF89a");
    // Writes a 16-bit number low byte first, as GIF wants: 4096, or 0x1000, becomes 00 10. Bits
    // above the sixteenth are dropped, so sides and delays must stay below 65536.
    auto little = [&](int value) {
        bytes.append(char(value & 0xFF));
        bytes.append(char(value >> 8 & 0xFF));
    };
    little(side);
    little(side);
    // The explicit lengths here and below matter: without them, append would take the text as
    // ending at its first zero byte.
    bytes.append("\x80\x00\x00\xFF\x00\x00\x00\x00\x00", 9);  // two colours: red, black
    for (const int delay : delays) {
        bytes.append("\x21\xF9\x04\x00", 4);
        little(delay);
        bytes.append("\x00\x00", 2);
        bytes.append("\x2C\x00\x00\x00\x00", 5);
        little(side);
        little(side);
        // No local colours; the codes "clear" and "end" only, so every pixel is the background.
        bytes.append("\x00\x02\x01\x2C\x00", 5);
    }
    bytes.append(';');
    return bytes;
}

/// A GIF of `frames` frames of `side` by `side` pixels, each a tenth of a second and one colour.
QByteArray gifOf(int frames, int side) {
    // Round parentheses make `frames` copies of the delay 10; braces would be read as a list of
    // elements.
    return gifWithDelays(std::vector<int>(std::size_t(frames), 10), side);
}

// The tighter side decides the scale: 200 by 100 in a bound of 100 by 100 is halved to 100 by 50.
// An empty size has no proportions to keep, so it takes the whole bound instead of dividing by
// zero.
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
    // The window is the player's parent, so no test deletes the player. At 120 by 80 its middle is
    // (60, 40), the point that shown() samples and the replay click uses; change them together.
    GIFTest() {
        player = new GIFPlayerView(&window());
        player->setGeometry(0, 0, 120, 80);
        player->show();
    }

    /// The colour in the middle of the GIF's picture.
    QColor shown() { return picture(*player).pixelColor(60, 40); }

    GIFPlayerView* player;
};

// Junk gives an empty size and not an error. In the last pair the bytes and size are the same, so
// the "id" alone has to make the two unequal.
TEST_F(GIFTest, ReadsItsSizeFromTheFirstFrame) {
    EXPECT_EQ(GIF::fromData(gifBytes()).size, QSizeF(4, 4));
    EXPECT_EQ(GIF::fromData("junk").size, QSizeF(0, 0));
    EXPECT_TRUE(GIF::fromData(gifBytes()) == GIF::fromData(gifBytes()));
    EXPECT_FALSE(GIF::fromData(gifBytes()) == (GIF{"id", gifBytes(), {4, 4}}));
}

// Three frames of a tenth of a second, played twice, last 0.6 s. Sampling before each advance
// gives frames at 0, 0.1 and so on up to 0.5 s, and a seventh sample at 0.6 s, when the play is
// over.
TEST_F(GIFTest, PlaysItsExactLoopsAndOffersReplay) {
    player->play(gifBytes(), GIFPlayerView::PlaybackMode::exact(2));
    EXPECT_TRUE(player->isPlaying());
    // The size of its first frame, as the GIF itself gives it, whatever the screen's scale (2 here).
    EXPECT_EQ(player->gifSize(), GIF::fromData(gifBytes()).size);
    EXPECT_EQ(player->gifSize(), QSizeF(4, 4));
    std::vector<QRgb> seen;
    for (int frame = 0; frame < 7; ++frame) {
        seen.push_back(shown().rgb());
        advance(0.1);
    }
    // Red, green, blue twice over, then it rests on the last frame.
    const std::vector<QRgb> expected = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 0),
                                        qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 255)};
    EXPECT_EQ(seen.size(), expected.size());
    // Compares the first six samples, which were taken while the GIF was still playing, and leaves
    // out the one taken after its end.
    for (std::size_t index = 0; index < seen.size() - 1; ++index) {
        EXPECT_COLOR(QColor(seen[index]), QColor(expected[index])) << index;
    }
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->replayButton()->isVisible());
    // Finishing must also release the frame timer, or an idle player would keep waking the
    // program.
    EXPECT_FALSE(AnimationManager::defaultManager().hasFrameTimer());

    QTest::mouseClick(player->replayButton(), Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_FALSE(player->replayButton()->isVisible());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_COLOR(shown(), QColor(255, 0, 0));
}

// One loop lasts 0.3 s, so after 0.5 s the button is up. The endless play that follows must take
// it down, and 5 s, over sixteen loops, must not bring it back.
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

// The two modes play alike but compare unequal, and mode() gives back the one that was passed in.
// Code that tests for endless play by comparing with infinite() will therefore not match
// exact(-1).
TEST_F(GIFTest, ANegativeLoopCountPlaysEndlesslyAsAnExactMode) {
    const auto endless = GIFPlayerView::PlaybackMode::exact(-1);
    EXPECT_NE(endless, GIFPlayerView::PlaybackMode::infinite());
    player->play(gifBytes(), endless);
    EXPECT_EQ(player->mode(), endless);
    advance(5);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->replayButton()->isVisible());
}

// play() is not called on this player, so the bytes can reach it only through the virtual
// gifData(). Reading a stored field in replayTapped() instead would leave it with nothing to play.
TEST_F(GIFTest, AHostsPlayerIsReachedThroughWhatItOverrides) {
    class MarkedPlayer : public GIFPlayerView {
    public:
        using GIFPlayerView::GIFPlayerView;
        bool isWatermarkHidden() const override { return false; }
        std::optional<QByteArray> gifData() const override { return gifBytes(); }
    };
    auto* marked = new MarkedPlayer(&window());
    marked->setGeometry(0, 100, 120, 80);
    marked->show();
    marked->setMode(GIFPlayerView::PlaybackMode::exact(1));
    // The replay reads the data and the mark through the overrides.
    marked->replayTapped();
    EXPECT_TRUE(marked->isPlaying());
    EXPECT_TRUE(marked->watermarkView()->isVisible());
    EXPECT_FALSE(marked->replayButton()->isVisible());
}

// The error image is 48 by 48 in a view of 120 by 80, so when centred it covers x from 36 to 84
// and y from 16 to 64. The point (5, 5) is thus plain background and (60, 25) lies inside the
// image. The watermark stays hidden although it was switched on, as there is no GIF to mark.
TEST_F(GIFTest, ShowsTheErrorImageForJunk) {
    player->setWatermarkHidden(false);
    player->play("these bytes are no picture", GIFPlayerView::PlaybackMode::infinite());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->gifSize());
    EXPECT_FALSE(player->watermarkView()->isVisible());
    EXPECT_FALSE(player->replayButton()->isVisible());
    // A null Qt image has the cache key 0, so this checks that some image was set.
    EXPECT_EQ(player->imageView()->image().cacheKey() != 0, true);
    EXPECT_EQ(pointSize(player->imageView()->image()), QSizeF(48, 48));
    // The error image is white lines on the grey background, centred.
    EXPECT_COLOR(picture(*player).pixelColor(5, 5), QColor::fromRgbF(0.75f, 0.75f, 0.75f));
    EXPECT_COLOR(picture(*player).pixelColor(60, 25), QColor(Qt::white));
    EXPECT_FALSE(AnimationManager::defaultManager().hasFrameTimer());
}

// With one frame and no end there is nothing to change later, so the player counts as playing
// without a timer. With a loop count the end still has to be timed: two loops of 0.1 s are over by
// 0.25 s.
TEST_F(GIFTest, AnEndlessStillGIFRunsNoFrameTimer) {
    player->play(gifOf(1, 1), GIFPlayerView::PlaybackMode::infinite());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(AnimationManager::defaultManager().hasFrameTimer());
    advance(1);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(clock->pendingTimers(), 0u);
    // Counted loops of a still picture still end, and offer replay.
    player->play(gifOf(1, 1), GIFPlayerView::PlaybackMode::exact(2));
    advance(0.25);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->replayButton()->isVisible());
}

TEST(AnimatedImage, EachFrameTakesTheDelayItsFileGivesIt) {
    struct Case {
        std::vector<int> hundredths;
        std::vector<double> seconds;
    };
    const Case cases[] = {
        {{30, 60, 90}, {0.3, 0.6, 0.9}},
        {{250}, {2.5}},
        // Under two hundredths plays as a tenth, as browsers do.
        {{1, 0, 2}, {0.1, 0.1, 0.02}},
    };
    for (const auto& [hundredths, seconds] : cases) {
        const auto image = AnimatedImage::fromData(gifWithDelays(hundredths, 2));
        ASSERT_TRUE(image);
        std::vector<double> played;
        for (const auto& frame : (*image)->frames())
            played.push_back(frame.delay.count());
        // The assertion leaves the test on a mismatch, so the loop below cannot read past the end
        // of `played`.
        ASSERT_EQ(played.size(), seconds.size());
        for (std::size_t index = 0; index < seconds.size(); ++index)
            EXPECT_NEAR(played[index], seconds[index], 1e-9) << index;
    }
}

TEST_F(GIFTest, KeepsOnlyTheFramesThatFitInMemory) {
    // Forty-five bytes a frame that each decode to 64 MiB.
    const QByteArray bytes = gifOf(12, 4096);
    ASSERT_LT(bytes.size(), 1000);
    const auto image = AnimatedImage::fromData(bytes);
    ASSERT_TRUE(image);
    EXPECT_GE((*image)->frameCount(), 1u);
    qsizetype total = 0;
    // Twelve frames of 4096 by 4096 pixels at four bytes each would take 768 MiB. The limit
    // checked is 256 MiB, room for four of them, so decoding must stop early yet keep at least
    // one.
    for (const auto& frame : (*image)->frames())
        total += frame.image.sizeInBytes();
    EXPECT_LE(total, qsizetype{256} << 20);
    EXPECT_LT((*image)->frameCount(), 12u);
}

class TapCounter : public GIFPlayerViewDelegate {
public:
    void gifPlayerViewDidTap(GIFPlayerView&) override { ++taps; }
    int taps = 0;
};

// The same click is made before a play, during it and after clear(), and just the middle one may
// count. clear() drops the size, the watermark and the timer but keeps gifData().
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

/// A ring whose repeater scales each of its twelve copies nine times over the one before: the last copies' outlines
/// are some 10^11 pixels across, and the renderer, which walks every line it crosses, does not finish them.
constexpr char endlessRing[] = R"({"v":"5.5.0","fr":30,"ip":0,"op":10,"w":64,"h":64,"layers":[{"ty":4,"ind":1,"ip":0,
"op":10,"st":0,"ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[32,32,0]},"a":{"a":0,"k":[0,0,0]},
"s":{"a":0,"k":[100,100,100]}},"shapes":[{"ty":"gr","it":[{"ty":"el","d":1,"s":{"a":0,"k":[20,20]},"p":{"a":0,
"k":[0,0]}},{"ty":"st","c":{"a":0,"k":[0,0,0,1]},"o":{"a":0,"k":100},"w":{"a":0,"k":2},"lc":1,"lj":1,"ml":4},
{"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,
"k":100}}]},{"ty":"rp","c":{"a":0,"k":12},"o":{"a":0,"k":0},"m":1,"tr":{"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,
"k":[0,0]},"s":{"a":0,"k":[900,900]},"r":{"a":0,"k":0},"so":{"a":0,"k":100},"eo":{"a":0,"k":100}}}]}]})";

class AnimationTest : public VelumoTest {
protected:
    // Puts the static settings back here and not at the end of each test, because a failed ASSERT
    // leaves the test body early while the destructor still runs.
    ~AnimationTest() override {
        ZenopAnimationView::setShowsFirstFrameOnly(false);
        VectorAnimationPlayer::setFrameBudget(2);
    }

    /// Runs the main queue until `done` holds, for at most ten seconds of the wall clock: frames are drawn on a
    /// thread of their own, which a test's clock does not move.
    bool waitFor(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            settle();
            std::this_thread::yield();
        }
        return true;
    }

    /// How many pixels of `image` differ from the window behind.
    int drawnPixels(const QImage& image) {
        const QColor background = window().palette().color(QPalette::Window);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += near(image.pixelColor(x, y), background) ? 0 : 1;
        return drawn;
    }

    /// Shows the view and waits for the frame it is at to be drawn.
    bool frameArrives(ZenopAnimationView& view) {
        picture(view);
        VectorAnimationPlayer* player = view.animationView();
        return waitFor([&] { return player->isStalled() || player->shownFrame() == player->currentFrame(); }) &&
               !player->isStalled();
    }
};

TEST_F(AnimationTest, JSONThatIsNoAnimationFails) {
    const auto notJson = ZenopAnimation::fromString("{ not json");
    ASSERT_FALSE(notJson);
    const auto notAnimation = ZenopAnimation::fromString("{\"hello\": 1}");
    ASSERT_FALSE(notAnimation);
    // A lone surrogate is half of a UTF-16 pair and has no UTF-8 form, so this fails at the
    // encoding, before any JSON is parsed.
    const auto encoding = ZenopAnimation::fromString(QString(QChar(0xD800)));
    ASSERT_FALSE(encoding);
    EXPECT_EQ(encoding.error().domain(), "ZenopAnimationView");
    EXPECT_EQ(encoding.error().code(), 0);

    const auto looping = ZenopAnimation::fromString(QString::fromUtf8(pulseBytes()));
    ASSERT_TRUE(looping);
    EXPECT_TRUE((*looping)->loopAnimation());
    EXPECT_FALSE((*ZenopAnimation::fromString(QString::fromUtf8(pulseBytes()), false))->loopAnimation());
}

// The pulse has 90 frames at 30 a second and so lasts 3 s: at 1.5 s it is halfway, and 1.6 s more
// takes it past its end.
TEST_F(AnimationTest, AnAnimationPlaysToItsEndAndStopsItsTimer) {
    auto animation = *ZenopAnimation::fromData(pulseBytes(), false);
    auto* view = new ZenopAnimationView(animation, &window());
    view->setGeometry(0, 0, 120, 120);
    EXPECT_FALSE(view->animationView());
    std::vector<bool> completions;
    view->startAnimating([&](bool finished) { completions.push_back(finished); });
    EXPECT_TRUE(view->isAnimating());
    EXPECT_TRUE(view->isVisible());
    // A start during a run is ignored together with its completion. Had this one been kept, a
    // false would turn up in `completions`, which must end up holding the single true of the first
    // start.
    view->startAnimating([&](bool) { completions.push_back(false); });
    ASSERT_TRUE(frameArrives(*view));
    const QImage first = picture(*view);
    EXPECT_GT(drawnPixels(first), 100);
    advance(1.5);
    EXPECT_TRUE(view->isAnimating());
    ASSERT_TRUE(frameArrives(*view));
    EXPECT_NE(picture(*view), first);
    advance(1.6);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_EQ(clock->pendingTimers(), 0u);

    // stopAnimating() hides the view even when the animation has already ended, and the next start
    // shows it again from frame 0.
    view->stopAnimating();
    EXPECT_FALSE(view->isVisible());
    view->startAnimating();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->animationView()->currentFrame(), 0u);
    view->stopAnimating();
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

TEST_F(AnimationTest, AHostsViewIsReachedThroughWhatItOverrides) {
    class CountingView : public ZenopAnimationView {
    public:
        using ZenopAnimationView::startAnimating;
        using ZenopAnimationView::ZenopAnimationView;
        std::shared_ptr<ZenopAnimation> zenopAnimation() const override {
            return *ZenopAnimation::fromData(pulseBytes(), true);
        }
        // The start without arguments is inherited through the using-declaration, which the
        // override would otherwise hide. It has to forward to this virtual form, as the count of
        // one start shows.
        void startAnimating(std::function<void(bool)> completion) override {
            ++starts;
            ZenopAnimationView::startAnimating(std::move(completion));
        }
        void stopAnimating() override {
            ++stops;
            ZenopAnimationView::stopAnimating();
        }
        int starts = 0;
        int stops = 0;
    };
    auto* view = new CountingView(&window());
    view->setGeometry(0, 0, 60, 60);
    view->startAnimating();
    EXPECT_EQ(view->starts, 1);
    // The animation comes from the override, though none was set.
    EXPECT_TRUE(view->isAnimating());
    view->stopAnimating();
    EXPECT_EQ(view->stops, 1);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(AnimationTest, OutlandishFrameRatesAndSizesStayHarmless) {
    // A billion frames a second for one second: the timer keeps to the screen's pace.
    QString fast = QString::fromUtf8(pulseBytes());
    // Makes a billion frames at a billion a second, which is 1 s: still running at 0.5 s and done
    // by 1.1 s. The search text must match the spelling in pulse_json.inc exactly, because
    // replace() changes nothing when it finds no match.
    fast.replace("\"fr\":30,\"ip\":0,\"op\":90", "\"fr\":1000000000,\"ip\":0,\"op\":1000000000");
    auto* view = new ZenopAnimationView(*ZenopAnimation::fromString(fast, false), &window());
    view->setGeometry(0, 0, 120, 120);
    bool finished = false;
    view->startAnimating([&](bool done) { finished = done; });
    advance(0.5);
    EXPECT_TRUE(view->isAnimating());
    advance(0.6);
    EXPECT_TRUE(finished);

    // A canvas too large to allocate shows nothing rather than crash.
    QString huge = QString::fromUtf8(pulseBytes());
    // That is four million million pixels, or 16 TB at four bytes each. The check is simply that
    // painting the view still yields a picture.
    huge.replace("\"w\":240,\"h\":240", "\"w\":2000000,\"h\":2000000");
    auto* big = new ZenopAnimationView(*ZenopAnimation::fromString(huge, false), &window());
    big->setGeometry(0, 0, 120, 120);
    big->setAnimationContentMode(ContentMode::center);
    big->startAnimating();
    big->show();
    EXPECT_FALSE(picture(*big).isNull());
    big->stopAnimating();
}

TEST_F(AnimationTest, ViewsThatShareAnAnimationEachGetTheirFrames) {
    auto shared = *ZenopAnimation::fromData(pulseBytes(), true);
    std::vector<ZenopAnimationView*> views;
    for (int index = 0; index < 3; ++index) {
        auto* view = new ZenopAnimationView(shared, &window());
        // Views stand 125 apart, so the replacements below, which grow from 120 to 124 wide, do
        // not run into their neighbour.
        view->setGeometry(index * 125, 0, 120, 120);
        view->startAnimating();
        views.push_back(view);
    }
    advance(0.5);
    for (ZenopAnimationView* view : views)
        ASSERT_TRUE(frameArrives(*view));
    // A view that goes while its frame is being drawn leaves the drawing to the next one.
    for (int round = 0; round < 5; ++round) {
        picture(*views[0]);
        // Deleted straight after the paint that asked for a frame, without waiting for it, so the
        // drawing may still be under way. Each replacement but the first is one wider, which asks
        // for its frame at a new size.
        delete views[0];
        views[0] = new ZenopAnimationView(shared, &window());
        views[0]->setGeometry(0, 0, 120 + round, 120);
        views[0]->startAnimating();
        advance(0.1);
    }
    ASSERT_TRUE(frameArrives(*views[0]));
    EXPECT_GT(drawnPixels(picture(*views[0])), 100);
}

TEST_F(AnimationTest, AFrameThatNeverComesStopsTheViewAndShowsNothing) {
    // A small budget keeps the test short. It is set before the start so that the first frame
    // requested already falls under it.
    VectorAnimationPlayer::setFrameBudget(0.25);
    auto endless = *ZenopAnimation::fromString(QString::fromUtf8(endlessRing), true);
    auto* view = new ZenopAnimationView(endless, &window());
    view->setGeometry(0, 0, 120, 120);
    std::vector<bool> completions;
    view->startAnimating([&](bool finished) { completions.push_back(finished); });
    // Painting asks for the frame and does not wait for it.
    const auto before = std::chrono::steady_clock::now();
    const QImage waiting = picture(*view);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
    EXPECT_EQ(drawnPixels(waiting), 0);
    EXPECT_TRUE(view->isAnimating());

    // Giving up hides the view, calls the completion once with false and leaves no timer or shown
    // frame behind.
    ASSERT_TRUE(waitFor([&] { return !view->isVisible(); }));
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(view->animationView()->shownFrame());
    EXPECT_EQ(clock->pendingTimers(), 0u);

    // Once stalled, the animation stops again at once, wherever it shows.
    // Its completion may destroy the view.
    QPointer<ZenopAnimationView> again = new ZenopAnimationView(endless, &window());
    again->setGeometry(0, 130, 120, 120);
    bool heard = false;
    again->startAnimating([&](bool finished) {
        // Recorded before the delete, because destroying the view may also destroy this function
        // and the references it captured.
        heard = !finished;
        delete again.data();
    });
    // One paint and one turn of the queue must be enough, with no waiting for a budget, because
    // the stall is remembered by the animation that both views share.
    picture(*again);
    settle();
    EXPECT_TRUE(heard);
    EXPECT_FALSE(again);

    // Other animations are not stopped with it, and draw. The renderer's threads are shared, though, and now and then
    // a frame of another animation waits behind the one that never finishes, which stops that one too.
    bool drew = false;
    for (int attempt = 0; attempt < 3 && !drew; ++attempt) {
        // Every attempt parses the data afresh, so a stall in one attempt does not carry over to
        // the next.
        auto* pulse = new ZenopAnimationView(*ZenopAnimation::fromData(pulseBytes(), true), &window());
        pulse->setGeometry(130, 0, 120, 120);
        pulse->startAnimating();
        picture(*pulse);
        settle();
        EXPECT_TRUE(pulse->isVisible());
        drew = frameArrives(*pulse) && drawnPixels(picture(*pulse)) > 100;
        delete pulse;
    }
    EXPECT_TRUE(drew);
}

TEST_F(AnimationTest, AFrameThatNeverComesDoesNotHoldTheProcessAtItsEnd) {
    // Each in a process of its own, whose renderer has drawn nothing yet; one that waits for ever is killed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Called inside the EXPECT_EXIT statements, which run in the child process alone, so the
    // endless frame never starts in the process that runs the remaining tests.
    const auto startEndless = [&] {
        auto* endless = new ZenopAnimationView(*ZenopAnimation::fromString(QString::fromUtf8(endlessRing)), &window());
        endless->setGeometry(0, 0, 120, 120);
        VectorAnimationPlayer::setFrameBudget(0.25);
        endless->startAnimating();
        return endless;
    };
    const auto exitWithin10Seconds = [] {
        // If exit work blocks on the renderer, the alarm's signal kills the child, and a death by
        // signal does not match exit code 3. std::exit is needed because it runs the registered
        // exit work, which std::_Exit skips. The codes differ so that 1 means the view never
        // stopped.
        alarm(10);
        std::exit(3);
    };
    // The view stops; the exit work that the host registered since it first started an animation still runs.
    EXPECT_EXIT(
        {
            ZenopAnimationView* endless = startEndless();
            std::atexit([] { std::fputs("the host's own exit work\n", stderr); });
            picture(*endless);
            if (!waitFor([&] { return !endless->isVisible(); })) std::_Exit(1);
            exitWithin10Seconds();
        },
        testing::ExitedWithCode(3), "the host's own exit work");
    // The view goes before its frame is overdue.
    EXPECT_EXIT(
        {
            ZenopAnimationView* endless = startEndless();
            picture(*endless);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            delete endless;
            exitWithin10Seconds();
        },
        testing::ExitedWithCode(3), "");
}

TEST_F(AnimationTest, ACompletionMayStartAgainOrDestroyTheView) {
    auto* view = new ZenopAnimationView(*ZenopAnimation::fromData(pulseBytes(), false), &window());
    view->setGeometry(0, 0, 120, 120);
    int runs = 0;
    // The function captures itself by reference, so `again` has to outlive the runs. Runs end near
    // 3, 6 and 9 s: the first two find the count at 1 and 2 and start anew, the third finds 3 and
    // stops. A false completion neither counts nor restarts.
    std::function<void(bool)> again = [&](bool finished) {
        if (finished && ++runs < 3) view->startAnimating(again);
    };
    view->startAnimating(again);
    advance(3.1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(view->isAnimating());
    advance(6.2);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(view->isAnimating());

    // The view is captured by value and deleted from inside its own completion, so the view must
    // not touch its members after making that call.
    view->startAnimating([view](bool) { delete view; });
    const QPointer<ZenopAnimationView> gone(view);
    advance(3.1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(clock->pendingTimers(), 0u);
}

// One second plays before the pause and 2.1 s after it, 3.1 s in all for an animation of 3 s.
// Starting over on return would leave it unfinished, and counting the 10 s in the background would
// finish it too soon.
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

// In this mode a start sets frame 0 and does not animate, and the completion is not called even
// later. Code that waits for the completion will not go on while the mode is set.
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
    // The drawing data is shared but the loop flag is not: the second result keeps its own false
    // although the cached entry was first asked for with true.
    EXPECT_EQ(one->animation(), two->animation());
    EXPECT_FALSE(two->loopAnimation());

    platform::NotificationCenter::defaultCenter().post(platform::Application::didReceiveMemoryWarningNotification);
    settle();
    EXPECT_EQ(ZenopAnimation::cachedAnimationCount(), 0u);
    // With the cache empty the bundle itself is searched, and this one has no such file. A missing
    // name throws, whereas fromString() reports bad input through its result.
    EXPECT_THROW(ZenopAnimation::named("pulse", second, true), platform::Exception);
    try {
        ZenopAnimation::named("missing", first, true);
    } catch (const platform::Exception& exception) {
        EXPECT_EQ(exception.name(), "ZNInternalInconsistencyException");
        EXPECT_EQ(exception.reason(), "Local animation with name: missing does not exist");
    }
}

TEST_F(AnimationTest, AMemoryWarningOnTheMainThreadEmptiesTheCacheAtOnce) {
    Bundle bundle("warned");
    bundle.addData("pulse.json", pulseBytes());
    // Held until the end so that the old animation stays alive; a new one could otherwise land at
    // the same address and look unchanged in the last comparison.
    const auto before = ZenopAnimation::named("pulse", bundle, true);
    ASSERT_GT(ZenopAnimation::cachedAnimationCount(), 0u);
    platform::NotificationCenter::defaultCenter().post(platform::Application::didReceiveMemoryWarningNotification);
    // There is no settle() between the post and this check, so the cache must be emptied within
    // the post itself and not by a task queued for later.
    EXPECT_EQ(ZenopAnimation::cachedAnimationCount(), 0u);
    // So the very next one by name is read from the bundle again.
    EXPECT_NE(ZenopAnimation::named("pulse", bundle, true)->animation(), before->animation());
}

/// A web view that keeps what it is asked to load.
class RecordingWebView : public WebView {
public:
    void load(const URLRequest& request) override { requests.push_back(request); }
    std::optional<URLRequest> request() const override {
        // Gives the latest request, or nothing before the first load, where calling back() on the
        // empty vector would be undefined.
        return requests.empty() ? std::nullopt : std::optional(requests.back());
    }
    std::vector<URLRequest> requests;
};

TEST_F(GIFTest, LoadsAVideoAsOnePathSegment) {
    // Must come before the player is built, since that is when the player gets its web view. The
    // unchecked static_cast below relies on this factory having made it.
    WebView::setFactory([] { return new RecordingWebView; });
    YouTubePlayerView video(QRect(0, 0, 320, 180), &window());
    EXPECT_EQ(video.webView()->geometry(), QRect(0, 0, 320, 180));
    auto* web = static_cast<RecordingWebView*>(video.webView());
    video.loadVideo("abc");
    ASSERT_EQ(web->requests.size(), 1u);
    EXPECT_EQ(web->requests[0].url.toString(), YouTubePlayerView::embedHost() + "/embed/abc?rel=0");
    EXPECT_EQ(web->requests[0].timeoutInterval, 60);
    video.loadVideo("a/b?c#d");
    // The slash, question mark and hash become %2F, %3F and %23, so an identifier cannot add a
    // path segment, query or fragment. The fully encoded form is asked for because the decoded
    // path would hide the difference.
    EXPECT_EQ(web->requests[1].url.path(QUrl::FullyEncoded), "/embed/a%2Fb%3Fc%23d");
    EXPECT_EQ(web->requests[1].url.query(), "rel=0");
    // Empty and dot segments name no video, and dots in a path would be resolved away, "/embed/.."
    // leading out of "/embed". Such identifiers load nothing, so the count stays at two.
    for (const char* nothing : {"", ".", ".."})
        video.loadVideo(nothing);
    EXPECT_EQ(web->requests.size(), 2u);
    WebView::setFactory(nullptr);
}

}  // namespace
}  // namespace tests
