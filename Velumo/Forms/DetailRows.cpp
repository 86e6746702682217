/*
 * Implements form rows that show text, icons, links, warnings and a switch, as pairs of an item
 * that holds the data and a cell that draws it. A cell builds its labels and layout once in its
 * constructor; `configure` hands the item to the base class first and then writes the item's
 * values into those widgets. Values that can change on a visible row, such as an icon, an error
 * message or the state of a switch, arrive through observers started in `configure`, whose
 * callbacks hold guarded pointers to the cell. Cells are reused, so a value an item lacks has to
 * hide or reset its widget. In the other direction, a tap on the switch is written to the item
 * before the item's handler runs.
 */
#include <Velumo/Forms/DetailRows.h>

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>

#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Localization.h>

namespace velumo {

namespace {

ObservablePointer<bool> alwaysEnabled() {
    return Observable<bool>::make(true);
}

// `lines` turns wrapping on or off and nothing more: 1 keeps a single line, another value wraps
// without a limit. Plain text is forced because QLabel would otherwise guess the format and could
// render a title as markup.
QLabel* label(QWidget* parent, int lines = 1) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(lines != 1);
    return label;
}

// Edits a copy of the label's palette, so its other colours are kept. A colour from a style sheet
// would win over the palette, so this does not suit the checkmark below.
void apply(QLabel* label, const TextAppearance& appearance) {
    label->setFont(appearance.font);
    auto palette = label->palette();
    palette.setColor(QPalette::WindowText, appearance.textColor);
    label->setPalette(palette);
}

// A missing value gives a null string, which a label shows as empty. Callers can therefore set the
// text without a test and decide on visibility separately.
QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QString();
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

QLabel* checkmark(QWidget* parent) {
    auto* mark = new QLabel(QString::fromUtf8("\u2713"), parent);
    mark->setObjectName("checkmark");
    mark->setStyleSheet("color: rgb(0, 122, 255); font-size: 18px;");
    return mark;
}

}  // namespace

// In these initialisers the name inside the brackets is the parameter and the one outside is the
// member, so the values are moved out of the parameters. A body added here would see the
// moved-from parameters under the same names and would need `this->` to reach the members.
DetailedFormItem::DetailedFormItem(std::string title, TextAppearance titleAppearance, std::string text,
                                   TextAppearance textAppearance, std::optional<QImage> warningImage,
                                   std::optional<std::string> warningText, TextAppearance warningTextAppearance,
                                   TableViewCellAccessoryType accessoryType,
                                   std::optional<std::string> accessibilityIdentifier,
                                   std::optional<QImage> actionImage, std::function<void()> actionHandler,
                                   std::optional<std::string> actionAccessibilityLabel,
                                   CellSelectionBehaviour selectionBehaviour, SelectionHandler selectionHandler)
    : FormItem(alwaysEnabled(), false, accessoryType, selectionBehaviour, std::move(selectionHandler)),
      title(std::move(title)),
      titleAppearance(std::move(titleAppearance)),
      text(std::move(text)),
      textAppearance(std::move(textAppearance)),
      warningImage(std::move(warningImage)),
      warningText(std::move(warningText)),
      warningTextAppearance(std::move(warningTextAppearance)),
      accessibilityIdentifier(std::move(accessibilityIdentifier)),
      actionImage(std::move(actionImage)),
      actionHandler(std::move(actionHandler)),
      actionAccessibilityLabel(std::move(actionAccessibilityLabel)) {}

// The error message is the live value here: the caller can change its observable while the row is
// shown. Title, text and line limit are read when a cell is configured.
RightDetailFormItem::RightDetailFormItem(std::string title, TextAppearance titleAppearance, std::string text,
                                         TextAppearance textAppearance,
                                         ObservablePointer<std::optional<std::string>> errorMessage,
                                         TextAppearance errorAppearance, bool hasAsterisk, int numberOfLines,
                                         TableViewCellAccessoryType accessoryType,
                                         std::optional<std::string> accessibilityIdentifier,
                                         SelectionHandler selectionHandler)
    : FormItem(alwaysEnabled(), false, accessoryType, CellSelectionBehaviour::deselect, std::move(selectionHandler)),
      title(std::move(title)),
      titleAppearance(std::move(titleAppearance)),
      text(std::move(text)),
      textAppearance(std::move(textAppearance)),
      errorMessage(std::move(errorMessage)),
      errorAppearance(std::move(errorAppearance)),
      hasAsterisk(hasAsterisk),
      numberOfLines(numberOfLines),
      accessibilityIdentifier(std::move(accessibilityIdentifier)) {}

