/*
 * Tests LogView, a list view of log rows, mostly through ShownLog, which pairs a LogModel with a
 * shown LogView and waits for inserted rows to reach the view. Parameterized suites cover
 * scrolling to a row, rows arriving above, inside and below the view, mouse and keyboard
 * selection, very long rows and rows holding text-direction controls. Most tests compare a grab of
 * what the window shows on screen with a fresh repaint, so any region left unrepainted after a
 * change fails the test. Copying goes through Perform with EditCommand values, and the tests read
 * the result back from the system clipboard.
 */
#include "platform/log/LogModel.h"
#include "platform/log/LogView.h"
#include "platform/widgets/EditCommands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Processes the pending events once, so that layout, scroll ranges and paints scheduled by the
// previous step happen before a test measures anything.
void FinishTurn()
{
    QCoreApplication::processEvents();
}

// Names each row of a table of cases after its name field.
struct CaseName {
    // Passed as the name generator to INSTANTIATE_TEST_SUITE_P, so each case's name must be unique
    // in its table and made only of letters, digits and underscores, as gtest requires.
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& row) const
    {
        return row.param.name;
    }
};

// A log in a shown view. Rows arrive at the top, so row 0 is the newest: "row 0" arrived first.
class ShownLog {
public:
    // The model is set before any rows are added, so the first rows already reach the view as
    // inserts. The view is shown at 400 by 300 and given one turn, so the viewport has its final
    // size before tests read it.
    explicit ShownLog(int rows)
    {
        view.setModel(&model);
        view.resize(400, 300);
        Add(rows);
        view.show();
        FinishTurn();
    }

    // The counter carries over between calls. After ShownLog(1000), index 0 holds "row 999", and a
    // later Add(5) puts "row 1004" at index 0.
    void Add(int rows)
    {
        for (int i = 0; i < rows; ++i)
            model.InsertRow(0, "row " + std::to_string(arrived_++));
        // Returns only once the view has seen every row added here, so the test's next look at
        // indexes and geometry includes them.
        WaitForAnnouncement();
    }

    // Each text arrives at the top in turn.
    void AddTexts(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            model.InsertRow(0, text);
        // The last text in the vector ends up at index 0.
        WaitForAnnouncement();
    }

