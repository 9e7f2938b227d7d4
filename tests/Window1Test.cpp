/*
 * Tests Window1, the main window whose 29 byte selectors (PopupMenu1) and 29 byte labels (Label3)
 * are indexed elements that share one Open handler each, beside single fields, a button, a log and
 * a UDP socket. RecordingWindow1 logs each handler call with its sender's index, then forwards it
 * to Window1, and it can make the registration of one named, numbered control throw. EmptyWindow1
 * and LosingWindow1 remove objects so that construction fails at set points. The tests then read
 * which objects exist, which are hooked, the title, the default frame, the layout on resize, the
 * Edit menu and how elements are made outside the window's own construction.
 */
#include "OpenWindow1.h"
#include "window/Window1Label3.h"
#include "window/Window1PopupMenu1.h"
#include "window/Window1UDPSocket1Wrapper.h"

#include "platform/network/UDPSocket.h"
#include "platform/run/Application.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Listbox.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/MenuItem.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/QuitMenuItem.h"
#include "platform/widgets/TextField.h"
#include "shell/MainMenuBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Records which handler ran with which sender, and can make one registration fail.
class RecordingWindow1 : public Window1 {
public:
    // Each override records first and then calls Window1's handler, so the window behaves as usual
    // while the test sees which element the shared handler got.
    void PopupMenu1_Open(const Ref<PopupMenu>& sender) override
    {
        calls.push_back("PopupMenu1_Open " + std::to_string(sender->Index()));
        Window1::PopupMenu1_Open(sender);
    }
    void Label3_Open(const Ref<Label>& sender) override
    {
        calls.push_back("Label3_Open " + std::to_string(sender->Index()));
        Window1::Label3_Open(sender);
    }
    void PushButton1_Action(const Ref<PushButton>& sender) override
    {
        calls.push_back("PushButton1_Action");
        Window1::PushButton1_Action(sender);
    }
    void UDPSocket1_DataAvailable(const Ref<UDPSocket>& sender) override
    {
        calls.push_back("UDPSocket1_DataAvailable");
        Window1::UDPSocket1_DataAvailable(sender);
    }

    // The throw comes before Window1's own registration, so the chosen control is never
    // registered; objects that are not Controls never match, because the cast gives null.
    void _AddControl(const std::string& name, const Ref<Object>& object) override
    {
        const auto* control = dynamic_cast<const Control*>(object.get());
        if (name == failName && control && control->Index() == failIndex)
            throw RuntimeException("registration refused");
        Window1::_AddControl(name, object);
    }

    std::vector<std::string> calls;
    std::string failName;
    // With IndexNone no element fails unless a test sets both failName and failIndex.
    std::int32_t failIndex = Control::IndexNone;
};

Ref<RecordingWindow1> OpenRecordingWindow()
{
    return OpenWindow1<RecordingWindow1>();
}

std::int32_t IntegerProperty(const Object& object, std::string_view name)
{
    // Reads the property through the class record; std::get throws if the stored value is not an
    // int32.
    return std::get<std::int32_t>(object.classRecord().FindProperty(name)->get(object));
}

// How many widgets of that class the window shows as its controls.
template <class W>
qsizetype Shown(const Window& window)
{
    // FindDirectChildrenOnly counts only widgets placed on the content area itself, not widgets
    // nested inside the controls.
    return window.ContentArea()->findChildren<W*>(Qt::FindDirectChildrenOnly).size();
}

} // namespace

// As the operator meets it: Tab from the first selector runs through the selectors in their
// designed order, then the target address, the button, the log and the target port, and round.
TEST(Window1, TabRunsThroughTheSelectorsAsDesignedThenTheFieldsTheButtonAndTheLog)
{
    const auto window = OpenRecordingWindow();
    window->Widget()->activateWindow();
    // Focus moves by Tab only inside the active window, so the test waits until it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    window->PopupMenu1(0)->Widget()->setFocus();

    std::vector<std::string> expected;
    // Selectors 0 to 2, then 25 down to 3, then 26, 28 and 27; the list ends back at PopupMenu1_0
    // to show that the chain wraps round.
    for (const int index : {0, 1, 2, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                            13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 26, 28, 27})
        expected.push_back("PopupMenu1_" + std::to_string(index));
    for (const char* name : {"TextField1", "PushButton1", "Listbox1", "TextField2", "PopupMenu1_0"})
        expected.emplace_back(name);

    // The list starts with the focused widget, so 34 expected names take 33 Tab presses.
    std::vector<std::string> visited{QApplication::focusWidget()->objectName().toStdString()};
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    EXPECT_EQ(visited, expected);
}

