#include <Velumo/Kit/AttributedText.h>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace velumo {
namespace {

/// A document that answers every resource request with nothing.
class SealedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

std::unique_ptr<QTextDocument> makeDocument() {
    auto document = std::make_unique<SealedDocument>();
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    return document;
}

QTextCharFormat formatAt(const QTextDocument& document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(std::min(position + 1, document.characterCount() - 1));
    return cursor.charFormat();
}

}  // namespace

AttributedText::AttributedText() : document_(makeDocument()) {}

AttributedText::AttributedText(const QString& plain) : AttributedText() {
    document_->setPlainText(plain);
}

AttributedText::AttributedText(const AttributedText& other) : AttributedText() {
    *this = other;
}

AttributedText& AttributedText::operator=(const AttributedText& other) {
    if (this == &other) return *this;
    document_ = makeDocument();
    QTextCursor(document_.get()).insertFragment(QTextDocumentFragment(other.document_.get()));
    document_->setDefaultFont(other.document_->defaultFont());
    document_->setDefaultTextOption(other.document_->defaultTextOption());
    lineBreakMode_ = other.lineBreakMode_;
    return *this;
}

AttributedText::~AttributedText() = default;

std::optional<AttributedText> AttributedText::fromHtml(const QString& html) {
    AttributedText text;
    text.document_->setHtml(html);
    return text;
}

QString AttributedText::string() const {
    return document_->toPlainText();
}

int AttributedText::length() const {
    return static_cast<int>(string().size());
}

static void mergeAll(QTextDocument& document, const QTextCharFormat& format) {
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

void AttributedText::setFont(const QFont& font) {
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    mergeAll(*document_, format);
    document_->setDefaultFont(font);
}

void AttributedText::setFontFamilyAndSize(const QFont& font) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font.family()});
    if (font.pixelSize() > 0) {
        format.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
    } else {
        format.setFontPointSize(font.pointSizeF());
    }
    mergeAll(*document_, format);
    QFont base = document_->defaultFont();
    base.setFamily(font.family());
    if (font.pixelSize() > 0) {
        base.setPixelSize(font.pixelSize());
    } else {
        base.setPointSizeF(font.pointSizeF());
    }
    document_->setDefaultFont(base);
}

void AttributedText::setForegroundColor(const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    mergeAll(*document_, format);
}

void AttributedText::setUnderline(bool underline, std::optional<QColor> color) {
    QTextCharFormat format;
    format.setFontUnderline(underline);
    if (color) format.setUnderlineColor(*color);
    mergeAll(*document_, format);
}

void AttributedText::setParagraph(Qt::Alignment alignment, LineBreakMode mode) {
    lineBreakMode_ = mode;
    QTextCursor cursor(document_.get());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.mergeBlockFormat(block);
    QTextOption option = document_->defaultTextOption();
    option.setAlignment(alignment);
    option.setWrapMode(mode == LineBreakMode::charWrapping   ? QTextOption::WrapAnywhere
                       : mode == LineBreakMode::wordWrapping ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                             : QTextOption::NoWrap);
    document_->setDefaultTextOption(option);
}

QFont AttributedText::font(int position) const {
    return formatAt(*document_, position).font();
}

QColor AttributedText::foregroundColor(int position) const {
    return formatAt(*document_, position).foreground().color();
}

bool AttributedText::isUnderlined(int position) const {
    return formatAt(*document_, position).fontUnderline();
}

std::optional<QColor> AttributedText::underlineColor(int position) const {
    const auto format = formatAt(*document_, position);
    if (!format.hasProperty(QTextFormat::TextUnderlineColor)) return std::nullopt;
    return format.underlineColor();
}

Qt::Alignment AttributedText::alignment(int position) const {
    QTextCursor cursor(document_.get());
    cursor.setPosition(std::min(position, document_->characterCount() - 1));
    return cursor.blockFormat().alignment();
}

QSizeF AttributedText::size(double width) const {
    document_->setTextWidth(width);
    return document_->size();
}

void AttributedText::draw(QPainter& painter, const QRectF& rect) const {
    document_->setTextWidth(rect.width());
    const QSizeF content = document_->size();
    painter.save();
    painter.translate(rect.left(), rect.top() + std::max(0.0, (rect.height() - content.height()) / 2));
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), rect.size());
    document_->documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace velumo
