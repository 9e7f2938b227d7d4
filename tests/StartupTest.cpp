/*
 * Drives shell::main and its inner steps against a ScriptedRuntime, which records each runtime
 * call by name and can be made to fail at one, to throw from its report, or to return a chosen
 * loop result. Each table row sets those options and runs main with stdout and stderr captured, on
 * a separate thread when asked. It then compares the recorded steps, exit status, printed start
 * and single report with its expectations. TestWindow1 is registered under the class name the
 * start-up opens, and its failOpen flag makes opening it throw. The fixture clears open windows,
 * the app object and that flag before and after each row, because this state is static and shared
 * across rows.
 */
#include "ArgumentVector.h"
#include "ScriptedRuntime.h"

#include "shell/Startup.h"
#include "shell/Version.h"

#include "platform/widgets/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace platform;

namespace {

// Stands in for the main window, which lives in a layer above the shell.
class TestWindow1 : public Window {
public:
    // Static, so it reaches the instance the start-up creates by itself. Release resets it after
    // each row.
    static inline bool failOpen = false;

    static const ClassRecord& Record()
    {
        // Registers the class name the start-up asks for, with Window as its base and a factory
        // that makes this type, so opening that name builds a TestWindow1.
        static const ClassRecord record("Window1.Window1", &Window::Record(), {},
                                        [] { return std::make_shared<TestWindow1>(); });
        return record;
    }
    const ClassRecord& classRecord() const override { return Record(); }

protected:
    // Throwing here makes the window fail to open during framework initialisation. The run is then
    // reported and the event loop never runs.
    void Event_Open() override
    {
        if (failOpen)
            throw NilObjectException("Window1 failed to open.");
    }
};

// The runtime calls of a run that meets no failure, in the order the start-up must make them.
const std::vector<std::string> OrdinaryRun{
    "RuntimeInit",
    "RuntimePerformInitializers",
    "RuntimeSetExceptionHelper",
    "RuntimeSetInterfaceVersion",
    "RuntimeInitExternalClasses",
    "InitPluginEntrypoints",
    "RuntimeRegisterAppObject",
    "RunFrameworkInitialization",
    "RuntimeRun",
    "RuntimePerformFinalizers",
    "RuntimeExit",
};

// Returns OrdinaryRun up to and including step, followed by tail. For example,
// Through("RuntimeInit") is just {"RuntimeInit"}. step must be one of OrdinaryRun's names.
std::vector<std::string> Through(const std::string& step, std::vector<std::string> tail = {})
{
    std::vector<std::string> steps(OrdinaryRun.begin(), std::ranges::find(OrdinaryRun, step) + 1);
    steps.insert(steps.end(), tail.begin(), tail.end());
    return steps;
}

// The steps after a reported failure: the unhandled-exception report, then finalisers and exit
// still run.
std::vector<std::string> ReportedThrough(const std::string& step)
{
    return Through(step, {"RuntimeUnhandledException", "RuntimePerformFinalizers", "RuntimeExit"});
}

struct RunCase {
    const char* name;
    // After the program's name.
    std::vector<std::string> arguments{};
    // The name of the step the scripted runtime is told to fail at.
    std::string failAt{};
    bool reportThrows = false;
    bool windowFails = false;
    // Runs shell::main on a new std::thread instead of the test's thread.
    bool offMainThread = false;
    // The result the scripted event loop returns. The rows expect it as the exit status of a
    // normal run.
    int loopResult = 0;
    std::vector<std::string> steps{};
    // Start of the one report expected; none when empty.
    std::string report{};
    // Start of what the run writes on stdout and stderr; the toolkit's own chatter goes unchecked.
    std::string printed{};
    // Expected return value of shell::main.
    int status = 0;
};

void PrintTo(const RunCase& row, std::ostream* out)
{
    *out << row.name;
}

class RunTest : public testing::TestWithParam<RunCase> {
protected:
    // Each row starts with nothing registered and leaves nothing: a scripted run's finalisers
    // release nothing.
    void SetUp() override
    {
        (void)TestWindow1::Record();
        // Record() is called first so that TestWindow1's class is registered before any row
        // starts.
        Release();
    }
    void TearDown() override { Release(); }

