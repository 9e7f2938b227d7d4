#pragma once

// Replaces operator new and delete for the whole program, so that its tests can make allocations fail:
// include it in one file of a test program, which defines AllocationFails.

#include <cstdlib>
#include <new>

// Whether the allocation of size bytes now about to be made fails.
bool AllocationFails(std::size_t size);

namespace replaced_allocation {
inline void* Allocate(std::size_t size)
{
    if (AllocationFails(size))
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace replaced_allocation

void* operator new(std::size_t size)
{
    return replaced_allocation::Allocate(size);
}
void* operator new[](std::size_t size)
{
    return replaced_allocation::Allocate(size);
}

// The compiler cannot see that new is malloc here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop
