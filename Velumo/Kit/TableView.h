#pragma once

// A list of sections of rows, with header and footer views, that makes live cell widgets only for the rows that show
// and recycles them by reuse identifier. Rows measure themselves from their content unless told a height; the table
// keeps its estimates for the rest. Main thread only.

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Velumo/Kit/CollectionView.h>

namespace velumo {

/// A height that the table measures from the content.
inline constexpr double automaticDimension = -1;
/// The least height above 0, for a header or footer that must not show.
inline constexpr double tinyDimension = std::numeric_limits<double>::min();

enum class TableViewStyle { plain = 0, grouped = 1, insetGrouped = 2 };
enum class TableViewCellAccessoryType { none, disclosureIndicator, detailDisclosureButton, checkmark, detailButton };
enum class TableViewCellSelectionStyle { none, blue, gray, defaultStyle };
enum class TableViewScrollPosition { none = 0, top = 1, middle = 2, bottom = 3 };
enum class TableViewRowAnimation { fade, right, left, top, bottom, none, middle, automatic = 100 };

class TableView;

class TableViewCell : public CollectionReusableView {
public:
    explicit TableViewCell(QWidget* parent = nullptr);

    View* contentView() const { return contentView_; }

    TableViewCellAccessoryType accessoryType() const { return accessory_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    /// Only the left inset is read; `automaticDimension` takes the table's default.
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);

    /// Asks the cell's content to take the keyboard focus. False when it has nothing to focus.
    virtual bool becomeFirstResponder();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TableView;
    double accessoryWidth() const;
    void setRoundedCorners(bool top, bool bottom);
    void clipContentToCorners();

    View* contentView_;
    TableViewCellAccessoryType accessory_ = TableViewCellAccessoryType::none;
    EdgeInsets separatorInset_{0, automaticDimension, 0, 0};
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::defaultStyle;
    bool selected_ = false;
    bool highlighted_ = false;
    // Rounded corners of a section in the inset-grouped style, and the line below the row, as the table wants them.
    bool roundTop_ = false;
    bool roundBottom_ = false;
    std::optional<QColor> separatorColor_;
};

class TableViewHeaderFooterView : public CollectionReusableView {
public:
    explicit TableViewHeaderFooterView(QWidget* parent = nullptr);
    View* contentView() const { return contentView_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    View* contentView_;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual TableViewCell* cellForRowAt(TableView& tableView, IndexPath indexPath) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual std::optional<double> heightForRowAt(TableView&, IndexPath) { return std::nullopt; }
    virtual std::optional<double> estimatedHeightForRowAt(TableView&, IndexPath) { return std::nullopt; }
    virtual TableViewHeaderFooterView* viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual TableViewHeaderFooterView* viewForFooterInSection(TableView&, int) { return nullptr; }
    virtual std::optional<double> heightForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<double> estimatedHeightForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<double> estimatedHeightForFooterInSection(TableView&, int) { return std::nullopt; }
    /// The row to select in place of the one tapped, or none to select nothing.
    virtual std::optional<IndexPath> willSelectRowAt(TableView&, IndexPath indexPath) { return indexPath; }
    virtual void didSelectRowAt(TableView&, IndexPath) {}
    virtual void scrollViewDidScroll(ScrollView&) {}
};

class TableView : public ScrollView {
public:
    using CellFactory = std::function<CollectionReusableView*()>;

    explicit TableView(QWidget* parent = nullptr, TableViewStyle style = TableViewStyle::plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    // Setting either, or the row height, reloads the table at its next layout, as `layoutIfNeeded` or the event loop
    // runs it, or before an edit, a selection or a scroll that the table is asked for in the meantime: these act on
    // the new rows.
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }
    QColor separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const QColor& color);
    bool showsSeparators() const { return showsSeparators_; }
    void setShowsSeparators(bool shows);

    void registerCellClass(const std::string& reuseIdentifier, CellFactory factory);
    void registerCellNib(const std::string& reuseIdentifier, const Nib& nib);
    void registerHeaderFooterClass(const std::string& reuseIdentifier, CellFactory factory);
    void registerHeaderFooterNib(const std::string& reuseIdentifier, const Nib& nib);

    /// A recycled or new cell or view of that identifier, as registered; null when none is registered.
    CollectionReusableView* dequeueReusableCell(const std::string& reuseIdentifier, IndexPath indexPath);
    CollectionReusableView* dequeueReusableHeaderFooterView(const std::string& reuseIdentifier);

