#pragma once

#include "platform/run/QtRuntime.h"

#include <vector>

namespace window {

// The window's classes in the program's table of class initialisers.
[[nodiscard]] std::vector<platform::QtRuntime::ClassInitializer> ClassInitializers();

} // namespace window
