/*
 * Builds the form rows that show media, a banner or a contact, each as an item holding the row's
 * data and handlers and a cell drawing it. A cell outlives its row: configure fills it from an
 * item, prepareForReuse clears what some cells must not carry over, and configure runs again for
 * the next row. Taps go the other way, from a button, event filter or player delegate through the
 * cell to the handler stored in the current item. Image rows observe their picture, which can
 * arrive after configure, whereas GIF and animation rows get their content at once. The preview
 * image and GIF cells work out their own heights; the others leave that to layouts.
 */
#include <Velumo/Forms/MediaRows.h>

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPointer>

#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>
#include <Velumo/Style/Helpers.h>
#include <Velumo/Style/Localization.h>

namespace velumo {

namespace {

// The widest a GIF player may get, as a share of the cell's width.
constexpr double gifBoxWidthShare = 0.7;
constexpr int deleteSize = 28;

// The button comes without an action or a position; each cell adds both. Its fixed size lets the
// cells that place it by hand count with deleteSize, and half of it where the button straddles an
// edge.
Button* makeDeleteButton(QWidget* parent) {
    auto* button = new Button(parent);
    button->setTitle(QString::fromUtf8("\u2715"), ControlState::normal);
    button->setTitleColor(zenopBlack(), ControlState::normal);
    button->setFixedSize(deleteSize, deleteSize);
    return button;
}

// Makes a new observable on every call, so that no two rows share one and a change to one row's
// value cannot reach another.
ObservablePointer<bool> enabled(bool value) {
    return Observable<bool>::make(value);
}

// QLabel draws its text in the WindowText role. The palette is copied, changed and set back, so
// that the label's other colours stay as they were.
void colourLabel(QLabel* label, const QFont& font, const QColor& color) {
    label->setFont(font);
    auto palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

/// Forwards the player's taps to a cell that may go first.
class GifTapForwarder final : public GIFPlayerViewDelegate {
public:
    explicit GifTapForwarder(PreviewGIFFormItemCell* cell) : cell_(cell) {}
    void gifPlayerViewDidTap(GIFPlayerView&) override {
        if (cell_) cell_->gifPlayerViewDidTap();
    }

private:
    QPointer<PreviewGIFFormItemCell> cell_;
};

}  // namespace

// Either handler may be empty. The cell tests for that before each call, and without a delete
// handler it hides the delete button.
PreviewImageFormItem::PreviewImageFormItem(ImageValue image, std::function<void(ImageView&)> imageTapHandler,
                                           std::function<void(PreviewImageFormItem&)> deleteTapHandler)
    : FormItem(enabled(true), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      image_(std::move(image)),
      imageTapHandler_(std::move(imageTapHandler)),
      deleteTapHandler_(std::move(deleteTapHandler)) {}

// Starts with a false flag and the deselect behaviour, as the animation row does, where the other
// rows here pass true and none. The maximum height bounds the player together with the width
// share; the smaller scale wins.
PreviewGIFFormItem::PreviewGIFFormItem(GIF gif, double maximumHeight, std::function<void(GIFPlayerView&)> gifTapHandler,
                                       std::function<void(PreviewGIFFormItem&)> deleteTapHandler)
    : FormItem(enabled(false), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::deselect, {}),
      gif_(std::move(gif)),
      maximumHeight_(maximumHeight),
      gifTapHandler_(std::move(gifTapHandler)),
      deleteTapHandler_(std::move(deleteTapHandler)) {}

PreviewAnimationFormItem::PreviewAnimationFormItem(std::shared_ptr<ZenopAnimation> animation,
                                                   std::function<void(ZenopAnimationView&)> tapHandler,
                                                   std::function<void(PreviewAnimationFormItem&)> deleteTapHandler)
    : FormItem(enabled(false), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::deselect, {}),
      animation_(std::move(animation)),
      tapHandler_(std::move(tapHandler)),
      deleteTapHandler_(std::move(deleteTapHandler)) {}

// The icon is optional, and a banner without one gives its room to the text. The tap handler
// belongs to the action button, not to the whole banner.
InfoBannerFormItem::InfoBannerFormItem(std::string text, std::optional<QImage> icon, QColor backgroundColor,
                                       std::string actionTitle, std::function<void()> tapHandler)
    : FormItem(enabled(true), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      text_(std::move(text)),
      icon_(std::move(icon)),
      backgroundColor_(backgroundColor),
      actionTitle_(std::move(actionTitle)),
      tapHandler_(std::move(tapHandler)) {}

ContactFormItem::ContactFormItem(AvatarView::Source avatar, std::string name, std::string phoneNumber,
                                 std::function<void(ContactFormItem&)> deleteTapHandler)
    : FormItem(enabled(true), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      avatar_(std::move(avatar)),
      name_(std::move(name)),
      phoneNumber_(std::move(phoneNumber)),
      deleteTapHandler_(std::move(deleteTapHandler)) {}

// Takes no handlers: the row only displays its picture, which may change while it is shown.
ImageFormItem::ImageFormItem(ImageValue image)
    : FormItem(enabled(true), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      image_(std::move(image)) {}

PreviewImageFormItemCell::PreviewImageFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      itemImageView_(new ImageView(contentView())),
      deleteButton_(makeDeleteButton(contentView())) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    setIsAccessibilityElement(this, true);
    itemImageView_->setContentMode(ContentMode::scaleAspectFit);
    itemImageView_->installEventFilter(this);
    // Capturing the bare cell is enough here, because the button is a descendant of the cell and
    // is destroyed with it. The image observer in configure has no such tie.
    deleteButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { deleteTap(); });
}

void PreviewImageFormItemCell::configure(const std::shared_ptr<PreviewImageFormItem>& item) {
    FormTableViewCell::configure(item);
    deleteButton_->setVisible(bool(item->deleteTapHandler()));
    // The observed image can outlive the cell. The guarded pointer turns null when the cell is
    // destroyed, and a value that comes later is then dropped.
    QPointer<PreviewImageFormItemCell> cell = this;
    observe(item->image(), true, [cell](const std::optional<QImage>& image) {
        if (!cell) return;
        cell->itemImageView_->setImage(image.value_or(QImage()));
        // The height is set when the image arrives, from the image view's width then, and stays until the next
        // value; an image without a side keeps the last height rather than dividing by zero. A cell not laid out yet
        // has no width: it takes the one the table first measures it at.
        if (image && image->width() > 0 && image->height() > 0) {
            auto size = pointSize(*image);
            cell->aspectRatio_ = size.height() / size.width();
            // The height fixed for the previous picture goes first. A cell that was already
            // measured fixes the new one at once: a 400 by 300 picture has the ratio 0.75 and gets
            // 257.25 in a view 343 wide. An unmeasured cell leaves this to heightForWidth.
            cell->imageHeight_.reset();
            if (cell->measured_) cell->imageHeight_ = cell->itemImageView_->width() * *cell->aspectRatio_;
        }
        cell->updateGeometry();
        // The new height counts only once the row is laid out again, since the image view gets its
        // geometry in resizeEvent. The delegate may be null, in which case updateGeometry is the
        // only signal.
        if (auto* delegate = cell->delegate()) delegate->updateHeight(*cell);
    });
}

void PreviewImageFormItemCell::prepareForReuse() {
    itemImageView_->setImage(QImage());
    // The next row starts from its own picture, not from the height of this one's.
    aspectRatio_.reset();
    imageHeight_.reset();
    // Without this the next row's picture would take its height from the width the image view had
    // in the last row, instead of waiting for the table to measure the cell.
    measured_ = false;
    FormTableViewCell::prepareForReuse();
}

void PreviewImageFormItemCell::deleteTap() {
    auto item = formItem();
    if (item && item->deleteTapHandler()) {
        // The handler is copied before the call, so that the function being run stays alive even
        // if it removes the row and with it the item that stores it. The other tap methods do the
        // same.
        auto handler = item->deleteTapHandler();
        handler(*item);
    }
}

void PreviewImageFormItemCell::imageTapped() {
    auto item = formItem();
    if (item && item->imageTapHandler()) {
        auto handler = item->imageTapHandler();
        handler(*itemImageView_);
    }
}

// A height that is already fixed wins whatever the width. Otherwise the ratio is applied to the
// width given, and a row without a picture yet gets 0.
double PreviewImageFormItemCell::imageHeightForWidth(double width) const {
    if (imageHeight_) return *imageHeight_;
    return aspectRatio_ ? std::max(0.0, width) * *aspectRatio_ : 0;
}

// Uses a width of 375 until the cell has one of its own. The 32 are the side margins of 16 and the
// 16 the margins of 8 above and below, as resizeEvent lays them out. Unlike heightForWidth, this
// never fixes the height.
QSize PreviewImageFormItemCell::sizeHint() const {
    return QSize(375, int(std::ceil(imageHeightForWidth((width() > 0 ? width() : 375) - 32))) + 16);
}

int PreviewImageFormItemCell::heightForWidth(int width) const {
    // The table measures a row at the width it lays it out at.
    const double imageWidth = std::max(0, width - 32);
    // The first measurement after a picture arrives fixes the height, although the method is
    // const. With the ratio 0.75 and a width of 375, the image is 343 wide and 257.25 high,
    // rounded up to 258, and the row is 274. A later call with 500 still returns 274, until a new
    // picture or reuse clears the value.
    measured_ = true;
    if (aspectRatio_ && !imageHeight_) imageHeight_ = imageWidth * *aspectRatio_;
    return int(std::ceil(imageHeightForWidth(imageWidth))) + 16;
}

void PreviewImageFormItemCell::resizeEvent(QResizeEvent* event) {
    FormTableViewCell::resizeEvent(event);
    int imageWidth = std::max(0, width() - 32);
    // These margins must match those in sizeHint and heightForWidth, or the picture would not fit
    // the measured row. If the width has changed since the height was fixed, the aspect-fit mode
    // keeps the picture's proportions inside the box.
    itemImageView_->setGeometry(16, 8, imageWidth, int(std::ceil(imageHeightForWidth(imageWidth))));
    deleteButton_->move(width() - 16 - deleteSize, 8);
    deleteButton_->raise();
}

// Only watches: the event is passed on to the base class whether or not it counted as a tap.
bool PreviewImageFormItemCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == itemImageView_ && event->type() == QEvent::MouseButtonRelease) imageTapped();
    return FormTableViewCell::eventFilter(watched, event);
}

PreviewGIFFormItemCell::PreviewGIFFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      gifPlayerView_(new GIFPlayerView(contentView())),
      deleteButton_(makeDeleteButton(contentView())),
      playerDelegate_(std::make_shared<GifTapForwarder>(this)) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    setIsAccessibilityElement(this, true);
    // The cell keeps the forwarder in a shared pointer, while the forwarder refers back through a
    // guarded one, so the two do not keep each other alive.
    gifPlayerView_->setDelegate(playerDelegate_);
    deleteButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionDeleteTapped(); });
}

