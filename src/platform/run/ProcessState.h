#pragma once

namespace platform {

// Puts the framework's process-wide state back as a new process finds it: no open windows, no
// application object, no failure observer or operator messenger, the standard exception helper.
// For tests, which run one after another in one process; the run ends through its finalisers.
void ResetProcessState();

} // namespace platform