    // Runs the event loop until the view has been told of every row.
    void WaitForAnnouncement()
    {
        // Polls, running the event loop, until the count the view sees through rowCount() matches
        // the count the model holds in RowCount().
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == static_cast<int>(model.RowCount()); }));
    }

    // LogModel is one column wide, so an index needs only a row.
    [[nodiscard]] QModelIndex Index(int row) const { return model.index(row); }
    [[nodiscard]] QString Text(int row) const { return Index(row).data().toString(); }
    // A point outside every row gives an invalid index, whose data converts to an empty string.
    [[nodiscard]] QString TextAt(QPoint point) const { return view.indexAt(point).data().toString(); }
    [[nodiscard]] int Rows() const { return model.rowCount(); }
    [[nodiscard]] int ViewportHeight() const { return view.viewport()->height(); }
    [[nodiscard]] QScrollBar& VerticalBar() const { return *view.verticalScrollBar(); }

    // Sorted, so comparisons do not depend on the order in which the selection model lists its
    // ranges.
    [[nodiscard]] std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::ranges::sort(rows);
        return rows;
    }

    [[nodiscard]] QStringList Texts(const std::vector<int>& rows) const
    {
        QStringList texts;
        for (const int row : rows)
            texts.append(Text(row));
        return texts;
    }

    // At the top edge of an even row and the bottom edge of an odd one, where a row too many or too
    // few would show.
    [[nodiscard]] QPoint EdgeOf(int row) const
    {
        const QRect rect = view.visualRect(Index(row));
        // The edge is rect.top() for row 4 and rect.bottom(), the row's last pixel, for row 5. The
        // x offset of 4 keeps the point inside the row, clear of its left edge.
        return QPoint(rect.left() + 4, row % 2 == 0 ? rect.top() : rect.bottom());
    }

    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, EdgeOf(row));
    }

    // Whether the row shows in the selection colour, judged between its short text and the focus frame.
    [[nodiscard]] bool PaintedSelected(int row)
    {
        // Samples the middle of the viewport's width on the row's centre line and requires an
        // exact match with the active Highlight colour.
        const QImage image = view.viewport()->grab().toImage();
        const QPoint point(image.width() / 2, view.visualRect(Index(row)).center().y());
        return image.pixelColor(point) == view.palette().color(QPalette::Active, QPalette::Highlight);
    }

    // What the window shows on its screen, against what painting it afresh gives.
    [[nodiscard]] QImage OnScreen() const
    {
        // Painting rows finds how wide they are, and the scroll bars then repaint on the next turn.
        FinishTurn();
        FinishTurn();
        // grabWindow reads the pixels actually on the screen, so it also catches regions the view
        // never repainted. Converting to RGB32 lets the image compare equal to a widget grab in
        // another format.
        return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    [[nodiscard]] QImage Repainted()
    {
        // grab() paints the widget from scratch, giving the reference a correctly updated screen
        // must equal.
        return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Public, so tests can insert rows and drive the view directly.
    LogModel model;
    LogView view;

private:
    int arrived_ = 0;
};

// Where the row ends up in the viewport.
enum class Placement { Top, Bottom, Center, Unmoved };

// One scroll case: the row to show, the hint passed to scrollTo, whether to start scrolled to the
// bottom, and where the row must land.
struct ScrollCase {
    const char* name;
    int row;
    QAbstractItemView::ScrollHint hint;
    bool startAtBottom;
    Placement placement;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const ScrollCase& c, std::ostream* out)
{
    *out << c.name;
}

class LogViewScrolling : public testing::TestWithParam<ScrollCase> {};

// Beyond placement, the test checks that the row's rectangle and hit testing agree to the pixel.
// The points just above and below the rectangle must belong to the neighbouring rows, so a mapping
// that is off by one pixel fails.
TEST_P(LogViewScrolling, ShowsTheRowWhereAskedAndFindsItAgainAtItsPixels)
{
    const ScrollCase& c = GetParam();
    ShownLog log(1000);
    if (c.startAtBottom)
        log.view.scrollToBottom();
    log.view.scrollTo(log.Index(c.row), c.hint);

    const QRect rect = log.view.visualRect(log.Index(c.row));
    const int height = log.ViewportHeight();
    const int rowHeight = log.view.RowHeight();
    // Every row is exactly RowHeight tall.
    EXPECT_EQ(rect.height(), rowHeight);
    EXPECT_TRUE(log.view.viewport()->rect().contains(rect)) << "row at y " << rect.y();
    switch (c.placement) {
    case Placement::Top:
        EXPECT_EQ(rect.top(), 0);
        break;
    case Placement::Bottom:
        EXPECT_EQ(rect.bottom(), height - 1);
        break;
    case Placement::Center:
        // Allows one row height of slack, since an even split of the viewport is not always
        // possible in whole rows.
        EXPECT_LE(std::abs(rect.center().y() - height / 2), rowHeight);
        break;
    case Placement::Unmoved:
        // The view starts at scroll value 0, so row 3 stays at y = 3 * rowHeight.
        EXPECT_EQ(rect.top(), c.row * rowHeight);
        break;
    }

    for (const QPoint point : {rect.topLeft(), rect.center(), rect.bottomRight()})
        EXPECT_EQ(log.view.indexAt(point), log.Index(c.row)) << point.x() << ", " << point.y();
    // At either end of the log the neighbour is an invalid index, which is what indexAt gives
    // outside the rows.
    const QModelIndex above = c.row == 0 ? QModelIndex() : log.Index(c.row - 1);
    const QModelIndex below = c.row == log.Rows() - 1 ? QModelIndex() : log.Index(c.row + 1);
    EXPECT_EQ(log.view.indexAt(rect.topLeft() - QPoint(0, 1)), above);
    EXPECT_EQ(log.view.indexAt(rect.bottomLeft() + QPoint(0, 1)), below);
}

using enum QAbstractItemView::ScrollHint;

// EnsureVisible scrolls the least distance: going down to row 500 leaves it at the bottom edge,
// and going up to it leaves it at the top. Row 999 cannot sit at the top because the range ends
// there, so it lands at the bottom.
INSTANTIATE_TEST_SUITE_P(
    Rows, LogViewScrolling,
    testing::Values(ScrollCase{"FirstFromBottom", 0, EnsureVisible, true, Placement::Top},
                    ScrollCase{"VisibleRowStaysPut", 3, EnsureVisible, false, Placement::Unmoved},
                    ScrollCase{"MiddleFromTop", 500, EnsureVisible, false, Placement::Bottom},
                    ScrollCase{"MiddleFromBottom", 500, EnsureVisible, true, Placement::Top},
                    ScrollCase{"MiddleAtTop", 500, PositionAtTop, false, Placement::Top},
                    ScrollCase{"MiddleAtBottom", 500, PositionAtBottom, false, Placement::Bottom},
                    ScrollCase{"MiddleAtCenter", 500, PositionAtCenter, true, Placement::Center},
                    ScrollCase{"LastFromTop", 999, EnsureVisible, false, Placement::Bottom},
                    ScrollCase{"LastAtTopGoesNoFurtherThanTheEnd", 999, PositionAtTop, false, Placement::Bottom}),
    CaseName());

// Index 999 holds the oldest row, "row 0", so it sits at the very bottom once the view is scrolled
// to the end. One pixel past either edge of the rows hits nothing.
TEST(LogView, RowsOutsideTheViewAreNowhere)
{
    ShownLog log(1000);
    const int bottom = log.ViewportHeight() - 1;
    EXPECT_EQ(log.TextAt({1, 0}), u"row 999"_qs);
    EXPECT_FALSE(log.view.indexAt({1, -1}).isValid());

    log.view.scrollToBottom();
    const QRect last = log.view.visualRect(log.Index(999));
    EXPECT_EQ(last.bottom(), bottom);
    EXPECT_EQ(log.TextAt({1, bottom}), u"row 0"_qs);
    EXPECT_FALSE(log.view.indexAt({1, bottom + 1}).isValid());
    EXPECT_FALSE(log.view.visualRect({}).isValid());
}

// Three rows fit in the view, so the vertical range is 0. Index 2, "row 0", starts at y = 2 *
// RowHeight, and nothing lies below it.
TEST(LogView, FewRowsLeaveTheRestOfTheViewEmpty)
{
    ShownLog log(3);
    EXPECT_EQ(log.VerticalBar().maximum(), 0);
    EXPECT_EQ(log.TextAt({1, 2 * log.view.RowHeight()}), u"row 0"_qs);
    EXPECT_FALSE(log.view.indexAt({1, 3 * log.view.RowHeight()}).isValid());
}

struct InsertCase {
    const char* name;
    // Where the operator has scrolled to, from the row height and the scroll bar's end.
    int (*offset)(int rowHeight, int maximum);
};

void PrintTo(const InsertCase& c, std::ostream* out)
{
    *out << c.name;
}

class LogViewInsertAbove : public testing::TestWithParam<InsertCase> {};

// Rows added at the top while the operator is scrolled down must not move what they read. The top
// visible row keeps its text and its rectangle, including the pixels it is partly scrolled by, so
// the view has to shift its scroll value by the inserted rows' height.
TEST_P(LogViewInsertAbove, KeepsTheRowsTheOperatorIsReading)
{
    ShownLog log(1000);
    log.VerticalBar().setValue(GetParam().offset(log.view.RowHeight(), log.VerticalBar().maximum()));
    const QModelIndex top = log.view.indexAt({1, 0});
    const QString topText = top.data().toString();
    const QRect topRect = log.view.visualRect(top);
    // Grabbed before any insert, to compare the viewport's pixels afterwards.
    const QImage before = log.OnScreen();

    // Two separate Add calls, so the view handles two inserts in a row rather than one.
    log.Add(2);
    log.Add(3);

    const QModelIndex topAfter = log.view.indexAt({1, 0});
    EXPECT_EQ(topAfter.data().toString(), topText);
    EXPECT_EQ(log.view.visualRect(topAfter), topRect);
    const QImage after = log.OnScreen();
    EXPECT_EQ(after, log.Repainted()) << "what shows is what painting afresh gives";
    // Only the viewport is compared, since the scroll bar's handle moves as the range grows.
    EXPECT_EQ(after.copy(log.view.viewport()->geometry()), before.copy(log.view.viewport()->geometry()));
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, LogViewInsertAbove,
    testing::Values(InsertCase{"OneRowDown", [](int rowHeight, int) { return rowHeight; }},
                    InsertCase{"PartWayIntoARow", [](int rowHeight, int) { return 400 * rowHeight + 5; }},
                    InsertCase{"AtTheBottom", [](int, int maximum) { return maximum; }}),
    CaseName());

// At scroll value 0 new rows push the older ones down instead of keeping them in place. After five
// arrive, "row 1004" is at the top and "row 999" sits five rows below it.
TEST(LogView, AtTheTopShowsTheNewestRows)
{
    ShownLog log(1000);
    log.view.scrollToBottom();
    log.view.scrollToTop();
    FinishTurn();

    log.Add(5);
    EXPECT_EQ(log.VerticalBar().value(), 0);
    EXPECT_EQ(log.TextAt({1, 0}), u"row 1004"_qs);
    EXPECT_EQ(log.TextAt({1, 5 * log.view.RowHeight()}), u"row 999"_qs);
    EXPECT_EQ(log.OnScreen(), log.Repainted());
}

// Inserting at RowCount() appends after the oldest row. Scrolled ten rows down, the top row is
// index 10, "row 989". The view stays as it was, and the range grows to 1001 rows' height.
TEST(LogView, InsertsBelowTheViewLeaveItAlone)
{
    ShownLog log(1000);
    log.VerticalBar().setValue(log.view.RowHeight() * 10);
    const QImage before = log.OnScreen();

    log.model.InsertRow(log.model.RowCount(), "older than all");
    log.WaitForAnnouncement();

    EXPECT_EQ(log.TextAt({1, 0}), u"row 989"_qs);
    EXPECT_EQ(log.Text(1000), u"older than all"_qs);
    EXPECT_EQ(log.OnScreen(), before);
    EXPECT_EQ(log.VerticalBar().maximum() + log.VerticalBar().pageStep(), 1001 * log.view.RowHeight());
}

// The row is counted from row 100, where the click test scrolls to.
struct Click {
    int row;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The clicks in order and the rows, also counted from 100, that must end up selected.
struct ClickCase {
    const char* name;
    std::vector<Click> clicks;
    std::vector<int> selected;
};

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class LogViewClicks : public testing::TestWithParam<ClickCase> {};

// Scrolled part of a row down, so the rows clicked lie away from the top of the log and the view.
TEST_P(LogViewClicks, SelectRowsThatCopyInDisplayOrder)
{
    // 100 rows and 5 pixels down, so row 100 is partly cut off at the top and each click goes
    // through the scroll offset.
    ShownLog log(1000);
    log.VerticalBar().setValue(100 * log.view.RowHeight() + 5);
    log.view.setFocus();
    FinishTurn();
    for (const Click& click : GetParam().clicks)
        log.Click(100 + click.row, click.modifiers);

    std::vector<int> expected;
    for (const int row : GetParam().selected)
        expected.push_back(100 + row);
    EXPECT_EQ(log.SelectedRows(), expected);
    // The current row follows the last click, also a Control-click that deselects it.
    EXPECT_EQ(log.view.currentIndex(), log.Index(100 + GetParam().clicks.back().row));
    EXPECT_EQ(log.OnScreen(), log.Repainted()) << "every row whose selection changed is painted again";
    // The current row is tinted for focus, so it is left out.
    for (int row = 100; row < 110; ++row)
        if (row != log.view.currentIndex().row()) {
            // count == 1 turns membership in the expected rows into the bool that PaintedSelected
            // returns.
            EXPECT_EQ(log.PaintedSelected(row), std::ranges::count(expected, row) == 1) << "row " << row;
        }

    // Cleared first, so text left from an earlier test cannot pass the check.
    QGuiApplication::clipboard()->clear();
    Perform(EditCommand::Copy, &log.view);
    // Rows are joined with newlines in ascending index order, which is the order on screen, newest
    // first.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), log.Texts(expected).join(u'\n'));
}

// Shift extends from the anchor set by the last plain click, so ShiftClickMovesTheEnd keeps 2 and
// ends at 3. ControlClickRemoves takes 3 out of 2..5, leaving 2, 4 and 5.
INSTANTIATE_TEST_SUITE_P(
    Clicks, LogViewClicks,
    testing::Values(ClickCase{"Click", {{3}}, {3}},
                    ClickCase{"ClickAnother", {{3}, {6}}, {6}},
                    ClickCase{"ShiftClickBelow", {{2}, {5, Qt::ShiftModifier}}, {2, 3, 4, 5}},
                    ClickCase{"ShiftClickAbove", {{5}, {2, Qt::ShiftModifier}}, {2, 3, 4, 5}},
                    ClickCase{"ShiftClickMovesTheEnd", {{2}, {5, Qt::ShiftModifier}, {3, Qt::ShiftModifier}}, {2, 3}},
                    ClickCase{"ControlClickAdds", {{2}, {4, Qt::ShiftModifier}, {7, Qt::ControlModifier}},
                              {2, 3, 4, 7}},
                    ClickCase{"ControlClickRemoves", {{2}, {5, Qt::ShiftModifier}, {3, Qt::ControlModifier}},
                              {2, 4, 5}},
                    ClickCase{"ControlClicksAboveEachOther", {{8}, {1, Qt::ControlModifier}, {4, Qt::ControlModifier}},
                              {1, 4, 8}},
                    ClickCase{"ClickReplacesASelection", {{2}, {5, Qt::ShiftModifier}, {7}}, {7}}),
    CaseName());

// The drag runs past row 106 and back to 105, so the selection follows the pointer from the anchor
// at 103 and drops 106 again.
TEST(LogView, DraggingSelectsTheRowsPassed)
{
    ShownLog log(1000);
    log.VerticalBar().setValue(100 * log.view.RowHeight() + 5);
    QTest::mousePress(log.view.viewport(), Qt::LeftButton, {}, log.EdgeOf(103));
    QTest::mouseMove(log.view.viewport(), log.EdgeOf(106));
    QTest::mouseMove(log.view.viewport(), log.EdgeOf(105));
    QTest::mouseRelease(log.view.viewport(), Qt::LeftButton, {}, log.EdgeOf(105));

    EXPECT_EQ(log.SelectedRows(), (std::vector<int>{103, 104, 105}));
    EXPECT_EQ(log.OnScreen(), log.Repainted());
}

// The point two pixels above the viewport's bottom lies below the three rows, and clicking there
// clears the selection made on row 1.
TEST(LogView, ClickBelowTheRowsSelectsNothing)
{
    ShownLog log(3);
    log.Click(1);
    QTest::mouseClick(log.view.viewport(), Qt::LeftButton, {}, {5, log.ViewportHeight() - 2});
    EXPECT_EQ(log.SelectedRows(), std::vector<int>{});
}

// Thirteen rows arrive at the top, so every selected index shifts by 13: the first, 52, becomes
// 65. Texts, current row and copied text must all follow their rows.
TEST(LogView, SelectionAndCurrentRowStayWithTheirRowsAsRowsArrive)
{
    ShownLog log(1000);
    log.VerticalBar().setValue(50 * log.view.RowHeight());
    log.Click(52);
    log.Click(55, Qt::ShiftModifier);
    log.Click(60, Qt::ControlModifier);
    const QStringList selected = log.Texts(log.SelectedRows());
    const QString current = log.view.currentIndex().data().toString();

    log.Add(10);
    log.Add(3);

    EXPECT_EQ(log.Texts(log.SelectedRows()), selected);
    EXPECT_EQ(log.SelectedRows().front(), 65);
    EXPECT_EQ(log.view.currentIndex().data().toString(), current);
    Perform(EditCommand::Copy, &log.view);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), selected.join(u'\n'));
    EXPECT_EQ(log.OnScreen(), log.Repainted());
}