// The icon comes as a plain value and is wrapped in an observable that the item creates, while
// `info` is the caller's own observable. The cell follows both, so either can change on a visible
// row.
MenuFormItem::MenuFormItem(std::string title, TextAppearance titleAppearance,
                           ObservablePointer<std::optional<std::string>> info, TextAppearance infoAppearance,
                           std::optional<QImage> iconImage, ContentMode imageContentMode,
                           TableViewCellAccessoryType accessoryType, std::optional<std::string> accessibilityIdentifier,
                           std::function<void(MenuFormItem&)> configurationHandler, SelectionHandler selectionHandler)
    : FormItem(alwaysEnabled(), false, accessoryType, CellSelectionBehaviour::deselect, std::move(selectionHandler)),
      title(std::move(title)),
      titleAppearance(std::move(titleAppearance)),
      info(std::move(info)),
      infoAppearance(std::move(infoAppearance)),
      iconImage(Observable<std::optional<QImage>>::make(std::move(iconImage))),
      imageContentMode(imageContentMode),
      accessibilityIdentifier(std::move(accessibilityIdentifier)),
      configurationHandler(std::move(configurationHandler)) {}

RichMenuFormItem::RichMenuFormItem(std::string title, std::optional<std::string> subtitle,
                                   std::optional<QColor> subtitleColor, std::optional<QImage> iconImage,
                                   std::optional<std::string> accessibilityIdentifier,
                                   std::function<void(RichMenuFormItem&)> configurationHandler,
                                   SelectionHandler selectionHandler)
    : FormItem(alwaysEnabled(), false, TableViewCellAccessoryType::disclosureIndicator, CellSelectionBehaviour::none,
               std::move(selectionHandler)),
      title(std::move(title)),
      subtitle(std::move(subtitle)),
      subtitleColor(subtitleColor),
      iconImage(Observable<std::optional<QImage>>::make(std::move(iconImage))),
      accessibilityIdentifier(std::move(accessibilityIdentifier)),
      configurationHandler(std::move(configurationHandler)) {}

// The caller's observable drives the enabling, which the cell turns into the colour of the title.
LinkFormItem::LinkFormItem(std::string title, TextAlignment titleAlignment, ObservablePointer<bool> isEnabled,
                           SelectionHandler selectionHandler)
    : FormItem(std::move(isEnabled), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::deselect,
               std::move(selectionHandler)),
      title(std::move(title)),
      titleAlignment(titleAlignment) {}

// The checkmark is a plain value that the cell reads in `configure`, so a change to it does not
// show until the cell is configured again.
VerticalSubtitleFormItem::VerticalSubtitleFormItem(std::string title, TextAppearance titleAppearance,
                                                   std::string subtitle, TextAppearance subtitleAppearance,
                                                   QColor backgroundColor, bool isCheckmarkVisible,
                                                   ObservablePointer<bool> isEnabled,
                                                   TableViewCellAccessoryType accessoryType,
                                                   SelectionHandler selectionHandler)
    : FormItem(std::move(isEnabled), false, accessoryType, CellSelectionBehaviour::deselect,
               std::move(selectionHandler)),
      title(std::move(title)),
      titleAppearance(std::move(titleAppearance)),
      subtitle(std::move(subtitle)),
      subtitleAppearance(std::move(subtitleAppearance)),
      backgroundColor(backgroundColor),
      isCheckmarkVisible(isCheckmarkVisible) {}

// `isOn` starts from the given value and then works in both directions: code that sets it moves
// the switch, and a tap on the switch writes to it. `isToggleEnabled` is not observed and takes
// effect at the next `configure`.
TogglableFormItem::TogglableFormItem(std::string title, std::optional<std::string> subtitle, EdgeInsets insets,
                                     bool isOn, bool isToggleEnabled, bool isSeparatorHidden,
                                     ValueChangeHandler valueChangeHandler)
    : FormItem(alwaysEnabled(), isSeparatorHidden, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      title(std::move(title)),
      subtitle(std::move(subtitle)),
      insets(insets),
      isOn(Observable<bool>::make(isOn)),
      isToggleEnabled(isToggleEnabled),
      valueChangeHandler(std::move(valueChangeHandler)) {}

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    // A tap flips it without taking the focus: the field being edited goes on.
    setFocusPolicy(Qt::TabFocus);
    // QAbstractButton ignores `setChecked` on a button that is not checkable, so `setOn` depends
    // on this.
    setCheckable(true);
    setFixedSize(sizeHint());
    setAccessibleDescription("switch");
}

