/*
 * Derives the traffic log's memory cap from physical memory (sysconf) and the address-space limit
 * (getrlimit). Either figure is UINT64_MAX when it is unknown or unlimited.
 */
#include "platform/log/LogMemoryLimit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint64_t Gibibyte = std::uint64_t{1} << 30;

std::uint64_t PhysicalMemory() noexcept
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // If the memory size cannot be read, the address-space limit alone decides.
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t AddressSpaceLimit() noexcept
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

} // namespace

std::uint64_t LogMemoryLimit(std::uint64_t physicalMemory, std::uint64_t addressSpaceLimit) noexcept
{
    // For example, 16 GiB of memory and no address limit give 4 GiB. If both are UINT64_MAX, the
    // quarter sets no practical cap.
    const std::uint64_t quarter = std::min(physicalMemory, addressSpaceLimit) / 4;
    // A 32-bit process has 3 or 4 GiB of addresses at most, shared with the libraries, heap and stacks.
    if constexpr (sizeof(void*) < 8)
        return std::min(quarter, Gibibyte);
    return quarter;
}

std::uint64_t SystemLogMemoryLimit() noexcept
{
    return LogMemoryLimit(PhysicalMemory(), AddressSpaceLimit());
}

} // namespace platform
