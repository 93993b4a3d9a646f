/*
 * Runs the town fortresses. Periodic scans walk a disc of cells around a fortress or lighthouse,
 * record the boats they find in the occupancy map, and call Fort_Aim for each boat at war with the
 * town's owner. An aim takes a record from FortShotPool, marks the chosen gun directions not ready
 * and waits a short random delay; Fort_UpdateShots steps each record every tick, firing three
 * balls per gun when the delay reaches zero and restoring readiness after the town's reload time.
 * Scan records live in FortScanPool at the index of their town, tracked by the ScanHeld bits. Aims
 * and scans do nothing until Fort_Init and Fort_ScanInit have created their pools.
 */
#include "sea/fort.h"

#include <climits>

#include "campaign/mission.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "engine/anm.h"
#include "engine/ini.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/util.h"
#include "interface/minimap.h"
#include "sea/boattab.h"
#include "sea/canball.h"
#include "sea/effect.h"
#include "sea/fow.h"
#include "sea/heading.h"
#include "sea/occupancy.h"
#include "sea/session.h"
#include "sea/world.h"
#include "sound/sndevent.h"

FortSettings FortParams = {FORT_SETTING_DEFAULT, FOW_DISC_RADII - 1};
RecordPool* FortShotPool = nullptr;
RecordPool* FortScanPool = nullptr;

static AnmSequence* FortSmoke = nullptr;
static i32 FortSmokeCount = 0;
static u32 ScanHeld = 0;   // bit t: town t has its scan record

namespace {

struct Offset {
    i32 x, y;
};

// From the fortress position.
const Offset Guns[FORT_GUNS] = {{111, 61}, {45, 46}, {46, 94}};
// From the gun, by smoke sequence.
const Offset Muzzles[FORT_SMOKE_FRAMES] = {{-10, 0}, {-8, -2}, {-6, -4}, {-3, -5},
                                           {0, -6},  {3, -5},  {6, -4},  {8, -2}};
// The second and third ball from the first, by direction.
const Offset Spread[FORT_DIRECTIONS][2] = {
    {{0, -4}, {0, 4}},   {{-4, -4}, {0, 4}},  {{-4, 4}, {4, -4}}, {{-4, 0}, {4, 4}},
    {{-4, 0}, {4, 0}},   {{-4, -4}, {4, 0}},  {{-4, -4}, {4, 4}}, {{0, -4}, {4, 4}},
    {{0, -4}, {0, 4}},   {{0, 4}, {4, -4}},   {{-4, 4}, {4, -4}}, {{-4, 4}, {4, 0}},
    {{-4, 0}, {4, 0}},   {{-4, 0}, {4, 4}},   {{-4, -4}, {4, 4}}, {{-4, -4}, {0, 4}},
};

// Folds 16 directions onto 8 smoke sequences: multiples of 4 map to 0, 2, 4 and 6, and the rest
// map to odd sequences, e.g. directions 1 to 3 to 1 and 13 to 15 to 7.
i32 SmokeSequence(i32 d) { return d % 4 == 0 ? d / 2 : 2 * (d / 4) + 1; }

const BuildingRecord& Fortress(i32 t) { return TownTable[t].buildings[BUILDING_FORTRESS]; }

// A fortress counts as built at level 0 or above.
bool HasFortress(i32 t) { return Town_IsMapTown(t) && Fortress(t).level >= 0; }

i32 ClampRange(i32 r) { return Fow_ClampRadius(r); }

void ResetScan(FortScanRecord* record)
{
    // The pool link is kept so the record stays chained in FortScanPool while the rest is zeroed;
    // -1 and FORT_NO_DISTANCE mean no nearest boat yet.
    PoolLink link = record->link;
    *record = {};
    record->link = link;
    record->nearest = -1;
    record->nearestDistance = FORT_NO_DISTANCE;
}

// The scans stay off the map's rim.
DiscWalk WalkRound(i32 cx, i32 cy, i32 radius)
{
    return {cx, cy, radius, 2, 1, 1, 1, 1, 2, MapWidth - 3, 2, MapHeight - 3};
}

struct ScanContext {
    i32 x, y;   // the fortress position
    FortScanRecord* record;
};

void ScanVisit(i32 cell, void* context)
{
    // Adapts the Fow_WalkDisc callback to Fort_ScanCell, with the fortress position and the record
    // carried in the context.
    ScanContext* c = static_cast<ScanContext*>(context);
    Fort_ScanCell(c->x, c->y, c->record, cell);
}

void AimAtSeen(i32 t, const FortScanRecord* record)
{
    i32 owner = TownTable[t].owner;
    for (i32 slot = 0; slot < BOAT_SLOTS; ++slot) {
        // Seen bits are packed 32 per word: slot 37 is bit 5 of word 1.
        if (!(record->seen[slot >> 5] & (1u << (slot & 31))))
            continue;
        const BoatRecord* boat = Boattab_Boat(slot);
        // Each hit may take a shot record. Directions used by an earlier aim are not ready, so
        // later boats in the same direction add no shot for that gun.
        if (boat && Reput_AtWar(owner, boat->nation))
            Fort_Aim(t, boat->head.x, boat->head.y);
    }
}

void Scan(i32 t, FortScanRecord* record, DiscWalk walk)
{
    // Each scan starts from an empty seen set, so only boats in the current disc are aimed at;
    // distances are measured from the fortress even on a lighthouse walk.
    ResetScan(record);
    const BuildingRecord& f = Fortress(t);
    ScanContext context = {f.head.x, f.head.y, record};
    Fow_WalkDisc(&walk, ScanVisit, &context);
    AimAtSeen(t, record);
}

DisplayEntry* SmokePlane()
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(FORT_SMOKE_PLANE, &array, &capacity);
    return array;
}

} // namespace

