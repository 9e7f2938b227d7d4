#pragma once

#include <string>

// Another X client, as a window manager or a misbehaving tool would be: destroys the top-level
// window of that title on the display. False when there is no such window (yet).
[[nodiscard]] bool DestroyTopLevelWindow(const std::string& display, const std::string& title);