    void reloadData();
    /// Configures the cells of these sections anew; the other sections keep their cells.
    void reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    // The edits below keep the cells of the rows they leave alone (the same widget, its focus and what it shows) and
    // move them, their heights and the selection with their rows. Inserted positions count after the insertion,
    // deleted ones before the deletion; the data source already answers with the new rows.
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void insertSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    /// Measures the row's cell again, at the end of the batch inside `performBatchUpdates`; the rows after it move.
    void invalidateRowHeight(IndexPath indexPath);
    /// Runs the updates, then measures again the rows that they invalidated or, when they invalidated none, every row
    /// that has a cell; the others keep their heights.
    void performBatchUpdates(const std::function<void()>& updates, const std::function<void(bool)>& completion);

    int numberOfSections() const;
    int numberOfRows(int section) const;

    TableViewCell* cellForRow(IndexPath indexPath) const;
    /// The row's cell, made and placed now when the row is off screen, so that it can take the focus before a scroll
    /// brings it in. Such a cell stays while it holds the focus; otherwise the next layout that leaves the row off
    /// screen takes it back. Null for a row that the table does not have.
    TableViewCell* cellForRowMadeNow(IndexPath indexPath);
    std::optional<IndexPath> indexPathForCell(const QWidget* cell) const;
    std::optional<IndexPath> indexPathForRow(QPointF point) const;
    std::vector<TableViewCell*> visibleCells() const;
    QRectF rectForRow(IndexPath indexPath) const;

    void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
    void deselectRow(IndexPath indexPath, bool animated);

    void layoutIfNeeded();

protected:
    void layoutContent() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        IndexPath indexPath;
        double top = 0;
        double height = 0;
    };
    struct SectionGeometry {
        double headerTop = 0;
        double headerHeight = 0;
        double footerTop = 0;
        double footerHeight = 0;
        int firstRow = 0;
        int rowCount = 0;
    };

    void computeLayout();
    const Row* rowAt(IndexPath indexPath) const;
    double rowHeightAt(IndexPath indexPath);
    /// Measures the row's cell, if it has one, and moves what follows by the difference.
    void remeasureRow(IndexPath indexPath);
    double headerFooterHeight(int section, bool header);
    double measure(QWidget* view) const;
    void recycle(CollectionReusableView* view);
    double rowLeft() const;
    double rowWidth() const;
    void tapped(QPointF global);
    void dataChanged(bool keepHeights = false);
    /// Gives every cell, header and footer back and makes the layout stale.
    void dropCells(bool keepHeights);
    /// Asks for a reload at the next layout; one for a new data source or delegate also drops the selection.
    void setNeedsReload(bool dropsSelection);
    /// The reload that a new data source or delegate asked for, when one is due.
    void reloadIfNeeded();
    /// Moves the cells, heights and selection of each row to where `to` puts it; a row it drops loses its cell.
    void moveRows(const std::function<std::optional<IndexPath>(IndexPath)>& to);
    /// The same for whole sections, with their headers and footers.
    void moveSections(const std::function<std::optional<int>(int)>& to);
    /// Fades in the visible rows that `appears` picks, as the animation asks.
    void fadeIn(const std::function<bool(IndexPath)>& appears, TableViewRowAnimation animation);

    TableViewStyle style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    double rowHeight_ = automaticDimension;
    double estimatedRowHeight_ = 44;
    QColor separatorColor_{198, 198, 200};
    bool showsSeparators_ = true;
    ReusePool pool_;
    std::vector<Row> rows_;
    std::vector<SectionGeometry> sections_;
    std::map<IndexPath, TableViewCell*> visible_;
    std::map<std::pair<int, bool>, TableViewHeaderFooterView*> visibleHeaders_;
    std::map<IndexPath, double> measured_;
    std::map<std::pair<int, bool>, double> measuredHeaders_;
    std::optional<IndexPath> selected_;
    bool layoutValid_ = false;
    bool laying_ = false;
    bool needsReload_ = false;
    bool dropsSelection_ = false;
    /// Counts the changes of rows and of their geometry, so that a layout sees one made by a cell it calls.
    unsigned changes_ = 0;
    /// Rows whose heights the running batch of updates invalidated, while one runs.
    std::optional<std::vector<IndexPath>> invalidatedHeights_;
    /// A focused cell is kept while its row is off screen.
    bool keepsCellOffScreen_ = false;
    std::optional<IndexPath> madeNow_;
    QMetaObject::Connection focusWatch_;
    class Tap;
    std::unique_ptr<Tap> tap_;
};

}  // namespace velumo
