#include "engine/ourmem.h"

#include <cstdlib>
#include <unordered_set>

#include "engine/err.h"

// Live blocks are tracked so that freeing a block twice, or a pointer that
// never came from here, is reported instead of corrupting the heap.
static std::unordered_set<void*>& LiveSet()
{
    static std::unordered_set<void*> live;
    return live;
}

void* OurMem_Alloc(u32 size, u32 errorCode)
{
    void* block = std::calloc(size ? size : 1, 1);
    if (!block) {
        Err_Report(errorCode, ERR_HERE);
        return nullptr;
    }
    LiveSet().insert(block);
    return block;
}

void OurMem_Release(void* block, u32 errorCode)
{
    if (!block || LiveSet().erase(block) == 0) {
        Err_Report(errorCode, ERR_HERE);
        return;
    }
    std::free(block);
}

i32 OurMem_LiveBlocks()
{
    return static_cast<i32>(LiveSet().size());
}
