/*
 * Checks how a window opened from a stored property list lays out its content area and controls
 * under an optional menu bar. OpenTestWindow takes a callback that sets the bar and adds controls,
 * each placed at a stored rectangle with lock letters. Resizes come either from the program
 * through SetWidth and SetHeight, or from the operator resizing the top widget, whose size
 * includes the bar. The tests check size limits, which control edges follow the content area,
 * extreme stored coordinates, fixed-size windows, one bar shared by two windows, hiding the bar,
 * back colour, hidden windows, and closing the last window.
 */
#include "TestWindow.h"

#include "platform/widgets/Label.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/TextField.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <limits>

#include <gtest/gtest.h>

using namespace platform;

namespace {

Ref<MenuItem> NewMenuItem(const std::string& name, const std::string& text)
{
    // The item is created through its class record and Constructor runs before name and text are
    // set.
    auto item = RuntimeCheckCast<MenuItem>(RuntimeNewObject(MenuItem::Record()));
    item->Constructor();
    item->SetName(name);
    item->SetText(text);
    return item;
}

// A bar with a File and an Edit menu, one item each.
Ref<MenuBar> NewMenuBar()
{
    auto bar = RuntimeCheckCast<MenuBar>(RuntimeNewObject(MenuBar::Record()));
    for (const std::string name : {"File", "Edit"}) {
        // The & before each name marks the menu's mnemonic letter in Qt text; the names come out
        // as FileMenu/FileItem and EditMenu/EditItem.
        const Ref<MenuItem> menu = NewMenuItem(name + "Menu", "&" + name);
        menu->Append(NewMenuItem(name + "Item", "Item"));
        bar->Append(menu);
    }
    return bar;
}

QWidget& WidgetOf(const Window& window, const std::string& name)
{
    // The search runs under the content area, so geometry read from the result is relative to it.
    // A missing name throws instead of handing back null.
    auto* widget = window.ContentArea()->findChild<QWidget*>(QString::fromStdString(name));
    if (!widget)
        throw std::runtime_error("no widget named " + name);
    return *widget;
}

std::int32_t IntegerProperty(const Object& object, std::string_view name)
{
    // std::get throws std::bad_variant_access if the property does not hold an int32.
    return std::get<std::int32_t>(object.classRecord().FindProperty(name)->get(object));
}

int MenuBarHeight(const Window& window)
{
    // The top widget's height minus the content area's is the bar's share; operator resizes add it
    // back.
    return window.Widget()->height() - window.ContentArea()->height();
}

// The debugger's layout in miniature: a caption and a field locked left and top, a button, and a
// log locked on all four sides, in the window as stored, under a menu bar.
Ref<TestWindow> OpenDesignedWindow(const Ref<MenuBar>& bar = NewMenuBar())
{
    // The bar is captured by value so the callback still has it when it runs. The default argument
    // makes a new bar per call unless a test passes one to share.
    return OpenTestWindow(DesignedWindowList(), [bar](TestWindow& window) {
        window.SetMenuBar(bar);
        AddControl<Label>(window, "Label1", Placed("Label1", 20, 14, 72, 20).Take());
        AddControl<TextField>(window, "TextField1", Placed("TextField1", 104, 14, 170, 22).Take());
        AddControl<PushButton>(window, "PushButton1", Placed("PushButton1", 427, 371, 91, 20).Take());
        AddControl<TextField>(window, "Log", Placed("Log", 20, 402, 760, 135, "LTRB").Take());
    });
}

// The same rectangles as given to Placed above, relative to the content area; tests compare
// against this list.
const std::vector<std::pair<std::string, QRect>> designedGeometry{{"Label1", {20, 14, 72, 20}},
                                                                  {"TextField1", {104, 14, 170, 22}},
                                                                  {"PushButton1", {427, 371, 91, 20}},
                                                                  {"Log", {20, 402, 760, 135}}};

} // namespace

TEST(WindowLayout, StoredDesignOpensExactlyInTheContentAreaBelowTheMenuBar)
{
    const Ref<TestWindow> window = OpenDesignedWindow();
    QWidget& top = *window->Widget();
    // Looked up under the top widget, because the bar sits outside the content area.
    const int menuBarHeight = top.findChild<QMenuBar*>()->height();

    ASSERT_TRUE(top.isVisible());
    EXPECT_GT(menuBarHeight, 0);
    // The content area starts just below the bar and keeps the stored 800 by 552.
    EXPECT_EQ(window->ContentArea()->geometry(), QRect(0, menuBarHeight, 800, 552));
    EXPECT_EQ(window->Width(), 800);
    EXPECT_EQ(window->Height(), 552);
    EXPECT_EQ(top.windowTitle(), "VelkantorDebugger");
    for (const auto& [name, rect] : designedGeometry) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WidgetOf(*window, name).geometry(), rect);
        // Mapped to the top widget, each control moves down by exactly the bar's height.
        EXPECT_EQ(WidgetOf(*window, name).mapTo(&top, QPoint(0, 0)), QPoint(rect.left(), rect.top() + menuBarHeight));
    }
    // Limits apply to the top widget, so heights include the bar; both height limits are 552, so
    // the height cannot change.
    EXPECT_EQ(top.minimumSize(), QSize(538, 552 + menuBarHeight));
    EXPECT_EQ(top.maximumSize(), QSize(1200, 552 + menuBarHeight));
}

