#pragma once

#include "platform/widgets/MenuBar.h"

namespace shell {
class MainMenuBar;
}

namespace accessor {

// The one menu bar of the run, built on the first call. A failed build leaves nothing behind, and
// the next call starts again.
[[nodiscard]] platform::Ref<shell::MainMenuBar> MainMenuBar();

} // namespace accessor

namespace shell {

// The File and Edit menus, shared by the application and the main window.
class MainMenuBar : public platform::MenuBar {
public:
    static const platform::ClassRecord& Record();
    [[nodiscard]] const platform::ClassRecord& classRecord() const override;

    void Constructor() override;
    // The File menu.
    void Untitled0();
    // The Edit menu.
    void Untitled1();

private:
    friend platform::Ref<MainMenuBar> accessor::MainMenuBar();
    friend void ReleaseMainMenuBar();

    static inline platform::Ref<MainMenuBar> _implicitInstance;
};

// Lets go of the menu bar accessor::MainMenuBar built, so that the next call builds a new one.
// For tests, which run one after another in one process.
void ReleaseMainMenuBar();

} // namespace shell
