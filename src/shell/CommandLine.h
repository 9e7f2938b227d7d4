#pragma once

#include <optional>

namespace shell {

// --help and --version, answered before the toolkit starts so that they need no display. The
// status to exit with when one of them was given; nothing when the run goes on.
[[nodiscard]] std::optional<int> AnswerInformationOptions(int argc, char** argv);

// The program takes no other arguments, but callers that pass some (a launcher's file, an older
// toolkit's option) still get the window: whatever the toolkit left once it took its own options
// (-platform, -display, -style ...) is named as ignored in one line on stderr.
void ReportIgnoredArguments(int argc, char** argv);

} // namespace shell
