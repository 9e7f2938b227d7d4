#pragma once

#include "platform/run/Runtime.h"

namespace shell {

// The process from its entry to its exit status: set-up, start-up, event loop, end of run. Exit
// status 1 when the run ends on a failure, otherwise the runtime's exit call decides. --help and
// --version end the process before the set-up with status 0; an argument that neither the
// program nor the toolkit takes is named on stderr after the set-up, and the run goes on.
[[nodiscard]] int main(platform::Runtime& runtime, int& argc, char** argv);

// The start-up hooks, in the order main reaches them.
void _Main(platform::Runtime& runtime);
void _EarlyStartup(platform::Runtime& runtime);
void _InitFileTypes();
void _NewAppInstance(platform::Runtime& runtime);
void _ApplicationAddMenuHandlers();
void _LateStartup();
void _MakeDefaultView();

} // namespace shell
