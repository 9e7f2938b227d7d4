/*
 * Gives the runtime the record getters of App and MainMenuBar to call at start-up.
 */
#include "shell/ClassInitializers.h"

#include "shell/App.h"
#include "shell/MainMenuBar.h"

namespace shell {

std::vector<platform::QtRuntime::ClassInitializer> ClassInitializers()
{
    return {&App::Record, &MainMenuBar::Record};
}

} // namespace shell
