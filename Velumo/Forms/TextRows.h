#pragma once

// Read-only rows of running text: a paragraph some of whose ranges answer taps, and a checkbox beside a disclaimer
// that may hold links, with an error line under it (a consent row). Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QTextLayout>
#include <QUrl>

#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Forms/InputFieldConfiguration.h>
#include <Velumo/Forms/InputFieldFormatting.h>
#include <Velumo/Kit/Button.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

struct TextFormItemStyle {
    TextAppearance textAppearance;
    TextAlignment textAlignment = TextAlignment::left;
    std::optional<QColor> backgroundColor;
    EdgeInsets insets;

    static TextFormItemStyle text();
    static TextFormItemStyle header();
    static TextFormItemStyle description();
    static TextFormItemStyle centerTextClearBackgroundDescription();
    static TextFormItemStyle footnote();
};

/// Ranges are in UTF-16 code units of the text's value at creation, and clamped to the text.
class TextFormItem final : public FormItem {
public:
    TextFormItem(ObservablePointer<std::optional<std::string>> text, TextFormItemStyle style,
                 std::vector<TextRange> tappableRanges, bool isCheckmarkVisible, ObservablePointer<bool> isEnabled,
                 TableViewCellAccessoryType accessoryType, std::function<void(TextRange)> tapHandler,
                 SelectionHandler selectionHandler);
    TextFormItem(std::optional<std::string> text, TextFormItemStyle style, std::vector<TextRange> tappableRanges,
                 bool isCheckmarkVisible, ObservablePointer<bool> isEnabled, TableViewCellAccessoryType accessoryType,
                 std::function<void(TextRange)> tapHandler, SelectionHandler selectionHandler);

    const ObservablePointer<std::optional<std::string>>& text() const { return text_; }
    const TextFormItemStyle& style() const { return style_; }
    const std::vector<TextRange>& tappableRanges() const { return tappableRanges_; }
    bool isCheckmarkVisible() const { return isCheckmarkVisible_; }
    const std::function<void(TextRange)>& tapHandler() const { return tapHandler_; }

private:
    ObservablePointer<std::optional<std::string>> text_;
    TextFormItemStyle style_;
    std::vector<TextRange> tappableRanges_;
    bool isCheckmarkVisible_;
    std::function<void(TextRange)> tapHandler_;
};

class CheckmarkTextFormItem final : public FormItem {
public:
    struct HyperlinkConfiguration {
        TextAppearance style;
        /// A piece of the disclaimer and where it leads; a piece that is not in the text is skipped.
        std::map<std::string, std::string> hyperlinks;
        /// True lets the link open.
        std::function<bool(const QUrl&, TextRange)> tapHandler;
    };
    struct ErrorConfiguration {
        ObservablePointer<std::optional<std::string>> message;
        TextAppearance style;
    };

    CheckmarkTextFormItem(std::string text, TextAppearance textStyle,
                          std::shared_ptr<HyperlinkConfiguration> hyperlinkConfiguration,
                          ObservablePointer<bool> isChecked, std::shared_ptr<ErrorConfiguration> errorConfiguration);

    const std::string& text() const { return text_; }
    const TextAppearance& textStyle() const { return textStyle_; }
    const std::shared_ptr<HyperlinkConfiguration>& hyperlinkConfiguration() const { return hyperlinkConfiguration_; }
    const ObservablePointer<bool>& isChecked() const { return isChecked_; }
    const std::shared_ptr<ErrorConfiguration>& errorConfiguration() const { return errorConfiguration_; }

private:
    std::string text_;
    TextAppearance textStyle_;
    std::shared_ptr<HyperlinkConfiguration> hyperlinkConfiguration_;
    ObservablePointer<bool> isChecked_;
    std::shared_ptr<ErrorConfiguration> errorConfiguration_;
};

