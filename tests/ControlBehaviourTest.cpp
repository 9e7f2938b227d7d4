/*
 * Drives real widgets in a TestWindow to check control behaviour: Return and Escape pressing the
 * default and cancel buttons, tab order, popup menu rows and selection, reporting of handlers that
 * throw, refusal of UI calls from other threads, control construction and naming, and text fields
 * that keep one line. HookAction and HookChange bind the window's Pressed and Changed methods to a
 * control's events. Tests then compare window->events with the entries expected, such as "Action
 * Send" or "Change 9". Controls are looked up by widget object name through WidgetOf.
 */
#include "TestWindow.h"

#include "platform/object/Delegate.h"
#include "platform/object/FailureReport.h"
#include "platform/object/Text.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

namespace {

// The delegate needs a Ref to the window, taken from shared_from_this, so the window must already
// be owned by a shared pointer, as OpenTestWindow's result is.
void HookAction(TestWindow& window, const Ref<PushButton>& button)
{
    button->AddEventHandler(
        PushButton::ActionEvent,
        RuntimeCreateDelegate(&TestWindow::Pressed, std::static_pointer_cast<TestWindow>(window.shared_from_this()),
                              "( PushButton )", 1));
}

// Per the expectations below, each entry is "Change " followed by the list index after the change.
void HookChange(TestWindow& window, const Ref<PopupMenu>& popup)
{
    popup->AddEventHandler(
        PopupMenu::ChangeEvent,
        RuntimeCreateDelegate(&TestWindow::Changed, std::static_pointer_cast<TestWindow>(window.shared_from_this()),
                              "( PopupMenu )", 1));
}

// findChild searches all descendants of the content area. A missing name throws, so the test fails
// instead of dereferencing nil.
QWidget& WidgetOf(const Window& window, const std::string& name)
{
    auto* widget = window.ContentArea()->findChild<QWidget*>(QString::fromStdString(name));
    if (!widget)
        throw std::runtime_error("no widget named " + name);
    return *widget;
}

// A field, a selector, a default "Send" button, a "Cancel" button and a plain "Other" button.
Ref<TestWindow> OpenFormWindow(bool sendEnabled = true)
{
    return OpenTestWindow(DesignedWindowList(), [sendEnabled](TestWindow& window) {
        // The last number is the tab index, which the tab order test below relies on.
        AddControl<TextField>(window, "TextField1", Placed("TextField1", 104, 14, 170, 22, "LT", 0).Take());
        AddControl<PopupMenu>(window, "PopupMenu1", Placed("PopupMenu1", 104, 46, 80, 20, "LT", 1).Take());
        // Send is the default button; its Enabled flag comes from the test row, so one case can
        // check a disabled default.
        HookAction(window, AddControl<PushButton>(window, "Send",
                                                  Placed("Send", 427, 371, 91, 20, "LT", 2)
                                                      .String("Caption", "Send")
                                                      .Boolean("Default", true)
                                                      .Boolean("Enabled", sendEnabled)
                                                      .Take()));
        HookAction(window, AddControl<PushButton>(
                               window, "Cancel",
                               Placed("Cancel", 327, 371, 91, 20, "LT", 3).Boolean("Cancel", true).Take()));
        HookAction(window,
                   AddControl<PushButton>(window, "Other", Placed("Other", 227, 371, 91, 20, "LT", 4).Take()));
    });
}

// An empty focused name sends the key to the window's own widget; events holds the entries the key
// should produce.
struct KeyCase {
    std::string name;
    std::string focused;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool sendEnabled;
    std::vector<std::string> events;
};

void PrintTo(const KeyCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, PressTheDefaultOrCancelButtonOnce)
{
    const KeyCase& row = GetParam();
    const Ref<TestWindow> window = OpenFormWindow(row.sendEnabled);
    QWidget& target = row.focused.empty() ? *window->Widget() : WidgetOf(*window, row.focused);

    QTest::keyClick(&target, row.key, row.modifiers);

    EXPECT_EQ(window->events, row.events);
}

// Return or keypad Enter presses the default button exactly once, wherever focus is, even on the
// plain Other button. Control+Return and a disabled default press nothing, Escape presses Cancel,
// and an ordinary key presses nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    testing::Values(KeyCase{"ReturnInTextField", "TextField1", Qt::Key_Return, Qt::NoModifier, true, {"Action Send"}},
                    KeyCase{"EnterInTextField", "TextField1", Qt::Key_Enter, Qt::KeypadModifier, true,
                            {"Action Send"}},
                    KeyCase{"ReturnInPopupMenu", "PopupMenu1", Qt::Key_Return, Qt::NoModifier, true, {"Action Send"}},
                    KeyCase{"ReturnOnTheDefaultButton", "Send", Qt::Key_Return, Qt::NoModifier, true,
                            {"Action Send"}},
                    KeyCase{"ReturnOnAnotherButton", "Other", Qt::Key_Return, Qt::NoModifier, true, {"Action Send"}},
                    KeyCase{"ReturnToTheWindow", "", Qt::Key_Return, Qt::NoModifier, true, {"Action Send"}},
                    KeyCase{"ControlReturn", "TextField1", Qt::Key_Return, Qt::ControlModifier, true, {}},
                    KeyCase{"ReturnWithTheDefaultButtonDisabled", "TextField1", Qt::Key_Return, Qt::NoModifier,
                            false, {}},
                    KeyCase{"EscapeInTextField", "TextField1", Qt::Key_Escape, Qt::NoModifier, true,
                            {"Action Cancel"}},
                    KeyCase{"OtherKey", "TextField1", Qt::Key_A, Qt::NoModifier, true, {}}),
    [](const auto& row) { return row.param.name; });

