/*
 * Builds the shared menu bar: a File menu holding a quit item, and an Edit menu holding the eight
 * items of EditItems. Each item is made from its class record and constructed, then named,
 * auto-enabled, given its text, shown and, when it has one, given a shortcut. Items are added by
 * looking up their menu by name after that menu has been appended to the bar.
 * accessor::MainMenuBar keeps one instance, built on the first call, which ReleaseMainMenuBar
 * drops.
 */
#include "shell/MainMenuBar.h"

#include "platform/widgets/QuitMenuItem.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

namespace {

using platform::MenuItem;
using platform::Ref;

struct ItemDesign {
    std::string_view name;
    std::string_view text;
    // None for a separator: its shortcut is never assigned.
    std::optional<std::string_view> keyboardShortcut;
};

constexpr std::string_view FileMenuName = "FileMenu";
constexpr std::string_view EditMenuName = "EditMenu";

// The separators carry no shortcut; EditClear has an empty one, so SetKeyboardShortcut is still
// called for it with an empty string.
constexpr std::array<ItemDesign, 8> EditItems{{
    {"EditUndo", "&Undo", "Ctrl+Z"},
    {"EditSeparator1", "-", std::nullopt},
    {"EditCut", "Cu&t", "Ctrl+X"},
    {"EditCopy", "&Copy", "Ctrl+C"},
    {"EditPaste", "&Paste", "Ctrl+V"},
    {"EditClear", "&Delete", ""},
    {"EditSeparator2", "-", std::nullopt},
    {"EditSelectAll", "Select &All", "Ctrl+A"},
}};

[[nodiscard]] Ref<MenuItem> MakeItem(const platform::ClassRecord& record, const ItemDesign& design)
{
    const Ref<MenuItem> item = platform::RuntimeCheckCast<MenuItem>(platform::RuntimeNewObject(record));
    // The constructor runs first, so the setters below act on the item as the constructor leaves
    // it.
    item->Constructor();
    item->SetName(std::string(design.name));
    item->SetAutoEnable(true);
    item->SetText(std::string(design.text));
    item->SetVisible(true);
    if (design.keyboardShortcut)
        item->SetKeyboardShortcut(std::string(*design.keyboardShortcut));
    return item;
}

// Each item goes to the menu the bar holds under that name, never to one that has left the bar.
void AppendToMenu(const platform::MenuBar& bar, std::string_view menuName, const Ref<MenuItem>& item)
{
    const Ref<MenuItem> menu = bar.Child(menuName);
    // A missing menu throws NilObjectException naming the menu, and the item is not appended.
    if (!menu)
        throw platform::NilObjectException("The menu bar has no menu " + std::string(menuName) + ".");
    menu->Append(item);
}

} // namespace

const platform::ClassRecord& MainMenuBar::Record()
{
    static const platform::ClassRecord record("MainMenuBar.MainMenuBar", &platform::MenuBar::Record(), {},
                                              [] { return std::make_shared<MainMenuBar>(); });
    return record;
}

const platform::ClassRecord& MainMenuBar::classRecord() const
{
    return Record();
}

void MainMenuBar::Constructor()
{
    // File is appended before Edit, which sets their order on the bar. Each menu is appended
    // before its items, since AppendToMenu finds the menu on the bar.
    Untitled0();
    Untitled1();
}

void MainMenuBar::Untitled0()
{
    Append(MakeItem(MenuItem::Record(), {FileMenuName, "&File", ""}));
    AppendToMenu(*this, FileMenuName, MakeItem(platform::QuitMenuItem::Record(), {"FileQuit", "&Quit", "Ctrl+Q"}));
}

void MainMenuBar::Untitled1()
{
    Append(MakeItem(MenuItem::Record(), {EditMenuName, "&Edit", ""}));
    for (const ItemDesign& design : EditItems)
        AppendToMenu(*this, EditMenuName, MakeItem(MenuItem::Record(), design));
}

void ReleaseMainMenuBar()
{
    MainMenuBar::_implicitInstance = nullptr;
}

} // namespace shell

namespace accessor {

platform::Ref<shell::MainMenuBar> MainMenuBar()
{
    using Bar = shell::MainMenuBar;
    // Stored only once the constructor has returned: a failed build leaves nothing behind.
    if (!Bar::_implicitInstance) {
        const platform::Ref<Bar> bar = platform::RuntimeCheckCast<Bar>(platform::RuntimeNewObject(Bar::Record()));
        bar->Constructor();
        Bar::_implicitInstance = bar;
    }
    return Bar::_implicitInstance;
}

} // namespace accessor