// ---------------------------------------------------------------------------
// Settings and lifetime

void Fort_LoadParams()
{
    IniHandle file = {};
    // Missing keys fall back to FORT_SETTING_DEFAULT, and the file is closed only when it gave
    // data.
    Ini_Open(Path_InData("CRK\\TOWNS.CRK"), &file);
    FortParams.reloadTime = Ini_GetInt("FORTRESS", "RELOADTIME", FORT_SETTING_DEFAULT, &file);
    // As far as the sight discs reach.
    FortParams.radius = ClampRange(Ini_GetInt("FORTRESS", "RADIUS", FORT_SETTING_DEFAULT, &file));
    if (file.data)
        Ini_Close(&file);
}

static void DestroyShotPool()
{
    if (FortShotPool)
        Pool_Destroy(FortShotPool);
    FortShotPool = nullptr;
}

void Fort_Init()
{
    // With LoadSlot -1, the pool and each town's reload and gun readiness start fresh. Otherwise
    // the pool and town values are kept, and a pool is created only if none exists. The smoke is
    // reloaded in both cases.
    if (LoadSlot == -1) {
        DestroyShotPool();
        FortShotPool = Pool_Create(sizeof(FortShot), FORT_SHOT_RECORDS, 0);
        for (i32 t = 0; t < MapTownCount && t < TOWN_SLOTS; ++t) {
            TownTable[t].fortReload = FortParams.reloadTime;
            for (i32& ready : TownTable[t].gunReady)
                ready = 1;
        }
    } else if (!FortShotPool) {
        FortShotPool = Pool_Create(sizeof(FortShot), FORT_SHOT_RECORDS, 0);
    }
    if (FortSmoke)
        Anm_FreeSequences(&FortSmoke);
    FortSmoke = Anm_LoadSequences(Path_InData("TIR_FORT.ANM"), FORT_SMOKE_FRAMES, &FortSmokeCount);
}

void Fort_Free()
{
    DestroyShotPool();
    if (FortSmoke)
        Anm_FreeSequences(&FortSmoke);
    FortSmokeCount = 0;
}

void Fort_ScanInit()
{
    Fort_ScanFree();
    FortScanPool = Pool_Create(sizeof(FortScanRecord), FORT_SCAN_RECORDS, 0);
    if (!FortScanPool)
        return;
    for (i32 t = 0; t < MapTownCount && t < FORT_SCAN_RECORDS; ++t) {
        // Records are taken in order so that record index equals town index; the first allocation
        // that does not match ends the loop, leaving later towns without a record.
        if (Pool_Alloc(FortScanPool) != t)
            break;
        ScanHeld |= 1u << t;
    }
    for (i32 t = 0; t < MapTownCount && t < FORT_SCAN_RECORDS; ++t) {
        i32 orientation = Town_Orientation(t);
        // Towns oriented as port or lair give their record back and are never scanned.
        if ((ScanHeld & (1u << t)) && (orientation == TOWN_KIND_PORT || orientation == TOWN_KIND_LAIR)) {
            Pool_Free(FortScanPool, t);
            ScanHeld &= ~(1u << t);
        }
    }
    // Only held records are reset, since Fort_ScanRecordOf returns null for the rest.
    for (i32 t = 0; t < FORT_SCAN_RECORDS; ++t)
        if (FortScanRecord* record = Fort_ScanRecordOf(t))
            ResetScan(record);
}