// Select All also takes the rows scrolled out of view. The copy starts at index 0, "row 39", and
// runs to "row 0".
TEST(LogView, SelectAllThenCopyTakesEveryRow)
{
    ShownLog log(40);
    log.VerticalBar().setValue(10 * log.view.RowHeight());
    log.view.setFocus();
    FinishTurn();

    ASSERT_TRUE(CanPerform(EditCommand::SelectAll, &log.view));
    Perform(EditCommand::SelectAll, &log.view);
    EXPECT_EQ(log.OnScreen(), log.Repainted()) << "every row in view is painted selected";
    Perform(EditCommand::Copy, &log.view);
    std::vector<int> all(40);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), log.Texts(all).join(u'\n'));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(u"row 39\nrow 38\n"_qs));
}

// Focus given by Tab makes index 0 current without selecting it, and the focus frame makes the
// screen differ. Taking focus away must restore the unfocused pixels.
TEST(LogView, FramesTheCurrentRowOnlyWhileFocused)
{
    ShownLog log(100);
    log.view.clearFocus();
    const QImage unfocused = log.OnScreen();

    log.view.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(log.view.hasFocus());
    EXPECT_EQ(log.view.currentIndex(), log.Index(0));
    EXPECT_EQ(log.SelectedRows(), std::vector<int>{});
    const QImage focused = log.OnScreen();
    EXPECT_NE(focused, unfocused);
    EXPECT_EQ(focused, log.Repainted());

    log.view.clearFocus();
    EXPECT_EQ(log.OnScreen(), unfocused);
}

