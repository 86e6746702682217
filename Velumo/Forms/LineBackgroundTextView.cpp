#include <Velumo/Forms/LineBackgroundTextView.h>

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

namespace {

constexpr double shortening = 5;
constexpr double lineSpacing = 1;
/// Blank room at both ends of every line, inside the line's used width: the bands take it in, so that a band that is
/// shortened still reaches the end of its text and the last one runs past it.
constexpr double linePadding = 5;

}  // namespace

LineBackgroundTextView::LineBackgroundTextView(QWidget* parent) : QTextEdit(parent) {
    requireColorPalette();
    setFrameStyle(QFrame::NoFrame);
    document()->setDocumentMargin(0);
    setFont(zenopBoldFont(20));
    auto palette = this->palette();
    palette.setColor(QPalette::Text, zenopWhite());
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] {
        // One point between lines, so that the bands stay apart, and the padding at both ends of each line.
        auto cursor = QTextCursor(document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
        format.setLeftMargin(linePadding);
        format.setRightMargin(linePadding);
        const QSignalBlocker blocker(document());
        cursor.mergeBlockFormat(format);
        viewport()->update();
    });
}

void LineBackgroundTextView::setLineBackgroundColor(const QColor& color) {
    lineBackgroundColor_ = color;
    viewport()->update();
}

std::vector<QRectF> LineBackgroundTextView::lineBands() const {
    std::vector<QRectF> bands;
    auto* layout = document()->documentLayout();
    auto last = document()->lastBlock();
    for (auto block = document()->begin(); block.isValid(); block = block.next()) {
        auto* lines = block.layout();
        auto origin = layout->blockBoundingRect(block).topLeft();
        for (int index = 0; index < lines->lineCount(); ++index) {
            auto line = lines->lineAt(index);
            QRectF used(origin.x() + line.cursorToX(line.textStart()) - linePadding, origin.y() + line.y(),
                        line.naturalTextWidth() + 2 * linePadding, line.height());
            bool isLast = block == last && index == lines->lineCount() - 1;
            bands.emplace_back(used.x(), used.y() - verticalScrollBar()->value(),
                               isLast ? used.width() : used.width() - shortening, std::ceil(used.height()));
        }
    }
    return bands;
}

void LineBackgroundTextView::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        for (const auto& band : lineBands())
            painter.fillRect(band, lineBackgroundColor_);
    }
    QTextEdit::paintEvent(event);
}

}  // namespace velumo
