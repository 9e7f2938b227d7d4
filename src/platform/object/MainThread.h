#pragma once

namespace platform {

[[nodiscard]] bool IsMainThread();
// Every user-interface operation calls this first.
void CheckMainThread();

} // namespace platform
