#include "platform/run/QtRuntime.h"

#include "platform/object/FailureReport.h"
#include "platform/run/Application.h"
#include "platform/widgets/OperatorMessageBox.h"
#include "platform/widgets/Window.h"

#include <QApplication>

#include <sstream>

namespace platform {

QtRuntime::QtRuntime(std::vector<ClassInitializer> classInitializers)
    : classInitializers_(std::move(classInitializers))
{
}

void QtRuntime::RuntimeInit(int& argc, char** argv)
{
    // Never destroyed: the menu bar and other process-wide objects may still own widgets when
    // the process ends, and a widget must not outlive the QApplication.
    new QApplication(argc, argv);
    SetOperatorMessenger(ShowOperatorMessageBox);
}

void QtRuntime::RuntimePerformInitializers()
{
    for (const ClassInitializer initializer : classInitializers_)
        initializer();
}

void QtRuntime::RuntimeSetExceptionHelper(ExceptionHelper helper)
{
    platform::RuntimeSetExceptionHelper(helper);
}

void QtRuntime::RuntimeSetInterfaceVersion(double version)
{
    if (version != InterfaceVersion) {
        std::ostringstream message;
        message << "The program was built for interface version " << version << "; this framework provides "
                << InterfaceVersion << ".";
        throw RuntimeException(message.str());
    }
}

// Every class record comes from the program's own initialisers.
void QtRuntime::RuntimeInitExternalClasses() {}

// The program has no plug-ins.
void QtRuntime::InitPluginEntrypoints() {}

void QtRuntime::RuntimeRegisterAppObject(const Ref<Object>& application)
{
    platform::RuntimeRegisterAppObject(application);
}

void QtRuntime::RunFrameworkInitialization(const std::function<void()>& lateStartup)
{
    lateStartup();
}

void QtRuntime::RuntimeRun()
{
    loopResult_ = QApplication::exec();
}

void QtRuntime::RuntimeUnhandledException(const std::exception_ptr& failure)
{
    failureReported_ = true;
    WriteFailureLine(failure);
}

void QtRuntime::RuntimePerformFinalizers()
{
    ReleaseOpenWindows();
    platform::RuntimeRegisterAppObject(nullptr);
}

int QtRuntime::RuntimeExit()
{
    return failureReported_ ? 1 : loopResult_;
}

} // namespace platform