struct ResizeCase {
    std::string name;
    QSize requested;
    QSize expected;
};

// gtest calls PrintTo to show a parameter in messages; printing only the name keeps them short.
void PrintTo(const ResizeCase& row, std::ostream* out)
{
    *out << row.name;
}

// Each size runs twice, once resized by the program and once by the operator.
class WindowResize : public testing::TestWithParam<std::tuple<ResizeCase, bool>> {};

TEST_P(WindowResize, StaysWithinTheLimitsAndOnlyTheLogWidens)
{
    const auto& [resize, byOperator] = GetParam();
    const Ref<TestWindow> window = OpenDesignedWindow();

    if (byOperator) {
        // An operator resizes the whole top widget, so the bar's height is added to keep the
        // requested content size.
        window->Widget()->resize(resize.requested.width(), resize.requested.height() + MenuBarHeight(*window));
    } else {
        window->SetWidth(resize.requested.width());
        window->SetHeight(resize.requested.height());
    }

    EXPECT_EQ(window->ContentArea()->size(), resize.expected);
    EXPECT_EQ(window->Width(), resize.expected.width());
    EXPECT_EQ(window->Height(), resize.expected.height());
    // Only the Log is locked on the right as well as the left, so it alone changes width. For
    // example, Wider gives dx 200 and a 960-wide Log, while BelowTheMinimum clamps to 538, giving
    // dx -262 and a Log 498 wide.
    const int dx = resize.expected.width() - 800;
    // Each pair is copied, so widening the Log's copy leaves designedGeometry intact for later
    // cases.
    for (auto [name, rect] : designedGeometry) {
        SCOPED_TRACE(name);
        if (name == "Log")
            rect.setWidth(rect.width() + dx);
        EXPECT_EQ(WidgetOf(*window, name).geometry(), rect);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowResize,
    testing::Combine(testing::Values(ResizeCase{"Wider", {1000, 700}, {1000, 552}},
                                     ResizeCase{"Narrower", {600, 552}, {600, 552}},
                                     ResizeCase{"BelowTheMinimum", {100, 100}, {538, 552}},
                                     ResizeCase{"BeyondTheMaximum", {5000, 5000}, {1200, 552}}),
                     testing::Bool()),
    [](const auto& row) {
        // Produces names such as WiderByTheOperator.
        return std::get<0>(row.param).name + (std::get<1>(row.param) ? "ByTheOperator" : "ByTheProgram");
    });

struct AnchorCase {
    std::string name;
    std::string locks;
    QRect expected;
};

void PrintTo(const AnchorCase& row, std::ostream* out)
{
    *out << row.name;
}

class Anchoring : public testing::TestWithParam<AnchorCase> {};

TEST_P(Anchoring, LocksDecideWhatFollowsTheContentArea)
{
    // Wide limits, so the resize to 1000 by 600 is not clamped.
    const std::string list = PropertyListWriter()
                                 .Integer("Width", 800)
                                 .Integer("Height", 552)
                                 .Integer("MinWidth", 200)
                                 .Integer("MinHeight", 200)
                                 .Integer("MaxWidth", 2000)
                                 .Integer("MaxHeight", 2000)
                                 .Take();
    Ref<Label> label;
    const Ref<TestWindow> window = OpenTestWindow(list, [&](TestWindow& opening) {
        opening.SetMenuBar(NewMenuBar());
        label = AddControl<Label>(opening, "Anchored", Placed("Anchored", 100, 100, 200, 50, GetParam().locks).Take());
    });
    // Before any resize, every lock leaves the label at its stored place.
    ASSERT_EQ(label->Widget()->geometry(), QRect(100, 100, 200, 50));

    // The content grows by 200 wide and 48 high. A right lock moves the left edge by 200 and a
    // bottom lock moves the top by 48; a side locked together with its opposite stretches instead,
    // so LTRB gives 400 by 98.
    window->SetWidth(1000);
    window->SetHeight(600);
    ASSERT_EQ(window->ContentArea()->size(), QSize(1000, 600));

    const QRect& expected = GetParam().expected;
    EXPECT_EQ(label->Widget()->geometry(), expected);
    // The control's own properties must track its widget's geometry.
    EXPECT_EQ(IntegerProperty(*label, "Left"), expected.left());
    EXPECT_EQ(IntegerProperty(*label, "Top"), expected.top());
    EXPECT_EQ(IntegerProperty(*label, "Width"), expected.width());
    EXPECT_EQ(IntegerProperty(*label, "Height"), expected.height());

    // Shrinking back by the operator must restore the stored place exactly.
    window->Widget()->resize(800, 552 + MenuBarHeight(*window));
    EXPECT_EQ(label->Widget()->geometry(), QRect(100, 100, 200, 50));
}

INSTANTIATE_TEST_SUITE_P(Locks, Anchoring,
                         testing::Values(AnchorCase{"LeftAndTop", "LT", {100, 100, 200, 50}},
                                         AnchorCase{"AllFourSides", "LTRB", {100, 100, 400, 98}},
                                         AnchorCase{"RightAndTop", "TR", {300, 100, 200, 50}},
                                         AnchorCase{"LeftAndBottom", "LB", {100, 148, 200, 50}},
                                         AnchorCase{"RightAndBottom", "RB", {300, 148, 200, 50}},
                                         AnchorCase{"None", "", {100, 100, 200, 50}}),
                         [](const auto& row) { return row.param.name; });

// Not a QRect: its right edge would overflow.
struct StoredPlace {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

// shown is the widget's geometry; leftAfter and widthAfter are the Left and Width properties.
struct FarCase {
    std::string name;
    StoredPlace stored;
    std::string locks;
    QRect shown;
    // Left and Width once the content area is 200 wider.
    std::int32_t leftAfter;
    std::int32_t widthAfter;
};

void PrintTo(const FarCase& row, std::ostream* out)
{
    *out << row.name;
}

class FarPlacement : public testing::TestWithParam<FarCase> {};

// A stored list may place a control anywhere an Integer reaches: its widget goes as far as a widget
// can, and following the content area never wraps an edge around.
TEST_P(FarPlacement, WidgetGoesAsFarAsItCanAndEdgesStopAtTheEndsOfAnInteger)
{
    const FarCase& row = GetParam();
    const StoredPlace& stored = row.stored;
    Ref<Label> label;
    const Ref<TestWindow> window = OpenTestWindow(DesignedWindowList(), [&](TestWindow& opening) {
        label = AddControl<Label>(
            opening, "Far", Placed("Far", stored.left, stored.top, stored.width, stored.height, row.locks).Take());
    });
    // A widget cannot go past QWIDGETSIZE_MAX, so the shown values clamp there and negative sizes
    // show as 0.
    EXPECT_EQ(label->Widget()->geometry(), row.shown);

    // Growing from 800 to 1000 would push LTRB's width and TR's left past IntegerMax, so both stop
    // there; LT moves nothing.
    window->SetWidth(1000);
    ASSERT_EQ(window->ContentArea()->width(), 1000);
    EXPECT_EQ(IntegerProperty(*label, "Left"), row.leftAfter);
    EXPECT_EQ(IntegerProperty(*label, "Width"), row.widthAfter);
}

constexpr std::int32_t IntegerMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntegerMin = std::numeric_limits<std::int32_t>::min();
constexpr int WidgetMax = QWIDGETSIZE_MAX;

INSTANTIATE_TEST_SUITE_P(
    Extremes, FarPlacement,
    testing::Values(FarCase{"WidestLockedOnAllSides", {IntegerMax, IntegerMax, IntegerMax, IntegerMax}, "LTRB",
                            {WidgetMax, WidgetMax, WidgetMax, WidgetMax}, IntegerMax, IntegerMax},
                    FarCase{"RightmostLockedRight", {IntegerMax, 0, 100, 20}, "TR", {WidgetMax, 0, 100, 20}, IntegerMax, 100},
                    FarCase{"LeftmostWithNegativeSize", {IntegerMin, IntegerMin, -5, IntegerMin}, "LT",
                            {-WidgetMax, -WidgetMax, 0, 0}, IntegerMin, -5}),
    [](const auto& row) { return row.param.name; });

TEST(WindowLayout, WindowThatIsNotResizeableKeepsItsSize)
{
    const std::string list = PropertyListWriter()
                                 .Integer("Width", 500)
                                 .Integer("Height", 300)
                                 .Boolean("Resizeable", false)
                                 .Boolean("MaximizeButton", true)
                                 .Take();
    const Ref<TestWindow> window = OpenTestWindow(list);
    QWidget& top = *window->Widget();

    EXPECT_EQ(top.minimumSize(), QSize(500, 300));
    EXPECT_EQ(top.maximumSize(), QSize(500, 300));
    EXPECT_FALSE(top.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Resizing past the fixed limits leaves the content area and Width unchanged.
    top.resize(900, 900);
    EXPECT_EQ(window->ContentArea()->size(), QSize(500, 300));
    EXPECT_EQ(window->Width(), 500);
}

TEST(WindowLayout, OneMenuBarShowsItsMenusInEveryWindowThatSetsIt)
{
    const Ref<MenuBar> bar = NewMenuBar();
    const Ref<TestWindow> first = OpenDesignedWindow(bar);
    const Ref<TestWindow> second = OpenDesignedWindow(bar);

    // Both windows must show the very same QAction objects, so the bar's items are shared, not
    // copied per window.
    const QList<QAction*> menus{bar->Item(0)->Action(), bar->Item(1)->Action()};
    for (const Ref<TestWindow>& window : {first, second}) {
        const auto* menuBar = window->Widget()->findChild<QMenuBar*>();
        ASSERT_NE(menuBar, nullptr);
        EXPECT_TRUE(menuBar->isVisible());
        EXPECT_EQ(menuBar->actions(), menus);
        EXPECT_EQ(menuBar->actions()[1]->menu()->actions(), QList<QAction*>{bar->Item(1)->Item(0)->Action()});
    }
    EXPECT_EQ(first->MenuBar(), bar);
}

TEST(WindowLayout, HiddenMenuBarGivesTheContentAreaTheTopOfTheWindow)
{
    const Ref<TestWindow> window = OpenDesignedWindow();
    // Hiding the bar gives its height back: the content moves to the top, and the top widget
    // shrinks to 800 by 552 while controls keep their places.
    _SetProperties(window, PropertyListWriter().Boolean("MenuBarVisible", false).Take());

    EXPECT_FALSE(window->Widget()->findChild<QMenuBar*>()->isVisible());
    EXPECT_EQ(window->ContentArea()->geometry(), QRect(0, 0, 800, 552));
    EXPECT_EQ(window->Widget()->size(), QSize(800, 552));
    EXPECT_EQ(WidgetOf(*window, "Log").geometry(), QRect(20, 402, 760, 135));
}

TEST(WindowLayout, BackColourFillsTheContentAreaOnlyWhenTheWindowHasOne)
{
    const Ref<TestWindow> window = OpenTestWindow(
        PropertyListWriter().Boolean("HasBackColor", true).Color("BackColor", 0x00123456).Take());
    QWidget& content = *window->ContentArea();
    EXPECT_TRUE(content.autoFillBackground());
    // The colour is read as 0xRRGGBB, so 0x00123456 fills with red 0x12, green 0x34 and blue 0x56.
    EXPECT_EQ(content.palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));

    // Turning HasBackColor off stops the fill on the same open window.
    _SetProperties(window, PropertyListWriter().Boolean("HasBackColor", false).Take());
    EXPECT_FALSE(content.autoFillBackground());
}

TEST(WindowLayout, WindowThatIsNotVisibleStaysHiddenUntilShown)
{
    Ref<Label> label;
    const Ref<TestWindow> window =
        OpenTestWindow(PropertyListWriter().Boolean("Visible", false).Take(), [&](TestWindow& opening) {
            label = AddControl<Label>(opening, "Anchored", Placed("Anchored", 10, 10, 100, 20, "LTRB").Take());
        });
    EXPECT_FALSE(window->Widget()->isVisible());

    // Resizing while hidden still moves anchored controls: the LTRB label grows with the content
    // area to 200 wide.
    window->SetWidth(700);
    _SetProperties(window, PropertyListWriter().Boolean("Visible", true).Take());

    EXPECT_TRUE(window->Widget()->isVisible());
    EXPECT_EQ(window->ContentArea()->width(), 700);
    EXPECT_EQ(label->Widget()->geometry(), QRect(10, 10, 200, 20));
}

TEST(WindowLayout, ClosingTheLastWindowEndsTheRun)
{
    // Closes windows left by earlier tests, so this one is the last.
    QApplication::closeAllWindows();
    const Ref<TestWindow> window = OpenDesignedWindow();
    // The close is queued to run once exec's loop starts; exec returns 0 only if closing this last
    // window ends the run.
    QTimer::singleShot(0, window->Widget(), [&window] { window->Widget()->close(); });
    // Only there so that a failure ends instead of hanging.
    QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(2); });

    EXPECT_EQ(QApplication::exec(), 0);
}
