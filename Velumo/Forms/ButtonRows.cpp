/*
 * Builds the button rows of a form: items that hold titles, paddings and handlers, and cells that
 * show them. A cell's constructor creates the buttons and the layout once and connects taps to the
 * cell's own methods; `configure` then fills these widgets from an item and can run again for
 * another row. A tap goes from the button to the cell, which looks up the item it shows at that
 * moment and calls that item's handler, so the connections hold no item. An empty handler makes
 * the tap do nothing. The two text button cells treat a tap without an item as fatal, while the
 * media strip ignores it.
 */
#include <Velumo/Forms/ButtonRows.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Helpers.h>
#include <Velumo/Style/Localization.h>

namespace velumo {

// The visitor has one overload per case, so a case added to the variant without one stops
// compiling here instead of falling back to some other padding.
EdgeInsets ButtonPadding::insets() const {
    struct Resolve {
        EdgeInsets operator()(const Custom& custom) const { return custom.insets; }
        EdgeInsets operator()(const DefaultPadding&) const { return {30, 15, 30, 15}; }
        EdgeInsets operator()(const ZeroVertical&) const { return {0, 15, 0, 15}; }
        EdgeInsets operator()(const Zero&) const { return {}; }
    };
    return std::visit(Resolve{}, case_);
}

namespace {

// For items without an enabling of their own: `FormItem` takes an observable, and nothing in these
// rows changes this one after it is made.
ObservablePointer<bool> alwaysEnabled() {
    return Observable<bool>::make(true);
}

// Run from a cell's constructor, because a widget takes a single layout and `applyPadding` later
// expects to find it on the content view. The margins keep the style's defaults until then.
QVBoxLayout* paddedLayout(TableViewCell& cell, QWidget* button) {
    auto* layout = new QVBoxLayout(cell.contentView());
    layout->addWidget(button);
    cell.setSelectionStyle(TableViewCellSelectionStyle::none);
    return layout;
}

// Overwrites all four margins, so nothing stays from an earlier row. Qt takes left, top, right,
// bottom, unlike the order used in `insets`: the default {30, 15, 30, 15} is passed as 15, 30, 15,
// 30. The casts cut off fractions, so 7.5 becomes 7.
void applyPadding(TableViewCell& cell, const ButtonPadding& padding) {
    auto insets = padding.insets();
    cell.contentView()->layout()->setContentsMargins(int(insets.left), int(insets.top), int(insets.right),
                                                     int(insets.bottom));
    // Tells the surrounding layout that the cell's size hint may have changed with the margins.
    cell.updateGeometry();
}

// An image that cannot be found leaves the button without a picture but still in place and
// tappable. The button gets no title, so the accessible name is what a screen reader can speak.
Button* mediaButton(QWidget* parent, const char* imageName, const char* accessibilityKey) {
    auto* button = new Button(parent);
    button->setImage(walletImageNamed(imageName).value_or(QImage()), ControlState::normal);
    button->setImageTintColor(zenopBlack());
    button->setAccessibleName(ZNLocalizedString(accessibilityKey));
    button->setMinimumHeight(44);
    return button;
}

QWidget* divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    // This width is also how the media cell's layout loop tells a divider from a button.
    line->setFixedWidth(1);
    // Without this a child widget lets its parent show through, and the Window colour set below
    // would not be painted.
    line->setAutoFillBackground(true);
    auto palette = line->palette();
    palette.setColor(QPalette::Window, zenopGrey6());
    line->setPalette(palette);
    return line;
}

}  // namespace

