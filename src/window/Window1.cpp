/*
 * Registers the Window1 class, sets up its menu bar and designed properties, and makes its
 * controls in three batches. When the window opens, it titles itself from the application's
 * version and connects the socket. accessor::Window1 opens the window by its registered class
 * name.
 */
#include "window/Window1.h"

#include "platform/network/UDPSocket.h"
#include "platform/object/PropertyList.h"
#include "platform/object/Require.h"
#include "platform/object/Text.h"
#include "shell/App.h"
#include "shell/MainMenuBar.h"
#include "window/DesignProperties.h"

const platform::ClassRecord& Window1::Record()
{
    // Class name Window1.Window1 under the Window record, with no stored properties; the factory
    // makes a fresh Window1.
    static const platform::ClassRecord record("Window1.Window1", &platform::Window::Record(), {},
                                              [] { return std::make_shared<Window1>(); });
    return record;
}

const platform::ClassRecord& Window1::classRecord() const
{
    return Record();
}

void Window1::Layout()
{
    SetMenuBar(accessor::MainMenuBar());
    platform::_SetProperties(shared_from_this(), design::Window1());
}

void Window1::CreateControls()
{
    // Batch order matters: Label3 elements 0 to 23 come from the second batch and 24 to 28 from
    // the third.
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

void Window1::Event_Open()
{
    // Through the accessor for each number: the framework holds the application object, the
    // window never does.
    const auto app = [] {
        return platform::Require(accessor::App(), "There is no application object to take the version from.");
    };
    // For version 1.2.3 the title reads "Velkantor Debugger v.1.2.3".
    std::string title = "Velkantor Debugger v." + platform::Str(app()->MajorVersion()) + ".";
    title += platform::Str(app()->MinorVersion()) + ".";
    title += platform::Str(app()->BugVersion());
    SetTitle(title);

    const auto socket = [this] { return platform::Require(UDPSocket1(), "The window has no socket UDPSocket1."); };
    // The port is set before Connect.
    socket()->SetPort(0);
    socket()->Connect();
}

platform::Ref<Window1> accessor::Window1()
{
    return platform::RuntimeCheckCast<::Window1>(platform::OpenImplicitWindow(::Window1::Record().Name()));
}