void Fort_ScanFree()
{
    if (FortScanPool)
        Pool_Destroy(FortScanPool);
    FortScanPool = nullptr;
    ScanHeld = 0;
}

FortScanRecord* Fort_ScanRecordOf(i32 town)
{
    // Null when there is no pool, for a town that is not a map town, for towns at or past
    // FORT_SCAN_RECORDS, and for towns whose record was given back.
    if (!FortScanPool || !Town_IsMapTown(town) || town >= FORT_SCAN_RECORDS || !(ScanHeld & (1u << town)))
        return nullptr;
    return static_cast<FortScanRecord*>(Pool_Record(FortScanPool, town));
}

void Fort_ClearSeen(i32 town)
{
    if (FortScanRecord* record = Fort_ScanRecordOf(town))
        ResetScan(record);
}

// ---------------------------------------------------------------------------
// Scans

void Fort_CellOf(i32 fortressX, i32 fortressY, i32* cx, i32* cy)
{
    *cx = fortressX / WORLD_CELL_PIXELS + FORT_CELL_OFFSET;
    *cy = fortressY / WORLD_CELL_PIXELS + FORT_CELL_OFFSET;
}

void Fort_ScanCell(i32 fortressX, i32 fortressY, FortScanRecord* record, i32 cell)
{
    if (!OccupancyMap || !record || cell < 0 || cell >= MapWidth * MapHeight)
        return;
    u16 word = OccupancyMap[cell];
    // Only a cell holding exactly one boat is read, and the low bits of its word are that boat's
    // slot.
    if ((word & OCC_CLASS_MASK) != OCC_ONE_BOAT)
        return;
    i32 slot = word & OCC_INDEX_MASK;
    const BoatRecord* boat = Boattab_Boat(slot);
    if (!boat)
        return;
    record->seen[slot >> 5] |= 1u << (slot & 31);
    // The distance runs from the aim point, the fortress position offset by FORT_AIM_X and
    // FORT_AIM_Y, to the boat's float position.
    Vector2 v = {boat->position.x - static_cast<float>(fortressX + FORT_AIM_X),
                 boat->position.y - static_cast<float>(fortressY + FORT_AIM_Y)};
    i32 d = Vector_Length(v);
    // Strict less-than keeps the first boat found at a tied distance.
    if (d < record->nearestDistance) {
        record->nearest = slot;
        record->nearestDistance = d;
    }
}

void Fort_ScanTown(i32 town)
{
    FortScanRecord* record = Fort_ScanRecordOf(town);
    if (!record || !HasFortress(town))
        return;
    i32 cx, cy;
    Fort_CellOf(Fortress(town).head.x, Fortress(town).head.y, &cx, &cy);
    // The disc is centred on the fortress's cell, with the radius from the settings.
    Scan(town, record, WalkRound(cx, cy, FortParams.radius));
}

void Fort_LighthouseWatch(i32 town)
{
    FortScanRecord* record = Fort_ScanRecordOf(town);
    if (!record || !HasFortress(town))
        return;
    const TownRecord& t = TownTable[town];
    i32 cx, cy;
    Town_LighthouseCell(town, &cx, &cy);
    // The disc is centred on the lighthouse cell, with the lighthouse's stat2 as radius, clamped
    // like the fortress radius.
    DiscWalk walk = WalkRound(cx, cy, ClampRange(t.buildings[BUILDING_LIGHTHOUSE].stat2));
    // The half disc on the town's sea side.
    walk.up = t.kind == TOWN_KIND_NORTH || t.kind == TOWN_KIND_EAST || t.kind == TOWN_KIND_WEST;
    // A north town scans up, left and right; a south town down, left and right; an east town up,
    // down and right; a west town up, down and left.
    walk.down = t.kind == TOWN_KIND_SOUTH || t.kind == TOWN_KIND_EAST || t.kind == TOWN_KIND_WEST;
    walk.left = t.kind != TOWN_KIND_EAST;
    walk.right = t.kind != TOWN_KIND_WEST;
    Scan(town, record, walk);
}