// The checked state changes at once and the knob follows: during a slide `isChecked` already gives
// the new value while `knob_`, which runs from 0 for off to 1 for on, is still in between.
// `onValueChanged` is not called from here, so an observer can set the switch without the change
// being reported back as a tap.
void ToggleSwitch::setOn(bool on, bool animated) {
    setChecked(on);
    if (!animated) {
        // A slide still running would go on writing `knob_` and pull it away from the end position
        // set here.
        Animation::cancel(this, "knob");
        knob_ = on ? 1 : 0;
        update();
        return;
    }
    QPointer<ToggleSwitch> self = this;
    // Starting from the knob's present place avoids a jump when a slide is reversed halfway. From
    // 0.6 towards off, progress 0.5 gives 0.6 + (0 - 0.6) * 0.5 = 0.3.
    double from = knob_;
    Animation::run(this, "knob", {platform::Seconds(0.2)}, [self, from, on](double progress) {
        if (!self) return;
        self->knob_ = from + ((on ? 1 : 0) - from) * progress;
        self->update();
    });
}

// QAbstractButton calls this when the user clicks the button, which makes it the path on which a
// change is reported. The state is set first because the callback reads it back from the switch.
void ToggleSwitch::nextCheckState() {
    setOn(!isChecked(), true);
    if (onValueChanged) onValueChanged();
}

// Draws from `knob_` and not from the checked state, so that the track's colour and the knob move
// together through a slide.
void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = isEnabled() ? QColor(52, 199, 89) : QColor(52, 199, 89, 110);
    QColor off(233, 233, 234);
    // A linear blend of each channel, alpha included: t = 0 gives `a` and t = 1 gives `b`. A
    // disabled switch thus goes from the solid off colour to the half transparent green.
    auto mix = [](QColor a, QColor b, double t) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(off, track, knob_));
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    painter.setBrush(Qt::white);
    double diameter = height() - 4;
    // The knob keeps 2 pixels clear of the edges. On a switch of 50 by 30 the diameter is 26 and
    // the left edge runs from 2 to 2 + (50 - 26 - 4) = 22, so the knob ends at 48.
    painter.drawEllipse(QRectF(2 + knob_ * (width() - diameter - 4), 2, diameter, diameter));
}

DetailedFormItemCell::DetailedFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      titleLabel_(label(contentView())),
      subtitleTextView_(label(contentView(), 0)),
      warningStackView_(new QWidget(contentView())),
      warningImageView_(new ImageView(warningStackView_)),
      warningLabel_(label(warningStackView_, 0)),
      actionButton_(new Button(contentView())) {
    // Icon and text sit in a widget of their own, so that `configure` can take the whole warning
    // line out of the column at once.
    auto* warning = new QHBoxLayout(warningStackView_);
    warning->setContentsMargins(0, 0, 0, 0);
    warningImageView_->setFixedSize(16, 16);
    warningImageView_->setTintColor(QColor(255, 149, 0));
    warningImageView_->setContentMode(ContentMode::scaleAspectFit);
    warning->addWidget(warningImageView_);
    warning->addWidget(warningLabel_, 1);
    auto* texts = new QVBoxLayout();
    texts->addWidget(titleLabel_);
    texts->addWidget(subtitleTextView_);
    // Sets the order in which a screen reader goes through these views. The warning text comes
    // before its icon, though the icon stands first on screen.
    setAccessibilityElements(this, {titleLabel_, subtitleTextView_, warningLabel_, warningImageView_});
    texts->addWidget(warningStackView_);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addLayout(texts, 1);
    layout->addWidget(actionButton_);
    actionButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionButtonTapped(); });
}

