/*
 * Manages pools of fixed-size records kept in one allocation, each record holding a PoolLink at
 * linkOffset. The free chain is linked through next only, while the used chain is doubly linked
 * and grows at its head. Pool_Create checks the sizes, allocates the header and then the data, and
 * has Pool_Reset chain every record as free. Pool_Alloc moves the free head onto the used chain.
 * Pool_Free unlinks a record once the used chain proves it is there, then pushes it back on the
 * free chain.
 */
#include "engine/pool.h"

#include <cstring>

#include "engine/err.h"
#include "engine/ourmem.h"

static u8* LinkAddress(const RecordPool* pool, i32 index)
{
    // The product is widened before multiplying. With recordSize 40, linkOffset 28 and index 3,
    // the link lies at byte 148.
    return pool->data + static_cast<size_t>(index) * pool->recordSize + pool->linkOffset;
}

PoolLink Pool_GetLink(const RecordPool* pool, i32 index)
{
    PoolLink link;
    std::memcpy(&link, LinkAddress(pool, index), sizeof link);
    return link;
}

void Pool_SetLink(RecordPool* pool, i32 index, const PoolLink& link)
{
    std::memcpy(LinkAddress(pool, index), &link, sizeof link);
}

static bool InPool(const RecordPool* pool, i32 index)
{
    return index >= 0 && index < pool->capacity;
}

static void SetNext(RecordPool* pool, i32 index, i32 next)
{
    std::memcpy(LinkAddress(pool, index) + offsetof(PoolLink, next), &next, sizeof next);
}

static void SetPrevious(RecordPool* pool, i32 index, i32 previous)
{
    std::memcpy(LinkAddress(pool, index) + offsetof(PoolLink, previous), &previous,
                sizeof previous);
}

void* Pool_Record(RecordPool* pool, i32 index)
{
    if (!pool || index < 0 || index >= pool->capacity)
        return nullptr;
    return pool->data + static_cast<size_t>(index) * pool->recordSize;
}

RecordPool* Pool_Create(i32 recordSize, i32 capacity, i32 linkOffset)
{
    u64 bytes = static_cast<u64>(recordSize > 0 ? recordSize : 0) *
                static_cast<u64>(capacity > 0 ? capacity : 0);
    // The 12-byte link must end inside the record, so a 16-byte record allows offsets 0 to 4.
    bool linkFits = linkOffset >= 0 && static_cast<i64>(linkOffset) + 12 <= recordSize;
    // The allocator takes a u32 size, so anything larger is refused.
    if (capacity <= 0 || !linkFits || bytes > 0xFFFFFFFFull) {
        Err_Report(ERR_MEM_ALLOC, ERR_HERE);
        return nullptr;
    }
    RecordPool* pool = static_cast<RecordPool*>(OurMem_Alloc(sizeof(RecordPool), ERR_MEM_ALLOC));
    if (!pool)
        return nullptr;
    pool->data = static_cast<u8*>(OurMem_Alloc(static_cast<u32>(bytes), ERR_MEM_ALLOC));
    if (!pool->data) {
        // The header is released when the data cannot be had, so a failed create leaves nothing
        // allocated.
        OurMem_Free(&pool, ERR_MEM_FREE);
        return nullptr;
    }
    pool->capacity = capacity;
    pool->recordSize = recordSize;
    pool->linkOffset = linkOffset;
    pool->usedCount = 0;
    Pool_Reset(pool);
    return pool;
}

void Pool_Reset(RecordPool* pool)
{
    if (!pool)
        return;
    for (i32 i = 0; i < pool->capacity; ++i)
        SetNext(pool, i, i + 1 < pool->capacity ? i + 1 : -1);
    pool->freeHead = 0;
    pool->usedHead = -1;
}

i32 Pool_Alloc(RecordPool* pool)
{
    if (!pool || !InPool(pool, pool->freeHead))
        return -1;
    i32 index = pool->freeHead;
    PoolLink link = Pool_GetLink(pool, index);
    pool->freeHead = link.next;
    if (InPool(pool, pool->usedHead))
        SetPrevious(pool, pool->usedHead, index);
    pool->usedCount += 1;
    // The old used head becomes next, and the ordinal is the new count, so the first record taken
    // from an empty pool gets 1.
    Pool_SetLink(pool, index, {pool->usedHead, -1, pool->usedCount});
    pool->usedHead = index;
    return index;
}

// The used list is walked rather than trusted: freeing a record that is not
// in use would splice the free chain into the used one. Pools are small.
static bool IsInUse(const RecordPool* pool, i32 index)
{
    i32 steps = 0;
    // The step bound ends the walk even if a damaged chain loops.
    for (i32 at = pool->usedHead; InPool(pool, at) && steps <= pool->capacity;
         at = Pool_GetLink(pool, at).next, ++steps) {
        if (at == index)
            return true;
    }
    return false;
}

void Pool_Free(RecordPool* pool, i32 index)
{
    if (!pool || !InPool(pool, index))
        return;
    if (!IsInUse(pool, index)) {
        Err_Report(ERR_MEM_FREE, ERR_HERE);
        return;
    }
    PoolLink link = Pool_GetLink(pool, index);
    if (InPool(pool, link.next))
        SetPrevious(pool, link.next, link.previous);
    // A record with no previous was the used head, so the head moves to its next.
    if (InPool(pool, link.previous))
        SetNext(pool, link.previous, link.next);
    else
        pool->usedHead = link.next;
    // Freed records go to the front of the free chain, so the next Pool_Alloc hands this one out
    // again.
    SetNext(pool, index, pool->freeHead);
    pool->freeHead = index;
    pool->usedCount -= 1;
}

void Pool_Destroy(RecordPool* pool)
{
    if (!pool)
        return;
    OurMem_Free(&pool->data, ERR_MEM_FREE);
    OurMem_Free(&pool, ERR_MEM_FREE);
}
