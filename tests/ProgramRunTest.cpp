#include "ArgumentVector.h"
#include "LeakSuppressions.h"
#include "ProcessStateReset.h"

#include "platform/run/Application.h"
#include "platform/run/QtRuntime.h"
#include "platform/widgets/Window.h"
#include "shell/ClassInitializers.h"
#include "shell/Startup.h"
#include "shell/Version.h"
#include "window/ClassInitializers.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The program's own run, which presses Ctrl+Q in the main window once its event loop runs.
class CtrlQRuntime : public QtRuntime {
public:
    using QtRuntime::QtRuntime;

    std::string titleWhileRunning;
    QPointer<QWidget> windowWidget;

    void RuntimeRun() override
    {
        const Ref<Window> window = _GetImplicitWindow("Window1.Window1");
        if (window) {
            QWidget* widget = window->Widget();
            windowWidget = widget;
            titleWhileRunning = widget->windowTitle().toStdString();
            QTimer::singleShot(0, widget, [widget] {
                widget->activateWindow();
                if (QTest::qWaitForWindowActive(widget))
                    QTest::keyClick(widget, Qt::Key_Q, Qt::ControlModifier);
            });
        }
        // Ends a loop that the key failed to end, so that the failure shows instead of a hang.
        QTimer::singleShot(30000, QCoreApplication::instance(), [] { QCoreApplication::exit(2); });
        QtRuntime::RuntimeRun();
    }
};

struct RunCase {
    const char* name;
    // After the program's name and -platform offscreen.
    std::vector<std::string> arguments;
    // The one line of the program's own on stderr (the toolkit's chatter aside); none when empty.
    std::string line;
};

void PrintTo(const RunCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProgramRun : public testing::TestWithParam<RunCase> {};

TEST_P(ProgramRun, CtrlQInTheMainWindowEndsTheRunWithStatus0AndReleasesEverything)
{
    const RunCase& row = GetParam();
    auto initializers = shell::ClassInitializers();
    const auto windowClasses = window::ClassInitializers();
    initializers.insert(initializers.end(), windowClasses.begin(), windowClasses.end());
    CtrlQRuntime runtime(std::move(initializers));
    std::vector<std::string> arguments{"velkantor-debugger", "-platform", "offscreen"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    ArgumentVector argv(arguments);

    testing::internal::CaptureStderr();
    const int status = shell::main(runtime, argv.Count(), argv.Vector());
    const std::string error = testing::internal::GetCapturedStderr();

    if (row.line.empty()) {
        EXPECT_EQ(error.find("Velkantor Debugger: "), std::string::npos) << error;
    } else {
        EXPECT_NE(error.find(row.line), std::string::npos) << error;
        EXPECT_EQ(error.find("Velkantor Debugger: "), error.rfind("Velkantor Debugger: ")) << error;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runtime.titleWhileRunning, "Velkantor Debugger v." + std::string(shell::VersionText));
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_EQ(_GetAppObject(), nullptr);
    EXPECT_EQ(_GetImplicitWindow("Window1.Window1"), nullptr);
    EXPECT_TRUE(runtime.windowWidget.isNull()) << "the window outlived the finalisers";
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramRun,
    testing::Values(RunCase{"OnlyQtsOwn", {}, ""},
                    RunCase{"AFileTheProgramIgnores",
                            {"frame.bin"},
                            "Velkantor Debugger: ignored argument \"frame.bin\" (see --help)\n"}),
    [](const testing::TestParamInfo<RunCase>& param) { return std::string(param.param.name); });

// The run makes its QApplication and, as the program does, never destroys it: a test that runs
// the program again in this process needs the earlier one gone, as in a new process.
class RunResetListener : public ProcessStateReset {
public:
    void OnTestEnd(const testing::TestInfo& test) override
    {
        ProcessStateReset::OnTestEnd(test);
        delete QCoreApplication::instance();
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new RunResetListener);
    return RUN_ALL_TESTS();
}
