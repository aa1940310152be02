/*
 * Checks the small-block allocator by comparing the addresses it hands out and the bytes found in
 * them. Blocks freed by one request come back to a later one of the same size, so the tests depend
 * on the pool's state. The refill test therefore takes size 40, which the other tests here don't
 * request.
 */
#include "foundation/SmallBlockAlloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

bool AllBytes(const void* block, std::size_t size, unsigned char value)
{
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != value)
            return false;
    return true;
}

TEST(SmallBlockAllocTest, LastFreedBlockIsReusedZeroFilled)
{
    void* a = SmallBlockAlloc(24);
    void* b = SmallBlockAlloc(24);
    ASSERT_NE(a, b);
    EXPECT_TRUE(AllBytes(a, 24, 0));
    std::memset(a, 0x11, 24);
    std::memset(b, 0x22, 24);

    SmallBlockFree(a, 24);
    SmallBlockFree(b, 24);
    EXPECT_TRUE(AllBytes(b, 24, 0xFE));  // still the pool's memory: filled on free

    // b was freed last, so it comes back first, and the 0xFE fill must be gone by then.
    EXPECT_EQ(SmallBlockAlloc(24), b);
    EXPECT_TRUE(AllBytes(b, 24, 0));
    EXPECT_EQ(SmallBlockAlloc(24), a);
    EXPECT_TRUE(AllBytes(a, 24, 0));

    // Each size has its own list.
    SmallBlockFree(a, 24);
    void* other = SmallBlockAlloc(32);
    // A list shared between sizes would return a here, the block freed last.
    EXPECT_NE(other, a);
    EXPECT_EQ(SmallBlockAlloc(24), a);
    SmallBlockFree(other, 32);
    SmallBlockFree(a, 24);
    SmallBlockFree(b, 24);
}

TEST(SmallBlockAllocTest, RefillCarvesSixtyFourBlocksFromOneAllocation)
{
    const std::size_t size = 40;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 64; ++i)
        blocks.push_back(static_cast<unsigned char*>(SmallBlockAlloc(size)));
    // Block i starts i * 40 bytes after the first, so block 63 lies at offset 2520, with no header
    // or gap between neighbours.
    for (int i = 1; i < 64; ++i)
        EXPECT_EQ(blocks[i], blocks[0] + i * size) << i;
    for (unsigned char* block : blocks)
        std::memset(block, 0xAB, size);  // every block is writable memory of its own
    void* next = SmallBlockAlloc(size);
    EXPECT_TRUE(AllBytes(next, size, 0));
    SmallBlockFree(next, size);
    for (unsigned char* block : blocks)
        SmallBlockFree(block, size);
}

TEST(SmallBlockAllocTest, EdgeSizes)
{
    SmallBlockFree(nullptr, 24);  // ignored

    // 2048 bytes and more come from the ordinary heap.
    void* big = SmallBlockAlloc(2048);
    EXPECT_TRUE(AllBytes(big, 2048, 0));
    SmallBlockFree(big, 2048);

    void* largest = SmallBlockAlloc(2047);
    EXPECT_TRUE(AllBytes(largest, 2047, 0));
    SmallBlockFree(largest, 2047);
    // Getting the same address back shows that 2047 bytes still go through a free list.
    EXPECT_EQ(SmallBlockAlloc(2047), largest);
    SmallBlockFree(largest, 2047);

    // Zero-size requests yield distinct pointers and are freed with size 0.
    void* empty1 = SmallBlockAlloc(0);
    void* empty2 = SmallBlockAlloc(0);
    EXPECT_NE(empty1, empty2);
    SmallBlockFree(empty1, 0);
    SmallBlockFree(empty2, 0);
}

}  // namespace