// One widget for each control the operator sees; every selector and byte label is found by its
// number and answers its Open event through the window's shared handler; no other control does.
TEST(Window1, ShowsTwentyNineSelectorsAndByteLabelsEachAnsweringOpenAsItsElement)
{
    const auto window = OpenRecordingWindow();
    EXPECT_EQ(Shown<QComboBox>(*window), 29);
    // 31 labels: the 29 byte labels plus Label1 and Label2.
    EXPECT_EQ(Shown<QLabel>(*window), 31);
    EXPECT_EQ(Shown<QLineEdit>(*window), 2);
    EXPECT_EQ(Shown<QPushButton>(*window), 1);
    EXPECT_EQ(Shown<QAbstractItemView>(*window), 1);

    // Calls recorded while the window opened are dropped.
    window->calls.clear();
    std::vector<std::string> expected;
    for (std::int32_t index = 0; index < 29; ++index) {
        const Ref<PopupMenu> selector = window->PopupMenu1(index);
        const Ref<Label> label = window->Label3(index);
        ASSERT_TRUE(selector && label) << index;
        EXPECT_EQ(selector->Index(), index);
        EXPECT_EQ(label->Index(), index);
        selector->RaiseEvent(Control::OpenEvent);
        label->RaiseEvent(Control::OpenEvent);
        // Selector and label alternate for each index, in the order the events are raised.
        expected.push_back("PopupMenu1_Open " + std::to_string(index));
        expected.push_back("Label3_Open " + std::to_string(index));
    }
    for (const char* single : {"Label1", "Label2", "TextField1", "TextField2", "PushButton1", "Listbox1"})
        window->_ControlByName(single)->RaiseEvent(Control::OpenEvent);
    EXPECT_EQ(window->calls, expected);
}

TEST(Window1, OpenEventsReachTheSharedHandlersWithTheirElement)
{
    const auto window = OpenRecordingWindow();
    window->calls.clear();

    window->PopupMenu1(17)->RaiseEvent(Control::OpenEvent);
    window->Label3(4)->RaiseEvent(Control::OpenEvent);
    window->TextField1()->RaiseEvent(Control::OpenEvent);
    // A Change event on a selector is not an Open event and records nothing.
    window->PopupMenu1(5)->RaiseEvent(PopupMenu::ChangeEvent);

    EXPECT_EQ(window->calls, (std::vector<std::string>{"PopupMenu1_Open 17", "Label3_Open 4"}));
}

TEST(Window1, FailedRegistrationOfLabel10KeepsTheEarlierObjectsAndMakesNoLaterOnes)
{
    // Without a registered application Constructor fails at an earlier step.
    RegisterApplication();
    auto window = std::make_shared<RecordingWindow1>();
    window->failName = "Label3";
    window->failIndex = 10;

    EXPECT_THROW(window->Constructor(), RuntimeException);

    // Every selector exists, so the selectors are made before the labels reach element 10.
    for (std::int32_t index = 0; index < 29; ++index)
        EXPECT_NE(window->PopupMenu1(index), nullptr) << index;
    for (const char* single : {"Label1", "TextField1", "PushButton1", "Listbox1", "UDPSocket1", "TextField2", "Label2"})
        EXPECT_NE(window->_ControlByName(single), nullptr) << single;
    for (std::int32_t index = 0; index < 29; ++index)
        EXPECT_EQ(window->Label3(index) != nullptr, index < 10) << index;

    const Ref<Label> last = window->Label3(9);
    ASSERT_NE(last, nullptr);
    // Element 9 received its stored design before element 10 failed.
    EXPECT_EQ(IntegerProperty(*last, "Left"), 20);
    window->calls.clear();
    last->RaiseEvent(Control::OpenEvent);
    // Element 9 is hooked, so its Open event still reaches the shared handler.
    EXPECT_EQ(window->calls, std::vector<std::string>{"Label3_Open 9"});
}

TEST(Window1, TitleCarriesTheVersionInPlainDecimal)
{
    RegisterApplication(2, 10, 0);
    auto window = std::make_shared<Window1>();
    window->Constructor();
    // Version 2, 10, 0 gives "v.2.10.0", each part in decimal with no padding.
    EXPECT_EQ(window->Title(), "Velkantor Debugger v.2.10.0");
}

