#pragma once

#include "platform/object/ExceptionHelper.h"
#include "platform/object/Object.h"

#include <exception>
#include <functional>

namespace platform {

// The steps of a run, from set-up to the exit status. The start-up calls them in a fixed order;
// any of them may throw, and what a failure skips is the start-up's business.
class Runtime {
public:
    Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    virtual ~Runtime() = default;

    // The process arguments, untouched: the toolkit takes its own options from them.
    virtual void RuntimeInit(int& argc, char** argv) = 0;
    virtual void RuntimePerformInitializers() = 0;
    virtual void RuntimeSetExceptionHelper(ExceptionHelper helper) = 0;
    // The version of this interface that the program was built for.
    virtual void RuntimeSetInterfaceVersion(double version) = 0;
    virtual void RuntimeInitExternalClasses() = 0;
    virtual void InitPluginEntrypoints() = 0;
    virtual void RuntimeRegisterAppObject(const Ref<Object>& application) = 0;
    // Calls lateStartup back once the framework is ready; what escapes it escapes this call.
    virtual void RunFrameworkInitialization(const std::function<void()>& lateStartup) = 0;
    // The event loop; returns when the application quits.
    virtual void RuntimeRun() = 0;
    // The report of a failure that escaped the start-up or the event loop.
    virtual void RuntimeUnhandledException(const std::exception_ptr& failure) = 0;
    virtual void RuntimePerformFinalizers() = 0;
    [[nodiscard]] virtual int RuntimeExit() = 0;
};

} // namespace platform
