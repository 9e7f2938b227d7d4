#pragma once

#include "platform/object/ClassRecord.h"
#include "platform/run/Runtime.h"

#include <vector>

class QApplication;

namespace platform {

// The run on Qt: one QApplication, its event loop, and the program's class records built at start.
class QtRuntime : public Runtime {
public:
    // Each entry builds the record of one of the program's classes, so that it can be found by name.
    using ClassInitializer = const ClassRecord& (*)();

    static constexpr double InterfaceVersion = 2017.01;

    explicit QtRuntime(std::vector<ClassInitializer> classInitializers);

    void RuntimeInit(int& argc, char** argv) override;
    void RuntimePerformInitializers() override;
    void RuntimeSetExceptionHelper(ExceptionHelper helper) override;
    void RuntimeSetInterfaceVersion(double version) override;
    void RuntimeInitExternalClasses() override;
    void InitPluginEntrypoints() override;
    void RuntimeRegisterAppObject(const Ref<Object>& application) override;
    void RunFrameworkInitialization(const std::function<void()>& lateStartup) override;
    void RuntimeRun() override;
    void RuntimeUnhandledException(const std::exception_ptr& failure) override;
    void RuntimePerformFinalizers() override;
    [[nodiscard]] int RuntimeExit() override;

private:
    std::vector<ClassInitializer> classInitializers_;
    int loopResult_ = 0;
    bool failureReported_ = false;
};

} // namespace platform
