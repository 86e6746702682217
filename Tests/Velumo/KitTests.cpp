/*
 * Exercises the UI kit on a Qt window: keyed animations, layer drawing read back as pixels, the
 * main queue, tables and collections, touches and styled HTML. In the table tests a vector of
 * texts is the model. A test changes the model, then tells the table, then lets a layout run
 * through settle(), processEvents() or layoutIfNeeded(), and compares cells, geometry and
 * selection with the model. Cells are compared by pointer, to see that a row keeps its widget, and
 * counters of cells made or measured show how much work the table did. Time moves through
 * advance(), so an animation's progress can be checked at a chosen moment.
 */
#include <map>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <Platform/Core/Queues/Queue.h>
#include <Tests/Velumo/VelumoFixture.h>
#include <Velumo/Components/Buttons.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/AttributedText.h>
#include <Velumo/Kit/CollectionView.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Kit/MainQueue.h>
#include <Velumo/Kit/TableView.h>

namespace tests {
namespace {

using namespace velumo;

class KitTest : public VelumoTest {};

TEST_F(KitTest, AnimatesOnThePlatformClockAndStopsItsFrameTimer) {
    auto* view = new View(&window());
    std::vector<double> steps;
    bool finished = false;
    Animation::run(
        view, "x", {.duration = platform::Seconds(1), .curve = AnimationCurve::linear},
        [&](double t) { steps.push_back(t); }, [&](bool done) { finished = done; });
    EXPECT_TRUE(Animation::hasFrameTimer());
    // Half of a one-second linear run gives t = 0.5; the tolerance leaves room for the last frame
    // falling a little before that moment.
    advance(0.5);
    ASSERT_FALSE(steps.empty());
    EXPECT_NEAR(steps.back(), 0.5, 0.02);
    // This takes the total to 1.1 s, past the end, and the last step must still be exactly 1.0,
    // not 1.1.
    advance(0.6);
    EXPECT_DOUBLE_EQ(steps.back(), 1.0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(Animation::hasFrameTimer());

    // Replaced under the same key: the first hears false. Off: at once.
    bool first = true;
    Animation::run(view, "x", {.duration = platform::Seconds(1)}, nullptr, [&](bool done) { first = done; });
    Animation::run(view, "x", {.duration = platform::Seconds(1)}, nullptr);
    EXPECT_FALSE(first);
    // The replacement is still running. Cancelling it leaves nothing that could keep the frame
    // timer alive at the last check.
    Animation::cancel(view, "x");
    // While this object lives, run() calls the step with 1.0 before it returns, so no advance() is
    // needed below.
    AnimationsDisabled off;
    double last = 0;
    Animation::run(view, "y", {.duration = platform::Seconds(1)}, [&](double t) { last = t; });
    EXPECT_DOUBLE_EQ(last, 1.0);
    EXPECT_FALSE(Animation::hasFrameTimer());
}

TEST_F(KitTest, AnAnimationEndsWithItsTarget) {
    auto* view = new View(&window());
    bool called = false;
    Animation::run(view, "x", {.duration = platform::Seconds(1)}, [&](double) { called = true; });
    // Deleted before any time has passed, so a step that still ran during the two seconds below
    // would belong to a view that is gone. The flag also shows that run() makes no step of its own
    // at the start.
    delete view;
    advance(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Animation::hasFrameTimer());
}

TEST_F(KitTest, LayersClipRoundAndDrawBorders) {
    auto* holder = new View(&window());
    holder->setGeometry(0, 0, 100, 100);
    holder->setBackgroundColor(Qt::white);
    holder->show();
    auto* view = new View(holder);
    view->setGeometry(10, 10, 80, 80);
    view->setBackgroundColor(Qt::red);
    view->show();
    layer(view)->setCornerRadius(20);
    layer(view)->setMasksToBounds(true);
    layer(view)->setBorderWidth(4);
    layer(view)->setBorderColor(QColor(Qt::blue));
    const QImage image = picture(*holder);
    // Pixels are in the holder's coordinates, 10 more than the view's. (11, 11) is the view's (1,
    // 1), about 27 from the corner's centre at (20, 20) and so outside the radius of 20: the white
    // behind shows. (50, 11) lies 1 below the top edge, within the border of 4.
    EXPECT_COLOR(image.pixelColor(11, 11), QColor(Qt::white));
    EXPECT_COLOR(image.pixelColor(50, 11), QColor(Qt::blue));
    EXPECT_COLOR(image.pixelColor(50, 50), QColor(Qt::red));
    // Half of red over white: red stays 255, green and blue become 0.5 * 255, rounded to 128.
    setAlpha(view, 0.5);
    EXPECT_COLOR(picture(*holder).pixelColor(50, 50), QColor(255, 128, 128));
}

TEST_F(KitTest, DrivesTheMainQueueFromQtsEventLoop) {
    clock.reset();
    MainQueue::attachToEventLoop();
    bool ran = false;
    platform::Queue::main().post([&] { ran = true; });
    // Runs Qt's event loop for up to two seconds of real time and returns as soon as the task has
    // run. Nothing here drains the queue by hand, so the task can run only if the loop does it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));
    MainQueue::detachFromEventLoop();
}

/// Rows of text, some long enough to wrap.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<QString> texts;
    std::vector<IndexPath> selected;
    // Grows when the table finds no spare cell and has the factory build one, so it stays far
    // below the number of rows as long as cells are recycled.
    int made = 0;

    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(texts.size()); }
    TableViewCell* cellForRowAt(TableView& table, IndexPath indexPath) override {
        auto* cell = static_cast<TableViewCell*>(table.dequeueReusableCell("Row", indexPath));
        auto* label = cell->contentView()->findChild<QLabel*>();
        // Set on every call, because a recycled cell still shows the text of the row it served
        // before.
        label->setText(texts[indexPath.row()]);
        return cell;
    }
    void didSelectRowAt(TableView&, IndexPath indexPath) override { selected.push_back(indexPath); }

