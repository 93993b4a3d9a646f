/*
 * Checks the registry that records each drawing buffer's row count by address. Allocating
 * registers a buffer and freeing forgets it. Draw_BufferRows answers for a pointer inside a
 * registered block with the rows left from that point, or -1 if no entry holds it. LoaderTest's
 * Codes and LeakedBlocks show the error codes reported and any blocks left unfreed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/draw.h"
#include "engine/ourmem.h"
#include "tests/engine/loaderfixture.h"

class DrawBufferTest : public LoaderTest {};

TEST_F(DrawBufferTest, TheAllocatePairRegistersAndForgetsItsBlock)
{
    u16* buffer = Draw_AllocBuffer(20, 30, ERR_MEM_ALLOC);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(Draw_BufferRows(buffer, 20), 30);
    // Rows are counted from the pointer to the end: row 29 of 30 leaves 1.
    EXPECT_EQ(Draw_BufferRows(buffer + 29 * 20, 20), 1);
    // A new buffer is zeroed up to its last pixel.
    EXPECT_EQ(buffer[29 * 20 + 19], 0);
    // A fill reaching past the last row stops at it.
    Draw_FillRect(buffer, 0, 25, 20, 50, 0x1234, 20);
    EXPECT_EQ(buffer[29 * 20], 0x1234);
    uintptr_t freed = reinterpret_cast<uintptr_t>(buffer);
    Draw_FreeBuffer(&buffer, ERR_MEM_FREE);
    EXPECT_EQ(buffer, nullptr);
    // The freed address is no longer known to the registry, so the answer is -1.
    EXPECT_EQ(Draw_BufferRows(reinterpret_cast<const u16*>(freed), 20), -1);
    EXPECT_EQ(LeakedBlocks(), 0);
    EXPECT_TRUE(Codes().empty());
}

// A block freed without being forgotten must not lend its height to a new
// buffer made in its memory.
TEST_F(DrawBufferTest, ANewBufferReplacesEveryEntryItOverlaps)
{
    std::vector<u16> memory(100 * 10);
    Draw_RegisterBuffer(memory.data(), 10, 100);           // freed and forgotten by nobody
    Draw_RegisterBuffer(memory.data() + 50 * 10, 10, 2);   // a new, smaller buffer inside it
    EXPECT_EQ(Draw_BufferRows(memory.data() + 50 * 10, 10), 2);
    // Registering inside the old block drops the whole old entry.
    EXPECT_EQ(Draw_BufferRows(memory.data(), 10), -1);
    Draw_RegisterBuffer(memory.data() + 40 * 10, 10, 20);  // overlapping its start
    // The entry for rows 40 to 59 replaces the 2-row one; from row 50 that leaves 40+20-50 = 10
    // rows.
    EXPECT_EQ(Draw_BufferRows(memory.data() + 50 * 10, 10), 10);
    Draw_ForgetBuffer(memory.data() + 40 * 10);
    EXPECT_EQ(Draw_BufferRows(memory.data() + 50 * 10, 10), -1);
}

TEST_F(DrawBufferTest, BadSizesAndAFullRegistryAreRefused)
{
    EXPECT_EQ(Draw_AllocBuffer(0, 10, ERR_MEM_ALLOC), nullptr);
    EXPECT_EQ(Draw_AllocBuffer(10, -1, ERR_MEM_ALLOC), nullptr);
    // Zero width, negative height and 65536 by 65536 are each refused with one ERR_MEM_ALLOC.
    EXPECT_EQ(Draw_AllocBuffer(65536, 65536, ERR_MEM_ALLOC), nullptr);
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_MEM_ALLOC, ERR_MEM_ALLOC, ERR_MEM_ALLOC}));
    SysWin_ClearBoxes();
    std::vector<std::vector<u16>> others(DRAW_BUFFER_SLOTS, std::vector<u16>(4));
    for (std::vector<u16>& other : others)
        Draw_RegisterBuffer(other.data(), 2, 2);
    // With every slot taken, the allocation fails with ERR_DRAW_REGISTRY_FULL alone, and
    // LeakedBlocks shows its memory was released.
    EXPECT_EQ(Draw_AllocBuffer(8, 8, ERR_MEM_ALLOC), nullptr);
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_DRAW_REGISTRY_FULL});
    EXPECT_EQ(LeakedBlocks(), 0);
    for (std::vector<u16>& other : others)
        Draw_ForgetBuffer(other.data());
    u16* buffer = Draw_AllocBuffer(8, 8, ERR_MEM_ALLOC);
    EXPECT_NE(buffer, nullptr);
    Draw_FreeBuffer(&buffer, ERR_MEM_FREE);
}
