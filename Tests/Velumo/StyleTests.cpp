/*
 * Checks the style layer: reading and writing colours as hex text, fonts, the palette, localised
 * texts and formats, and helpers for rich text, pictures, constraints, shadows and highlighting.
 * Tests that need an application, a brand or a clock derive their fixture from `VelumoTest`; the
 * rest run without one. Where a number could be right while the result on screen is not, a test
 * draws and looks at pixels instead. Animated effects move only when a test advances the manual
 * clock.
 */
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

#include <Tests/Velumo/VelumoFixture.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>
#include <Velumo/Style/Helpers.h>
#include <Velumo/Style/Highlighting.h>
#include <Velumo/Style/Localization.h>

namespace tests {
namespace {

using namespace velumo;

TEST(Colors, ReadsHexTextWithAlphaLast) {
    struct Case {
        const char* text;
        std::optional<QColor> expected;
    };
    // A sign counts as one of the eight digits, as in a C number: "+FF0000F" is read as
    // 0x0FF0000F, which gives red 0x0F, green 0xF0, blue 0 and alpha 0x0F. A minus sign passes
    // only in front of zero. One or two hashes are dropped at the front, but none at the end.
    const Case cases[] = {
        {"#FF0000", QColor(255, 0, 0)},
        {"FF0000", QColor(255, 0, 0)},
        {"##ff0000", QColor(255, 0, 0)},
        {"#FF000080", QColor(255, 0, 0, 128)},
        {"+FF0000F", QColor(15, 240, 0, 15)},
        {"-0000000", QColor(0, 0, 0, 0)},
        {"-0000001", std::nullopt},
        {"#F00", std::nullopt},
        {"", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF00 00", std::nullopt},
        {"#FF0000#", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto color = colorFromHex(text);
        ASSERT_EQ(color.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(color->rgba(), expected->rgba()) << text;
        }
    }
}

// A half channel is 0.5 * 255 = 127.5 and is cut to 127, written 7F, where rounding would give 80.
// Alpha is written only when the colour is not opaque, and an invalid colour has no text.
TEST(Colors, WritesHexTextCutTowardZero) {
    EXPECT_EQ(hexString(QColor(255, 0, 0)), "#FF0000");
    EXPECT_EQ(hexString(QColor::fromRgbF(1, 0, 0, 0.5)), "#FF00007F");
    EXPECT_EQ(hexString(QColor::fromRgbF(0.5, 0.5, 0.5)), "#7F7F7F");
    EXPECT_EQ(hexString(QColor()), std::nullopt);
    // Whole channels have to survive the round trip: were 38 held as a fraction just below 38/255,
    // the cut would turn it into 37.
    for (const QColor color : {QColor(38, 38, 38), QColor(1, 2, 3, 4), QColor(0, 122, 255, 254)}) {
        EXPECT_EQ(colorFromHex(*hexString(color))->rgba(), color.rgba());
    }
}

TEST(Colors, RaisesBrightnessOnly) {
    const QColor base = QColor::fromHsvF(0.3f, 0.6f, 0.5f, 0.8f);
    // The amount is added to the brightness, not multiplied: 0.5 + 0.1 is 0.6, where a factor of
    // 1.1 would give 0.55. Adding 0.9 would reach 1.4 and stops at 1.
    const QColor raised = lighter(base, 0.1);
    EXPECT_NEAR(raised.valueF(), 0.6, 0.001);
    EXPECT_NEAR(raised.hsvHueF(), 0.3, 0.001);
    EXPECT_NEAR(raised.hsvSaturationF(), 0.6, 0.001);
    EXPECT_NEAR(raised.alphaF(), 0.8, 0.001);
    EXPECT_NEAR(lighter(base, 0.9).valueF(), 1.0, 0.001);
}

class FontTest : public VelumoTest {};

/// How much ink `text` leaves in black on white in `font`.
double ink(const QFont& font, const QString& text) {
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, 90), text);
    }
    double total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            total += 255 - qGray(image.pixel(x, y));
    return total;
}

TEST_F(FontTest, AreTheSystemFontAtFixedSizes) {
    EXPECT_EQ(zenopNavtitle().family(), systemFontFamily());
    EXPECT_EQ(fontSize(zenopNavtitle()), 13);
    EXPECT_EQ(fontWeight(zenopNavtitle()), FontWeight::bold);
    EXPECT_TRUE(zenopAlert().italic());
    EXPECT_EQ(fontSize(zenopAlert()), 11);
    EXPECT_EQ(fontWeight(zenopWelcomeTitle()), FontWeight::thin);
    // The family is installed: the font that shows is the one asked for.
    EXPECT_EQ(QFontInfo(zenopTitle0()).family(), systemFontFamily());
    // One point is one logical pixel on screen.
    EXPECT_NEAR(QFontInfo(zenopTitle0()).pixelSize(), 15, 0.01);
}

TEST_F(FontTest, KeepFractionalSizes) {
    for (const double size : {13.5, 10.25, 16.0}) {
        EXPECT_EQ(fontSize(zenopRegularFont(size)), size);
        EXPECT_EQ(fontSize(zenopItalicFont(size)), size);
    }
    // The font asks for the fraction; the text keeps it too.
    EXPECT_EQ(QFontInfo(zenopRegularFont(13.5)).family(), systemFontFamily());
    const auto text =
        attributedText("x", zenopRegularFont(13.5), Qt::black, Qt::AlignLeft, LineBreakMode::wordWrapping);
    ASSERT_TRUE(text);
    EXPECT_EQ(fontSize(text->font(0)), 13.5);
}

TEST_F(FontTest, UltraLightIsTheLightestWeight) {
    EXPECT_EQ(fontWeight(zenopFont(20, FontWeight::ultraLight)), FontWeight::ultraLight);
    EXPECT_EQ(fontWeight(zenopFont(20, FontWeight::thin)), FontWeight::thin);
    EXPECT_LT(zenopFont(20, FontWeight::ultraLight).weight(), zenopFont(20, FontWeight::thin).weight());
    // The weight numbers could differ while the installed family draws the same face for both.
    // Comparing the ink of the same text at the same size shows that three separate faces are in
    // use.
    const QString text = QStringLiteral("MMMM");
    const double ultraLight = ink(zenopFont(48, FontWeight::ultraLight), text);
    const double thin = ink(zenopFont(48, FontWeight::thin), text);
    const double light = ink(zenopFont(48, FontWeight::light), text);
    EXPECT_LT(ultraLight, thin);
    EXPECT_LT(thin, light);
}

class PaletteTest : public VelumoTest {};

TEST_F(PaletteTest, AsksTheBrandAtEveryRead) {
    ColorPalette& palette = ColorPalette::current();
    EXPECT_EQ(palette.primaryButtonColor(), QColor(10, 20, 200));
    // The palette holds the brand object, not copies of its colours, so a change shows at the next
    // read without a new palette.
    brand->primary = QColor(1, 1, 1);
    EXPECT_EQ(palette.primaryButtonColor(), QColor(1, 1, 1));
    EXPECT_FALSE(palette.dividerColor());
    EXPECT_EQ(palette.successBackgroundGradientStart(), QColor(76, 175, 80));
    EXPECT_EQ(palette.errorBackgroundGradientEnd(), brand->brandErrorGradientEnd());
    EXPECT_EQ(palette.iconButtonHighlightedColor(), QColor::fromRgbF(38 / 255.f, 38 / 255.f, 38 / 255.f, 0.75f));
    EXPECT_EQ(palette.spotlightCardGradientColors(), palette.spotlightP2PCardGradientColors());
    EXPECT_EQ(palette.grayBlackGradientColors(), (std::vector<QColor>{QColor(89, 89, 89), QColor(38, 38, 38)}));
}

TEST_F(PaletteTest, PlacesGradientColoursAtFixedLocations) {
    ColorPalette& palette = ColorPalette::current();
    const QGradientStops brandStops = palette.brandGradient().stops;
    ASSERT_EQ(brandStops.size(), 4);
    const double locations[] = {0.1, 0.2, 0.6, 0.9};
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int index = 0; index < 4; ++index) {
        EXPECT_DOUBLE_EQ(brandStops[index].first, locations[index]);
        EXPECT_EQ(brandStops[index].second, colours[index]);
    }
    EXPECT_EQ(palette.brandGradient({Qt::red, Qt::blue}).stops,
              (QGradientStops{{0.1, QColor(Qt::red)}, {0.2, QColor(Qt::blue)}}));
    // More colours than locations: the first four. None: a gradient that paints nothing.
    EXPECT_EQ(palette.brandGradient({Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::black, Qt::white}).stops,
              brandStops);
    EXPECT_TRUE(palette.brandGradient({}).stops.isEmpty());
    EXPECT_TRUE(ColorPalette::cgColors({}).empty());
}