TEST(Window1, WithoutAnApplicationObjectOpenFailsBeforeTheTitle)
{
    auto window = std::make_shared<Window1>();
    EXPECT_THROW(window->Constructor(), NilObjectException);
    // The title keeps its design-time text because Constructor throws before setting it.
    EXPECT_EQ(window->Title(), "VelkantorDebugger");
}

TEST(Window1, SelectorsOffer256RowsAndOpenOnTheDefaultFrame)
{
    const auto window = OpenRecordingWindow();
    // Bytes 0 and 1 are 254 and 0, bytes 2 to 13 are 125, bytes 14 to 25 are 0, and bytes 26 to 28
    // are 11, 12 and 255.
    const std::array<std::int32_t, 29> expected = {254, 0, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 125, 0,
                                                   0,   0, 0,   0,   0,   0,   0,   0,   0,   0,   0,   11,  12,  255};
    for (std::int32_t index = 0; index < 29; ++index) {
        const Ref<PopupMenu> selector = window->PopupMenu1(index);
        // The rows run from "0" to "255", so a selector's ListIndex equals its byte value.
        ASSERT_EQ(selector->RowCount(), 256U) << index;
        EXPECT_EQ(selector->List(0), "0");
        EXPECT_EQ(selector->List(255), "255");
        EXPECT_EQ(selector->ListIndex(), expected[static_cast<std::size_t>(index)]) << index;
        EXPECT_EQ(window->Label3(index)->Text(), "Byte " + std::to_string(index));
    }
}

TEST(Window1, AccessorsGiveTheRegisteredObjectsAsTheirFrameworkClasses)
{
    const auto window = OpenRecordingWindow();
    EXPECT_EQ(window->PopupMenu1(3)->Index(), 3);
    // The accessor returns the framework class, but the record shows the object is Window1's own
    // element class.
    EXPECT_EQ(&window->PopupMenu1(3)->classRecord(), &Window1PopupMenu1::Record());
    EXPECT_EQ(&window->Label3(28)->classRecord(), &Window1Label3::Record());
    EXPECT_EQ(&window->UDPSocket1()->classRecord(), &Window1UDPSocket1Wrapper::Record());
    EXPECT_EQ(window->Label1()->Text(), "Target IP");
    EXPECT_EQ(window->Label2()->Text(), "Target Port");
    EXPECT_EQ(window->TextField1()->Text(), "10.10.0.3");
    EXPECT_EQ(window->TextField2()->Text(), "1001");
    EXPECT_EQ(window->PushButton1()->Caption(), "Send");
    // Selector numbers run from 0 to 28; 29 gives null rather than throwing.
    EXPECT_EQ(window->PopupMenu1(29), nullptr);

    for (const auto& [item, name] : std::vector<std::pair<Ref<MenuItem>, std::string>>{
             {window->FileMenu(), "FileMenu"},
             {window->FileQuit(), "FileQuit"},
             {window->EditMenu(), "EditMenu"},
             {window->EditUndo(), "EditUndo"},
             {window->EditSeparator1(), "EditSeparator1"},
             {window->EditCut(), "EditCut"},
             {window->EditCopy(), "EditCopy"},
             {window->EditPaste(), "EditPaste"},
             {window->EditClear(), "EditClear"},
             {window->EditSeparator2(), "EditSeparator2"},
             {window->EditSelectAll(), "EditSelectAll"}}) {
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->Name(), name);
    }
    window->SetMenuBar(nullptr);
    // With no menu bar the menu accessors have nothing to look in and throw NilObjectException.
    EXPECT_THROW((void)window->EditUndo(), NilObjectException);
}

namespace {

// Makes no objects at all, so the window opens without a socket.
class EmptyWindow1 : public Window1 {
protected:
    // With no controls made, construction has no socket to find.
    void CreateControls() override {}
};

// Loses PushButton1 between its registration and the look-up that applies its stored design.
class LosingWindow1 : public RecordingWindow1 {
public:
    Ref<Object> _ControlByName(std::string_view name) const override
    {
        // Only this override hides PushButton1; Window1::_ControlByName still reads the real
        // registry.
        return name == "PushButton1" ? nullptr : RecordingWindow1::_ControlByName(name);
    }
};

} // namespace

TEST(Window1, WithoutASocketOpenSetsTheTitleThenFails)
{
    RegisterApplication();
    auto window = std::make_shared<EmptyWindow1>();
    EXPECT_THROW(window->Constructor(), NilObjectException);
    // The title is set before the missing socket makes Constructor throw.
    EXPECT_EQ(window->Title(), "Velkantor Debugger v.1.0.2");
}