// With no current row, Down lands on index 0 rather than moving from somewhere.
TEST(LogView, WithoutACurrentRowDownGoesToTheNewestRow)
{
    ShownLog log(100);
    log.view.selectionModel()->clearCurrentIndex();
    QTest::keyClick(&log.view, Qt::Key_Down);
    EXPECT_EQ(log.view.currentIndex(), log.Index(0));
}

// A key and its modifiers, pressed with QTest::keyClick.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    // Rows per page count as a unit, since the page holds as many as the font allows.
    int pages;
    // Rows moved on top of the pages. An empty selected list means the selection is not checked.
    int rows;
    std::vector<int> selected;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class LogViewKeys : public testing::TestWithParam<KeyCase> {};

// Every case starts with row 500 current and centred, so moves in both directions stay clear of
// the ends except where a case goes to them.
TEST_P(LogViewKeys, MoveTheCurrentRowAndKeepItInView)
{
    const KeyCase& c = GetParam();
    ShownLog log(1000);
    log.view.setCurrentIndex(log.Index(500));
    log.view.scrollTo(log.Index(500), QAbstractItemView::PositionAtCenter);
    log.view.setFocus();
    FinishTurn();
    for (const Key& key : c.keys)
        QTest::keyClick(&log.view, key.key, key.modifiers);

    // Whole rows per viewport, rounded down, taken as the PageUp and PageDown step.
    const int page = log.ViewportHeight() / log.view.RowHeight();
    // Example: End is 500 + 499 = 999. PageUpTwice is 500 - 2 * page, and the clamp keeps any
    // result within 0..999.
    const int row = std::clamp(500 + c.pages * page + c.rows, 0, 999);
    EXPECT_EQ(log.view.currentIndex(), log.Index(row));
    EXPECT_TRUE(log.view.viewport()->rect().contains(log.view.visualRect(log.Index(row))));
    // Page moves leave the selection unchecked, since how far a page moves is only known from the
    // font.
    if (!c.selected.empty()) {
        EXPECT_EQ(log.SelectedRows(), c.selected);
    }
    EXPECT_EQ(log.OnScreen(), log.Repainted());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LogViewKeys,
    testing::Values(KeyCase{"Down", {{Qt::Key_Down}}, 0, 1, {501}},
                    KeyCase{"DownThrice", {{Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Down}}, 0, 3, {503}},
                    KeyCase{"Up", {{Qt::Key_Up}}, 0, -1, {499}},
                    KeyCase{"End", {{Qt::Key_End}}, 0, 499, {999}},
                    KeyCase{"DownAtTheEnd", {{Qt::Key_End}, {Qt::Key_Down}}, 0, 499, {999}},
                    KeyCase{"Home", {{Qt::Key_Home}}, 0, -500, {0}},
                    KeyCase{"UpAtTheTop", {{Qt::Key_Home}, {Qt::Key_Up}}, 0, -500, {0}},
                    KeyCase{"PageDown", {{Qt::Key_PageDown}}, 1, 0, {}},
                    KeyCase{"PageUpTwice", {{Qt::Key_PageUp}, {Qt::Key_PageUp}}, -2, 0, {}},
                    KeyCase{"ShiftDownExtends", {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}},
                            0, 2, {500, 501, 502}},
                    KeyCase{"ShiftUpExtends", {{Qt::Key_Up, Qt::ShiftModifier}}, 0, -1, {499, 500}}),
    CaseName());

