#pragma once

#include "platform/run/Application.h"

namespace shell {

// The application object: the program's version and menu bar, registered at start-up.
class App : public platform::Application {
public:
    static const platform::ClassRecord& Record();
    [[nodiscard]] const platform::ClassRecord& classRecord() const override;

    void Constructor();
};

} // namespace shell

namespace accessor {

// The registered application object; nil when none is registered, IllegalCastException when it
// is not an App.
[[nodiscard]] platform::Ref<shell::App> App();

} // namespace accessor