TEST(PaletteDeathTest, StopsAViewThatNeedsAnUnsetPalette) {
    // This test has no fixture, so it clears the shared palette itself. EXPECT_DEATH runs the call
    // in a child process and matches the message as a regular expression, hence the escaped
    // parentheses.
    ColorPalette::setShared(nullptr);
    EXPECT_FALSE(ColorPalette::shared());
    EXPECT_DEATH(ColorPalette::current(), "ColorPalette::shared\\(\\) is not set");
}

TEST(Localization, FindsTheLibraryTextsAndFillsFormats) {
    EXPECT_EQ(ZNLocalizedString("qvapp_p2p_button_accessibilityaddgif"), "Add a GIF");
    EXPECT_EQ(ZNLocalizedString("qvapp_missing_key"), "qvapp_missing_key");
    // Conversions take the arguments in turn unless they carry a position: `%2$@` takes the second
    // argument wherever it stands.
    EXPECT_EQ(fillFormat("%@ owes %@ %d%%", {"Anna", "Jonas", "5"}), "Anna owes Jonas 5%");
    EXPECT_EQ(fillFormat("%2$@ before %1$@", {"one", "two"}), "two before one");
}

TEST(Localization, FillsTheConversionsOfTheCFormat) {
    // Lengths, widths and precisions shape numbers as the C format does; a text argument comes as it is.
    const struct {
        const char* format;
        // Each argument keeps its own type, so a conversion can meet one that does not match it:
        // text given to `%ld` is put in as text, and a number given to `%@` is written plainly,
        // 1.5 as 1.5.
        std::vector<FormatArgument> arguments;
        const char* filled;
    } cases[] = {
        {"%ld items, %lu left, %lld in all", {3, 4u, 5LL}, "3 items, 4 left, 5 in all"},
        {"%.2f CHF", {12.345}, "12.35 CHF"},
        {"%05.1f|%-4d|%+d|%3d", {3.14159, 7, 8, 42}, "003.1|7   |+8| 42"},
        {"%x %X %o %c", {255, 255, 8, 65}, "ff FF 10 A"},
        {"%2$ld of %1$ld", {10, 3}, "3 of 10"},
        {"%@ and %ld", {"Anna", "five"}, "Anna and five"},
        {"%@ is %@", {1.5, 2}, "1.5 is 2"},
        {"100%% and %k", {}, "100% and %k"},
    };
    // In the third case 3.14159 with `%05.1f` becomes 3.1 and is filled with zeros to five
    // characters, 003.1; `%-4d` puts 7 at the left of four columns. An unknown conversion such as
    // `%k` is left in the text.
    for (const auto& each : cases)
        EXPECT_EQ(fillFormat(each.format, each.arguments), each.filled) << each.format;
}