    /// Shows the table at 320 by 400 and serves it, with cells of a wrapping label counted in `made`.
    void install(TableView& table) {
        table.setGeometry(0, 0, 320, 400);
        table.show();
        // The factory runs later, when the table needs a new cell, and it captures `this`; the
        // table also keeps using the object as its source. The Rows must therefore outlive the
        // table, which is why the tests declare it first: locals are destroyed in reverse order.
        table.registerCellClass("Row", [this] {
            ++made;
            auto* cell = new TableViewCell;
            auto* column = new QVBoxLayout(cell->contentView());
            column->setContentsMargins(16, 11, 16, 11);
            auto* label = new QLabel;
            label->setWordWrap(true);
            // Adding the label to the layout makes it a child of the content view, where
            // cellForRowAt() looks it up by type.
            column->addWidget(label);
            return cell;
        });
        table.setDataSource(this);
        table.setDelegate(this);
    }
};

TEST_F(KitTest, ATableReloadsForANewDataSourceDelegateOrRowHeightAtItsNextLayout) {
    Rows rows;
    rows.texts = {"a", "b", "c"};
    TableView table(&window());
    // What sets the table up finishes before any cell is made; the event loop lays it out, or a layout asked for.
    rows.install(table);
    table.setRowHeight(50);
    EXPECT_EQ(rows.made, 0);
    EXPECT_TRUE(table.visibleCells().empty());
    QApplication::processEvents();
    EXPECT_EQ(table.visibleCells().size(), 3u);
    // Two rows of 50 lie above the third, so it starts at 100, and later at 120 with rows of 60.
    // Braces give the section first and forRow() the row first: {0, 2} and IndexPath::forRow(2, 0)
    // name the same row.
    EXPECT_EQ(table.rectForRow({0, 2}).top(), 100);
    table.selectRow(IndexPath::forRow(1, 0), false, TableViewScrollPosition::none);
    // The cells stay until that layout, which gives them back; only a new source or delegate drops the selection.
    auto* before = table.cellForRow({0, 0});
    table.setRowHeight(60);
    EXPECT_EQ(table.cellForRow({0, 0}), before);
    table.layoutIfNeeded();
    EXPECT_EQ(table.rectForRow({0, 2}).top(), 120);
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    // The same object set again still counts as a new delegate: the selection outlasts the call
    // but not the layout after it.
    table.setDelegate(&rows);
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath::forRow(1, 0));
    table.layoutIfNeeded();
    EXPECT_FALSE(table.indexPathForSelectedRow());
    // A selection made before that layout is one of the new rows, and stays.
    table.setDataSource(&rows);
    table.selectRow(IndexPath::forRow(2, 0), false, TableViewScrollPosition::none);
    QApplication::processEvents();
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath::forRow(2, 0));
    ASSERT_TRUE(table.cellForRow({0, 2}));
    EXPECT_TRUE(table.cellForRow({0, 2})->isSelected());
    table.setDataSource(nullptr);
    EXPECT_EQ(table.visibleCells().size(), 3u);
    QApplication::processEvents();
    EXPECT_TRUE(table.visibleCells().empty());
}