void PreviewGIFFormItemCell::configure(const std::shared_ptr<PreviewGIFFormItem>& item) {
    // The base call must come before size(), which reads the row back through formItem() and stops
    // the program when there is none.
    FormTableViewCell::configure(item);
    size();
    // The watermark shows only for a GIF that names its provider.
    gifPlayerView_->setWatermarkHidden(!item->gif().providerId.has_value());
    gifPlayerView_->play(item->gif().data, GIFPlayerView::PlaybackMode::exact(3));
    deleteButton_->setVisible(bool(item->deleteTapHandler()));
}

// Fits the GIF into a box of 0.7 of the cell's width by the row's maximum height, scaling up as
// well as down. In a cell 400 wide with a maximum of 200, the box is 280 by 200. A GIF of 560 by
// 280 has the factors 0.5 and about 0.71, so the width decides and the player is 280 by 140. One
// of 100 by 400 has 2.8 and 0.5, so the height decides and it is 50 by 200. With equal factors the
// box already has the right shape.
void PreviewGIFFormItemCell::size() {
    auto item = formItem();
    if (!item) formsFatal("A GIF cell is sized only for a row");
    double width = gifBoxWidthShare * this->width();
    double height = item->maximumHeight();
    auto gif = item->gif().size;
    // Undecodable bytes have no size: the player then takes the whole box.
    if (gif.width() > 0 && gif.height() > 0) {
        double byWidth = width / gif.width();
        double byHeight = height / gif.height();
        if (byHeight < byWidth) {
            width = gif.width() * byHeight;
        } else if (byWidth < byHeight) {
            height = byWidth * gif.height();
        }
    }
    playerSize_ = QSizeF(width, height);
    gifPlayerView_->setGeometry(int((this->width() - width) / 2), 8, int(width), int(height));
    // Centres the button on the player's right edge: for a player 280 wide in a cell 400 wide, the
    // edge is at 340 and the button starts at 326.
    deleteButton_->move(int((this->width() + width) / 2) - deleteSize / 2, 0);
    deleteButton_->raise();
    updateGeometry();
}

