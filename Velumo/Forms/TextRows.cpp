/*
 * Builds the text rows of a form: a styled text with tappable ranges, and a checkbox beside a text
 * that can hold links and show an error below. RunningTextView lays its text out anew for each
 * measurement, hit test and paint through one function, layOut(), so that they agree on where
 * lines break. The cells follow their item's observables and, when the text or the error changes,
 * ask the table to update the row's height. A tap arrives as a point through onTap, is turned into
 * a character index and is then matched against ranges.
 */
#include <Velumo/Forms/TextRows.h>

#include <algorithm>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/URLOpening.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Helpers.h>
#include <Velumo/Style/Localization.h>

namespace velumo {

namespace {

const QColor linkBlue(0, 122, 255);
constexpr double checkboxSize = 24;

TextFormItemStyle preset(double size, FontWeight weight, TextAlignment alignment, std::optional<QColor> background) {
    requireColorPalette();
    return {{zenopFont(size, weight), zenopBlack()}, alignment, background, {15, 14, 15, 14}};
}

// Cuts a range to a text of the given length without adding location and length, a sum that could
// overflow. For a length of 10, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}, an empty range
// that no tap can hit.
TextRange clamped(TextRange range, qsizetype length) {
    auto location = std::min<std::size_t>(range.location, std::size_t(length));
    return {location, std::min<std::size_t>(range.length, std::size_t(length) - location)};
}

}  // namespace

TextFormItemStyle TextFormItemStyle::text() {
    return preset(16, FontWeight::regular, TextAlignment::left, zenopWhite());
}
TextFormItemStyle TextFormItemStyle::header() {
    return preset(21, FontWeight::regular, TextAlignment::left, zenopWhite());
}
TextFormItemStyle TextFormItemStyle::description() {
    return preset(14, FontWeight::light, TextAlignment::left, zenopWhite());
}
TextFormItemStyle TextFormItemStyle::centerTextClearBackgroundDescription() {
    return preset(16, FontWeight::regular, TextAlignment::center, QColor(Qt::transparent));
}
TextFormItemStyle TextFormItemStyle::footnote() {
    return preset(12, FontWeight::light, TextAlignment::center, zenopWhite());
}

TextFormItem::TextFormItem(ObservablePointer<std::optional<std::string>> text, TextFormItemStyle style,
                           std::vector<TextRange> tappableRanges, bool isCheckmarkVisible,
                           ObservablePointer<bool> isEnabled, TableViewCellAccessoryType accessoryType,
                           std::function<void(TextRange)> tapHandler, SelectionHandler selectionHandler)
    : FormItem(std::move(isEnabled), true, accessoryType, CellSelectionBehaviour::none, std::move(selectionHandler)),
      text_(std::move(text)),
      style_(std::move(style)),
      tappableRanges_(std::move(tappableRanges)),
      isCheckmarkVisible_(isCheckmarkVisible),
      tapHandler_(std::move(tapHandler)) {}

// Wraps a fixed text in an observable, so the cell has one path for fixed and changing texts.
TextFormItem::TextFormItem(std::optional<std::string> text, TextFormItemStyle style,
                           std::vector<TextRange> tappableRanges, bool isCheckmarkVisible,
                           ObservablePointer<bool> isEnabled, TableViewCellAccessoryType accessoryType,
                           std::function<void(TextRange)> tapHandler, SelectionHandler selectionHandler)
    : TextFormItem(Observable<std::optional<std::string>>::make(std::move(text)), std::move(style),
                   std::move(tappableRanges), isCheckmarkVisible, std::move(isEnabled), accessoryType,
                   std::move(tapHandler), std::move(selectionHandler)) {}

CheckmarkTextFormItem::CheckmarkTextFormItem(std::string text, TextAppearance textStyle,
                                             std::shared_ptr<HyperlinkConfiguration> hyperlinkConfiguration,
                                             ObservablePointer<bool> isChecked,
                                             std::shared_ptr<ErrorConfiguration> errorConfiguration)
    : FormItem(Observable<bool>::make(true), true, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      text_(std::move(text)),
      textStyle_(std::move(textStyle)),
      hyperlinkConfiguration_(std::move(hyperlinkConfiguration)),
      isChecked_(std::move(isChecked)),
      errorConfiguration_(std::move(errorConfiguration)) {}

RunningTextView::RunningTextView(QWidget* parent) : QWidget(parent) {
    setIsAccessibilityElement(this, true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto policy = sizePolicy();
    // Without this flag a layout would go by sizeHint() and not ask heightForWidth(), and text
    // that wraps onto more lines in a narrower row would be cut off.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void RunningTextView::setText(const QString& text, std::vector<Span> spans) {
    text_ = text;
    spans_ = std::move(spans);
    setAccessibleName(text);
    // New text can change the height, so the layout has to ask again; a repaint alone would keep
    // the old size.
    updateGeometry();
    update();
}

void RunningTextView::setAppearance(const QFont& font, const QColor& color, Qt::Alignment alignment) {
    font_ = font;
    color_ = color;
    alignment_ = alignment;
    updateGeometry();
    update();
}

// Fills the given layout and returns the total height of its lines. Span ranges count UTF-16 units
// and are clamped to the text, so one that reaches past the end is cut before Qt sees it.
double RunningTextView::layOut(QTextLayout& layout, double width) const {
    layout.setText(text_);
    layout.setFont(font_);
    QTextOption option(alignment_);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (const auto& span : spans_) {
        auto range = clamped(span.range, text_.size());
        QTextLayout::FormatRange format;
        format.start = int(range.location);
        format.length = int(range.length);
        format.format.setForeground(span.color);
        if (span.font) format.format.setFont(*span.font);
        formats.append(format);
    }
    layout.setFormats(formats);
    double height = 0;
    layout.beginLayout();
    for (auto line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Empty text takes no height at all. A fraction is rounded up, 37.5 to 38, so that the last line
// is not clipped, and the width is held at 1 or more so that a narrow or unsized row can still be
// measured.
int RunningTextView::heightForWidth(int width) const {
    if (text_.isEmpty()) return 0;
    QTextLayout layout;
    return int(std::ceil(layOut(layout, std::max(1, width))));
}

QSize RunningTextView::sizeHint() const {
    return QSize(200, heightForWidth(width() > 0 ? width() : 200));
}

// The strict hit test, used for links: a point beside, above or below the text gives nothing.
// Lines are half-open in height, so a point on the border of two lines belongs to the lower one.
std::optional<std::size_t> RunningTextView::characterIndexAt(QPointF point) const {
    if (text_.isEmpty()) return std::nullopt;
    QTextLayout layout;
    layOut(layout, width());
    for (int index = 0; index < layout.lineCount(); ++index) {
        auto line = layout.lineAt(index);
        if (point.y() < line.y() || point.y() >= line.y() + line.height()) continue;
        // Off the drawn part of the line (a short line's blank end) is off the text.
        if (point.x() < line.cursorToX(line.textStart()) ||
            point.x() > line.cursorToX(line.textStart() + line.textLength())) {
            return std::nullopt;
        }
        auto cursor = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
        // The right edge of the last character can yield the cursor position behind the text; with
        // 10 characters, 10 becomes 9, the last valid index.
        return std::size_t(std::min<qsizetype>(cursor, text_.size() - 1));
    }
    return std::nullopt;
}

// The lenient hit test: once there is a line of text, every point gives an index, and a point
// beyond a line's end counts as a character of that line. characterIndexAt() gives nothing there.
std::optional<std::size_t> RunningTextView::nearestCharacterIndex(QPointF point) const {
    if (text_.isEmpty()) return std::nullopt;
    QTextLayout layout;
    layOut(layout, width());
    if (layout.lineCount() == 0) return std::nullopt;
    // The line at the point's height, or the first or last line above or below the text.
    int index = 0;
    while (index + 1 < layout.lineCount() && point.y() >= layout.lineAt(index + 1).y())
        ++index;
    const auto line = layout.lineAt(index);
    if (line.textLength() == 0) return std::size_t(std::clamp<qsizetype>(line.textStart(), 0, text_.size() - 1));
    const qsizetype last = line.textStart() + line.textLength() - 1;
    const qsizetype cursor = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    // Keeps the result on the chosen line: one that starts at 10 and has 5 characters yields 10 to
    // 14, not the first character of the next line.
    return std::size_t(std::clamp<qsizetype>(cursor, line.textStart(), last));
}

// Works the other way round from characterIndexAt(): it gives the middle of a character, halfway
// between the cursor positions before and after it. An index at or past the end gives nothing.
std::optional<QPointF> RunningTextView::pointOfCharacter(std::size_t index) const {
    if (qsizetype(index) >= text_.size()) return std::nullopt;
    QTextLayout layout;
    layOut(layout, width());
    auto line = layout.lineForTextPosition(int(index));
    if (!line.isValid()) return std::nullopt;
    double left = line.cursorToX(int(index));
    double right = line.cursorToX(int(index) + 1);
    return QPointF((left + right) / 2, line.y() + line.height() / 2);
}

void RunningTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_);
    QTextLayout layout;
    layOut(layout, width());
    layout.draw(&painter, QPointF(0, 0));
}

void RunningTextView::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // this test drops a press that was dragged away.
    if (onTap && rect().contains(event->position().toPoint())) onTap(event->position());
    QWidget::mouseReleaseEvent(event);
}

// The range is half-open: {3, 2} is hit by the characters 3 and 4. Because the nearest character
// is taken, a tap in the blank space after a line that ends in a tappable range counts as a hit.
bool didTapText(const RunningTextView& view, QPointF point, TextRange range) {
    auto index = view.nearestCharacterIndex(point);
    if (!index) return false;
    auto clampedRange = clamped(range, view.text().size());
    return clampedRange.location <= *index && *index < clampedRange.location + clampedRange.length;
}

TextFormItemCell::TextFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      container_(new View(contentView())),
      titleLabel_(new RunningTextView(container_)),
      checkmarkImageView_(new QLabel(QString::fromUtf8("\u2713"), container_)) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    // A table row is read as one element, under the label that its text gives it.
    setIsAccessibilityElement(this, true);
    auto* outer = new QVBoxLayout(contentView());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(container_);
    auto* layout = new QHBoxLayout(container_);
    layout->addWidget(titleLabel_, 1);
    layout->addWidget(checkmarkImageView_);
    static_cast<QLabel*>(checkmarkImageView_)->setStyleSheet("color: rgb(0, 122, 255); font-size: 18px;");
    titleLabel_->onTap = [this](QPointF point) { titleTaped(point); };
}

void TextFormItemCell::configure(const std::shared_ptr<TextFormItem>& item) {
    // showText() uses formItem() without a null check, so the base class must have the item before
    // the text is observed.
    FormTableViewCell::configure(item);
    const auto& style = item->style();
    titleLabel_->setAppearance(style.textAppearance.font, style.textAppearance.textColor,
                               horizontalAlignment(style.textAlignment));
    auto background = style.backgroundColor.value_or(Qt::transparent);
    container_->setBackgroundColor(background);
    setBackgroundColor(background);
    checkmarkImageView_->setVisible(item->isCheckmarkVisible());
    // With no tappable range the text lets mouse events through to the widgets beneath it; with
    // ranges it takes them itself, which onTap needs.
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents, item->tappableRanges().empty());
    container_->layout()->setContentsMargins(int(style.insets.left), int(style.insets.top), int(style.insets.right),
                                             int(style.insets.bottom));
    // The QPointer turns null when the cell is destroyed, so a late call of the observer does
    // nothing.
    QPointer<TextFormItemCell> cell = this;
    observe(item->text(), true, [cell](const std::optional<std::string>& text) {
        if (!cell) return;
        cell->showText(text);
        if (auto* delegate = cell->delegate()) delegate->updateHeight(*cell);
    });
}

