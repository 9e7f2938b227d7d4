/*
 * Runs the real program's start-up and event loop with a hook that sees the main window before the
 * loop starts. A QtRuntime subclass registers the shell's and window's classes, finds the opened
 * window, calls the hook, then runs the base loop. RunBenchmarkInProgram uses the hook to post the
 * benchmark as the loop's first event, and ends the loop with its outcome.
 */
#include "ProgramRun.h"

#include "TestNetwork.h"

#include "platform/run/QtRuntime.h"
#include "shell/ClassInitializers.h"
#include "shell/Startup.h"
#include "window/ClassInitializers.h"
#include "window/Window1.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

std::vector<platform::QtRuntime::ClassInitializer> ProgramClasses()
{
    auto initializers = shell::ClassInitializers();
    const auto windowClasses = window::ClassInitializers();
    // The shell's initializers come first, then the window's.
    initializers.insert(initializers.end(), windowClasses.begin(), windowClasses.end());
    return initializers;
}

class BenchRuntime : public platform::QtRuntime {
public:
    explicit BenchRuntime(std::function<void(Window1&)> beforeLoop)
        : QtRuntime(ProgramClasses())
        , beforeLoop_(std::move(beforeLoop))
    {
    }

    void RuntimeRun() override
    {
        // A missing window or a failed cast throws before the hook or loop runs.
        const auto window = platform::RuntimeCheckCast<Window1>(platform::_GetImplicitWindow(Window1::Record().Name()));
        if (!window)
            throw platform::NilObjectException("The start-up opened no main window.");
        beforeLoop_(*window);
        QtRuntime::RuntimeRun();
    }

private:
    std::function<void(Window1&)> beforeLoop_;
};

} // namespace

int RunProgram(int& argc, char** argv, std::function<void(Window1& window)> beforeLoop)
{
    BenchRuntime runtime(std::move(beforeLoop));
    return shell::main(runtime, argc, argv);
}

int RunBenchmarkInProgram(int& argc, char** argv, const char* name, void (*benchmark)(Window1& window))
{
    RequireTestNetwork("scripts/bench.sh");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return RunProgram(argc, argv, [name, benchmark](Window1& window) {
        // A zero-delay timer defers the benchmark until the event loop is running.
        QTimer::singleShot(0, [name, benchmark, &window] {
            try {
                benchmark(window);
                // quit ends the loop with status 0; exit(1) ends it with 1.
                QCoreApplication::quit();
            } catch (const std::exception& failure) {
                std::fprintf(stderr, "%s: %s\n", name, failure.what());
                QCoreApplication::exit(1);
            }
        });
    });
}