// With 100,000 rows the scroll range still equals the full pixel height of the rows. The page step
// equals one viewport height.
TEST(LogView, AHundredThousandRowsScrollAndPaint)
{
    ShownLog log(100'000);
    QScrollBar& bar = log.VerticalBar();
    EXPECT_EQ(bar.maximum() + bar.pageStep(), 100'000 * log.view.RowHeight());
    EXPECT_EQ(bar.pageStep(), log.ViewportHeight());

    const QColor base = log.view.palette().color(QPalette::Base);
    // Any pixel other than the Base colour counts as painted text.
    const auto paintsText = [&] {
        const QImage image = log.view.viewport()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != base)
                    return true;
        return false;
    };
    EXPECT_TRUE(paintsText());

    log.view.scrollToBottom();
    EXPECT_EQ(log.TextAt({1, log.ViewportHeight() - 1}), u"row 0"_qs);
    EXPECT_TRUE(paintsText());
}

// The horizontal range only grows from rows that have been painted. The 300-character row is
// appended at the bottom, out of sight, so the range stays 0 until the view scrolls to it.
TEST(LogView, HorizontalRangeGrowsWithTheWidestRowPainted)
{
    ShownLog log(500);
    log.model.InsertRow(log.model.RowCount(), std::string(300, 'W'));
    log.WaitForAnnouncement();
    (void)log.Repainted();
    EXPECT_EQ(log.view.horizontalScrollBar()->maximum(), 0) << "the wide row is out of sight";

    log.view.scrollToBottom();
    (void)log.Repainted();
    const int wide = log.view.fontMetrics().horizontalAdvance(QString(300, u'W'));
    EXPECT_GE(log.view.horizontalScrollBar()->maximum(), wide - log.view.viewport()->width());
    const int maximum = log.view.horizontalScrollBar()->maximum();
    // A row's rectangle spans the whole scrollable width: the range maximum plus the viewport.
    EXPECT_EQ(log.view.visualRect(log.Index(500)).width(), maximum + log.view.viewport()->width());

    // Right and Left scroll horizontally, and Left brings the view back to 0.
    QTest::keyClick(&log.view, Qt::Key_Right);
    EXPECT_GT(log.view.horizontalScrollBar()->value(), 0);
    QTest::keyClick(&log.view, Qt::Key_Left);
    EXPECT_EQ(log.view.horizontalScrollBar()->value(), 0);

    (void)log.OnScreen();
    log.view.horizontalScrollBar()->setValue(maximum);
    // Scrolled fully right, the row's rectangle starts at -maximum.
    EXPECT_EQ(log.view.visualRect(log.Index(500)).left(), -maximum);
    EXPECT_EQ(log.view.indexAt({1, log.ViewportHeight() - 1}), log.Index(500));
    EXPECT_EQ(log.OnScreen(), log.Repainted());
}

// A received datagram of the largest size UDP carries over IPv4, as the window logs it: over 200,000
// characters.
std::string FullSizeDatagramRow(int seed)
{
    // The seed shifts both the port and every byte value, so no two rows have the same text.
    std::string row = "--> 127.0.0.1:" + std::to_string(40000 + seed) + " -";
    // 65,507 bytes is the largest UDP payload over IPv4. Each byte adds a space and 1 to 3 decimal
    // digits.
    for (int i = 0; i < 65'507; ++i)
        row += ' ' + std::to_string((i + seed) % 256);
    return row;
}

// The share of the row's pixels in the selection colour.
double HighlightShare(LogView& view, int row)
{
    // The row's rectangle is far wider than the viewport, so it is clipped to the grabbed image
    // before pixels are counted. Only exact matches with the active Highlight colour count.
    const QImage image = view.viewport()->grab().toImage();
    const QRect rect = view.visualRect(view.model()->index(row, 0)).intersected(image.rect());
    const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    int highlighted = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            highlighted += image.pixelColor(x, y) == highlight ? 1 : 0;
    return static_cast<double>(highlighted) / (rect.width() * rect.height());
}

// A view of the same rows in a list model, which the view reads whole, paints the same at every place
// along the rows, also where the log's rows are read in more than one part.
TEST(LogView, AViewFullOfFullSizeDatagramsScrollsAcrossWholeRowsAndCopiesThemWhole)
{
    // Each of the 20 rows arrives at the top, so index i holds rows[19 - i].
    ShownLog log(0);
    std::vector<std::string> rows;
    for (int seed = 0; seed < 20; ++seed)
        rows.push_back(FullSizeDatagramRow(seed));
    log.AddTexts(rows);
    ASSERT_GT(log.Rows() * log.view.RowHeight(), log.ViewportHeight());

    QStringList texts;
    // Reversed, so the list model holds the rows in the log's display order.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        texts.append(QString::fromStdString(*row));
    QStringListModel whole(texts);
    LogView wholeView;
    wholeView.setModel(&whole);
    wholeView.resize(log.view.size());
    wholeView.show();
    // The horizontal range follows the rows once they are painted.
    for (LogView* view : {&log.view, &wholeView})
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->horizontalScrollBar()->isVisible(); }));

    const int maximum = log.view.horizontalScrollBar()->maximum();
    // Both views must reach the same horizontal range from the same texts.
    EXPECT_EQ(maximum, wholeView.horizontalScrollBar()->maximum());
    const int width = log.view.viewport()->width();
    // The range must cover at least nine tenths of the first row's measured width.
    EXPECT_GT(maximum + width, log.view.fontMetrics().horizontalAdvance(texts.first()) * 9 / 10);
    std::vector<int> offsets;
    // Across the first parts of the rows a viewport at a time, then further along.
    for (int offset = 0; offset < 12 * 1024 * log.view.fontMetrics().averageCharWidth(); offset += width - 1)
        offsets.push_back(offset);
    offsets.insert(offsets.end(), {maximum / 3, maximum / 2, maximum - width - 1, maximum - 1, maximum});
    const auto viewport = [](LogView& view) { return view.viewport()->grab().toImage(); };
    for (const int offset : offsets) {
        log.view.horizontalScrollBar()->setValue(offset);
        wholeView.horizontalScrollBar()->setValue(offset);
        ASSERT_EQ(viewport(log.view), viewport(wholeView)) << "at x " << offset;
    }

    log.view.horizontalScrollBar()->setValue(0);
    log.view.setFocus();
    log.Click(2);
    log.Click(3, Qt::ShiftModifier);
    EXPECT_EQ(log.OnScreen(), log.Repainted());
    // Scrolled back to x 0 with rows 2 and 3 selected, row 2 is mostly highlight, while row 4
    // shows none.
    EXPECT_GT(HighlightShare(log.view, 2), 0.5);
    EXPECT_EQ(HighlightShare(log.view, 4), 0.0);

    QGuiApplication::clipboard()->clear();
    Perform(EditCommand::Copy, &log.view);
    // Index 2 holds rows[17] and index 3 holds rows[16], copied whole and joined by a newline.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), rows[17] + '\n' + rows[16]);
}

