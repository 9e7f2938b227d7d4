/*
 * A Runtime double that records the name of each call in steps, in order, so tests can check the
 * sequence the start-up drives. Naming a step in failAt makes that step throw RuntimeException
 * after it is recorded. RuntimeExit returns loopResult, or 1 once any failure has been reported.
 * RuntimeRegisterAppObject also passes the object on to the framework's registration.
 */
#pragma once

#include "platform/object/ExceptionHelper.h"
#include "platform/run/Application.h"
#include "platform/run/Runtime.h"

#include <string>
#include <vector>

// A run whose steps are recorded by name; the chosen step throws, and so can the report.
// Registration reaches the framework, so _GetAppObject sees it.
class ScriptedRuntime : public platform::Runtime {
public:
    std::string failAt;
    bool reportThrows = false;
    int loopResult = 0;

    std::vector<std::string> steps;
    std::vector<std::string> reports;
    // The -1 and null defaults show whether RuntimeInit was ever called.
    int initArgc = -1;
    char** initArgv = nullptr;
    double interfaceVersion = 0;
    platform::ExceptionHelper exceptionHelper = nullptr;

    void RuntimeInit(int& argc, char** argv) override
    {
        initArgc = argc;
        initArgv = argv;
        Step("RuntimeInit");
    }
    void RuntimePerformInitializers() override { Step("RuntimePerformInitializers"); }
    void RuntimeSetExceptionHelper(platform::ExceptionHelper helper) override
    {
        exceptionHelper = helper;
        Step("RuntimeSetExceptionHelper");
    }
    void RuntimeSetInterfaceVersion(double version) override
    {
        interfaceVersion = version;
        Step("RuntimeSetInterfaceVersion");
    }
    void RuntimeInitExternalClasses() override { Step("RuntimeInitExternalClasses"); }
    void InitPluginEntrypoints() override { Step("InitPluginEntrypoints"); }
    void RuntimeRegisterAppObject(const platform::Ref<platform::Object>& application) override
    {
        Step("RuntimeRegisterAppObject");
        platform::RuntimeRegisterAppObject(application);
    }
    void RunFrameworkInitialization(const std::function<void()>& lateStartup) override
    {
        Step("RunFrameworkInitialization");
        // Runs only after the step is recorded, so failing at RunFrameworkInitialization skips the
        // late start-up.
        lateStartup();
    }
    void RuntimeRun() override { Step("RuntimeRun"); }
    void RuntimeUnhandledException(const std::exception_ptr& failure) override
    {
        Step("RuntimeUnhandledException");
        const platform::ExceptionDescription description = platform::DescribeException(failure);
        // Stores each report as "class: message", for example "RuntimeException: RuntimeInit
        // failed."
        reports.push_back(description.className + ": " + description.message);
        // The report is recorded before it throws, so RuntimeExit still gives 1.
        if (reportThrows)
            throw platform::RuntimeException("The report failed.");
    }
    void RuntimePerformFinalizers() override { Step("RuntimePerformFinalizers"); }
    int RuntimeExit() override
    {
        Step("RuntimeExit");
        return reports.empty() ? loopResult : 1;
    }

private:
    void Step(const std::string& name)
    {
        steps.push_back(name);
        if (name == failAt)
            throw platform::RuntimeException(name + " failed.");
    }
};
