// The program as its entry starts it, signalling the start-up benchmark once its window is shown
// and the event loop idle.
#include "ProgramRun.h"
#include "ShownAndIdle.h"

#include "window/Window1.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv, [](Window1& window) { SignalWhenShownAndIdle(*window.Widget()); });
}
