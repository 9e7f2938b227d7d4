/*
 * Tests the shared main menu bar. A parameterized table checks each entry's place, name lookup,
 * caption, shortcut and backing QAction, and tree checks confirm the menu sizes. Other cases check
 * that every call returns the same bar, and that a call from another thread throws
 * ThreadAccessingUIException and leaves no bar, so a later call on the test thread still builds
 * it. The last case checks that triggering the quit item ends a running event loop with status 0.
 */
#include "shell/MainMenuBar.h"

#include "platform/run/QtRuntime.h"
#include "platform/widgets/QuitMenuItem.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace platform;

namespace {

// One table row. An empty-string shortcut means the item reports a blank shortcut, while
// std::nullopt, used for separators, means it reports none; both expect an empty QAction shortcut.
struct MenuEntry {
    const char* name;
    // Empty for a menu on the bar.
    std::string menu;
    std::size_t position;
    std::string text;
    std::optional<std::string> keyboardShortcut;
    bool quits = false;
};

// Makes googletest print just the entry name when a row fails.
void PrintTo(const MenuEntry& entry, std::ostream* out)
{
    *out << entry.name;
}

class MenuEntryTest : public testing::TestWithParam<MenuEntry> {};

TEST_P(MenuEntryTest, SitsInItsPlaceWithItsTextAndShortcut)
{
    const MenuEntry& entry = GetParam();
    const Ref<shell::MainMenuBar> bar = accessor::MainMenuBar();
    // Menus on the bar are items of the bar itself; any other entry is found through its menu's
    // name. The assert stops the test before a missing menu is dereferenced.
    const Ref<MenuItem> parent = entry.menu.empty() ? bar : bar->Child(entry.menu);
    ASSERT_NE(parent, nullptr);

    const Ref<MenuItem> item = parent->Item(entry.position);
    EXPECT_EQ(item->Name(), entry.name);
    EXPECT_EQ(bar->_Lookup(entry.name), item);
    EXPECT_EQ(item->Text(), entry.text);
    EXPECT_EQ(item->HasKeyboardShortcut(), entry.keyboardShortcut.has_value());
    EXPECT_EQ(item->KeyboardShortcut(), entry.keyboardShortcut.value_or(""));
    EXPECT_TRUE(item->AutoEnable());
    EXPECT_TRUE(item->Visible());
    // Only FileQuit sets quits, so exactly that item must be a QuitMenuItem.
    EXPECT_EQ(item->classRecord().IsA(QuitMenuItem::Record()), entry.quits);

    const QAction* action = item->Action();
    ASSERT_NE(action, nullptr);
    // A separator keeps its caption as an item, but shows a plain line: its action has no text.
    const bool separator = entry.text == "-";
    EXPECT_EQ(action->isSeparator(), separator);
    EXPECT_EQ(action->text().toStdString(), separator ? "" : entry.text);
    // Parsing as portable text makes "Ctrl+Q" compare the same on every platform; an empty string
    // gives an empty sequence.
    EXPECT_EQ(action->shortcut(),
              QKeySequence(QString::fromStdString(entry.keyboardShortcut.value_or("")), QKeySequence::PortableText));
    EXPECT_TRUE(action->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    MainMenuBar, MenuEntryTest,
    testing::Values(MenuEntry{"FileMenu", "", 0, "&File", ""},
                    MenuEntry{"FileQuit", "FileMenu", 0, "&Quit", "Ctrl+Q", true},
                    MenuEntry{"EditMenu", "", 1, "&Edit", ""},
                    MenuEntry{"EditUndo", "EditMenu", 0, "&Undo", "Ctrl+Z"},
                    MenuEntry{"EditSeparator1", "EditMenu", 1, "-", std::nullopt},
                    MenuEntry{"EditCut", "EditMenu", 2, "Cu&t", "Ctrl+X"},
                    MenuEntry{"EditCopy", "EditMenu", 3, "&Copy", "Ctrl+C"},
                    MenuEntry{"EditPaste", "EditMenu", 4, "&Paste", "Ctrl+V"},
                    MenuEntry{"EditClear", "EditMenu", 5, "&Delete", ""},
                    MenuEntry{"EditSeparator2", "EditMenu", 6, "-", std::nullopt},
                    MenuEntry{"EditSelectAll", "EditMenu", 7, "Select &All", "Ctrl+A"}),
    [](const testing::TestParamInfo<MenuEntry>& param) { return std::string(param.param.name); });

// File holds Quit alone, and Edit holds Undo, Cut, Copy, Paste, Delete, Select All and two
// separators, eight in all. Quit, a leaf, has no children. Asserting two menus keeps Item(1) in
// range.
void ExpectCompleteTree(const Ref<shell::MainMenuBar>& bar)
{
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Count(), 2u);
    EXPECT_EQ(bar->Item(0)->Count(), 1u);
    EXPECT_EQ(bar->Item(1)->Count(), 8u);
    EXPECT_EQ(bar->Item(0)->Item(0)->Count(), 0u);
}

TEST(MainMenuBar, HoldsTwoMenusWithOneAndEightItems)
{
    ExpectCompleteTree(accessor::MainMenuBar());
}

TEST(MainMenuBar, IsBuiltOnceAndSharedByEveryCaller)
{
    const Ref<shell::MainMenuBar> first = accessor::MainMenuBar();
    const Ref<shell::MainMenuBar> second = accessor::MainMenuBar();

    EXPECT_EQ(first, second);
    EXPECT_EQ(first->classRecord().Name(), "MainMenuBar.MainMenuBar");
    ExpectCompleteTree(second);
}

TEST(MainMenuBar, AFailedBuildLeavesNothingAndTheNextCallStartsAgain)
{
    std::exception_ptr failure;
    Ref<shell::MainMenuBar> offThread;
    // The join comes before any check, so failure and offThread are read only after the thread
    // ends.
    std::thread([&] {
        try {
            offThread = accessor::MainMenuBar();
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), ThreadAccessingUIException);
    EXPECT_EQ(offThread, nullptr);

    const Ref<shell::MainMenuBar> bar = accessor::MainMenuBar();
    ExpectCompleteTree(bar);
    EXPECT_EQ(accessor::MainMenuBar(), bar);
}

TEST(MainMenuBar, ChoosingFileQuitEndsTheRunningEventLoopWithStatus0)
{
    QtRuntime runtime({});
    const Ref<MenuItem> quit = accessor::MainMenuBar()->_Lookup("FileQuit");
    ASSERT_NE(quit, nullptr);
    // A zero delay fires once RuntimeRun is processing events. The action is the context object,
    // so the trigger is dropped if the action is destroyed first.
    QTimer::singleShot(0, quit->Action(), &QAction::trigger);
    // Ends a loop that the item failed to end, so that the failure shows instead of a hang.
    QTimer::singleShot(30000, QCoreApplication::instance(), [] { QCoreApplication::exit(2); });

    runtime.RuntimeRun();

    // If the guard timer ended the loop instead, the status would be 2 and this fails.
    EXPECT_EQ(runtime.RuntimeExit(), 0);
}

} // namespace
