/*
 * Drives the styled buttons with synthetic mouse events and checks both the state they report and
 * the pixels they paint. ButtonTest places each button in the fixture's window at a known size, so
 * that fixed coordinates mean inside, on the border or outside. Expected colours come from the
 * `brand` palette or the named style colours. The death test stands apart from the fixture,
 * because it has to run without a palette.
 */
#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

#include <Tests/Velumo/VelumoFixture.h>
#include <Velumo/Components/Buttons.h>
#include <Velumo/Kit/Bundle.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace tests {
namespace {

using namespace velumo;

// Runs in the child process of the death test. The application comes before the button because Qt
// aborts on a widget without one, and that would hide the failure the test is after. QApplication
// keeps references to `argc` and `argv`, so they are locals that outlive it.
void makeButtonWithoutPalette() {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    PrimaryButton button;
}

class ButtonTest : public VelumoTest {
protected:
    template <class B>
    B* place() {
        // The window becomes the parent and deletes the button, so tests keep a plain pointer.
        auto* button = new B(&window());
        button->setTitle("Pay", ControlState::normal);
        // The mouse positions and sampled pixels in the tests rely on this size: x from 0 to 199
        // and y from 0 to 55 are inside.
        button->setGeometry(20, 20, 200, 56);
        // A child added to a window that is already visible stays hidden until it is shown.
        button->show();
        return button;
    }

    /// A pixel of the fill, away from the title and the rounded corners.
    QColor fill(QWidget& button) { return picture(button).pixelColor(12, 28); }
};

// Samples the fill and the title colour in each state, since they come from separate palette
// entries. The release in the middle shows that the pressed look goes away before the disabled one
// is tested.
TEST_F(ButtonTest, PrimaryPaintsItsNormalPressedAndDisabledColours) {
    auto* button = place<PrimaryButton>();
    EXPECT_COLOR(fill(*button), brand->brandPrimary());
    EXPECT_EQ(button->currentTitleColor(), brand->brandPrimaryContrast());

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 28));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_COLOR(fill(*button), brand->brandPressed());
    EXPECT_EQ(button->currentTitleColor(), brand->brandPressedContrast());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 28));
    EXPECT_COLOR(fill(*button), brand->brandPrimary());

    button->setEnabled(false);
    EXPECT_COLOR(fill(*button), brand->brandDisabled());
    EXPECT_EQ(button->currentTitleColor(), brand->brandDisabledContrast());
    // The corners are cut round.
    EXPECT_FALSE(near(picture(*button).pixelColor(0, 0), brand->brandDisabled()));
}

TEST_F(ButtonTest, TellsItsTapAndKeepsItsSizeRules) {
    auto* button = place<PrimaryButton>();
    int taps = 0;
    button->addAction(ControlEvent::touchUpInside, [&](Control&) { ++taps; });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_EQ(taps, 1);
    // Released far away: no tap.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
    // The button is 56 high, so y = 400 is far below it while the press still belongs to it.
    QTest::mouseMove(button, QPoint(50, 400));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 400));
    EXPECT_EQ(taps, 1);

    // A screen reader sees a button by its title and can press it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Pay");
    // Takes the path of assistive software, without a mouse event, and must reach the same action:
    // the count goes from 1 to 2.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(taps, 2);

    EXPECT_GE(button->sizeHint().height(), 56);
    // The compact variant lowers the preferred height below the regular 56 and sets the title in
    // size 15.
    button->setCompactVariant(true);
    EXPECT_LT(button->sizeHint().height(), 56);
    button->resize(180, 40);
    EXPECT_EQ(fontSize(button->titleFont()), 15);
}

// The compact font must win although the configuration arrives later: size 20 bold is given, size
// 15 regular stays.
TEST_F(ButtonTest, ACompactButtonKeepsItsFontOverAConfiguredOne) {
    auto* button = place<SecondaryButton>();
    button->setCompactVariant(true);
    settle();
    auto configuration = SecondaryButton::makeConfiguration();
    configuration.titleFont = zenopFont(20, FontWeight::bold);
    button->setCustomConfiguration(configuration);
    settle();
    EXPECT_EQ(fontSize(button->titleFont()), 15);
    EXPECT_EQ(fontWeight(button->titleFont()), FontWeight::regular);
}

TEST_F(ButtonTest, SecondaryBorderFollowsTheFinger) {
    auto* button = place<SecondaryButton>();
    // Reads the layer anew at each call, so one lambda serves every step. It dereferences the
    // colour, so the layer must have one.
    auto border = [&] { return *layer(button)->borderColor(); };
    EXPECT_EQ(border(), zenopBlack());
    // The middle of the top edge, away from the corners. The layer's value alone would not prove
    // that the border is painted.
    EXPECT_COLOR(picture(*button).pixelColor(100, 0), zenopBlack());
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 28));
    EXPECT_EQ(border(), zenopGrey2());
    EXPECT_COLOR(picture(*button).pixelColor(100, 0), zenopGrey2());
    // Leaves the button with the mouse still down: the border returns to black, and turns grey
    // again once the pointer is back inside.
    QTest::mouseMove(button, QPoint(100, 300));
    EXPECT_EQ(border(), zenopBlack());
    QTest::mouseMove(button, QPoint(100, 30));
    EXPECT_EQ(border(), zenopGrey2());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 30));
    EXPECT_EQ(border(), zenopBlack());

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 28));
    // Ends the press without a release, which must restore the border just the same.
    button->cancelTracking();
    EXPECT_EQ(border(), zenopBlack());

    // Disabled under the finger, it lets go: enabled again, it is neither pressed nor grey.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 28));
    button->setEnabled(false);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 28));
    button->setEnabled(true);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FALSE(button->isTracking());
    EXPECT_EQ(border(), zenopBlack());
    EXPECT_EQ(button->currentTitleColor(), zenopBlack());
}