TEST_F(KitTest, ACollectionAsksANewDataSourceOrDelegateAtItsNextLayout) {
    struct Items : CollectionViewDataSource, CollectionViewDelegate {
        int count = 3;
        // Counts both kinds of question, so zero shows that the view asked neither for a number of
        // items nor for a cell.
        int asked = 0;
        int numberOfItemsInSection(CollectionView&, int) override {
            ++asked;
            return count;
        }
        CollectionViewCell* cellForItemAt(CollectionView& view, IndexPath indexPath) override {
            ++asked;
            return view.dequeueReusableCell("Item", indexPath);
        }
    } items;
    // Wide enough to show all three items at once, so the number of visible cells tells how many
    // items the view last heard of.
    CollectionView collection(&window(), {.scrollDirection = ScrollDirection::horizontal, .itemSize = QSizeF(50, 50)});
    collection.setGeometry(0, 0, 320, 60);
    collection.show();
    // Whoever sets the view up registers its cells and finishes first; the event loop lays it out, or a layout asked
    // for.
    collection.setDataSource(&items);
    collection.setDelegate(&items);
    EXPECT_EQ(items.asked, 0);
    collection.registerClass("Item", [] { return new CollectionViewCell; });
    QApplication::processEvents();
    EXPECT_EQ(collection.visibleCells().size(), 3u);
    // The cells stay until that layout, which gives them back and asks the new source.
    auto* before = collection.cellForItem({0, 0});
    // The view isn't told of the smaller count, and setting the source doesn't ask for it either,
    // so three cells remain until the layout brings them down to one.
    items.count = 1;
    collection.setDataSource(&items);
    EXPECT_EQ(collection.cellForItem({0, 0}), before);
    EXPECT_EQ(collection.visibleCells().size(), 3u);
    collection.layoutIfNeeded();
    EXPECT_EQ(collection.visibleCells().size(), 1u);
    collection.setDataSource(nullptr);
    EXPECT_EQ(collection.visibleCells().size(), 1u);
    QApplication::processEvents();
    EXPECT_TRUE(collection.visibleCells().empty());
}

TEST_F(KitTest, ATableRecyclesCellsSizedByContent) {
    Rows rows;
    for (int index = 0; index < 100; ++index) {
        // Row 1 alone is long, 24 characters times 8, so its height can be compared with that of a
        // one-line row.
        rows.texts.push_back(index == 1 ? QString("A long line that wraps. ").repeated(8) : QString::number(index));
    }
    TableView table(&window());
    rows.install(table);
    settle();
    // Under 20 cells for 100 rows: the table builds about what the screen needs, not one for each
    // row.
    EXPECT_LT(rows.made, 20);
    const double wrapped = table.rectForRow({0, 1}).height();
    EXPECT_GT(wrapped, table.rectForRow({0, 0}).height() * 2);
    // Narrower, the long row wraps onto more lines and is measured again.
    table.resize(200, 400);
    settle();
    EXPECT_GT(table.rectForRow({0, 1}).height(), wrapped);

    table.scrollToRow({0, 90}, TableViewScrollPosition::top, false);
    settle();
    // The jump to row 90 shows a wholly different set of rows, yet few new cells: most must come
    // from those scrolled away.
    EXPECT_LT(rows.made, 30);
    TableViewCell* cell = table.cellForRow({0, 90});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->contentView()->findChild<QLabel*>()->text(), "90");
    EXPECT_EQ(table.indexPathForCell(cell), IndexPath::forRow(90, 0));

    // The click lands on the label inside the cell, so it has to reach the table from a child
    // widget before the row is selected and the delegate told.
    QTest::mouseClick(cell->contentView()->findChild<QLabel*>(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(rows.selected, std::vector<IndexPath>{IndexPath::forRow(90, 0)});
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath::forRow(90, 0));
    table.deselectRow({0, 90}, false);
    EXPECT_FALSE(table.indexPathForSelectedRow());

    // An inserted row fades in; the others stay, and so does the place in the list.
    const QPointF offset = table.contentOffset();
    // The model changes before the table is told, because the table fetches the new row's cell
    // during the insertion: its text is checked below with no layout run in between.
    rows.texts.insert(rows.texts.begin() + 91, "new");
    table.insertRows({IndexPath::forRow(91, 0)}, TableViewRowAnimation::fade);
    EXPECT_EQ(table.contentOffset(), offset);
    ASSERT_TRUE(table.cellForRow({0, 90}));
    TableViewCell* inserted = table.cellForRow({0, 91});
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->contentView()->findChild<QLabel*>()->text(), "new");
    // The fade starts from fully transparent, and the clock hasn't moved since the insertion. The
    // 0.35 s further down are enough to complete it.
    EXPECT_DOUBLE_EQ(alpha(inserted), 0);
    for (TableViewCell* other : table.visibleCells()) {
        if (other != inserted) {
            EXPECT_DOUBLE_EQ(alpha(other), 1);
        }
    }
    advance(0.35);
    EXPECT_DOUBLE_EQ(alpha(inserted), 1);
}

