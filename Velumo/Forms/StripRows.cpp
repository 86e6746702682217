/*
 * Fills two kinds of row with a sideways scrolling strip: one of avatars with titles, one of
 * emojis. Both cells act as data source and delegate of their CollectionView, which asks them for
 * the count, for each filled entry and for what a tap should do; the answers come from the current
 * item, so configure() sets the item before it reloads. The avatar strip also observes its list
 * and reloads on a change, while the emoji strip loads once per configure(). Taps end in the
 * item's handler, which gets an index for avatars and the emoji itself for emojis.
 */
#include <Velumo/Forms/StripRows.h>

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>

#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/Accessibility.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

namespace {

// The name a cell class is registered under and dequeued by. cellForItemAt() casts to that class
// without a check, so the factory and the cast have to change together.
constexpr const char* pickerCellIdentifier = "HorizontalPickerItemCollectionViewCell";
constexpr const char* emojiCellIdentifier = "EmojiCollectionViewCell";

// Through the view's layer, so that the avatar keeps its rounded clip.
void setOpacity(QWidget* widget, double opacity) {
    layer(widget)->setOpacity(opacity);
}

}  // namespace

// onDelete is not compared: a std::function has no equality with another, so entries that differ
// only there count as equal.
bool HorizontalPickerItem::operator==(const HorizontalPickerItem& other) const {
    return avatar == other.avatar && title == other.title && subtitle == other.subtitle && isEnabled == other.isEnabled;
}

HorizontalPickerFormItem::HorizontalPickerFormItem(ObservablePointer<std::vector<HorizontalPickerItem>> items,
                                                   SnappingBehavior snappingBehavior,
                                                   std::function<void(int index)> onSelected)
    : FormItem(Observable<bool>::make(true), false, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      items_(std::move(items)),
      snappingBehavior_(snappingBehavior),
      onSelected_(std::move(onSelected)) {}

HorizontalPickerItemCollectionViewCell::HorizontalPickerItemCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent),
      avatarView_(new AvatarView(contentView())),
      titleLabel_(new QLabel(contentView())),
      subtitleLabel_(new QLabel(contentView())),
      deleteButton_(new Button(contentView())) {
    requireColorPalette();
    setObjectName("singleFrequentContactInfo");
    // The cell speaks as one button; cellForItemAt() gives it the title and subtitle as its name.
    setIsAccessibilityElement(this, true);
    setAccessibilityTraits(this, AccessibilityTrait::button);
    avatarView_->setFixedSize(60, 60);
    layer(avatarView_)->setCornerRadius(30);
    layer(avatarView_)->setMasksToBounds(true);
    for (auto* label : {titleLabel_, subtitleLabel_}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter);
    }
    titleLabel_->setFont(zenopMediumFont(12));
    subtitleLabel_->setFont(zenopRegularFont(11));
    auto palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, zenopBlack());
    titleLabel_->setPalette(palette);
    palette.setColor(QPalette::WindowText, zenopGrey2());
    subtitleLabel_->setPalette(palette);
    // A dark badge on the avatar's corner: a bare cross would vanish on the light avatar and page.
    deleteButton_->setTitle(QString::fromUtf8("\u2715"), ControlState::normal);
    deleteButton_->setTitleColor(zenopWhite(), ControlState::normal);
    deleteButton_->setTitleFont(zenopBoldFont(10));
    deleteButton_->setBackgroundColor(zenopBlack());
    deleteButton_->setFixedSize(20, 20);
    layer(deleteButton_)->setCornerRadius(10);
    layer(deleteButton_)->setMasksToBounds(true);
    // Of the item's height of 104, the margins take 8, the avatar 60 and the two gaps 4, which
    // leaves 32 for the two labels.
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(avatarView_, 0, Qt::AlignHCenter);
    layout->addWidget(titleLabel_);
    layout->addWidget(subtitleLabel_);
    deleteButton_->raise();
    // Placed by hand, outside the layout, to overlap the avatar. In an item 80 wide the centred
    // avatar spans 10 to 70 and the button 60 to 80, flush with the right edge.
    deleteButton_->move(60, 0);
    deleteButton_->addAction(ControlEvent::touchUpInside, [this](Control&) { actionDeleteTapped(); });
}

void HorizontalPickerItemCollectionViewCell::setContentOpacity(double opacity) {
    opacity_ = opacity;
    // The delete button is left out, so it stays at full strength on a dimmed entry. The casts
    // give the list one element type.
    for (QWidget* view : {static_cast<QWidget*>(avatarView_), static_cast<QWidget*>(titleLabel_),
                          static_cast<QWidget*>(subtitleLabel_)}) {
        setOpacity(view, opacity);
    }
}