// Writes the widgets whether or not the item has a value for them, since the cell may still hold
// an earlier row. Visibility follows the presence of an optional and not its content: a warning
// text that is present but empty still shows its label.
void DetailedFormItemCell::configure(const std::shared_ptr<DetailedFormItem>& item) {
    FormTableViewCell::configure(item);
    setObjectName(text(item->accessibilityIdentifier));
    apply(titleLabel_, item->titleAppearance);
    titleLabel_->setText(text(item->title));
    apply(subtitleTextView_, item->textAppearance);
    subtitleTextView_->setText(text(item->text));
    apply(warningLabel_, item->warningTextAppearance);
    warningLabel_->setText(text(item->warningText));
    warningLabel_->setVisible(item->warningText.has_value());
    warningImageView_->setImage(item->warningImage.value_or(QImage()));
    warningImageView_->setVisible(item->warningImage.has_value());
    // The button shows an image alone, so the accessible name set below is what a screen reader
    // can speak.
    actionButton_->setTitle(std::nullopt, ControlState::normal);
    actionButton_->setImage(item->actionImage.value_or(QImage()), ControlState::normal);
    actionButton_->setVisible(item->actionImage.has_value());
    actionButton_->setAccessibleName(text(item->actionAccessibilityLabel));
    actionButton_->setObjectName(text(item->actionAccessibilityLabel));
    // With neither text nor icon the container is hidden too, otherwise the column would keep its
    // spacing for an empty line.
    warningStackView_->setVisible(item->warningText || item->warningImage);
    updateGeometry();
}

// Does nothing without an item or without a handler. The handler is copied first, so it stays
// alive while it runs even if it causes this cell to be configured anew.
void DetailedFormItemCell::actionButtonTapped() {
    auto item = formItem();
    if (item && item->actionHandler) {
        auto handler = item->actionHandler;
        handler();
    }
}

// QLabel holds the text as shown and `fullText_` holds the source. Text has to come in through
// `setFullText`, because anything given to `setText` directly is replaced at the next `fit`.
LineLimitedLabel::LineLimitedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void LineLimitedLabel::setFullText(const QString& text) {
    fullText_ = text;
    // A reader speaks the whole text, not the lines that fit.
    setAccessibleName(text);
    fit();
    updateGeometry();
}

// 0 means no limit, and negative numbers are raised to 0. The cut is made from the full text each
// time, so a higher limit brings back words that were hidden before.
void LineLimitedLabel::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(0, lines);
    fit();
    updateGeometry();
}

// Works out the text for a given width without touching the label, so that `heightForWidth` can
// ask about widths the label does not have. Without a limit, a positive width or any text there is
// nothing to cut, and the full text is returned.
QString LineLimitedLabel::shownText(int width) const {
    if (numberOfLines_ == 0 || width <= 0 || fullText_.isEmpty()) return fullText_;
    // The lines as the label would break them; those past the limit go into an ellipsis on the last one kept.
    QString text = fullText_;
    // QTextLayout breaks at the line separator character and not at a newline. One character
    // replaces one, so positions reported by the layout stay valid in `text`.
    text.replace('\n', QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    // A word longer than the width is broken inside; at word boundaries alone it would run past
    // the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    int restStart = -1;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last allowed line is not taken as laid out: its start is noted and all that follows
        // is handled as one piece. With a limit of 3, two lines are collected and the third begins
        // the rest; with a limit of 1 the rest is the whole text.
        if (lines.size() == numberOfLines_ - 1) {
            restStart = line.textStart();
            break;
        }
        // A line's range includes the separator or the spaces that ended it. They are dropped,
        // since the join below puts a newline there.
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    // The text ran out before the last allowed line was reached, so nothing has to be shortened.
    if (restStart < 0) return lines.join('\n');
    // Eliding works on a single line, so breaks in the rest become spaces and runs of spaces
    // shrink to one. A rest that fits the width comes back without an ellipsis.
    QString rest = text.mid(restStart).replace(QChar::LineSeparator, ' ').simplified();
    lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
    return lines.join('\n');
}

// Setting text makes QLabel ask for a new layout. Since resizing the label leads here, an
// unchanged text is not set again, or a resize could set off another needless layout pass.
void LineLimitedLabel::fit() {
    auto shown = shownText(contentsRect().width());
    if (text() != shown) QLabel::setText(shown);
}

QSize LineLimitedLabel::sizeHint() const {
    auto hint = QLabel::sizeHint();
    if (numberOfLines_ == 0) return hint;
    // As wide as the whole text on one line, as high as the lines it may take at that width.
    int width = fontMetrics().horizontalAdvance(QString(fullText_).replace('\n', ' ')) + 1;
    return QSize(width, heightForWidth(width));
}

// Lets a layout squeeze a limited label to the width of three ellipsis characters, or less when
// the whole text is narrower, and to the height of one line. The cut then follows from the resize.
QSize LineLimitedLabel::minimumSizeHint() const {
    if (numberOfLines_ == 0) return QLabel::minimumSizeHint();
    return QSize(std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QString(3, QChar(0x2026)))),
                 fontMetrics().height());
}

