/*
 * Lays out sections of rows in one scrolling column and keeps widgets for the rows on screen,
 * taking them from a reuse pool and giving them back. The position of each row is held in content
 * coordinates, worked out from fixed, measured or estimated heights. Edits from the host re-key or
 * drop the cells and heights, mark the positions stale and run layoutContent, which works the
 * positions out again, asks for missing cells, measures them and goes round again while heights
 * differ. A change counter tells a running layout that a callback altered the table under it, so
 * its positions must not be used any more.
 */
#include <Velumo/Kit/TableView.h>

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>

#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Control.h>
#include <Velumo/Kit/Gestures.h>
#include <Velumo/Kit/Layer.h>

namespace velumo {
namespace {

constexpr double defaultSeparatorLeft = 16;
constexpr double insetGroupedMargin = 16;
constexpr double insetGroupedRadius = 10;
constexpr double groupedHeaderHeight = 30;
/// Headers and footers are pooled apart from the cells.
const std::string headerFooterKey = "header/";

/// The outline of a cell in an inset-grouped section, its top or bottom corners rounded where it opens or closes the
/// section's card.
QPainterPath cardPath(QRectF bounds, bool roundTop, bool roundBottom) {
    // Runs clockwise from the left edge. Each rounded corner is a curve whose control point is the
    // corner itself: with a radius of 10 and bounds from (0, 0), the path starts at (0, 10), bends
    // towards (0, 0) and ends at (10, 0).
    QPainterPath path;
    const double r = insetGroupedRadius;
    path.moveTo(bounds.left(), bounds.top() + (roundTop ? r : 0));
    if (roundTop) {
        path.quadTo(bounds.topLeft(), {bounds.left() + r, bounds.top()});
        path.lineTo(bounds.right() - r, bounds.top());
        path.quadTo(bounds.topRight(), {bounds.right(), bounds.top() + r});
    } else {
        path.lineTo(bounds.topRight());
    }
    if (roundBottom) {
        path.lineTo(bounds.right(), bounds.bottom() - r);
        path.quadTo(bounds.bottomRight(), {bounds.right() - r, bounds.bottom()});
        path.lineTo(bounds.left() + r, bounds.bottom());
        path.quadTo(bounds.bottomLeft(), {bounds.left(), bounds.bottom() - r});
    } else {
        path.lineTo(bounds.bottomRight());
        path.lineTo(bounds.bottomLeft());
    }
    path.closeSubpath();
    return path;
}

}  // namespace

// Cells.

TableViewCell::TableViewCell(QWidget* parent) : CollectionReusableView(parent), contentView_(new View(this)) {
    setBackgroundColor(Qt::white);
}

// The mark takes room from the content view, so the content is laid out again as well as
// repainted.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessory_ = type;
    // A null event means that the cell's size is unchanged; resizeEvent then skips the base class
    // and just places the content.
    resizeEvent(nullptr);
    update();
}

// The second argument, the animated flag, is ignored: the new state shows at the next repaint.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    update();
}

