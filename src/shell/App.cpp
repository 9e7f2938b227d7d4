/*
 * Describes App to the runtime as a subclass of Application whose record makes new instances, and
 * returns the registered application object checked as an App.
 */
#include "shell/App.h"

namespace shell {

const platform::ClassRecord& App::Record()
{
    static const platform::ClassRecord record("App", &Application::Record(), {},
                                              [] { return std::make_shared<App>(); });
    return record;
}

const platform::ClassRecord& App::classRecord() const
{
    return Record();
}

// Builds nothing itself; the start-up sets the version and the menu bar after this returns.
void App::Constructor() {}

} // namespace shell

namespace accessor {

platform::Ref<shell::App> App()
{
    return platform::RuntimeCheckCast<shell::App>(platform::_GetAppObject());
}

} // namespace accessor