// Measures the text as it would be cut at `width` and not the text now on display, because a
// layout asks about a width before applying it. An empty text takes no height. The rectangle's
// large height leaves the result to depend on the width and the text.
int LineLimitedLabel::heightForWidth(int width) const {
    if (numberOfLines_ == 0) return QLabel::heightForWidth(width);
    auto shown = shownText(width);
    if (shown.isEmpty()) return 0;
    return fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | int(alignment()), shown).height();
}

// A new width moves the line breaks, so the text is cut again from the full one, and widening the
// label brings words back.
void LineLimitedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

RightDetailFormItemCell::RightDetailFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      titleLabel_(label(contentView(), 0)),
      asteriskLabel_(label(contentView())),
      valueLabel_(new LineLimitedLabel(contentView())),
      errorLabel_(label(contentView(), 0)),
      stackView_(new QHBoxLayout()) {
    asteriskLabel_->setText("*");
    errorLabel_->setObjectName("errorLabel");
    setAccessibilityElements(this, {titleLabel_, asteriskLabel_, valueLabel_, errorLabel_});
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(16, 11, 16, 11);
    stackView_->addWidget(titleLabel_);
    stackView_->addWidget(asteriskLabel_);
    stackView_->addStretch();
    // The stretch of 1 gives the value the spare width of the line, and the right alignment below
    // then puts its text at the far end.
    stackView_->addWidget(valueLabel_, 1);
    valueLabel_->setAlignment(Qt::AlignRight);
    layout->addLayout(stackView_);
    layout->addWidget(errorLabel_);
}

// Works on widgets that are already in `stackView_`, so it has to run after the constructor has
// added them; the layout ignores widgets it does not hold.
void RightDetailFormItemCell::align(bool centred) {
    centred_ = centred;
    auto vertical = centred ? Qt::AlignVCenter : Qt::AlignTop;
    for (QLabel* widget : {titleLabel_, asteriskLabel_, static_cast<QLabel*>(valueLabel_)})
        stackView_->setAlignment(widget, vertical);
}

void RightDetailFormItemCell::configure(const std::shared_ptr<RightDetailFormItem>& item) {
    FormTableViewCell::configure(item);
    setObjectName(text(item->accessibilityIdentifier));
    apply(titleLabel_, item->titleAppearance);
    titleLabel_->setText(text(item->title));
    // The font goes in before the text, because `setFullText` measures with the label's current
    // font.
    apply(valueLabel_, item->textAppearance);
    valueLabel_->setFullText(text(item->text));
    valueLabel_->setNumberOfLines(item->numberOfLines);
    apply(errorLabel_, item->errorAppearance);
    asteriskLabel_->setVisible(item->hasAsterisk);
    // A value with a line limit is centred against its title. One without a limit, where the
    // number is 0, is aligned to the top together with the title.
    bool baseCentred = item->numberOfLines != 0;
    align(baseCentred);
    auto margins = contentView()->layout()->contentsMargins();
    // Written in both cases, as a reused cell may come from a row with the other kind of
    // accessory: 16 without one, 4 with one.
    margins.setRight(item->accessoryType() == TableViewCellAccessoryType::none ? 16 : 4);
    contentView()->layout()->setContentsMargins(margins);
    QPointer<RightDetailFormItemCell> cell = this;
    // The outer optional tells "nothing received yet" from "received, and there is no error". The
    // first value therefore gets through even when it is empty, and hides the label. For none,
    // none, "Required", "Required" the cell is redrawn at the first and the third. The state is
    // made anew for each `configure`, so a new row does not compare with the last one's message.
    auto last = std::make_shared<std::optional<std::optional<std::string>>>();
    observe(item->errorMessage, true, [cell, baseCentred, last](const std::optional<std::string>& message) {
        // Only a change of the message redraws.
        if (!cell || (*last && **last == message)) return;
        *last = message;
        // While a message is shown the upper line is centred whatever its limit; when the message
        // goes, the row's own alignment returns.
        cell->align(message ? true : baseCentred);
        cell->errorLabel_->setText(text(message));
        cell->errorLabel_->setVisible(message.has_value());
        cell->updateGeometry();
        // Showing or hiding the error changes the row's height, which the table has to learn from
        // its delegate. A cell without a delegate skips this.
        if (auto* delegate = cell->delegate()) delegate->updateHeight(*cell);
    });
}

