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
// A counter worked out in 64 bits, held within what a save keeps of it: a
// sum over a fleet or a market grows no further, and is never refused.
inline i32 Save_ClampCounter(i64 value)
{
    return static_cast<i32>(value < -SAVE_COUNTER_LIMIT      ? -SAVE_COUNTER_LIMIT
                            : value > SAVE_COUNTER_LIMIT - 1 ? SAVE_COUNTER_LIMIT - 1
                                                             : value);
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