void Fort_ScanUpdate()
{
    // Town t watches on frames where FrameCounter & 7 equals t & 7, spreading towns over 8 frames;
    // towns 0 and 8 share a frame.
    for (i32 t = 0; t < MapTownCount && t < FORT_SCAN_RECORDS; ++t)
        if ((FrameCounter & 7) == (t & 7) && Fort_ScanRecordOf(t) &&
            TownTable[t].buildings[BUILDING_LIGHTHOUSE].level >= 0)
            Fort_LighthouseWatch(t);
}

// ---------------------------------------------------------------------------
// Aim and fire

void Fort_Aim(i32 town, i32 x, i32 y)
{
    if (!FortShotPool || !HasFortress(town))
        return;
    TownRecord& t = TownTable[town];
    const BuildingRecord& f = t.buildings[BUILDING_FORTRESS];
    i32 direction[FORT_GUNS], distance[FORT_GUNS];
    bool any = false;
    // Guns run from the last to the first, skipping any above the fortress level: a level 1
    // fortress uses guns 0 and 1.
    for (i32 g = FORT_GUNS - 1; g >= 0; --g) {
        direction[g] = distance[g] = -1;
        if (f.level < g)
            continue;
        Vector2 v = {static_cast<float>(x - f.head.x - Guns[g].x), static_cast<float>(y - f.head.y - Guns[g].y)};
        // The heading of the vector from gun to target, turned by 4 and wrapped: heading 13 gives
        // direction 1.
        i32 d = (Heading_FromVector(v) + 4) & 15;
        // Readiness is a row of FORT_DIRECTIONS entries per gun, indexed as FORT_DIRECTIONS * g +
        // d.
        if (!t.gunReady[FORT_DIRECTIONS * g + d])
            continue;
        direction[g] = d;
        distance[g] = Vector_Length(v);
        any = true;
    }
    // No gun ready, or no record left: no shot, and the guns stay ready.
    i32 index = any ? Pool_Alloc(FortShotPool) : -1;
    FortShot* shot = static_cast<FortShot*>(Pool_Record(FortShotPool, index));
    if (!shot)
        return;
    // Unused guns keep direction and distance -1, which StepShot skips.
    for (i32 g = 0; g < FORT_GUNS; ++g) {
        if (direction[g] >= 0)
            t.gunReady[FORT_DIRECTIONS * g + direction[g]] = 0;
        shot->direction[g] = direction[g];
        shot->distance[g] = distance[g];
    }
    shot->town = town;
    // The guns fire after Util_Random(4) + 1 ticks.
    shot->delay = Util_Random(4) + 1;
}

void Fort_FireGun(i32 town, i32 gun, i32 distance, i32 direction)
{
    // An out-of-range gun or direction does nothing, since both index the offset tables.
    if (!HasFortress(town) || gun < 0 || gun >= FORT_GUNS || direction < 0 || direction >= FORT_DIRECTIONS)
        return;
    const TownRecord& t = TownTable[town];
    const BuildingRecord& f = t.buildings[BUILDING_FORTRESS];
    i32 s = SmokeSequence(direction);
    AnmFrame* smoke = Anm_SequenceFirst(FortSmoke, FortSmokeCount, s);
    DisplayEntry* plane = SmokePlane();
    // Without loaded smoke or its plane, the balls still fire.
    if (smoke && plane) {
        T_PALETTE* palette = Pal_Slot(FORT_SMOKE_PALETTE);
        Effect_Create(plane, FORT_SMOKE_PLANE, nullptr, nullptr, f.head.x + Guns[gun].x, f.head.y + Guns[gun].y,
                      smoke, palette ? palette->PalStart : nullptr, 0, 1, 1, nullptr, t.owner);
    }
    // The fortress as the balls' source: their shooter is the town.
    SpritePos source = {f.head.x, f.head.y, static_cast<u32>(town) | BUILDING_ID_KIND, 0, 0};
    // Balls leave from the muzzle of the smoke sequence. Gun 0 at direction 8 uses sequence 4, so
    // (111, 61) + (0, -6) gives (111, 55), and the two spread balls leave from (111, 51) and (111,
    // 59).
    i32 sx = Guns[gun].x + Muzzles[s].x, sy = Guns[gun].y + Muzzles[s].y;
    Canball_Spawn(&source, 0, sx, sy, distance, direction);
    for (const Offset& o : Spread[direction])
        Canball_Spawn(&source, 0, sx + o.x, sy + o.y, distance, direction);
    // The sound plays at the muzzle, in map pixels.
    SndEvent_PlayEffectAtWorld(2, 0, 0, f.head.x + sx, f.head.y + sy);
}