// At the end of the horizontal range a row shows its last bytes, as a row of just them shows them.
// With whole-pixel advances the text lies on the same pixels in both, wherever it starts.
TEST(LogView, AtTheFarRightAFullSizeRowShowsItsLastBytes)
{
    ShownLog log(0);
    const std::string row = FullSizeDatagramRow(7);
    log.AddTexts({row});
    // The last 1000 characters alone, as a second view's only row.
    QStringListModel tail({QString::fromStdString(row.substr(row.size() - 1000))});
    LogView tailView;
    QFont font = log.view.font();
    font.setHintingPreference(QFont::PreferFullHinting);
    log.view.setFont(font);
    tailView.setFont(font);
    tailView.setModel(&tail);
    tailView.resize(log.view.size());
    tailView.show();
    for (LogView* view : {&log.view, &tailView}) {
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->horizontalScrollBar()->isVisible(); }));
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    }
    // The log scrolls over a million pixels to reach its row's end, while the tail view needs only
    // about 1000 characters' width.
    EXPECT_GT(log.view.horizontalScrollBar()->value(), 1'000'000);
    EXPECT_EQ(log.view.viewport()->grab().toImage(), tailView.viewport()->grab().toImage());
}

// What shows of rows read in parts, scrolled along, as a view that never painted them shows it.
QImage FreshViewOf(const LogView& shown)
{
    LogView view;
    // Without focus the fresh view draws no focus frame, so its pixels can match the shown view's.
    view.setFocusPolicy(Qt::NoFocus);
    view.setModel(shown.model());
    view.resize(shown.size());
    view.show();
    // The horizontal bar appears once the rows are painted and measured. Only then can its value
    // be copied.
    EXPECT_TRUE(QTest::qWaitFor([&view] { return view.horizontalScrollBar()->isVisible(); }));
    view.verticalScrollBar()->setValue(shown.verticalScrollBar()->value());
    view.horizontalScrollBar()->setValue(shown.horizontalScrollBar()->value());
    return view.viewport()->grab().toImage();
}

