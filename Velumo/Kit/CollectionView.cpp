/*
 * Shows a data source's items as a flow of lines and keeps views only for those in or next to the
 * visible part. computeLayout() turns the answers of data source and delegate into frames in
 * content coordinates; layoutContent() compares these with the scroll offset, recycles what has
 * left and asks the data source for what is new. The data source in turn dequeues from the
 * ReusePool, so identifiers must be registered before the first layout. needsReload_ asks for all
 * views to be dropped, while layoutValid_ covers only the frames.
 */
#include <Velumo/Kit/CollectionView.h>

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QResizeEvent>

#include <Velumo/Kit/Gestures.h>

namespace velumo {

CollectionReusableView::CollectionReusableView(QWidget* parent) : View(parent) {}

CollectionViewCell::CollectionViewCell(QWidget* parent)
    : CollectionReusableView(parent), contentView_(new View(this)) {}

void CollectionViewCell::resizeEvent(QResizeEvent* event) {
    CollectionReusableView::resizeEvent(event);
    contentView_->setGeometry(rect());
}

// By default a section has no header or footer view. Any space the layout reserves for one stays
// empty.
CollectionReusableView* CollectionViewDataSource::viewForSupplementaryElement(CollectionView&, const std::string&,
                                                                              IndexPath) {
    return nullptr;
}

// Passes a tap on in global coordinates, since its location is relative to the recogniser's view;
// tapped() maps it back.
class CollectionView::Tap {
public:
    explicit Tap(CollectionView& owner)
        : recognizer(&owner,
                     [&owner](TapGestureRecognizer& tap) { owner.tapped(tap.view()->mapToGlobal(tap.location())); }) {}
    TapGestureRecognizer recognizer;
};

CollectionView::CollectionView(QWidget* parent, CollectionViewFlowLayout layout)
    : ScrollView(parent), layout_(layout), tap_(std::make_unique<Tap>(*this)) {
    // The delegate is read when the callback runs, not when it is installed, so it can be set,
    // changed or cleared at any time.
    didScroll = [this](ScrollView& view) {
        if (delegate_) delegate_->scrollViewDidScroll(view);
    };
    didEndDecelerating = [this](ScrollView& view) {
        if (delegate_) delegate_->scrollViewDidEndDecelerating(view);
    };
}

CollectionView::~CollectionView() {
    // The cells are children and go with the view.
    tap_.reset();
}

// Recomputes frames and measured sizes at once, but a cell whose index path stays visible is kept
// and only moved. Fresh cells need reloadData().
void CollectionView::invalidateLayout() {
    layoutValid_ = false;
    measured_.clear();
    layoutContent();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    dataSource_ = dataSource;
    setNeedsReload();
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    delegate_ = delegate;
    setNeedsReload();
}

void CollectionView::setNeedsReload() {
    // The view reloads at its next layout, not here: whoever sets it up registers its cells and finishes first.
    if (std::exchange(needsReload_, true)) return;
    // Several requests before the next turn of the event loop share one queued call: setting data
    // source and delegate in a row reloads once. With this as the context object, Qt discards the
    // call if the view is destroyed first.
    QMetaObject::invokeMethod(this, [this] { layoutContent(); }, Qt::QueuedConnection);
}

// Only clears the old state and leaves the layout invalid; the caller must compute it afterwards,
// as layoutContent() and scrollToItem() do.
void CollectionView::reloadIfNeeded() {
    if (!std::exchange(needsReload_, false)) return;
    dropViews();
    layoutValid_ = false;
    measured_.clear();
}

// The factory keeps a copy of the nib, whose bundle must live as long as the factory. Only the
// layout's first object is used as the view. Others without a parent would have no owner, so they
// are deleted here; those with a parent are left to it. A first object of another type gives null,
// which take() passes on.
ReusePool::Factory ReusePool::factoryFrom(const Nib& nib) {
    return [nib]() -> CollectionReusableView* {
        const auto objects = nib.instantiate();
        CollectionReusableView* first = objects.empty() ? nullptr : dynamic_cast<CollectionReusableView*>(objects[0]);
        for (QObject* object : objects) {
            if (object != first && !object->parent()) delete object;
        }
        return first;
    };
}

void ReusePool::registerFactory(const std::string& identifier, Factory factory) {
    factories_[identifier] = std::move(factory);
}

// Prefers a pooled view and makes a new one only when none waits under the identifier. Null means
// that nothing is registered for it or that the factory made nothing. A pooled view is still a
// child of the owner it was first given.
CollectionReusableView* ReusePool::take(const std::string& identifier, QWidget* owner) {
    if (const auto found = pool_.find(identifier); found != pool_.end()) {
        CollectionReusableView* view = found->second;
        pool_.erase(found);
        return view;
    }
    const auto factory = factories_.find(identifier);
    if (factory == factories_.end()) return nullptr;
    CollectionReusableView* view = factory->second();
    if (!view) return nullptr;
    // give() files the view under this identifier, so it must be set before the view is handed
    // out.
    view->reuseIdentifier_ = identifier;
    view->setParent(owner);
    // The view stays hidden until layoutContent() has given it a place, so it does not flash up at
    // a wrong position.
    view->hide();
    return view;
}

void ReusePool::give(CollectionReusableView* view) {
    // A view hidden with the focus in it would hand the focus on to the next widget, as a tab does, and so begin an
    // edit in a field that nobody chose: it lets go of the focus first.
    if (QWidget* focus = QApplication::focusWidget(); focus && (focus == view || view->isAncestorOf(focus))) {
        focus->clearFocus();
    }
    view->hide();
    // Resetting happens on return, not in take(), so a view fresh from its factory has not been
    // through prepareForReuse().
    view->prepareForReuse();
    pool_.emplace(view->reuseIdentifier_, view);
}

void CollectionView::registerClass(const std::string& reuseIdentifier, CellFactory factory) {
    pool_.registerFactory(reuseIdentifier, std::move(factory));
}

void CollectionView::registerNib(const std::string& reuseIdentifier, const Nib& nib) {
    registerClass(reuseIdentifier, ReusePool::factoryFrom(nib));
}

// Cells and supplementary views share one pool. The kind in front keeps their identifiers apart:
// "row" registered for kind "A" is filed as "A/row" and cannot clash with a cell's "row".
// Dequeuing must build the same key.
void CollectionView::registerSupplementaryClass(const std::string& kind, const std::string& reuseIdentifier,
                                                CellFactory factory) {
    pool_.registerFactory(kind + "/" + reuseIdentifier, std::move(factory));
}

void CollectionView::registerSupplementaryNib(const std::string& kind, const std::string& reuseIdentifier,
                                              const Nib& nib) {
    registerSupplementaryClass(kind, reuseIdentifier, ReusePool::factoryFrom(nib));
}

// Null when nothing is registered or when the registered factory makes something other than a
// cell. The view has already left the pool by then, so deleting it leaves no stale entry behind.
CollectionViewCell* CollectionView::dequeueReusableCell(const std::string& reuseIdentifier, IndexPath) {
    CollectionReusableView* view = pool_.take(reuseIdentifier, this);
    auto* cell = dynamic_cast<CollectionViewCell*>(view);
    if (view && !cell) {
        // Not a cell: it cannot be handed out as one.
        delete view;
        return nullptr;
    }
    return cell;
}

CollectionReusableView* CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                         const std::string& reuseIdentifier,
                                                                         IndexPath) {
    return pool_.take(kind + "/" + reuseIdentifier, this);
}