/// Text laid out and drawn by one layout, so that a tap finds the character that is really drawn under it.
class RunningTextView : public QWidget {
public:
    struct Span {
        TextRange range;
        QColor color;
        std::optional<QFont> font;
    };

    explicit RunningTextView(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text, std::vector<Span> spans = {});
    void setAppearance(const QFont& font, const QColor& color, Qt::Alignment alignment);
    /// The UTF-16 index of the character at a point, or absent off the text.
    std::optional<std::size_t> characterIndexAt(QPointF point) const;
    /// The UTF-16 index of the character nearest to a point, off the text too (past the end of a short line, the last
    /// character of that line); absent only without text.
    std::optional<std::size_t> nearestCharacterIndex(QPointF point) const;
    /// The middle of the drawn character at an index, for tests and accessibility.
    std::optional<QPointF> pointOfCharacter(std::size_t index) const;

    std::function<void(QPointF)> onTap;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double layOut(QTextLayout& layout, double width) const;

    QString text_;
    std::vector<Span> spans_;
    QFont font_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

/// Whether the character nearest to a tap at `point` lies in `range` of the view's text.
bool didTapText(const RunningTextView& view, QPointF point, TextRange range);

class TextFormItemCell final : public FormTableViewCell<TextFormItem> {
public:
    explicit TextFormItemCell(QWidget* parent = nullptr);

    RunningTextView* titleLabel() const { return titleLabel_; }
    QWidget* checkmarkImageView() const { return checkmarkImageView_; }

    void configure(const std::shared_ptr<TextFormItem>& item) override;
    void prepareForReuse() override;
    void titleTaped(QPointF point);

private:
    void showText(const std::optional<std::string>& text);

    View* container_;
    RunningTextView* titleLabel_;
    QWidget* checkmarkImageView_;
};

class CheckmarkTextFormItemView;

/// Told by a check-box view when its error line changed, so that its row can be measured again.
class CheckmarkTextFormItemViewDelegate {
public:
    virtual ~CheckmarkTextFormItemViewDelegate() = default;
    virtual void checkmarkTextFormItemViewDidChangeError(CheckmarkTextFormItemView& view) = 0;
};

class CheckmarkTextFormItemView : public View {
public:
    explicit CheckmarkTextFormItemView(QWidget* parent = nullptr);

    RunningTextView* disclaimerTextView() const { return disclaimerTextView_; }
    QLabel* errorLabel() const { return errorLabel_; }
    Button* checkmarkButton() const { return checkmarkButton_; }

    void configure(const std::shared_ptr<CheckmarkTextFormItem>& item);
    void unbind();
    void checkmarkButtonTapped();
    /// A tap on a link: whether it may open.
    bool shouldInteract(const QUrl& url, TextRange range);

    /// Told after the error line changed; not owned.
    CheckmarkTextFormItemViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CheckmarkTextFormItemViewDelegate* delegate) { delegate_ = delegate; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(int width);

    RunningTextView* disclaimerTextView_;
    QLabel* errorLabel_;
    Button* checkmarkButton_;
    CheckmarkTextFormItemViewDelegate* delegate_ = nullptr;
    std::shared_ptr<CheckmarkTextFormItem> formItem_;
    std::vector<std::pair<TextRange, QUrl>> links_;
    std::vector<std::function<void()>> bindings_;
};

class CheckmarkTextFormItemCell final : public FormTableViewCell<CheckmarkTextFormItem>,
                                        public CheckmarkTextFormItemViewDelegate {
public:
    explicit CheckmarkTextFormItemCell(QWidget* parent = nullptr);

    CheckmarkTextFormItemView* checkmarkView() const { return checkmarkView_; }
    void configure(const std::shared_ptr<CheckmarkTextFormItem>& item) override;
    void prepareForReuse() override;
    void checkmarkTextFormItemViewDidChangeError(CheckmarkTextFormItemView& view) override;

private:
    CheckmarkTextFormItemView* checkmarkView_;
};

}  // namespace velumo
