#pragma once

// A horizontal carousel of page models shown one whole page at a time, each drawn by the cell registered for its model
// class; a delegate hears which page shows. With its companions: the page cells, a loading footer, and a collection
// that counts its items for accessibility. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include <Velumo/Components/NibLoadable.h>
#include <Velumo/Kit/ActivityIndicatorView.h>
#include <Velumo/Kit/CollectionView.h>
#include <Velumo/Kit/MainQueue.h>
#include <Velumo/Kit/ViewController.h>

namespace velumo {

/// The base of the page models.
class PageItem {
public:
    PageItem() = default;
    virtual ~PageItem() = default;
};

/// A page that is a view controller's view.
class PageControllerItem : public PageItem {
public:
    explicit PageControllerItem(std::shared_ptr<ViewController> viewController)
        : viewController_(std::move(viewController)) {}

    const std::shared_ptr<ViewController>& viewController() const { return viewController_; }

private:
    std::shared_ptr<ViewController> viewController_;
};

/// What the carousel knows of a page cell without its model type.
class AnyPageCell : public CollectionViewCell {
public:
    using CollectionViewCell::CollectionViewCell;
    /// Casts the item to the cell's model class, which it must be, and configures the cell.
    virtual void unsafeConfigure(const std::shared_ptr<PageItem>& item) = 0;
};

template <class T>
class PageCollectionViewCell : public AnyPageCell {
public:
    using Item = T;
    using AnyPageCell::AnyPageCell;

    const std::shared_ptr<T>& pageItem() const { return pageItem_; }

    virtual void configure(const std::shared_ptr<T>& item) { pageItem_ = item; }

    void unsafeConfigure(const std::shared_ptr<PageItem>& item) override {
        auto typed = std::dynamic_pointer_cast<T>(item);
        if (!typed) fatalError("A page cell was given an item of another class");
        configure(typed);
    }

    void prepareForReuse() override {
        pageItem_.reset();
        AnyPageCell::prepareForReuse();
    }

private:
    std::shared_ptr<T> pageItem_;
};

/// Embeds the view of the item's view controller, pinned to its edges.
class PageControllerItemCell : public PageCollectionViewCell<PageControllerItem>,
                               public NibLoadable<PageControllerItemCell> {
public:
    using PageCollectionViewCell::PageCollectionViewCell;

    QWidget* content() const { return content_; }

    void configure(const std::shared_ptr<PageControllerItem>& item) override;
    /// Takes the page's view out, unless another cell has taken it over since.
    void prepareForReuse() override;

private:
    QPointer<QWidget> content_;
};

class PageViewDelegate {
public:
    virtual ~PageViewDelegate() = default;
    virtual void didShowPage(int index) = 0;
};

/// A cell class for the carousel: the model class it shows, its own name, and its layout.
struct PageCellType {
    std::string itemClassName;
    std::string cellClassName;
    Nib nib;
};

template <class Cell>
PageCellType pageCellType() {
    return {platform::typeName(typeid(typename Cell::Item)), Cell::nibName(), Cell::nib()};
}

class PageCollectionView : public View, private CollectionViewDataSource, private CollectionViewDelegate {
public:
    /// The owner must place the view; items must be exactly of a listed model class.
    PageCollectionView(QRect frame, std::vector<std::shared_ptr<PageItem>> items, std::vector<PageCellType> itemTypes,
                       QWidget* parent = nullptr);
    ~PageCollectionView() override;

    const std::vector<std::shared_ptr<PageItem>>& items() const { return items_; }
    std::weak_ptr<PageViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<PageViewDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Scrolls to the page, animated when asked and animations are on, and tells the delegate.
    void setPage(int index, bool animated);

    const std::map<std::string, std::string>& reuseIdentifiersMap() const { return reuseIdentifiersMap_; }
    CollectionView* collectionView() const { return collectionView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfItemsInSection(CollectionView& collectionView, int section) override;
    CollectionViewCell* cellForItemAt(CollectionView& collectionView, IndexPath indexPath) override;
    std::optional<QSizeF> sizeForItemAt(CollectionView& collectionView, IndexPath indexPath) override;
    std::optional<EdgeInsets> insetForSectionAt(CollectionView& collectionView, int section) override;
    std::optional<double> minimumLineSpacingForSectionAt(CollectionView& collectionView, int section) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;

    std::vector<std::shared_ptr<PageItem>> items_;
    std::weak_ptr<PageViewDelegate> delegate_;
    CollectionView* collectionView_;
    std::map<std::string, std::string> reuseIdentifiersMap_;
};

/// A header or footer that shows a spinner, for lists that load more.
class LoadingCollectionReusableView : public CollectionReusableView,
                                      public NibLoadable<LoadingCollectionReusableView>,
                                      public Reusable<LoadingCollectionReusableView> {
public:
    using CollectionReusableView::CollectionReusableView;

    ActivityIndicatorView* activityIndicator() const { return activityIndicator_; }
    void setActivityIndicator(ActivityIndicatorView* indicator) { activityIndicator_ = indicator; }
    void awakeFromNib();

    static std::vector<QObject*> layout(QObject* owner);

private:
    QPointer<ActivityIndicatorView> activityIndicator_;
};

/// Counts all its items, over every section, as its accessibility elements.
class AccessibleCollectionView : public CollectionView {
public:
    using CollectionView::CollectionView;
    int accessibilityElementCount();
};

}  // namespace velumo