void TextFormItemCell::showText(const std::optional<std::string>& text) {
    const auto& item = formItem();
    auto value = QString::fromStdString(text.value_or(""));
    std::vector<RunningTextView::Span> spans;
    for (const auto& range : item->tappableRanges())
        spans.push_back({range, linkBlue, std::nullopt});
    titleLabel_->setText(text ? value : QString(), text ? std::move(spans) : std::vector<RunningTextView::Span>{});
    if (item->isCheckmarkVisible()) {
        // The cell is read as one element, so the checkmark is not announced by itself; a
        // localized text goes on a second line of the name instead.
        setAccessibleName(value + "\n" + ZNLocalizedString(accessibilityDefaultTextKey));
    } else {
        setAccessibleName(text ? value : QString());
    }
    // The label sits in a container of its own: the cell's layout learns of the new text only when the container's
    // size is asked anew, and the table measures the row right after this.
    container_->updateGeometry();
    updateGeometry();
}

void TextFormItemCell::prepareForReuse() {
    titleLabel_->setText({});
    FormTableViewCell::prepareForReuse();
}

void TextFormItemCell::titleTaped(QPointF point) {
    auto item = formItem();
    if (!item) return;
    // The first range that matches ends the search, even when no handler is set. The handler gets
    // the range as the item holds it, not the clamped one.
    for (const auto& range : item->tappableRanges()) {
        if (!didTapText(*titleLabel_, point, range)) continue;
        if (auto handler = item->tapHandler()) handler(range);
        return;
    }
}