TEST(Window1, AFailureApplyingPushButton1sDesignLeavesItUnhookedAndMakesNothingAfterIt)
{
    RegisterApplication();
    auto window = std::make_shared<LosingWindow1>();
    EXPECT_THROW(window->Constructor(), NilObjectException);

    // The qualified call skips LosingWindow1's override, so this sees what was really registered.
    const Ref<Object> button = window->Window1::_ControlByName("PushButton1");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(window->Window1::_ControlByName("TextField1"), nullptr);
    window->calls.clear();
    button->RaiseEvent(PushButton::ActionEvent);
    // The button's design lookup failed before its handler was attached.
    EXPECT_TRUE(window->calls.empty()) << "the button was hooked";
    for (const char* later : {"Listbox1", "UDPSocket1", "TextField2", "Label2", "Label3"})
        EXPECT_EQ(window->Window1::_ControlByName(later), nullptr) << later;
}

TEST(Window1, OnlyTheLogWidensWithTheWindowWhoseHeightIsFixed)
{
    const auto window = OpenRecordingWindow();
    QWidget* content = window->ContentArea();
    // The content area is 800 by 552 before any resize.
    ASSERT_EQ(content->size(), QSize(800, 552));
    const auto geometry = [&](const char* name) { return content->findChild<QWidget*>(name)->geometry(); };
    const QRect log = geometry("Listbox1");
    const QRect button = geometry("PushButton1");
    EXPECT_EQ(log, QRect(20, 402, 760, 135));

    window->Widget()->resize(window->Widget()->width() + 1000, window->Widget()->height() + 300);
    // qWait(0) lets the resize events run before geometry is read.
    QTest::qWait(0);
    // The height stays 552 and the width stops at 1200, so the log gains 400 pixels of width (760
    // to 1160) and the button does not move.
    EXPECT_EQ(content->size(), QSize(1200, 552));
    EXPECT_EQ(geometry("Listbox1"), log.adjusted(0, 0, 400, 0));
    EXPECT_EQ(geometry("PushButton1"), button);

    window->Widget()->resize(100, 100);
    QTest::qWait(0);
    // At its narrowest the content area is 538 wide, so the log shrinks by 262 pixels to 498.
    EXPECT_EQ(content->size(), QSize(538, 552));
    EXPECT_EQ(geometry("Listbox1"), log.adjusted(0, 0, 538 - 800, 0));
}

TEST(Window1, TheSocketKnowsItsWindowWeaklyAndKeepsItsIndex)
{
    auto socket = std::make_shared<Window1UDPSocket1Wrapper>();
    EXPECT_EQ(socket->Window(), nullptr);
    // A wrapper made outside a window has no window and index 0.
    EXPECT_EQ(socket->_Index(), 0);
    socket->_SetIndex(-7);
    EXPECT_EQ(socket->_Index(), -7);
    // The public Index field follows _SetIndex.
    EXPECT_EQ(socket->Index, -7);

    const auto window = OpenRecordingWindow();
    const auto registered = std::dynamic_pointer_cast<Window1UDPSocket1Wrapper>(window->UDPSocket1());
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->Window(), window);

    std::weak_ptr<Window> gone;
    {
        auto other = std::make_shared<Window>();
        socket->_SetWindow(other);
        EXPECT_EQ(socket->Window(), other);
        socket->_SetWindow(window);
        gone = other;
    }
    // After the socket moved back to window, the other window dies once its last local reference
    // leaves the block.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(socket->Window(), window);
}

namespace {

// As the operator does it: open the Edit menu, then pick the item.
void Choose(const Window1& window, const Ref<MenuItem>& item)
{
    // Emitting aboutToShow sets the Edit items' enabled state, as opening the menu does, before
    // the item is triggered.
    emit window.EditMenu()->Action()->menu()->aboutToShow();
    item->Action()->trigger();
}

} // namespace

