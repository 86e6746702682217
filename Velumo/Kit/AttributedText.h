#pragma once

// Text with attributes over ranges: fonts, colours, underlines and paragraph settings. Built on a text document that
// loads no resource of its own, so HTML from outside never reads a file. Main thread only.

#include <memory>
#include <optional>

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextDocument>

namespace velumo {

enum class LineBreakMode { wordWrapping, charWrapping, clipping, truncatingHead, truncatingTail, truncatingMiddle };

class AttributedText {
public:
    AttributedText();
    explicit AttributedText(const QString& plain);
    AttributedText(const AttributedText& other);
    AttributedText& operator=(const AttributedText& other);
    ~AttributedText();

    /// Reads HTML as a browser would, but without images, style sheets or anything else from outside the text.
    static std::optional<AttributedText> fromHtml(const QString& html);

    QString string() const;
    int length() const;

    // Each applies over the whole length.
    void setFont(const QFont& font);
    /// The family and size of `font`, keeping each range's weight and style.
    void setFontFamilyAndSize(const QFont& font);
    void setForegroundColor(const QColor& color);
    void setUnderline(bool underline, std::optional<QColor> color = std::nullopt);
    void setParagraph(Qt::Alignment alignment, LineBreakMode mode);

    // The attributes at a position.
    QFont font(int position) const;
    QColor foregroundColor(int position) const;
    bool isUnderlined(int position) const;
    std::optional<QColor> underlineColor(int position) const;
    Qt::Alignment alignment(int position) const;
    std::optional<LineBreakMode> lineBreakMode() const { return lineBreakMode_; }

    QSizeF size(double width = -1) const;
    void draw(QPainter& painter, const QRectF& rect) const;

    const QTextDocument& document() const { return *document_; }

private:
    std::unique_ptr<QTextDocument> document_;
    std::optional<LineBreakMode> lineBreakMode_;
};

}  // namespace velumo