TEST_F(KitTest, SeveralRowsInsertedAndDeletedAtOnceKeepTheOthersCellsAndSelection) {
    Rows rows;
    for (int index = 0; index < 8; ++index)
        rows.texts.push_back(QString::number(index));
    TableView table(&window());
    // Tall enough for all rows, up to twelve after the insertion, because `expectShown` requires a
    // cell for each of them.
    table.setGeometry(0, 0, 320, 600);
    table.show();
    table.registerCellClass("Row", [] {
        auto* cell = new TableViewCell;
        auto* column = new QVBoxLayout(cell->contentView());
        column->addWidget(new QLabel);
        return cell;
    });
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    settle();
    // Each text's cell, to see that it stays the same widget wherever its row goes.
    std::map<QString, TableViewCell*> cells;
    for (int row = 0; row < 8; ++row)
        cells[rows.texts[std::size_t(row)]] = table.cellForRow({0, row});
    table.selectRow(IndexPath::forRow(4, 0), false, TableViewScrollPosition::none);
    // Compares every row with the model: text, widget, selection and position. An ASSERT in here
    // leaves just the lambda, so the test itself goes on after a failed one.
    auto expectShown = [&] {
        ASSERT_EQ(table.numberOfRows(0), int(rows.texts.size()));
        for (int row = 0; row < int(rows.texts.size()); ++row) {
            TableViewCell* cell = table.cellForRow({0, row});
            ASSERT_TRUE(cell) << row;
            const QString& text = rows.texts[std::size_t(row)];
            EXPECT_EQ(cell->contentView()->findChild<QLabel*>()->text(), text);
            // The inserted texts "a" to "d" aren't in the map, as they had no cell at the start;
            // for them the text, selection and position are checked but not the widget.
            if (cells.contains(text)) {
                EXPECT_EQ(cell, cells[text]) << text.toStdString();
            }
            // Selection is tied to the text and not to a row number, so it must travel with "4".
            // Once "4" is deleted, this expects no cell to be selected.
            EXPECT_EQ(cell->isSelected(), text == "4") << text.toStdString();
            // The two tops can be compared directly because the list isn't scrolled; otherwise the
            // content offset would have to be subtracted.
            EXPECT_EQ(cell->geometry().top(), int(table.rectForRow({0, row}).top()));
        }
    };

    // Inserted positions count after the insertion, given in any order.
    rows.texts = {"0", "a", "1", "b", "2", "3", "4", "5", "6", "c", "d", "7"};
    // The new texts stand at 1, 3, 9 and 10 of the new list. Two of them land above "4", which
    // moves from row 4 to row 6.
    table.insertRows(
        {IndexPath::forRow(10, 0), IndexPath::forRow(1, 0), IndexPath::forRow(9, 0), IndexPath::forRow(3, 0)},
        TableViewRowAnimation::none);
    settle();
    expectShown();
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath::forRow(6, 0));

    // Deleted ones count before the deletion.
    rows.texts = {"a", "b", "3", "4", "6", "d"};
    // Rows 0, 2, 4, 7, 9 and 11 of the list of twelve hold "0", "1", "2", "5", "c" and "7". Three
    // of them lie above "4", so it moves from row 6 to row 3.
    table.deleteRows({IndexPath::forRow(11, 0), IndexPath::forRow(0, 0), IndexPath::forRow(2, 0),
                      IndexPath::forRow(4, 0), IndexPath::forRow(7, 0), IndexPath::forRow(9, 0)},
                     TableViewRowAnimation::none);
    settle();
    expectShown();
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath::forRow(3, 0));
    // The selected row itself deleted: nothing stays selected.
    rows.texts = {"a", "b", "3", "6", "d"};
    table.deleteRows({IndexPath::forRow(3, 0)}, TableViewRowAnimation::none);
    settle();
    expectShown();
    EXPECT_FALSE(table.indexPathForSelectedRow());
}

