/*
 * Keeps the markers over enemy fighters: one inspected enemy and up to 200 timed hit marks. Each
 * mark owns a sprite in the markers list, whose entry is kept in the fighter's enemyMarker. Hit
 * marks form a packed array in the order they were made; removing one shifts the rest down. A man
 * carries at most one mark, so removal and drawing can look him up by his index alone. Drawing
 * drops hit marks older than 2500 ms first.
 */
#include "boarding/abomark.h"

#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "boarding/aboinput.h"
#include "boarding/abolay.h"
#include "boarding/abosel.h"
#include "platform/sysclock.h"

HitMarker HitMarkers[HIT_MARKERS_MAX] = {};
i32 HitMarkerCount = 0;
i32 InspectedEnemy = -1;

static i32 FindHit(i32 index)
{
    for (i32 k = 0; k < HitMarkerCount; ++k)
        if (HitMarkers[k].fighter == index)
            return k;
    return -1;
}

// False when list 4 has no room: the man is then not marked.
static bool PutMarker(Fighter* f)
{
    // The result is stored even on failure, so enemyMarker reads -1 for a man left unmarked.
    f->enemyMarker = AboSel_AddMarker(f);
    return f->enemyMarker >= 0;
}

static void DropMarker(Fighter* f)
{
    if (f && f->enemyMarker >= 0)
        AboLay_RemoveSprite(ABO_LIST_MARKERS, f->enemyMarker);
    if (f)
        f->enemyMarker = -1;
}

// Later marks move down one place, so they keep the order in which the hits came.
static void DropHit(i32 k)
{
    DropMarker(AboFighter_Get(HitMarkers[k].fighter));
    for (i32 j = k + 1; j < HitMarkerCount; ++j)
        HitMarkers[j - 1] = HitMarkers[j];
    HitMarkerCount -= 1;
}

void AboMark_Init()
{
    HitMarkerCount = 0;
    InspectedEnemy = -1;
}

void AboMark_Free()
{
    // Marks are taken from the end, so nothing has to shift.
    while (HitMarkerCount > 0)
        DropHit(HitMarkerCount - 1);
    DropMarker(AboFighter_Get(InspectedEnemy));
    InspectedEnemy = -1;
}

void AboMark_Enemy(Fighter* fighter, i32 hit)
{
    i32 index = AboSel_IndexOf(fighter);
    if (index < 0)
        return;
    if (!hit) {
        // The man's own hit mark and the earlier inspection are both cleared first, so one marker
        // sprite serves the new inspection. If the sprite cannot be added, InspectedEnemy is not
        // set to this man.
        AboMark_Remove(fighter);
        AboMark_Remove(AboFighter_Get(InspectedEnemy));
        if (PutMarker(fighter))
            InspectedEnemy = index;
        return;
    }
    // Each refusal is checked before PutMarker, so a refused hit takes no sprite.
    if (index == InspectedEnemy || FindHit(index) >= 0 || AboSel_Contains(fighter) ||
        HitMarkerCount >= HIT_MARKERS_MAX || !PutMarker(fighter))
        return;
    HitMarkers[HitMarkerCount++] = {index, SysClock_Now()};
}

void AboMark_Remove(Fighter* fighter)
{
    i32 index = AboSel_IndexOf(fighter);
    if (index < 0)
        return;
    if (index == InspectedEnemy) {
        DropMarker(fighter);
        InspectedEnemy = -1;
        return;
    }
    i32 k = FindHit(index);
    if (k >= 0)
        DropHit(k);
}

i32 AboMark_HasHit(const Fighter* fighter)
{
    return FindHit(AboSel_IndexOf(fighter)) >= 0 ? 1 : 0;
}

void AboMark_Expire(u32 now)
{
    // The walk runs backward, so a removal never skips the mark behind it. The unsigned difference
    // survives the clock wrapping: a hit at 0xFFFFFF00 read at 0x9C4 is 2756 ms old and goes. A
    // mark exactly 2500 ms old stays.
    for (i32 k = HitMarkerCount - 1; k >= 0; --k)
        if (now - HitMarkers[k].time > static_cast<u32>(HIT_MARKER_MS))
            DropHit(k);
}

static void DrawMarked(i32 index)
{
    const Fighter* f = AboFighter_Get(index);
    const BattleSprite* on = AboSel_FighterSprite(f);
    // A fighter with no sprite of his own gets no marker or bar this frame.
    if (!on)
        return;
    AboSel_DrawMarker(f->enemyMarker, on, EnemyMarkerAnim);
    AboSel_DrawHealthBar(f, on);
}

void AboMark_DrawOverlays()
{
    AboMark_Expire(SysClock_Now());
    if (InspectedEnemy >= 0)
        DrawMarked(InspectedEnemy);
    for (i32 k = 0; k < HitMarkerCount; ++k)
        DrawMarked(HitMarkers[k].fighter);
}
