/*
 * Puts a filter in front of QLineEdit's own editing. Typed keys, input-method commits, paste, cut
 * and drops become a range and a replacement for replaceCharacters(), which asks
 * shouldChangeCharacters, rewrites the whole text, sets the caret and then calls onEditingChanged.
 * A handler may reformat the text from there through setText(), which moves the caret along and
 * announces nothing. The editing_ flag is kept apart from Qt's focus: beginEditing() sets it,
 * focusOutEvent() clears it, and the callbacks and notifications follow it.
 */
#include <Velumo/Forms/TextField.h>

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Forms/Keyboard.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

namespace {

// Positions count UTF-16 units, and one visible character may span several: with the caret at 4
// behind a flag emoji this returns 0, so Backspace takes the whole flag and not half of a
// surrogate pair.
qsizetype previousGrapheme(const QString& text, qsizetype position) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    auto previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : previous;
}

qsizetype nextGrapheme(const QString& text, qsizetype position) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    auto next = finder.toNextBoundary();
    return next < 0 ? text.size() : next;
}

}  // namespace

// Virtual calls made here, such as setInsets(), reach this class's versions and not a subclass's,
// so a subclass has to apply its own values in its own constructor.
CustomizableTextField::CustomizableTextField(QWidget* parent) : QLineEdit(parent) {
    requireColorPalette();
    setFrame(false);
    setFont(zenopRegularFont(16));
    normalTextColor_ = zenopBlack();
    normalBackgroundColor_ = zenopPageBackground();
    borderColor_ = zenopGrey6();
    setInsets(15, 15);
    setPlaceholderColor(zenopGrey5());
    restyle();
    setInputAccessoryView(this, KeyboardAccessoryToolbar::loadFromNib());
}

namespace {

// Counts the non-separators behind the old caret and walks back over as many in the new text. For
// "12345" with the caret at 2, rewritten to "12 345", three digits lie behind, the walk stops at
// 3, and the step over the space gives 2.
qsizetype caretAfterRewrite(const QString& before, qsizetype caret, const QString& after) {
    // A formatter adds and drops separators (group spaces, hyphens, the currency code's space), so the caret keeps
    // the other characters behind it rather than a count of characters from the end, and stays right after what
    // was typed, so that the next backspace takes that away and not a separator.
    auto isSeparator = [](QChar character) {
        return character.isSpace() || character == '-' || character == '(' || character == ')';
    };
    auto isKept = [&](QChar character) { return !isSeparator(character); };
    caret = std::clamp<qsizetype>(caret, 0, before.size());
    auto behind = std::count_if(before.begin() + caret, before.end(), isKept);
    // The new text has fewer kept characters than lay behind the caret, so the walk below would
    // run past its start; the plain distance from the end is used instead, held at 0 or more.
    if (behind > std::count_if(after.begin(), after.end(), isKept)) {
        return std::max<qsizetype>(0, after.size() - (before.size() - caret));
    }
    auto position = after.size();
    for (; behind > 0; --position) {
        if (isKept(after[position - 1])) --behind;
    }
    while (position > 0 && isSeparator(after[position - 1]))
        --position;
    return position;
}

}  // namespace

// An absent text is reported only while the field is empty and unedited: replaceCharacters()
// clears absent_, so a field that the user has emptied reads as an empty string.
std::optional<std::string> CustomizableTextField::text() const {
    auto current = QLineEdit::text();
    if (absent_ && current.isEmpty()) return std::nullopt;
    return current.toStdString();
}

void CustomizableTextField::setText(const std::optional<std::string>& text) {
    auto value = text ? QString::fromStdString(*text) : QString();
    // Recorded before the early return, since going from absent to empty changes no visible text
    // but does change what text() returns.
    absent_ = !text;
    if (value == QLineEdit::text()) return;
    auto caret = caretAfterRewrite(QLineEdit::text(), cursorPosition(), value);
    QLineEdit::setText(value);
    setCursorPosition(int(caret));
}

void CustomizableTextField::sendEditingChanged() {
    if (onEditingChanged) onEditingChanged();
}

// The filter sees the range as given. The text is read only after the filter has answered, and the
// range is then cut to that text: for "abc" and {5, 2} the location becomes 3 and the length 0, so
// the replacement is appended.
bool CustomizableTextField::replaceCharacters(TextRange range, std::string_view replacement) {
    if (isReadOnly()) return false;
    if (shouldChangeCharacters && !shouldChangeCharacters(range, replacement)) return false;
    auto current = QLineEdit::text();
    auto location = std::min<qsizetype>(qsizetype(range.location), current.size());
    auto length = std::min<qsizetype>(qsizetype(range.length), current.size() - location);
    auto inserted = QString::fromUtf8(replacement.data(), qsizetype(replacement.size()));
    current.replace(location, length, inserted);
    absent_ = false;
    QLineEdit::setText(current);
    // The caret must stand behind the insertion before the change is announced: a handler that
    // reformats through setText() starts from this position.
    setCursorPosition(int(location + inserted.size()));
    sendEditingChanged();
    return true;
}

