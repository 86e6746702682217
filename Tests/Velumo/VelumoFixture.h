#pragma once

#include <memory>
#include <optional>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <Platform/Core/Queues/Clock.h>
#include <Velumo/Style/ColorPalette.h>

namespace tests {

/// Brand colours that differ from every fixed colour, and that a test may change between reads.
class TestBrand : public velumo::BrandColors {
public:
    QColor primary{10, 20, 200};
    QColor brandPrimary() const override { return primary; }
    QColor brandPrimaryContrast() const override { return {250, 250, 240}; }
    QColor brandDisabled() const override { return {120, 130, 140}; }
    QColor brandDisabledContrast() const override { return {220, 221, 222}; }
    QColor brandPressed() const override { return {5, 10, 100}; }
    QColor brandPressedContrast() const override { return {200, 200, 190}; }
    QColor brandInteractive() const override { return {0, 150, 136}; }
    QColor brandGradient1() const override { return {255, 0, 0}; }
    QColor brandGradient2() const override { return {0, 255, 0}; }
    QColor brandGradient3() const override { return {0, 0, 255}; }
    QColor brandGradient4() const override { return {255, 255, 0}; }
    QColor brandGradient4Contrast() const override { return {1, 2, 3}; }
    QColor brandSelected() const override { return {11, 12, 13}; }
    QColor brandSelectedContrast() const override { return {14, 15, 16}; }
    QColor brandUnselected() const override { return {17, 18, 19}; }
    QColor brandSuccess() const override { return {20, 160, 20}; }
    QColor brandSuccessGradientEnd() const override { return {21, 22, 23}; }
    QColor brandError() const override { return {200, 30, 30}; }
    QColor brandErrorGradientEnd() const override { return {150, 20, 20}; }
    QColor brandAttention() const override { return {240, 140, 10}; }
    QColor brandAttentionGradientEnd() const override { return {180, 100, 5}; }
};

/// A running application, a palette over `TestBrand`, a manual clock, and a shown window to put views in.
class VelumoTest : public testing::Test {
protected:
    VelumoTest();
    ~VelumoTest() override;

    /// A shown, phone-sized window.
    QWidget& window();
    /// Runs what is due now on the main queue and in Qt.
    void settle();
    /// Moves the clock on, firing timers and animation frames on the way.
    void advance(double seconds);
    /// The widget as it shows on screen, its children and effects included.
    QImage picture(QWidget& widget);

    std::shared_ptr<TestBrand> brand = std::make_shared<TestBrand>();
    std::optional<platform::ManualClock> clock;

private:
    std::unique_ptr<QWidget> window_;
};

/// Whether two colours match within `tolerance` on every channel.
bool near(const QColor& a, const QColor& b, int tolerance = 3);

}  // namespace tests

#define EXPECT_COLOR(actual, expected)                                         \
    EXPECT_TRUE(::tests::near((actual), (expected)))                           \
        << "got " << (actual).name(QColor::HexArgb).toStdString() << ", want " \
        << QColor(expected).name(QColor::HexArgb).toStdString()