    static void Release()
    {
        ReleaseOpenWindows();
        // Clears the registered app object, which the check at the end of each row reads back with
        // _GetAppObject.
        RuntimeRegisterAppObject(nullptr);
        TestWindow1::failOpen = false;
    }
};

TEST_P(RunTest, RunsTheStepsInOrderAndEndsWithTheExpectedStatus)
{
    const RunCase& row = GetParam();
    ScriptedRuntime runtime;
    runtime.failAt = row.failAt;
    runtime.reportThrows = row.reportThrows;
    runtime.loopResult = row.loopResult;
    TestWindow1::failOpen = row.windowFails;
    std::vector<std::string> arguments{"velkantor-debugger"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    ArgumentVector argv(arguments);

    // gtest's internal capture lets the printed help, version and ignored-argument lines be
    // compared.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = -1;
    if (row.offMainThread)
        std::thread([&] { status = shell::main(runtime, argv.Count(), argv.Vector()); }).join();
    else
        status = shell::main(runtime, argv.Count(), argv.Vector());
    // Stdout comes first, so a row that expects the ignored-argument line at the start also
    // requires stdout to be empty.
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    EXPECT_EQ(runtime.steps, row.steps);
    EXPECT_EQ(status, row.status);
    EXPECT_TRUE(printed.starts_with(row.printed)) << printed;
    if (row.report.empty()) {
        EXPECT_TRUE(runtime.reports.empty());
    } else {
        ASSERT_EQ(runtime.reports.size(), 1u);
        EXPECT_TRUE(runtime.reports.front().starts_with(row.report)) << runtime.reports.front();
    }
    // An app object stays registered only if the register step was recorded and was not the one
    // told to fail. FailureRegisteringApp records the step but expects no app object. The help row
    // records no steps at all.
    const bool registered =
        std::ranges::count(runtime.steps, "RuntimeRegisterAppObject") && row.failAt != "RuntimeRegisterAppObject";
    EXPECT_EQ(_GetAppObject() != nullptr, registered);
}

// Failures in init or the initialisers, in the finalisers or in the exit call end with 1 and no
// report. A failure from the exception-helper step through the loop gets one report, followed by
// finalisers and exit, unless the report itself throws; then the run ends right after it. Help and
// version record no runtime step at all. Ignored arguments leave the run unchanged, so the loop
// result 3 becomes the status.
INSTANTIATE_TEST_SUITE_P(
    ExitStatus, RunTest,
    testing::Values(
        RunCase{.name = "OrdinaryQuit", .steps = OrdinaryRun, .status = 0},
        RunCase{.name = "LoopResultIsTheStatus", .loopResult = 3, .steps = OrdinaryRun, .status = 3},
        RunCase{.name = "FailureInRuntimeInit", .failAt = "RuntimeInit", .steps = Through("RuntimeInit"), .status = 1},
        RunCase{.name = "FailureInInitializers",
                .failAt = "RuntimePerformInitializers",
                .steps = Through("RuntimePerformInitializers"),
                .status = 1},
        RunCase{.name = "FailureInstallingExceptionHelper",
                .failAt = "RuntimeSetExceptionHelper",
                .steps = ReportedThrough("RuntimeSetExceptionHelper"),
                .report = "RuntimeException: RuntimeSetExceptionHelper failed.",
                .status = 1},
        RunCase{.name = "FailureHandingOverInterfaceVersion",
                .failAt = "RuntimeSetInterfaceVersion",
                .steps = ReportedThrough("RuntimeSetInterfaceVersion"),
                .report = "RuntimeException: RuntimeSetInterfaceVersion failed.",
                .status = 1},
        RunCase{.name = "FailureInExternalClasses",
                .failAt = "RuntimeInitExternalClasses",
                .steps = ReportedThrough("RuntimeInitExternalClasses"),
                .report = "RuntimeException: RuntimeInitExternalClasses failed.",
                .status = 1},
        RunCase{.name = "FailureInPluginEntrypoints",
                .failAt = "InitPluginEntrypoints",
                .steps = ReportedThrough("InitPluginEntrypoints"),
                .report = "RuntimeException: InitPluginEntrypoints failed.",
                .status = 1},
        RunCase{.name = "MenuBarBuildFailsSoNoAppIsRegistered",
                .offMainThread = true,
                .steps = ReportedThrough("InitPluginEntrypoints"),
                .report = "ThreadAccessingUIException: ",
                .status = 1},
        RunCase{.name = "FailureRegisteringApp",
                .failAt = "RuntimeRegisterAppObject",
                .steps = ReportedThrough("RuntimeRegisterAppObject"),
                .report = "RuntimeException: RuntimeRegisterAppObject failed.",
                .status = 1},
        RunCase{.name = "FailureInFrameworkInitialization",
                .failAt = "RunFrameworkInitialization",
                .steps = ReportedThrough("RunFrameworkInitialization"),
                .report = "RuntimeException: RunFrameworkInitialization failed.",
                .status = 1},
        RunCase{.name = "LateStartupFailsSoTheLoopNeverRuns",
                .windowFails = true,
                .steps = ReportedThrough("RunFrameworkInitialization"),
                .report = "NilObjectException: Window1 failed to open.",
                .status = 1},
        RunCase{.name = "FailureInEventLoop",
                .failAt = "RuntimeRun",
                .steps = ReportedThrough("RuntimeRun"),
                .report = "RuntimeException: RuntimeRun failed.",
                .status = 1},
        RunCase{.name = "ReportLeavesAnExceptionPending",
                .failAt = "RuntimeRun",
                .reportThrows = true,
                .steps = Through("RuntimeRun", {"RuntimeUnhandledException"}),
                .report = "RuntimeException: RuntimeRun failed.",
                .status = 1},
        RunCase{.name = "StartupFailureAndReportLeavesAnExceptionPending",
                .failAt = "RuntimeInitExternalClasses",
                .reportThrows = true,
                .steps = Through("RuntimeInitExternalClasses", {"RuntimeUnhandledException"}),
                .report = "RuntimeException: RuntimeInitExternalClasses failed.",
                .status = 1},
        RunCase{.name = "FailureInFinalizers",
                .failAt = "RuntimePerformFinalizers",
                .steps = Through("RuntimePerformFinalizers"),
                .status = 1},
        RunCase{.name = "FailureInExitCall", .failAt = "RuntimeExit", .steps = OrdinaryRun, .status = 1},
        RunCase{.name = "HelpIsAnsweredBeforeTheSetUp",
                .arguments = {"--help"},
                .printed = "Usage: velkantor-debugger [Qt options]\n",
                .status = 0},
        RunCase{.name = "VersionIsAnsweredBeforeTheSetUp",
                .arguments = {"-platform", "offscreen", "--version"},
                .printed = "Velkantor Debugger " + std::string(shell::VersionText) + "\n",
                .status = 0},
        RunCase{.name = "UnknownOptionIsNamedAndTheRunGoesOn",
                .arguments = {"--bogus"},
                .steps = OrdinaryRun,
                .printed = "Velkantor Debugger: ignored argument \"--bogus\" (see --help)\n",
                .status = 0},
        RunCase{.name = "ArgumentsAreNamedInOneLineAndTheRunGoesOn",
                .arguments = {"frame.bin", "-sync"},
                .loopResult = 3,
                .steps = OrdinaryRun,
                .printed = "Velkantor Debugger: ignored arguments \"frame.bin\", \"-sync\" (see --help)\n",
                .status = 3}),
    [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

TEST(Startup, HandsTheArgumentsToRuntimeInitUntouched)
{
    ScriptedRuntime runtime;
    // Failing at the first step stops the run there, so only what RuntimeInit received is checked.
    runtime.failAt = "RuntimeInit";
    char program[] = "velkantor-debugger";
    char platformOption[] = "-platform";
    char platformName[] = "offscreen";
    char* argv[] = {program, platformOption, platformName, nullptr};
    int argc = 3;

    (void)shell::main(runtime, argc, argv);

    EXPECT_EQ(runtime.initArgc, 3);
    // The same array pointer, not a copy. The strings after it, including the Qt option pair, and
    // the terminating null must be left in place.
    EXPECT_EQ(runtime.initArgv, argv);
    EXPECT_STREQ(argv[1], "-platform");
    EXPECT_STREQ(argv[2], "offscreen");
    EXPECT_EQ(argv[3], nullptr);
}

TEST(Startup, InstallsTheExceptionHelperAndHandsOverInterfaceVersion201701)
{
    ScriptedRuntime runtime;
    // Failing at external classes stops the run after the exception helper and the interface
    // version have been handed over.
    runtime.failAt = "RuntimeInitExternalClasses";
    shell::_Main(runtime);

    EXPECT_EQ(runtime.exceptionHelper, &CallFunctionWithExceptionHandling);
    EXPECT_EQ(runtime.interfaceVersion, 2017.01);
}

TEST(Startup, LateStartupOpensTheDefaultWindowByItsClassName)
{
    (void)TestWindow1::Record();
    ScriptedRuntime runtime;
    // Runs the whole start-up against the scripted runtime with no step failing, which opens the
    // window registered as Window1.Window1.
    shell::_Main(runtime);

    const Ref<Window> window = _GetImplicitWindow("Window1.Window1");
    ASSERT_NE(window, nullptr);
    // Two owners: the test's own Ref and one held by the start-up.
    EXPECT_EQ(window.use_count(), 2) << "the start-up keeps a reference of its own";
    EXPECT_TRUE(window->Widget()->isVisible());

    // Calling late start-up again must find the kept window rather than open another.
    shell::_LateStartup();
    EXPECT_EQ(_GetImplicitWindow("Window1.Window1"), window) << "a second window was made";
}

} // namespace
