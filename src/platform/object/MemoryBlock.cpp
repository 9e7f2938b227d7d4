/*
 * Implements a fixed-size byte buffer over a std::string, checking the offset before every
 * single-byte access.
 */
#include "platform/object/MemoryBlock.h"

namespace platform {

MemoryBlock::MemoryBlock(std::size_t size)
    : bytes_(size, '\0')
{
}

Ref<MemoryBlock> MemoryBlock::FromString(std::string_view bytes)
{
    // Starts empty and takes a copy of the bytes, embedded zeros included, since assign uses the
    // view's size.
    auto block = std::make_shared<MemoryBlock>();
    block->bytes_.assign(bytes);
    return block;
}

const ClassRecord& MemoryBlock::Record()
{
    static const ClassRecord record("MemoryBlock", &Object::Record(), {},
                                    [] { return std::make_shared<MemoryBlock>(); });
    return record;
}

const ClassRecord& MemoryBlock::classRecord() const
{
    return Record();
}

std::uint8_t MemoryBlock::Byte(std::size_t offset) const
{
    CheckOffset(offset);
    return static_cast<std::uint8_t>(bytes_[offset]);
}

void MemoryBlock::SetByte(std::size_t offset, std::uint8_t value)
{
    CheckOffset(offset);
    bytes_[offset] = static_cast<char>(value);
}

void MemoryBlock::CheckOffset(std::size_t offset) const
{
    // Offsets run from 0 to Size() - 1: in a 4-byte block offset 4 throws, and in an empty block
    // every offset does.
    if (offset >= bytes_.size())
        throw OutOfBoundsException("Offset " + std::to_string(offset) + " lies outside a buffer of " +
                                   std::to_string(bytes_.size()) + " bytes.");
}

} // namespace platform
