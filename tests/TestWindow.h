#pragma once

#include "platform/object/PropertyList.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/PushButton.h"
#include "platform/widgets/Window.h"

#include <functional>
#include <string>
#include <vector>

// A window whose control creation and layout the test supplies, with handlers that record what
// the framework raised.
class TestWindow : public platform::Window {
public:
    static const platform::ClassRecord& Record()
    {
        static const platform::ClassRecord record("Test.TestWindow", &Window::Record(), {},
                                                  [] { return std::make_shared<TestWindow>(); });
        return record;
    }
    const platform::ClassRecord& classRecord() const override { return Record(); }

    void Pressed(const platform::Ref<platform::PushButton>& sender)
    {
        events.push_back("Action " + sender->Name());
        if (failure)
            failure();
    }
    void Changed(const platform::Ref<platform::PopupMenu>& sender)
    {
        events.push_back("Change " + std::to_string(sender->ListIndex()));
        if (failure)
            failure();
    }

    std::function<void(TestWindow&)> createControls;
    std::string storedList;
    std::vector<std::string> events;
    // What a handler does after recording its event.
    std::function<void()> failure;

protected:
    void CreateControls() override
    {
        if (createControls)
            createControls(*this);
    }
    void Layout() override { platform::_SetProperties(shared_from_this(), storedList); }
};

// Opens a window with the stored list and the controls that createControls makes.
inline platform::Ref<TestWindow> OpenTestWindow(std::string storedList = {},
                                                std::function<void(TestWindow&)> createControls = {})
{
    auto window = std::make_shared<TestWindow>();
    window->storedList = std::move(storedList);
    window->createControls = std::move(createControls);
    window->Constructor();
    return window;
}

// Makes a control of class T in the window as the window's creation code does: constructed,
// registered under its stored name, then given its stored list.
template <class T>
platform::Ref<T> AddControl(platform::Window& window, const std::string& name, const std::string& storedList)
{
    auto control = platform::RuntimeCheckCast<T>(window.New(T::Record()));
    control->Constructor();
    window._AddControl(name, control);
    platform::_SetProperties(control, storedList);
    return control;
}

// A control's place and locks, as its stored list begins.
inline platform::PropertyListWriter Placed(const std::string& name, int left, int top, int width, int height,
                                           std::string_view locks = "LT", int tabIndex = 0)
{
    platform::PropertyListWriter writer;
    writer.String("Name", name)
        .Integer("Index", platform::Control::IndexNone)
        .Integer("Left", left)
        .Integer("Top", top)
        .Integer("Width", width)
        .Integer("Height", height)
        .Boolean("LockLeft", locks.find('L') != std::string_view::npos)
        .Boolean("LockTop", locks.find('T') != std::string_view::npos)
        .Boolean("LockRight", locks.find('R') != std::string_view::npos)
        .Boolean("LockBottom", locks.find('B') != std::string_view::npos)
        .Integer("TabIndex", tabIndex);
    return writer;
}

// The window's list as the debugger stores it: 800 by 552, width 538 to 1200, height fixed.
inline std::string DesignedWindowList(const std::string& title = "VelkantorDebugger")
{
    return platform::PropertyListWriter()
        .Integer("Width", 800)
        .Integer("Height", 552)
        .Integer("MinWidth", 538)
        .Integer("MinHeight", 552)
        .Integer("MaxWidth", 1200)
        .Integer("MaxHeight", 552)
        .String("Title", title)
        .Boolean("Resizeable", true)
        .Take();
}
