#pragma once

// A multi-line text row: a text view that shows a placeholder while it is empty and can hand pasted images and GIFs
// to the host rather than paste them as text, and the row that keeps its text within a length. The row takes no part
// in validation. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>

#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Forms/InputFieldConfiguration.h>
#include <Velumo/Forms/InputFieldFormItem.h>

namespace velumo {

class HintedTextView : public QPlainTextEdit {
public:
    explicit HintedTextView(QWidget* parent = nullptr);

    QLabel* placeholderLabel() const { return placeholderLabel_; }

    std::function<void(const QImage&)> onPasteImage;
    std::function<void(const QByteArray&)> onPasteGIF;

    const QString& placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const QColor& color);
    const std::optional<QFont>& placeholderFont() const { return placeholderFont_; }
    void setPlaceholderFont(std::optional<QFont> font);

    void setTextFont(const QFont& font);
    /// The alignment of the text and of the placeholder.
    Qt::Alignment textAlignment() const;
    void setTextAlignment(Qt::Alignment alignment);
    void setText(const QString& text);
    void setTextContainerInset(EdgeInsets insets);
    EdgeInsets textContainerInset() const { return inset_; }

    /// Whether "paste:" may run: for text, or for an image or GIF that a handler takes.
    bool canPaste() const;

    /// Called whenever the user changed the text.
    std::function<void()> onTextChange;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void textDidChange();
    void beginEditing();
    void placeLabel();

    QLabel* placeholderLabel_;
    QString placeholder_;
    QColor placeholderColor_;
    std::optional<QFont> placeholderFont_;
    EdgeInsets inset_;
    bool settingText_ = false;
    bool editing_ = false;
};

class InputTextViewFormItem : public FormItem {
public:
    using PasteImageHandler = std::function<void(const QImage&)>;
    using PasteGIFHandler = std::function<void(const QByteArray&)>;

    InputTextViewFormItem(TextObservable text, std::shared_ptr<Publisher<std::string>> textInsertionPublisher,
                          std::optional<std::string> placeholder, int allowedTextLength,
                          InputFieldConfiguration configuration,
                          std::optional<double> additionalBottomOffsetFromKeyboard,
                          std::optional<std::string> accessibilityIdentifier, PasteImageHandler onPasteImage,
                          PasteGIFHandler onPasteGIF);

    const TextObservable& text() const { return text_; }
    /// Each string it publishes is inserted at the caret.
    const std::shared_ptr<Publisher<std::string>>& textInsertionPublisher() const { return textInsertionPublisher_; }
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    /// The most characters the text keeps.
    int allowedTextLength() const { return allowedTextLength_; }
    const InputFieldConfiguration& configuration() const { return configuration_; }
    std::optional<double> additionalBottomOffsetFromKeyboard() const { return additionalBottomOffsetFromKeyboard_; }
    const std::optional<std::string>& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    const PasteImageHandler& onPasteImage() const { return onPasteImage_; }
    const PasteGIFHandler& onPasteGIF() const { return onPasteGIF_; }

private:
    TextObservable text_;
    std::shared_ptr<Publisher<std::string>> textInsertionPublisher_;
    std::optional<std::string> placeholder_;
    int allowedTextLength_;
    InputFieldConfiguration configuration_;
    std::optional<double> additionalBottomOffsetFromKeyboard_;
    std::optional<std::string> accessibilityIdentifier_;
    PasteImageHandler onPasteImage_;
    PasteGIFHandler onPasteGIF_;
};

class InputTextViewFormItemCell final : public FormTableViewCell<InputTextViewFormItem> {
public:
    explicit InputTextViewFormItemCell(QWidget* parent = nullptr);

    HintedTextView* textView() const { return textView_; }

    void configure(const std::shared_ptr<InputTextViewFormItem>& item) override;
    void textViewDidChange();
    bool becomeFirstResponder() override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    HintedTextView* textView_;
};

}  // namespace velumo
