// The program's allocator: every buffer, picture, animation and file image
// passes through it. Blocks are zero-filled; failures are reported with the
// caller's error code and give null.
#pragma once

#include "platform/systypes.h"

enum : u32 { ERR_MEM_ALLOC = 0x10001, ERR_MEM_FREE = 0x10002 };

void* OurMem_Alloc(u32 size, u32 errorCode);
// Frees a block; a null or unknown block is reported and nothing is freed.
void OurMem_Release(void* block, u32 errorCode);
// Number of blocks allocated and not yet freed.
i32 OurMem_LiveBlocks();

// Frees *pointer and clears it (freeing through a copy clears only the copy).
template <typename T>
inline void OurMem_Free(T** pointer, u32 errorCode)
{
    OurMem_Release(const_cast<void*>(static_cast<const void*>(*pointer)), errorCode);
    *pointer = nullptr;
}
