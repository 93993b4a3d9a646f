/*
 * Turns a broadside into delayed shots. Bgtir_FireBroadside sizes each battery's volley, and
 * Bgtir_QueueBattery adds one ShotQueue entry per gun, each with a random delay and the gun's
 * offset for that heading. Each tick Bgtir_UpdateQueue counts the delays down. An entry that
 * reaches zero is removed, shows muzzle smoke and spawns a cannonball. Until Bgtir_Init has run,
 * every gun offset is zero, so every gun sits at the boat's centre.
 */
#include "sea/bgtir.h"

#include <cmath>

#include "campaign/mission.h"
#include "engine/anm.h"
#include "engine/err.h"
#include "engine/lang.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/util.h"
#include "interface/dash.h"
#include "interface/msgwin.h"
#include "sea/boattab.h"
#include "sea/canball.h"
#include "sea/effect.h"
#include "sea/reload.h"
#include "sea/select.h"
#include "sound/sndevent.h"

ShotQueueRecord ShotQueue = {{}, -1};
GunOffset GunOffsets[16][GUN_OFFSETS];
AnmSequence* ShotSmoke = nullptr;
i32 ShotSmokeCount = 0;

// The cannonball gauge of the dashboard.
static const u32 CannonballGauge = 1u << GOODS_CANNONBALLS;

// Rotates, then truncates toward zero, so a coordinate can lose one: at k = 4 gun (-14, 0) comes
// out as (-0.011, -13.99999) and is stored as (0, -13). The (0, 0) entries stay at the boat's
// centre at every heading.
void Bgtir_ComputeGunOffsets()
{
    static const GunOffset North[GUN_OFFSETS] = {{-14, 0}, {-12, -8}, {-12, 8}, {-10, -16},
                                                 {-10, 16}, {0, 0},    {0, 0},   {0, 0}};
    for (i32 k = 0; k < 16; ++k) {
        // The step is 0.3925, a little short of a sixteenth of a turn.
        double a = k * 0.3925, c = std::cos(a), s = std::sin(a);
        for (i32 i = 0; i < GUN_OFFSETS; ++i) {
            double x = North[i].dx, y = North[i].dy;
            GunOffsets[k][i] = {static_cast<i32>(x * c - y * s), static_cast<i32>(x * s + y * c)};
        }
    }
}

// Only last is reset. Every loop stops at last, so the old entries are never read again.
void Bgtir_ClearQueue() { ShotQueue.last = -1; }

void Bgtir_Init()
{
    Bgtir_Free();
    Bgtir_ComputeGunOffsets();
    ShotSmoke = Anm_LoadSequences(Path_InData("tir.anm"), SHOT_SMOKE_FRAMES, &ShotSmokeCount);
}

void Bgtir_Free()
{
    if (ShotSmoke)
        Anm_FreeSequences(&ShotSmoke);
    ShotSmokeCount = 0;
}

// ---------------------------------------------------------------------------
// Firing

static bool IsDashboardBoat(const BoatRecord* boat)
{
    i32 k = SelectionList.current;
    return boat->nation == PlayerNation && k >= 0 && k < SelectionList.count &&
           SelectionList.boats[k] == boat;
}

static bool Reloading(const BoatRecord* boat) { return boat->reload != 0 && ReloadList.last >= 0; }

// How many guns a side fires: half the cannons, within the balls aboard.
static i32 GunsPerSide(const BoatRecord* boat)
{
    // Worked: 10 cannons, 7 balls and both batteries give n = 5; since 7 < 10, each side fires 7 /
    // 2 = 3 guns. One battery with 3 balls gives 3. A single cannon is not halved to zero.
    i32 n = boat->stock[GOODS_CANNONS];
    i32 balls = boat->stock[GOODS_CANNONBALLS];
    if (n != 1)
        n /= 2;
    if (boat->leftBattery && boat->rightBattery)
        return balls < 2 * n ? balls / 2 : n;
    return n < balls ? n : balls;
}

static i32 ShotsOf(const BoatRecord* boat, i32 guns)
{
    // The volley is 5, 3 or 1, capped by the type's shots: 4 guns give 3, and an invalid type
    // gives 0.
    i32 s = guns >= 5 ? 5 : guns >= 3 ? 3 : 1;
    i32 tirs = BoatType_IsValid(boat->type) ? BoatLimits[boat->type].shots : 0;
    return s < tirs ? s : tirs;
}

