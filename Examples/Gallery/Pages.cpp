/*
 * Builds the demo pages of the gallery and lists them for the caller. pages() returns a table that
 * pairs an id and a title with a factory function, and a page's widgets come into being only when
 * its factory is called. Most factories fill the column of a ScrollPage with titles and cards and
 * end with finish(), which settles the scroll height. Colours come from the shared ColorPalette
 * and are mostly copied into the widgets during building, so installBrand() has to run before a
 * factory does for the brand to show.
 */
#include <Examples/Gallery/Pages.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <Examples/Gallery/FormPages.h>
#include <Velumo/Velumo.h>

namespace gallery {
namespace {

using namespace velumo;

constexpr char bouncingCoin[] =
#include <bouncing_coin_gif.inc>
    ;
constexpr char pulseAnimation[] =
#include <pulse_json.inc>
    ;

QByteArray coinGif() {
    // The array is one longer than the data because a string literal ends in a zero byte, hence
    // the minus one. The length is passed explicitly since GIF data holds zero bytes, and a
    // constructor that searched for the end would stop at the first of them. QByteArray makes its
    // own copy.
    return QByteArray(bouncingCoin, sizeof bouncingCoin - 1);
}

/// "Meridian", a brand made up for the gallery: deep teal, with a warm sunrise gradient.
class MeridianBrand : public BrandColors {
public:
    QColor brandPrimary() const override { return rgb(0, 107, 125); }
    QColor brandPrimaryContrast() const override { return rgb(255, 255, 255); }
    QColor brandDisabled() const override { return rgb(205, 222, 225); }
    QColor brandDisabledContrast() const override { return rgb(255, 255, 255); }
    QColor brandPressed() const override { return rgb(0, 78, 92); }
    QColor brandPressedContrast() const override { return rgb(214, 236, 240); }
    QColor brandInteractive() const override { return rgb(0, 128, 150); }
    // The four gradient colours run from light orange through coral and violet to blue. White text
    // is drawn on gradients in several pages here, so lighter values would cost legibility.
    QColor brandGradient1() const override { return rgb(255, 183, 94); }
    QColor brandGradient2() const override { return rgb(255, 128, 102); }
    QColor brandGradient3() const override { return rgb(150, 92, 210); }
    QColor brandGradient4() const override { return rgb(44, 122, 190); }
    QColor brandGradient4Contrast() const override { return rgb(255, 255, 255); }
    // The same teal as brandPrimary, written out again: a new primary colour has to be entered in
    // both places to keep them equal.
    QColor brandSelected() const override { return rgb(0, 107, 125); }
    QColor brandSelectedContrast() const override { return rgb(255, 255, 255); }
    QColor brandUnselected() const override { return rgb(200, 206, 208); }
    QColor brandSuccess() const override { return rgb(38, 150, 90); }
    QColor brandSuccessGradientEnd() const override { return rgb(26, 110, 64); }
    QColor brandError() const override { return rgb(214, 52, 52); }
    QColor brandErrorGradientEnd() const override { return rgb(160, 36, 36); }
    QColor brandAttention() const override { return rgb(238, 152, 24); }
    QColor brandAttentionGradientEnd() const override { return rgb(190, 118, 14); }
};

// Makes a wrapping label that shows its text literally. Without a parent the label belongs to
// nobody until a layout that sits on a widget takes it in.
QLabel* text(const QString& value, const QFont& font, const QColor& colour, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    // Set before the text, because QLabel's default format guesses and would render a value that
    // looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(value);
    label->setFont(font);
    label->setWordWrap(true);
    // The palette is copied, changed and set back, which leaves the other roles as they were.
    // setColor without a colour group covers the active, inactive and disabled states alike, so a
    // disabled label keeps this colour too.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

// Upper-cases the caption here, so callers pass it in normal case. The top margin of 10 against 2
// below ties the title to the card that follows it.
QLabel* sectionTitle(const QString& value) {
    auto* label = text(value.toUpper(), zenopFont(12, FontWeight::semibold), zenopGrey8());
    label->setContentsMargins(4, 10, 0, 2);
    return label;
}

/// A white card with rounded corners and a soft shadow.
View* card(QLayout* content, QColor background = Qt::white) {
    // The card is created without a parent and is owned once the caller adds it to a layout. The
    // content layout must not be installed on another widget, since setLayout() takes it over
    // together with the widgets it already holds.
    auto* made = new View;
    made->setBackgroundColor(background);
    layer(made)->setCornerRadius(14);
    addShadow(made, QColor(0, 0, 0), {0, 1}, 4, 0.10f);
    made->setLayout(content);
    return made;
}

/// A page that scrolls its column of content.
class ScrollPage : public ScrollView {
public:
    // content_ is declared before column_, and members are initialised in that order, so the
    // layout is built on a widget that already exists. Swapping the two declarations would hand it
    // an uninitialised pointer.
    ScrollPage() : content_(new QWidget(this)), column_(new QVBoxLayout(content_)) {
        setBackgroundColor(ColorPalette::current().pageColor());
        setAlwaysBounceVertical(true);
        column_->setContentsMargins(16, 12, 16, 24);
        column_->setSpacing(10);
    }

    // Pages add their widgets here and call finish() after the last one.
    QVBoxLayout* column() const { return column_; }

    // Call once, after the last widget. The stretch takes up spare height, so that a short page
    // keeps its content at the top instead of spreading it out.
    void finish() {
        column_->addStretch(1);
        layoutContent();
    }

protected:
    // Scrolls by moving the content widget: its top edge is placed at minus the offset. With 900
    // of content in a view 700 high and an offset of 120, the widget lies at y = -120 with a
    // height of 900. With only 500 of content it is stretched to the view's 700, while the content
    // size stays 500.
    void layoutContent() override {
        // heightForWidth() returns -1 when nothing in the column depends on the width, and the
        // size hint then wins. With wrapping labels it grows as the page narrows, which the size
        // hint alone would miss.
        const int height = std::max(column_->heightForWidth(width()), column_->sizeHint().height());
        content_->setGeometry(0, static_cast<int>(-contentOffset().y()), width(), std::max(height, this->height()));
        // Only a changed height is passed on, so a layout pass that merely follows the scroll
        // offset does not set the content size again.
        if (contentSize().height() != height) setContentSize(QSizeF(width(), height));
    }

private:
    QWidget* content_;
    QVBoxLayout* column_;
};

QWidget* coloursPage() {
    auto* page = new ScrollPage;
    ColorPalette& palette = ColorPalette::current();
    page->column()->addWidget(sectionTitle("Brand"));
    // The colours are copied at this moment. Swapping the shared palette later leaves an open page
    // as it is.
    const std::vector<std::pair<QString, QColor>> swatches = {
        {"Primary", palette.primaryButtonColor()},
        {"Pressed", palette.primaryButtonHighlightedColor()},
        {"Disabled", palette.primaryButtonDisabledColor()},
        {"Interactive", palette.interactiveTextColor()},
        {"Success", palette.successBackgroundColor()},
        {"Error", palette.errorBackgroundColor()},
        {"Attention", palette.attentionBackgroundColor()},
        {"Selected", palette.pageIndicatorSelectedColor()},
        {"Text", palette.mainTextColor()},
        {"Grey text", palette.greyTextColor()},
        {"Border", palette.inputBorderColor()},
        {"Page", palette.pageColor()},
    };
    auto* grid = new QGridLayout;
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    for (std::size_t index = 0; index < swatches.size(); ++index) {
        const auto& [name, colour] = swatches[index];
        auto* cell = new QVBoxLayout;
        cell->setSpacing(4);
        auto* chip = new View;
        chip->setBackgroundColor(colour);
        chip->setFixedHeight(44);
        layer(chip)->setCornerRadius(10);
        layer(chip)->setBorderWidth(1);
        // Black at an alpha of 18 out of 255, about 7 percent: just enough of an edge for a swatch
        // as pale as the card beneath it.
        layer(chip)->setBorderColor(QColor(0, 0, 0, 18));
        cell->addWidget(chip);
        cell->addWidget(text(name, zenopFont(12, FontWeight::medium), zenopBlack()));
        // hexString() may return no value, in which case the line under the name stays empty.
        cell->addWidget(text(QString::fromStdString(hexString(colour).value_or("")), zenopFont(11, FontWeight::regular),
                             zenopGrey8()));
        // Fills rows of four from the left: index 5, "Error", lands in row 1, column 1. The twelve
        // swatches make three full rows.
        grid->addLayout(cell, static_cast<int>(index / 4), static_cast<int>(index % 4));
    }
    page->column()->addWidget(card(grid));

    page->column()->addWidget(sectionTitle("Brand gradient"));
    auto* gradient = new HeaderGradientView;
    gradient->setFixedHeight(44);
    layer(gradient)->setCornerRadius(12);
    // Clips the gradient to the rounded corners; the corner radius alone does not promise that
    // what is drawn inside respects it.
    layer(gradient)->setMasksToBounds(true);
    page->column()->addWidget(gradient);

    page->column()->addWidget(sectionTitle("Type"));
    auto* fonts = new QVBoxLayout;
    fonts->setContentsMargins(16, 14, 16, 14);
    fonts->setSpacing(6);
    // The sizes and weights in the captions are typed by hand and not read from the fonts, so they
    // have to be updated together with the font functions.
    const std::vector<std::pair<QString, QFont>> styles = {
        {"Welcome title · 27 thin", zenopWelcomeTitle()},
        {"Title 1 · 21 light", zenopTitle1()},
        {"Title 1B · 21 regular", zenopTitle1B()},
        {"Title 4 · 17 regular", zenopTitle4()},
        {"Label · 16 light", zenopLabel()},
        {"Text 1 · 15 light", zenopText1()},
        {"Navigation title · 13 bold", zenopNavtitle()},
        {"Status 3 · 11 italic", zenopStatus3()},
        {"CHF 1’240.50 · 26 light", zenopNr()},
        {"Emoji too: 🎉 🍕 ✨", zenopTitle4()},
    };
    for (const auto& [sample, font] : styles)
        fonts->addWidget(text(sample, font, zenopBlack()));
    page->column()->addWidget(card(fonts));
    page->finish();
    return page;
}

/// A row of one button in its three looks: normal, pressed and disabled.
template <class B>
QHBoxLayout* buttonStates(QString title) {
    // B can be any button type with the setters used below; a missing one shows up at compile
    // time. The returned row has no parent and is owned once the caller passes it to addLayout().
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // State 0 is normal, 1 pressed and 2 disabled. Only state 0 uses the caller's title; the
    // others are labelled with their state.
    for (int state = 0; state < 3; ++state) {
        auto* button = new B;
        button->setTitle(state == 0   ? title
                         : state == 1 ? QString("Pressed")
                                      : QString("Disabled"),
                         ControlState::normal);
        button->setCompactVariant(true);
        button->setFixedHeight(44);
        if (state == 1) {
            // As under a finger: outlined buttons lighten their border too.
            button->setHighlighted(true);
            button->touchDown();
        }
        if (state == 2) button->setEnabled(false);
        row->addWidget(button);
    }
    return row;
}

// Stacks three cards: light, dark and text buttons. The first two show full-width buttons above
// the rows of states made by buttonStates().
QWidget* buttonsPage() {
    auto* page = new ScrollPage;
    page->column()->addWidget(sectionTitle("Primary and secondary"));
    auto* light = new QVBoxLayout;
    light->setContentsMargins(14, 14, 14, 14);
    light->setSpacing(10);
    auto* primary = new PrimaryButton;
    primary->setTitle("Pay CHF 24.90", ControlState::normal);
    light->addWidget(primary);
    auto* secondary = new SecondaryButton;
    secondary->setTitle("Split the bill", ControlState::normal);
    light->addWidget(secondary);
    light->addLayout(buttonStates<PrimaryButton>("Normal"));
    light->addLayout(buttonStates<SecondaryButton>("Normal"));
    page->column()->addWidget(card(light));

    page->column()->addWidget(sectionTitle("On a dark background"));
    auto* dark = new QVBoxLayout;
    dark->setContentsMargins(14, 14, 14, 14);
    dark->setSpacing(10);
    auto* contrast = new ContrastPrimaryButton;
    contrast->setTitle("Top up", ControlState::normal);
    dark->addWidget(contrast);
    auto* outline = new ContrastSecondaryButton;
    outline->setTitle("Not now", ControlState::normal);
    dark->addWidget(outline);
    dark->addLayout(buttonStates<ContrastPrimaryButton>("Normal"));
    dark->addLayout(buttonStates<ContrastSecondaryButton>("Normal"));
    // The contrast buttons are meant for dark surfaces, so this card replaces the default white
    // with the pairing colour.
    page->column()->addWidget(card(dark, zenopPairingColor()));

    page->column()->addWidget(sectionTitle("Text buttons"));
    auto* plain = new QHBoxLayout;
    plain->setContentsMargins(14, 8, 14, 8);
    // The trailing underscore is needed because inline is a keyword.
    auto* inline_ = new InlineButton;
    inline_->setTitle("Show all", ControlState::normal);
    inline_->setTitleFont(zenopFont(15, FontWeight::semibold));
    plain->addWidget(inline_);
    plain->addStretch(1);
    auto* link = new UnderlinedLinkButton;
    link->setTitle("Terms and conditions", ControlState::normal);
    plain->addWidget(link);
    page->column()->addWidget(card(plain));
    page->finish();
    return page;
}

// Paints a simple head and shoulders on a vertical gradient, in place of a photo.
QImage portrait(QColor top, QColor bottom) {
    // A new QImage holds undefined pixels. No fill is needed because the gradient below covers the
    // whole rectangle; a smaller shape there would need one.
    QImage image(QSize(160, 160), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(QPointF(80, 62), 28, 28);
    // The ellipse reaches from y = 100 to y = 190, past the image's lower edge at 160, so only its
    // upper part shows and reads as shoulders.
    painter.drawEllipse(QRectF(28, 100, 104, 90));
    // The painter has to let go of the image before it is changed and returned.
    painter.end();
    // Set after painting, so that the coordinates above are plain pixels. The 160 pixels then
    // count as 80 logical ones and stay sharp on a high-density screen. Set earlier, the ratio
    // would scale the drawing to twice its size.
    image.setDevicePixelRatio(2);
    return image;
}

// Shows avatars from initials in two sizes, from a picture, and after a picture was taken away,
// followed by a long label and three gradient headers.
QWidget* labelsPage() {
    auto* page = new ScrollPage;
    page->column()->addWidget(sectionTitle("Avatars"));
    auto* avatars = new QHBoxLayout;
    avatars->setContentsMargins(16, 16, 16, 16);
    avatars->setSpacing(14);
    const std::vector<std::pair<QString, AvatarView::InitialsSize>> people = {{"AM", AvatarView::InitialsSize::normal},
                                                                              {"JK", AvatarView::InitialsSize::small}};
    for (const auto& [initials, size] : people) {
        auto* avatar = new AvatarView;
        avatar->setFixedSize(64, 64);
        avatar->setInitialsSize(size);
        avatar->setAvatarSource(AvatarView::Source::initials(initials));
        avatars->addWidget(avatar);
    }
    auto* pictured = new AvatarView;
    pictured->setFixedSize(64, 64);
    pictured->setAvatarSource(AvatarView::Source::image(portrait(rgb(255, 183, 94), rgb(255, 128, 102))));
    avatars->addWidget(pictured);
    auto* cleared = new AvatarView;
    cleared->setFixedSize(64, 64);
    cleared->setAvatarImage(portrait(rgb(44, 122, 190), rgb(150, 92, 210)));
    // The picture is set and then removed on purpose, to show the state an avatar falls back to,
    // which may differ from one that never had a picture.
    cleared->setAvatarImage(std::nullopt);
    avatars->addWidget(cleared);
    avatars->addStretch(1);
    page->column()->addWidget(card(avatars));

    page->column()->addWidget(sectionTitle("Multi-line label"));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 14, 16, 14);
    auto* label = new MultiLineLabel;
    // The tags in the sentence are part of the test: a label that interpreted markup would swallow
    // them and show bold words.
    label->setText(
        "Split the dinner with Anna and Jonas: each of you pays CHF 31.50. They get a request "
        "and can accept it with one tap, <b>as plain text</b>, never as markup.");
    body->addWidget(label);
    page->column()->addWidget(card(body));

    page->column()->addWidget(sectionTitle("Header gradients"));
    // An empty optional passes no colours at all, which is different from an empty list and leaves
    // the choice to the view. The last two of the six colours are black so that they would stand
    // out if they were drawn.
    const std::vector<std::pair<QString, std::optional<std::vector<QColor>>>> gradients = {
        {"Brand gradient", std::nullopt},
        {"Two colours: 0.1 and 0.2", std::vector<QColor>{rgb(0, 107, 125), rgb(44, 122, 190)}},
        {"Six colours: the first four show",
         std::vector<QColor>{rgb(255, 183, 94), rgb(255, 128, 102), rgb(150, 92, 210), rgb(44, 122, 190), Qt::black,
                             Qt::black}},
    };
    for (const auto& [caption, colours] : gradients) {
        auto* header = new HeaderGradientView(colours);
        header->setFixedHeight(56);
        layer(header)->setCornerRadius(12);
        layer(header)->setMasksToBounds(true);
        // Giving the header as parent installs the layout on it, so the caption becomes its child
        // and lies on top of the gradient.
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(16, 0, 16, 0);
        row->addWidget(text(caption, zenopFont(15, FontWeight::semibold), Qt::white));
        page->column()->addWidget(header);
    }
    page->finish();
    return page;
}

/// A screen of a made-up wallet, behind the snack bar and the bottom navigation.
QWidget* walletScreen(QWidget* parent) {
    // Takes a parent because the callers pin the screen with constraints instead of adding it to a
    // layout, so nothing else would adopt it.
    auto* screen = new View(parent);
    screen->setBackgroundColor(ColorPalette::current().pageColor());
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    const std::vector<std::tuple<QString, QString, QString>> rows = {
        {"Café Lumen", "Today, 08:12", "− 6.40"},
        {"Anna Meier", "Yesterday · dinner", "+ 31.50"},
        {"Rail ticket", "Yesterday, 17:40", "− 12.80"},
        {"Bakery Korn", "Mon, 07:55", "− 4.20"},
    };
    for (const auto& [name, detail, amount] : rows) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(14, 12, 14, 12);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(text(name, zenopFont(15, FontWeight::semibold), zenopBlack()));
        names->addWidget(text(detail, zenopFont(13, FontWeight::regular), zenopGrey8()));
        // The stretch factor gives the names all the spare width, which pushes the amount to the
        // right edge.
        line->addLayout(names, 1);
        // The leading sign of the text picks the colour: "+ 31.50" turns green and "− 6.40" stays
        // black. An amount without a sign counts as black too.
        line->addWidget(
            text(amount, zenopFont(15, FontWeight::medium), amount.startsWith('+') ? rgb(38, 150, 90) : zenopBlack()));
        column->addWidget(card(line));
    }
    column->addStretch(1);
    return screen;
}

// Shows two ways of placing a snack bar over the same screen: the first call leaves the position
// to SnackBarView, the second supplies its own constraints. The screen is created first so that
// what is added to the page afterwards lies above it.
QWidget* snackBarPage() {
    auto* page = new View;
    auto* screen = walletScreen(page);
    pinAnchorConstraints(screen, page);
    // The handler receives the bar itself, so it can dismiss it without the page keeping a
    // pointer.
    SnackBarView::show("CHF 31.50 requested from Anna", QString("UNDO"), 0, page, false,
                       [](SnackBarView& bar) { bar.dismiss(true); });
    auto* second = SnackBarView::loadFromNib();
    // No button handler is passed here, unlike above. The last argument is a callback that
    // receives the bar and places it; it captures the page as a bare pointer, so the page must
    // still exist when it runs.
    second->showBar(
        "No connection. Your payment is kept and sent as soon as you are online again.", QString("RETRY"), 0, page,
        false, nullptr, [page](SnackBarView& bar) {
            // Left and right follow the page's own edges, while the bottom follows the safe area.
            // The constant of -12 lifts the bar, as y grows downwards: with the safe area ending
            // at 800, the bar ends at 788.
            Constraint::activate({
                Constraint::equal(anchor(&bar, LayoutAttribute::left), anchor(page, LayoutAttribute::left)),
                Constraint::equal(anchor(&bar, LayoutAttribute::right), anchor(page, LayoutAttribute::right)),
                Constraint::equal(anchor(&bar, LayoutAttribute::bottom), safeAreaAnchor(page, LayoutAttribute::bottom),
                                  -12),
            });
        });
    return page;
}

QWidget* bottomNavigationPage() {
    auto* page = new View;
    auto* screen = walletScreen(page);
    pinAnchorConstraints(screen, page);
    // The factory adds the navigation to the page and returns handles to its parts, which are
    // filled in below. It comes after the wallet screen, so the bar is not covered by it.
    const auto navigation = BottomNavigationFactory::insertNavigationView(page);
    // One line, as the label has: the text is the host's to keep short.
    navigation.titleLabel->setText("You can change the amount until it is confirmed.");
    QPalette colours = navigation.titleLabel->palette();
    colours.setColor(QPalette::WindowText, zenopGrey8());
    navigation.titleLabel->setPalette(colours);
    navigation.titleLabel->show();
    navigation.primaryButton->setTitle("Confirm payment", ControlState::normal);
    navigation.secondaryButton->setTitle("Cancel", ControlState::normal);
    navigation.backgroundView->setBackgroundColor(Qt::white);
    // The offset points upwards, unlike that of card(), because the bar sits at the bottom and its
    // shadow has to fall on the content above it.
    addShadow(navigation.backgroundView, Qt::black, {0, -1}, 6, 0.08f);
    return page;
}

/// One page of the carousel: a coloured card with a title.
class CardController : public ViewController {
public:
    // Only stores the texts and colours; the widgets are made in loadView(). The arguments are
    // taken by value and moved, so temporaries are not copied again.
    CardController(QString title, QString detail, std::vector<QColor> colours)
        : title_(std::move(title)), detail_(std::move(detail)), colours_(std::move(colours)) {}

protected:
    // Builds the view from the stored values and returns it without a parent, for the caller to
    // place. The margins on the root keep a gap between neighbouring cards while swiping.
    QWidget* loadView() override {
        auto* root = new View;
        auto* column = new QVBoxLayout(root);
        column->setContentsMargins(16, 8, 16, 8);
        auto* header = new HeaderGradientView(colours_);
        layer(header)->setCornerRadius(18);
        layer(header)->setMasksToBounds(true);
        auto* inside = new QVBoxLayout(header);
        inside->setContentsMargins(20, 20, 20, 20);
        // The stretch comes first and so pushes both lines of text to the bottom of the card.
        inside->addStretch(1);
        inside->addWidget(text(title_, zenopFont(24, FontWeight::bold), Qt::white));
        inside->addWidget(text(detail_, zenopFont(14, FontWeight::regular), QColor(255, 255, 255, 225)));
        column->addWidget(header);
        return root;
    }

private:
    QString title_, detail_;
    std::vector<QColor> colours_;
};

/// Dots in the palette's page indicator colours.
class PageDots : public QWidget, public PageViewDelegate {
public:
    // The count is fixed here and has to match the number of pages in the carousel.
    explicit PageDots(int count) : count_(count) { setFixedHeight(20); }
    // Called by the carousel with a zero-based index. update() only schedules a repaint, so
    // several calls in a row cost one. An index outside the count would leave no dot highlighted.
    void didShowPage(int index) override {
        current_ = index;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double spacing = 16;
        // Centres the row of dots: the distance between the first and last centre is spacing times
        // count minus one, and half of it lies left of the middle. With three dots in a width of
        // 358 it starts at 179 - 16 = 163, and the centres are 163, 179 and 195.
        const double start = width() / 2.0 - spacing * (count_ - 1) / 2.0;
        // Read on each paint, so a newly installed palette shows at the next repaint.
        ColorPalette& palette = ColorPalette::current();
        for (int index = 0; index < count_; ++index) {
            painter.setBrush(index == current_ ? palette.pageIndicatorSelectedColor()
                                               : palette.pageIndicatorUnselectedColor());
            const double radius = index == current_ ? 4.5 : 3.5;
            painter.drawEllipse(QPointF(start + index * spacing, height() / 2.0), radius, radius);
        }
    }

private:
    int count_;
    int current_ = 0;
};

// Puts a carousel of three cards with its dots above a card that shows the loading footer.
QWidget* pagingPage() {
    auto* page = new ScrollPage;
    page->column()->addWidget(sectionTitle("Paging collection"));
    std::vector<std::shared_ptr<PageItem>> items = {
        std::make_shared<PageControllerItem>(std::make_shared<CardController>(
            "Everyday account", "CHF 2’418.30 available",
            std::vector<QColor>{rgb(0, 107, 125), rgb(0, 107, 125), rgb(44, 122, 190), rgb(60, 150, 210)})),
        std::make_shared<PageControllerItem>(std::make_shared<CardController>(
            "Savings", "CHF 12’000.00",
            std::vector<QColor>{rgb(255, 183, 94), rgb(255, 183, 94), rgb(255, 128, 102), rgb(240, 96, 110)})),
        std::make_shared<PageControllerItem>(std::make_shared<CardController>(
            "Gift card", "Bakery Korn · CHF 40.00",
            std::vector<QColor>{rgb(150, 92, 210), rgb(150, 92, 210), rgb(220, 110, 160), rgb(255, 128, 102)})),
    };
    // The cell type is listed next to the items because it has to match their kind, here
    // PageControllerItem. The rectangle is just a starting size: the page's column sets the real
    // width later.
    auto* carousel = new PageCollectionView(QRect(0, 0, 358, 200), items, {pageCellType<PageControllerItemCell>()});
    carousel->setFixedHeight(200);
    // Three dots for the three items above; a further item needs a higher number here.
    auto* dotsWidget = new PageDots(3);
    // The page owns the dots; the carousel's delegate only points at them, for as long as the carousel lives.
    const std::shared_ptr<PageDots> dots(dotsWidget, [](PageDots*) {});
    carousel->setDelegate(dots);
    // The callback is empty and exists for what it captures. It holds a shared reference until the
    // carousel is destroyed; without it the last one in this function would end on return, and a
    // delegate held weakly would be gone. The deleter does nothing because the widget is deleted
    // by its Qt parent, and a second delete would crash.
    DeallocObserver::onObjectDealloc(carousel, [dots] {});
    page->column()->addWidget(carousel);
    page->column()->addWidget(dotsWidget);
    // Opens on "Savings", the second card, without animation. The delegate is already in place, so
    // the dots, which start at 0, can learn of the jump.
    carousel->setPage(1, false);

    page->column()->addWidget(sectionTitle("Loading more"));
    auto* footer = LoadingCollectionReusableView::loadFromNib();
    footer->setFixedHeight(56);
    footer->activityIndicator()->startAnimating();
    auto* box = new QVBoxLayout;
    box->addWidget(text("Older payments", zenopFont(15, FontWeight::semibold), zenopBlack()));
    box->addWidget(footer);
    box->setContentsMargins(16, 12, 16, 4);
    page->column()->addWidget(card(box));
    page->finish();
    return page;
}

QWidget* challengesPage() {
    auto* page = new ScrollPage;
    page->column()->addWidget(sectionTitle("Challenges"));
    // assignTheme comes last and has a default, so a row can leave it out. Where it is false, the
    // theme in that row is only a filler that is not used.
    struct Challenge {
        QString title, detail, count;
        BadgeTheme theme;
        double progress;
        QString glyph;
        bool assignTheme = true;
    };
    const std::vector<Challenge> challenges = {
        {"Coffee lover", "Pay five times at a café", "3 of 5", BadgeTheme::yellowRed, 0.6, "☕"},
        {"Splitter", "Split three bills with friends", "1 of 3", BadgeTheme::middleBlue, 0.33, "🍕"},
        {"Commuter", "Ten rail tickets this month", "9 of 10", BadgeTheme::darkRed, 0.9, "🚆"},
        {"Saver", "Put money aside each week", "Done!", BadgeTheme::lightGreenish, 1.0, "🌱"},
        {"First steps", "No theme yet: no gradient, default ring", "1 of 7", BadgeTheme::lightGreenish, 1.0 / 7, "👣",
         false},
    };
    // Draws a badge for each challenge as a glyph on a white disc, then hands it to a
    // ChallengeView with the texts and the progress, given as a fraction from 0 to 1.
    for (const auto& challenge : challenges) {
        auto* view = new ChallengeView;
        view->setFixedHeight(112);
        QImage badge(QSize(96, 96), QImage::Format_ARGB32_Premultiplied);
        // The disc leaves the corners untouched, and a new QImage holds undefined pixels, so
        // without this the corners could show noise.
        badge.fill(Qt::transparent);
        {
            // The inner block ends the painter's life before the image is changed and passed on
            // below.
            QPainter painter(&badge);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRectF(4, 4, 88, 88));
            QFont font = zenopFont(46, FontWeight::regular);
            // The emoji family goes first so that it is asked for the glyph before the system
            // font, which could supply a plain monochrome form.
            font.setFamilies({emojiFontFamily(), systemFontFamily()});
            painter.setFont(font);
            // Text is drawn with the pen, which was switched off for the disc, so it needs one
            // again.
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, 0, 96, 96), Qt::AlignCenter, challenge.glyph);
        }
        // Set after painting, as in portrait(): 96 pixels become 48 logical ones.
        badge.setDevicePixelRatio(2);
        // Skipping the call, rather than passing some neutral theme, shows the view in the state
        // it has before a theme is set.
        if (challenge.assignTheme) view->setTheme(challenge.theme);
        view->setBadgeImage(badge);
        view->setProgress(challenge.progress);
        view->setTitle(challenge.title);
        view->setSecondaryText(challenge.detail);
        view->setCountText(challenge.count);
        page->column()->addWidget(view);
    }
    page->finish();
    return page;
}

