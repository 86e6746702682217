#pragma once

// The library's buttons. `CustomizableButton` takes its look per state, and what it does to itself on touch events,
// from one configuration; the four styled buttons fix theirs from the design system. `InlineButton` and
// `UnderlinedLinkButton` are plain text buttons. The styled ones read `ColorPalette::current()` when they are made.
// Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <Velumo/Kit/Button.h>

namespace velumo {

class CustomizableButton : public Button {
public:
    struct Configuration {
        std::optional<double> borderWidth;
        std::optional<QColor> borderColor;
        std::optional<QFont> titleFont;
        std::map<ControlState, QColor> titleColors;
        std::map<ControlState, QColor> backgroundColors;
        std::map<ControlEvent, std::function<void(CustomizableButton&)>> actions;
        std::optional<QColor> tintColor;
    };

    explicit CustomizableButton(QWidget* parent = nullptr);

    /// The touch events run the actions of the configuration that this gives.
    virtual const std::optional<Configuration>& customConfiguration() const { return customConfiguration_; }
    /// Applies a present configuration at once; an absent one changes nothing on screen.
    virtual void setCustomConfiguration(std::optional<Configuration> configuration);

    virtual const std::optional<std::string>& defaultTitleKey() const { return defaultTitleKey_; }
    /// Looks the key up in the host's texts, then in the library's; a translation becomes the normal title.
    virtual void setDefaultTitleKey(const std::optional<std::string>& key);

    std::optional<QColor> zenopBorderColor() const;
    void setZenopBorderColor(std::optional<QColor> color);
    double zenopBorderWidth() const;
    void setZenopBorderWidth(double width);
    double zenopCornerRadius() const;
    void setZenopCornerRadius(double radius);

    /// A compact button has no minimum height and shows its title in the 15-point regular font.
    bool compactVariant() const { return compactVariant_; }
    void setCompactVariant(bool compact);

    QSize sizeHint() const override;

    // What the touch events call; each runs the configuration's action for its event.
    virtual void touchDown();
    virtual void touchDragInside();
    virtual void touchDragOutside();
    virtual void touchUpInside();
    virtual void touchCancel();

protected:
    /// The set-up of every button; a subclass's override calls this one first. Safe to run again.
    virtual void commonInit();
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(const Configuration& configuration);
    void run(ControlEvent event);

    std::optional<Configuration> customConfiguration_;
    std::optional<std::string> defaultTitleKey_;
    bool compactVariant_ = false;
    bool targetsAdded_ = false;
};

/// A button whose configuration comes from the design system, `Self::makeConfiguration()`, read when it is made.
template <class Self>
class StyledButton : public CustomizableButton {
public:
    explicit StyledButton(QWidget* parent = nullptr) : CustomizableButton(parent) { StyledButton::commonInit(); }

protected:
    void commonInit() override {
        CustomizableButton::commonInit();
        setCustomConfiguration(Self::makeConfiguration());
    }
};

/// Filled in the brand colour.
class PrimaryButton : public StyledButton<PrimaryButton> {
public:
    using StyledButton::StyledButton;
    static Configuration makeConfiguration();
};

/// Outlined, dark on clear.
class SecondaryButton : public StyledButton<SecondaryButton> {
public:
    using StyledButton::StyledButton;
    static Configuration makeConfiguration();
};

/// White fill, for dark backgrounds.
class ContrastPrimaryButton : public StyledButton<ContrastPrimaryButton> {
public:
    using StyledButton::StyledButton;
    static Configuration makeConfiguration();
};

/// White outline, for dark backgrounds. Its border follows a drag too: white outside, pressed grey back inside.
class ContrastSecondaryButton : public StyledButton<ContrastSecondaryButton> {
public:
    using StyledButton::StyledButton;
    static Configuration makeConfiguration();
};

/// A text button in the interactive brand colour on white.
class InlineButton : public Button {
public:
    explicit InlineButton(QWidget* parent = nullptr);
};

/// An underlined, link-like title.
class UnderlinedLinkButton : public Button {
public:
    explicit UnderlinedLinkButton(QWidget* parent = nullptr);

    std::optional<QColor> standardColor() const { return standardColor_; }

    void setTitle(const std::optional<QString>& title, ControlState state) override;
    void setTitle(const std::optional<QString>& title, ControlState state, std::optional<QColor> color,
                  std::optional<QFont> font);

private:
    std::optional<QColor> standardColor_;
};

}  // namespace velumo