// Rows scrolled down before the arrival, the index the rows are inserted at, and how many arrive.
struct ArrivalCase {
    const char* name;
    int scrolledDown;
    int row;
    int count;
};

void PrintTo(const ArrivalCase& c, std::ostream* out)
{
    *out << c.name;
}

class LogViewLongRowsArriving : public testing::TestWithParam<ArrivalCase> {};

// A view keeps how it laid out the rows in view: rows arriving among them must not take another
// row's layout. Neighbouring rows are made of narrow and of wide characters.
TEST_P(LogViewLongRowsArriving, LeaveEveryRowShownAsItIs)
{
    const ArrivalCase& c = GetParam();
    ShownLog log(0);
    log.view.setFocusPolicy(Qt::NoFocus);
    // Row 3, for example, is "3", then 2111 'i' characters, then "3". Lengths differ by 37 per
    // row, and even rows use 'W' where odd rows use 'i'.
    const auto longRow = [](int row) {
        return std::to_string(row) + std::string(2000 + 37 * static_cast<std::size_t>(row), row % 2 == 0 ? 'W' : 'i') +
               std::to_string(row);
    };
    std::vector<std::string> texts;
    for (int row = 0; row < 40; ++row)
        texts.push_back(longRow(row));
    log.AddTexts(texts);
    log.VerticalBar().setValue(c.scrolledDown * log.view.RowHeight());
    (void)log.Repainted();
    log.view.horizontalScrollBar()->setValue(3000);
    ASSERT_EQ(log.view.horizontalScrollBar()->value(), 3000);
    (void)log.OnScreen();

    // All inserts go to the same index, so each new row pushes the one before it down, and the
    // inserted rows end in reverse order.
    for (int row = 0; row < c.count; ++row)
        log.model.InsertRow(static_cast<std::size_t>(c.row), longRow(100 + row));
    log.WaitForAnnouncement();
    EXPECT_EQ(log.OnScreen(), log.Repainted());
    // The shown view must also match a view that lays out the same rows from nothing.
    EXPECT_EQ(log.view.viewport()->grab().toImage(), FreshViewOf(log.view));
}

INSTANTIATE_TEST_SUITE_P(Arrivals, LogViewLongRowsArriving,
                         testing::Values(ArrivalCase{"OneAtTheTopWhileAtTheTop", 0, 0, 1},
                                         ArrivalCase{"SomeAtTheTopWhileScrolledDown", 10, 0, 3},
                                         ArrivalCase{"SomeInsideTheView", 10, 14, 3},
                                         ArrivalCase{"OneBelowTheView", 0, 39, 1}),
                         CaseName());

// The rows from the insertion down move, and what shows is what painting afresh gives.
TEST(LogView, AnInsertInsideTheViewMovesTheRowsBelowIt)
{
    // Clicking row 6 makes it current, so the test can watch the current row move down with its
    // text.
    ShownLog log(100);
    log.view.setFocus();
    log.Click(6);
    (void)log.OnScreen();

    log.model.InsertRow(4, "inserted");
    log.WaitForAnnouncement();

    // Index 4 now holds the inserted text, and index 5 holds what was index 4, "row 95".
    EXPECT_EQ(log.TextAt(log.EdgeOf(4)), u"inserted"_qs);
    EXPECT_EQ(log.TextAt(log.EdgeOf(5)), u"row 95"_qs);
    EXPECT_EQ(log.view.currentIndex(), log.Index(7));
    EXPECT_EQ(log.OnScreen(), log.Repainted());
}

// Doubling the point size makes rows taller. The range is recomputed as 1000 rows of the new
// height, and row 300 stays at the top.
TEST(LogView, ANewFontKeepsTheTopRowAndRescalesTheRange)
{
    ShownLog log(1000);
    log.view.scrollTo(log.Index(300), QAbstractItemView::PositionAtTop);
    const int oldHeight = log.view.RowHeight();

    QFont font = log.view.font();
    font.setPointSizeF(font.pointSizeF() * 2);
    log.view.setFont(font);

    EXPECT_GT(log.view.RowHeight(), oldHeight);
    EXPECT_EQ(log.VerticalBar().maximum() + log.VerticalBar().pageStep(), 1000 * log.view.RowHeight());
    EXPECT_EQ(log.view.indexAt({1, 0}), log.Index(300));
}

// A QStringListModel is used here, so the view is driven by a plain Qt model. With the view at the
// end, 150 rows are removed from the top. The range shrinks to 50 rows, and the view stays at the
// end, with index 49 at the bottom.
TEST(LogView, RemovedRowsShrinkTheRange)
{
    QStringListModel rows;
    rows.setStringList(QStringList(200, u"row"_qs));
    LogView view;
    view.setModel(&rows);
    view.resize(400, 300);
    view.show();
    FinishTurn();
    view.scrollToBottom();

    rows.removeRows(0, 150);
    QScrollBar& bar = *view.verticalScrollBar();
    EXPECT_EQ(bar.maximum() + bar.pageStep(), 50 * view.RowHeight());
    EXPECT_EQ(view.indexAt({1, view.viewport()->height() - 1}), rows.index(49));
}

