/*
 * Looks up the window's controls by name, or by name and element number for the two arrays, and
 * narrows each with RuntimeCheckCast. Menu items are instead looked up by name through the
 * window's menu bar. No accessor stores what it finds, so each call repeats the lookup.
 */
#include "window/Window1.h"

#include "platform/network/UDPSocket.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Listbox.h"
#include "platform/widgets/MenuBar.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/QuitMenuItem.h"
#include "platform/widgets/TextField.h"

using platform::RuntimeCheckCast;

// The element number goes to the lookup unchecked; the designed elements are 0 to 28.
platform::Ref<platform::PopupMenu> Window1::PopupMenu1(std::int32_t index) const
{
    return RuntimeCheckCast<platform::PopupMenu>(_ControlByNameIndex("PopupMenu1", index));
}

platform::Ref<platform::Label> Window1::Label1() const
{
    return RuntimeCheckCast<platform::Label>(_ControlByName("Label1"));
}

platform::Ref<platform::TextField> Window1::TextField1() const
{
    return RuntimeCheckCast<platform::TextField>(_ControlByName("TextField1"));
}

platform::Ref<platform::PushButton> Window1::PushButton1() const
{
    return RuntimeCheckCast<platform::PushButton>(_ControlByName("PushButton1"));
}

platform::Ref<platform::Listbox> Window1::Listbox1() const
{
    return RuntimeCheckCast<platform::Listbox>(_ControlByName("Listbox1"));
}

platform::Ref<platform::UDPSocket> Window1::UDPSocket1() const
{
    return RuntimeCheckCast<platform::UDPSocket>(_ControlByName("UDPSocket1"));
}

platform::Ref<platform::TextField> Window1::TextField2() const
{
    return RuntimeCheckCast<platform::TextField>(_ControlByName("TextField2"));
}

platform::Ref<platform::Label> Window1::Label2() const
{
    return RuntimeCheckCast<platform::Label>(_ControlByName("Label2"));
}

platform::Ref<platform::Label> Window1::Label3(std::int32_t index) const
{
    return RuntimeCheckCast<platform::Label>(_ControlByNameIndex("Label3", index));
}

// Shared by every menu-item accessor.
platform::Ref<platform::MenuItem> Window1::MenuItemNamed(std::string_view name) const
{
    const Ref<platform::MenuBar> bar = MenuBar();
    // Checked before the lookup, so a window without a bar throws here rather than calling _Lookup
    // on nothing.
    if (!bar)
        throw platform::NilObjectException("The window has no menu bar.");
    return RuntimeCheckCast<platform::MenuItem>(bar->_Lookup(name));
}

platform::Ref<platform::MenuItem> Window1::EditMenu() const
{
    return MenuItemNamed("EditMenu");
}

platform::Ref<platform::MenuItem> Window1::EditSelectAll() const
{
    return MenuItemNamed("EditSelectAll");
}

platform::Ref<platform::MenuItem> Window1::EditSeparator2() const
{
    return MenuItemNamed("EditSeparator2");
}

platform::Ref<platform::MenuItem> Window1::EditClear() const
{
    return MenuItemNamed("EditClear");
}

platform::Ref<platform::MenuItem> Window1::EditPaste() const
{
    return MenuItemNamed("EditPaste");
}

platform::Ref<platform::MenuItem> Window1::EditCopy() const
{
    return MenuItemNamed("EditCopy");
}

platform::Ref<platform::MenuItem> Window1::EditCut() const
{
    return MenuItemNamed("EditCut");
}

platform::Ref<platform::MenuItem> Window1::EditSeparator1() const
{
    return MenuItemNamed("EditSeparator1");
}

platform::Ref<platform::MenuItem> Window1::EditUndo() const
{
    return MenuItemNamed("EditUndo");
}

platform::Ref<platform::MenuItem> Window1::FileMenu() const
{
    return MenuItemNamed("FileMenu");
}

platform::Ref<platform::QuitMenuItem> Window1::FileQuit() const
{
    // The item is first narrowed to MenuItem by MenuItemNamed, then to QuitMenuItem.
    return RuntimeCheckCast<platform::QuitMenuItem>(MenuItemNamed("FileQuit"));
}