MenuFormItemCell::MenuFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      iconImageView_(new ImageView(contentView())),
      titleLabel_(label(contentView())),
      infoLabel_(label(contentView())) {
    // The row is read as one button, so its labels have to be combined into a single spoken name,
    // which `rebuildAccessibilityLabel` does.
    setIsAccessibilityElement(this, true);
    setAccessibilityTraits(this, AccessibilityTrait::button);
    iconImageView_->setFixedSize(28, 28);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(iconImageView_);
    layout->addWidget(titleLabel_, 1);
    layout->addWidget(infoLabel_);
    setMinimumHeight(44);
}

void MenuFormItemCell::configure(const std::shared_ptr<MenuFormItem>& item) {
    FormTableViewCell::configure(item);
    apply(titleLabel_, item->titleAppearance);
    apply(infoLabel_, item->infoAppearance);
    iconImageView_->setContentMode(item->imageContentMode);
    // Runs before the title is read and the observers start, so a title or icon that the handler
    // sets on the item shows in this same pass. The appearances and the content mode have been
    // read by then.
    if (auto handler = item->configurationHandler) handler(*item);
    titleLabel_->setText(text(item->title));
    QPointer<MenuFormItemCell> cell = this;
    observe(item->iconImage, true, [cell](const std::optional<QImage>& image) {
        if (!cell) return;
        cell->iconImageView_->setImage(image.value_or(QImage()));
        cell->iconImageView_->setVisible(image.has_value());
    });
    // The info label is filled here and not in the body of `configure`. The spoken name contains
    // the info, so it is rebuilt with each new value; the title is already in its label at this
    // point.
    observe(item->info, true, [cell](const std::optional<std::string>& info) {
        if (!cell) return;
        cell->infoLabel_->setText(text(info));
        cell->infoLabel_->setVisible(info.has_value());
        cell->rebuildAccessibilityLabel();
    });
    // Gives the row a name with the new title even if the info observer has not delivered a value.
    rebuildAccessibilityLabel();
    setObjectName(text(item->accessibilityIdentifier));
}

// Reads the labels and not the item, so it has to follow any change to them. Empty parts are left
// out: "Language" and "English" give "Language: English", while a title alone gives "Language"
// without a colon.
void MenuFormItemCell::rebuildAccessibilityLabel() {
    QStringList parts;
    for (auto* label : {titleLabel_, infoLabel_}) {
        if (!label->text().isEmpty()) parts << label->text();
    }
    setAccessibleName(parts.join(": "));
}

// Undoes what a row without an icon leaves behind, since its observer hides the image view. The
// name used to find the row is cleared as well, so that a waiting cell does not answer to it.
void MenuFormItemCell::prepareForReuse() {
    titleLabel_->clear();
    iconImageView_->setImage(QImage());
    iconImageView_->show();
    setObjectName({});
    FormTableViewCell::prepareForReuse();
}

RichMenuFormItemCell::RichMenuFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      iconImageView_(new ImageView(contentView())),
      titleLabel_(label(contentView())),
      subtitleLabel_(label(contentView())) {
    requireColorPalette();
    setIsAccessibilityElement(this, true);
    setAccessibilityTraits(this, AccessibilityTrait::button);
    iconImageView_->setFixedSize(32, 32);
    apply(titleLabel_, {zenopRegularFont(16), zenopBlack()});
    apply(subtitleLabel_, {zenopLightFont(12), zenopBlack()});
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(titleLabel_);
    texts->addWidget(subtitleLabel_);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(iconImageView_);
    layout->addLayout(texts, 1);
}