TEST(Window1, EditItemsActOnTheFocusedFieldAndCopyTheLogsSelectedRows)
{
    const auto window = OpenRecordingWindow();
    QApplication::setActiveWindow(window->Widget());
    auto* field = window->Widget()->findChild<QLineEdit*>("TextField1");
    field->setFocus();
    // The Edit items act on the focused widget, so the test waits for the field to take focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }));

    Choose(*window, window->EditSelectAll());
    EXPECT_EQ(field->selectedText(), "10.10.0.3");
    Choose(*window, window->EditCopy());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "10.10.0.3");
    Choose(*window, window->EditClear());
    EXPECT_EQ(field->text(), "");
    Choose(*window, window->EditUndo());
    // Undo brings back the text that Clear removed.
    EXPECT_EQ(field->text(), "10.10.0.3");

    const auto log = window->Listbox1();
    // Each row is inserted at the top, so the log shows newest, middle, oldest.
    for (const char* row : {"oldest", "middle", "newest"})
        log->InsertRow(0, row);
    auto* view = window->Widget()->findChild<QAbstractItemView*>("Listbox1");
    // The view's model may receive the rows later, so the test waits for all three.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 3; }));
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }));
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The selected rows are copied in view order, joined by line breaks, with none at the end.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "newest\nmiddle\noldest");

    // Nothing to paste into a log, nothing to undo in it.
    emit window->EditMenu()->Action()->menu()->aboutToShow();
    EXPECT_FALSE(window->EditPaste()->Action()->isEnabled());
    EXPECT_FALSE(window->EditUndo()->Action()->isEnabled());
    EXPECT_TRUE(window->EditCopy()->Action()->isEnabled());
}

TEST(Window1, TheAccessorOpensOneWindowSharingTheApplicationsMenuBar)
{
    RegisterApplication();
    auto app = RuntimeCheckCast<shell::App>(_GetAppObject());
    // The menu bar is set before the accessor first runs, so the window shares it.
    app->SetMenuBar(accessor::MainMenuBar());

    const Ref<Window1> window = accessor::Window1();
    // A second accessor call gives the same window rather than opening another.
    EXPECT_EQ(accessor::Window1(), window);
    EXPECT_EQ(window->MenuBar(), app->MenuBar());
    EXPECT_EQ(window->Title(), "Velkantor Debugger v.1.0.2");
    // A non-zero port shows that the socket was bound when the window opened.
    EXPECT_NE(window->UDPSocket1()->Port(), 0);
}

TEST(Window1, AnElementMadeWithoutANumberCopiesElementZero)
{
    const auto window = OpenRecordingWindow();
    // New from the class record makes an element with no number, and the constructor without an
    // argument then treats it as element 0.
    const auto clone = RuntimeCheckCast<Window1PopupMenu1>(window->New(Window1PopupMenu1::Record()));
    clone->Constructor();

    EXPECT_EQ(clone->Index(), 0);
    EXPECT_EQ(clone->Name(), "PopupMenu1");
    EXPECT_TRUE(clone->HasEventHandler(Control::OpenEvent));
    // The clone is registered last, under the array's name.
    const auto& last = window->Registrations().back();
    EXPECT_EQ(last.first, "PopupMenu1");
    EXPECT_EQ(last.second, clone);
    ASSERT_NE(clone->Widget(), nullptr);
    // The clone takes element 0's geometry.
    EXPECT_EQ(clone->Widget()->geometry(), window->PopupMenu1(0)->Widget()->geometry());

    window->calls.clear();
    clone->RaiseEvent(Control::OpenEvent);
    EXPECT_EQ(window->calls, std::vector<std::string>{"PopupMenu1_Open 0"});
}

TEST(Window1, AnElementWithoutAWindowTakesItsDesignThenFailsUnhookedAndUnregistered)
{
    const auto element = std::make_shared<Window1Label3>();
    // Constructor applies the stored design and names the element before it throws, but it never
    // hooks a handler or makes a widget.
    EXPECT_THROW(element->Constructor(), NilObjectException);
    EXPECT_EQ(IntegerProperty(*element, "Left"), 20);
    EXPECT_EQ(IntegerProperty(*element, "Top"), 47);
    EXPECT_EQ(element->Name(), "Label3");
    EXPECT_FALSE(element->HasEventHandler(Control::OpenEvent));
    EXPECT_EQ(element->Widget(), nullptr);
}

TEST(Window1, TheIndexedConstructorPassesAnyNumberOn)
{
    const auto window = OpenRecordingWindow();
    // Numbers outside 0 to 28, such as -5 and 1000, are kept as given.
    for (const std::int32_t index : {-5, 0, 28, 1000}) {
        const auto element = RuntimeCheckCast<Window1Label3>(window->New(Window1Label3::Record()));
        element->Constructor(index);
        EXPECT_EQ(element->Index(), index);
    }
}