// Makes the same trip as the plain secondary button, out and back in with the mouse down, but
// between white and a fixed grey.
TEST_F(ButtonTest, ContrastSecondaryBorderFollowsADragToo) {
    auto* button = place<ContrastSecondaryButton>();
    auto border = [&] { return *layer(button)->borderColor(); };
    const QColor pressed(177, 178, 177);
    EXPECT_EQ(border(), QColor(Qt::white));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 28));
    EXPECT_EQ(border(), pressed);
    QTest::mouseMove(button, QPoint(100, 300));
    EXPECT_EQ(border(), QColor(Qt::white));
    QTest::mouseMove(button, QPoint(100, 28));
    EXPECT_EQ(border(), pressed);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 28));
    EXPECT_EQ(border(), QColor(Qt::white));
}

TEST_F(ButtonTest, AppliesOnlyWhatAConfigurationGives) {
    auto* button = place<PrimaryButton>();
    button->setCustomConfiguration(std::nullopt);
    EXPECT_COLOR(fill(*button), brand->brandPrimary());
    // Gives a single value, the title colour for the normal state. The fill and the disabled title
    // colour must keep what the palette gave them.
    button->setCustomConfiguration(CustomizableButton::Configuration{.titleColors = {{ControlState::normal, Qt::red}}});
    EXPECT_EQ(button->currentTitleColor(), QColor(Qt::red));
    EXPECT_COLOR(fill(*button), brand->brandPrimary());
    EXPECT_EQ(button->titleColor(ControlState::disabled), brand->brandDisabledContrast());
}

TEST_F(ButtonTest, TakesItsTitleFromTheHostThenTheLibrary) {
    auto* button = place<PrimaryButton>();
    // An empty key clears the object name but leaves the title alone.
    button->setDefaultTitleKey(std::string());
    EXPECT_EQ(button->objectName(), "");
    EXPECT_EQ(button->title(ControlState::normal), "Pay");

    button->setDefaultTitleKey("qvapp_p2p_button_accessibilityaddgif");
    EXPECT_EQ(button->objectName(), "qvapp_p2p_button_accessibilityaddgif");
    EXPECT_EQ(button->title(ControlState::normal), "Add a GIF");

    // The host's string takes precedence over the library's for the same key. Setting the key
    // again makes the button look it up anew.
    Bundle::main().addString("qvapp_p2p_button_accessibilityaddgif", "GIF");
    button->setDefaultTitleKey("qvapp_p2p_button_accessibilityaddgif");
    EXPECT_EQ(button->title(ControlState::normal), "GIF");

    // A key that neither side knows keeps the title shown before, instead of showing the key.
    button->setDefaultTitleKey("qvapp_nowhere");
    EXPECT_EQ(button->title(ControlState::normal), "GIF");
}

TEST_F(ButtonTest, InlineAndLinkButtonsAreText) {
    auto* inline_ = place<InlineButton>();
    EXPECT_EQ(inline_->currentTitleColor(), brand->brandInteractive());
    // The inline button paints no fill of its own colour; the sampled pixel is white.
    EXPECT_COLOR(fill(*inline_), QColor(Qt::white));

    auto* link = new UnderlinedLinkButton(&window());
    // A missing title still gives an attributed title, with an empty string, so the pointer check
    // has to pass before its text is read.
    link->setTitle(std::nullopt, ControlState::normal);
    const auto title = link->attributedTitle(ControlState::normal);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), "");
    link->setTitle("Terms", ControlState::normal);
    // Index 0 is the first letter of "Terms". Underline and text have separate colours, so both
    // are checked.
    EXPECT_TRUE(link->attributedTitle(ControlState::normal)->isUnderlined(0));
    EXPECT_EQ(link->attributedTitle(ControlState::normal)->foregroundColor(0), zenopBlack());
    EXPECT_EQ(link->attributedTitle(ControlState::normal)->underlineColor(0), zenopBlack());
}

// GoogleTest runs suites whose names end in DeathTest before the others. The statement runs in a
// child process, so its abort does not end the program, and "not set" must appear in what it
// writes to standard error.
TEST(ButtonDeathTest, AStyledButtonNeedsThePalette) {
    ColorPalette::setShared(nullptr);
    EXPECT_DEATH(makeButtonWithoutPalette(), "not set");
}

}  // namespace
}  // namespace tests
