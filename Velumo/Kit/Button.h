#pragma once

// A phone's button: per-state titles, title colours, attributed titles, images and background images, drawn centred.
// A state without its own value shows the normal one. Main thread only.

#include <map>
#include <optional>

#include <QImage>

#include <Velumo/Kit/AttributedText.h>
#include <Velumo/Kit/Control.h>

namespace velumo {

class Button : public Control {
public:
    explicit Button(QWidget* parent = nullptr);

    std::optional<QString> title(ControlState state) const;
    virtual void setTitle(const std::optional<QString>& title, ControlState state);
    /// The title of the current state.
    std::optional<QString> currentTitle() const;

    std::optional<QColor> titleColor(ControlState state) const;
    void setTitleColor(std::optional<QColor> color, ControlState state);
    /// The colour of the title where no state has one.
    QColor titleLabelTextColor() const { return titleLabelColor_; }
    void setTitleLabelTextColor(const QColor& color);

    std::optional<AttributedText> attributedTitle(ControlState state) const;
    void setAttributedTitle(std::optional<AttributedText> title, ControlState state);

    QImage image(ControlState state) const;
    void setImage(const QImage& image, ControlState state);
    QImage backgroundImage(ControlState state) const;
    void setBackgroundImage(const QImage& image, ControlState state);

    QFont titleFont() const { return titleFont_; }
    void setTitleFont(const QFont& font);
    /// Shrinks the title's font, down to half its size, until it fits the width.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    Qt::Alignment titleAlignment() const { return titleAlignment_; }
    void setTitleAlignment(Qt::Alignment alignment);

    /// The tint of template images; absent paints images as they are.
    std::optional<QColor> imageTintColor() const { return imageTint_; }
    void setImageTintColor(std::optional<QColor> color);

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(EdgeInsets insets);

    /// The font the title is drawn in now, after any shrinking to fit.
    QFont displayedTitleFont() const;
    QColor currentTitleColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <class T>
    static const T* lookup(const std::map<ControlState, T>& values, ControlState state);

    std::map<ControlState, QString> titles_;
    std::map<ControlState, QColor> titleColors_;
    std::map<ControlState, AttributedText> attributedTitles_;
    std::map<ControlState, QImage> images_;
    std::map<ControlState, QImage> backgroundImages_;
    QFont titleFont_;
    QColor titleLabelColor_{255, 255, 255};
    bool adjustsFontSize_ = false;
    Qt::Alignment titleAlignment_ = Qt::AlignCenter;
    std::optional<QColor> imageTint_;
    EdgeInsets contentInsets_;
};

}  // namespace velumo
