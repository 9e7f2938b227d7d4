/*
 * Clears each piece of process-wide state through its own setter, starting with the open windows.
 */
#include "platform/run/ProcessState.h"

#include "platform/object/ExceptionHelper.h"
#include "platform/object/FailureReport.h"
#include "platform/run/Application.h"
#include "platform/widgets/Window.h"

namespace platform {

void ResetProcessState()
{
    ReleaseOpenWindows();
    RuntimeRegisterAppObject(nullptr);
    SetFailureObserver({});
    SetOperatorMessenger({});
    RuntimeSetExceptionHelper(nullptr);
}

} // namespace platform
