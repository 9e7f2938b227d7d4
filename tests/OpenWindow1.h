#pragma once

#include "shell/App.h"
#include "window/Window1.h"

#include "platform/run/Application.h"

#include <cstdint>
#include <memory>

// What the start-up leaves registered before the window opens.
inline void RegisterApplication(std::int32_t major = 1, std::int32_t minor = 0, std::int32_t bug = 2)
{
    auto app = std::make_shared<shell::App>();
    app->_x_SetVersionData(major, minor, bug, 0, 0, "", "", "");
    platform::RuntimeRegisterAppObject(app);
}

// A window of the given class, made and opened as the start-up opens the main window.
template <class W = Window1>
[[nodiscard]] platform::Ref<W> OpenWindow1()
{
    RegisterApplication();
    auto window = std::make_shared<W>();
    window->Constructor();
    return window;
}
