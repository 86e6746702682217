#pragma once

// Fills itself from left to right with a gradient: of the colours it was made with, or else the brand gradient.
// Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include <Velumo/Kit/View.h>

namespace velumo {

class ColorPalette;

class HeaderGradientView : public View {
public:
    /// Takes `ColorPalette::current()`. Of more than four colours the first four show; none paints nothing.
    explicit HeaderGradientView(std::optional<std::vector<QColor>> gradientColors = std::nullopt,
                                QWidget* parent = nullptr);

    const std::optional<std::vector<QColor>>& gradientColors() const { return gradientColors_; }
    const std::shared_ptr<ColorPalette>& colorPalette() const { return colorPalette_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::vector<QColor>> gradientColors_;
    std::shared_ptr<ColorPalette> colorPalette_;
};

}  // namespace velumo
