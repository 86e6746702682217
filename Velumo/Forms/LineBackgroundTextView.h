#pragma once

// A text view that paints a band of colour behind each laid-out line, 5 points short of the line's used width except
// on the last line, as a title on a picture is set. Main thread only.

#include <QColor>
#include <QTextEdit>

namespace velumo {

class LineBackgroundTextView : public QTextEdit {
public:
    explicit LineBackgroundTextView(QWidget* parent = nullptr);

    QColor lineBackgroundColor() const { return lineBackgroundColor_; }
    void setLineBackgroundColor(const QColor& color);

    /// The bands as they are painted, in the view's coordinates.
    std::vector<QRectF> lineBands() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor lineBackgroundColor_ = Qt::black;
};

}  // namespace velumo