// Gives the focus to the first widget inside the content that accepts it by click, such as a text
// field. Hidden and disabled ones are passed over, and since a widget in a hidden parent is not
// visible either, a cell that is not shown yet returns false.
bool TableViewCell::becomeFirstResponder() {
    for (QWidget* child : contentView_->findChildren<QWidget*>()) {
        if (child->focusPolicy() & Qt::ClickFocus && child->isVisible() && child->isEnabled()) {
            child->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

double TableViewCell::accessoryWidth() const {
    return accessory_ == TableViewCellAccessoryType::none ? 0 : 34;
}

// A cell is at least 44 high by its hint. Expanding also lifts the negative size that Qt uses for
// "no hint" to a width of 0.
QSize TableViewCell::sizeHint() const {
    QSize hint = contentView_->layout() ? contentView_->layout()->sizeHint() : contentView_->sizeHint();
    return hint.expandedTo(QSize(0, 44));
}

bool TableViewCell::hasHeightForWidth() const {
    return contentView_->layout() && contentView_->layout()->hasHeightForWidth();
}

// The content gets the width that the accessory leaves, as in resizeEvent; the two must agree or
// text would wrap differently from how it was measured. At a width of 300 with a checkmark the
// layout is asked for 266.
int TableViewCell::heightForWidth(int width) const {
    if (contentView_->layout() && contentView_->layout()->hasHeightForWidth()) {
        return contentView_->layout()->heightForWidth(width - static_cast<int>(accessoryWidth()));
    }
    return sizeHint().height();
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    if (event) CollectionReusableView::resizeEvent(event);
    contentView_->setGeometry(0, 0, width() - static_cast<int>(accessoryWidth()), height());
    // The mask is cut for one size, so it is made again at each new one.
    clipContentToCorners();
}

void TableViewCell::setRoundedCorners(bool top, bool bottom) {
    // The table calls this on each layout for each cell it places, so an unchanged state must cost
    // neither a new mask nor a repaint.
    if (top == roundTop_ && bottom == roundBottom_) return;
    roundTop_ = top;
    roundBottom_ = bottom;
    clipContentToCorners();
    update();
}

void TableViewCell::clipContentToCorners() {
    // What the content draws, a spacer's colour or an image, keeps to the card's rounded corners too.
    if (!roundTop_ && !roundBottom_) {
        contentView_->clearMask();
        return;
    }
    // The path is built for the whole cell, not the content view. The content sits at the cell's
    // origin, so the coordinates match, and the intersection trims the part under the accessory.
    const QPainterPath path = cardPath(QRectF(rect()), roundTop_, roundBottom_);
    contentView_->setMask(QRegion(path.toFillPolygon().toPolygon()).intersected(contentView_->rect()));
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = backgroundColor();
    // Selection and highlight look the same and replace the background colour for as long as
    // either lasts.
    if ((selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::none)
        fill = QColor(209, 209, 214);
    // The corners outside the path stay unpainted, so the table's own background shows through
    // them.
    if (roundTop_ || roundBottom_) {
        const QPainterPath path = cardPath(QRectF(rect()), roundTop_, roundBottom_);
        painter.fillPath(path, fill);
    } else if (fill.alpha() > 0) {
        painter.fillRect(rect(), fill);
    }
    // The table sets this colour at layout and leaves it empty where no line belongs, as under the
    // last row of a grouped section.
    if (separatorColor_) {
        double left = separatorInset_.left;
        if (left == automaticDimension) left = defaultSeparatorLeft;
        // An inset as wide as the cell or wider leaves no line to draw.
        if (left < width()) {
            painter.setPen(QPen(*separatorColor_, 0.5));
            // The pen is 0.5 wide and centred 0.25 above the bottom edge, so the line fills
            // exactly the lowest half point and is not cut in two by the edge.
            painter.drawLine(QPointF(left, height() - 0.25), QPointF(width(), height() - 0.25));
        }
    }
    // The accessory marks, drawn as the phone draws them.
    const double right = width() - 16;
    const double middle = height() / 2.0;
    QPen pen(QColor(196, 196, 199), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (accessory_) {
        case TableViewCellAccessoryType::disclosureIndicator:
            painter.setPen(pen);
            painter.drawPolyline(QPolygonF({{right - 6, middle - 6}, {right, middle}, {right - 6, middle + 6}}));
            break;
        case TableViewCellAccessoryType::checkmark:
            pen.setColor(QColor(0, 122, 255));
            painter.setPen(pen);
            painter.drawPolyline(QPolygonF({{right - 14, middle}, {right - 9, middle + 5}, {right, middle - 6}}));
            break;
        case TableViewCellAccessoryType::detailButton:
        // Both detail types draw the same circled mark, without a chevron for the second.
        case TableViewCellAccessoryType::detailDisclosureButton:
            pen.setColor(QColor(0, 122, 255));
            pen.setWidthF(1.5);
            painter.setPen(pen);
            painter.drawEllipse(QPointF(right - 10, middle), 10, 10);
            painter.drawLine(QPointF(right - 10, middle - 1), QPointF(right - 10, middle + 5));
            painter.drawPoint(QPointF(right - 10, middle - 5));
            break;
        case TableViewCellAccessoryType::none: break;
    }
}

TableViewHeaderFooterView::TableViewHeaderFooterView(QWidget* parent)
    : CollectionReusableView(parent), contentView_(new View(this)) {}

// Unlike a cell, a header has no least height: expanding to zero just turns Qt's negative "no
// hint" size into an empty one.
QSize TableViewHeaderFooterView::sizeHint() const {
    const QSize hint = contentView_->layout() ? contentView_->layout()->sizeHint() : contentView_->sizeHint();
    return hint.expandedTo(QSize(0, 0));
}

bool TableViewHeaderFooterView::hasHeightForWidth() const {
    return contentView_->layout() && contentView_->layout()->hasHeightForWidth();
}

int TableViewHeaderFooterView::heightForWidth(int width) const {
    return hasHeightForWidth() ? contentView_->layout()->heightForWidth(width) : sizeHint().height();
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent* event) {
    CollectionReusableView::resizeEvent(event);
    contentView_->setGeometry(rect());
}

// The table.

class TableView::Tap {
public:
    // The tap location is in the coordinates of the view it came from, so it is passed on as a
    // global point, which the table maps back into its own.
    explicit Tap(TableView& owner)
        : recognizer(&owner,
                     [&owner](TapGestureRecognizer& tap) { owner.tapped(tap.view()->mapToGlobal(tap.location())); }) {}
    TapGestureRecognizer recognizer;
};

TableView::TableView(QWidget* parent, TableViewStyle style)
    : ScrollView(parent), style_(style), tap_(std::make_unique<Tap>(*this)) {
    setBackgroundColor(style == TableViewStyle::plain ? QColor(Qt::white) : QColor(242, 242, 247));
    setAlwaysBounceVertical(true);
    // The table uses the scroll view's public callback for itself. Setting another function there
    // would stop the delegate from hearing of scrolling.
    didScroll = [this](ScrollView& view) {
        if (delegate_) delegate_->scrollViewDidScroll(view);
    };
    // A cell kept off screen for its focus goes back to the pool once the focus leaves it.
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        // Matters just when the last layout kept a cell for its focus and the focus leaves a
        // widget of this table. The layout is queued, so the cell is not recycled in the middle of
        // the focus change.
        if (!keepsCellOffScreen_ || !old || !isAncestorOf(old)) return;
        QMetaObject::invokeMethod(this, [this] { layoutContent(); }, Qt::QueuedConnection);
    });
}

TableView::~TableView() {
    // The focus moves while the widget goes, after this table is gone.
    QObject::disconnect(focusWatch_);
    // The recognizer refers to this table, so it goes first, while the other members still exist.
    tap_.reset();
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    // The selection is an index path into the old data and means nothing in the new, so it goes
    // with the reload.
    setNeedsReload(true);
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    delegate_ = delegate;
    setNeedsReload(true);
}

void TableView::setNeedsReload(bool dropsSelection) {
    // The table reloads at its next layout, not here: whoever sets it up finishes first, before any cell is made, and
    // no cell that gives up the focus runs the host's handlers in the middle of it.
    dropsSelection_ = dropsSelection_ || dropsSelection;
    // However many setters run in a row, one layout is queued. The selection flag above is merged
    // before this return, so setDataSource followed by setRowHeight still drops the selection.
    if (std::exchange(needsReload_, true)) return;
    QMetaObject::invokeMethod(this, [this] { layoutContent(); }, Qt::QueuedConnection);
}

// Carries out a reload that a setter asked for. Both flags are cleared before any cell is dropped,
// so a layout started by a recycled cell does not begin the same reload again. The edits call this
// first, so that they re-key a table with no reload still waiting.
void TableView::reloadIfNeeded() {
    if (!std::exchange(needsReload_, false)) return;
    if (std::exchange(dropsSelection_, false)) selected_.reset();
    dropCells(false);
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    // New heights leave the rows themselves as they were, so the selection stays.
    setNeedsReload(false);
}

void TableView::setSeparatorColor(const QColor& color) {
    separatorColor_ = color;
    update();
}

void TableView::setShowsSeparators(bool shows) {
    showsSeparators_ = shows;
    update();
}

void TableView::registerCellClass(const std::string& reuseIdentifier, CellFactory factory) {
    pool_.registerFactory(reuseIdentifier, std::move(factory));
}

void TableView::registerCellNib(const std::string& reuseIdentifier, const Nib& nib) {
    registerCellClass(reuseIdentifier, ReusePool::factoryFrom(nib));
}

void TableView::registerHeaderFooterClass(const std::string& reuseIdentifier, CellFactory factory) {
    // The prefix keeps a header and a cell registered under the same name apart: "a" becomes
    // "header/a" here and in the dequeue.
    pool_.registerFactory(headerFooterKey + reuseIdentifier, std::move(factory));
}

void TableView::registerHeaderFooterNib(const std::string& reuseIdentifier, const Nib& nib) {
    registerHeaderFooterClass(reuseIdentifier, ReusePool::factoryFrom(nib));
}

// The index path has no part in the choice: any pooled view of that identifier will do, and the
// data source fills it for its row.
CollectionReusableView* TableView::dequeueReusableCell(const std::string& reuseIdentifier, IndexPath) {
    return pool_.take(reuseIdentifier, this);
}

CollectionReusableView* TableView::dequeueReusableHeaderFooterView(const std::string& reuseIdentifier) {
    return pool_.take(headerFooterKey + reuseIdentifier, this);
}

void TableView::recycle(CollectionReusableView* view) {
    // A row that goes while it fades in comes back whole.
    if (Animation::isRunning(view, "alpha")) {
        Animation::cancel(view, "alpha");
        setAlpha(view, 1);
    }
    // Header and footer views come through here too, hence the cast. The flags are cleared so that
    // the next row to use the cell does not start out selected or highlighted.
    if (auto* cell = dynamic_cast<TableViewCell*>(view)) {
        cell->selected_ = false;
        cell->highlighted_ = false;
    }
    pool_.give(view);
}

// For changes that make every cell stale: the cells go back to the pool and the rows on screen are
// asked for again at once.
void TableView::dataChanged(bool keepHeights) {
    dropCells(keepHeights);
    layoutContent();
}

void TableView::dropCells(bool keepHeights) {
    // Taken out and the layout made stale first: a recycled cell that had the focus can make the table lay out while
    // this goes on, and that layout must ask the data source only for the rows it has now.
    const auto cells = std::exchange(visible_, {});
    const auto views = std::exchange(visibleHeaders_, {});
    // Heights are stored by index path, so they may be kept just when each path still names a row
    // of the same height.
    if (!keepHeights) {
        measured_.clear();
        measuredHeaders_.clear();
    }
    ++changes_;
    layoutValid_ = false;
    for (const auto& [indexPath, cell] : cells)
        recycle(cell);
    for (const auto& [key, view] : views)
        recycle(view);
}

// Renames rows without asking for their cells again. `to` maps an old index path to its new one,
// or to nothing when the row goes; cells, measured heights, the selection and heights waiting in a
// batch all pass through it, so that they keep naming the same rows.
void TableView::moveRows(const std::function<std::optional<IndexPath>(IndexPath)>& to) {
    std::map<IndexPath, TableViewCell*> cells;
    std::vector<TableViewCell*> dropped;
    for (const auto& [indexPath, cell] : visible_) {
        if (const auto moved = to(indexPath)) {
            cells[*moved] = cell;
        } else {
            dropped.push_back(cell);
        }
    }
    visible_ = std::move(cells);
    std::map<IndexPath, double> heights;
    for (const auto& [indexPath, height] : measured_) {
        // The hint at the end makes this cheap while the mapping keeps the order of the rows; a
        // wrong hint would cost time, not correctness.
        if (const auto moved = to(indexPath)) heights.emplace_hint(heights.end(), *moved, height);
    }
    measured_ = std::move(heights);
    // The selection follows its row, and is cleared when that row goes.
    if (selected_) selected_ = to(*selected_);
    // Paths noted earlier in a batch must follow an insertion made after them: with row 3 noted
    // and a row inserted at 1, row 4 is the one to measure.
    if (invalidatedHeights_) {
        std::vector<IndexPath> invalidated;
        for (const IndexPath& indexPath : *invalidatedHeights_) {
            if (const auto moved = to(indexPath)) invalidated.push_back(*moved);
        }
        *invalidatedHeights_ = std::move(invalidated);
    }
    // Tells a layout under way that its positions are out of date, and makes the next one work
    // them out again.
    ++changes_;
    layoutValid_ = false;
    // Last, when the table is whole again: a dropped cell that had the focus can make it lay out.
    for (TableViewCell* cell : dropped)
        recycle(cell);
}

void TableView::moveSections(const std::function<std::optional<int>(int)>& to) {
    // A row keeps its number inside the section; just the section part of its path changes.
    moveRows([&](IndexPath indexPath) -> std::optional<IndexPath> {
        if (const auto section = to(indexPath.section)) return IndexPath::forRow(indexPath.row(), *section);
        return std::nullopt;
    });
    std::map<std::pair<int, bool>, TableViewHeaderFooterView*> views;
    std::vector<TableViewHeaderFooterView*> dropped;
    // Headers and footers are keyed by section and a flag that is true for the header, so both
    // follow their section.
    for (const auto& [key, view] : visibleHeaders_) {
        if (const auto section = to(key.first)) {
            views[{*section, key.second}] = view;
        } else {
            dropped.push_back(view);
        }
    }
    visibleHeaders_ = std::move(views);
    std::map<std::pair<int, bool>, double> heights;
    for (const auto& [key, height] : measuredHeaders_) {
        if (const auto section = to(key.first)) heights[{*section, key.second}] = height;
    }
    measuredHeaders_ = std::move(heights);
    for (TableViewHeaderFooterView* view : dropped)
        recycle(view);
}

void TableView::reloadData() {
    // The reload happens here, so a layout that is still queued must not do it a second time.
    needsReload_ = false;
    dropsSelection_ = false;
    selected_.reset();
    dataChanged();
}

// Fades in the cells that exist after the layout; a row off screen has none and simply appears
// when scrolled to. A cell that is recycled before the end has its fade cancelled in recycle.
void TableView::fadeIn(const std::function<bool(IndexPath)>& appears, TableViewRowAnimation animation) {
    if (animation == TableViewRowAnimation::none || !Animation::areEnabled()) return;
    for (const auto& [indexPath, cell] : visible_) {
        if (!appears(indexPath)) continue;
        setAlpha(cell, 0);
        Animation::animate({.duration = platform::Seconds(0.3)}, [cell] { setAlpha(cell, 1); });
    }
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    reloadIfNeeded();
    const auto reloaded = [&](int section) { return std::ranges::find(sections, section) != sections.end(); };
    // Dropped and put back: the rows of these sections get new cells and are measured anew.
    moveSections([&](int section) { return reloaded(section) ? std::nullopt : std::optional(section); });
    // The dropped rows have no cells now, so this layout asks the data source for them. A
    // selection inside a reloaded section is gone too, since moveRows maps it to nothing.
    layoutContent();
    fadeIn([&](IndexPath at) { return reloaded(at.section); }, animation);
}

void TableView::insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation) {
    reloadIfNeeded();
    auto sorted = indexPaths;
    std::ranges::sort(sorted);
    // In rising order each position already counts the rows inserted before it.
    for (const IndexPath& inserted : sorted) {
        // Positions are those after the update. Inserting 2 and 4 into rows 0 to 3 first moves old
        // row 2 to 3 and old row 3 to 4, then old row 3 on to 5, which leaves 2 and 4 free for the
        // new rows.
        moveRows([inserted](IndexPath at) -> std::optional<IndexPath> {
            if (at.section != inserted.section || at.row() < inserted.row()) return at;
            return IndexPath::forRow(at.row() + 1, at.section);
        });
    }
    // The layout asks for the row counts again, so the data source must already hold the new rows
    // when this method is called.
    layoutContent();
    fadeIn([&](IndexPath at) { return std::ranges::find(indexPaths, at) != indexPaths.end(); }, animation);
}

void TableView::deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation) {
    reloadIfNeeded();
    auto sorted = indexPaths;
    std::ranges::sort(sorted, std::greater<>());
    // In falling order a deletion leaves the positions of the rows still to delete as they were.
    for (const IndexPath& deleted : sorted) {
        // Positions are those before the update. Deleting 1 and 3 takes row 3 first, so old row 4
        // becomes 3, and then row 1, so old row 2 becomes 1 and old row 4 becomes 2. Each path
        // should be listed once: a second deletion would take the row that moved into its place.
        moveRows([deleted](IndexPath at) -> std::optional<IndexPath> {
            if (at.section != deleted.section || at.row() < deleted.row()) return at;
            if (at.row() == deleted.row()) return std::nullopt;
            return IndexPath::forRow(at.row() - 1, at.section);
        });
    }
    layoutContent();
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    reloadIfNeeded();
    auto sorted = sections;
    std::ranges::sort(sorted);
    // Rising order, as for rows: inserting 0 and 2 moves old section 0 to 1 and old section 1 to 2
    // and then to 3.
    for (const int inserted : sorted)
        moveSections([inserted](int at) { return std::optional(at < inserted ? at : at + 1); });
    layoutContent();
    fadeIn([&](IndexPath at) { return std::ranges::find(sections, at.section) != sections.end(); }, animation);
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation) {
    reloadIfNeeded();
    auto sorted = sections;
    std::ranges::sort(sorted, std::greater<>());
    // Falling order, as for rows: deleting 0 and 2 drops section 2, moving old section 3 to 2, and
    // then section 0, which leaves old section 1 at 0 and old section 3 at 1.
    for (const int deleted : sorted) {
        moveSections([deleted](int at) -> std::optional<int> {
            if (at == deleted) return std::nullopt;
            return at < deleted ? at : at - 1;
        });
    }
    layoutContent();
}

void TableView::invalidateRowHeight(IndexPath indexPath) {
    reloadIfNeeded();
    // The optional holds a list exactly while a batch is open. The row is then noted and measured
    // at the end of the batch, when its content has settled.
    if (invalidatedHeights_) {
        invalidatedHeights_->push_back(indexPath);
        return;
    }
    remeasureRow(indexPath);
    layoutContent();
}

void TableView::remeasureRow(IndexPath indexPath) {
    const auto cell = visible_.find(indexPath);
    // A row without a cell is measured when it gets one.
    if (cell == visible_.end()) return;
    const auto known = measured_.find(indexPath);
    // A row with no measured height is either of fixed height or still to be measured by the
    // layout, so there is nothing to correct.
    if (known == measured_.end()) return;
    const double height = std::max(1.0, measure(cell->second));
    const double by = height - known->second;
    known->second = height;
    if (by == 0) return;
    ++changes_;
    // The short way works just if the positions are current and the row was laid out at its old
    // measured height. Otherwise, as when the delegate gives a fixed height, everything is worked
    // out anew.
    const Row* row = layoutValid_ ? rowAt(indexPath) : nullptr;
    if (!row || row->height != height - by) {
        layoutValid_ = false;
        return;
    }
    // The rows and sections after it move by the difference; nothing else is asked again.
    const auto index = static_cast<std::size_t>(row - rows_.data());
    rows_[index].height = height;
    for (std::size_t after = index + 1; after < rows_.size(); ++after)
        rows_[after].top += by;
    // The row's own header lies above it and stays; its footer and all that follows move. A row
    // that grows from 44 to 60 pushes them down by 16, and the content grows by 16 too.
    sections_[static_cast<std::size_t>(indexPath.section)].footerTop += by;
    for (std::size_t section = static_cast<std::size_t>(indexPath.section) + 1; section < sections_.size(); ++section) {
        sections_[section].headerTop += by;
        sections_[section].footerTop += by;
    }
    ScrollView::setContentSize({contentSize().width(), contentSize().height() + by});
}

// Runs the updates with height changes held back, then measures and lays out once for them. Row
// and section edits made inside still lay out as they are called. Completion is called directly
// after the layout, without waiting for any fade.
void TableView::performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion) {
    reloadIfNeeded();
    if (invalidatedHeights_) {
        // Inside another batch: its end measures.
        if (updates) updates();
        if (completion) completion(true);
        return;
    }
    invalidatedHeights_.emplace();
    if (updates) updates();
    // The list is taken out and the batch closed before measuring, so a height invalidated from
    // here on is handled at once and not added to a list that nobody reads.
    const auto invalidated = std::move(*invalidatedHeights_);
    invalidatedHeights_.reset();
    if (!invalidated.empty()) {
        for (const IndexPath& indexPath : invalidated)
            remeasureRow(indexPath);
    } else {
        // Only a row that has a cell can have changed its height; every other row keeps the height it was measured
        // at, so that the rows above the screen stay where they are.
        for (const auto& [indexPath, cell] : visible_) {
            const auto found = measured_.find(indexPath);
            if (found != measured_.end()) found->second = std::max(1.0, measure(cell));
        }
        for (const auto& [key, view] : visibleHeaders_) {
            const auto found = measuredHeaders_.find(key);
            if (found != measuredHeaders_.end()) found->second = std::max(0.0, measure(view));
        }
        ++changes_;
        layoutValid_ = false;
    }
    layoutContent();
    if (completion) completion(true);
}

