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

TEST(ProgramRun, CtrlQInTheMainWindowEndsTheRunWithStatus0AndReleasesEverything)
{
    auto initializers = shell::ClassInitializers();
    const auto windowClasses = window::ClassInitializers();
    initializers.insert(initializers.end(), windowClasses.begin(), windowClasses.end());
    CtrlQRuntime runtime(std::move(initializers));
    char program[] = "velkantor-debugger";
    char platformOption[] = "-platform";
    char platformName[] = "offscreen";
    char* argv[] = {program, platformOption, platformName, nullptr};
    int argc = 3;

    const int status = shell::main(runtime, argc, argv);

    EXPECT_EQ(status, 0);
    const std::string version = std::to_string(shell::VersionMajor) + "." + std::to_string(shell::VersionMinor) +
                                "." + std::to_string(shell::VersionPatch);
    EXPECT_EQ(runtime.titleWhileRunning, "Velkantor Debugger v." + version);
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_EQ(_GetAppObject(), nullptr);
    EXPECT_EQ(_GetImplicitWindow("Window1.Window1"), nullptr);
    EXPECT_TRUE(runtime.windowWidget.isNull()) << "the window outlived the finalisers";
}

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
