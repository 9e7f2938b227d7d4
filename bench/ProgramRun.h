#pragma once

#include <functional>

class Window1;

// Runs the program as its entry does: the same start-up opens the main window, then the event loop
// runs until something quits it. beforeLoop gets the open window just before the loop starts.
// Returns the program's exit status.
[[nodiscard]] int RunProgram(int& argc, char** argv, std::function<void(Window1& window)> beforeLoop);

// Runs the program, inside the test network only and on the offscreen platform unless another is
// set, with the benchmark once its event loop runs. The run ends when the benchmark returns; exit
// status 1 when it throws.
[[nodiscard]] int RunBenchmarkInProgram(int& argc, char** argv, const char* name, void (*benchmark)(Window1& window));
