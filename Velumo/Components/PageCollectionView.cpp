/*
 * Shows full-size pages in a horizontal paging collection view, with PageCollectionView as its
 * data source and delegate. The constructor maps item classes to cell classes and registers their
 * layouts; cellForItemAt() uses that map to dequeue a cell, then configures it and lays it out.
 * Page changes go to a weakly held listener, from setPage() or once a swipe comes to rest. A
 * controller's view can move from cell to cell as cells are reused, so each cell checks that it
 * still has the view before letting it go.
 */
#include <Velumo/Components/PageCollectionView.h>

#include <cmath>

#include <QResizeEvent>
#include <QVBoxLayout>

#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Constraint.h>
#include <Velumo/Style/Colors.h>

namespace velumo {
namespace {

/// Places a view's subviews by their layouts and constraints now, from the outside in.
void layoutNow(QWidget* view) {
    // A widget's own layout runs before the recursion, because its children need their final size
    // before their own subviews can be placed.
    if (QLayout* layout = view->layout()) layout->activate();
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        Constraint::layout(child);
        layoutNow(child);
    }
}

}  // namespace

void PageControllerItemCell::configure(const std::shared_ptr<PageControllerItem>& item) {
    PageCollectionViewCell::configure(item);
    content_ = item->viewController()->view();
    // The view may come from another cell: it leaves that one's edges.
    Constraint::deactivate(Constraint::constraints(content_));
    fillWithContent(this, content_);
}

void PageControllerItemCell::prepareForReuse() {
    // Another cell may have been configured with the same view meanwhile, and fillWithContent()
    // has then reparented it. Detaching it here regardless would empty that other cell.
    if (content_ && content_->parentWidget() == this) {
        Constraint::deactivate(Constraint::constraints(content_));
        content_->hide();
        // Without a parent, the view is no longer deleted along with this cell.
        content_->setParent(nullptr);
    }
    PageCollectionViewCell::prepareForReuse();
}

PageCollectionView::PageCollectionView(QRect frame, std::vector<std::shared_ptr<PageItem>> items,
                                       std::vector<PageCellType> itemTypes, QWidget* parent)
    : View(parent), items_(std::move(items)) {
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::horizontal;
    collectionView_ = new CollectionView(this, layout);
    setGeometry(frame);
    // Qt may hold back the resize event of a hidden widget until it is shown, so the collection
    // view gets its size directly, before layoutIfNeeded() below.
    collectionView_->setGeometry(QRect(QPoint(0, 0), frame.size()));
    for (const PageCellType& type : itemTypes) {
        // A later entry for the same item class replaces the earlier one.
        reuseIdentifiersMap_[type.itemClassName] = type.cellClassName;
        collectionView_->registerNib(type.cellClassName, type.nib);
    }
    collectionView_->setBackgroundColor(Qt::transparent);
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setDelegate(this);
    collectionView_->setDataSource(this);
    collectionView_->layoutIfNeeded();
}

// The collection view is a child and outlives this class's part of the object, so it must lose its
// pointers to the data source and delegate before that part is gone.
PageCollectionView::~PageCollectionView() {
    collectionView_->setDataSource(nullptr);
    collectionView_->setDelegate(nullptr);
}

void PageCollectionView::setPage(int index, bool animated) {
    collectionView_->scrollToItem({0, index}, 18u, animated && Animation::areEnabled());
    // Told straight after the scroll call, without waiting for scrollViewDidEndDecelerating().
    if (const auto listener = delegate_.lock()) listener->didShowPage(index);
}

void PageCollectionView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    collectionView_->setGeometry(rect());
    // Item sizes come from size() in sizeForItemAt(), so they are out of date after a resize.
    collectionView_->invalidateLayout();
}

int PageCollectionView::numberOfItemsInSection(CollectionView&, int) {
    return static_cast<int>(items_.size());
}

CollectionViewCell* PageCollectionView::cellForItemAt(CollectionView& collectionView, IndexPath indexPath) {
    const auto& item = items_.at(indexPath.item);
    // Uses the runtime class of the item, and the name must match exactly: a subclass of a
    // registered class is not found under its base's name.
    const auto found = reuseIdentifiersMap_.find(platform::typeName(typeid(*item)));
    if (found == reuseIdentifiersMap_.end()) fatalError("A page item's class has no cell in the page collection");
    auto* cell = dynamic_cast<AnyPageCell*>(collectionView.dequeueReusableCell(found->second, indexPath));
    if (!cell) fatalError("A page cell is not of the registered class");
    cell->unsafeConfigure(item);
    // Laid out at once, at the size of the page it becomes.
    cell->resize(size());
    layoutNow(cell);
    return cell;
}

// With no insets and no line spacing, as set below, page n starts at n times the width, which
// scrollViewDidEndDecelerating() relies on.
std::optional<QSizeF> PageCollectionView::sizeForItemAt(CollectionView&, IndexPath) {
    return QSizeF(size());
}

std::optional<EdgeInsets> PageCollectionView::insetForSectionAt(CollectionView&, int) {
    return EdgeInsets{};
}

std::optional<double> PageCollectionView::minimumLineSpacingForSectionAt(CollectionView&, int) {
    return 0.0;
}

void PageCollectionView::scrollViewDidEndDecelerating(ScrollView& scrollView) {
    // No page without a width.
    if (scrollView.width() <= 0) return;
    // The fraction is dropped: at a width of 320, an offset of 640 gives page 2, while 639 still
    // gives page 1.
    const int page = static_cast<int>(std::trunc(scrollView.contentOffset().x() / scrollView.width()));
    if (const auto listener = delegate_.lock()) listener->didShowPage(page);
}

std::vector<QObject*> LoadingCollectionReusableView::layout(QObject*) {
    auto* view = new LoadingCollectionReusableView;
    auto* column = new QVBoxLayout(view);
    auto* indicator = new ActivityIndicatorView;
    indicator->setHidesWhenStopped(false);
    column->addWidget(indicator, 0, Qt::AlignCenter);
    view->setActivityIndicator(indicator);
    // Must follow setActivityIndicator(), since awakeFromNib() ends in fatalError() without an
    // indicator.
    view->awakeFromNib();
    return {view};
}

void LoadingCollectionReusableView::awakeFromNib() {
    if (!activityIndicator_) fatalError("LoadingCollectionReusableView: the activity indicator is not connected");
    activityIndicator_->setColor(zenopGrey2());
    setBackgroundColor(Qt::transparent);
}

// Counts the items of all sections, whether or not they show: sections of 3, 0 and 4 items give 7.
// Without a data source, or when it gives no section count, the result is 0.
int AccessibleCollectionView::accessibilityElementCount() {
    CollectionViewDataSource* source = dataSource();
    if (!source) return 0;
    const auto sections = source->numberOfSections(*this);
    if (!sections) return 0;
    int count = 0;
    for (int section = 0; section < *sections; ++section)
        count += source->numberOfItemsInSection(*this, section);
    return count;
}

}  // namespace velumo