void CustomizableTextField::setInputEnabled(bool enabled) {
    isInputEnabled_ = enabled;
    setReadOnly(!enabled);
    if (!enabled) deselect();
    update();
}

void CustomizableTextField::setSecureTextEntry(bool secure) {
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void CustomizableTextField::setInsets(double left, double right) {
    leftInset_ = left;
    rightInset_ = right;
    setTextMargins(int(left), 0, int(right), 0);
}

void CustomizableTextField::setFieldEnabled(bool enabled) {
    setEnabled(enabled);
    normalTextColor_ = enabled ? zenopBlack() : zenopGrey2();
    normalBackgroundColor_ = enabled ? QColor(Qt::white) : zenopPageBackground();
    borderWidth_ = enabled ? 1 : 0;
    restyle();
}

void CustomizableTextField::setNormalBackgroundColor(const QColor& color) {
    normalBackgroundColor_ = color;
    restyle();
}

void CustomizableTextField::setBorderWidth(double width) {
    borderWidth_ = width;
    update();
}

void CustomizableTextField::setPlaceholderColor(const QColor& color) {
    placeholderColor_ = color;
    auto palette = this->palette();
    palette.setColor(QPalette::PlaceholderText, color);
    setPalette(palette);
}

void CustomizableTextField::setPlaceholder(const std::optional<std::string>& placeholder) {
    setPlaceholderText(placeholder ? QString::fromStdString(*placeholder) : QString());
}

bool CustomizableTextField::canPerformAction(std::string_view action) const {
    bool guarded = action == "copy:" || action == "selectAll:" || action == "paste:";
    return !(guarded && (!isInputEnabled() || isSecureTextEntry()));
}

void CustomizableTextField::restyle() {
    // Starts from the present palette, so the colour set by setPlaceholderColor() survives.
    auto palette = this->palette();
    palette.setColor(QPalette::Text, normalTextColor());
    palette.setColor(QPalette::Base, normalBackgroundColor());
    palette.setColor(QPalette::Window, normalBackgroundColor());
    setPalette(palette);
    update();
}

TextRange CustomizableTextField::selectionOrCaret() const {
    if (hasSelectedText()) return {std::size_t(selectionStart()), std::size_t(selectionLength())};
    return {std::size_t(cursorPosition()), 0};
}

void CustomizableTextField::paste() {
    if (!canPerformAction("paste:")) return;
    auto pasted = QApplication::clipboard()->text();
    // The field has one line: "a\r\nb" becomes "a b".
    pasted.replace('\n', ' ').remove('\r');
    if (!pasted.isEmpty()) replaceCharacters(selectionOrCaret(), pasted.toStdString());
}

void CustomizableTextField::cut() {
    if (!hasSelectedText() || isSecureTextEntry()) return;
    auto selected = selectedText();
    // The clipboard is written only once the filter has let the text go, so a refused cut leaves
    // both as they were. The selected text is read first because the edit drops the selection.
    if (replaceCharacters(selectionOrCaret(), "")) QApplication::clipboard()->setText(selected);
}

void CustomizableTextField::keyPressEvent(QKeyEvent* event) {
    // A field out of sight, such as one of a cell waiting for reuse, still shows its last row: it takes no keys.
    if (!isVisible()) return event->ignore();
    // The window can hand over the focus without starting an edit, so the first key starts it. The
    // text is read afterwards because onEditingDidBegin may change it.
    if (!editing_ && hasFocus()) beginEditing();
    auto current = QLineEdit::text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!onShouldReturn || onShouldReturn()) clearFocus();
        return;
    }
    if (event->matches(QKeySequence::Paste)) return paste();
    if (event->matches(QKeySequence::Cut)) return cut();
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        if (canPerformAction(event->matches(QKeySequence::Copy) ? "copy:" : "selectAll:"))
            QLineEdit::keyPressEvent(event);
        return;
    }
    // Undo would change the text behind the filter's back.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) return;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        auto range = selectionOrCaret();
        if (range.length == 0) {
            auto caret = qsizetype(range.location);
            if (event->key() == Qt::Key_Backspace) {
                if (caret == 0) return;
                auto start = previousGrapheme(current, caret);
                range = {std::size_t(start), std::size_t(caret - start)};
            } else {
                if (caret >= current.size()) return;
                range = {std::size_t(caret), std::size_t(nextGrapheme(current, caret) - caret)};
            }
        }
        replaceCharacters(range, "");
        return;
    }
    auto typed = event->text();
    // Keys such as Escape carry a control character as their text, and Ctrl or Meta marks a
    // shortcut; these are not typed input and go on to QLineEdit.
    bool printable = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        replaceCharacters(selectionOrCaret(), typed.toStdString());
        return;
    }
    QLineEdit::keyPressEvent(event);  // movement and selection
    if (!isInputEnabled()) deselect();
}