/// Rows of a field each, kept in `texts` as the rows' models; and cells that count how often the table measures them.
class Fields : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<QString> texts;
    int measured = 0;

    int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(texts.size()); }
    TableViewCell* cellForRowAt(TableView& table, IndexPath indexPath) override {
        auto* cell = static_cast<TableViewCell*>(table.dequeueReusableCell("Field", indexPath));
        cell->contentView()->findChild<QLabel*>()->setText(texts[indexPath.row()]);
        // A recycled cell may still hold what was typed for another row. Since each serving
        // empties the field, typed text that survives shows that the row kept its cell and wasn't
        // served anew.
        cell->contentView()->findChild<QLineEdit*>()->clear();
        return cell;
    }

    void registerCells(TableView& table) {
        // All cells count into the one `measured` of this object through a reference, so the
        // object has to outlive the table and its cells.
        table.registerCellClass("Field", [this] { return new Cell(measured); });
        table.setDataSource(this);
        table.setDelegate(this);
    }

private:
    class Cell : public TableViewCell {
    public:
        explicit Cell(int& measured) : measured_(measured) {
            auto* column = new QVBoxLayout(contentView());
            column->setContentsMargins(16, 6, 16, 6);
            auto* label = new QLabel;
            label->setWordWrap(true);
            column->addWidget(label);
            column->addWidget(new QLineEdit);
        }
        int heightForWidth(int width) const override {
            // Counts each measurement and leaves the height to the base class. The method is
            // const, but the counter is reached through a reference and so can still be changed.
            ++measured_;
            return TableViewCell::heightForWidth(width);
        }

    private:
        int& measured_;
    };
};

TEST_F(KitTest, TheFocusedCellStaysWithItsRowWhileItIsOffScreen) {
    Fields rows;
    rows.texts.assign(200, "Row");
    TableView table(&window());
    table.setGeometry(0, 0, 320, 400);
    table.show();
    rows.registerCells(table);
    settle();
    TableViewCell* focused = table.cellForRow({0, 0});
    ASSERT_TRUE(focused);
    auto* field = focused->contentView()->findChild<QLineEdit*>();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, "ab");
    // An ASSERT, since the rest of the test means nothing unless the field really got the focus.
    ASSERT_TRUE(field->hasFocus());

    table.scrollToRow({0, 150}, TableViewScrollPosition::top, false);
    settle();
    EXPECT_EQ(table.cellForRow({0, 0}), focused);
    EXPECT_EQ(focused->parentWidget(), &table);
    // Qt takes the focus away from a widget that gets hidden, so the cell must stay shown and lie
    // outside the visible area instead.
    EXPECT_FALSE(focused->isHidden());
    EXPECT_LE(focused->geometry().bottom(), 0);                           // with its row, above the screen
    EXPECT_EQ(table.indexPathForCell(focused), IndexPath::forRow(0, 0));  // and given to no other row
    // Typed into whatever widget has the focus, not straight into `field`, so the "c" arrives
    // there only if the focus really stayed.
    QTest::keyClicks(QApplication::focusWidget(), "c");
    EXPECT_EQ(field->text(), "abc");

    // Back on screen, the row has the same cell, with what was typed and the focus.
    table.scrollToRow({0, 0}, TableViewScrollPosition::top, false);
    settle();
    EXPECT_EQ(table.cellForRow({0, 0}), focused);
    EXPECT_EQ(focused->geometry().top(), 0);
    EXPECT_EQ(field->text(), "abc");
    EXPECT_TRUE(field->hasFocus());

    // Once another row takes the focus, the cell off screen goes back to the pool.
    table.scrollToRow({0, 150}, TableViewScrollPosition::top, false);
    settle();
    TableViewCell* other = table.cellForRow({0, 150});
    ASSERT_TRUE(other);
    QTest::mouseClick(other->contentView()->findChild<QLineEdit*>(), Qt::LeftButton);
    settle();
    // A row off screen normally has no cell; row 0 had one just for the sake of the focus, and
    // loses it when the focus moves on.
    EXPECT_FALSE(table.cellForRow({0, 0}));
    EXPECT_EQ(table.cellForRow({0, 150}), other);
}

