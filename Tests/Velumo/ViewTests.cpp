/*
 * Drives the ready-made views the way an app would and checks where they sit, what they paint,
 * what they call and when. Views are put into the fixture's window, which owns them through Qt's
 * parent link unless a test deletes or detaches them. Mouse events start taps and drags,
 * `settle()` lets layout catch up, and `advance()` moves the manual clock, so delays and fades can
 * be checked to the hundredth of a second without waiting. Colours are read from grabbed pictures
 * with a small tolerance. The snack bar and the pager have fixtures of their own; the remaining
 * views share a bare one.
 */
#include <QAccessible>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <Platform/Core/Environment/Application.h>
#include <Tests/Velumo/VelumoFixture.h>
#include <Velumo/Components/AvatarView.h>
#include <Velumo/Components/BottomNavigationFactory.h>
#include <Velumo/Components/Buttons.h>
#include <Velumo/Components/ChallengeView.h>
#include <Velumo/Components/HeaderGradientView.h>
#include <Velumo/Components/NibLoadable.h>
#include <Velumo/Components/PageCollectionView.h>
#include <Velumo/Components/SnackBarView.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/Layer.h>
#include <Velumo/Kit/ScrollView.h>
#include <Velumo/Style/Colors.h>
#include <Velumo/Style/Fonts.h>

