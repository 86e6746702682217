/*
 * Keeps text and its attributes in a rich text document and edits them through cursors. HTML first
 * has the colours in its styles rewritten, then goes to the document's own HTML reader. The
 * setters select the whole document and merge a format into it, so properties they do not name
 * survive; some also change document-wide defaults, which a copy has to carry over separately.
 * Measuring and drawing set the document's text width, so these const methods still change its
 * layout.
 */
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

// Copies get their document here too, so they refuse resources as well. Qt's default margin would
// add to `size` and shift the drawn text, hence the 0.
std::unique_ptr<QTextDocument> makeDocument() {
    auto document = std::make_unique<SealedDocument>();
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    return document;
}

QTextCharFormat formatAt(const QTextDocument& document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // A cursor reports the format of the character before it, hence the + 1. The character count
    // includes the final paragraph separator: "abc" counts 4, so position 0 reads "a" from cursor
    // 1, and position 9 is held at 3 and reads "c".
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
    // Without this, assigning a text to itself would replace the document before it was copied.
    if (this == &other) return *this;
    document_ = makeDocument();
    // The fragment brings the content and its formats, but not the document-wide defaults, which
    // follow below.
    QTextCursor(document_.get()).insertFragment(QTextDocumentFragment(other.document_.get()));
    document_->setDefaultFont(other.document_->defaultFont());
    document_->setDefaultTextOption(other.document_->defaultTextOption());
    lineBreakMode_ = other.lineBreakMode_;
    return *this;
}

AttributedText::~AttributedText() = default;

namespace {

int hexValue(QChar character) {
    if (character >= u'0' && character <= u'9') return character.unicode() - u'0';
    if (character >= u'a' && character <= u'f') return character.unicode() - u'a' + 10;
    if (character >= u'A' && character <= u'F') return character.unicode() - u'A' + 10;
    return -1;
}

/// Styles write a colour with alpha as "#RRGGBBAA" (or "#RGBA"), alpha last, where Qt's reader takes alpha first:
/// each such colour in a declaration's value becomes the "rgba()" that Qt reads the same way. A sheet's selectors
/// (an id may look like a colour) stay as written; a style attribute holds declarations only.
QString withAlphaLastColours(const QString& style, bool sheet) {
    QString result;
    result.reserve(style.size());
    // A sheet begins with a selector and reaches declarations at `{`. In `#abcd { color: #11223380
    // }` the id stays, and the value becomes `rgba(17, 34, 51, 128)`.
    bool inDeclarations = !sheet;
    bool inValue = false;
    qsizetype index = 0;
    while (index < style.size()) {
        const QChar character = style[index];
        if (character != u'#' || !inDeclarations || !inValue) {
            if (character == u'{' && sheet) inDeclarations = true;
            if (character == u'}' && sheet) inDeclarations = false;
            if (character == u':' && inDeclarations) inValue = true;
            if (character == u';' || character == u'{' || character == u'}') inValue = false;
            result += character;
            ++index;
            continue;
        }
        qsizetype end = index + 1;
        while (end < style.size() && hexValue(style[end]) >= 0)
            ++end;
        const qsizetype digits = end - index - 1;
        // A colour must end where its hex digits end: `#abcdx` has four of them but goes on as a
        // word, so it is copied unchanged.
        const bool wordGoesOn = end < style.size() && (style[end].isLetterOrNumber() || style[end] == u'_');
        if ((digits != 8 && digits != 4) || wordGoesOn) {
            result += style.mid(index, end - index);
            index = end;
            continue;
        }
        int parts[4];
        for (int part = 0; part < 4; ++part) {
            // A short digit stands for itself doubled, which is times 17: `8` means `88`, 8 * 17 =
            // 136, and `f` gives 255.
            parts[part] = digits == 8
                              ? hexValue(style[index + 1 + 2 * part]) * 16 + hexValue(style[index + 2 + 2 * part])
                              : hexValue(style[index + 1 + part]) * 17;
        }
        result += QString("rgba(%1, %2, %3, %4)").arg(parts[0]).arg(parts[1]).arg(parts[2]).arg(parts[3]);
        index = end;
    }
    return result;
}

/// The HTML with the colours of its style blocks and style attributes read alpha last. Text outside them stays.
QString withStyleColoursAlphaLast(const QString& html) {
    QString result;
    result.reserve(html.size());
    qsizetype index = 0;
    while (index < html.size()) {
        const qsizetype tag = html.indexOf(u'<', index);
        if (tag < 0) break;
        const qsizetype tagEnd = html.indexOf(u'>', tag);
        if (tagEnd < 0) break;
        result += html.mid(index, tag - index);
        QString element = html.mid(tag, tagEnd - tag + 1);
        // A style attribute, quoted either way.
        for (qsizetype at = element.indexOf(QStringLiteral("style"), 0, Qt::CaseInsensitive); at >= 0;
             at = element.indexOf(QStringLiteral("style"), at + 1, Qt::CaseInsensitive)) {
            // The match may also be a tag name or part of a value, as in `class="style"`; it
            // counts only when an equals sign and a quote follow.
            qsizetype equals = at + 5;
            while (equals < element.size() && element[equals].isSpace())
                ++equals;
            if (equals >= element.size() || element[equals] != u'=') continue;
            qsizetype quote = equals + 1;
            while (quote < element.size() && element[quote].isSpace())
                ++quote;
            if (quote >= element.size() || (element[quote] != u'"' && element[quote] != u'\'')) continue;
            const qsizetype close = element.indexOf(element[quote], quote + 1);
            if (close < 0) continue;
            const QString value = withAlphaLastColours(element.mid(quote + 1, close - quote - 1), false);
            element = element.left(quote + 1) + value + element.mid(close);
            // The new value may be longer than the old one, so the search goes on from its new
            // end, not from `close`.
            at = quote + value.size();
        }
        result += element;
        index = tagEnd + 1;
        // A style block: its sheet up to the closing tag.
        if (element.startsWith(QStringLiteral("<style"), Qt::CaseInsensitive) &&
            (element.size() == 6 || !element[6].isLetterOrNumber())) {
            qsizetype close = html.indexOf(QStringLiteral("</style"), index, Qt::CaseInsensitive);
            if (close < 0) close = html.size();
            result += withAlphaLastColours(html.mid(index, close - index), true);
            // Skipping the sheet keeps a `>` between its selectors from being read as the end of a
            // tag. The closing tag is left for the next round, which copies it like any other
            // element.
            index = close;
        }
    }
    // Also takes a last `<` that no `>` follows, unchanged.
    result += html.mid(index);
    return result;
}

}  // namespace