// Counts come from the last computed positions, not from the data source, so after a change they
// are old until the next layout.
int TableView::numberOfSections() const {
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRows(int section) const {
    return section >= 0 && section < numberOfSections() ? sections_[section].rowCount : 0;
}

double TableView::rowLeft() const {
    return style_ == TableViewStyle::insetGrouped ? insetGroupedMargin : 0;
}

// The margin is taken off both sides: an inset-grouped table 375 wide has rows of 343.
double TableView::rowWidth() const {
    return width() - 2 * rowLeft();
}

// A view whose height depends on its width is asked for the height at the row width; any other
// gives the height of its hint.
double TableView::measure(QWidget* view) const {
    const int width = static_cast<int>(rowWidth());
    if (view->hasHeightForWidth()) return view->heightForWidth(width);
    return view->sizeHint().height();
}

// The first answer wins: a fixed height from the delegate, the table's own fixed height, the
// height measured when the row last had a cell, and then an estimate. An estimate holds until the
// row comes on screen and is measured.
double TableView::rowHeightAt(IndexPath indexPath) {
    if (const auto fixed = delegate_ ? delegate_->heightForRowAt(*this, indexPath) : std::nullopt;
        fixed && *fixed != automaticDimension) {
        return *fixed;
    }
    if (rowHeight_ != automaticDimension) return rowHeight_;
    if (const auto found = measured_.find(indexPath); found != measured_.end()) return found->second;
    return (delegate_ ? delegate_->estimatedHeightForRowAt(*this, indexPath) : std::nullopt)
        .value_or(estimatedRowHeight_);
}

double TableView::headerFooterHeight(int section, bool header) {
    const auto asked = delegate_ ? (header ? delegate_->heightForHeaderInSection(*this, section)
                                           : delegate_->heightForFooterInSection(*this, section))
                                 : std::nullopt;
    // A fixed answer settles it. A tiny one counts as 0, which lets a delegate remove the room of
    // a header altogether.
    if (asked && *asked != automaticDimension) return *asked <= tinyDimension ? 0 : *asked;
    if (const auto found = measuredHeaders_.find({section, header}); found != measuredHeaders_.end()) {
        return found->second;
    }
    if (asked) {
        // Automatic: measured once the view shows, estimated until then.
        const auto estimate = delegate_ ? (header ? delegate_->estimatedHeightForHeaderInSection(*this, section)
                                                  : delegate_->estimatedHeightForFooterInSection(*this, section))
                                        : std::nullopt;
        return estimate.value_or(44) <= tinyDimension ? 0 : estimate.value_or(44);
    }
    // With no answer and nothing measured, the header of a grouped section still gets its gap of
    // 30, while footers and plain headers take no room.
    if (style_ != TableViewStyle::plain && header) return groupedHeaderHeight;
    return 0;
}

// Stacks header, rows and footer of each section from the top down. With a header of 30 and two
// rows of 44, the rows start at 30 and 74 and the footer at 118. It asks for heights but makes no
// cells, so it can cover rows far off screen.
void TableView::computeLayout() {
    rows_.clear();
    sections_.clear();
    double y = 0;
    if (dataSource_) {
        const int sections = std::max(0, dataSource_->numberOfSections(*this));
        for (int section = 0; section < sections; ++section) {
            SectionGeometry geometry;
            geometry.headerTop = y;
            geometry.headerHeight = headerFooterHeight(section, true);
            y += geometry.headerHeight;
            // Rows of all sections share one flat list; a section remembers where its own begin.
            // That holds for an empty section too, whose count is 0.
            geometry.firstRow = static_cast<int>(rows_.size());
            geometry.rowCount = std::max(0, dataSource_->numberOfRowsInSection(*this, section));
            for (int row = 0; row < geometry.rowCount; ++row) {
                const IndexPath indexPath{section, row};
                const double height = rowHeightAt(indexPath);
                rows_.push_back({indexPath, y, height});
                y += height;
            }
            geometry.footerTop = y;
            geometry.footerHeight = headerFooterHeight(section, false);
            y += geometry.footerHeight;
            sections_.push_back(geometry);
        }
    }
    layoutValid_ = true;
    // Replacing the rows invalidates pointers and indexes into them. layoutContent reads the
    // counter after its own call here, so it notices just a computation started by someone else
    // during its round.
    ++changes_;
    ScrollView::setContentSize({static_cast<double>(width()), y});
}

// The pointer leads into the flat list and holds until the positions are computed again. In a
// section whose first row is number 5, row 1 is entry 6. A path outside the current counts gives
// null.
const TableView::Row* TableView::rowAt(IndexPath indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= numberOfSections()) return nullptr;
    const SectionGeometry& section = sections_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row() < 0 || indexPath.row() >= section.rowCount) return nullptr;
    return &rows_[static_cast<std::size_t>(section.firstRow + indexPath.row())];
}