namespace tests {
namespace {

using namespace velumo;

class SnackBarTest : public VelumoTest {
protected:
    // Covers only the upper 600 of the window's 844, so a bar that measured itself against the
    // window would end up in the wrong place.
    QWidget* screen() {
        auto* view = new QWidget(&window());
        view->setGeometry(0, 0, 390, 600);
        view->show();
        return view;
    }
};

TEST_F(SnackBarTest, FadesInSpansItsSuperviewAndTimesOut) {
    QWidget* superview = screen();
    // `QPointer` turns null if the bar is destroyed, so the later checks also show that a
    // timed-out bar is only detached, not deleted.
    QPointer<SnackBarView> bar = SnackBarView::show("Sent", QString("UNDO"), 3, superview, true);
    EXPECT_EQ(bar->parentWidget(), superview);
    EXPECT_DOUBLE_EQ(alpha(bar), 0.0);
    // The bar waits before it fades in: still clear at 0.3, under way at 0.55, full at 0.85
    // seconds.
    advance(0.3);
    EXPECT_DOUBLE_EQ(alpha(bar), 0.0);
    advance(0.25);
    EXPECT_GT(alpha(bar), 0.0);
    advance(0.3);
    EXPECT_DOUBLE_EQ(alpha(bar), 1.0);
    EXPECT_EQ(bar->width(), 390);
    // Centred in a height of 600: Qt takes the middle of rows 0 to 599, which is 299.
    EXPECT_EQ(bar->geometry().center().y(), 299);
    EXPECT_GT(bar->height(), 30);
    EXPECT_COLOR(picture(*bar).pixelColor(200, bar->height() / 2), QColor(50, 50, 52));
    EXPECT_EQ(layer(bar->containerView())->shadowColor(), QColor(85, 85, 85));

    // 0.85 seconds have gone by, so this ends 0.29 after the timer's 3 seconds, which count from
    // the call and not from the end of the fade-in. The fade-out is then almost over, and 0.05
    // more ends it.
    advance(3.0 - 0.85 + 0.29);
    EXPECT_EQ(bar->parentWidget(), superview);
    advance(0.05);
    EXPECT_EQ(bar->parentWidget(), nullptr);
    // The fade left the bar clear; it is set back to full so that the bar can be shown again.
    EXPECT_DOUBLE_EQ(alpha(bar), 1.0);
    EXPECT_FALSE(bar->hasTimer());
    EXPECT_FALSE(Animation::hasFrameTimer());
    delete bar;
}

TEST_F(SnackBarTest, ATapOnTheActionStopsTheTimerAndLeavesTheBar) {
    QWidget* superview = screen();
    int taps = 0;
    SnackBarView* bar =
        SnackBarView::show("Sent", QString("UNDO"), 3, superview, false, [&](SnackBarView&) { ++taps; });
    settle();
    Button* action = bar->actionButton();
    ASSERT_TRUE(action->isVisible());
    QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(bar->hasTimer());
    // Well past the 3 seconds: the tap cancelled the timer, and taking the bar away is left to the
    // handler.
    advance(10);
    EXPECT_EQ(bar->parentWidget(), superview);
}

TEST_F(SnackBarTest, DismissalStopsTheTimerSoThatALaterShowStays) {
    QWidget* superview = screen();
    bool completed = false;
    SnackBarView* bar = SnackBarView::show("One", std::nullopt, 2, superview, false);
    // Without a fade the completion runs before `dismiss` returns.
    bar->dismiss(false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(bar->parentWidget(), nullptr);
    // A duration of 0 means no timer, so only one left over from the 2-second showing could remove
    // the bar here.
    bar->showBar("Two", std::nullopt, 0, superview, false);
    advance(5);
    EXPECT_EQ(bar->parentWidget(), superview);

    bar->removeFromSuperview();
    bar->showBar("Three", std::nullopt, 1, superview, false);
    // `setup` changes the content but not the running timer: the bar still goes after the 1 second
    // it was shown with, not after 5. As it was shown without animation, it goes at once.
    bar->setup("Three again", std::nullopt, 5, nullptr);
    advance(1.01);
    EXPECT_EQ(bar->parentWidget(), nullptr);
    delete bar;
}

TEST_F(SnackBarTest, RemovalAndDismissalEachStopTheTimer) {
    // A timer left running would take a later showing of the bar away before its time.
    QWidget* superview = screen();
    SnackBarView* bar = SnackBarView::show("One", std::nullopt, 3, superview, false);
    advance(1);
    bar->removeFromSuperview();
    EXPECT_FALSE(bar->hasTimer());
    bar->showBar("Two", std::nullopt, 0, superview, false);
    advance(5);
    EXPECT_EQ(bar->parentWidget(), superview);
    bar->removeFromSuperview();

    // A fading dismissal runs its whole fade, with no timer cutting it short.
    bar->showBar("Three", std::nullopt, 1, superview, false);
    // The dismissal starts 0.1 before the timer is due. At 1.05 the timer would have fired, yet
    // the bar is still fading; at 1.25 its fade of about 0.3 seconds is over.
    advance(0.9);
    int completions = 0;
    bar->dismiss(true, [&] { ++completions; });
    EXPECT_FALSE(bar->hasTimer());
    advance(0.15);
    EXPECT_EQ(bar->parentWidget(), superview);
    EXPECT_EQ(completions, 0);
    advance(0.2);
    EXPECT_EQ(bar->parentWidget(), nullptr);
    EXPECT_EQ(completions, 1);
    delete bar;
}

TEST_F(SnackBarTest, AShowingDuringTheFadeOutStaysShown) {
    // A fade-out that a later show overtakes no longer takes the bar away when it ends, nor leaves it see-through.
    struct Case {
        const char* name;
        bool byTimer;
        bool animatedAgain;
    };
    for (const Case& c :
         {Case{"dismissal, shown again at once", false, false}, Case{"dismissal, shown again fading in", false, true},
          Case{"timer, shown again at once", true, false}, Case{"timer, shown again fading in", true, true}}) {
        SCOPED_TRACE(c.name);
        QWidget* superview = screen();
        int completions = 0;
        SnackBarView* bar = SnackBarView::show("One", std::nullopt, c.byTimer ? 1 : 0, superview, true);
        // By timer, 1.1 is 0.1 into the fade-out that began at 1. By dismissal, 0.9 is just past
        // the fade-in, which ends by 0.85. After the next 0.1 both are partly faded.
        advance(c.byTimer ? 1.1 : 0.9);
        if (!c.byTimer) bar->dismiss(true, [&] { ++completions; });
        advance(0.1);
        ASSERT_LT(alpha(bar), 1.0);
        bar->showBar("Two", std::nullopt, 0, superview, c.animatedAgain);
        EXPECT_EQ(bar->parentWidget(), superview);
        advance(2);
        EXPECT_EQ(bar->parentWidget(), superview);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_DOUBLE_EQ(alpha(bar), 1.0);
        // An overtaken dismissal still reports its completion, once; a timed one has none to
        // report.
        EXPECT_EQ(completions, c.byTimer ? 0 : 1);
        // The bar is a child of the superview, so it goes first: the other order would delete it
        // twice.
        delete bar;
        delete superview;
    }
}

TEST_F(SnackBarTest, TheActionButtonKeepsItsPlaceAndColourWithoutATitle) {
    QWidget* superview = screen();
    SnackBarView* bar = SnackBarView::show("Sent", QString("UNDO"), 0, superview, false);
    settle();
    Button* action = bar->actionButton();
    EXPECT_EQ(action->titleColor(ControlState::normal), zenopDarkSkyBlue());
    // Only the normal colour is set: a pressed button keeps it.
    EXPECT_EQ(action->titleColor(ControlState::highlighted), zenopDarkSkyBlue());
    QTest::mousePress(action, Qt::LeftButton, {}, action->rect().center());
    EXPECT_TRUE(action->isHighlighted());
    EXPECT_EQ(action->currentTitleColor(), zenopDarkSkyBlue());
    QTest::mouseRelease(action, Qt::LeftButton, {}, action->rect().center());

    // An absent title takes the title away; the button stays where it was.
    const QRect place = action->geometry();
    bar->setup("Sent", std::nullopt, 0, nullptr);
    settle();
    EXPECT_FALSE(action->currentTitle());
    EXPECT_TRUE(action->isVisible());
    // The right edge is compared, not the whole frame, since the width may follow the title.
    EXPECT_EQ(action->geometry().right(), place.right());
    delete bar;
}

TEST_F(SnackBarTest, ABarShownInAnotherViewSpansThatOne) {
    QWidget* first = screen();
    auto* second = new QWidget(&window());
    second->setGeometry(0, 600, 200, 200);
    second->show();
    SnackBarView* bar = SnackBarView::show("Sent", QString("UNDO"), 0, first, false);
    settle();
    EXPECT_EQ(bar->width(), 390);

    // Still shown in the first view, it moves to the second and leaves the first one's edges behind.
    bar->showBar("Sent", QString("UNDO"), 0, second, false);
    settle();
    EXPECT_EQ(bar->parentWidget(), second);
    EXPECT_EQ(bar->width(), 200);
    EXPECT_EQ(bar->geometry().center().y(), 99);
    // An edge still tied to the first view would pull the bar's width along to 100.
    first->resize(100, 600);
    settle();
    EXPECT_EQ(bar->width(), 200);
    delete bar;
}

TEST_F(SnackBarTest, AHandlerMayDestroyItsBar) {
    QWidget* superview = screen();
    // The handler deletes the bar, and with it the button whose click is being delivered, so
    // neither may be touched once the handler has returned.
    QPointer<SnackBarView> bar =
        SnackBarView::show("Sent", QString("UNDO"), 0, superview, false, [](SnackBarView& tapped) { delete &tapped; });
    settle();
    Button* action = bar->actionButton();
    QTest::mouseClick(action, Qt::LeftButton, {}, action->rect().center());
    EXPECT_TRUE(bar.isNull());
}

class ViewTest : public VelumoTest {};

TEST_F(ViewTest, AvatarShowsInitialsOrAPicture) {
    auto* avatar = new AvatarView(&window());
    avatar->setGeometry(0, 0, 40, 40);
    avatar->show();
    // Half of 40, which makes the avatar a circle.
    EXPECT_DOUBLE_EQ(layer(avatar)->cornerRadius(), 20);
    avatar->setAvatarSource(AvatarView::Source::initials("AM"));
    EXPECT_EQ(avatar->initials(), "AM");
    // (20, 4) is inside the circle and above the initials, so it shows the plain background; (1,
    // 1) is about 27 from the centre, outside the radius of 20, and must not.
    EXPECT_COLOR(picture(*avatar).pixelColor(20, 4), QColor(223, 223, 223));
    EXPECT_FALSE(near(picture(*avatar).pixelColor(1, 1), QColor(223, 223, 223)));

    QImage photo(QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    photo.fill(Qt::red);
    avatar->setAvatarSource(AvatarView::Source::image(photo));
    EXPECT_FALSE(avatar->initials());
    EXPECT_TRUE(avatar->avatarImage());
    EXPECT_COLOR(picture(*avatar).pixelColor(20, 20), QColor(Qt::red));

    // An absent picture takes the previous person's picture away.
    avatar->setAvatarImage(std::nullopt);
    EXPECT_FALSE(avatar->avatarImage());
    // The initials went when the picture came, so the middle is plain background, with no letter
    // on it.
    EXPECT_COLOR(picture(*avatar).pixelColor(20, 20), QColor(223, 223, 223));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(avatar);
    ASSERT_TRUE(accessible);
    // Assistive technology is to pass over the avatar and is offered none of its parts.
    EXPECT_TRUE(accessible->state().invisible);
    EXPECT_EQ(accessible->childCount(), 0);

    avatar->setInitialsSize(AvatarView::InitialsSize::small);
    EXPECT_EQ(fontSize(avatar->initialsLabel()->font()), 24);
    EXPECT_TRUE(AvatarView::Source::initials("A") == AvatarView::Source::initials("A"));
    EXPECT_FALSE(AvatarView::Source::initials("A") == AvatarView::Source::image(photo));
}

TEST_F(ViewTest, HeaderGradientTakesItsWidthFromTheBounds) {
    auto* header = new HeaderGradientView(std::vector<QColor>{Qt::red, Qt::blue}, &window());
    header->setGeometry(0, 0, 200, 40);
    header->show();
    QImage whole(header->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    // Only children and the view's own painting are drawn, without the window background, so a
    // pixel that the view leaves alone stays clear.
    header->render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage part(header->size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    // Repaints the left 60 pixels alone. A gradient stretched over the repainted area would
    // already reach blue at 60, and its colours would not match the whole picture.
    header->render(&part, QPoint(), QRegion(0, 0, 60, 40), QWidget::DrawChildren);
    for (const int x : {5, 30, 50})
        EXPECT_EQ(part.pixelColor(x, 20), whole.pixelColor(x, 20)) << x;
    EXPECT_COLOR(whole.pixelColor(10, 20), QColor(Qt::red));
    EXPECT_COLOR(whole.pixelColor(190, 20), QColor(Qt::blue));

    auto* empty = new HeaderGradientView(std::vector<QColor>{}, &window());
    empty->setGeometry(0, 0, 100, 20);
    QImage nothing(empty->size(), QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    empty->render(&nothing, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(nothing.pixelColor(50, 10).alpha(), 0);
}

TEST_F(ViewTest, BottomNavigationStacksAboveTheSafeArea) {
    auto* screen = new View(&window());
    screen->setGeometry(0, 0, 390, 844);
    screen->show();
    setSafeAreaInsets(screen, {47, 0, 34, 0});
    auto* first = new QWidget(screen);
    auto* second = new QWidget(screen);
    const auto navigation = BottomNavigationFactory::insertNavigationView(screen);
    settle();
    EXPECT_FALSE(navigation.titleLabel->isVisible());
    EXPECT_EQ(navigation.primaryButton->height(), 56);
    EXPECT_EQ(navigation.secondaryButton->height(), 56);
    QWidget* stack = navigation.primaryButton->parentWidget();
    // The bottom inset of 34 and a gap of 10 put the lower edge at 844 - 34 - 10 = 800. Qt's
    // `bottom()` is the last row inside, hence the 1. The background runs on below the stack to
    // the very edge.
    EXPECT_EQ(stack->geometry().bottom() + 1, 844 - 34 - 10);
    EXPECT_EQ(stack->x(), 15);
    EXPECT_EQ(stack->width(), 360);
    EXPECT_EQ(navigation.backgroundView->y(), stack->y() - 8);
    EXPECT_EQ(navigation.backgroundView->geometry().bottom() + 1, 844);
    // On top of every other subview, with the background just below it.
    const auto children = screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Qt keeps a widget's children in stacking order, the topmost last.
    EXPECT_EQ(children.last(), stack);
    EXPECT_LT(children.indexOf(first), children.indexOf(navigation.backgroundView));
    EXPECT_LT(children.indexOf(second), children.indexOf(navigation.backgroundView));

    // A one-line label of 14 regular, set on the leading side.
    EXPECT_EQ(fontSize(navigation.titleLabel->font()), 14);
    EXPECT_EQ(fontWeight(navigation.titleLabel->font()), FontWeight::regular);
    EXPECT_FALSE(navigation.titleLabel->wordWrap());
    EXPECT_FALSE(navigation.titleLabel->alignment() & Qt::AlignHCenter);

    // The stack is held at the bottom, so showing the title pushes its top edge up and leaves the
    // lower edge at 800.
    const int top = stack->y();
    navigation.titleLabel->setText("Almost there");
    navigation.titleLabel->show();
    settle();
    EXPECT_LT(stack->y(), top);
    EXPECT_EQ(stack->geometry().bottom() + 1, 844 - 34 - 10);
}

/// A page: a coloured view that says which it is.
class ColourPage : public ViewController {
public:
    explicit ColourPage(QColor colour) : colour_(colour) {}

protected:
    QWidget* loadView() override {
        auto* view = new View;
        view->setBackgroundColor(colour_);
        return view;
    }

private:
    QColor colour_;
};

class Listener : public PageViewDelegate {
public:
    // Repeats are kept, so a test can see that the same page was reported twice.
    void didShowPage(int index) override { pages.push_back(index); }
    std::vector<int> pages;
};

class PagingTest : public VelumoTest {
protected:
    PagingTest() {
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow)}) {
            items.push_back(std::make_shared<PageControllerItem>(std::make_shared<ColourPage>(colour)));
        }
        pages =
            new PageCollectionView(QRect(0, 0, 300, 200), items, {pageCellType<PageControllerItemCell>()}, &window());
        pages->show();
        pages->setDelegate(listener);
        settle();
    }

    /// A finger on the window, moving at one step per frame.
    void drag(int fromX, int toX) {
        // Events go to the native window and not to a widget, so Qt finds the receiver by
        // position, as it does for real input, and a view above another can claim the drag.
        QWindow* handle = window().windowHandle();
        QWidget* view = pages->collectionView();
        auto at = [&](int x) { return view->mapTo(&window(), QPoint(x, 100)); };
        QTest::mousePress(handle, Qt::LeftButton, {}, at(fromX));
        for (int step = 1; step <= 6; ++step) {
            // Time passes before each move; otherwise the drag would have no speed on release.
            // From 250 to 120 the steps are 229, 207, 185, 164, 142 and 120.
            advance(0.016);
            QTest::mouseMove(handle, at(fromX + (toX - fromX) * step / 6));
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at(toX));
    }

    QColor shown(int x) { return picture(*pages).pixelColor(x, 100); }

    std::vector<std::shared_ptr<PageItem>> items;
    PageCollectionView* pages;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(PagingTest, ACellIsLaidOutAsItIsHandedOut) {
    // Straight from the data source, before Qt has had a turn: the page already fills its cell.
    CollectionView& collection = *pages->collectionView();
    CollectionViewCell* cell = collection.dataSource()->cellForItemAt(collection, {0, 2});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->size(), QSize(300, 200));
    QWidget* content = static_cast<PageControllerItemCell*>(cell)->content();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->geometry(), QRect(0, 0, 300, 200));
}

TEST_F(PagingTest, PagesDragSnapAndReport) {
    EXPECT_EQ(pages->collectionView()->numberOfItems(0), 4);
    EXPECT_EQ(pages->collectionView()->cellForItem({0, 0})->size(), QSize(300, 200));
    EXPECT_COLOR(shown(150), QColor(Qt::red));

    // 130 of 300 is less than half a page, so choosing the nearest page would go back; the speed
    // of the drag carries it on to page 1.
    drag(250, 120);
    EXPECT_TRUE(pages->collectionView()->isDecelerating());
    advance(0.5);
    EXPECT_FALSE(pages->collectionView()->isDecelerating());
    EXPECT_DOUBLE_EQ(pages->collectionView()->contentOffset().x(), 300);
    EXPECT_EQ(listener->pages, std::vector<int>{1});
    EXPECT_COLOR(shown(150), QColor(Qt::green));
    EXPECT_FALSE(Animation::hasFrameTimer());

    // A short drag springs back to the same page.
    drag(150, 120);
    advance(0.5);
    EXPECT_DOUBLE_EQ(pages->collectionView()->contentOffset().x(), 300);
    // Settling on the page it came from is reported as well.
    EXPECT_EQ(listener->pages, (std::vector<int>{1, 1}));
}

/// A tall page that scrolls up and down, with the pages in it.
class TallPage : public ScrollView {
public:
    explicit TallPage(QWidget* parent) : ScrollView(parent) { setContentSize({300, 2000}); }
};

TEST_F(PagingTest, ASwipeMovesOnlyTheViewThatScrollsThatWay) {
    auto* page = new TallPage(&window());
    page->setGeometry(0, 0, 300, 400);
    page->show();
    // `setParent` hides a widget, so the pager has to be shown again.
    pages->setParent(page);
    pages->setGeometry(0, 0, 300, 200);
    pages->show();
    settle();

    drag(250, 100);
    advance(0.5);
    EXPECT_DOUBLE_EQ(pages->collectionView()->contentOffset().x(), 300);
    EXPECT_DOUBLE_EQ(page->contentOffset().y(), 0);

    QWindow* handle = window().windowHandle();
    auto at = [&](int y) { return page->mapTo(&window(), QPoint(150, y)); };
    // The finger starts over the pager, at 180 of its 200 rows, so the pager could take the drag
    // as well; the direction has to hand it to the page.
    QTest::mousePress(handle, Qt::LeftButton, {}, at(180));
    for (int step = 1; step <= 6; ++step) {
        advance(0.016);
        QTest::mouseMove(handle, at(180 - step * 20));
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(60));
    advance(1.5);
    EXPECT_GT(page->contentOffset().y(), 100);
    EXPECT_DOUBLE_EQ(pages->collectionView()->contentOffset().x(), 300);
}

TEST_F(PagingTest, SetsAPageWithoutAnimationWhenAnimationsAreOff) {
    {
        // The guard holds for this block only. While it lives, a page asked for with animation is
        // set at once and still reported: 2 * 300 = 600.
        AnimationsDisabled off;
        pages->setPage(2, true);
    }
    EXPECT_DOUBLE_EQ(pages->collectionView()->contentOffset().x(), 600);
    EXPECT_EQ(listener->pages, std::vector<int>{2});
    EXPECT_COLOR(shown(150), QColor(Qt::blue));
}

TEST_F(PagingTest, NoPageGoesBlankOnReuse) {
    // Far away and back: every cell is recycled and shows its own page.
    for (const int page : {3, 0, 2, 1, 0, 3}) {
        pages->setPage(page, false);
        settle();
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        EXPECT_COLOR(shown(150), colours[page]);
        for (CollectionViewCell* cell : pages->collectionView()->visibleCells()) {
            auto* pageCell = dynamic_cast<PageControllerItemCell*>(cell);
            ASSERT_TRUE(pageCell);
            ASSERT_TRUE(pageCell->content());
            // A page has one view, which can sit in one cell at a time. A cell that kept a view
            // already moved elsewhere would show blank, so the parent is checked too.
            EXPECT_EQ(pageCell->content()->parentWidget(), pageCell);
        }
    }
}

TEST_F(PagingTest, AReusedCellLeavesAViewThatMovedOn) {
    auto* first = new PageControllerItemCell(&window());
    auto* second = new PageControllerItemCell(&window());
    const auto item = std::dynamic_pointer_cast<PageControllerItem>(items[0]);
    first->configure(item);
    // One view cannot have two parents: the second cell takes it from the first, and the first
    // must not detach it when it is reused later.
    second->configure(item);
    first->prepareForReuse();
    EXPECT_EQ(item->viewController()->view()->parentWidget(), second);
    EXPECT_FALSE(first->pageItem());
    second->prepareForReuse();
    // The cell that still holds the view does let go of it, so that it is free for the next one.
    EXPECT_EQ(item->viewController()->view()->parentWidget(), nullptr);
}

TEST_F(PagingTest, ReportsNoPageWithoutAWidth) {
    pages->resize(0, 200);
    settle();
    // The page is worked out from the offset and the width, and a width of 0 gives none. The
    // callback is called by hand because nothing was dragged.
    pages->collectionView()->didEndDecelerating(*pages->collectionView());
    EXPECT_TRUE(listener->pages.empty());
}

TEST_F(ViewTest, CountsCollectionItemsForAccessibility) {
    struct Source : CollectionViewDataSource {
        // An empty count means the source does not say. The view then counts no items, although
        // section 0 has 3; with two sections it is 3 + 4 = 7.
        std::optional<int> sections;
        int numberOfItemsInSection(CollectionView&, int section) override { return section == 0 ? 3 : 4; }
        CollectionViewCell* cellForItemAt(CollectionView&, IndexPath) override { return nullptr; }
        std::optional<int> numberOfSections(CollectionView&) override { return sections; }
    } source;
    AccessibleCollectionView collection(&window());
    EXPECT_EQ(collection.accessibilityElementCount(), 0);
    collection.setDataSource(&source);
    EXPECT_EQ(collection.accessibilityElementCount(), 0);
    source.sections = 2;
    EXPECT_EQ(collection.accessibilityElementCount(), 7);
    collection.setDataSource(nullptr);
}

TEST_F(ViewTest, AChallengeCardDrawsItsRing) {
    platform::Application::setScreenScale(2);
    auto* card = new ChallengeView(&window());
    card->setGeometry(0, 0, 358, 112);
    card->show();
    QImage badge(QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::black);
    card->setBadgeImage(badge);
    card->setProgress(0.25);
    settle();
    BadgeProgressBarView* ring = card->badgeProgressView();
    // The default theme colours the ring although nothing was assigned; the gradient stays empty.
    EXPECT_EQ(ring->progressColor(), QColor(154, 206, 171));
    EXPECT_FALSE(card->gradientBackgroundView()->gradientColors());
    const QImage image = picture(*ring);
    const QPointF centre = boundsCenter(ring);
    // The pixel is taken in the middle of the quarter turn, at 45 degrees. Rows grow downwards, so
    // an upward angle is negative.
    const double radius = ring->ringRadius();
    // A quarter turn clockwise from the top: the top right is coloured, the left is the white track.
    const QPointF arc = centre + QPointF(radius * std::cos(-M_PI / 4), radius * std::sin(-M_PI / 4));
    EXPECT_COLOR(image.pixelColor(arc.toPoint()), QColor(154, 206, 171));
    EXPECT_COLOR(image.pixelColor((centre + QPointF(-radius, 0)).toPoint()), QColor(Qt::white));

    card->setTheme(BadgeTheme::darkRed);
    const auto colours = card->gradientBackgroundView()->gradientColors();
    ASSERT_TRUE(colours);
    EXPECT_EQ((*colours)[0], QColor(236, 96, 129));
    EXPECT_EQ((*colours)[1], QColor(176, 53, 78));
    EXPECT_EQ((*colours)[2], QColor(236, 96, 129));
    // Without the middle colour there is no gradient at all, not one of the two that are left.
    card->gradientBackgroundView()->setMiddleColor(std::nullopt);
    EXPECT_FALSE(card->gradientBackgroundView()->gradientColors());

    // Drawn clamped: a progress above 1 is a full ring, not-a-number none, while the value stays as given.
    card->setProgress(7);
    EXPECT_DOUBLE_EQ(card->progress(), 7);
    EXPECT_DOUBLE_EQ(ring->shownProgress(), 1);
    card->setProgress(std::nan(""));
    EXPECT_DOUBLE_EQ(ring->shownProgress(), 0);
}

TEST_F(ViewTest, BadgeRingMeasuresAndAnimates) {
    platform::Application::setScreenScale(2);
    auto* ring = new BadgeProgressBarView(&window());
    ring->setGeometry(0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(ring->ringRadius(), 41.9);
    EXPECT_DOUBLE_EQ(ring->badgeMargin(), 30);
    // Without the ring's circle the badge gets half the margin, 15 in place of 30.
    ring->setProgressCircleHidden(true);
    EXPECT_DOUBLE_EQ(ring->badgeMargin(), 15);

    QImage placeholder(QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    placeholder.fill(Qt::red);
    ring->showLoadingImage(placeholder);
    // The 20 by 20 placeholder is enlarged to 160 by 160, so (80, 80) is its middle.
    EXPECT_EQ(ring->image().size(), QSize(160, 160));
    EXPECT_EQ(ring->image().pixelColor(80, 80), QColor(Qt::red));
    ring->setBadgeImage(std::nullopt);
    EXPECT_TRUE(ring->image().isNull());

    ring->setInitialProgress(0.2);
    // The way from 0.2 to 0.8 takes half a second: after 0.125 seconds the ring stands at 0.2 +
    // 0.6 * 0.25 = 0.35. The tolerance of 0.02 allows for the frame steps. `initialProgress` keeps
    // the start.
    ring->progressAnimation(0.8);
    // At an even pace: a quarter of the time is a quarter of the way.
    advance(0.125);
    EXPECT_NEAR(ring->shownProgress(), 0.2 + 0.6 * 0.25, 0.02);
    advance(0.125);
    EXPECT_NEAR(ring->shownProgress(), 0.5, 0.02);
    advance(0.3);
    EXPECT_DOUBLE_EQ(ring->shownProgress(), 0.8);
    EXPECT_DOUBLE_EQ(ring->initialProgress(), 0.2);
}

TEST_F(ViewTest, SubclassesOverrideTheAccessorsTheViewsReadThemselvesThrough) {
    platform::Application::setScreenScale(2);
    // The ring takes its colour, progress and margin from the accessors.
    struct FixedRing : BadgeProgressBarView {
        using BadgeProgressBarView::BadgeProgressBarView;
        BadgeTheme theme() const override { return BadgeTheme::darkRed; }
        double initialProgress() const override { return 0.5; }
        bool isProgressCircleHidden() const override { return true; }
    };
    // While the base constructor runs, virtual calls still reach the base accessors, so the values
    // of the subclass can only come in when the view reads them again later.
    auto* ring = new FixedRing(&window());
    ring->setGeometry(0, 0, 100, 100);
    ring->show();
    settle();
    EXPECT_EQ(ring->progressColor(), QColor(198, 69, 98));
    EXPECT_DOUBLE_EQ(ring->shownProgress(), 0.5);
    EXPECT_DOUBLE_EQ(ring->badgeMargin(), 15);

    // The avatar shows the source its accessor gives.
    struct FixedAvatar : AvatarView {
        using AvatarView::AvatarView;
        // Returned by reference, so it has to be a member and not a temporary.
        std::optional<Source> fixed = Source::initials("ZZ");
        const std::optional<Source>& avatarSource() const override { return fixed; }
    };
    auto* avatar = new FixedAvatar(&window());
    QImage photo(QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    photo.fill(Qt::red);
    avatar->setAvatarSource(AvatarView::Source::image(photo));
    EXPECT_EQ(static_cast<AvatarView*>(avatar)->initials(), "ZZ");

    // A button's touches run the actions of the configuration its accessor gives.
    struct FixedButton : CustomizableButton {
        using CustomizableButton::CustomizableButton;
        int downs = 0;
        std::optional<Configuration> fixed =
            Configuration{.actions = {{ControlEvent::touchDown, [this](CustomizableButton&) { ++downs; }}}};
        const std::optional<Configuration>& customConfiguration() const override { return fixed; }
    };
    auto* button = new FixedButton(&window());
    button->setGeometry(0, 200, 100, 56);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 28));
    EXPECT_EQ(button->downs, 1);
}

TEST_F(ViewTest, AChallengeTapShowsTheSelectionForHalfASecond) {
    auto* card = new ChallengeView(&window());
    card->setGeometry(0, 0, 358, 112);
    card->show();
    int taps = 0;
    card->challengeTapped = [&] { ++taps; };
    settle();
    // The click lands on a label inside the card and has to reach the card from there.
    QTest::mouseClick(card->titleLabel(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(card->selectionView()->isVisible());
    advance(0.49);
    EXPECT_TRUE(card->selectionView()->isVisible());
    advance(0.02);
    EXPECT_FALSE(card->selectionView()->isVisible());

    // A handler may destroy its own card.
    QPointer<ChallengeView> guard(card);
    // Deleting the card also destroys this closure while it runs, so `card` is captured by value
    // and nothing follows the deletion.
    card->challengeTapped = [card] { delete card; };
    QTest::mouseClick(card->titleLabel(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(guard.isNull());
    // Gives the half-second hiding time to fall due; it must not reach the card that is gone.
    advance(1);
}

TEST(BadgeTheme, RawValuesAreTheCaseNames) {
    EXPECT_EQ(badgeTheme("lightGreenish"), BadgeTheme::lightGreenish);
    EXPECT_EQ(badgeTheme("LightGreenish"), std::nullopt);
    EXPECT_EQ(badgeTheme(""), std::nullopt);
    // The names stand in the order of `allBadgeThemes`, and the two have to be kept in step.
    const char* names[] = {"yellowRed", "purpleRed", "darkRed", "middleBlue", "lightBlue", "lightGreenish"};
    for (std::size_t index = 0; index < allBadgeThemes.size(); ++index) {
        EXPECT_EQ(rawValue(allBadgeThemes[index]), names[index]);
        EXPECT_EQ(colors(allBadgeThemes[index])[0], colors(allBadgeThemes[index])[2]);
    }
}

// Layouts by name.

class WrongRoot : public View, public NibLoadable<WrongRoot> {
public:
    static const Bundle& nibBundle() { return Bundle::main(); }
};

class HostPanel : public IBLoadableView<HostPanel> {
public:
    using IBLoadableView::IBLoadableView;
    // Layout factories receive this object, so they can connect outlets on the panel itself.
    QObject* owner() { return this; }
    /// An outlet that the layout connects.
    QLabel* title = nullptr;
};

TEST_F(ViewTest, LoadsLayoutsByClassName) {
    // Layouts are found by class name. This root is a plain label, so the type check of
    // `loadFromNib` has to raise.
    Bundle::main().addLayout("WrongRoot", [](QObject*) -> std::vector<QObject*> { return {new QLabel}; });
    try {
        WrongRoot::loadFromNib();
        FAIL();
    } catch (const platform::Exception& exception) {
        EXPECT_EQ(exception.name(), "ZNInternalInconsistencyException");
        EXPECT_EQ(exception.reason(),
                  "The nib <Nib \"WrongRoot\" in bundle \"main\"> expected its root view to be of type WrongRoot");
    }

    QObject* owner = nullptr;
    Bundle::main().addLayout("HostPanel", [&owner](QObject* given) -> std::vector<QObject*> {
        owner = given;
        auto* label = new QLabel("Hello");
        auto* content = new QWidget;
        label->setParent(content);
        // The owner is the host's view as a whole, whose outlet keeps what the layout connects.
        if (auto* host = dynamic_cast<HostPanel*>(given)) host->title = label;
        // The first object is no widget and is passed over; the widget after it becomes the
        // content.
        return {new QObject, content};
    });
    HostPanel* panel = HostPanel::create(&window());
    panel->resize(120, 40);
    panel->show();
    settle();
    ASSERT_TRUE(panel->contentView());
    EXPECT_EQ(panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(panel->contentView()->geometry(), QRect(0, 0, 120, 40));
    EXPECT_EQ(owner, panel->owner());
    EXPECT_EQ(panel->contentView()->findChild<QLabel*>()->text(), "Hello");
    EXPECT_EQ(panel->title, panel->contentView()->findChild<QLabel*>());
}

TEST_F(ViewTest, ATypedDequeueOfTheWrongTypeRaises) {
    TableView table(&window());
    class Plain : public TableViewCell, public Reusable<Plain> {};
    class Other : public TableViewCell, public Reusable<Other> {};
    // Registers the wrong class under the identifier of `Other`, so a cell is found and the
    // failure comes from its type.
    table.registerCellClass(Other::reuseIdentifier(), [] { return new Plain; });
    try {
        dequeueReusableCell<Other>(table, {0, 0});
        FAIL();
    } catch (const platform::Exception& exception) {
        EXPECT_EQ(exception.reason(),
                  "Failed to dequeue a cell with identifier Other matching type Other. Check that the "
                  "reuseIdentifier is set properly in your XIB/Storyboard and that you registered the cell "
                  "beforehand");
    }
    class Header : public TableViewHeaderFooterView, public Reusable<Header> {};
    try {
        dequeueReusableHeaderFooterView<Header>(table);
        FAIL();
    } catch (const platform::Exception& exception) {
        EXPECT_TRUE(exception.reason().starts_with("Failed to dequeue a header/footer with identifier Header"));
    }
    // The same call raised above for want of a registration and succeeds after it.
    registerHeaderFooterView<Header>(table);
    EXPECT_TRUE(dequeueReusableHeaderFooterView<Header>(table));
}

TEST_F(ViewTest, DeallocHandlersRunInOrderOnce) {
    std::vector<int> order;
    auto* owner = new QObject;
    DeallocObserver::onObjectDealloc(owner, [&] { order.push_back(1); });
    DeallocObserver::onObjectDealloc(owner, [&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    delete owner;
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ViewTest, FindsTheWindows) {
    // Asked before `window()`, which makes the window on its first call.
    EXPECT_EQ(sceneFirstWindow(), nullptr);
    QWidget& shown = window();
    EXPECT_EQ(sceneFirstWindow(), &shown);
    // Qt is told which window is active, since the platform may be slow to activate one or refuse
    // to.
    QApplication::setActiveWindow(&shown);
    EXPECT_EQ(sceneKeyWindow(), &shown);
    EXPECT_THROW(CACrasher::crashWithMessage("stop"), platform::Exception);
}

TEST_F(ViewTest, AChallengeCardInAScrollViewKeepsItsHeightUnderTheScreensInsets) {
    auto* screen = new View(&window());
    screen->setGeometry(0, 0, 390, 844);
    screen->show();
    setSafeAreaInsets(screen, {47, 0, 34, 0});
    auto* scroll = new ScrollView(screen);
    scroll->setGeometry(0, 0, 390, 844);
    auto* content = new QWidget(scroll);
    content->setGeometry(0, 0, 390, 1200);
    // Below the screen's bottom inset, and later scrolled up out of it.
    auto* card = new ChallengeView(content);
    // The card covers 780 to 892 and so crosses the strip from 810 to 844 that the bottom inset
    // takes. Insets of the screen stop at the scroll view, so the card has none, while `beside`,
    // directly on the screen and ending at 844, gets the full 34.
    card->setGeometry(16, 780, 358, 112);
    auto* beside = new View(screen);
    beside->setGeometry(16, 780, 358, 64);
    scroll->setContentSize(QSizeF(390, 1200));
    card->show();
    settle();
    EXPECT_EQ(safeAreaInsets(card), EdgeInsets{});
    EXPECT_EQ(safeAreaInsets(beside), (EdgeInsets{0, 0, 34, 0}));
    QWidget* cardContent = card->titleLabel()->parentWidget();
    EXPECT_EQ(cardContent->geometry(), QRect(0, 0, 358, 112));
    // Moves the card to 480, clear of the strip. Were insets passed down, its content would change
    // height here.
    scroll->setContentOffset(QPointF(0, 300), false);
    settle();
    EXPECT_EQ(cardContent->geometry(), QRect(0, 0, 358, 112));
}

}  // namespace
}  // namespace tests
