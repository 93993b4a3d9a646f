/*
 * Runs the shot smoke: a pool of up to 200 puffs, each tied to a sprite in list 2 and played once
 * through one of twelve direction strips of a single animation. The frame chain is split evenly
 * into twelve strips of SmokeFrames frames. AboSmoke_SetAnim or AboSmoke_LoadAnim must therefore
 * come before AboSmoke_Add, which otherwise refuses. AboSmoke_Tick advances each puff one frame
 * per call and frees it with its sprite at the strip's end.
 */
#include "boarding/abosmoke.h"

#include <cstddef>

#include "boarding/abohex.h"
#include "boarding/abolay.h"
#include "boarding/abopal.h"
#include "engine/anm.h"
#include "engine/path.h"

RecordPool* SmokePool = nullptr;
i32 SmokeFrames = 0;

static AnmFrame* SmokeAnim = nullptr;
// True only for an animation loaded here; one handed to SetAnim is left alone by FreeAnim.
static bool SmokeAnimOwned = false;

void AboSmoke_Init()
{
    // Freeing first lets Init run again without keeping the old pool or its puffs' sprites.
    AboSmoke_Free();
    SmokePool = Pool_Create(sizeof(SmokePuff), SMOKE_PUFFS_MAX, offsetof(SmokePuff, link));
}

void AboSmoke_SetAnim(AnmFrame* first)
{
    AboSmoke_FreeAnim();
    SmokeAnim = first;
    i32 frames = 0;
    // The count stops at 2^20 frames, so a chain that leads back on itself cannot hold the walk
    // forever.
    for (AnmFrame* f = first; f && frames < 1 << 20; f = f->next)
        ++frames;
    // Example: 48 frames give 4 per direction. Fewer than 12 give 0, which makes AboSmoke_Add
    // refuse every puff.
    SmokeFrames = frames / SMOKE_DIRECTIONS;
}

void AboSmoke_LoadAnim()
{
    AboSmoke_SetAnim(Anm_Load(Path_InData("Abordage\\Sprites\\Fumee.ANM")));
    // SetAnim clears the owned flag, so it is set only afterwards, and only when the load gave
    // frames.
    SmokeAnimOwned = SmokeAnim != nullptr;
}

// Frame n of the animation, or null past its end.
static AnmFrame* FrameAt(i32 n)
{
    AnmFrame* f = SmokeAnim;
    for (i32 k = 0; f && k < n; ++k)
        f = f->next;
    return f;
}

void AboSmoke_Add(i32 column, i32 row, i32 direction)
{
    if (SmokeFrames <= 0 || direction < 0 || direction >= SMOKE_DIRECTIONS)
        return;
    i32 index = Pool_Alloc(SmokePool);
    SmokePuff* puff = static_cast<SmokePuff*>(Pool_Record(SmokePool, index));
    if (!puff)
        return;   // 200 puffs already
    i32 x, y;
    AboHex_CellToPixel(column, row, &x, &y);
    puff->direction = direction;
    puff->frame = 0;
    // Direction d starts at frame d × SmokeFrames; with 4 per direction, direction 3 shows frame
    // 12.
    puff->sprite = AboLay_AddSprite(FrameAt(direction * SmokeFrames), SMOKE_LIST,
                                    AboPal_Get("Fumee.555"), x, y);
}

void AboSmoke_Tick()
{
    if (!SmokePool)
        return;
    for (i32 at = SmokePool->usedHead; at >= 0;) {
        SmokePuff* puff = static_cast<SmokePuff*>(Pool_Record(SmokePool, at));
        // The next link is read before Pool_Free can unlink this record.
        i32 next = Pool_GetLink(SmokePool, at).next;
        puff->frame += 1;
        // With 4 frames per direction, a puff shows offsets 0 to 3 over the add and three ticks,
        // and is removed on the fourth tick.
        if (puff->frame >= SmokeFrames) {
            AboLay_RemoveSprite(SMOKE_LIST, puff->sprite);
            Pool_Free(SmokePool, at);
        } else if (BattleSprite* sprite = AboLay_Sprite(SMOKE_LIST, puff->sprite)) {
            sprite->frame = FrameAt(puff->direction * SmokeFrames + puff->frame);
        }
        at = next;
    }
}

void AboSmoke_FreeAnim()
{
    if (SmokeAnimOwned && SmokeAnim)
        Anm_Free(&SmokeAnim);
    SmokeAnim = nullptr;
    SmokeAnimOwned = false;
    SmokeFrames = 0;
}

void AboSmoke_Free()
{
    if (SmokePool) {
        // Each live puff's sprite leaves list 2 before the pool holding its index is destroyed.
        for (i32 at = SmokePool->usedHead; at >= 0; at = Pool_GetLink(SmokePool, at).next)
            AboLay_RemoveSprite(SMOKE_LIST,
                                static_cast<SmokePuff*>(Pool_Record(SmokePool, at))->sprite);
        Pool_Destroy(SmokePool);
        SmokePool = nullptr;
    }
}