TEST_F(KitTest, InsertsAndDeletesKeepTheCellsOfTheRowsTheyLeaveAlone) {
    Fields rows;
    for (int index = 0; index < 200; ++index)
        rows.texts.push_back(QString::number(index));
    TableView table(&window());
    table.setGeometry(0, 0, 320, 400);
    table.show();
    rows.registerCells(table);
    settle();
    // The rows' cells, and what each shows, against the model.
    const auto showsTheModel = [&] {
        for (TableViewCell* cell : table.visibleCells()) {
            const auto at = table.indexPathForCell(cell);
            ASSERT_TRUE(at);
            EXPECT_EQ(cell->contentView()->findChild<QLabel*>()->text(), rows.texts[std::size_t(at->row())]);
        }
        EXPECT_EQ(table.numberOfRows(0), int(rows.texts.size()));
    };
    TableViewCell* focused = table.cellForRow({0, 4});
    TableViewCell* above = table.cellForRow({0, 1});
    TableViewCell* below = table.cellForRow({0, 5});
    ASSERT_TRUE(focused && above && below);
    auto* field = focused->contentView()->findChild<QLineEdit*>();
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, "ab");
    ASSERT_TRUE(field->hasFocus());
    table.selectRow(IndexPath::forRow(5, 0), false, TableViewScrollPosition::none);

    // One row in above the focused one and one below, then the first row out. Measured are only the new row and the
    // one that the insertion pushed off the screen and the deletion brought back.
    rows.measured = 0;
    // The model takes the insertions in ascending order, so that 8 is a position in the final
    // list, as insertRows() expects. The focused row goes from 4 to 5 through the insertion at 2
    // and back to 4 when row 0 is deleted; likewise row 1 ends at 0 and the selected row 5 stays
    // at 5. The insertion at 8 lies below all three and shifts none of them.
    rows.texts.insert(rows.texts.begin() + 2, "new above");
    rows.texts.insert(rows.texts.begin() + 8, "new below");
    table.insertRows({IndexPath::forRow(8, 0), IndexPath::forRow(2, 0)}, TableViewRowAnimation::fade);
    rows.texts.erase(rows.texts.begin());
    table.deleteRows({IndexPath::forRow(0, 0)}, TableViewRowAnimation::fade);
    settle();
    EXPECT_EQ(rows.measured, 2);
    EXPECT_EQ(table.cellForRow({0, 4}), focused);
    EXPECT_EQ(table.cellForRow({0, 0}), above);
    EXPECT_EQ(table.cellForRow({0, 5}), below);
    EXPECT_EQ(table.indexPathForSelectedRow(), IndexPath::forRow(5, 0));
    EXPECT_TRUE(below->isSelected());
    EXPECT_EQ(focused->geometry().top(), static_cast<int>(table.rectForRow({0, 4}).top()));
    showsTheModel();
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "c");
    EXPECT_EQ(field->text(), "abc");

    // Far off screen the focused cell moves with its row too, and is given to no other row.
    table.scrollToRow({0, 150}, TableViewScrollPosition::top, false);
    settle();
    // The insertion at the top moves the focused row from 4 to 5; the deletion at 160 lies below
    // it and changes nothing for it.
    rows.texts.insert(rows.texts.begin(), "first");
    table.insertRows({IndexPath::forRow(0, 0)}, TableViewRowAnimation::none);
    rows.texts.erase(rows.texts.begin() + 160);
    table.deleteRows({IndexPath::forRow(160, 0)}, TableViewRowAnimation::none);
    settle();
    showsTheModel();
    EXPECT_EQ(table.indexPathForCell(focused), IndexPath::forRow(5, 0));
    EXPECT_FALSE(focused->isHidden());
    // Typed while the cell is far off screen. The "d" must be in the field when the row is
    // scrolled back.
    QTest::keyClicks(QApplication::focusWidget(), "d");
    table.scrollToRow({0, 0}, TableViewScrollPosition::top, false);
    settle();
    EXPECT_EQ(table.cellForRow({0, 5}), focused);
    EXPECT_EQ(field->text(), "abcd");
    EXPECT_TRUE(field->hasFocus());
    showsTheModel();

    // The focused row itself goes: its cell goes with it.
    rows.texts.erase(rows.texts.begin() + 5);
    table.deleteRows({IndexPath::forRow(5, 0)}, TableViewRowAnimation::none);
    settle();
    // The cell no longer belongs to any row and is hidden, but it isn't destroyed, so it can still
    // be asked here.
    EXPECT_FALSE(table.indexPathForCell(focused));
    EXPECT_TRUE(focused->isHidden());
    showsTheModel();
}

