/*
 * Checks that MemoryBlock keeps zero and high bytes unchanged through ToString and FromString, and
 * raises OutOfBoundsException past its end.
 */
#include "platform/object/MemoryBlock.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MemoryBlock, KeepsEveryByteValueIncludingZeroAndHighBytes)
{
    MemoryBlock block(4);
    block.SetByte(0, 0);
    block.SetByte(1, 128);
    block.SetByte(2, 255);
    block.SetByte(3, 7);
    EXPECT_EQ(block.ToString(), std::string("\x00\x80\xFF\x07", 4));
    EXPECT_EQ(MemoryBlock::FromString(block.ToString())->Byte(2), 255);
}

TEST(MemoryBlock, OffsetOutsideTheBufferRaises)
{
    MemoryBlock block(29);
    // A 29-byte block's last offset is 28.
    EXPECT_THROW(block.SetByte(29, 1), OutOfBoundsException);
    EXPECT_THROW((void)MemoryBlock().Byte(0), OutOfBoundsException);
}
