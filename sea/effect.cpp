#include "sea/effect.h"

#include <cstddef>
#include <cstdio>

#include "engine/anm.h"
#include "engine/err.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "sea/fow.h"

RecordPool* EffectPool = nullptr;
i32 EffectLiveCount = 0;
AnmFrame* EffectKindTable[EFFECT_KINDS] = {};
static AnmFrame* WorkerAnims[EFFECT_WORKER_ANIMS] = {};

static const char* const KindFiles[EFFECT_KINDS] = {
    "Degat1A.ANM", "Degat1B.ANM", "Degat2A.ANM", "Degat2B.ANM", "Expl1.ANM",   "Expl2.ANM",
    "Expl3.ANM",   "Impact1.ANM", "Impact2.ANM", "Tir_Eau.ANM", "Tonn.ANM",
};
static const char* const WorkerFiles[EFFECT_WORKER_ANIMS] = {
    "EDIFICES\\O_Scie.ANM", "EDIFICES\\O_Truel.ANM", "EDIFICES\\O_Marto.ANM", "EDIFICES\\O_Sold.ANM"};

EffectRecord* Effect_Record(i32 effect)
{
    auto* e = static_cast<EffectRecord*>(Pool_Record(EffectPool, effect));
    return e && e->active ? e : nullptr;
}

static AnmFrame* LoadInData(const char* name)
{
    char path[512];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    return Anm_Load(path);
}

void Effect_Init()
{
    Effect_Shutdown();
    EffectLiveCount = 0;
    EffectPool = Pool_Create(sizeof(EffectRecord), EFFECT_POOL_SIZE, offsetof(EffectRecord, link));
    for (i32 k = 0; k < EFFECT_KINDS; ++k)
        EffectKindTable[k] = LoadInData(KindFiles[k]);
    for (i32 k = 0; k < EFFECT_WORKER_ANIMS; ++k)
        WorkerAnims[k] = LoadInData(WorkerFiles[k]);
}

void Effect_Shutdown()
{
    for (AnmFrame*& a : EffectKindTable)
        if (a)
            Anm_Free(&a);
    for (AnmFrame*& a : WorkerAnims)
        if (a)
            Anm_Free(&a);
    if (EffectPool) {
        for (i32 i = 0; i < EFFECT_POOL_SIZE; ++i)
            Effect_Kill(i);
        Pool_Destroy(EffectPool);
        EffectPool = nullptr;
    }
    EffectLiveCount = 0;
}

AnmFrame* Effect_WorkerAnim(i32 k)
{
    return k >= 0 && k < EFFECT_WORKER_ANIMS ? WorkerAnims[k] : nullptr;
}

i32 Effect_Create(DisplayEntry* planeArray, i32 plane, SpritePos* follow, i32* outIndex, i32 x, i32 y,
                  AnmFrame* animation, const u16* palette, i32 frameMask, i32 delay, i32 loops,
                  i32* killCounter, i32 nation)
{
    i32 index = animation ? Pool_Alloc(EffectPool) : -1;
    if (outIndex)
        *outIndex = index;
    if (index < 0)
        return -1;
    auto* e = static_cast<EffectRecord*>(Pool_Record(EffectPool, index));
    PoolLink link = e->link;
    *e = {};
    e->link = link;
    e->head.pick = EFFECT_PICK_ID;
    e->follow = follow;
    e->outIndex = outIndex;
    e->offsetX = x;
    e->offsetY = y;
    e->active = 1;
    e->planeArray = planeArray;
    e->plane = plane;
    e->frame = e->firstFrame = animation;
    e->palette = palette;
    e->delay = delay;
    e->loops = loops;
    e->frameMask = frameMask;
    e->killCounter = killCounter;
    e->nation = static_cast<u8>(nation);
    ++EffectLiveCount;
    return index;
}

i32 Effect_CreateSimple(DisplayEntry* planeArray, i32 plane, i32 x, i32 y, AnmFrame* animation,
                        const u16* palette, i32 nation)
{
    return Effect_Create(planeArray, plane, nullptr, nullptr, x, y, animation, palette, 0, 1, 1, nullptr,
                         nation);
}

i32 Effect_CreateKind(DisplayEntry* planeArray, i32 plane, SpritePos* follow, i32* outIndex, i32 x,
                      i32 y, i32 kind, i32 delay, i32 loops, i32 nation)
{
    AnmFrame* animation = kind >= 1 && kind <= EFFECT_KINDS ? EffectKindTable[kind - 1] : nullptr;
    T_PALETTE* palette = Pal_Slot(kind == EFFECT_BARREL_KIND ? EFFECT_BARREL_PALETTE : EFFECT_PALETTE);
    return Effect_Create(planeArray, plane, follow, outIndex, x, y, animation,
                         palette ? palette->PalStart : nullptr, 0, delay, loops, nullptr, nation);
}

void Effect_Release(i32 effect)
{
    EffectRecord* e = Effect_Record(effect);
    if (!e)
        return;
    if (e->killCounter)
        ++*e->killCounter;
    // The owner's handle would otherwise name a record the pool hands out again.
    if (e->outIndex && *e->outIndex == effect)
        *e->outIndex = -1;
    e->active = 0;
    e->entry = nullptr;
    Pool_Free(EffectPool, effect);
    --EffectLiveCount;
}

void Effect_Kill(i32 effect)
{
    EffectRecord* e = Effect_Record(effect);
    if (!e)
        return;
    if (e->entry)
        PsListe_Remove(e->planeArray, e->plane, e->entry);
    Effect_Release(effect);
}

// One effect's tick; it may end during it.
static void UpdateOne(i32 index, EffectRecord* e)
{
    if (e->delay == 0) {
        i32 x = e->follow ? e->follow->x : e->offsetX;
        i32 y = e->follow ? e->follow->y : e->offsetY;
        i32 at = PsListe_Insert(e->planeArray, e->firstFrame, e->plane, e->palette, &e->head, x, y);
        if (at < 0) {
            Effect_Release(index);
            return;
        }
        e->entry = &e->planeArray[at];
        e->frame = e->firstFrame;
        Fow_InitFadeLevel(&e->head, e->nation);
    }
    if (--e->delay >= 0)
        return;
    ++e->counter;
    if (e->follow) {
        e->head.x = e->follow->x + e->offsetX;
        e->head.y = e->follow->y + e->offsetY;
    }
    if (e->frameMask != 0 && (e->counter & e->frameMask) != 0)
        return;
    if (!e->entry)
        return;
    if (PsListe_NextFrame(e->entry)) {
        e->frame = e->entry->frame;
        return;
    }
    if (e->loops == 1) {
        Effect_Kill(index);
        return;
    }
    --e->loops;
    PsListe_SetFrame(e->entry, e->firstFrame);
    e->frame = e->firstFrame;
}

void Effect_UpdateAll()
{
    if (!EffectPool)
        return;
    i32 visits = 0;
    for (i32 i = EffectPool->usedHead; i >= 0 && i < EFFECT_POOL_SIZE && visits < EFFECT_POOL_SIZE; ++visits) {
        auto* e = static_cast<EffectRecord*>(Pool_Record(EffectPool, i));
        i32 next = e->link.next;
        if (e->active)
            UpdateOne(i, e);
        i = next;
    }
}
