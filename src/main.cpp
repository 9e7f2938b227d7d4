#include "platform/QtRuntime.h"
#include "shell/ClassInitializers.h"
#include "shell/Startup.h"

int main(int argc, char** argv)
{
    platform::QtRuntime runtime(shell::ClassInitializers());
    return shell::main(runtime, argc, argv);
}