CheckmarkTextFormItemView::CheckmarkTextFormItemView(QWidget* parent)
    : View(parent),
      disclaimerTextView_(new RunningTextView(this)),
      errorLabel_(new QLabel(this)),
      checkmarkButton_(new Button(this)) {
    requireColorPalette();
    errorLabel_->setObjectName("errorLabel");
    errorLabel_->setWordWrap(true);
    errorLabel_->setTextFormat(Qt::PlainText);
    errorLabel_->hide();
    checkmarkButton_->setObjectName("checkmarkButton");
    // Assistive tools meet the error before the text, although place() puts it below the text.
    setAccessibilityElements(this, {checkmarkButton_, errorLabel_, disclaimerTextView_});
    checkmarkButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { checkmarkButtonTapped(); });
    disclaimerTextView_->onTap = [this](QPointF point) {
        auto index = disclaimerTextView_->characterIndexAt(point);
        if (!index) return;
        for (const auto& [range, url] : links_) {
            if (range.location <= *index && *index < range.location + range.length) {
                // Held in locals: the handler may configure this view anew or take the row away.
                const QUrl link = url;
                const TextRange hit = range;
                if (shouldInteract(link, hit)) openURL(link);
                return;
            }
        }
    };
}

// Adds observers that unbind() removes; the cell calls that on reuse, so that changes of the
// former item no longer reach this view.
void CheckmarkTextFormItemView::configure(const std::shared_ptr<CheckmarkTextFormItem>& item) {
    formItem_ = item;
    auto text = QString::fromStdString(item->text());
    disclaimerTextView_->setAppearance(item->textStyle().font, item->textStyle().textColor, Qt::AlignLeft);
    std::vector<RunningTextView::Span> spans;
    links_.clear();
    if (const auto& links = item->hyperlinkConfiguration()) {
        for (const auto& [piece, target] : links->hyperlinks) {
            auto found = text.indexOf(QString::fromStdString(piece));
            if (found < 0 || piece.empty()) continue;
            TextRange range{std::size_t(found), std::size_t(QString::fromStdString(piece).size())};
            spans.push_back({range, links->style.textColor, links->style.font});
            links_.emplace_back(range, QUrl(QString::fromStdString(target)));
        }
    }
    disclaimerTextView_->setText(text, std::move(spans));
    if (const auto& error = item->errorConfiguration()) {
        errorLabel_->setFont(error->style.font);
        auto palette = errorLabel_->palette();
        palette.setColor(QPalette::WindowText, error->style.textColor);
        errorLabel_->setPalette(palette);
        auto token = error->message->addObserver(this, true, true, [this](const std::optional<std::string>& message) {
            if (message) errorLabel_->setText(QString::fromStdString(*message));
            errorLabel_->setVisible(message.has_value());
            // The label's visibility has to be settled before this and before the delegate runs,
            // since heightForWidth() adds the error's height only when the label is not hidden.
            place(width());
            updateGeometry();
            if (delegate_) delegate_->checkmarkTextFormItemViewDidChangeError(*this);
        });
        // The weak pointer keeps the list of bindings from holding the observable alive; if it is
        // already gone, there is nothing to remove.
        bindings_.push_back([weak = std::weak_ptr(error->message), token] {
            if (auto message = weak.lock()) message->removeObserver(token);
        });
    } else {
        errorLabel_->hide();
    }
    auto token = item->isChecked()->addObserver(this, true, false, [this](bool checked) {
        checkmarkButton_->setImage(
            walletImageNamed(checked ? "checkbox_checked" : "checkbox_unchecked").value_or(QImage()),
            ControlState::normal);
        setAccessibilityValue(checkmarkButton_,
                              ZNLocalizedString(checked ? accessibilityEnabledKey : accessibilityDisabledKey));
    });
    bindings_.push_back([weak = std::weak_ptr(item->isChecked()), token] {
        if (auto checked = weak.lock()) checked->removeObserver(token);
    });
    place(width());
    updateGeometry();
}