void TableView::layoutIfNeeded() {
    layoutContent();
}

void TableView::layoutContent() {
    // Cells, the data source and the delegate can all cause another layout while one runs. The
    // inner call returns here, and the outer one sees the change by the counter and goes round
    // again.
    if (laying_) return;
    reloadIfNeeded();
    laying_ = true;
    // Measuring a row can move the rows after it, and a cell that the table calls can change the rows: go round until
    // the heights hold.
    for (int round = 0; round < 4; ++round) {
        if (!layoutValid_) computeLayout();
        // Compared after each step that may run foreign code: once the counter differs, the
        // indexes and positions gathered in this round are stale.
        const unsigned changes = changes_;
        bool changed = false;
        // One point of slack above and below, so that a row at the very edge already has its cell
        // when rounding brings it into view.
        const QRectF visibleRect = QRectF(contentOffset(), QSizeF(size())).adjusted(0, -1, 0, 1);
        const auto onScreen = [&](const Row& row) {
            // A table without width makes no cells, since nothing could be measured in it. A row
            // of height 0 counts as 1 high and so can still be found and measured.
            return width() > 0 && row.top < visibleRect.bottom() &&
                   row.top + std::max(row.height, 1.0) > visibleRect.top();
        };
        // The cell that holds the focus stays with its row, off screen too, so that typing goes on into it.
        QWidget* const focus = QApplication::focusWidget();
        keepsCellOffScreen_ = false;
        std::vector<std::size_t> placed;
        std::vector<TableViewCell*> dropped;
        std::map<IndexPath, TableViewCell*> keep;
        for (const auto& [indexPath, cell] : visible_) {
            const Row* row = rowAt(indexPath);
            if (row && onScreen(*row)) {
                keep[indexPath] = cell;
            } else if (row && madeNow_ == indexPath) {
                keep[indexPath] = cell;
                // Rows off screen are not met by the scan below, so those kept here are entered by
                // hand to be placed with the others.
                placed.push_back(static_cast<std::size_t>(row - rows_.data()));
            } else if (row && focus && (cell == focus || cell->isAncestorOf(focus))) {
                keep[indexPath] = cell;
                keepsCellOffScreen_ = true;
                placed.push_back(static_cast<std::size_t>(row - rows_.data()));
            } else {
                dropped.push_back(cell);
            }
        }
        visible_ = std::move(keep);
        for (TableViewCell* cell : dropped)
            recycle(cell);
        // A recycled cell may have lost the focus and its handler changed the rows. visible_ is
        // already complete by then, so starting over is enough.
        if (changes_ != changes) {
            layoutValid_ = false;
            continue;
        }
        // The rows lie in order from the top: the first on screen is found by halving.
        const auto first = std::partition_point(rows_.begin(), rows_.end(), [&](const Row& row) {
            // True for rows that end above the visible part. With rows 44 high and an offset of
            // 100, that part starts at 99: rows 0 and 1 end at 44 and 88, so row 2, ending at 132,
            // is the first.
            return row.top + std::max(row.height, 1.0) <= visibleRect.top();
        });
        for (auto row = first; row != rows_.end() && onScreen(*row); ++row)
            placed.push_back(static_cast<std::size_t>(row - rows_.begin()));
        if (const Row* row = madeNow_ ? rowAt(*madeNow_) : nullptr;
            row && !onScreen(*row) && !visible_.contains(*madeNow_))
            placed.push_back(static_cast<std::size_t>(row - rows_.data()));
        // Kept rows were entered ahead of the scan; sorting has the data source asked from the top
        // down.
        std::ranges::sort(placed);
        for (const std::size_t index : placed) {
            const IndexPath indexPath = rows_[index].indexPath;
            TableViewCell* cell = nullptr;
            // A row is measured whenever it gets a cell: what it shows may have changed while it had none.
            bool configured = false;
            if (const auto found = visible_.find(indexPath); found != visible_.end()) {
                cell = found->second;
            } else if (dataSource_) {
                cell = dataSource_->cellForRowAt(*this, indexPath);
                // Without a cell the row keeps its room and stays empty.
                if (!cell) continue;
                if (changes_ != changes) {
                    // The rows changed while the cell was made: it may show another row now.
                    recycle(cell);
                    break;
                }
                // The selection belongs to the table, not to the cell, so a selected row that was
                // scrolled away is marked again when it comes back.
                cell->setSelected(selected_ == indexPath, false);
                visible_[indexPath] = cell;
                configured = true;
            }
            if (!cell) continue;
            // Just a row with no fixed height from the table or the delegate is sized by its
            // content.
            const bool automatic =
                rowHeight_ == automaticDimension &&
                !(delegate_ &&
                  delegate_->heightForRowAt(*this, indexPath).value_or(automaticDimension) != automaticDimension);
            if (automatic && (configured || !measured_.contains(indexPath))) {
                cell->resize(static_cast<int>(rowWidth()), cell->height());
                // Resizing can run the host's code, and after a change the index no longer names
                // this row.
                if (changes_ != changes) break;
                const double height = std::max(1.0, measure(cell));
                measured_[indexPath] = height;
                // The row was placed by an estimate or an old height. If 44 was assumed and 60 is
                // measured, the rows below are 16 too high in this round, and the next one moves
                // them.
                if (height != rows_[index].height) changed = true;
            }
            const Row& row = rows_[index];
            const auto& section = sections_[static_cast<std::size_t>(indexPath.section)];
            // A section with a single row gets both, so its cell is a whole card.
            cell->setRoundedCorners(style_ == TableViewStyle::insetGrouped && indexPath.row() == 0,
                                    style_ == TableViewStyle::insetGrouped && indexPath.row() == section.rowCount - 1);
            // The last row of a grouped section ends at the section's edge and draws no line; in a
            // plain table every row may have one.
            const bool last = indexPath.row() == section.rowCount - 1;
            cell->separatorColor_ = showsSeparators_ && !(last && style_ != TableViewStyle::plain)
                                        ? std::optional(separatorColor_)
                                        : std::nullopt;
            // Positions are in content coordinates while the cell is a child of the table, so the
            // offset is taken off: a row at 500 with an offset of 450 sits at 50.
            cell->setGeometry(QRectF(rowLeft(), row.top - contentOffset().y(), rowWidth(), row.height).toRect());
            cell->show();
            // Cells go below their siblings, so that a header or footer stays in front of them.
            cell->lower();
            if (changes_ != changes) break;
        }
        if (changes_ != changes) {
            // Laid out again from the rows as they are now.
            layoutValid_ = false;
            continue;
        }
        std::map<std::pair<int, bool>, TableViewHeaderFooterView*> keepHeaders;
        // Without a delegate the loop does nothing and all header and footer views still shown are
        // recycled below.
        for (int section = 0; section < numberOfSections() && delegate_; ++section) {
            for (const bool header : {true, false}) {
                const auto& geometry = sections_[section];
                const double top = header ? geometry.headerTop : geometry.footerTop;
                const double height = header ? geometry.headerHeight : geometry.footerHeight;
                const auto key = std::pair{section, header};
                TableViewHeaderFooterView* view = nullptr;
                if (const auto found = visibleHeaders_.find(key); found != visibleHeaders_.end()) {
                    view = found->second;
                    // Views are taken out one by one; what remains at the end belongs to sections
                    // that no longer exist.
                    visibleHeaders_.erase(found);
                }
                const bool shows = height > 0 && QRectF(0, top, width(), height).intersects(visibleRect);
                // A height of 0 that was never measured may just mean that the view has not been
                // asked for. Its place is tested as if 1 high, and the view is then made and
                // measured: one that measures 28 gets that height in the next round.
                if (!shows && !(height == 0 && !measuredHeaders_.contains(key) && !view &&
                                QRectF(0, top, width(), 1).intersects(visibleRect))) {
                    if (view) recycle(view);
                    continue;
                }
                if (!view) {
                    view = header ? delegate_->viewForHeaderInSection(*this, section)
                                  : delegate_->viewForFooterInSection(*this, section);
                }
                const auto asked = header ? delegate_->heightForHeaderInSection(*this, section)
                                          : delegate_->heightForFooterInSection(*this, section);
                if (!view) {
                    // Sized by a content that is not there: it takes no room once the table knows, not its estimate.
                    if (asked && *asked == automaticDimension && !measuredHeaders_.contains(key)) {
                        measuredHeaders_[key] = 0;
                        if (height != 0) changed = true;
                    }
                    continue;
                }
                // A delegate that gives a view but no height has it sized by its content, so the
                // measured height also replaces the default gap of 30 of a grouped header.
                if ((!asked || *asked == automaticDimension) && !measuredHeaders_.contains(key)) {
                    view->resize(width(), view->height());
                    const double measured = std::max(0.0, measure(view));
                    measuredHeaders_[key] = measured;
                    if (measured != height) changed = true;
                }
                keepHeaders[key] = view;
                view->setGeometry(QRectF(0, top - contentOffset().y(), width(), height).toRect());
                view->setVisible(height > 0);
            }
        }
        const auto leftHeaders = std::exchange(visibleHeaders_, std::move(keepHeaders));
        for (const auto& [key, view] : leftHeaders)
            recycle(view);
        // All heights held, so the positions are final. If they still differ after the last round,
        // the layout stays marked stale and the next call goes on from there.
        if (!changed) break;
        layoutValid_ = false;
    }
    laying_ = false;
}

