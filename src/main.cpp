/*
 * Builds one class initializer list, shell classes first and then window classes, hands it to a Qt
 * runtime and runs the shell's main with it.
 */
#include "platform/run/QtRuntime.h"
#include "shell/ClassInitializers.h"
#include "shell/Startup.h"
#include "window/ClassInitializers.h"

int main(int argc, char** argv)
{
    auto initializers = shell::ClassInitializers();
    const auto windowClasses = window::ClassInitializers();
    initializers.insert(initializers.end(), windowClasses.begin(), windowClasses.end());
    platform::QtRuntime runtime(std::move(initializers));
    return shell::main(runtime, argc, argv);
}
