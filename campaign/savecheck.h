// The ranges of a saved game's fields: every value that the game later uses
// as a position, size, index, count or counter must lie where the game
// itself keeps it, or the file is refused before anything of it is applied.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;
struct TownRecord;

// Counters (frames, ticks, timers, amounts) stay below this in a file, so
// that a long game played on from it still has room to count.
inline constexpr i32 SAVE_COUNTER_LIMIT = 1 << 30;
// A number read from a data or mission file, or worked out in 64 bits, as
// far as a counter may go: every loader that keeps a time, amount or setting
// a save holds as a counter takes it through here, and so does a sum over a
// fleet or a market, so that a game never saves what its check would refuse.
inline i32 SaveCheck_Counter(i64 v)
{
    return static_cast<i32>(v < -SAVE_COUNTER_LIMIT ? -SAVE_COUNTER_LIMIT : v > SAVE_COUNTER_LIMIT - 1 ? SAVE_COUNTER_LIMIT - 1 : v);
}
// A float that is no number is 0.
inline float SaveCheck_CounterFloat(float v)
{
    if (!(v == v))
        return 0;
    const float limit = static_cast<float>(SAVE_COUNTER_LIMIT);
    return v < -limit ? -limit : v > limit ? limit : v;
}
// How far off the map's pixels a position may lie: what the motion's
// sidesteps and pushes can carry a boat past the edge cells.
inline constexpr i32 SAVE_POSITION_MARGIN = 64;

// The file's records as the check has them: boats and towns unpacked, the
// other chunks as saved.
struct SaveCheckInput {
    const BoatRecord* boats;     // BOAT_SLOTS
    const TownRecord* towns;     // TOWN_SLOTS
    i32 mapWidth, mapHeight;     // cells of the mission's map
    i32 mapTowns;
    const u8* snapshot;          // 0x110
    const u8* nations;           // 0xC00
    const u8* attackGroups;      // 0xC02
    const u8* attackMembers;     // 0xC04
    const u8* orders;            // 0xB10, every behaviour's orders
    u32 orderCount;
    const u8* balls;             // 0x901
    i32 ballLast;
    const u8* reloads;           // 0xB21
    i32 reloadLast;
    const u8* shots;             // 0xB23
    i32 shotLast;
    i32 frame;                   // 0x400
    const u8* engagements;       // 0xD00
    const u8* fortShots;         // 0xA12
    const u8* routes;            // 0xB32
    const u8* routePoints;       // 0xB33
    u32 routePointCount;
    i32 windStrength;            // 0x800
    u8 windDirection;            // 0x801
    const u8* objectives;        // 0xE01
    const u8* characters;        // 0xE11
};

// Null when every field lies in its range; otherwise the name of the first
// field found out of it ("boat heading", "town x", ...).
const char* SaveCheck_FirstBadField(const SaveCheckInput& in);