void TableView::resizeEvent(QResizeEvent* event) {
    // Heights measured at another width no longer hold.
    if (event->oldSize().width() != width()) {
        measured_.clear();
        measuredHeaders_.clear();
        layoutValid_ = false;
    }
    // Comes last, because the scroll view places the content again for its new bounds and must
    // find the old heights already gone.
    ScrollView::resizeEvent(event);
}

TableViewCell* TableView::cellForRow(IndexPath indexPath) const {
    const auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

// Makes the cell of a row even off screen, for a caller that needs the widget now. Gives null if
// the row does not exist or the data source returns no cell.
TableViewCell* TableView::cellForRowMadeNow(IndexPath indexPath) {
    reloadIfNeeded();
    if (!layoutValid_) computeLayout();
    if (TableViewCell* cell = cellForRow(indexPath)) return cell;
    if (!rowAt(indexPath)) return nullptr;
    madeNow_ = indexPath;
    layoutContent();
    // From here on the cell has no special standing: the next layout recycles it unless it is on
    // screen or holds the focus.
    madeNow_.reset();
    return cellForRow(indexPath);
}

std::optional<IndexPath> TableView::indexPathForCell(const QWidget* cell) const {
    for (const auto& [indexPath, shown] : visible_) {
        if (shown == cell) return indexPath;
    }
    return std::nullopt;
}

// Takes a point in content coordinates and looks at its height alone, so a point in the side
// margin finds a row too. A row owns its top edge but not its bottom one: with rows of 44, a y of
// 44 is in the second. Headers and footers give nothing.
std::optional<IndexPath> TableView::indexPathForRow(QPointF point) const {
    for (const Row& row : rows_) {
        if (point.y() >= row.top && point.y() < row.top + row.height) return row.indexPath;
    }
    return std::nullopt;
}

std::vector<TableViewCell*> TableView::visibleCells() const {
    std::vector<TableViewCell*> cells;
    for (const auto& [indexPath, cell] : visible_)
        cells.push_back(cell);
    return cells;
}

QRectF TableView::rectForRow(IndexPath indexPath) const {
    if (const Row* row = rowAt(indexPath)) return {rowLeft(), row->top, rowWidth(), row->height};
    // The empty rectangle is what scrollToRow takes as the sign that there is no such row.
    return {};
}

void TableView::scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated) {
    reloadIfNeeded();
    if (!layoutValid_) computeLayout();
    const QRectF rect = rectForRow(indexPath);
    if (rect.isNull()) return;
    // The part hidden at the bottom, by a keyboard for one, does not count. With a height of 600
    // and an inset of 200, 400 are visible: a row from 1000 to 1044 goes to the middle at offset
    // 822 and to the bottom at 644.
    const double visible = height() - contentInset().bottom;
    QPointF target = contentOffset();
    switch (position) {
        case TableViewScrollPosition::none: scrollRectToVisible(rect, animated); return;
        case TableViewScrollPosition::top: target.setY(rect.top()); break;
        case TableViewScrollPosition::middle: target.setY(rect.center().y() - visible / 2); break;
        case TableViewScrollPosition::bottom: target.setY(rect.bottom() - visible); break;
    }
    // A row near an end cannot always reach the asked place; the offset then stops where the
    // content does.
    target.setY(std::clamp(target.y(), minimumOffset().y(), maximumOffset().y()));
    setContentOffset(target, animated);
}