class HelperTest : public VelumoTest {};

TEST_F(HelperTest, BuildsTheStyleBlockOfHtml) {
    // The system font is written as -apple-system in place of its family name, and the size has
    // one decimal even when whole.
    EXPECT_EQ(htmlWithStyleBlock("<b>Hi</b>", zenopFont(15, FontWeight::regular), Qt::white),
              "<style> html * {font-family: -apple-system !important;font-size: 15.0 !important;color: #FFFFFF "
              "!important;}</style> <b>Hi</b>");
    EXPECT_EQ(htmlWithStyleBlock("x", zenopFont(13.5, FontWeight::regular), Qt::white),
              "<style> html * {font-family: -apple-system !important;font-size: 13.5 !important;color: #FFFFFF "
              "!important;}</style> x");
    // Another family goes in under its own name, and a colour that is not opaque brings its alpha
    // as the last two digits: 128 is 80.
    QFont custom("DejaVu Serif");
    custom.setPixelSize(13);
    EXPECT_EQ(htmlWithStyleBlock("x", custom, QColor(0, 0, 0, 128)),
              "<style> html * {font-family: DejaVu Serif !important;font-size: 13.0 !important;color: #00000080 "
              "!important;}</style> x");
}

// The picture's source is a file that exists on Unix systems, so the missing resource at the end
// means that it was not read, not that it was not found.
TEST_F(HelperTest, ReadsHtmlWithoutLoadingAnything) {
    const auto text = attributedText("Pay <b>now</b><img src=\"/etc/passwd\">", zenopFont(15, FontWeight::regular),
                                     QColor(200, 0, 0), Qt::AlignRight, LineBreakMode::wordWrapping);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->string().startsWith("Pay now"));
    EXPECT_EQ(text->foregroundColor(0), QColor(200, 0, 0));
    EXPECT_EQ(text->font(0).family(), systemFontFamily());
    // Position 5 is the o of "now", inside the bold part.
    EXPECT_TRUE(text->font(5).bold());
    EXPECT_EQ(text->alignment(0), Qt::AlignRight);
    EXPECT_FALSE(text->document().resource(QTextDocument::ImageResource, QUrl("/etc/passwd")).isValid());
}

