#pragma once

#include "platform/run/ProcessState.h"
#include "shell/MainMenuBar.h"

#include <gtest/gtest.h>

// Every test starts from what a new process finds: the windows, application object, menu bar and
// failure observers one test left behind are gone before the next one runs.
class ProcessStateReset : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo& /*test*/) override
    {
        platform::ResetProcessState();
        shell::ReleaseMainMenuBar();
    }
};