// Reloads immediately. The flag is cleared first so that the layout started below does not drop
// the views a second time; a call still queued then does an ordinary layout pass. The views go
// before the layout, which would otherwise keep the old cells.
void CollectionView::reloadData() {
    needsReload_ = false;
    dropViews();
    invalidateLayout();
}

// Both maps are emptied before the first view is recycled, so code that runs during recycling
// finds no view listed that has already been given back.
void CollectionView::dropViews() {
    for (const auto& [indexPath, cell] : std::exchange(visible_, {}))
        recycle(cell);
    for (const auto& [key, view] : std::exchange(visibleSupplementaries_, {}))
        recycle(view);
}

// Counts come from the last computed layout, not from the data source, so they are zero before the
// first one and can lag behind a pending reload.
int CollectionView::numberOfSections() const {
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItems(int section) const {
    return section >= 0 && section < numberOfSections() ? counts_[section] : 0;
}

// Measures with a real cell from the data source and recycles it at once. That is costly, so the
// result is cached until a reload, a resize or invalidateLayout(). An item without a cell counts
// as 50 by 50. The data source must be set; computeLayout() returns early without one.
QSizeF CollectionView::measuredSize(IndexPath indexPath) {
    if (const auto found = measured_.find(indexPath); found != measured_.end()) return found->second;
    QSizeF size(50, 50);
    if (CollectionViewCell* cell = dataSource_->cellForItemAt(*this, indexPath)) {
        // A cell whose height depends on its width, such as one with wrapped text, takes the width
        // it asks for and then the height that width needs.
        if (layout_.scrollDirection == ScrollDirection::vertical && cell->hasHeightForWidth()) {
            const int width = cell->sizeHint().width();
            size = QSizeF(width, cell->heightForWidth(width));
        } else {
            size = QSizeF(cell->sizeHint());
        }
        recycle(cell);
    }
    measured_[indexPath] = size;
    return size;
}

// One pass serves both directions: "across" is the fixed length of a line and "along" the running
// position in the scroll direction. In a vertical view these are x and y, in a horizontal one they
// are swapped.
void CollectionView::computeLayout() {
    items_.clear();
    supplementaries_.clear();
    counts_.clear();
    if (!dataSource_) {
        setContentSize({0, 0});
        layoutValid_ = true;
        return;
    }
    // A data source that gives no number of sections has one; a negative number counts as none.
    const int sections = std::max(0, dataSource_->numberOfSections(*this).value_or(1));
    const bool vertical = layout_.scrollDirection == ScrollDirection::vertical;
    const double across = vertical ? width() : height();
    double along = 0;
    double extent = 0;
    for (int section = 0; section < sections; ++section) {
        const int count = std::max(0, dataSource_->numberOfItemsInSection(*this, section));
        counts_.push_back(count);
        // For insets, spacings and header and footer sizes alike, the delegate's answer for the
        // section wins, and the layout's own value fills in where it gives none.
        const EdgeInsets inset =
            (delegate_ ? delegate_->insetForSectionAt(*this, section) : std::nullopt).value_or(layout_.sectionInset);
        const double lineSpacing =
            (delegate_ ? delegate_->minimumLineSpacingForSectionAt(*this, section) : std::nullopt)
                .value_or(layout_.minimumLineSpacing);
        const double itemSpacing =
            (delegate_ ? delegate_->minimumInteritemSpacingForSectionAt(*this, section) : std::nullopt)
                .value_or(layout_.minimumInteritemSpacing);
        const QSizeF header = (delegate_ ? delegate_->referenceSizeForHeaderInSection(*this, section) : std::nullopt)
                                  .value_or(layout_.headerReferenceSize);
        const QSizeF footer = (delegate_ ? delegate_->referenceSizeForFooterInSection(*this, section) : std::nullopt)
                                  .value_or(layout_.footerReferenceSize);
        const double headerExtent = vertical ? header.height() : header.width();
        // A header without extent takes no space and no view is requested for it. Otherwise it
        // spans the full line, whatever its reference size says across; the footer works the same
        // way.
        if (headerExtent > 0) {
            supplementaries_.push_back(
                {elementKindSectionHeader,
                 {section, 0},
                 vertical ? QRectF(0, along, across, headerExtent) : QRectF(along, 0, headerExtent, across)});
            along += headerExtent;
        }
        along += vertical ? inset.top : inset.left;
        const double lineStart = vertical ? inset.left : inset.top;
        const double lineEnd = across - (vertical ? inset.right : inset.bottom);
        double position = lineStart;
        double lineThickness = 0;
        for (int item = 0; item < count; ++item) {
            const IndexPath indexPath{section, item};
            QSizeF size =
                delegate_ ? delegate_->sizeForItemAt(*this, indexPath).value_or(layout_.itemSize) : layout_.itemSize;
            // A size with either side at zero or below asks for the cell to be measured.
            if (size.isEmpty()) size = measuredSize(indexPath);
            const double sizeAcross = vertical ? size.width() : size.height();
            const double sizeAlong = vertical ? size.height() : size.width();
            // Wraps when the item would pass the line's end; the 0.001 absorbs rounding. At width
            // 320 without insets, items of 100 spaced by 10 start at 0, 110 and 220, the third
            // ending exactly at 320, and the fourth wraps. An item too wide for any line stays at
            // the line's start, so no empty line comes before it.
            if (position > lineStart && position + sizeAcross > lineEnd + 0.001) {
                along += lineThickness + lineSpacing;
                position = lineStart;
                lineThickness = 0;
            }
            items_.push_back({indexPath, vertical ? QRectF(position, along, size.width(), size.height())
                                                  : QRectF(along, position, size.width(), size.height())});
            position += sizeAcross + itemSpacing;
            lineThickness = std::max(lineThickness, sizeAlong);
        }
        // The loop adds a line's thickness only when it wraps, so the last line is added here. An
        // empty section adds just its insets.
        along += lineThickness + (vertical ? inset.bottom : inset.right);
        const double footerExtent = vertical ? footer.height() : footer.width();
        if (footerExtent > 0) {
            supplementaries_.push_back(
                {elementKindSectionFooter,
                 {section, 0},
                 vertical ? QRectF(0, along, across, footerExtent) : QRectF(along, 0, footerExtent, across)});
            along += footerExtent;
        }
        extent = along;
    }
    // Marked valid before the content size is set, so that a layout pass set off by the new size
    // would not compute everything again.
    layoutValid_ = true;
    setContentSize(vertical ? QSizeF(across, extent) : QSizeF(extent, across));
}

void CollectionView::resizeEvent(QResizeEvent* event) {
    // The flow depends on the size across its lines.
    if (event->oldSize() != size()) {
        layoutValid_ = false;
        measured_.clear();
    }
    // Called after the invalidation, so that a layout started from the base class already uses the
    // new size.
    ScrollView::resizeEvent(event);
}

void CollectionView::layoutIfNeeded() {
    layoutContent();
}

// Brings the child views in line with the scroll offset. Data source calls and size changes can
// lead back here, and laying_ turns such nested calls away while the maps are half updated.
void CollectionView::layoutContent() {
    if (laying_) return;
    reloadIfNeeded();
    laying_ = true;
    if (!layoutValid_) computeLayout();
    // One point of margin on each side has items ready just before they scroll in. At offset 100
    // and height 400 the range is 99 to 501, so an item starting at 500 already gets a cell.
    const QRectF visibleRect = QRectF(contentOffset(), QSizeF(size())).adjusted(-1, -1, 1, 1);

    std::map<IndexPath, CollectionViewCell*> keep;
    // These pointers lead into items_, which must not be rebuilt until the loops below are done.
    std::vector<const Item*> wanted;
    for (const Item& item : items_) {
        if (item.frame.intersects(visibleRect)) wanted.push_back(&item);
    }
    // Cells that have left are recycled before new ones are requested, so the data source can
    // dequeue them in this same pass.
    for (const auto& [indexPath, cell] : visible_) {
        const bool stays =
            std::any_of(wanted.begin(), wanted.end(), [&](const Item* item) { return item->indexPath == indexPath; });
        if (stays) {
            keep[indexPath] = cell;
        } else {
            recycle(cell);
        }
    }
    visible_ = keep;
    for (const Item* item : wanted) {
        CollectionViewCell* cell = nullptr;
        if (const auto found = visible_.find(item->indexPath); found != visible_.end()) {
            cell = found->second;
        } else if (dataSource_) {
            cell = dataSource_->cellForItemAt(*this, item->indexPath);
            // An item without a cell leaves a gap and is asked for again at the next pass.
            if (!cell) continue;
            visible_[item->indexPath] = cell;
        }
        if (!cell) continue;
        // Frames are in content coordinates but widgets are placed relative to the view: an item
        // at 250 with the offset at 200 goes to 50. That is why kept cells are moved on each pass
        // too.
        const QRectF frame = item->frame.translated(-contentOffset());
        cell->setGeometry(frame.toAlignedRect());
        cell->show();
        // Puts cells beneath their siblings, so that headers and footers are not covered.
        cell->lower();
    }

    // Views still needed are taken out of visibleSupplementaries_ one by one. Whatever remains
    // there after the loop has scrolled away or lost its section, and is recycled.
    std::map<std::pair<std::string, IndexPath>, CollectionReusableView*> keepViews;
    for (const Supplementary& supplementary : supplementaries_) {
        if (!supplementary.frame.intersects(visibleRect) || !dataSource_) continue;
        const auto key = std::pair{supplementary.kind, supplementary.indexPath};
        CollectionReusableView* view = nullptr;
        if (const auto found = visibleSupplementaries_.find(key); found != visibleSupplementaries_.end()) {
            view = found->second;
            visibleSupplementaries_.erase(found);
        } else {
            view = dataSource_->viewForSupplementaryElement(*this, supplementary.kind, supplementary.indexPath);
        }
        if (!view) continue;
        keepViews[key] = view;
        view->setGeometry(supplementary.frame.translated(-contentOffset()).toAlignedRect());
        view->show();
    }
    for (const auto& [key, view] : visibleSupplementaries_)
        recycle(view);
    visibleSupplementaries_ = keepViews;
    laying_ = false;
}

// Null also for items that exist but are out of view, as they have no cell.
CollectionViewCell* CollectionView::cellForItem(IndexPath indexPath) const {
    const auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    for (const auto& [indexPath, shown] : visible_) {
        if (shown == cell) return indexPath;
    }
    return std::nullopt;
}

std::vector<CollectionViewCell*> CollectionView::visibleCells() const {
    std::vector<CollectionViewCell*> cells;
    for (const auto& [indexPath, cell] : visible_)
        cells.push_back(cell);
    return cells;
}

// The frame is in content coordinates and is known for off-screen items too, once the layout has
// been computed.
std::optional<QRectF> CollectionView::frameForItem(IndexPath indexPath) const {
    for (const Item& item : items_) {
        if (item.indexPath == indexPath) return item.frame;
    }
    return std::nullopt;
}

void CollectionView::scrollToItem(IndexPath indexPath, ScrollPosition position, bool animated) {
    scrollToItem(indexPath, static_cast<unsigned>(position), animated);
}

// The position is a set of bits, so one horizontal and one vertical choice can be combined; an
// axis without a bit keeps its offset. Within an axis the later test wins. For an item from 900 to
// 1000 in a view 400 high, top gives 900, centred 750 and bottom 600.
void CollectionView::scrollToItem(IndexPath indexPath, unsigned position, bool animated) {
    // The frames must be current before one is looked up, or the target could come from data that
    // a pending reload is about to replace.
    reloadIfNeeded();
    if (!layoutValid_) computeLayout();
    const auto frame = frameForItem(indexPath);
    if (!frame) return;
    QPointF target = contentOffset();
    if (position & static_cast<unsigned>(ScrollPosition::left)) target.setX(frame->left());
    if (position & static_cast<unsigned>(ScrollPosition::centeredHorizontally)) {
        target.setX(frame->center().x() - width() / 2.0);
    }
    if (position & static_cast<unsigned>(ScrollPosition::right)) target.setX(frame->right() - width());
    if (position & static_cast<unsigned>(ScrollPosition::top)) target.setY(frame->top());
    if (position & static_cast<unsigned>(ScrollPosition::centeredVertically)) {
        target.setY(frame->center().y() - height() / 2.0);
    }
    if (position & static_cast<unsigned>(ScrollPosition::bottom)) target.setY(frame->bottom() - height());
    const QPointF low = minimumOffset();
    const QPointF high = maximumOffset();
    // Items near either end cannot always reach the requested position; the view then stops at its
    // limit.
    target = {std::clamp(target.x(), low.x(), high.x()), std::clamp(target.y(), low.y(), high.y())};
    setContentOffset(target, animated);
}

// A tap while the view is still gliding selects nothing. Adding the offset turns the point into
// content coordinates, in which items_ is kept. Taps on spacing, headers or footers match no item.
void CollectionView::tapped(QPointF global) {
    if (!delegate_ || isDecelerating()) return;
    const QPointF local = mapFromGlobal(global) + contentOffset();
    for (const Item& item : items_) {
        if (item.frame.contains(local)) {
            delegate_->didSelectItemAt(*this, item.indexPath);
            // Leaves at once, because the delegate may have reloaded the view and rebuilt the list
            // this loop walks through.
            return;
        }
    }
}

}  // namespace velumo
