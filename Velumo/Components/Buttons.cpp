/*
 * Implements a button styled by a configuration value, the ready-made styles that supply such
 * values, and two lighter buttons built straight on Button. Setting a configuration applies its
 * looks at once and stores it, since its actions are looked up later, at the moment of each event.
 * Touch events travel from the registered control actions to the touch methods and on to run(),
 * which calls the configured action if there is one. The compact variant overrides the configured
 * font and drops the minimum height.
 */
#include <Velumo/Components/Buttons.h>

#include <QPointer>

#include <Velumo/Kit/Bundle.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Style/ColorPalette.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>
#include <Velumo/Style/Helpers.h>

namespace velumo {
namespace {

// Floor for the suggested height of buttons that are not compact; sizeHint() casts it to int.
constexpr double minimumButtonHeight = 56;

QColor white() {
    return rgb(255, 255, 255);
}

QColor pressedGrey() {
    return rgb(177, 178, 177);
}

}  // namespace

CustomizableButton::CustomizableButton(QWidget* parent) : Button(parent) {
    // The qualified name pins this class's own setup, whatever a derived class declares under the
    // same name.
    CustomizableButton::commonInit();
}

void CustomizableButton::commonInit() {
    setAdjustsFontSizeToFitWidth(true);
    setTitleFont(zenopFont(17, FontWeight::regular));
    setTitleAlignment(Qt::AlignCenter);
    Layer* own = layer(this);
    own->setCornerRadius(6);
    own->setMasksToBounds(true);
    // Looks may be set again by a second call, but the actions must be added once only, or each
    // touch would run the configured action twice.
    if (targetsAdded_) return;
    targetsAdded_ = true;
    // The casts rely on each action being called with the control it was added to, which is this
    // button. Capturing nothing, the lambdas hold no pointer of their own to it.
    addAction(ControlEvent::touchDown, [](Control& control) { static_cast<CustomizableButton&>(control).touchDown(); });
    addAction(ControlEvent::touchDragInside,
              [](Control& control) { static_cast<CustomizableButton&>(control).touchDragInside(); });
    addAction(ControlEvent::touchDragOutside,
              [](Control& control) { static_cast<CustomizableButton&>(control).touchDragOutside(); });
    addAction(ControlEvent::touchUpInside,
              [](Control& control) { static_cast<CustomizableButton&>(control).touchUpInside(); });
    addAction(ControlEvent::touchCancel,
              [](Control& control) { static_cast<CustomizableButton&>(control).touchCancel(); });
}

void CustomizableButton::setCustomConfiguration(std::optional<Configuration> configuration) {
    customConfiguration_ = std::move(configuration);
    // With no configuration the looks already applied stay as they are, while run() finds nothing
    // to call from here on.
    if (!customConfiguration_) return;
    apply(*customConfiguration_);
    // A compact button keeps its own font over a configured one, as its next layout would give it.
    if (compactVariant_) setTitleFont(zenopFont(15, FontWeight::regular));
}

// Only the fields that are present are written, so an absent one keeps its earlier value. A
// configuration without a title font, for example, leaves the size 17 font from commonInit() in
// place.
void CustomizableButton::apply(const Configuration& configuration) {
    Layer* own = layer(this);
    if (configuration.borderWidth) own->setBorderWidth(*configuration.borderWidth);
    if (configuration.borderColor) own->setBorderColor(*configuration.borderColor);
    if (configuration.titleFont) setTitleFont(*configuration.titleFont);
    if (configuration.tintColor) setImageTintColor(*configuration.tintColor);
    for (const auto& [state, color] : configuration.titleColors)
        setTitleColor(color, state);
    // Qualified because the setBackgroundColor member inherited from Button would otherwise hide
    // the free function, which takes a state as well.
    for (const auto& [state, color] : configuration.backgroundColors)
        velumo::setBackgroundColor(*this, color, state);
}

// Looks the key up in the main bundle first and then in the library's, so an application can
// override a library text. Getting the key itself back is read as "not found", hence a translation
// identical to its key is treated as missing too. When neither bundle has a text, the current
// title stays, though the key is still stored and used as the object name. A missing or empty key
// changes nothing.
void CustomizableButton::setDefaultTitleKey(const std::optional<std::string>& key) {
    if (!key || key->empty()) return;
    defaultTitleKey_ = key;
    setObjectName(QString::fromStdString(*key));
    const QString asKey = QString::fromStdString(*key);
    QString text = Bundle::main().localizedString(*key);
    if (text == asKey) text = Bundle::library().localizedString(*key);
    if (text != asKey) setTitle(text, ControlState::normal);
}

// The three getters of layer values use existingLayer() and allow for null, answering with no
// colour or 0 when there is no layer. The setters go through layer() instead.
std::optional<QColor> CustomizableButton::zenopBorderColor() const {
    const Layer* own = existingLayer(this);
    return own ? own->borderColor() : std::nullopt;
}

void CustomizableButton::setZenopBorderColor(std::optional<QColor> color) {
    layer(this)->setBorderColor(color);
}

double CustomizableButton::zenopBorderWidth() const {
    const Layer* own = existingLayer(this);
    return own ? own->borderWidth() : 0;
}

void CustomizableButton::setZenopBorderWidth(double width) {
    layer(this)->setBorderWidth(width);
}

double CustomizableButton::zenopCornerRadius() const {
    const Layer* own = existingLayer(this);
    return own ? own->cornerRadius() : 0;
}

void CustomizableButton::setZenopCornerRadius(double radius) {
    layer(this)->setCornerRadius(radius);
}

void CustomizableButton::setCompactVariant(bool compact) {
    compactVariant_ = compact;
    if (compact) setTitleFont(zenopFont(15, FontWeight::regular));
    // The size hint depends on the variant, so the parent layout has to be told to ask for it
    // again.
    updateGeometry();
}

QSize CustomizableButton::sizeHint() const {
    QSize hint = Button::sizeHint();
    // A natural height of 40 becomes 56, and one of 70 stays 70. A compact button reports its
    // natural height unchanged.
    if (!compactVariant_) hint.setHeight(std::max(hint.height(), static_cast<int>(minimumButtonHeight)));
    return hint;
}

void CustomizableButton::resizeEvent(QResizeEvent* event) {
    Button::resizeEvent(event);
    // On every layout, so that it wins over a configured font.
    if (compactVariant_) setTitleFont(zenopFont(15, FontWeight::regular));
}

void CustomizableButton::run(ControlEvent event) {
    const std::optional<Configuration>& configuration = customConfiguration();
    if (!configuration) return;
    const auto found = configuration->actions.find(event);
    if (found == configuration->actions.end()) return;
    // Copied before the call because the action receives the button and may set a new
    // configuration on it, which would destroy the stored function while it is still running.
    const auto action = found->second;
    action(*this);
}

void CustomizableButton::touchDown() {
    run(ControlEvent::touchDown);
}

void CustomizableButton::touchDragInside() {
    run(ControlEvent::touchDragInside);
}

void CustomizableButton::touchDragOutside() {
    run(ControlEvent::touchDragOutside);
}

void CustomizableButton::touchUpInside() {
    run(ControlEvent::touchUpInside);
}

void CustomizableButton::touchCancel() {
    run(ControlEvent::touchCancel);
}

// The styled buttons.

CustomizableButton::Configuration PrimaryButton::makeConfiguration() {
    // No border, font or actions are given, so the button keeps the font from commonInit() and its
    // touches end in run() without effect. Selected shares the highlighted colours.
    const ColorPalette& palette = ColorPalette::current();
    return {
        .titleColors = {{ControlState::normal, palette.primaryButtonTextColor()},
                        {ControlState::highlighted, palette.primaryButtonHighlightedTextColor()},
                        {ControlState::selected, palette.primaryButtonHighlightedTextColor()},
                        {ControlState::disabled, palette.primaryButtonDisabledTextColor()}},
        .backgroundColors = {{ControlState::normal, palette.primaryButtonColor()},
                             {ControlState::highlighted, palette.primaryButtonHighlightedColor()},
                             {ControlState::selected, palette.primaryButtonHighlightedColor()},
                             {ControlState::disabled, palette.primaryButtonDisabledColor()}},
        .tintColor = palette.primaryButtonTextColor(),
    };
}

CustomizableButton::Configuration SecondaryButton::makeConfiguration() {
    const ColorPalette& palette = ColorPalette::current();
    // A configuration holds one border colour, not one per state, so the pressed look is produced
    // by actions. Each closure keeps its own copy of the flag, as it is called long after this
    // function has returned. Pressing turns the border grey, dragging out turns it black, dragging
    // back in makes it grey again, and release or cancel ends on black.
    auto border = [](bool pressed) {
        return [pressed](CustomizableButton& button) {
            ColorPalette::current();
            layer(&button)->setBorderColor(pressed ? zenopGrey2() : zenopBlack());
        };
    };
    return {
        .borderWidth = 1.0,
        .borderColor = zenopBlack(),
        .titleFont = zenopFont(15, FontWeight::regular),
        .titleColors = {{ControlState::normal, palette.secondaryButtonTextColor()},
                        {ControlState::highlighted, palette.secondaryButtonHighlightedTextColor()},
                        {ControlState::selected, palette.secondaryButtonHighlightedTextColor()},
                        {ControlState::disabled, palette.secondaryButtonDisabledTextColor()}},
        .backgroundColors = {{ControlState::normal, palette.secondaryButtonColor()},
                             {ControlState::highlighted, palette.secondaryButtonHighlightedColor()},
                             {ControlState::selected, palette.secondaryButtonHighlightedColor()},
                             {ControlState::disabled, palette.secondaryButtonDisabledColor()}},
        .actions = {{ControlEvent::touchDown, border(true)},
                    {ControlEvent::touchDragInside, border(true)},
                    {ControlEvent::touchDragOutside, border(false)},
                    {ControlEvent::touchUpInside, border(false)},
                    {ControlEvent::touchCancel, border(false)}},
    };
}

CustomizableButton::Configuration ContrastPrimaryButton::makeConfiguration() {
    const ColorPalette& palette = ColorPalette::current();
    return {
        .titleColors = {{ControlState::normal, palette.contrastPrimaryButtonTextColor()},
                        {ControlState::highlighted, palette.contrastPrimaryButtonHighlightedTextColor()},
                        {ControlState::selected, rgb(20, 20, 20)},
                        {ControlState::disabled, rgb(20, 20, 20)}},
        .backgroundColors = {{ControlState::normal, palette.contrastPrimaryButtonColor()},
                             {ControlState::highlighted, palette.contrastPrimaryButtonHighlightedColor()},
                             {ControlState::selected, palette.contrastPrimaryButtonHighlightedColor()},
                             {ControlState::disabled, white()}},
    };
}

CustomizableButton::Configuration ContrastSecondaryButton::makeConfiguration() {
    const ColorPalette& palette = ColorPalette::current();
    // Works like the border closures of SecondaryButton, but switches between pressed grey and
    // white. No title font is set here, so the size 17 one from commonInit() remains.
    auto border = [](bool pressed) {
        return [pressed](CustomizableButton& button) {
            ColorPalette::current();
            layer(&button)->setBorderColor(pressed ? pressedGrey() : white());
        };
    };
    return {
        .borderWidth = 1.0,
        .borderColor = white(),
        .titleColors = {{ControlState::normal, palette.contrastSecondaryButtonTextColor()},
                        {ControlState::highlighted, palette.contrastSecondaryButtonHighlightedTextColor()},
                        {ControlState::selected, palette.contrastSecondaryButtonHighlightedTextColor()},
                        {ControlState::disabled, zenopGrey2()}},
        .backgroundColors = {{ControlState::normal, palette.contrastSecondaryButtonColor()},
                             {ControlState::highlighted, palette.contrastSecondaryButtonHighlightedColor()},
                             {ControlState::selected, palette.contrastSecondaryButtonHighlightedColor()},
                             {ControlState::disabled, QColor(Qt::transparent)}},
        // Dragged out, the border is white again; back in, it is pressed grey.
        .actions = {{ControlEvent::touchDown, border(true)},
                    {ControlEvent::touchDragInside, border(true)},
                    {ControlEvent::touchDragOutside, border(false)},
                    {ControlEvent::touchUpInside, border(false)},
                    {ControlEvent::touchCancel, border(false)}},
    };
}

// Derives from Button directly, so none of the configuration, compact variant or minimum height
// above applies. The disabled state gets no colour here and is left to Button.
InlineButton::InlineButton(QWidget* parent) : Button(parent) {
    const QColor interactive = ColorPalette::current().brandColors()->brandInteractive();
    setBackgroundColor(Qt::white);
    for (const ControlState state : {ControlState::normal, ControlState::selected, ControlState::highlighted}) {
        setTitleColor(interactive, state);
    }
}

UnderlinedLinkButton::UnderlinedLinkButton(QWidget* parent) : Button(parent) {
    ColorPalette::current();
    setBackgroundColor(Qt::transparent);
    setTitleFont(zenopFont(13, FontWeight::regular));
    // Filled only when empty, so a colour given by the member's own initialiser would be kept. It
    // has to be set before the next line dereferences it.
    if (!standardColor_) standardColor_ = zenopBlack();
    setTitleLabelTextColor(*standardColor_);
    setTitleColor(zenopBlack(), ControlState::normal);
}

void UnderlinedLinkButton::setTitle(const std::optional<QString>& title, ControlState state) {
    // Passes the standard colour and current font on, so plain titles come out underlined as well.
    setTitle(title, state, standardColor_, titleFont());
}

void UnderlinedLinkButton::setTitle(const std::optional<QString>& title, ControlState state,
                                    std::optional<QColor> color, std::optional<QFont> font) {
    // A missing title becomes an empty text, not a skipped call, so it replaces what the state
    // showed before.
    AttributedText text(title.value_or(QString()));
    // The font first: a font carries an underline setting of its own.
    text.setFont(font.value_or(titleFont()));
    text.setUnderline(true, color);
    // Without a colour no foreground is written into the text, and the underline is likewise
    // passed none.
    if (color) text.setForegroundColor(*color);
    setAttributedTitle(text, state);
}

}  // namespace velumo
