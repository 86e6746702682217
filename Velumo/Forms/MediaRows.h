/*
 * Splits each row into an item, which holds the content and the tap handlers, and a cell, a widget
 * typed on that item which receives it through configure(). The items declare no setters, but
 * PreviewImageFormItem and ImageFormItem share an observable box, so their image can be replaced
 * while the item stays. Taps run the other way: the cells declare tap methods for the handlers
 * their items carry, and a delete handler gets the item itself, which tells the receiver which row
 * is meant. A cell can be configured with one item after another, so what it keeps about an item
 * has to be renewed.
 */
#pragma once

// Rows that show a picked attachment (an image, a GIF, a vector animation) with a delete button, and three small
// display rows: a coloured notice with an action, a chosen contact, and a plain image. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QLabel>

#include <Velumo/Components/AvatarView.h>
#include <Velumo/Components/Buttons.h>
#include <Velumo/Components/GIFPlayerView.h>
#include <Velumo/Components/ZenopAnimationView.h>
#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Kit/ImageView.h>

namespace velumo {

using ImageValue = ObservablePointer<std::optional<QImage>>;

// Holds the image through a shared box, not by value: an assignment to the box reaches its
// subscribers without a new item, and an empty optional in it means there is no image.
class PreviewImageFormItem final : public FormItem {
public:
    PreviewImageFormItem(ImageValue image, std::function<void(ImageView&)> imageTapHandler,
                         std::function<void(PreviewImageFormItem&)> deleteTapHandler);

    const ImageValue& image() const { return image_; }
    const std::function<void(ImageView&)>& imageTapHandler() const { return imageTapHandler_; }
    const std::function<void(PreviewImageFormItem&)>& deleteTapHandler() const { return deleteTapHandler_; }

private:
    ImageValue image_;
    std::function<void(ImageView&)> imageTapHandler_;
    // Gets the item by reference, without ownership; a receiver that needs the item after the call
    // has to hold its own shared_ptr.
    std::function<void(PreviewImageFormItem&)> deleteTapHandler_;
};

// Unlike the image row, this one has no observable box: gif_ is a plain member without a setter,
// so showing another GIF takes another item.
class PreviewGIFFormItem final : public FormItem {
public:
    PreviewGIFFormItem(GIF gif, double maximumHeight, std::function<void(GIFPlayerView&)> gifTapHandler,
                       std::function<void(PreviewGIFFormItem&)> deleteTapHandler);

    const GIF& gif() const { return gif_; }
    double maximumHeight() const { return maximumHeight_; }
    const std::function<void(GIFPlayerView&)>& gifTapHandler() const { return gifTapHandler_; }
    const std::function<void(PreviewGIFFormItem&)>& deleteTapHandler() const { return deleteTapHandler_; }

private:
    GIF gif_;
    double maximumHeight_;
    std::function<void(GIFPlayerView&)> gifTapHandler_;
    std::function<void(PreviewGIFFormItem&)> deleteTapHandler_;
};

// Shares ownership of the animation, which therefore lives at least as long as this item.
class PreviewAnimationFormItem final : public FormItem {
public:
    PreviewAnimationFormItem(std::shared_ptr<ZenopAnimation> animation,
                             std::function<void(ZenopAnimationView&)> tapHandler,
                             std::function<void(PreviewAnimationFormItem&)> deleteTapHandler);

    const std::shared_ptr<ZenopAnimation>& animation() const { return animation_; }
    const std::function<void(ZenopAnimationView&)>& tapHandler() const { return tapHandler_; }
    const std::function<void(PreviewAnimationFormItem&)>& deleteTapHandler() const { return deleteTapHandler_; }

private:
    std::shared_ptr<ZenopAnimation> animation_;
    std::function<void(ZenopAnimationView&)> tapHandler_;
    std::function<void(PreviewAnimationFormItem&)> deleteTapHandler_;
};

// The handler takes no argument, unlike those of the other rows, so anything it needs to tell one
// banner from another has to be captured in it.
class InfoBannerFormItem final : public FormItem {
public:
    InfoBannerFormItem(std::string text, std::optional<QImage> icon, QColor backgroundColor, std::string actionTitle,
                       std::function<void()> tapHandler);

    const std::string& text() const { return text_; }
    const std::optional<QImage>& icon() const { return icon_; }
    const QColor& backgroundColor() const { return backgroundColor_; }
    const std::string& actionTitle() const { return actionTitle_; }
    const std::function<void()>& tapHandler() const { return tapHandler_; }

private:
    std::string text_;
    std::optional<QImage> icon_;
    QColor backgroundColor_;
    std::string actionTitle_;
    std::function<void()> tapHandler_;
};

// Name and number are strings stored at construction; a later change to the contact shows only
// through a new item.
class ContactFormItem final : public FormItem {
public:
    ContactFormItem(AvatarView::Source avatar, std::string name, std::string phoneNumber,
                    std::function<void(ContactFormItem&)> deleteTapHandler);

    const AvatarView::Source& avatar() const { return avatar_; }
    const std::string& name() const { return name_; }
    const std::string& phoneNumber() const { return phoneNumber_; }
    const std::function<void(ContactFormItem&)>& deleteTapHandler() const { return deleteTapHandler_; }

private:
    AvatarView::Source avatar_;
    std::string name_;
    std::string phoneNumber_;
    std::function<void(ContactFormItem&)> deleteTapHandler_;
};

// Has the same kind of box as PreviewImageFormItem but no handlers. When both are given one box, a
// single assignment is published to the subscribers of both.
class ImageFormItem final : public FormItem {
public:
    explicit ImageFormItem(ImageValue image);

