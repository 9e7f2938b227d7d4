#pragma once

#include <unistd.h>

#include <utility>

namespace platform {

// Owns a file descriptor and closes it when it goes, so that no failure on the way leaks one.
class UniqueDescriptor {
public:
    explicit UniqueDescriptor(int descriptor) noexcept
        : descriptor_(descriptor)
    {
    }
    ~UniqueDescriptor()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    UniqueDescriptor(const UniqueDescriptor&) = delete;
    UniqueDescriptor& operator=(const UniqueDescriptor&) = delete;

    [[nodiscard]] int get() const noexcept { return descriptor_; }
    // Hands the descriptor to a new owner.
    [[nodiscard]] int release() noexcept { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

} // namespace platform