TEST_F(HelperTest, AnswersNoneForWhatItCannotMake) {
    // Text whose UTF-8 would lose a character: a lone surrogate, high or low.
    for (const QChar lone : {QChar(0xD800), QChar(0xDC00)}) {
        EXPECT_FALSE(attributedText(QString("Pay ") + lone + "now", zenopFont(15, FontWeight::regular), Qt::black,
                                    Qt::AlignLeft, LineBreakMode::wordWrapping));
    }
    EXPECT_TRUE(attributedText(QString::fromUtf8("Pay \xF0\x9F\x92\xB3 now"), zenopFont(15, FontWeight::regular),
                               Qt::black, Qt::AlignLeft, LineBreakMode::wordWrapping));

    // Insets that leave no picture to draw into.
    QImage image(QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    // The insets are given as top, left, bottom, right and added to the 10 by 10 picture: -5 and
    // -5 leave a height of 0, -10 a width of 0, -20 a width of -10, and not-a-number no size at
    // all.
    const EdgeInsets emptying[] = {{-5, 0, -5, 0}, {0, -10, 0, 0}, {0, -20, 0, 0}, {std::nan(""), 0, 0, 0}};
    for (const EdgeInsets& insets : emptying)
        EXPECT_FALSE(imageWithInsets(image, insets)) << insets.top << " " << insets.left;
    const auto narrowed = imageWithInsets(image, {0, -4, 0, 0});
    ASSERT_TRUE(narrowed);
    EXPECT_EQ(narrowed->size(), QSize(6, 10));
}

TEST_F(HelperTest, PadsAndPinsAndRotates) {
    QImage image(QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    const auto padded = imageWithInsets(image, {5, 5, 5, 5});
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->size(), QSize(20, 20));
    // The picture now covers 5 to 14 both ways, so (10, 10) lies on it and (2, 2) in the
    // transparent margin.
    EXPECT_EQ(padded->pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(padded->pixelColor(2, 2).alpha(), 0);

    QWidget& root = window();
    auto* target = new QWidget(&root);
    target->setGeometry(20, 30, 100, 40);
    auto* pinned = new QWidget(&root);
    target->show();
    pinned->show();
    pinAnchorConstraints(pinned, target, {10, 10, 10, 10});
    // All four insets are added: shifted right and down by 10, the same size.
    EXPECT_EQ(pinned->geometry(), QRect(30, 40, 100, 40));
    target->setGeometry(0, 0, 50, 50);
    settle();
    EXPECT_EQ(pinned->geometry(), QRect(10, 10, 50, 50));

    auto constraint = Constraint::equal(anchor(pinned, LayoutAttribute::width), anchor(target, LayoutAttribute::width));
    constraint->setPriority(1000);
    // The multiplier is changed by way of a second constraint, which takes over the priority while
    // the first is switched off; from then on the returned one is in force.
    auto changed = changeMultiplier(constraint, 2);
    EXPECT_FALSE(constraint->isActive());
    EXPECT_TRUE(changed->isActive());
    EXPECT_EQ(changed->priority(), 1000);

    layer(pinned)->setTransform(QTransform().scale(2, 2));
    // The rotation replaces the earlier scaling: (1, 0) lands at a height of sin 90° = 1, where a
    // kept scale of 2 would give 2.
    setRotationDegree(pinned, 90);
    EXPECT_TRUE(layer(pinned)->transform().isRotating());
    EXPECT_NEAR(layer(pinned)->transform().map(QPointF(1, 0)).y(), 1.0, 1e-9);
}

TEST_F(HelperTest, CastsAndRemovesTheDefaultShadowInThePhonesDarkGrey) {
    auto* view = new QWidget(&window());
    // Clipping starts out on, so that the test can see it go off: a layer that clips to its bounds
    // would cut away the shadow outside them.
    layer(view)->setMasksToBounds(true);
    addDefaultShadow(view);
    const Layer& shadowed = *layer(view);
    EXPECT_FALSE(shadowed.masksToBounds());
    EXPECT_EQ(shadowed.shadowColor(), QColor(85, 85, 85));
    EXPECT_EQ(shadowed.shadowOffset(), QPointF(0, 2));
    EXPECT_DOUBLE_EQ(shadowed.shadowRadius(), 2);
    EXPECT_FLOAT_EQ(shadowed.shadowOpacity(), 0.7f);

    removeShadow(view);
    EXPECT_TRUE(shadowed.masksToBounds());
    EXPECT_EQ(shadowed.shadowColor()->alpha(), 0);
    EXPECT_EQ(shadowed.shadowOffset(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(shadowed.shadowRadius(), 0);
    EXPECT_FLOAT_EQ(shadowed.shadowOpacity(), 0);
}

TEST_F(HelperTest, GrayBalancesAPicture) {
    QImage image(QSize(4, 1), QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(1, 0, QColor(0, 255, 0));
    image.setPixelColor(2, 0, QColor(0, 0, 255));
    // With the weights of `qGray` blue would count as 39 and this grey of 20 would be the darkest.
    // Blue is expected to be darker, so its weight has to be below 20/255.
    image.setPixelColor(3, 0, QColor(20, 20, 20));
    const auto grey = grayBalance(image);
    ASSERT_TRUE(grey);
    for (int x = 0; x < 4; ++x) {
        const QColor pixel = grey->pixelColor(x, 0);
        EXPECT_EQ(pixel.red(), pixel.green());
        EXPECT_EQ(pixel.green(), pixel.blue());
    }
    // Stretched: the darkest (blue) is black and the brightest (green) white.
    EXPECT_EQ(grey->pixelColor(2, 0).red(), 0);
    EXPECT_EQ(grey->pixelColor(1, 0).red(), 255);
}

TEST_F(HelperTest, HighlightsAtOnceAndEasesBack) {
    int applied = 0;
    HighlightingAppearance::configure<QWidget>(nullptr, true, true, [&](QWidget&, bool) { ++applied; });
    EXPECT_EQ(applied, 0);

    auto* view = new View(&window());
    view->resize(20, 20);
    view->show();
    HighlightingAppearance::alpha(view, true, true);
    EXPECT_DOUBLE_EQ(alpha(view), 0.4);
    // Highlighting sets 0.4 at once, while the way back only starts here: nothing moves until the
    // clock does, it is under way after 0.2 seconds and over by 0.45.
    HighlightingAppearance::alpha(view, false, false);
    EXPECT_DOUBLE_EQ(alpha(view), 0.4);
    advance(0.2);
    EXPECT_GT(alpha(view), 0.4);
    EXPECT_LT(alpha(view), 1.0);
    advance(0.25);
    EXPECT_DOUBLE_EQ(alpha(view), 1.0);
    EXPECT_FALSE(Animation::hasFrameTimer());

    auto* outside = new View;
    HighlightingAppearance::cellBackground(outside, false, true);
    EXPECT_EQ(outside->backgroundColor(), QColor(Qt::white));
    HighlightingAppearance::cellBackground(outside, true, true);
    EXPECT_EQ(outside->backgroundColor(), QColor(191, 191, 191));
    delete outside;
}

TEST_F(HelperTest, ReportsHighlightChangesOnlyWhenAsked) {
    auto* control = new Control(&window());
    std::vector<bool> changes, all;
    // The last argument drops repeats: highlighting on, on, off reaches `changes` as two calls and
    // `all` as three.
    const auto onChange = observeIsHighlighted(*control, [&](bool on) { changes.push_back(on); }, true);
    const auto every = observeIsHighlighted(*control, [&](bool on) { all.push_back(on); }, false);
    control->setHighlighted(true);
    control->setHighlighted(true);
    control->setHighlighted(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(all, (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace tests