// Shows the player in three situations: endless playback with the watermark, a single run, and
// data it cannot decode.
QWidget* gifPage() {
    auto* page = new ScrollPage;
    page->column()->addWidget(sectionTitle("Playing, with the service's mark"));
    auto* playing = new GIFPlayerView;
    playing->setFixedHeight(200);
    layer(playing)->setCornerRadius(14);
    layer(playing)->setMasksToBounds(true);
    playing->setWatermarkHidden(false);
    playing->play(coinGif(), GIFPlayerView::PlaybackMode::infinite());
    page->column()->addWidget(playing);

    // This row goes straight into the page's column, without a card, so that the two players lie
    // side by side on the page background.
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(sectionTitle("Played once"));
    auto* once = new GIFPlayerView;
    once->setFixedHeight(130);
    layer(once)->setCornerRadius(14);
    layer(once)->setMasksToBounds(true);
    once->play(coinGif(), GIFPlayerView::PlaybackMode::exact(1));
    column->addWidget(once);
    row->addLayout(column);
    auto* errorColumn = new QVBoxLayout;
    errorColumn->setSpacing(4);
    errorColumn->addWidget(sectionTitle("Not a GIF"));
    auto* broken = new GIFPlayerView;
    broken->setFixedHeight(130);
    layer(broken)->setCornerRadius(14);
    layer(broken)->setMasksToBounds(true);
    // Feeds in plain text on purpose, to show what the player displays when the data is not a GIF.
    broken->play(QByteArray("these bytes are no picture"), GIFPlayerView::PlaybackMode::infinite());
    errorColumn->addWidget(broken);
    row->addLayout(errorColumn);
    page->column()->addLayout(row);
    page->finish();
    return page;
}

