/*
 * Puts a new shared colour palette in place before each test of a fixture derived from FormsTest,
 * and wraps plain values into the observables that form rows take. The functions are inline
 * because several test sources may include this header.
 */
#pragma once

// What the form tests share: a palette of invented brand colours, set before each test, and rows built in one line.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Velumo/Forms/InputFieldFormItem.h>
#include <Velumo/Style/ColorPalette.h>

namespace tests {

// Apart from the four white contrast colours, no two roles return the same colour, so a test that
// compares colours can tell which role was used.
class TestBrandColors final : public velumo::BrandColors {
public:
    QColor brandPrimary() const override { return QColor(10, 90, 160); }
    QColor brandPrimaryContrast() const override { return Qt::white; }
    QColor brandDisabled() const override { return QColor(200, 200, 200); }
    QColor brandDisabledContrast() const override { return QColor(120, 120, 120); }
    QColor brandPressed() const override { return QColor(5, 60, 120); }
    QColor brandPressedContrast() const override { return Qt::white; }
    QColor brandInteractive() const override { return QColor(0, 120, 210); }
    QColor brandGradient1() const override { return QColor(250, 100, 0); }
    QColor brandGradient2() const override { return QColor(240, 80, 40); }
    QColor brandGradient3() const override { return QColor(220, 60, 80); }
    QColor brandGradient4() const override { return QColor(200, 40, 120); }
    QColor brandGradient4Contrast() const override { return Qt::white; }
    QColor brandSelected() const override { return QColor(0, 150, 100); }
    QColor brandSelectedContrast() const override { return Qt::white; }
    QColor brandUnselected() const override { return QColor(220, 220, 220); }
    QColor brandSuccess() const override { return QColor(30, 170, 90); }
    QColor brandSuccessGradientEnd() const override { return QColor(20, 140, 70); }
    QColor brandError() const override { return QColor(210, 30, 40); }
    QColor brandErrorGradientEnd() const override { return QColor(170, 20, 30); }
    QColor brandAttention() const override { return QColor(240, 170, 0); }
    QColor brandAttentionGradientEnd() const override { return QColor(220, 140, 0); }
};

class FormsTest : public ::testing::Test {
protected:
    // The palette is shared by the whole process, so a new one for each test keeps changes from
    // leaking into the next. A derived fixture with its own SetUp has to call this one, or it runs
    // with whatever palette was set before.
    void SetUp() override {
        velumo::ColorPalette::setShared(
            std::make_shared<velumo::ColorPalette>(std::make_shared<const TestBrandColors>()));
    }
};

using Text = std::optional<std::string>;

/// Anything that subscriptions can be tied to.
struct Owner : QObject {};

// Without an argument the observable holds no text, which is not the same as holding an empty
// string.
inline velumo::TextObservable textObservable(Text text = std::nullopt) {
    return velumo::Observable<Text>::make(std::move(text));
}

inline velumo::ObservablePointer<bool> flag(bool value) {
    return velumo::Observable<bool>::make(value);
}

/// A plain text row with the given rules.
inline std::shared_ptr<velumo::InputFieldFormItem> textRow(
    Text text, std::vector<velumo::ValidationRulePointer> rules,
    velumo::ValidationTrigger trigger = velumo::ValidationTrigger::editingDidEnd,
    std::shared_ptr<velumo::InputFieldFormatting> formatter = nullptr) {
    // Each call makes its own observables, so two rows share nothing but the rules and the
    // formatter passed to both. A test reaches the text, validity and message through the row. By
    // default there is no formatter, and validation waits for the end of editing.
    return std::make_shared<velumo::InputFieldFormItem>(
        textObservable(std::move(text)), "Placeholder", textObservable(), velumo::InputFieldConfiguration::fullName(),
        std::nullopt, std::move(formatter), std::move(rules), flag(false), flag(true), trigger, flag(false), "row",
        flag(true), false);
}

}  // namespace tests