void CustomizableTextField::inputMethodEvent(QInputMethodEvent* event) {
    if (!isVisible()) return event->ignore();
    if (!editing_ && hasFocus()) beginEditing();
    // A composition still in progress has nothing to commit, so QLineEdit shows it and the filter
    // is not asked.
    if (event->commitString().isEmpty() && event->replacementLength() == 0) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    auto range = selectionOrCaret();
    if (event->replacementLength() > 0) {
        // The start counts from the caret and may be negative: with the caret at 5, a start of -2
        // and a length of 2 give the range {3, 2}.
        auto start = qsizetype(range.location) + event->replacementStart();
        range = {std::size_t(std::max<qsizetype>(0, start)), std::size_t(event->replacementLength())};
    }
    replaceCharacters(range, event->commitString().toStdString());
    event->accept();
}

void CustomizableTextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!isInputEnabled()) deselect();  // a tab into the field selects all of it
    if (!editing_ && focusChangeIsEditing(event->reason())) beginEditing();
}

void CustomizableTextField::beginEditing() {
    // Set before the callbacks run, so that one which moves the focus or sends a key does not
    // begin the same edit twice.
    editing_ = true;
    if (onEditingDidBegin) onEditingDidBegin();
    InputPanel::of(this)->focusMoved(this);
    QWidget* self = this;
    platform::NotificationCenter::defaultCenter().post(textFieldDidBeginEditingNotification, this, self);
}

void CustomizableTextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A focus change that focusChangeIsEditing() does not count leaves the edit open, so getting
    // the focus back announces no second beginning.
    if (!editing_ || !focusChangeIsEditing(event->reason())) return;
    editing_ = false;
    if (onEditingDidEnd) onEditingDidEnd();
    QWidget* self = this;
    platform::NotificationCenter::defaultCenter().post(textFieldDidEndEditingNotification, this, self);
}

void CustomizableTextField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (!editing_ && hasFocus()) beginEditing();
    if (!isInputEnabled()) deselect();
}

void CustomizableTextField::mouseMoveEvent(QMouseEvent* event) {
    // A picker's value is chosen elsewhere: dragging over it selects nothing.
    if (!isInputEnabled()) return;
    QLineEdit::mouseMoveEvent(event);
}

// Takes the place of QLineEdit's standard menu, whose entries would edit without asking the
// filter. exec() returns only when the menu closes, so the menu can live on the stack.
void CustomizableTextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    if (hasSelectedText() && !isSecureTextEntry() && isInputEnabled()) menu.addAction("Cut", [this] { cut(); });
    if (hasSelectedText() && canPerformAction("copy:")) menu.addAction("Copy", [this] { copy(); });
    if (canPerformAction("paste:")) menu.addAction("Paste", [this] { paste(); });
    if (canPerformAction("selectAll:")) menu.addAction("Select All", [this] { selectAll(); });
    if (!menu.isEmpty()) menu.exec(event->globalPos());
}

void CustomizableTextField::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText() || !isInputEnabled()) return;
    // The text goes in under the pointer, not at the caret, and the zero length means that nothing
    // is replaced.
    auto position = cursorPositionAt(event->position().toPoint());
    replaceCharacters({std::size_t(position), 0}, event->mimeData()->text().toStdString());
    event->acceptProposedAction();
}

void CustomizableTextField::mouseDoubleClickEvent(QMouseEvent* event) {
    // A secret is not selected word by word, and a picker's value not at all.
    if (isSecureTextEntry() || !isInputEnabled()) return;
    QLineEdit::mouseDoubleClickEvent(event);
}

void CustomizableTextField::paintEvent(QPaintEvent* event) {
    {
        // This painter must end before QLineEdit paints, hence the inner block: a widget takes one
        // active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), normalBackgroundColor());
    }
    QLineEdit::paintEvent(event);
    if (borderWidth_ > 0) {
        QPainter painter(this);
        QPen pen(borderColor_);
        pen.setWidthF(borderWidth_);
        painter.setPen(pen);
        // The pen is centred on the rectangle's edge, so an inset of half its width keeps the
        // stroke inside the field: a border of 2 is inset by 1 and covers 0 to 2.
        painter.drawRect(
            QRectF(rect()).adjusted(borderWidth_ / 2, borderWidth_ / 2, -borderWidth_ / 2, -borderWidth_ / 2));
    }
}

ErrorLabel::ErrorLabel(QWidget* parent) : QLabel(parent) {
    requireColorPalette();
    setFont(zenopRegularFont(13));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    auto palette = this->palette();
    palette.setColor(QPalette::WindowText, ColorPalette::current().brandColors()->brandError());
    setPalette(palette);
    setObjectName("errorLabel");
}

}  // namespace velumo
