#pragma once

#include <string>

namespace platform {

// Shows a failure to the operator in a message box that does not block the run; a long text is
// shown shortened.
void ShowOperatorMessageBox(const std::string& text);

} // namespace platform