void Fort_FreeShot(i32 index)
{
    if (FortShotPool)
        Pool_Free(FortShotPool, index);
}

static bool IsDirection(i32 d) { return d >= 0 && d < FORT_DIRECTIONS; }

// One tick of an aim: the guns fire at 0, and once the delay is down to
// minus the reload value the directions that fired are ready again.
static void StepShot(i32 index)
{
    FortShot* shot = static_cast<FortShot*>(Pool_Record(FortShotPool, index));
    // A record that is gone, or that points at a town that is not a map town, is released at once.
    if (!shot || !Town_IsMapTown(shot->town)) {
        Fort_FreeShot(index);
        return;
    }
    TownRecord& t = TownTable[shot->town];
    // The floor at INT_MIN keeps the countdown from overflowing.
    if (shot->delay > INT_MIN)
        --shot->delay;
    // Firing happens only on the tick the delay reaches 0.
    if (shot->delay == 0)
        for (i32 g = FORT_GUNS - 1; g >= 0; --g)
            if (IsDirection(shot->direction[g]))
                Fort_FireGun(shot->town, g, shot->distance[g], shot->direction[g]);
    // A negative reload counts as 0. With delay 3 and reload 40, the guns fire on the third tick
    // and the record is freed 40 ticks later, when the delay reaches -40; with reload 0 it is
    // freed on the firing tick.
    i32 reload = t.fortReload > 0 ? t.fortReload : 0;
    if (shot->delay > -reload)
        return;
    for (i32 g = 0; g < FORT_GUNS; ++g)
        if (IsDirection(shot->direction[g]))
            t.gunReady[FORT_DIRECTIONS * g + shot->direction[g]] = 1;
    Fort_FreeShot(index);
}

void Fort_UpdateShots()
{
    if (FortShotPool) {
        i32 index = FortShotPool->usedHead;
        for (i32 steps = 0; index >= 0 && index < FortShotPool->capacity && steps < FortShotPool->capacity;
             ++steps) {
            // The next link is read before StepShot, which may free this record; the step cap ends
            // the walk after capacity records even if the links loop.
            i32 next = Pool_GetLink(FortShotPool, index).next;
            StepShot(index);
            index = next;
        }
    }
    // One town's full fortress scan runs per frame, town FrameCounter & 31, so each runs every 32
    // frames.
    i32 town = FrameCounter & 31;
    if (Fort_ScanRecordOf(town) && HasFortress(town))
        Fort_ScanTown(town);
}

// ---------------------------------------------------------------------------
// The fog round the player's forts

static i32 FortCell(i32 town, i32* cx, i32* cy)
{
    // Returns 0 without a fortress, leaving cx and cy unset.
    if (!HasFortress(town))
        return 0;
    Fort_CellOf(Fortress(town).head.x, Fortress(town).head.y, cx, cy);
    return 1;
}

void Fort_RevealRange(i32 town)
{
    i32 cx, cy;
    if (!FortCell(town, &cx, &cy))
        return;
    i32 r = FortParams.radius;
    // A box one cell larger than the disc on every side: r 5 at cx 20 gives x 14 and width 13,
    // covering cells 14 to 26.
    i32 x = cx - r - 1, y = cy - r - 1, w = 2 * r + 3, h = 2 * r + 3;
    // The box is clipped to cells 2 to size - 3; a box wholly outside becomes empty, and the
    // minimap is then not redrawn.
    if (!Util_ClipRect(&x, &y, &w, &h, 2, 2, MapWidth - 3, MapHeight - 3))
        x = y = w = h = 0;
    Fow_RevealDisc(cx, cy, r, x, y, w, h);
    if (w > 0)
        MiniMap_DrawRect(x, y, w, h);
}

void Fort_HideRange(i32 town)
{
    i32 cx, cy;
    // Hides the disc RevealRange opened, using the current radius setting.
    if (FortCell(town, &cx, &cy))
        Fow_HideDisc(cx, cy, FortParams.radius);
}

void Fort_RefreshTownVision(BuildingRecord* building, i32 oldLevel)
{
    if (!building || !Town_IsMapTown(building->town))
        return;
    i32 level = building->level;
    // The old level is put back while covering so that the area seen before the change is the one
    // hidden; the area of the new level is then revealed.
    building->level = oldLevel;
    Town_CoverArea(building->town);
    building->level = level;
    Town_RevealArea(building->town);
}