void CheckmarkTextFormItemView::unbind() {
    // Taking the list out first means that a second call finds nothing to end, and that the loop
    // is not disturbed if one of the calls leads back here.
    auto bindings = std::move(bindings_);
    bindings_.clear();
    for (auto& end : bindings)
        end();
}

void CheckmarkTextFormItemView::checkmarkButtonTapped() {
    // Only the value is flipped. The observer added in configure() changes the image and the
    // accessibility value, so a change made by other code shows in the same way.
    if (auto item = formItem_) item->isChecked()->setValue(!item->isChecked()->value());
}

// True lets the view open the link itself, which is also the result when no handler is set; a
// handler that returns false keeps it from being opened.
bool CheckmarkTextFormItemView::shouldInteract(const QUrl& url, TextRange range) {
    if (!formItem_ || !formItem_->hyperlinkConfiguration() || !formItem_->hyperlinkConfiguration()->tapHandler) {
        return true;
    }
    // Copied, so that the function object lasts through its own call even if the handler replaces
    // the configuration.
    auto handler = formItem_->hyperlinkConfiguration()->tapHandler;
    return handler(url, range);
}

QSize CheckmarkTextFormItemView::sizeHint() const {
    return QSize(375, heightForWidth(width() > 0 ? width() : 375));
}