QWidget* animationPage() {
    auto* page = new ScrollPage;
    page->column()->addWidget(sectionTitle("Vector animation"));
    auto* box = new QVBoxLayout;
    box->setContentsMargins(16, 16, 16, 16);
    auto animation = ZenopAnimation::fromData(QByteArray(pulseAnimation, sizeof pulseAnimation - 1), true);
    // Parsing can fail, and then the view gets a null animation instead of the result being
    // dereferenced while empty. The data again excludes the literal's closing zero byte.
    auto* view = new ZenopAnimationView(animation ? *animation : nullptr);
    view->setFixedHeight(240);
    box->addWidget(view);
    view->startAnimating();
    box->addWidget(text("Plays in a loop on the platform clock; its frame timer stops when it does.",
                        zenopFont(13, FontWeight::regular), zenopGrey8()));
    page->column()->addWidget(card(box));
    page->finish();
    return page;
}

/// Settings in an inset-grouped table: recycled rows sized by their text, with accessory marks.
class SettingsList : public TableView, public TableViewDataSource, public TableViewDelegate {
public:
    // The table is its own data source and delegate. The factories are registered before the
    // source is set, because from then on the table can ask for rows. sections_ has its contents
    // by this point, as member initialisers run before the constructor's body.
    SettingsList() : TableView(nullptr, TableViewStyle::insetGrouped) {
        // Builds an empty row that is reused for different settings. cellForRowAt() finds the
        // labels by position, so the title has to be added before the detail, and another label in
        // front of them would shift both.
        registerCellClass("Setting", [] {
            auto* cell = new TableViewCell;
            auto* row = new QHBoxLayout(cell->contentView());
            row->setContentsMargins(16, 12, 12, 12);
            row->setSpacing(12);
            auto* names = new QVBoxLayout;
            names->setSpacing(2);
            names->addWidget(text({}, zenopFont(16, FontWeight::regular), zenopBlack()));
            names->addWidget(text({}, zenopFont(13, FontWeight::regular), zenopGrey8()));
            row->addLayout(names, 1);
            return cell;
        });
        registerHeaderFooterClass("Header", [] {
            auto* header = new TableViewHeaderFooterView;
            auto* row = new QHBoxLayout(header->contentView());
            row->setContentsMargins(20, 18, 20, 6);
            row->addWidget(text({}, zenopFont(13, FontWeight::medium), zenopGrey8()));
            return header;
        });
        setBackgroundColor(ColorPalette::current().pageColor());
        setSeparatorColor(zenopGrey7());
        setDataSource(this);
        setDelegate(this);
        // Row 1 of section 0 is "Default account", the one with the check mark. The selection
        // needs the rows, so it comes after the data source is set.
        selectRow(IndexPath::forRow(1, 0), false, TableViewScrollPosition::none);
    }