TEST_F(KitTest, AnEmptyBatchUpdateMeasuresOnlyTheRowsWithCells) {
    Fields rows;
    rows.texts.assign(1000, "Two lines\nof text");
    TableView table(&window());
    table.setGeometry(0, 0, 320, 400);
    table.show();
    rows.registerCells(table);
    settle();
    // Scrolled down row by row, every row above the screen has been measured.
    for (int row = 1; row <= 40; ++row) {
        table.scrollToRow({0, row}, TableViewScrollPosition::top, false);
        settle();
    }
    const double rowHeight = table.rectForRow({0, 10}).height();
    // If the measured height equalled the estimate, the later check that row 10 keeps its height
    // couldn't tell a kept measurement from one thrown away and estimated again.
    ASSERT_NE(rowHeight, table.estimatedRowHeight());
    TableViewCell* first = table.cellForRow({0, 40});
    ASSERT_TRUE(first);
    const int firstOnScreen = first->geometry().top();
    const double belowTop = table.rectForRow({0, 43}).top();

    // A cell's content grows; an empty batch re-measures the rows that have cells and no other.
    TableViewCell* growing = table.cellForRow({0, 42});
    ASSERT_TRUE(growing);
    // The model and the label change together, so the row reads the same whether its cell is kept
    // or served again. Nothing tells the table that the content grew.
    rows.texts[42] = QString("A long line that wraps. ").repeated(6);
    growing->contentView()->findChild<QLabel*>()->setText(rows.texts[42]);
    rows.measured = 0;
    table.performBatchUpdates(nullptr, nullptr);
    // Bounded by the number of cells, though over 40 rows have been measured so far and the list
    // has 1000.
    EXPECT_LE(rows.measured, static_cast<int>(table.visibleCells().size()));
    const double growth = table.rectForRow({0, 42}).height() - rowHeight;
    EXPECT_GT(growth, 20);
    EXPECT_DOUBLE_EQ(table.rectForRow({0, 10}).height(), rowHeight);
    // What lies below moves by exactly the growth of row 42: no other height above it may change,
    // neither by a new measurement nor by falling back to the estimate.
    EXPECT_DOUBLE_EQ(table.rectForRow({0, 43}).top(), belowTop + growth);
    EXPECT_EQ(first->geometry().top(), firstOnScreen);  // nothing above moved

    // A row that asks is measured again, and no other: one whose content changed without asking keeps its height.
    TableViewCell* asking = table.cellForRow({0, 41});
    TableViewCell* silent = table.cellForRow({0, 43});
    ASSERT_TRUE(asking && silent);
    rows.texts[41] = rows.texts[43] = QString("A long line that wraps. ").repeated(6);
    asking->contentView()->findChild<QLabel*>()->setText(rows.texts[41]);
    silent->contentView()->findChild<QLabel*>()->setText(rows.texts[43]);
    // Taken again here, because row 43 already moved down when row 42 grew.
    const double silentTop = table.rectForRow({0, 43}).top();
    rows.measured = 0;
    // Naming a row inside the batch narrows the measuring to that row, where the empty batch above
    // covered all rows with cells.
    table.performBatchUpdates([&] { table.invalidateRowHeight({0, 41}); }, nullptr);
    EXPECT_EQ(rows.measured, 1);
    const double grown = table.rectForRow({0, 41}).height() - rowHeight;
    EXPECT_GT(grown, 20);
    // Row 43 got the same long text as row 41 but didn't ask, so it keeps its old height and
    // merely moves down.
    EXPECT_DOUBLE_EQ(table.rectForRow({0, 43}).height(), rowHeight);
    EXPECT_DOUBLE_EQ(table.rectForRow({0, 43}).top(), silentTop + grown);
    // A cell's geometry is relative to the visible area, whereas rectForRow() is relative to the
    // whole list, so the scroll offset has to be subtracted.
    EXPECT_EQ(silent->geometry().top(), static_cast<int>(table.rectForRow({0, 43}).top() - table.contentOffset().y()));
    EXPECT_EQ(first->geometry().top(), firstOnScreen);
    EXPECT_DOUBLE_EQ(table.contentSize().height(), table.rectForRow({0, 999}).bottom());  // the list grew by as much

    // A row whose model changed while it had no cell is measured when it gets one.
    rows.texts[5] = QString("A long line that wraps. ").repeated(6);
    // Row 5 was measured with its short text on the way down. That stored height must give way
    // when the row gets a cell again.
    table.scrollToRow({0, 5}, TableViewScrollPosition::top, false);
    settle();
    EXPECT_GT(table.rectForRow({0, 5}).height(), rowHeight + 20);
}

