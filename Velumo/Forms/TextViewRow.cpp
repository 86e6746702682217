/*
 * A multi-line text row of a form: an editor that draws its own wrapping placeholder and can hand
 * pasted images and GIFs to handlers, and the cell that ties it to a form item. A user's edit goes
 * from the editor's change signal to the cell, which cuts the text to the allowed length and
 * writes it to the item's observable. The observable's observer then puts the value back into the
 * editor if the two differ. Text set through setText raises no edit callback, and this is what
 * keeps the loop from running on. The editor also posts notifications when editing begins and
 * ends.
 */
#include <Velumo/Forms/TextViewRow.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Text/Unicode.h>
#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Forms/Keyboard.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/StyleSheet.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

namespace {

constexpr const char* gifType = "image/gif";
// Both margins are used for placing the editor and for measuring the row, so the two calculations
// must keep using the same values.
constexpr int cellMargin = 16;
constexpr int cellVerticalMargin = 6;
constexpr int minimumViewHeight = 80;

}  // namespace

HintedTextView::HintedTextView(QWidget* parent) : QPlainTextEdit(parent), placeholderLabel_(new QLabel(this)) {
    requireColorPalette();
    placeholderColor_ = zenopGrey5();
    placeholderLabel_->setWordWrap(true);
    placeholderLabel_->setTextFormat(Qt::PlainText);
    // A click on the placeholder has to reach the editor beneath it.
    placeholderLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cell gives the placeholder to the editor as its accessible name, so the label itself
    // stays out of accessibility.
    setIsAccessibilityElement(placeholderLabel_, false);
    placeholderLabel_->setFont(font());
    setPlaceholderColor(placeholderColor_);
    setFrameStyle(QFrame::NoFrame);
    // The placeholder follows every change of the text, but the callback is held back while
    // setText runs. Typed, pasted and published insertions all reach it.
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] {
        textDidChange();
        if (!settingText_ && onTextChange) onTextChange();
    });
    placeLabel();
    setInputAccessoryView(this, KeyboardAccessoryToolbar::loadFromNib());
}

void HintedTextView::setPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    placeholderLabel_->setText(placeholder);
    placeLabel();
}

void HintedTextView::setPlaceholderColor(const QColor& color) {
    placeholderColor_ = color;
    auto palette = placeholderLabel_->palette();
    palette.setColor(QPalette::WindowText, color);
    placeholderLabel_->setPalette(palette);
}

void HintedTextView::setPlaceholderFont(std::optional<QFont> font) {
    placeholderFont_ = std::move(font);
    placeholderLabel_->setFont(placeholderFont_.value_or(this->font()));
}

void HintedTextView::setTextFont(const QFont& font) {
    setFont(font);
    // A font set for the placeholder alone outlives changes of the text font.
    if (!placeholderFont_) placeholderLabel_->setFont(font);
    placeLabel();
}

Qt::Alignment HintedTextView::textAlignment() const {
    return document()->defaultTextOption().alignment();
}

void HintedTextView::setTextAlignment(Qt::Alignment alignment) {
    auto option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
    placeholderLabel_->setAlignment(alignment);
}

void HintedTextView::setText(const QString& text) {
    // The caret stays where it was, as far as the new text reaches.
    auto position = textCursor().position();
    settingText_ = true;
    setPlainText(text);
    auto cursor = textCursor();
    // The document's character count includes the final paragraph separator, so the last valid
    // caret position is one less: "hello" counts 6 and the caret can go no further than 5.
    cursor.setPosition(std::min<int>(position, int(document()->characterCount()) - 1));
    setTextCursor(cursor);
    settingText_ = false;
    textDidChange();
}

void HintedTextView::setTextContainerInset(EdgeInsets insets) {
    inset_ = insets;
    setViewportMargins(int(insets.left), int(insets.top), int(insets.right), int(insets.bottom));
    placeLabel();
}

void HintedTextView::textDidChange() {
    placeholderLabel_->setVisible(toPlainText().isEmpty());
}

// The label is a child of the editor, not of its viewport, so the viewport margins do not move it.
// The inset and the document's own margin are added by hand to make the placeholder start where
// typed text would. This has to run again whenever the size, inset, font or placeholder changes.
void HintedTextView::placeLabel() {
    double padding = document()->documentMargin();
    double left = inset_.left + padding;
    double width = this->width() - (inset_.left + inset_.right + 2 * padding);
    placeholderLabel_->setGeometry(int(left), int(inset_.top + padding), std::max(1, int(width)),
                                   placeholderLabel_->heightForWidth(std::max(1, int(width))));
}