void PreviewGIFFormItemCell::prepareForReuse() {
    FormTableViewCell::prepareForReuse();
    gifPlayerView_->clear();
}

void PreviewGIFFormItemCell::actionDeleteTapped() {
    auto item = formItem();
    if (item && item->deleteTapHandler()) {
        auto handler = item->deleteTapHandler();
        handler(*item);
    }
}

void PreviewGIFFormItemCell::gifPlayerViewDidTap() {
    auto item = formItem();
    if (item && item->gifTapHandler()) {
        auto handler = item->gifTapHandler();
        handler(*gifPlayerView_);
    }
}

// Relies on the size that size() stored last, which is why that method ends by calling
// updateGeometry. The 16 are the margins of 8 above and below the player.
QSize PreviewGIFFormItemCell::sizeHint() const {
    return QSize(375, int(std::ceil(playerSize_.height())) + 16);
}

void PreviewGIFFormItemCell::resizeEvent(QResizeEvent* event) {
    FormTableViewCell::resizeEvent(event);
    // A cell can be resized before it has a row, and size() must not run then. The player's size
    // does not depend on the cell's height, so the resize that follows a new size hint gives the
    // same result and the exchange settles.
    if (formItem()) size();
}

PreviewAnimationFormItemCell::PreviewAnimationFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      animationContainerView_(new QWidget(contentView())),
      animationView_(new ZenopAnimationView(animationContainerView_)),
      deleteButton_(makeDeleteButton(contentView())) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    addShadow(animationContainerView_, QColor(85, 85, 85), QSizeF(0, 2), 2, 0.7f);
    // A white card with rounded corners, so that the shadow and the delete button outline the animation's box.
    animationView_->setBackgroundColor(zenopWhite());
    layer(animationView_)->setCornerRadius(12);
    auto* inner = new QVBoxLayout(animationContainerView_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(animationView_);
    animationContainerView_->setFixedSize(160, 160);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addStretch();
    layout->addWidget(animationContainerView_);
    layout->addStretch();
    // The delete button sits on the animation's top-right corner and follows it.
    deleteButton_->raise();
    animationContainerView_->installEventFilter(this);
    animationView_->installEventFilter(this);
    deleteButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionDeleteTapped(); });
}

