#include "boarding/abofighter.h"

#include <cstddef>

#include "boarding/abopath.h"

RecordPool* FighterPool = nullptr;
i32 LiveFighters = 0;

Fighter* AboFighter_Get(i32 index)
{
    if (!FighterPool)
        return nullptr;
    return static_cast<Fighter*>(Pool_Record(FighterPool, index));
}

i32 AboFighter_CreatePool(i32 capacity)
{
    AboFighter_FreePool();
    FighterPool = Pool_Create(sizeof(Fighter), capacity, offsetof(Fighter, link));
    return FighterPool ? 1 : 0;
}

void AboFighter_FreePool()
{
    if (!FighterPool)
        return;
    for (i32 at = FighterPool->usedHead; at >= 0; at = Pool_GetLink(FighterPool, at).next)
        AboPath_FreeBuffer(AboFighter_Get(at));
    Pool_Destroy(FighterPool);
    FighterPool = nullptr;
    LiveFighters = 0;
}