void RichMenuFormItemCell::configure(const std::shared_ptr<RichMenuFormItem>& item) {
    FormTableViewCell::configure(item);
    // Runs ahead of the reads below, so title, subtitle, colour and icon are taken as the handler
    // leaves them.
    if (auto handler = item->configurationHandler) handler(*item);
    titleLabel_->setText(text(item->title));
    subtitleLabel_->setText(text(item->subtitle));
    subtitleLabel_->setVisible(item->subtitle.has_value());
    // Keeps the label's font and changes its colour alone. The fallback to black matters on a
    // reused cell, which would otherwise keep the previous row's tint.
    apply(subtitleLabel_, {subtitleLabel_->font(), item->subtitleColor.value_or(zenopBlack())});
    QPointer<RichMenuFormItemCell> cell = this;
    observe(item->iconImage, true, [cell](const std::optional<QImage>& image) {
        if (!cell) return;
        cell->iconImageView_->setImage(image.value_or(QImage()));
        cell->iconImageView_->setVisible(image.has_value());
    });
    setAccessibleName(text(item->title));
    setObjectName(text(item->accessibilityIdentifier));
}

// Resets the tint and the icon's visibility, the two things that a row can leave behind without
// any text or image to show for it. The base class's part runs last, once the widgets are reset.
void RichMenuFormItemCell::prepareForReuse() {
    titleLabel_->clear();
    iconImageView_->setImage(QImage());
    iconImageView_->show();
    apply(subtitleLabel_, {subtitleLabel_->font(), zenopBlack()});
    FormTableViewCell::prepareForReuse();
}

LinkFormItemCell::LinkFormItemCell(QWidget* parent) : FormTableViewCell(parent), titleLabel_(label(contentView(), 0)) {
    setIsAccessibilityElement(this, true);
    setAccessibilityTraits(this, AccessibilityTrait::link);
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(titleLabel_);
}

// Font and colour are not set here but by the observer below, so the look of the title follows the
// item's enabling for as long as the row is shown.
void LinkFormItemCell::configure(const std::shared_ptr<LinkFormItem>& item) {
    FormTableViewCell::configure(item);
    titleLabel_->setText(text(item->title));
    titleLabel_->setAlignment(horizontalAlignment(item->titleAlignment));
    setAccessibleName(text(item->title));
    QPointer<LinkFormItemCell> cell = this;
    observe(item->isEnabled(), true, [cell](bool enabled) {
        if (!cell) return;
        // The brand colour is looked up when a value arrives and not kept in the cell, so each
        // change of enabling uses the palette current at that moment.
        apply(cell->titleLabel_, {zenopRegularFont(16),
                                  enabled ? ColorPalette::current().brandColors()->brandInteractive() : zenopGrey2()});
    });
}

void LinkFormItemCell::prepareForReuse() {
    titleLabel_->clear();
    FormTableViewCell::prepareForReuse();
}

VerticalSubtitleFormItemCell::VerticalSubtitleFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      titleLabel_(label(contentView(), 0)),
      subtitleLabel_(label(contentView(), 0)),
      checkmarkImageView_(checkmark(contentView())) {
    // A table row is read as one element, under the label that configuring gives it.
    setIsAccessibilityElement(this, true);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(titleLabel_);
    texts->addWidget(subtitleLabel_);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addLayout(texts, 1);
    layout->addWidget(checkmarkImageView_);
}

// The spoken name puts its parts on separate lines: title, subtitle and, for a row with a
// checkmark, a localised text that stands for the mark, which a reader of this single element
// would otherwise miss.
void VerticalSubtitleFormItemCell::configure(const std::shared_ptr<VerticalSubtitleFormItem>& item) {
    FormTableViewCell::configure(item);
    auto label = text(item->title) + "\n" + text(item->subtitle);
    if (item->isCheckmarkVisible) label += "\n" + ZNLocalizedString(accessibilityDefaultTextKey);
    setAccessibleName(label);
    apply(titleLabel_, item->titleAppearance);
    titleLabel_->setText(text(item->title));
    apply(subtitleLabel_, item->subtitleAppearance);
    subtitleLabel_->setText(text(item->subtitle));
    checkmarkImageView_->setVisible(item->isCheckmarkVisible);
    setBackgroundColor(item->backgroundColor);
    // The item's colour is set on the cell, and the content view lies over it. Left opaque, the
    // content view would cover that colour.
    contentView()->setBackgroundColor(Qt::transparent);
}