TEST_F(KitTest, AScrollViewTakesATouchFromAButtonAndCancelsIt) {
    Rows rows;
    for (int index = 0; index < 50; ++index)
        rows.texts.push_back(QString::number(index));
    TableView table(&window());
    table.setGeometry(0, 0, 320, 400);
    table.show();
    std::vector<ControlEvent> events;
    table.registerCellClass("Row", [&events] {
        auto* cell = new TableViewCell;
        auto* column = new QHBoxLayout(cell->contentView());
        column->addWidget(new QLabel);
        auto* button = new Button;
        button->setTitle("Go", ControlState::normal);
        // The touchUpInside action is there to show that it doesn't fire: a drag that ends in a
        // scroll must not count as a press of the button.
        for (const auto event : {ControlEvent::touchDown, ControlEvent::touchUpInside, ControlEvent::touchCancel}) {
            button->addAction(event, [&events, event](Control&) { events.push_back(event); });
        }
        column->addWidget(button);
        return cell;
    });
    table.setDataSource(&rows);
    settle();
    Button* button = nullptr;
    for (QWidget* child : table.cellForRow({0, 2})->findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<Button*>(child)) button = found;
    }
    ASSERT_TRUE(button);
    const QPoint start = button->mapTo(&window(), button->rect().center());
    // The events below go to the native window and find their widget by position, so the button
    // has to be the topmost widget at that point.
    ASSERT_EQ(window().childAt(start), button);
    QWindow* handle = window().windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    ASSERT_EQ(events, std::vector<ControlEvent>{ControlEvent::touchDown});
    // Drags upwards by 20 pixels a step, 100 in all, moving the clock 16 ms each time so that the
    // moves are spread over time like those of a real finger.
    for (int step = 1; step <= 5; ++step) {
        advance(0.016);
        QTest::mouseMove(handle, start - QPoint(0, step * 20));
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(0, 100));
    // The button hears of the cancellation in place of the release, so its touch still comes to an
    // end.
    EXPECT_EQ(events, (std::vector<ControlEvent>{ControlEvent::touchDown, ControlEvent::touchCancel}));
    // Asks for clearly less than the 100 pixels dragged, as part of the way may pass before the
    // table takes over the touch.
    EXPECT_GT(table.contentOffset().y(), 50);
}

}  // namespace
TEST_F(KitTest, StyledHtmlReadsItsColoursWithAlphaLast) {
    // A colour's alpha comes last in a style's hexadecimal text, as style blocks write it.
    struct Case {
        QString html;
        QColor colour;
    };
    // Qt itself reads eight hexadecimal digits with alpha first: it would take #262626D9 as alpha
    // 0x26 and a blue of 0xD9. In the short form each digit is doubled, so #F008 is red FF, green
    // 00, blue 00 and alpha 88.
    for (const auto& [html, colour] :
         {Case{"<style> p {color: #262626D9 !important;}</style> <p>text</p>", QColor(0x26, 0x26, 0x26, 0xD9)},
          Case{"<STYLE>p{color:#F008}</STYLE><p>text</p>", QColor(255, 0, 0, 0x88)},
          Case{"<style> p {color:#FF000080}</style><p>text</p>", QColor(255, 0, 0, 0x80)},
          Case{"<span style=\"color: #00FF0040\">text</span>", QColor(0, 255, 0, 0x40)},
          Case{"<span style='color: #0000FF'>text</span>", QColor(0, 0, 255)},
          // A selector that looks like a colour stays a selector.
          Case{"<style>#face {color: #00FF0080}</style><p id=\"face\">text</p>", QColor(0, 255, 0, 0x80)}}) {
        SCOPED_TRACE(html.toStdString());
        auto text = AttributedText::fromHtml(html);
        ASSERT_TRUE(text);
        // Also shows that nothing of the style block ends up in the text.
        EXPECT_EQ(text->string(), "text");
        // Compared as rgba() because QColor's own equality also looks at how a colour is
        // specified, not just at its four channels.
        EXPECT_EQ(text->foregroundColor(0).rgba(), colour.rgba());
    }
    // Outside styles the text stays as written.
    auto plain = AttributedText::fromHtml("<p>#FF000080</p>");
    ASSERT_TRUE(plain);
    // Moving the alpha here as well would turn the visible text into "#80FF0000".
    EXPECT_EQ(plain->string(), "#FF000080");
}

}  // namespace tests
