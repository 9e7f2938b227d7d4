#pragma once

#include "platform/object/ClassRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A byte buffer of fixed size; offsets outside it raise OutOfBoundsException.
class MemoryBlock : public Object {
public:
    explicit MemoryBlock(std::size_t size = 0);
    // The buffer holding exactly the bytes of a byte string.
    [[nodiscard]] static Ref<MemoryBlock> FromString(std::string_view bytes);

    static const ClassRecord& Record();
    [[nodiscard]] const ClassRecord& classRecord() const override;

    [[nodiscard]] std::size_t Size() const noexcept { return bytes_.size(); }
    [[nodiscard]] std::uint8_t Byte(std::size_t offset) const;
    void SetByte(std::size_t offset, std::uint8_t value);
    // The byte string holding exactly the buffer's bytes.
    [[nodiscard]] const std::string& ToString() const noexcept { return bytes_; }

private:
    void CheckOffset(std::size_t offset) const;

    std::string bytes_;
};

} // namespace platform