// The enabling comes from the caller, who can change it while the row is shown. With no selection
// behaviour and an empty selection handler, the row acts through `tapHandler` alone.
PrimaryButtonFormItem::PrimaryButtonFormItem(std::string title, ObservablePointer<bool> isEnabled,
                                             ButtonPadding padding, std::function<void()> tapHandler)
    : FormItem(std::move(isEnabled), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      title_(std::move(title)),
      padding_(padding),
      tapHandler_(std::move(tapHandler)) {}

SecondaryButtonFormItem::SecondaryButtonFormItem(std::string title, ButtonPadding padding,
                                                 std::function<void()> tapHandler)
    : FormItem(alwaysEnabled(), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      title_(std::move(title)),
      padding_(padding),
      tapHandler_(std::move(tapHandler)) {}

// An empty GIF or gift handler also hides its button. An empty image or camera handler leaves the
// button in place, and its tap does nothing.
MediaPickerButtonFormItem::MediaPickerButtonFormItem(std::function<void()> onChooseGif,
                                                     std::function<void()> onChooseImage,
                                                     std::function<void()> onOpenCamera,
                                                     std::function<void()> onChooseGift)
    : FormItem(alwaysEnabled(), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      onChooseGif_(std::move(onChooseGif)),
      onChooseImage_(std::move(onChooseImage)),
      onOpenCamera_(std::move(onOpenCamera)),
      onChooseGift_(std::move(onChooseGift)) {}

PrimaryButtonFormItemCell::PrimaryButtonFormItemCell(QWidget* parent)
    : FormTableViewCell(parent), button_(new PrimaryButton(contentView())) {
    paddedLayout(*this, button_);
    // Connected here and not in `configure`, or a reused cell would gather one more action per row
    // and run the handler several times for one tap.
    button_->addAction(ControlEvent::touchUpInside, [this](Control&) { buttonTap(); });
}

void PrimaryButtonFormItemCell::configure(const std::shared_ptr<PrimaryButtonFormItem>& item) {
    FormTableViewCell::configure(item);
    button_->setTitle(QString::fromStdString(item->title()), ControlState::normal);
    applyPadding(*this, item->padding());
    // Ended on reuse, so that an earlier row's validity no longer drives this button.
    QPointer<PrimaryButton> button = button_;
    // The guarded pointer turns null when the button is destroyed, so a value that arrives later
    // is dropped.
    observe(item->isEnabled(), true, [button](bool enabled) {
        if (button) button->setEnabled(enabled);
    });
}

void PrimaryButtonFormItemCell::buttonTap() {
    if (!formItem()) formsFatal("A button cell that was never configured was tapped");
    // A copy, so the function stays alive while it runs even if it makes the form replace this row
    // or its item.
    auto handler = formItem()->tapHandler();
    if (handler) handler();
}

SecondaryButtonFormItemCell::SecondaryButtonFormItemCell(QWidget* parent)
    : FormTableViewCell(parent), primaryButton_(new SecondaryButton(contentView())) {
    paddedLayout(*this, primaryButton_);
    primaryButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { primaryButtonTap(); });
}

// Leaves the button's enabling alone, as this kind of item takes no observable for it.
void SecondaryButtonFormItemCell::configure(const std::shared_ptr<SecondaryButtonFormItem>& item) {
    FormTableViewCell::configure(item);
    primaryButton_->setTitle(QString::fromStdString(item->title()), ControlState::normal);
    applyPadding(*this, item->padding());
}

void SecondaryButtonFormItemCell::primaryButtonTap() {
    if (!formItem()) formsFatal("A button cell that was never configured was tapped");
    auto handler = formItem()->tapHandler();
    if (handler) handler();
}

MediaPickerButtonFormItemCell::MediaPickerButtonFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      gifButton_(mediaButton(contentView(), "picker_gif", accessibilityAddGifKey)),
      firstVerticalLineView_(divider(contentView())),
      imageButton_(mediaButton(contentView(), "picker_image", accessibilityAddImageKey)),
      secondVerticalLineView_(divider(contentView())),
      cameraButton_(mediaButton(contentView(), "picker_camera", accessibilityTakePhotoKey)),
      thirdVerticalLineView_(divider(contentView())),
      giftButton_(mediaButton(contentView(), "picker_gift", accessibilityAddGiftKey)) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* view :
         {static_cast<QWidget*>(gifButton_), firstVerticalLineView_, static_cast<QWidget*>(imageButton_),
          secondVerticalLineView_, static_cast<QWidget*>(cameraButton_), thirdVerticalLineView_,
          static_cast<QWidget*>(giftButton_)}) {
        // Buttons get stretch 1 and dividers 0, so the buttons share what the lines leave, as far
        // as their minimum sizes allow: at 303 pixels with all seven views, (303 - 3) / 4 = 75
        // each.
        layout->addWidget(view, view->width() == 1 ? 0 : 1);
    }
    gifButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionChooseGifTapped(); });
    imageButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionChooseImageTapped(); });
    cameraButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionOpenCameraTapped(); });
    giftButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionOpenGiftTapped(); });
}

void MediaPickerButtonFormItemCell::configure(const std::shared_ptr<MediaPickerButtonFormItem>& item) {
    FormTableViewCell::configure(item);
    bool gif = bool(item->onChooseGif());
    bool gift = bool(item->onChooseGift());
    gifButton_->setVisible(gif);
    // A divider goes with the outer button beside it, so no line is left at an edge: without a GIF
    // but with a gift the strip reads image, line, camera, line, gift. Hidden widgets take no room
    // in the layout.
    firstVerticalLineView_->setVisible(gif);
    giftButton_->setVisible(gift);
    thirdVerticalLineView_->setVisible(gift);
}

namespace {

// Shared by the four taps; `callback` names the getter to read on the item. The handler is copied
// before the call for the same reason as in the text button cells.
void call(const std::shared_ptr<MediaPickerButtonFormItem>& item,
          const std::function<void()>& (MediaPickerButtonFormItem::*callback)() const) {
    if (!item) return;
    auto handler = ((*item).*callback)();
    if (handler) handler();
}

}  // namespace

void MediaPickerButtonFormItemCell::actionChooseGifTapped() {
    call(formItem(), &MediaPickerButtonFormItem::onChooseGif);
}
void MediaPickerButtonFormItemCell::actionChooseImageTapped() {
    call(formItem(), &MediaPickerButtonFormItem::onChooseImage);
}
void MediaPickerButtonFormItemCell::actionOpenCameraTapped() {
    call(formItem(), &MediaPickerButtonFormItem::onOpenCamera);
}
void MediaPickerButtonFormItemCell::actionOpenGiftTapped() {
    call(formItem(), &MediaPickerButtonFormItem::onChooseGift);
}

}  // namespace velumo