void Bgtir_FireBroadside(BoatRecord* boat)
{
    if (!boat || !BoatType_IsValid(boat->type) || Reloading(boat))
        return;
    if (!boat->leftBattery && !boat->rightBattery)
        return;
    i32 guns = GunsPerSide(boat);
    if (guns < 1)
        return;
    i32 s = ShotsOf(boat, guns);
    // Reached only when the type allows no shots, because guns is at least 1 here.
    if (s <= 0) {
        if (IsDashboardBoat(boat))
            MsgWin_SetStatus(TextTable[VS_NOMORECANNBALLS], 1);
        return;
    }
    // Balls fall by the shots actually queued, so a shot the full queue refuses costs no ball.
    i32& balls = boat->stock[GOODS_CANNONBALLS];
    if (boat->leftBattery)
        balls -= Bgtir_QueueBattery(boat, boat->heading, boat->leftRange, s);
    // The right battery's guns are the left ones of the opposite heading.
    if (boat->rightBattery)
        balls -= Bgtir_QueueBattery(boat, (boat->heading - 8) & 15, boat->rightRange, s);
    Dash_RefreshBoatGauges(boat, CannonballGauge);
    Reload_Add(Boattab_SlotOf(boat));
}

i32 Bgtir_QueueBattery(BoatRecord* boat, i32 heading, i32 range, i32 shots)
{
    heading &= 15;
    i32 queued = 0;
    for (i32 i = 0; i < shots && i < GUN_OFFSETS; ++i) {
        const GunOffset& gun = GunOffsets[heading][i];
        if (Bgtir_QueueShot(boat, Util_Random(SHOT_MAX_DELAY), gun.dx, gun.dy, heading, range) >= 0)
            ++queued;
    }
    return queued;
}

i32 Bgtir_QueueShot(BoatRecord* boat, i32 delay, i32 dx, i32 dy, i32 heading, i32 range)
{
    if (ShotQueue.last + 1 >= SHOT_QUEUE_LIMIT) {
        Err_Report(ERR_SHOT_QUEUE_FULL, ERR_HERE);
        return -1;
    }
    i32 index = ++ShotQueue.last;
    // The owner serial lets Bgtir_FireShot tell this boat from a later one in the same slot.
    ShotQueue.entries[index] = {static_cast<u32>(Boattab_SlotOf(boat)),
                                boat->head.owner,
                                static_cast<u32>(range),
                                dx,
                                dy,
                                static_cast<u32>(heading & 15),
                                delay};
    return index;
}

// Moves the last entry into the hole. This takes constant time, but the queue order is not kept.
void Bgtir_RemoveShot(i32 index)
{
    if (index < 0 || index > ShotQueue.last)
        return;
    ShotQueue.entries[index] = ShotQueue.entries[ShotQueue.last];
    --ShotQueue.last;
}

static void ShowSmoke(BoatRecord* boat, const ShotQueueEntry& shot)
{
    AnmFrame* frames = Anm_SequenceFirst(ShotSmoke, ShotSmokeCount, static_cast<i32>(shot.heading));
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(SHOT_SMOKE_PLANE, &array, &capacity);
    if (!frames || !array)
        return;
    T_PALETTE* palette = Pal_Slot(SHOT_SMOKE_PALETTE);
    Effect_Create(array, SHOT_SMOKE_PLANE, &boat->head, nullptr, shot.dx, shot.dy, frames,
                  palette ? palette->PalStart : nullptr, 0, 1, 1, nullptr, boat->nation);
}

void Bgtir_FireShot(i32 index)
{
    if (index < 0 || index > ShotQueue.last)
        return;
    // Copied first, because the removal overwrites this index with the last entry.
    ShotQueueEntry shot = ShotQueue.entries[index];
    Bgtir_RemoveShot(index);
    // A boat sunk during the delay leaves its slot free or to a newer boat.
    BoatRecord* boat = Boattab_Boat(static_cast<i32>(shot.slot));
    if (!boat || boat->head.owner != shot.serial)
        return;
    ShowSmoke(boat, shot);
    Canball_Spawn(&boat->head, 1, shot.dx, shot.dy, static_cast<i32>(shot.range),
                  static_cast<i32>(shot.heading));
    // A sound plays for about two shots in three, at the gun's world position.
    if (Util_Random(3) != 0)
        SndEvent_PlayEffectAtWorld(2, boat->ammunition == BALL_CROCKERY ? 1 : 0, 0, boat->head.x + shot.dx,
                                   boat->head.y + shot.dy);
}

void Bgtir_UpdateQueue()
{
    if (ShotQueue.last >= SHOT_QUEUE_SIZE)
        ShotQueue.last = SHOT_QUEUE_SIZE - 1;   // a bad saved game
    // Walks down from last. A removal moves the last entry, which was already counted this tick,
    // into index i, and the loop then goes below i, so no entry is handled twice.
    for (i32 i = ShotQueue.last; i >= 0; --i) {
        ShotQueueEntry& shot = ShotQueue.entries[i];
        // Delay d fires on update d + 1: a delay of 2 counts to 1, then to 0, then fires on the
        // third update.
        if (shot.delay > 0)
            --shot.delay;
        else
            Bgtir_FireShot(i);
    }
}
