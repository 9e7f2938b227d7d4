#pragma once

#include "platform/run/QtRuntime.h"

#include <vector>

namespace shell {

// The records of the shell's classes, built when the run starts.
[[nodiscard]] std::vector<platform::QtRuntime::ClassInitializer> ClassInitializers();

} // namespace shell