// Images and GIFs count only while a handler for them is set; otherwise the clipboard must hold
// text.
bool HintedTextView::canPaste() const {
    const auto* data = QApplication::clipboard()->mimeData();
    if (!data) return false;
    if (onPasteImage && data->hasImage()) return true;
    if (onPasteGIF && data->hasFormat(gifType)) return true;
    return data->hasText();
}

bool HintedTextView::canInsertFromMimeData(const QMimeData* source) const {
    if (onPasteImage && source->hasImage()) return true;
    if (onPasteGIF && source->hasFormat(gifType)) return true;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void HintedTextView::insertFromMimeData(const QMimeData* source) {
    // A GIF is also an image: it goes to its own handler first.
    if (onPasteGIF && source->hasFormat(gifType)) {
        // The handler is called through a copy, because it may lead to onPasteGIF being replaced,
        // which would destroy the function while it runs.
        auto handler = onPasteGIF;
        handler(source->data(gifType));
        return;
    }
    if (onPasteImage && source->hasImage()) {
        auto image = qvariant_cast<QImage>(source->imageData());
        // Image data that does not convert to a QImage falls through to the ordinary paste.
        if (!image.isNull()) {
            auto handler = onPasteImage;
            handler(image);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void HintedTextView::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeLabel();
}

void HintedTextView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // Not every focus change counts as editing; the reason decides. The flag keeps a second begin
    // from being posted while editing is already under way.
    if (!editing_ && focusChangeIsEditing(event->reason())) beginEditing();
}

void HintedTextView::beginEditing() {
    editing_ = true;
    InputPanel::of(this)->focusMoved(this);
    QWidget* self = this;
    platform::NotificationCenter::defaultCenter().post(textViewDidBeginEditingNotification, this, self);
}

void HintedTextView::keyPressEvent(QKeyEvent* event) {
    // Focus may have arrived for a reason that did not start editing, so the first key starts it.
    // This comes before the base handler so that the begin notification precedes the change of
    // text.
    if (!editing_ && hasFocus()) beginEditing();
    QPlainTextEdit::keyPressEvent(event);
}

void HintedTextView::inputMethodEvent(QInputMethodEvent* event) {
    if (!editing_ && hasFocus()) beginEditing();
    QPlainTextEdit::inputMethodEvent(event);
}

void HintedTextView::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    if (!editing_ && hasFocus()) beginEditing();
}

void HintedTextView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // When focus leaves for a reason that does not count, the flag stays set, so the return of
    // focus posts no second begin and each end matches one begin.
    if (!editing_ || !focusChangeIsEditing(event->reason())) return;
    editing_ = false;
    QWidget* self = this;
    platform::NotificationCenter::defaultCenter().post(textViewDidEndEditingNotification, this, self);
}

InputTextViewFormItem::InputTextViewFormItem(TextObservable text,
                                             std::shared_ptr<Publisher<std::string>> textInsertionPublisher,
                                             std::optional<std::string> placeholder, int allowedTextLength,
                                             InputFieldConfiguration configuration,
                                             std::optional<double> additionalBottomOffsetFromKeyboard,
                                             std::optional<std::string> accessibilityIdentifier,
                                             PasteImageHandler onPasteImage, PasteGIFHandler onPasteGIF)
    : FormItem(Observable<bool>::make(false), true, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      text_(std::move(text)),
      textInsertionPublisher_(std::move(textInsertionPublisher)),
      placeholder_(std::move(placeholder)),
      allowedTextLength_(allowedTextLength),
      configuration_(std::move(configuration)),
      additionalBottomOffsetFromKeyboard_(additionalBottomOffsetFromKeyboard),
      accessibilityIdentifier_(std::move(accessibilityIdentifier)),
      onPasteImage_(std::move(onPasteImage)),
      onPasteGIF_(std::move(onPasteGIF)) {}

InputTextViewFormItemCell::InputTextViewFormItemCell(QWidget* parent)
    : FormTableViewCell(parent), textView_(new HintedTextView(contentView())) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    textView_->onTextChange = [this] { textViewDidChange(); };
}

