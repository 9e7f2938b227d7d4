/*
 * Checks that early startup builds and registers the application object, and how accessor::App
 * reads that registration. WatchingRuntime intercepts the registration call to record the object
 * and its state at that moment, then passes the call on. A test can therefore tell what was set
 * before registering rather than after.
 */
#include "ScriptedRuntime.h"

#include "shell/App.h"
#include "shell/MainMenuBar.h"
#include "shell/Startup.h"
#include "shell/Version.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Takes a look at the application object at the moment it is registered.
class WatchingRuntime : public ScriptedRuntime {
public:
    Ref<shell::App> registered;
    // Stays -1 until the hook runs, so a hook that never ran cannot pass for version 0.
    std::int32_t majorVersionAtRegistration = -1;
    bool hadMenuBarAtRegistration = false;

    void RuntimeRegisterAppObject(const Ref<Object>& application) override
    {
        // The checked cast throws IllegalCastException for an object of another class, so
        // registering anything but an App fails here.
        registered = RuntimeCheckCast<shell::App>(application);
        majorVersionAtRegistration = registered->MajorVersion();
        hadMenuBarAtRegistration = registered->MenuBar() != nullptr;
        ScriptedRuntime::RuntimeRegisterAppObject(application);
    }
};

TEST(App, EarlyStartupRegistersAnAppWithTheReleaseVersionAndTheMenuBar)
{
    WatchingRuntime runtime;
    shell::_EarlyStartup(runtime);

    const Ref<shell::App> app = accessor::App();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->classRecord().Name(), "App");
    EXPECT_EQ(app->MajorVersion(), shell::VersionMajor);
    EXPECT_EQ(app->MinorVersion(), shell::VersionMinor);
    EXPECT_EQ(app->BugVersion(), shell::VersionPatch);
    EXPECT_EQ(app->NonReleaseVersion(), 0);
    EXPECT_EQ(app->StageCode(), 0);
    EXPECT_EQ(app->LongVersion(), "");
    EXPECT_EQ(app->ShortVersion(), "");
    EXPECT_EQ(app->PackageInfo(), "");
    EXPECT_EQ(app->MenuBar(), accessor::MainMenuBar());
    EXPECT_EQ(accessor::App(), app);

    EXPECT_EQ(runtime.registered, app);
    // These values were read inside the hook, so they show the version and menu bar were in place
    // before registration.
    EXPECT_EQ(runtime.majorVersionAtRegistration, shell::VersionMajor);
    EXPECT_TRUE(runtime.hadMenuBarAtRegistration);
}

TEST(App, AccessorGivesNilWhenNothingIsRegistered)
{
    EXPECT_EQ(accessor::App(), nullptr);
}

TEST(App, AccessorRefusesARegisteredObjectOfAnotherClass)
{
    RuntimeRegisterAppObject(RuntimeNewObject(Application::Record()));
    EXPECT_THROW((void)accessor::App(), IllegalCastException);
}

} // namespace
