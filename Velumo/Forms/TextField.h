#pragma once

// The one-line text field of the form rows, and the label of their errors. Every change of the field's text that
// comes from the user (keys, input-method commits, paste, cut, drop) is offered first to one filter as a range and a
// replacement; what the filter allows is applied and announced as editing changed. Text set by code raises no event
// and keeps the caret before the same characters, whatever separators a formatter added or dropped. An absent text
// differs from an empty one until the user edits. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QLabel>
#include <QLineEdit>

#include <Velumo/Forms/InputFieldFormatting.h>

namespace velumo {

class CustomizableTextField : public QLineEdit, public EditableTextField {
public:
    explicit CustomizableTextField(QWidget* parent = nullptr);

    std::optional<std::string> text() const override;
    void setText(const std::optional<std::string>& text) override;
    void sendEditingChanged() override;

    /// Applies an edit as the user would make it: through the filter, then announced.
    bool replaceCharacters(TextRange range, std::string_view replacement);

    // A host's subclass may override the accessors below and `setInsets`; the field reads itself through them.
    /// When false the field shows no caret and refuses copy, select-all and paste: a picker chooses its value.
    virtual bool isInputEnabled() const { return isInputEnabled_; }
    virtual void setInputEnabled(bool enabled);
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setSecureTextEntry(bool secure);

    /// Blank padding at both ends.
    virtual void setInsets(double left, double right);
    virtual double leftInset() const { return leftInset_; }
    virtual double rightInset() const { return rightInset_; }

    /// Black text on white with a border, or grey on the page background without.
    void setFieldEnabled(bool enabled);
    virtual QColor normalTextColor() const { return normalTextColor_; }
    virtual QColor normalBackgroundColor() const { return normalBackgroundColor_; }
    virtual void setNormalBackgroundColor(const QColor& color);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    void setPlaceholder(const std::optional<std::string>& placeholder);
    virtual QColor placeholderColor() const { return placeholderColor_; }
    virtual void setPlaceholderColor(const QColor& color);

    /// Whether copy ("copy:"), select-all ("selectAll:") or paste ("paste:") may run now.
    bool canPerformAction(std::string_view action) const;

    // What the field tells; each may be left empty.
    std::function<bool(TextRange range, std::string_view replacement)> shouldChangeCharacters;
    std::function<void()> onEditingDidBegin;
    std::function<void()> onEditingChanged;
    std::function<void()> onEditingDidEnd;
    /// The return key: true lets the field give up the focus.
    std::function<bool()> onShouldReturn;

    /// From the focus that the user or the code gave the field (or the first key or click into a field that the
    /// window gave it) until the field loses it the same way.
    bool isEditing() const { return editing_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TextRange selectionOrCaret() const;
    void paste();
    void cut();
    void restyle();
    void beginEditing();

    bool absent_ = true;
    bool editing_ = false;
    bool isInputEnabled_ = true;
    double leftInset_ = 15;
    double rightInset_ = 15;
    double borderWidth_ = 0;
    QColor normalTextColor_;
    QColor normalBackgroundColor_;
    QColor borderColor_;
    QColor placeholderColor_;
};

class ErrorLabel : public QLabel {
public:
    explicit ErrorLabel(QWidget* parent = nullptr);
};

}  // namespace velumo
