#pragma once

#include <cstdint>

namespace platform {

// The most the traffic log may take: a quarter of the machine's memory or of the address space the
// process may use, whichever is less, and no more than 1 GiB where addresses have 32 bits. Either
// figure is UINT64_MAX where the system sets none.
[[nodiscard]] std::uint64_t LogMemoryLimit(std::uint64_t physicalMemory, std::uint64_t addressSpaceLimit) noexcept;

// The limit for this machine and process, read from the system.
[[nodiscard]] std::uint64_t SystemLogMemoryLimit() noexcept;

} // namespace platform
