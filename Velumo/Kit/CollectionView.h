#pragma once

// A collection of cells in a flow layout, horizontal or vertical, that makes live cell widgets only for what shows and
// recycles them by reuse identifier. Sizes come from the delegate, from the layout, or from the cells' own content.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Velumo/Kit/Bundle.h>
#include <Velumo/Kit/ScrollView.h>

namespace velumo {

struct IndexPath {
    int section = 0;
    int item = 0;

    int row() const { return item; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    auto operator<=>(const IndexPath&) const = default;
};

class CollectionView;

/// A header, footer or cell. Recycled: `prepareForReuse` clears what the previous index left.
class CollectionReusableView : public View {
public:
    explicit CollectionReusableView(QWidget* parent = nullptr);

    /// The identifier it was dequeued under.
    const std::string& dequeuedIdentifier() const { return reuseIdentifier_; }
    virtual void prepareForReuse() {}

private:
    friend class ReusePool;
    std::string reuseIdentifier_;
};

class CollectionViewCell : public CollectionReusableView {
public:
    explicit CollectionViewCell(QWidget* parent = nullptr);

    /// Where a cell's own views go; it fills the cell.
    View* contentView() const { return contentView_; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    View* contentView_;
    bool selected_ = false;
};

/// Reusable views by identifier: a recycled one first, else a new one from the registered factory.
class ReusePool {
public:
    using Factory = std::function<CollectionReusableView*()>;

    /// Makes the first object of the layout, which must be a reusable view.
    static Factory factoryFrom(const Nib& nib);

    void registerFactory(const std::string& identifier, Factory factory);
    /// Hidden and a child of `owner`; null when nothing is registered under the identifier.
    CollectionReusableView* take(const std::string& identifier, QWidget* owner);
    /// Hides the view and prepares it for its next use.
    void give(CollectionReusableView* view);

private:
    std::map<std::string, Factory> factories_;
    std::multimap<std::string, CollectionReusableView*> pool_;
};

inline constexpr const char* elementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* elementKindSectionFooter = "UICollectionElementKindSectionFooter";

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfItemsInSection(CollectionView& collectionView, int section) = 0;
    virtual CollectionViewCell* cellForItemAt(CollectionView& collectionView, IndexPath indexPath) = 0;
    /// Absent when the data source does not say: one section.
    virtual std::optional<int> numberOfSections(CollectionView&) { return std::nullopt; }
    virtual CollectionReusableView* viewForSupplementaryElement(CollectionView&, const std::string& kind,
                                                                IndexPath indexPath);
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    /// Absent: the layout's item size, or the cell's own when that is empty.
    virtual std::optional<QSizeF> sizeForItemAt(CollectionView&, IndexPath) { return std::nullopt; }
    virtual std::optional<EdgeInsets> insetForSectionAt(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacingForSectionAt(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacingForSectionAt(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<QSizeF> referenceSizeForHeaderInSection(CollectionView&, int) { return std::nullopt; }
    virtual std::optional<QSizeF> referenceSizeForFooterInSection(CollectionView&, int) { return std::nullopt; }
    virtual void didSelectItemAt(CollectionView&, IndexPath) {}
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

enum class ScrollDirection { vertical, horizontal };

/// The settings of the flow.
struct CollectionViewFlowLayout {
    ScrollDirection scrollDirection = ScrollDirection::vertical;
    /// Empty: each cell's own size.
    QSizeF itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    QSizeF headerReferenceSize;
    QSizeF footerReferenceSize;
};

/// Where a cell shows: bit 0 left, 1 centred horizontally, 2 right, 3 top, 4 centred vertically, 5 bottom.
enum class ScrollPosition : unsigned {
    none = 0,
    top = 1,
    centeredVertically = 2,
    bottom = 4,
    left = 8,
    centeredHorizontally = 16,
    right = 32,
};

class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<CollectionReusableView*()>;

    explicit CollectionView(QWidget* parent = nullptr, CollectionViewFlowLayout layout = {});
    ~CollectionView() override;

    CollectionViewFlowLayout& flowLayout() { return layout_; }
    /// Measures again at the next layout.
    void invalidateLayout();

    // Setting either reloads the view at its next layout, as `layoutIfNeeded` or the event loop runs it.
    CollectionViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CollectionViewDelegate* delegate);

    void registerClass(const std::string& reuseIdentifier, CellFactory factory);
    void registerNib(const std::string& reuseIdentifier, const Nib& nib);
    void registerSupplementaryClass(const std::string& kind, const std::string& reuseIdentifier, CellFactory factory);
    void registerSupplementaryNib(const std::string& kind, const std::string& reuseIdentifier, const Nib& nib);

    /// A recycled or new cell; null when nothing is registered under the identifier.
    CollectionViewCell* dequeueReusableCell(const std::string& reuseIdentifier, IndexPath indexPath);
    CollectionReusableView* dequeueReusableSupplementaryView(const std::string& kind,
                                                             const std::string& reuseIdentifier, IndexPath indexPath);

    void reloadData();
    int numberOfSections() const;
    int numberOfItems(int section) const;

    /// The cell that shows the item now, or null.
    CollectionViewCell* cellForItem(IndexPath indexPath) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    std::vector<CollectionViewCell*> visibleCells() const;
    std::optional<QRectF> frameForItem(IndexPath indexPath) const;

    void scrollToItem(IndexPath indexPath, ScrollPosition position, bool animated);
    void scrollToItem(IndexPath indexPath, unsigned position, bool animated);

    /// Lays out and shows what is visible now.
    void layoutIfNeeded();

protected:
    void layoutContent() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        IndexPath indexPath;
        QRectF frame;
    };
    struct Supplementary {
        std::string kind;
        IndexPath indexPath;
        QRectF frame;
    };

    void computeLayout();
    /// Asks for a reload at the next layout.
    void setNeedsReload();
    /// The reload that a new data source or delegate asked for, when one is due.
    void reloadIfNeeded();
    /// Gives every cell and supplementary view back.
    void dropViews();
    QSizeF measuredSize(IndexPath indexPath);
    void recycle(CollectionReusableView* view) { pool_.give(view); }
    void tapped(QPointF global);

    CollectionViewFlowLayout layout_;
    CollectionViewDataSource* dataSource_ = nullptr;
    CollectionViewDelegate* delegate_ = nullptr;
    ReusePool pool_;
    std::vector<Item> items_;
    std::vector<Supplementary> supplementaries_;
    std::map<IndexPath, CollectionViewCell*> visible_;
    std::map<std::pair<std::string, IndexPath>, CollectionReusableView*> visibleSupplementaries_;
    std::map<IndexPath, QSizeF> measured_;
    std::vector<int> counts_;
    bool layoutValid_ = false;
    bool laying_ = false;
    bool needsReload_ = false;
    class Tap;
    std::unique_ptr<Tap> tap_;
};

}  // namespace velumo