std::optional<AttributedText> AttributedText::fromHtml(const QString& html) {
    AttributedText text;
    text.document_->setHtml(withStyleColoursAlphaLast(html));
    return text;
}

QString AttributedText::string() const {
    return document_->toPlainText();
}

// Counts UTF-16 units, so a character outside the basic plane counts as two. Each call builds the
// whole plain text.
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
    // Writes all font properties, so ranges that were bold or italic take the weight and style of
    // `font`; `setFontFamilyAndSize` keeps them.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    mergeAll(*document_, format);
    document_->setDefaultFont(font);
}

void AttributedText::setFontFamilyAndSize(const QFont& font) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font.family()});
    // A font holds its size in pixels or in points, and the unused one reads -1.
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
    // Left out of the format when not given, so the merge keeps an underline colour set earlier.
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
    // Word wrapping still breaks inside a word too long for the line. Clipping and the truncating
    // modes are all laid out as unwrapped lines; only `lineBreakMode_` tells them apart.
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
    // Tells a range without an underline colour of its own from one that has it.
    if (!format.hasProperty(QTextFormat::TextUnderlineColor)) return std::nullopt;
    return format.underlineColor();
}

Qt::Alignment AttributedText::alignment(int position) const {
    QTextCursor cursor(document_.get());
    cursor.setPosition(std::min(position, document_->characterCount() - 1));
    return cursor.blockFormat().alignment();
}

QSizeF AttributedText::size(double width) const {
    // A negative width lifts the limit, so lines take their natural length.
    document_->setTextWidth(width);
    return document_->size();
}

void AttributedText::draw(QPainter& painter, const QRectF& rect) const {
    document_->setTextWidth(rect.width());
    const QSizeF content = document_->size();
    painter.save();
    // Centres the text vertically: content 20 high in a rect 40 high moves down by 10. Content
    // taller than the rect starts at its top, so the first lines stay visible.
    painter.translate(rect.left(), rect.top() + std::max(0.0, (rect.height() - content.height()) / 2));
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), rect.size());
    document_->documentLayout()->draw(&painter, context);
    painter.restore();
}

}  // namespace velumo
