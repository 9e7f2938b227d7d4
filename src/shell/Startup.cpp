#include "shell/Startup.h"

#include "shell/App.h"
#include "shell/CommandLine.h"
#include "shell/MainMenuBar.h"
#include "shell/Version.h"

#include "platform/object/ExceptionHelper.h"
#include "platform/widgets/Window.h"

namespace shell {

namespace {
// The version of the framework's interface this program was written against.
constexpr double FrameworkInterfaceVersion = 2017.01;
} // namespace

int main(platform::Runtime& runtime, int& argc, char** argv)
{
    if (const std::optional<int> status = AnswerInformationOptions(argc, argv))
        return *status;
    // Failures outside _Main, and a report that itself failed, end the run here: the steps after
    // them are skipped.
    try {
        runtime.RuntimeInit(argc, argv);
        ReportIgnoredArguments(argc, argv);
        runtime.RuntimePerformInitializers();
        _Main(runtime);
        runtime.RuntimePerformFinalizers();
        return runtime.RuntimeExit();
    } catch (...) {
        return 1;
    }
}

void _Main(platform::Runtime& runtime)
{
    try {
        runtime.RuntimeSetExceptionHelper(&platform::CallFunctionWithExceptionHandling);
        runtime.RuntimeSetInterfaceVersion(FrameworkInterfaceVersion);
        _EarlyStartup(runtime);
        runtime.RunFrameworkInitialization(&_LateStartup);
        runtime.RuntimeRun();
    } catch (...) {
        // Whatever the report itself throws goes on to main.
        runtime.RuntimeUnhandledException(std::current_exception());
    }
}

void _EarlyStartup(platform::Runtime& runtime)
{
    runtime.RuntimeInitExternalClasses();
    runtime.InitPluginEntrypoints();
    _InitFileTypes();
    _NewAppInstance(runtime);
    _ApplicationAddMenuHandlers();
}

// The program has no document file types.
void _InitFileTypes() {}

void _NewAppInstance(platform::Runtime& runtime)
{
    const platform::Ref<App> app = platform::RuntimeCheckCast<App>(platform::RuntimeNewObject(App::Record()));
    app->Constructor();
    app->_x_SetVersionData(VersionMajor, VersionMinor, VersionPatch, 0, 0, {}, {}, {});
    app->SetMenuBar(accessor::MainMenuBar());
    // Registered only once its version and menu bar are in place.
    runtime.RuntimeRegisterAppObject(app);
}

// The program has no menu handlers of its own.
void _ApplicationAddMenuHandlers() {}

void _LateStartup()
{
    _MakeDefaultView();
}

void _MakeDefaultView()
{
    // The framework holds the open window; the start-up keeps no reference to it.
    (void)platform::OpenImplicitWindow("Window1.Window1");
}

} // namespace shell