// The sums must match place(). At a width of 375 the text gets 375 - 16 - 24 - 12 - 16 = 307. A
// text 40 high gives 13 + 40 + 13 = 66, while one 18 high gives 44 and is raised to 50, the height
// of the checkbox with 13 above and below.
int CheckmarkTextFormItemView::heightForWidth(int width) const {
    int textWidth = std::max(1, int(width - 16 - checkboxSize - 12 - 16));
    int height = 13 + disclaimerTextView_->heightForWidth(textWidth);
    // Asks isHidden() because isVisible() is false for as long as a parent is not shown, and a row
    // measured before then would lose the error's height.
    if (!errorLabel_->isHidden()) height += 4 + errorLabel_->heightForWidth(textWidth);
    return std::max(height + 13, int(checkboxSize + 26));
}

void CheckmarkTextFormItemView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    place(width());
}

void CheckmarkTextFormItemView::place(int width) {
    int textLeft = int(16 + checkboxSize + 12);
    int textWidth = std::max(1, width - textLeft - 16);
    checkmarkButton_->setGeometry(16, 13, int(checkboxSize), int(checkboxSize));
    int textHeight = disclaimerTextView_->heightForWidth(textWidth);
    disclaimerTextView_->setGeometry(textLeft, 13, textWidth, textHeight);
    errorLabel_->setGeometry(textLeft, 13 + textHeight + 4, textWidth, errorLabel_->heightForWidth(textWidth));
}

CheckmarkTextFormItemCell::CheckmarkTextFormItemCell(QWidget* parent)
    : FormTableViewCell(parent), checkmarkView_(new CheckmarkTextFormItemView()) {
    setObjectName("checkmarkTextCell");
    setSelectionStyle(TableViewCellSelectionStyle::none);
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    // The view was made without a parent; adding it to the layout makes it a child of
    // contentView(), which then owns it.
    layout->addWidget(checkmarkView_);
    checkmarkView_->setDelegate(this);
}

void CheckmarkTextFormItemCell::checkmarkTextFormItemViewDidChangeError(CheckmarkTextFormItemView&) {
    if (auto* delegate = this->delegate()) delegate->updateHeight(*this);
}

void CheckmarkTextFormItemCell::configure(const std::shared_ptr<CheckmarkTextFormItem>& item) {
    // The view keeps the item itself and does not read it from the base class, so it can be
    // configured first, unlike the text in TextFormItemCell.
    checkmarkView_->configure(item);
    FormTableViewCell::configure(item);
}

void CheckmarkTextFormItemCell::prepareForReuse() {
    checkmarkView_->unbind();
    FormTableViewCell::prepareForReuse();
}

}  // namespace velumo