// Selects in code, or clears the selection when given no path. The delegate is not told; tapped
// does that itself.
void TableView::selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position) {
    reloadIfNeeded();
    if (selected_) {
        // A row without a cell needs no call: layoutContent marks it from selected_ when it gets
        // one.
        if (TableViewCell* previous = cellForRow(*selected_)) previous->setSelected(false, animated);
    }
    selected_ = indexPath;
    if (!indexPath) return;
    if (TableViewCell* cell = cellForRow(*indexPath)) cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::none) scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
    reloadIfNeeded();
    // A path other than the selected one changes nothing, so a late call cannot clear a newer
    // selection.
    if (selected_ != indexPath) return;
    selected_.reset();
    if (TableViewCell* cell = cellForRow(indexPath)) cell->setSelected(false, animated);
}

void TableView::tapped(QPointF global) {
    // A tap while the content is still gliding selects nothing, and without a delegate there is
    // nobody to ask or tell.
    if (isDecelerating() || !delegate_) return;
    // Cell positions are relative to the table and row positions to the content; adding the offset
    // turns the one into the other.
    const auto indexPath = indexPathForRow(mapFromGlobal(global) + contentOffset());
    if (!indexPath) return;
    TableViewCell* cell = cellForRow(*indexPath);
    // The row was found by height alone, so a tap in the margin beside an inset-grouped card is
    // turned away here.
    if (!cell || !cell->geometry().contains(mapFromGlobal(global).toPoint())) return;
    // A tap on a control inside the row belongs to the control.
    QWidget* hit = childAt(mapFromGlobal(global).toPoint());
    for (QWidget* widget = hit; widget && widget != cell; widget = widget->parentWidget()) {
        if (dynamic_cast<Control*>(widget) || widget->focusPolicy() & Qt::ClickFocus) return;
    }
    // The delegate may refuse the tap, or name another row to be selected in its place.
    const auto chosen = delegate_->willSelectRowAt(*this, *indexPath);
    if (!chosen) return;
    const QPointer<TableView> guard(this);
    selectRow(chosen, false, TableViewScrollPosition::none);
    // Told last, so that the delegate already finds the new selection in the table.
    delegate_->didSelectRowAt(*this, *chosen);
}

}  // namespace velumo
