#pragma once

#include <optional>

namespace shell {

// --help and --version, answered before the toolkit starts so that they need no display. The
// status to exit with when one of them was given; nothing when the run goes on.
[[nodiscard]] std::optional<int> AnswerInformationOptions(int argc, char** argv);

// The program takes no other arguments: whatever the toolkit left once it took its own options
// (-platform, -display, -style ...) is named on stderr, and the status is 2.
[[nodiscard]] std::optional<int> RejectLeftoverArguments(int argc, char** argv);

} // namespace shell