void InputTextViewFormItemCell::configure(const std::shared_ptr<InputTextViewFormItem>& item) {
    FormTableViewCell::configure(item);
    textView_->setPlaceholder(QString::fromStdString(item->placeholder().value_or("")));
    textView_->setPlaceholderColor(zenopGrey5());
    textView_->setTextFont(zenopRegularFont(16));
    textView_->setStyleSheet(QString("QPlainTextEdit { color: %1; background: %2; border: 1px solid %3; }")
                                 .arg(styleSheetColor(zenopBlack()),
                                      styleSheetColor(item->configuration().inputFieldBackgroundColor),
                                      styleSheetColor(zenopGrey6())));
    textView_->setTextContainerInset({10, 8, 10, 8});
    textView_->setTextAlignment(horizontalAlignment(item->configuration().textAlignment));
    textView_->setInputMethodHints(velumo::inputMethodHints(item->configuration()));
    setAdditionalBottomOffsetFromKeyboard(textView_, item->additionalBottomOffsetFromKeyboard());
    textView_->setObjectName(QString::fromStdString(item->accessibilityIdentifier().value_or("")));
    textView_->onPasteImage = item->onPasteImage();
    textView_->onPasteGIF = item->onPasteGIF();
    textView_->setAccessibleName(textView_->placeholder());
    QPointer<InputTextViewFormItemCell> cell = this;
    // The observer holds the cell weakly, since the item's observable can outlive it. Text that
    // comes from the item is not cut to the allowed length here; that happens at the user's next
    // edit.
    observe(item->text(), true, [cell](const std::optional<std::string>& text) {
        if (!cell) return;
        auto value = QString::fromStdString(text.value_or(""));
        // Equal text is left alone, so that the caret stays where it is.
        if (cell->textView_->toPlainText() != value) cell->textView_->setText(value);
    });
    if (auto publisher = item->textInsertionPublisher()) {
        auto token = publisher->addObserver(this, [cell](const std::string& insertion) {
            // The insertion goes in at the caret, replacing any selection, and counts as an edit,
            // so the length limit applies to it too.
            if (cell) cell->textView_->insertPlainText(QString::fromStdString(insertion));
        });
        // Cells are reused, so the observer has to be removed, or an earlier item's publisher
        // would go on inserting into this row. The weak pointer keeps the binding from prolonging
        // the publisher's life.
        addBinding([weak = std::weak_ptr(publisher), token] {
            if (auto publisher = weak.lock()) publisher->removeObserver(token);
        });
    }
}

// Cuts the text to the allowed length, stores it and has the row measured again. The cut is made
// at the end of the text, not at the caret: with a limit of 3, typing X after the "a" of "abc"
// gives "aXbc", which is stored as "aXb". The observer then sets that text in the editor, and the
// caret stays at 2.
void InputTextViewFormItemCell::textViewDidChange() {
    auto item = formItem();
    if (!item) formsFatal("A text view cell was edited before it was configured");
    // A negative length must stop here, as the conversion to std::size_t below would turn it into
    // a huge limit.
    if (item->allowedTextLength() < 0) formsFatal("A text row's allowed length must not be negative");
    auto text = textView_->toPlainText().toStdString();
    // The limit counts graphemes, not bytes or code points, so an emoji built from several code
    // points counts as one and is never split.
    auto characters = platform::graphemes(text);
    std::string kept;
    for (std::size_t index = 0; index < std::min(characters.size(), std::size_t(item->allowedTextLength())); ++index) {
        kept += characters[index];
    }
    item->text()->setValue(kept);
    updateGeometry();
    if (auto* delegate = this->delegate()) delegate->updateHeight(*this);
}

bool InputTextViewFormItemCell::becomeFirstResponder() {
    textView_->setFocus(Qt::OtherFocusReason);
    return true;
}

QSize InputTextViewFormItemCell::sizeHint() const {
    // Before the cell has a width, 375 stands in for it.
    return QSize(375, heightForWidth(width() > 0 ? width() : 375));
}

int InputTextViewFormItemCell::heightForWidth(int width) const {
    auto inset = textView_->textContainerInset();
    int textWidth = std::max(1, int(width - 2 * cellMargin - inset.left - inset.right));
    // A separate document does the measuring, because the layout of a QPlainTextEdit reports its
    // height in lines rather than pixels.
    QTextDocument document;
    document.setDefaultFont(textView_->font());
    // An empty row is measured by its placeholder, so that a long one is shown in full.
    document.setPlainText(textView_->toPlainText().isEmpty() ? textView_->placeholder() : textView_->toPlainText());
    document.setTextWidth(textWidth);
    int textHeight = int(std::ceil(document.size().height() + inset.top + inset.bottom)) + 2;
    // The minimum applies to the editor without the cell's margins, so the shortest row is 80 + 2
    // * 6 = 92 high.
    return std::max(minimumViewHeight, textHeight) + 2 * cellVerticalMargin;
}

void InputTextViewFormItemCell::resizeEvent(QResizeEvent* event) {
    FormTableViewCell::resizeEvent(event);
    textView_->setGeometry(cellMargin, cellVerticalMargin, std::max(0, width() - 2 * cellMargin),
                           std::max(0, height() - 2 * cellVerticalMargin));
}

}  // namespace velumo