    int numberOfSections(TableView&) override { return static_cast<int>(sections_.size()); }
    // The section is used as an index without a check; it has to stay below what
    // numberOfSections() returns.
    int numberOfRowsInSection(TableView&, int section) override {
        return static_cast<int>(sections_[section].rows.size());
    }
    // The cell may have shown another row before, so text, visibility and accessory are all set
    // anew. Leaving one out under some condition would let the earlier row's value show through.
    TableViewCell* cellForRowAt(TableView& table, IndexPath indexPath) override {
        // The cast relies on the factory registered as "Setting" returning a TableViewCell; the
        // name has to be the same in both places.
        auto* cell = static_cast<TableViewCell*>(table.dequeueReusableCell("Setting", indexPath));
        const auto& [title, detail, accessory] = sections_[indexPath.section].rows[indexPath.row()];
        const auto labels = cell->contentView()->findChildren<QLabel*>();
        labels[0]->setText(title);
        labels[1]->setText(detail);
        // A layout gives no room to a hidden label, so a row without a detail shrinks to one line.
        // The call also brings the label back when a recycled cell needs it again.
        labels[1]->setVisible(!detail.isEmpty());
        cell->setAccessoryType(accessory);
        return cell;
    }
    TableViewHeaderFooterView* viewForHeaderInSection(TableView& table, int section) override {
        auto* header = static_cast<TableViewHeaderFooterView*>(table.dequeueReusableHeaderFooterView("Header"));
        // Takes the first label found, which is enough as the "Header" factory adds just one.
        header->contentView()->findChild<QLabel*>()->setText(sections_[section].title.toUpper());
        return header;
    }
    // Leaves the height to the table, which derives it from the header's content, so the margins
    // set in the factory count.
    std::optional<double> heightForHeaderInSection(TableView&, int) override { return automaticDimension; }

private:
    struct Section {
        QString title;
        std::vector<std::tuple<QString, QString, TableViewCellAccessoryType>> rows;
    };
    // To add a setting, add a row here: the counts and the cells are derived from this list. Only
    // the initial selection in the constructor refers to a fixed position.
    std::vector<Section> sections_ = {
        {"Payments",
         {{"Pay at the checkout", "Hold the phone against the beacon", TableViewCellAccessoryType::disclosureIndicator},
          {"Default account", "Everyday account · CHF", TableViewCellAccessoryType::checkmark},
          {"Savings", "", TableViewCellAccessoryType::none}}},
        {"Notifications",
         {{"Payments and requests", "", TableViewCellAccessoryType::disclosureIndicator},
          {"Offers and challenges",
           "A longer explanation that wraps onto a second line, so that the row grows with its text",
           TableViewCellAccessoryType::detailButton}}},
    };
};