// A mouse click presses the clicked button itself, not the default, in the order clicked.
TEST(WindowKeys, ClickRaisesActionOnTheButtonClicked)
{
    const Ref<TestWindow> window = OpenFormWindow();
    QTest::mouseClick(&WidgetOf(*window, "Other"), Qt::LeftButton);
    QTest::mouseClick(&WidgetOf(*window, "Send"), Qt::LeftButton);
    EXPECT_EQ(window->events, (std::vector<std::string>{"Action Other", "Action Send"}));
}

TEST(TabOrder, FollowsTabIndexAndLeavesOutControlsThatAreNoTabStop)
{
    const Ref<TestWindow> window = OpenTestWindow(DesignedWindowList(), [](TestWindow& opening) {
        // Made out of tab order, as the debugger's selectors are.
        AddControl<TextField>(opening, "Third", Placed("Third", 10, 10, 80, 22, "LT", 2).Take());
        // Caption is a label and Skipped opts out of tab stops, so neither appears in the expected
        // order, even though Caption shares tab index 1 with Second.
        AddControl<PopupMenu>(opening, "First", Placed("First", 10, 40, 80, 22, "LT", 0).Take());
        AddControl<Label>(opening, "Caption", Placed("Caption", 10, 70, 80, 22, "LT", 1).Take());
        AddControl<PushButton>(opening, "Skipped",
                               Placed("Skipped", 10, 100, 80, 22, "LT", 3).Boolean("TabStop", false).Take());
        AddControl<TextField>(opening, "Second", Placed("Second", 10, 130, 80, 22, "LT", 1).Take());
        AddControl<PushButton>(opening, "Fourth", Placed("Fourth", 10, 160, 80, 22, "LT", 4).Take());
    });
    // Keyboard focus and Tab handling work only in an active window, so the test waits for
    // activation before moving focus.
    window->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    WidgetOf(*window, "First").setFocus();

    std::vector<QString> order;
    // Records the focused name, then tabs, four times. The fourth Tab leaves Fourth and must wrap
    // back to First.
    for (int i = 0; i < 4; ++i) {
        order.push_back(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    EXPECT_EQ(order, (std::vector<QString>{"First", "Second", "Third", "Fourth"}));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "First");
    // With TabStop off, the widget can still take focus by a click but not by Tab.
    EXPECT_EQ(WidgetOf(*window, "Skipped").focusPolicy(), Qt::ClickFocus);
}

class PopupMenuRows : public testing::Test {
protected:
    // Index 3 makes the widget's object name "PopupMenu1_3", the name the line after looks up. The
    // menu gets 256 rows whose texts are their numbers.
    void SetUp() override
    {
        window = OpenTestWindow(DesignedWindowList(), [this](TestWindow& opening) {
            popup = AddControl<PopupMenu>(opening, "PopupMenu1",
                                          Placed("PopupMenu1", 104, 46, 80, 20).Integer("Index", 3).Take());
        });
        comboBox = &dynamic_cast<QComboBox&>(WidgetOf(*window, "PopupMenu1_3"));
        for (int row = 0; row < 256; ++row)
            popup->AddRow(Str(row));
        // The operator meets the rows once the event loop has turned.
        QTest::qWait(0);
    }

    Ref<TestWindow> window;
    Ref<PopupMenu> popup;
    QComboBox* comboBox = nullptr;
};

TEST_F(PopupMenuRows, HoldsEveryRowInOrderAndSelectsByRowNumber)
{
    EXPECT_EQ(comboBox->count(), 256);
    ASSERT_EQ(popup->RowCount(), 256);
    for (int row = 0; row < 256; ++row)
        ASSERT_EQ(popup->List(row), Str(row));
    // The menu selects its first row once rows are added, so the index starts at 0.
    EXPECT_EQ(popup->ListIndex(), 0);

    popup->SetListIndex(254);
    EXPECT_EQ(comboBox->currentText(), "254");
    popup->SetListIndex(255);
    EXPECT_EQ(popup->ListIndex(), 255);
    // -1 is accepted and clears the selection in the combo box as well.
    popup->SetListIndex(-1);
    EXPECT_EQ(popup->ListIndex(), -1);
    EXPECT_EQ(comboBox->currentIndex(), -1);
}

// Menus given equal rows share them until one of them changes.
TEST(PopupMenuEqualRows, EachMenuKeepsItsOwnRowsWhileAnotherChanges)
{
    Ref<PopupMenu> first;
    Ref<PopupMenu> second;
    Ref<PopupMenu> third;
    const Ref<TestWindow> window = OpenTestWindow(DesignedWindowList(), [&](TestWindow& opening) {
        first = AddControl<PopupMenu>(opening, "First", Placed("First", 10, 10, 80, 22).Take());
        second = AddControl<PopupMenu>(opening, "Second", Placed("Second", 10, 40, 80, 22).Take());
        third = AddControl<PopupMenu>(opening, "Third", Placed("Third", 10, 70, 80, 22).Take());
    });
    const auto rowsOf = [](const PopupMenu& popup) {
        std::vector<std::string> rows;
        for (std::int32_t row = 0; row < popup.RowCount(); ++row)
            rows.push_back(popup.List(row));
        return rows;
    };
    // First and second get equal rows, while third differs only in its last row; each later change
    // must stay within its own menu.
    for (const Ref<PopupMenu>& popup : {first, second})
        for (const char* row : {"a", "\xc3\xa9", "c"})
            popup->AddRow(row);
    for (const char* row : {"a", "\xc3\xa9", "x"})
        third->AddRow(row);
    ASSERT_EQ(rowsOf(*first), (std::vector<std::string>{"a", "\xc3\xa9", "c"}));

    first->AddRow("d");
    // Changing second's selection must not touch its rows or first's selection.
    second->SetListIndex(2);
    third->DeleteAllRows();
    third->AddRow("z");

    EXPECT_EQ(rowsOf(*first), (std::vector<std::string>{"a", "\xc3\xa9", "c", "d"}));
    EXPECT_EQ(rowsOf(*second), (std::vector<std::string>{"a", "\xc3\xa9", "c"}));
    EXPECT_EQ(second->ListIndex(), 2);
    EXPECT_EQ(first->ListIndex(), 0);
    EXPECT_EQ(rowsOf(*third), (std::vector<std::string>{"z"}));
}

// Reuses the 256-row fixture, adding one out-of-range index per case.
class PopupMenuRowsOutOfRange : public PopupMenuRows, public testing::WithParamInterface<std::int32_t> {};

TEST_P(PopupMenuRowsOutOfRange, RaiseAndLeaveTheSelection)
{
    // A valid selection made first lets the test see that a rejected index leaves it unchanged.
    popup->SetListIndex(125);
    EXPECT_THROW(popup->SetListIndex(GetParam()), OutOfBoundsException);
    EXPECT_THROW((void)popup->List(GetParam()), OutOfBoundsException);
    EXPECT_EQ(popup->ListIndex(), 125);
}

// 256 is one past the last row, and -2 is below the -1 that clears the selection; the other two
// are the 32-bit extremes.
INSTANTIATE_TEST_SUITE_P(Rows, PopupMenuRowsOutOfRange, testing::Values(256, -2, INT32_MIN, INT32_MAX),
                         [](const auto& row) {
                             // Test names cannot hold a minus sign, so negatives get "Minus".
                             // Negation is done in 64 bits because -INT32_MIN overflows 32 bits;
                             // for example, INT32_MIN gives "Minus2147483648".
                             return row.param < 0 ? "Minus" + Str(-static_cast<std::int64_t>(row.param))
                                                  : Str(row.param);
                         });

TEST_F(PopupMenuRows, ChangeIsRaisedForEverySelectionChangeOnceHooked)
{
    // Made before hooking, this change records nothing.
    popup->SetListIndex(7);
    HookChange(*window, popup);

    comboBox->setCurrentIndex(9);
    // Setting 11 twice gives one entry: only real changes are raised. Emptying the menu then
    // raises "Change -1".
    popup->SetListIndex(11);
    popup->SetListIndex(11);
    popup->DeleteAllRows();

    EXPECT_EQ(window->events, (std::vector<std::string>{"Change 9", "Change 11", "Change -1"}));
}

TEST_F(PopupMenuRows, LaterRowsFollowTheOthersAndRowsOfAnEmptiedMenuSelectTheirFirst)
{
    // Rows added to a menu that already has a selection keep index 200 and raise nothing. After
    // emptying, the first new row is selected, raising "Change 0", and the second row raises
    // nothing.
    popup->SetListIndex(200);
    HookChange(*window, popup);

    popup->AddRow("256");
    popup->AddRow("257");
    ASSERT_EQ(popup->RowCount(), 258);
    EXPECT_EQ(popup->List(255), "255");
    EXPECT_EQ(popup->List(257), "257");
    EXPECT_EQ(popup->ListIndex(), 200);

    popup->DeleteAllRows();
    popup->AddRow("first");
    popup->AddRow("second");
    ASSERT_EQ(popup->RowCount(), 2);
    EXPECT_EQ(comboBox->currentText(), "first");
    EXPECT_EQ(popup->List(1), "second");
    EXPECT_EQ(window->events, (std::vector<std::string>{"Change -1", "Change 0"}));
}

TEST_F(PopupMenuRows, OperatorsChoiceIsTheListIndex)
{
    // Two presses of Down from row 0 select row 2.
    QTest::keyClick(comboBox, Qt::Key_Down);
    QTest::keyClick(comboBox, Qt::Key_Down);
    EXPECT_EQ(popup->ListIndex(), 2);
}

struct FailingHandlerCase {
    std::string name;
    std::function<void(TestWindow&)> raise;
};

void PrintTo(const FailingHandlerCase& row, std::ostream* out)
{
    *out << row.name;
}

class FailingHandler : public testing::TestWithParam<FailingHandlerCase> {
protected:
    // Clears the observer so a later failure is not pushed into this test's local reports vector
    // after it is gone.
    void TearDown() override { SetFailureObserver({}); }
};

TEST_P(FailingHandler, IsReportedAndTheApplicationGoesOn)
{
    const Ref<TestWindow> window = OpenFormWindow();
    HookChange(*window, RuntimeCheckCast<PopupMenu>(window->_ControlByName("PopupMenu1")));
    // Two rows let the popup case toggle its selection with 1 - current.
    RuntimeCheckCast<PopupMenu>(window->_ControlByName("PopupMenu1"))->AddRow("0");
    RuntimeCheckCast<PopupMenu>(window->_ControlByName("PopupMenu1"))->AddRow("1");
    QTest::qWait(0);
    // Adding rows can itself raise Change, as another test shows, so events are cleared to count
    // only the two raised below.
    window->events.clear();
    std::vector<std::string> reports;
    SetFailureObserver([&](const std::string& className, const std::string& message) {
        reports.push_back(className + ": " + message);
    });
    // The handler records its event and then throws, so events still grows by one each time.
    window->failure = [] { throw NilObjectException("The handler met a nil object."); };

    GetParam().raise(*window);
    GetParam().raise(*window);

    // Each throw is reported once, as class name and message, and a second raise still reaches the
    // handler.
    EXPECT_EQ(reports, (std::vector<std::string>(2, "NilObjectException: The handler met a nil object.")));
    EXPECT_EQ(window->events.size(), 2U);
    bool timerRan = false;
    // A zero-delay timer that fires proves the event loop still runs after the failures.
    QTimer::singleShot(0, [&] { timerRan = true; });
    QTRY_VERIFY(timerRan);
}

INSTANTIATE_TEST_SUITE_P(
    Events, FailingHandler,
    testing::Values(FailingHandlerCase{"PushButtonAction",
                                       [](TestWindow& window) {
                                           QTest::mouseClick(&WidgetOf(window, "Send"), Qt::LeftButton);
                                       }},
                    FailingHandlerCase{"ReturnKey",
                                       [](TestWindow& window) {
                                           QTest::keyClick(&WidgetOf(window, "TextField1"), Qt::Key_Return);
                                       }},
                    FailingHandlerCase{"PopupMenuChange",
                                       [](TestWindow& window) {
                                           auto& comboBox = dynamic_cast<QComboBox&>(WidgetOf(window, "PopupMenu1"));
                                           comboBox.setCurrentIndex(1 - comboBox.currentIndex());
                                       }}),
    [](const auto& row) { return row.param.name; });

struct ThreadCase {
    std::string name;
    std::function<void(Window&, PopupMenu&)> operation;
};

void PrintTo(const ThreadCase& row, std::ostream* out)
{
    *out << row.name;
}

class OffTheMainThread : public testing::TestWithParam<ThreadCase> {};

TEST_P(OffTheMainThread, UserInterfaceOperationRaisesAndChangesNothing)
{
    Ref<PopupMenu> popup;
    const Ref<TestWindow> window = OpenTestWindow(DesignedWindowList(), [&](TestWindow& opening) {
        popup = AddControl<PopupMenu>(opening, "PopupMenu1", Placed("PopupMenu1", 104, 46, 80, 20).Take());
    });
    popup->AddRow("0");
    std::exception_ptr failure;

    // Runs the operation on a new thread and keeps any exception it throws; join makes the result
    // visible before the checks.
    std::thread([&] {
        try {
            GetParam().operation(*window, *popup);
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();

    ASSERT_NE(failure, nullptr);
    EXPECT_THROW(std::rethrow_exception(failure), ThreadAccessingUIException);
    // The rows, geometry and title set on the main thread must be untouched by the refused call.
    EXPECT_EQ(popup->RowCount(), 1);
    EXPECT_EQ(popup->Widget()->geometry(), QRect(104, 46, 80, 20));
    EXPECT_EQ(window->Title(), "VelkantorDebugger");
}

// Writes through the class record, the same path a stored property write takes, so stored
// properties are tested off the main thread too.
void SetStored(Object& object, const std::string& name, const PropertyValue& value)
{
    object.classRecord().FindProperty(name)->set(object, value);
}

// Every row must throw ThreadAccessingUIException, including reads such as ListIndex and Window.
// The rows cover stored properties with and without a widget or font behind them, construction,
// and window changes.
INSTANTIATE_TEST_SUITE_P(
    Operations, OffTheMainThread,
    testing::Values(
        ThreadCase{"AddRow", [](Window&, PopupMenu& popup) { popup.AddRow("1"); }},
        ThreadCase{"ListIndex", [](Window&, PopupMenu& popup) { popup.SetListIndex(0); }},
        ThreadCase{"ReadListIndex", [](Window&, PopupMenu& popup) { (void)popup.ListIndex(); }},
        ThreadCase{"Left", [](Window&, PopupMenu& popup) { SetStored(popup, "Left", 5); }},
        ThreadCase{"StoredOnlyProperty",
                   [](Window&, PopupMenu& popup) { SetStored(popup, "DataField", std::string("x")); }},
        ThreadCase{"FontProperty", [](Window&, PopupMenu& popup) { SetStored(popup, "Bold", true); }},
        ThreadCase{"ControlWindow", [](Window&, PopupMenu& popup) { (void)popup.Window(); }},
        ThreadCase{"Constructor",
                   [](Window& window, PopupMenu&) {
                       RuntimeCheckCast<RectControl>(window.New(Label::Record()))->Constructor();
                   }},
        ThreadCase{"WindowTitle", [](Window& window, PopupMenu&) { window.SetTitle("Elsewhere"); }},
        ThreadCase{"WindowStoredProperty", [](Window& window, PopupMenu&) { SetStored(window, "Composite", true); }},
        ThreadCase{"WindowMenuBar", [](Window& window, PopupMenu&) { window.SetMenuBar(nullptr); }}),
    [](const auto& row) { return row.param.name; });

TEST(RectControl, ConstructorWithoutAWindowRaisesNilObjectException)
{
    // Made without a window, the label has nothing to build its widget in.
    const auto label = RuntimeCheckCast<Label>(RuntimeNewObject(Label::Record()));
    EXPECT_THROW(label->Constructor(), NilObjectException);
    EXPECT_EQ(label->Widget(), nullptr);
}

TEST(RectControl, WidgetNameFollowsNameAndIndexSetAfterTheConstructor)
{
    const Ref<TestWindow> window = OpenTestWindow();
    const auto label = RuntimeCheckCast<Label>(window->New(Label::Record()));
    // Name and index may be set on either side of Constructor. The widget's name becomes
    // Name_Index, so 28 gives "Label3_28", and IndexNone drops the suffix.
    label->SetIndex(28);
    label->Constructor();
    label->SetName("Label3");
    EXPECT_EQ(label->Widget()->objectName(), "Label3_28");
    label->SetIndex(Control::IndexNone);
    EXPECT_EQ(label->Widget()->objectName(), "Label3");
}

TEST(RectControl, ControlMadeAfterTheWindowOpenedIsShown)
{
    const Ref<TestWindow> window = OpenTestWindow(DesignedWindowList());
    // Added after the window opened, the control must be shown at once, with the stored geometry.
    const Ref<Label> label = AddControl<Label>(*window, "Late", Placed("Late", 5, 6, 70, 20).Take());
    EXPECT_TRUE(label->Widget()->isVisible());
    EXPECT_EQ(label->Widget()->geometry(), QRect(5, 6, 70, 20));
}

TEST(TextField, TextIsWhatTheOperatorTyped)
{
    Ref<TextField> field;
    const Ref<TestWindow> window = OpenTestWindow(DesignedWindowList(), [&](TestWindow& opening) {
        field = AddControl<TextField>(opening, "TextField1",
                                      Placed("TextField1", 104, 14, 170, 22).String("Text", "10.10.0.3").Take());
    });
    auto& lineEdit = dynamic_cast<QLineEdit&>(WidgetOf(*window, "TextField1"));
    // Selecting all first makes the typed keys replace the stored text.
    lineEdit.selectAll();
    QTest::keyClicks(&lineEdit, " host.example:");
    EXPECT_EQ(field->Text(), " host.example:");
}

} // namespace

namespace {

// Typed: committed by an input method, as keys that the field takes as text.
enum class Entry { Pasted, Typed, SetByTheProgram, Stored, SetBeforeItsWidgetExists };

// entered is what reaches the field; held is the text Text must then return.
struct OneLineCase {
    const char* name;
    Entry entry;
    QString entered;
    std::string held;
};

void PrintTo(const OneLineCase& row, std::ostream* out)
{
    *out << row.name;
}

class TextFieldOneLine : public testing::TestWithParam<OneLineCase> {
protected:
    // Clears the clipboard so pasted rows leave nothing behind for later tests.
    void TearDown() override { QApplication::clipboard()->clear(); }
};

TEST_P(TextFieldOneLine, HoldsWhatItShowsOnOneLine)
{
    const OneLineCase& row = GetParam();
    Ref<TextField> field;
    const Ref<TestWindow> window = OpenTestWindow(DesignedWindowList(), [&](TestWindow& opening) {
        PropertyListWriter stored = Placed("TextField1", 104, 14, 170, 22);
        if (row.entry == Entry::Stored)
            stored.String("Text", row.entered.toStdString());
        // Sets the text before Constructor, then repeats by hand the steps AddControl takes; the
        // text must already be cleaned up before any widget exists.
        if (row.entry == Entry::SetBeforeItsWidgetExists) {
            field = RuntimeCheckCast<TextField>(opening.New(TextField::Record()));
            field->SetText(row.entered.toStdString());
            EXPECT_EQ(field->Text(), row.held) << "before its widget exists";
            field->Constructor();
            opening._AddControl("TextField1", field);
            _SetProperties(field, stored.Take());
        } else {
            field = AddControl<TextField>(opening, "TextField1", stored.Take());
        }
    });
    auto& lineEdit = dynamic_cast<QLineEdit&>(WidgetOf(*window, "TextField1"));
    if (row.entry == Entry::Pasted) {
        QApplication::clipboard()->setText(row.entered);
        lineEdit.selectAll();
        lineEdit.paste();
    } else if (row.entry == Entry::Typed) {
        lineEdit.setFocus();
        QInputMethodEvent commit;
        // A commit string arrives as an input method would send it, bypassing key events.
        commit.setCommitString(row.entered);
        QCoreApplication::sendEvent(&lineEdit, &commit);
    } else if (row.entry == Entry::SetByTheProgram) {
        field->SetText(row.entered.toStdString());
    }

    EXPECT_EQ(field->Text(), row.held);
    // Display and content must agree, so no character is shown in a way the held text hides.
    EXPECT_EQ(lineEdit.displayText(), lineEdit.text());
    if (row.entry == Entry::Typed || row.entry == Entry::Pasted) {
        EXPECT_EQ(lineEdit.cursorPosition(), lineEdit.text().size()) << "the cursor is not after what was entered";
    }
}

// Line breaks and other control characters each become one space, so "a\r\nb" gives "a  b" and
// "a\x01\x1B[0m" gives "a  [0m". A tab stays. Direction overrides, marks, isolates, zero-width
// characters, byte order marks and tag characters are removed, while an emoji beyond the basic
// plane stays. Every entry path must give the same result.
INSTANTIATE_TEST_SUITE_P(
    Entries, TextFieldOneLine,
    testing::Values(OneLineCase{"PastedLineBreakAtTheEnd", Entry::Pasted, "10.10.0.3\n", "10.10.0.3 "},
                    OneLineCase{"PastedLineBreakInside", Entry::Pasted, "10.10.0.3\n1001", "10.10.0.3 1001"},
                    OneLineCase{"PastedCarriageReturnLineFeed", Entry::Pasted, "a\r\nb", "a  b"},
                    OneLineCase{"PastedUnicodeSeparators", Entry::Pasted, "a\u2028b\u2029c", "a b c"},
                    OneLineCase{"PastedOtherControls", Entry::Pasted, "a\x01\x1B[0m", "a  [0m"},
                    OneLineCase{"PastedTabStays", Entry::Pasted, "a\tb", "a\tb"},
                    OneLineCase{"PastedPlainText", Entry::Pasted, "10.10.0.3", "10.10.0.3"},
                    OneLineCase{"PastedRightToLeftOverride", Entry::Pasted, "\u202E10.10.0.3", "10.10.0.3"},
                    OneLineCase{"PastedMarksAndIsolates", Entry::Pasted, "\u200E1\u200F0\u2066.\u2069\u061C3\u202C",
                                "10.3"},
                    OneLineCase{"PastedZeroWidthCharacters", Entry::Pasted, "1\u200B0\u200C.\u200D1\u2060\uFEFF",
                                "10.1"},
                    OneLineCase{"PastedTagsBeyondTheBasicPlane", Entry::Pasted, "a\U000E0001\U000E0041b", "ab"},
                    OneLineCase{"PastedEmojiStays", Entry::Pasted, "a\U0001F600b", "a\U0001F600b"},
                    OneLineCase{"TypedRightToLeftOverride", Entry::Typed, "1\u202E0.\u200B3", "10.3"},
                    OneLineCase{"SetByTheProgram", Entry::SetByTheProgram, "a\nb", "a b"},
                    OneLineCase{"SetByTheProgramWithAnOverride", Entry::SetByTheProgram, "\u202Ea\nb", "a b"},
                    OneLineCase{"Stored", Entry::Stored, "a\r\nb", "a  b"},
                    OneLineCase{"StoredWithAByteOrderMark", Entry::Stored, "\uFEFFa", "a"},
                    OneLineCase{"SetBeforeItsWidgetExists", Entry::SetBeforeItsWidgetExists, "a\nb", "a b"},
                    OneLineCase{"SetWithAnIsolateBeforeItsWidgetExists", Entry::SetBeforeItsWidgetExists,
                                "a\u2067b", "ab"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