void PreviewAnimationFormItemCell::configure(const std::shared_ptr<PreviewAnimationFormItem>& item) {
    FormTableViewCell::configure(item);
    animationView_->setZenopAnimation(item->animation());
    animationView_->startAnimating();
}

void PreviewAnimationFormItemCell::prepareForReuse() {
    FormTableViewCell::prepareForReuse();
    animationView_->setZenopAnimation(nullptr);
    animationView_->stopAnimating();
}

void PreviewAnimationFormItemCell::actionDeleteTapped() {
    auto item = formItem();
    if (item && item->deleteTapHandler()) {
        auto handler = item->deleteTapHandler();
        handler(*item);
    }
}

void PreviewAnimationFormItemCell::animationTapped() {
    auto item = formItem();
    if (item && item->tapHandler()) {
        auto handler = item->tapHandler();
        handler(*animationView_);
    }
}

bool PreviewAnimationFormItemCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == animationView_ && event->type() == QEvent::MouseButtonRelease) animationTapped();
    // The button is outside the layout, so it is moved by hand whenever the layout moves the
    // container. Both are children of the content view and share its coordinates. With the
    // container at 120, 8 the button goes to 266, 0: its top would be at -6, and the lower bound
    // of 0 keeps it from being cut off.
    if (watched == animationContainerView_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QRect frame = animationContainerView_->geometry();
        deleteButton_->move(frame.x() + frame.width() - deleteSize / 2, std::max(0, frame.y() - deleteSize / 2));
        deleteButton_->raise();
    }
    return FormTableViewCell::eventFilter(watched, event);
}

InfoBannerFormItemCell::InfoBannerFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      infoTextLabel_(new QLabel(contentView())),
      iconImageView_(new ImageView(contentView())),
      actionButton_(new ContrastSecondaryButton(contentView())) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    // Plain text keeps QLabel from detecting markup in the banner's text and rendering it.
    infoTextLabel_->setTextFormat(Qt::PlainText);
    infoTextLabel_->setWordWrap(true);
    colourLabel(infoTextLabel_, zenopRegularFont(14), Qt::white);
    actionButton_->setTitleFont(zenopRegularFont(14));
    // Room on both sides of the title, so that the outlined button does not hug its text.
    actionButton_->setContentEdgeInsets({0, 16, 0, 16});
    iconImageView_->setFixedSize(24, 24);
    iconImageView_->setContentMode(ContentMode::scaleAspectFit);
    contentView()->setBackgroundColor(zenopYellow());
    auto* row = new QHBoxLayout();
    // Aligned to the top, the icon stays beside the first line when the text wraps.
    row->addWidget(iconImageView_, 0, Qt::AlignTop);
    row->addWidget(infoTextLabel_, 1);
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addLayout(row);
    // The left alignment keeps the button at its own width; without it the column would stretch it
    // across the banner.
    layout->addWidget(actionButton_, 0, Qt::AlignLeft);
    actionButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionButtonTaped(); });
}