// Returned as it is, not inside a ScrollPage, because the table does its own scrolling.
QWidget* listPage() {
    return new SettingsList;
}

}  // namespace

// Replaces the palette for the whole program. Pages built earlier keep the colours they copied, so
// call it before the first page is made.
void installBrand() {
    ColorPalette::setShared(std::make_shared<ColorPalette>(std::make_shared<MeridianBrand>()));
}

// Holds pointers to the factories, so calling this builds no widgets. The fourth value is given
// for a few pages only; the others take the default in Page.
std::vector<Page> pages() {
    std::vector<Page> all{
        {"colours", "Colours and type", coloursPage},
        {"buttons", "Buttons", buttonsPage},
        {"labels", "Labels and avatars", labelsPage},
        {"snackbar", "Snack bar", snackBarPage},
        {"navigation", "Bottom navigation", bottomNavigationPage},
        {"paging", "Paging", pagingPage, 0.5},
        {"challenges", "Challenges", challengesPage},
        {"gif", "GIF player", gifPage, 1.6},
        {"animation", "Animation", animationPage, 0.7},
        {"list", "Table", listPage},
    };
    // The form pages follow the ones above in the order formPages() returns them.
    auto forms = formPages();
    all.insert(all.end(), forms.begin(), forms.end());
    return all;
}

}  // namespace gallery