TogglableFormItemCell::TogglableFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      titleLabel_(label(contentView(), 0)),
      subtitleLabel_(label(contentView(), 0)),
      toggleSwitch_(new ToggleSwitch(contentView())) {
    requireColorPalette();
    setSelectionStyle(TableViewCellSelectionStyle::none);
    // The cell is no single element until a row is configured; `rebuildAccessibility` turns this
    // on once there is an item to name it after.
    setIsAccessibilityElement(this, false);
    apply(titleLabel_, {zenopRegularFont(16), zenopBlack()});
    apply(subtitleLabel_, {zenopRegularFont(12), zenopBlack()});
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(titleLabel_);
    texts->addWidget(subtitleLabel_);
    auto* layout = new QHBoxLayout(contentView());
    layout->addLayout(texts, 1);
    layout->addWidget(toggleSwitch_);
    // `onValueChanged` fires for the user's taps and not for `setOn`, so the writes from the
    // observer in `configure` do not come back through here.
    toggleSwitch_->onValueChanged = [this] { toggleSwitchValueChanged(); };
}

void TogglableFormItemCell::configure(const std::shared_ptr<TogglableFormItem>& item) {
    FormTableViewCell::configure(item);
    titleLabel_->setText(text(item->title));
    subtitleLabel_->setText(text(item->subtitle));
    // Stricter than the rich menu row: a subtitle that is present but empty is hidden too.
    subtitleLabel_->setVisible(item->subtitle && !item->subtitle->empty());
    // Set before the observer starts, because `rebuildAccessibility` reads the switch's enabling
    // to choose the traits.
    toggleSwitch_->setEnabled(item->isToggleEnabled);
    // The left, top and bottom margins come from the item, while the right one, next to the
    // switch, is fixed at 16.
    contentView()->layout()->setContentsMargins(int(item->insets.left), int(item->insets.top), 16,
                                                int(item->insets.bottom));
    QPointer<TogglableFormItemCell> cell = this;
    // Follows changes made by code as well as those written by a tap. After a tap the switch
    // already has the value, so `setOn` leaves the checked state alone and the knob just heads for
    // the same end.
    observe(item->isOn, true, [cell](bool on) {
        if (!cell) return;
        cell->toggleSwitch_->setOn(on, true);
        cell->rebuildAccessibility();
    });
}

// The way from the user to the data. The local `item` is used throughout, so the value and the
// handler belong to the same row even if the handler changes what the cell shows.
void TogglableFormItemCell::toggleSwitchValueChanged() {
    auto item = formItem();
    if (!item) return;
    bool on = toggleSwitch_->isOn();
    // Stored before the handler runs, so a handler that reads the item finds the same value as its
    // `on` argument.
    item->isOn->setValue(on);
    if (auto handler = item->valueChangeHandler) handler(*item, on);
    // The handler may have altered the item, for instance its title, so the spoken text is rebuilt
    // after it.
    rebuildAccessibility();
}

// Takes the texts from the item but the state and the enabling from the switch, so the switch has
// to be up to date before this is called. Without an item it leaves the cell as it is.
void TogglableFormItemCell::rebuildAccessibility() {
    auto item = formItem();
    if (!item) return;
    auto label = text(item->title);
    if (item->subtitle) label += "\n" + text(item->subtitle);
    setAccessibleName(label);
    // Spoken as the switch is: a button, dimmed while the switch is off limits, with its state as the value.
    setIsAccessibilityElement(this, true);
    setAccessibilityTraits(this, toggleSwitch_->isEnabled()
                                     ? AccessibilityTrait::button
                                     : AccessibilityTrait::button | AccessibilityTrait::notEnabled);
    setAccessibilityValue(
        this, ZNLocalizedString(toggleSwitch_->isOn() ? accessibilityEnabledKey : accessibilityDisabledKey));
}

void TogglableFormItemCell::prepareForReuse() {
    titleLabel_->clear();
    toggleSwitch_->setEnabled(true);
    // Goes without a slide, which also stops one still running, so the next row does not start in
    // the middle of it. As `setOn` does not report a change, the old item's `isOn` is not
    // overwritten with false.
    toggleSwitch_->setOn(false, false);
    setIsAccessibilityElement(this, false);
    FormTableViewCell::prepareForReuse();
}

}  // namespace velumo