void HorizontalPickerItemCollectionViewCell::actionDeleteTapped() {
    // A copy is called, since the handler may change the list, and the reload that follows can
    // assign a new onDelete to this cell while the old one is still running.
    if (auto handler = onDelete) handler();
}

HorizontalPickerFormItemCell::HorizontalPickerFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      collectionView_(new CollectionView(contentView(), {.scrollDirection = ScrollDirection::horizontal,
                                                         .itemSize = QSizeF(80, 104),
                                                         .minimumLineSpacing = 8,
                                                         .minimumInteritemSpacing = 8,
                                                         .sectionInset = {4, 12, 4, 12}})) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    // Cell and strip step back so that the entries are reached one by one.
    setIsAccessibilityElement(this, false);
    setIsAccessibilityElement(collectionView_, false);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    collectionView_->registerClass(pickerCellIdentifier, [] { return new HorizontalPickerItemCollectionViewCell(); });
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(collectionView_);
}

void HorizontalPickerFormItemCell::configure(const std::shared_ptr<HorizontalPickerFormItem>& item) {
    // First, because reloadData() leads to the data source functions below, which read formItem().
    FormTableViewCell::configure(item);
    // The entries of this row from their start, also on reuse, where the strip was left where the earlier row had it.
    collectionView_->reloadData();
    collectionView_->setContentOffset(QPointF(0, 0));
    QPointer<HorizontalPickerFormItemCell> cell = this;
    observe(item->items(), false, [cell](const std::vector<HorizontalPickerItem>& items) {
        if (!cell || !cell->formItem()) return;
        cell->collectionView_->reloadData();
        if (cell->formItem()->snappingBehavior() == HorizontalPickerFormItem::SnappingBehavior::right &&
            !items.empty()) {
            // The new entries need their places before one can be scrolled to. Of five entries the
            // last is item 4; an empty list would give -1, hence the check above.
            cell->collectionView_->layoutIfNeeded();
            cell->collectionView_->scrollToItem(IndexPath{0, int(items.size()) - 1}, ScrollPosition::right, true);
        }
    });
}

int HorizontalPickerFormItemCell::numberOfItemsInSection(CollectionView&, int) {
    // Zero entries without an item, so cellForItemAt(), which relies on one, is not asked for a
    // cell.
    return formItem() ? int(formItem()->items()->value().size()) : 0;
}

CollectionViewCell* HorizontalPickerFormItemCell::cellForItemAt(CollectionView& collectionView, IndexPath indexPath) {
    auto* cell = static_cast<HorizontalPickerItemCollectionViewCell*>(
        collectionView.dequeueReusableCell(pickerCellIdentifier, indexPath));
    const auto& entry = formItem()->items()->value().at(std::size_t(indexPath.item));
    cell->avatarView()->setAvatarSource(entry.avatar);
    cell->titleLabel()->setText(QString::fromStdString(entry.title));
    cell->subtitleLabel()->setText(QString::fromStdString(entry.subtitle));
    cell->setAccessibleName(QString::fromStdString(entry.title + ", " + entry.subtitle));
    // Set for enabled and disabled entries alike, because a reused cell still has the look of the
    // one before. The same goes for the button below.
    cell->setContentOpacity(entry.isEnabled ? 1.0 : 0.5);
    cell->deleteButton()->setVisible(bool(entry.onDelete));
    int index = indexPath.item;
    // The handler and the index are copied: entry refers into the list, and a new list would leave
    // the reference dangling.
    cell->onDelete = [onDelete = entry.onDelete, index] {
        if (onDelete) onDelete(index);
    };
    return cell;
}

void HorizontalPickerFormItemCell::didSelectItemAt(CollectionView&, IndexPath indexPath) {
    auto item = formItem();
    if (!item) return;
    const auto& items = item->items()->value();
    // The list may have changed since the strip was drawn. The cast lets one comparison cover both
    // ends, as -1 turns into a huge number.
    if (std::size_t(indexPath.item) >= items.size() || !items[std::size_t(indexPath.item)].isEnabled) return;
    if (auto handler = item->onSelected()) handler(indexPath.item);
}

EmojiPickerFormItem::EmojiPickerFormItem(std::vector<std::string> emojis,
                                         std::function<void(const std::string&)> onSelected)
    : FormItem(Observable<bool>::make(false), true, TableViewCellAccessoryType::none, CellSelectionBehaviour::none, {}),
      emojis_(std::move(emojis)),
      onSelected_(std::move(onSelected)) {}

