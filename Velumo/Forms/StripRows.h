/*
 * Declares two kinds of strip row, each as a pair: a FormItem that holds the data and the
 * selection callback, and a table cell that shows it. Each table cell acts as data source and
 * delegate for a CollectionView of its own, which asks it for counts and cells and tells it of
 * selections. The picker's entries sit behind a shared observable and can change while the row
 * exists, whereas the emoji are a plain vector fixed at construction. Both table cells hint a
 * constant size, so a longer list does not make the row taller.
 */
#pragma once

// Rows that show a horizontal strip: people-like entries that the user picks (recent contacts, say), and emoji that
// the user taps. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QLabel>

#include <Velumo/Components/AvatarView.h>
#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Kit/Button.h>
#include <Velumo/Kit/CollectionView.h>

namespace velumo {

// Plain data for one entry, without an identity of its own: handlers get the entry's index, which
// is meaningful only for the list as it stands at that moment.
struct HorizontalPickerItem {
    AvatarView::Source avatar;
    std::string title;
    std::string subtitle;
    /// A disabled entry is drawn at half opacity and cannot be chosen.
    bool isEnabled = true;
    /// When present, the entry shows a delete button.
    std::function<void(int index)> onDelete;

    /// The delete handlers play no part.
    bool operator==(const HorizontalPickerItem& other) const;
};

class HorizontalPickerFormItem final : public FormItem {
public:
    enum class SnappingBehavior { right, none };

    // The observable is shared, not copied: whoever else holds it can replace the entries after
    // the item is made.
    HorizontalPickerFormItem(ObservablePointer<std::vector<HorizontalPickerItem>> items,
                             SnappingBehavior snappingBehavior, std::function<void(int index)> onSelected);

    const ObservablePointer<std::vector<HorizontalPickerItem>>& items() const { return items_; }
    SnappingBehavior snappingBehavior() const { return snappingBehavior_; }
    const std::function<void(int)>& onSelected() const { return onSelected_; }

private:
    ObservablePointer<std::vector<HorizontalPickerItem>> items_;
    SnappingBehavior snappingBehavior_;
    std::function<void(int)> onSelected_;
};

class HorizontalPickerItemCollectionViewCell final : public CollectionViewCell {
public:
    explicit HorizontalPickerItemCollectionViewCell(QWidget* parent = nullptr);

    AvatarView* avatarView() const { return avatarView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subtitleLabel() const { return subtitleLabel_; }
    Button* deleteButton() const { return deleteButton_; }
    /// The opacity of the avatar and texts.
    double contentOpacity() const { return opacity_; }
    void setContentOpacity(double opacity);

    // Takes no index, unlike HorizontalPickerItem::onDelete, so the code that sets it has to bind
    // the entry's index or look it up.
    std::function<void()> onDelete;
    void actionDeleteTapped();

private:
    AvatarView* avatarView_;
    QLabel* titleLabel_;
    QLabel* subtitleLabel_;
    Button* deleteButton_;
    double opacity_ = 1;
};

class HorizontalPickerFormItemCell final : public FormTableViewCell<HorizontalPickerFormItem>,
                                           public CollectionViewDataSource,
                                           public CollectionViewDelegate {
public:
    explicit HorizontalPickerFormItemCell(QWidget* parent = nullptr);

    CollectionView* collectionView() const { return collectionView_; }

    void configure(const std::shared_ptr<HorizontalPickerFormItem>& item) override;

    int numberOfItemsInSection(CollectionView& collectionView, int section) override;
    CollectionViewCell* cellForItemAt(CollectionView& collectionView, IndexPath indexPath) override;
    void didSelectItemAt(CollectionView& collectionView, IndexPath indexPath) override;

    // The hint is 112 high for every number of entries; hasHeightForWidth() below returns false,
    // so a layout does not ask for a height that depends on the width.
    QSize sizeHint() const override { return QSize(375, 112); }
    bool hasHeightForWidth() const override { return false; }

private:
    CollectionView* collectionView_;
};

class EmojiPickerFormItem final : public FormItem {
public:
    EmojiPickerFormItem(std::vector<std::string> emojis, std::function<void(const std::string&)> onSelected);

    const std::vector<std::string>& emojis() const { return emojis_; }
    // Receives the emoji string itself, not its index as in the other picker.
    const std::function<void(const std::string&)>& onSelected() const { return onSelected_; }

private:
    std::vector<std::string> emojis_;
    std::function<void(const std::string&)> onSelected_;
};

class EmojiCollectionViewCell final : public CollectionViewCell, public Reusable<EmojiCollectionViewCell> {
public:
    explicit EmojiCollectionViewCell(QWidget* parent = nullptr);

    QLabel* emojiLabel() const { return emojiLabel_; }
    double contentOpacity() const { return opacity_; }
    void setContentOpacity(double opacity);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* emojiLabel_;
    double opacity_ = 1;
};

class EmojiPickerFormItemCell final : public FormTableViewCell<EmojiPickerFormItem>,
                                      public Reusable<EmojiPickerFormItemCell>,
                                      public CollectionViewDataSource,
                                      public CollectionViewDelegate {
public:
    // At the hinted width of 375, six cells of 41 with gaps of 16 take 6 * 41 + 5 * 16 = 326,
    // while seven would take 383, before any section inset.
    static constexpr double cellDimension = 41;
    static constexpr double cellSpacing = 16;

    explicit EmojiPickerFormItemCell(QWidget* parent = nullptr);

    CollectionView* collectionView() const { return collectionView_; }

    void configure(const std::shared_ptr<EmojiPickerFormItem>& item) override;

    int numberOfItemsInSection(CollectionView& collectionView, int section) override;
    CollectionViewCell* cellForItemAt(CollectionView& collectionView, IndexPath indexPath) override;
    std::optional<EdgeInsets> insetForSectionAt(CollectionView& collectionView, int section) override;
    void didSelectItemAt(CollectionView& collectionView, IndexPath indexPath) override;

    // The height of 65 leaves 24 beyond a cell of 41 and does not depend on the number of emoji.
    QSize sizeHint() const override { return QSize(375, 65); }
    bool hasHeightForWidth() const override { return false; }

private:
    CollectionView* collectionView_;
};

}  // namespace velumo
