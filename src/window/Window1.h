#pragma once

#include "platform/widgets/Window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Label;
class Listbox;
class MenuItem;
class PopupMenu;
class PushButton;
class QuitMenuItem;
class TextField;
class UDPSocket;
} // namespace platform

// The main window: 29 byte selectors with their labels, the target address and port, the Send
// button, the traffic log and the UDP socket.
class Window1 : public platform::Window {
public:
    template <class T>
    using Ref = platform::Ref<T>;

    static const platform::ClassRecord& Record();
    [[nodiscard]] const platform::ClassRecord& classRecord() const override;

    // No accessor keeps a reference: the window's registry is the objects' one owner, so what it
    // has let go of reads as nil.
    [[nodiscard]] Ref<platform::PopupMenu> PopupMenu1(std::int32_t index) const;
    [[nodiscard]] Ref<platform::Label> Label1() const;
    [[nodiscard]] Ref<platform::TextField> TextField1() const;
    [[nodiscard]] Ref<platform::PushButton> PushButton1() const;
    [[nodiscard]] Ref<platform::Listbox> Listbox1() const;
    [[nodiscard]] Ref<platform::UDPSocket> UDPSocket1() const;
    [[nodiscard]] Ref<platform::TextField> TextField2() const;
    [[nodiscard]] Ref<platform::Label> Label2() const;
    [[nodiscard]] Ref<platform::Label> Label3(std::int32_t index) const;

    // Menu items, found below the window's menu bar; NilObjectException without a bar.
    [[nodiscard]] Ref<platform::MenuItem> EditMenu() const;
    [[nodiscard]] Ref<platform::MenuItem> EditSelectAll() const;
    [[nodiscard]] Ref<platform::MenuItem> EditSeparator2() const;
    [[nodiscard]] Ref<platform::MenuItem> EditClear() const;
    [[nodiscard]] Ref<platform::MenuItem> EditPaste() const;
    [[nodiscard]] Ref<platform::MenuItem> EditCopy() const;
    [[nodiscard]] Ref<platform::MenuItem> EditCut() const;
    [[nodiscard]] Ref<platform::MenuItem> EditSeparator1() const;
    [[nodiscard]] Ref<platform::MenuItem> EditUndo() const;
    [[nodiscard]] Ref<platform::MenuItem> FileMenu() const;
    [[nodiscard]] Ref<platform::QuitMenuItem> FileQuit() const;

    // Handlers hooked to the objects' events.
    virtual void PopupMenu1_Open(const Ref<platform::PopupMenu>& sender);
    virtual void PushButton1_Action(const Ref<platform::PushButton>& sender);
    virtual void UDPSocket1_DataAvailable(const Ref<platform::UDPSocket>& sender);
    virtual void Label3_Open(const Ref<platform::Label>& sender);

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

    virtual void _CreateControls0();
    virtual void _CreateControls1();
    virtual void _CreateControls2();

private:
    [[nodiscard]] Ref<platform::MenuItem> MenuItemNamed(std::string_view name) const;
    template <class Narrowed>
    [[nodiscard]] Ref<Narrowed> Find(const std::string& name, std::int32_t index) const;
    template <class Narrowed, class Construct>
    void Make(const platform::ClassRecord& made, const std::string& name, std::int32_t index, Construct construct,
              std::string_view designProperties);
    void MakeLabel3Elements(std::int32_t first, std::int32_t last);
    template <class Narrowed, class Sender>
    void Hook(const std::string& name, std::int32_t index, int eventNumber,
              void (Window1::*handler)(const Ref<Sender>&), const char* signature);
};

namespace accessor {
// The main window: the open one, or a new one, made and opened.
[[nodiscard]] platform::Ref<::Window1> Window1();
} // namespace accessor