    const ImageValue& image() const { return image_; }

private:
    ImageValue image_;
};

// The height follows from the image's proportions: an image 400 wide and 300 high has the ratio
// 0.75, which makes it 240 high in a view 320 wide.
class PreviewImageFormItemCell final : public FormTableViewCell<PreviewImageFormItem> {
public:
    explicit PreviewImageFormItemCell(QWidget* parent = nullptr);

    ImageView* itemImageView() const { return itemImageView_; }
    Button* deleteButton() const { return deleteButton_; }
    /// The image view's height: its width when the last image arrived, in that image's proportions.
    double imageHeight() const { return imageHeightForWidth(itemImageView_->width()); }

    void configure(const std::shared_ptr<PreviewImageFormItem>& item) override;
    // Reuse does not destroy the cell, so a subscription to the image box with the cell as owner
    // does not end by itself. Unless it is removed by its token, the earlier item's image would
    // still arrive here.
    void prepareForReuse() override;
    void deleteTap();
    void imageTapped();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // Const because Qt declares it so; the mutable members below can still be written while
    // measuring.
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Qt calls this for objects the cell was installed on as a filter; returning true keeps the
    // event from the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double imageHeightForWidth(double width) const;

    ImageView* itemImageView_;
    Button* deleteButton_;
    /// Height over width of the last image that had both sides.
    std::optional<double> aspectRatio_;
    /// The image view's height, fixed from its width when the image arrived or, before the table first measured the
    /// cell, from the width of that measure.
    mutable std::optional<double> imageHeight_;
    // Tells the two cases of imageHeight_ apart: before the first measure the view's width is not
    // yet the one the table gives it.
    mutable bool measured_ = false;
};

class PreviewGIFFormItemCell final : public FormTableViewCell<PreviewGIFFormItem> {
public:
    explicit PreviewGIFFormItemCell(QWidget* parent = nullptr);

    GIFPlayerView* gifPlayerView() const { return gifPlayerView_; }
    Button* deleteButton() const { return deleteButton_; }
    QSizeF playerSize() const { return playerSize_; }

    void configure(const std::shared_ptr<PreviewGIFFormItem>& item) override;
    void prepareForReuse() override;
    void actionDeleteTapped();
    void gifPlayerViewDidTap();

    QSize sizeHint() const override;
    // The height does not depend on the offered width, so a layout goes by sizeHint() instead of
    // asking heightForWidth().
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Hides QWidget::size() inside this class and returns nothing; for the widget's dimensions use
    // width() and height(), or name QWidget::size() in full.
    void size();

    GIFPlayerView* gifPlayerView_;
    Button* deleteButton_;
    // Keeps the delegate alive for as long as the cell holds this pointer, whatever kind of
    // reference the player view has.
    std::shared_ptr<GIFPlayerViewDelegate> playerDelegate_;
    QSizeF playerSize_;
};

class PreviewAnimationFormItemCell final : public FormTableViewCell<PreviewAnimationFormItem> {
public:
    explicit PreviewAnimationFormItemCell(QWidget* parent = nullptr);

    ZenopAnimationView* animationView() const { return animationView_; }
    Button* deleteButton() const { return deleteButton_; }

    void configure(const std::shared_ptr<PreviewAnimationFormItem>& item) override;
    void prepareForReuse() override;
    void actionDeleteTapped();
    void animationTapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* animationContainerView_;
    ZenopAnimationView* animationView_;
    Button* deleteButton_;
};

// Does not override prepareForReuse(), so configure() has to overwrite all that an earlier item
// left in these views, including its icon when the new item has none.
class InfoBannerFormItemCell final : public FormTableViewCell<InfoBannerFormItem> {
public:
    explicit InfoBannerFormItemCell(QWidget* parent = nullptr);

    QLabel* infoTextLabel() const { return infoTextLabel_; }
    ImageView* iconImageView() const { return iconImageView_; }
    ContrastSecondaryButton* actionButton() const { return actionButton_; }

    void configure(const std::shared_ptr<InfoBannerFormItem>& item) override;
    void actionButtonTaped();

private:
    QLabel* infoTextLabel_;
    ImageView* iconImageView_;
    ContrastSecondaryButton* actionButton_;
};

class ContactFormItemCell final : public FormTableViewCell<ContactFormItem> {
public:
    explicit ContactFormItemCell(QWidget* parent = nullptr);

    AvatarView* contactAvatarView() const { return contactAvatarView_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* phoneNumberLabel() const { return phoneNumberLabel_; }
    Button* deleteButton() const { return deleteButton_; }

    void configure(const std::shared_ptr<ContactFormItem>& item) override;
    void deleteTap();

private:
    AvatarView* contactAvatarView_;
    QLabel* nameLabel_;
    QLabel* phoneNumberLabel_;
    Button* deleteButton_;
};

// Overrides prepareForReuse() where the banner and contact cells do not: its item's image sits in
// a shared box that can change after configure().
class ImageFormItemCell final : public FormTableViewCell<ImageFormItem> {
public:
    explicit ImageFormItemCell(QWidget* parent = nullptr);

    ImageView* itemImage() const { return itemImage_; }

    void configure(const std::shared_ptr<ImageFormItem>& item) override;
    void prepareForReuse() override;

private:
    ImageView* itemImage_;
};

}  // namespace velumo