// Sets everything that differs between banners, absent icon included, so that a reused cell keeps
// nothing of its last row. A hidden icon takes no room in the layout.
void InfoBannerFormItemCell::configure(const std::shared_ptr<InfoBannerFormItem>& item) {
    FormTableViewCell::configure(item);
    actionButton_->setTitle(QString::fromStdString(item->actionTitle()), ControlState::normal);
    contentView()->setBackgroundColor(item->backgroundColor());
    infoTextLabel_->setText(QString::fromStdString(item->text()));
    iconImageView_->setImage(item->icon().value_or(QImage()));
    iconImageView_->setVisible(item->icon().has_value());
}

void InfoBannerFormItemCell::actionButtonTaped() {
    auto item = formItem();
    if (item && item->tapHandler()) {
        auto handler = item->tapHandler();
        handler();
    }
}

ContactFormItemCell::ContactFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      contactAvatarView_(new AvatarView(contentView())),
      nameLabel_(new QLabel(contentView())),
      phoneNumberLabel_(new QLabel(contentView())),
      deleteButton_(makeDeleteButton(contentView())) {
    requireColorPalette();
    setSelectionStyle(TableViewCellSelectionStyle::none);
    contactAvatarView_->setFixedSize(60, 60);
    for (auto* label : {nameLabel_, phoneNumberLabel_})
        label->setTextFormat(Qt::PlainText);
    colourLabel(nameLabel_, zenopBoldFont(13), zenopBlack());
    colourLabel(phoneNumberLabel_, zenopMediumFont(11), zenopBlack());
    // The title is just a cross, so a screen reader needs a name that says what the button does.
    deleteButton_->setAccessibleName(ZNLocalizedString(accessibilityDeleteContactKey));
    // The stretches above and below centre the two lines against the taller avatar.
    auto* texts = new QVBoxLayout();
    texts->addStretch();
    texts->addWidget(nameLabel_);
    texts->addWidget(phoneNumberLabel_);
    texts->addStretch();
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(contactAvatarView_);
    // The texts take all spare width, which holds the delete button at the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(deleteButton_);
    deleteButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { deleteTap(); });
}

void ContactFormItemCell::configure(const std::shared_ptr<ContactFormItem>& item) {
    FormTableViewCell::configure(item);
    contactAvatarView_->setAvatarSource(item->avatar());
    nameLabel_->setText(QString::fromStdString(item->name()));
    phoneNumberLabel_->setText(QString::fromStdString(item->phoneNumber()));
}

void ContactFormItemCell::deleteTap() {
    auto item = formItem();
    if (item && item->deleteTapHandler()) {
        auto handler = item->deleteTapHandler();
        handler(*item);
    }
}

ImageFormItemCell::ImageFormItemCell(QWidget* parent)
    : FormTableViewCell(parent), itemImage_(new ImageView(contentView())) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    setIsAccessibilityElement(this, true);
    itemImage_->setContentMode(ContentMode::scaleAspectFit);
    // Keeps the row from collapsing while there is no picture. This cell does not follow the
    // picture's proportions; the aspect-fit mode places it in whatever room the row has.
    itemImage_->setMinimumHeight(120);
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(itemImage_);
}

void ImageFormItemCell::configure(const std::shared_ptr<ImageFormItem>& item) {
    FormTableViewCell::configure(item);
    QPointer<ImageFormItemCell> cell = this;
    observe(item->image(), true, [cell](const std::optional<QImage>& image) {
        if (cell) cell->itemImage_->setImage(image.value_or(QImage()));
    });
}

void ImageFormItemCell::prepareForReuse() {
    // Otherwise the last row's picture would stay visible until the next row's arrives.
    itemImage_->setImage(QImage());
    FormTableViewCell::prepareForReuse();
}

}  // namespace velumo
