// Pools of fixed-size records with a free chain and a used chain linked by
// index. Saved games store the header's first six fields and the records
// raw, so neither layout may change.
#pragma once

#include <cstddef>

#include "platform/systypes.h"

struct RecordPool {
    i32 capacity;
    i32 usedCount;
    i32 recordSize;    // bytes
    i32 usedHead;      // -1 when empty
    i32 freeHead;      // -1 when exhausted
    i32 linkOffset;    // where the PoolLink lies inside each record
    u8* data;          // capacity x recordSize bytes
};

static_assert(offsetof(RecordPool, data) == 24, "saved games store the first 24 bytes raw");

// Three i32 at the link offset of every record.
struct PoolLink {
    i32 next;
    i32 previous;
    i32 ordinal;   // the used count right after the record was taken
};

static_assert(sizeof(PoolLink) == 12, "records embed the link raw");

RecordPool* Pool_Create(i32 recordSize, i32 capacity, i32 linkOffset);
void Pool_Reset(RecordPool* pool);
i32 Pool_Alloc(RecordPool* pool);
void Pool_Free(RecordPool* pool, i32 index);
void Pool_Destroy(RecordPool* pool);

// Record i, or null outside the pool.
void* Pool_Record(RecordPool* pool, i32 index);
// The link of record i (read and written whole: records need not keep it
// aligned).
PoolLink Pool_GetLink(const RecordPool* pool, i32 index);
void Pool_SetLink(RecordPool* pool, i32 index, const PoolLink& link);