EmojiCollectionViewCell::EmojiCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent), emojiLabel_(new QLabel(contentView())) {
    setIsAccessibilityElement(this, true);
    setAccessibilityTraits(this, AccessibilityTrait::button);
    emojiLabel_->setTextFormat(Qt::PlainText);
    emojiLabel_->setAlignment(Qt::AlignCenter);
    // The emoji font first, so that every emoji of the row, and those the system font would draw as text (such as
    // U+2764), comes out in colour; the system font stays for anything else.
    QFont font = zenopRegularFont(22);
    font.setFamilies({emojiFontFamily(), systemFontFamily()});
    emojiLabel_->setFont(font);
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(emojiLabel_);
}

void EmojiCollectionViewCell::setContentOpacity(double opacity) {
    opacity_ = opacity;
    // Dims the emoji alone: the circle behind it is painted by the cell itself in paintEvent(),
    // not by the content view.
    setOpacity(contentView(), opacity);
}

void EmojiCollectionViewCell::mousePressEvent(QMouseEvent* event) {
    setContentOpacity(0.5);
    CollectionViewCell::mousePressEvent(event);
}

void EmojiCollectionViewCell::mouseReleaseEvent(QMouseEvent* event) {
    // Before the base call, so that a fade begun by didSelectItemAt() during it is not
    // overwritten.
    setContentOpacity(1.0);
    CollectionViewCell::mouseReleaseEvent(event);
}

void EmojiCollectionViewCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(zenopPageBackground());
    // The item size is square, so the ellipse is a circle. With no pen it has no outline.
    painter.drawEllipse(rect());
}

EmojiPickerFormItemCell::EmojiPickerFormItemCell(QWidget* parent)
    : FormTableViewCell(parent),
      collectionView_(new CollectionView(contentView(), {.scrollDirection = ScrollDirection::horizontal,
                                                         .itemSize = QSizeF(cellDimension, cellDimension),
                                                         .minimumLineSpacing = cellSpacing,
                                                         .minimumInteritemSpacing = cellSpacing})) {
    setSelectionStyle(TableViewCellSelectionStyle::none);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setDataSource(this);
    collectionView_->setDelegate(this);
    collectionView_->registerClass(emojiCellIdentifier, [] { return new EmojiCollectionViewCell(); });
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(0, 12, 0, 12);
    layout->addWidget(collectionView_);
}

void EmojiPickerFormItemCell::configure(const std::shared_ptr<EmojiPickerFormItem>& item) {
    FormTableViewCell::configure(item);
    // The emoji of this row from the first, not those of the one the cell showed before, nor where it was left.
    collectionView_->reloadData();
    collectionView_->setContentOffset(QPointF(0, 0));
}

int EmojiPickerFormItemCell::numberOfItemsInSection(CollectionView&, int) {
    return formItem() ? int(formItem()->emojis().size()) : 0;
}

CollectionViewCell* EmojiPickerFormItemCell::cellForItemAt(CollectionView& collectionView, IndexPath indexPath) {
    auto* cell =
        static_cast<EmojiCollectionViewCell*>(collectionView.dequeueReusableCell(emojiCellIdentifier, indexPath));
    auto emoji = QString::fromStdString(formItem()->emojis().at(std::size_t(indexPath.item)));
    cell->emojiLabel()->setText(emoji);
    cell->setAccessibleName(emoji);
    return cell;
}

std::optional<EdgeInsets> EmojiPickerFormItemCell::insetForSectionAt(CollectionView& collectionView, int) {
    int count = formItem() ? int(formItem()->emojis().size()) : 0;
    // A row of n cells has n - 1 gaps. If, say, cellDimension were 40 and cellSpacing 10, five
    // emojis would use 240, and a strip 360 wide would get 60 on either side.
    int used = int(cellDimension) * count + int(cellSpacing) * (count - 1);
    // Too many emojis for the width make the difference negative; 0 then lets the strip start at
    // the left edge and scroll.
    double side = std::max((collectionView.width() - used) / 2.0, 0.0);
    return EdgeInsets{0, side, 0, side};
}

void EmojiPickerFormItemCell::didSelectItemAt(CollectionView& collectionView, IndexPath indexPath) {
    auto item = formItem();
    if (!item) return;
    auto emoji = item->emojis().at(std::size_t(indexPath.item));
    if (auto handler = item->onSelected()) handler(emoji);
    // Looked up after the handler, which may have changed the row. An entry without a cell gives
    // null, and there is nothing to fade.
    auto* cell = dynamic_cast<EmojiCollectionViewCell*>(collectionView.cellForItem(indexPath));
    if (!cell) return;
    cell->setContentOpacity(0.5);
    QPointer<EmojiCollectionViewCell> tapped = cell;
    Animation::run(cell, "opacity", {platform::Seconds(0.3)}, [tapped](double progress) {
        // Rises from 0.5 back to full: at progress 0.5 the opacity is 0.75.
        if (tapped) tapped->setContentOpacity(0.5 + 0.5 * progress);
    });
}

}  // namespace velumo