// The bar takes its place beside the rows once they outgrow the view, and gives it back when they fit.
TEST(LogView, TheVerticalBarShowsWhileTheRowsOutgrowTheView)
{
    QStringListModel rows;
    LogView view;
    view.setModel(&rows);
    view.resize(400, 300);
    view.show();
    FinishTurn();
    // Measured while the model is empty, so the viewport's width excludes any scroll bar.
    const int fullWidth = view.viewport()->width();
    ASSERT_FALSE(view.verticalScrollBar()->isVisible());

    rows.setStringList(QStringList(100, u"row"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.verticalScrollBar()->isVisible(); }));
    EXPECT_LT(view.viewport()->width(), fullWidth);

    // One row is left, which fits, so the bar must hide again.
    rows.removeRows(0, 99);
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.verticalScrollBar()->isVisible(); }));
    EXPECT_EQ(view.viewport()->width(), fullWidth);
}

// setStringList resets the model. The view must forget the widths it measured and its scroll
// positions instead of carrying them over to the new rows.
TEST(LogView, AResetModelStartsAfresh)
{
    QStringListModel rows;
    rows.setStringList(QStringList(200, QString(300, u'W')));
    LogView view;
    view.setModel(&rows);
    view.resize(400, 300);
    view.show();
    FinishTurn();
    (void)view.grab();
    ASSERT_GT(view.horizontalScrollBar()->maximum(), 0);

    rows.setStringList({u"a"_qs, u"b"_qs});
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.indexAt({1, view.RowHeight()}), rows.index(1));
}

} // namespace

// The name of one direction case and the text typed before the address.
struct DirectionCase {
    const char* name;
    // What the operator typed before the address.
    const char16_t* typed;
};

void PrintTo(const DirectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class LogViewDirection : public testing::TestWithParam<DirectionCase> {};

// The view's only row, in a font with whole-pixel advances, so that glyphs look the same wherever
// they start along the row.
QImage OnlyRowOf(LogView& view, QAbstractItemModel& model)
{
    QFont font = view.font();
    font.setHintingPreference(QFont::PreferFullHinting);
    view.setFont(font);
    view.setFocusPolicy(Qt::NoFocus);
    view.setModel(&model);
    // Sized to the text's width plus 200 pixels, so the whole row shows without horizontal
    // scrolling.
    view.resize(view.fontMetrics().horizontalAdvance(model.index(0, 0).data().toString()) + 200, 100);
    view.show();
    FinishTurn();
    const QImage viewport = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cropped to the row's rectangle, clipped to what the viewport shows.
    return viewport.copy(view.visualRect(model.index(0, 0)).intersected(viewport.rect()));
}

// Where the pattern shows along the image, at the same height, or -1.
int FindAlong(const QImage& image, const QImage& pattern)
{
    // Slides the pattern along the top of the image one pixel at a time and returns the first
    // exact match.
    for (int x = 0; x + pattern.width() <= image.width(); ++x)
        if (image.copy(x, 0, pattern.width(), pattern.height()) == pattern)
            return x;
    return -1;
}

// The columns holding the text: from the first pixel unlike the row's background to the last.
QImage TextOf(const QImage& row)
{
    // Takes the top-left pixel as the background.
    const QRgb background = row.pixel(0, 0);
    int left = row.width();
    int right = -1;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            if (row.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return row.copy(left, 0, right - left + 1, row.height());
}

// Whatever was typed into the address, the frame's bytes read from left to right in their order, as
// they show on a row of their own, and copying gives the row as it was logged.
TEST_P(LogViewDirection, KeepsTheBytesInOrderAfterWhatWasTyped)
{
    // The bytes, led by " - ", drawn alone give the reference image of their correct left-to-right
    // order.
    const QString bytes =
        u" - 254 0 125 125 125 125 125 125 125 125 125 125 125 125 0 0 0 0 0 0 0 0 0 0 0 0 11 12 255"_qs;
    // The logged row: the arrow, the typed text, the address and then the bytes.
    const QString row = u"--> "_qs + QString::fromUtf16(GetParam().typed) + u"10.10.0.3:1001"_qs + bytes;
    QStringListModel alone({bytes});
    LogView aloneView;
    // The alone view's image is trimmed to the text's columns, so it can be found anywhere along
    // the log's row.
    const QImage inOrder = TextOf(OnlyRowOf(aloneView, alone));

    ShownLog log(0);
    log.AddTexts({row.toStdString()});
    const QImage shown = OnlyRowOf(log.view, log.model);
    const int at = FindAlong(shown, inOrder);
    // The bytes must appear as one run in order and past the first tenth of the row, after the
    // arrow and address, rather than reordered or moved to the start.
    EXPECT_GT(at, shown.width() / 10) << "the bytes do not show in their order after the address";

    // Copying must give the row unchanged, with any direction controls still in it.
    Perform(EditCommand::SelectAll, &log.view);
    Perform(EditCommand::Copy, &log.view);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), row);
}

// Each case puts explicit direction controls or right-to-left letters before the address, any of
// which could reorder what follows if left to take effect.
INSTANTIATE_TEST_SUITE_P(
    Typed, LogViewDirection,
    testing::Values(DirectionCase{"Nothing", u""}, DirectionCase{"RightToLeftOverride", u"\u202E"},
                    DirectionCase{"RightToLeftEmbedding", u"\u202B"}, DirectionCase{"RightToLeftIsolate", u"\u2067"},
                    DirectionCase{"FirstStrongIsolate", u"\u2068\u05D0"}, DirectionCase{"RightToLeftMark", u"\u200F"},
                    DirectionCase{"ArabicLetterMark", u"\u061C"},
                    DirectionCase{"OverrideEndedThenRightToLeft", u"\u202D\u202C\u202E"},
                    DirectionCase{"HebrewName", u"\u05E9\u05DC\u05D5\u05DD."},
                    DirectionCase{"ArabicName", u"\u0645\u0631\u062D\u0628\u0627."}),
    CaseName());
