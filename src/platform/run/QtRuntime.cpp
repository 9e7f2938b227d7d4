#include "platform/run/QtRuntime.h"

#include "platform/object/FailureReport.h"
#include "platform/run/Application.h"
#include "platform/widgets/DeferredIconStyle.h"
#include "platform/widgets/OperatorMessageBox.h"
#include "platform/widgets/Window.h"

#include <QApplication>

#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

QtMessageHandler toolkitMessageHandler = nullptr;

// Qt aborts the process when no platform plugin starts (no display, or a platform it cannot
// load). The run ends here instead, like any other failed start: status 1 after one line that
// says what to set. Qt's own warnings before it still say why.
void EndOnFailedPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        toolkitMessageHandler(type, context, message);
        return;
    }
    const QLatin1StringView listed("Available platform plugins are: ");
    const qsizetype list = message.indexOf(listed);
    QString platforms = list < 0 ? QStringLiteral("an available platform")
                                 : "one of: " + message.mid(list + listed.size()).trimmed();
    if (platforms.endsWith(u'.'))
        platforms.chop(1);
    WriteErrorLine("cannot open the display: no Qt platform plugin could be started; set DISPLAY to an X "
                   "display, or QT_QPA_PLATFORM to " +
                   platforms.toStdString());
    std::_Exit(1);
}

} // namespace

QtRuntime::QtRuntime(std::vector<ClassInitializer> classInitializers)
    : classInitializers_(std::move(classInitializers))
{
}

void QtRuntime::RuntimeInit(int& argc, char** argv)
{
    toolkitMessageHandler = qInstallMessageHandler(EndOnFailedPlatform);
    // Never destroyed: the menu bar and other process-wide objects may still own widgets when
    // the process ends, and a widget must not outlive the QApplication.
    new QApplication(argc, argv);
    qInstallMessageHandler(toolkitMessageHandler);
    // Before any widget: the style chosen for this display (or asked for with -style) stays.
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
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
