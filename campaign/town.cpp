/*
 * Keeps the table of towns for the current map and everything done to them. Town_ResetAll clears
 * every slot, Town_LoadCapacities reads the goods caps, and Town_SetOwnerAndLevels links each town
 * into its owner's list. Those lists are chained through each record's next and prev, start at
 * TownOwnerHead and end at -1. Most functions act only on towns below MapTownCount, which
 * Town_LoadCapacities sets to zero. Flag and post sprites live on the flag plane as handles that
 * are an entry's index plus one, with 0 for none. Town_LoadFlagSprites must run before
 * Town_AnimateFlags, and Town_FreeFlagSprites removes the entries before freeing their animations.
 */
#include "campaign/town.h"

#include <cstring>

#include "campaign/construction.h"
#include "campaign/holder.h"
#include "campaign/mission.h"
#include "campaign/savecheck.h"
#include "campaign/nation.h"
#include "engine/anm.h"
#include "engine/ini.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "interface/dash.h"
#include "interface/minimap.h"
#include "sea/boatsprite.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/fort.h"
#include "sea/fow.h"
#include "sea/heading.h"
#include "sea/occupancy.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/world.h"
#include "sound/sndevent.h"
#include "engine/pack.h"

// Every slot, whether or not the current map places a town in it.
TownRecord TownTable[TOWN_SLOTS];
// The towns the current map places; Town_IsMapTown bounds every town number by it.
i32 MapTownCount = 0;
// The first town of each owner's list, or -1 when the owner holds none.
i32 TownOwnerHead[TOWN_OWNERS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// One bit per town number, set by the first visit of one of the player's boats.
u32 VisitedTowns = 0;
// Goods caps indexed by goods number minus one, for owners 0 to 5. Town_LoadCapacities replaces
// these defaults from TOWNS.CRK.
i32 MAXCTUTOWN[TOWN_CAPACITY_GOODS] = {500, 500, 500, 500, 500, 500, 500, 500, 500, 500};
// The same caps for owners above 5, and for a lair's cannonballs.
i32 MAXCTUREPAIRE[TOWN_CAPACITY_GOODS] = {500, 500, 500, 500, 500, 500, 500, 500, 500, 500};
TownProductionSettings TownProduction = {1000, 1000, 1000, 1000, 1000};
// Counts production ticks modulo the period; goods come in when it wraps to 0.
u32 TownProductionCounter = 0;

// The terrain section whose palette colours the posts, the pixel shift of a north town's post, and
// the radius in cells explored on a first visit.
enum : i32 { TOWN_POST_SECTION = 28, TOWN_POST_KIND0_SHIFT = 100, FIRST_VISIT_SIGHT = 6 };

// Checks the table size as well, so a MapTownCount above TOWN_SLOTS cannot index past TownTable.
i32 Town_IsMapTown(i32 town)
{
    return town >= 0 && town < MapTownCount && town < TOWN_SLOTS;
}

// Only kinds below TOWN_KIND_SITES get posts, building work, forts that follow sight, and moorings
// by the drydock.
static bool IsOrdinary(const TownRecord& t) { return t.kind < TOWN_KIND_SITES; }
static bool IsOwner(i32 nation) { return nation >= 0 && nation < TOWN_OWNERS; }

// ---------------------------------------------------------------------------
// Capacities and owners.

static void ReadCapacities(const IniHandle* h, const char* section, i32 out[TOWN_CAPACITY_GOODS])
{
    static const char* const Keys[TOWN_CAPACITY_GOODS] = {
        "CTU_MEN",          "CTU_CANONS",   "CTU_CANBALLS",  "CTU_MERCHANDISE",
        "CTU_MERCHANDISE1", "CTU_MERCHANDISE2", "CTU_PRECIOUS", "CTU_PRECIOUS1",
        "CTU_PRECIOUS2",    "CTU_GOLD"};
    // Each key defaults to 500 and goes through SaveCheck_Counter, so a data file cannot set a cap
    // that a save would refuse.
    for (i32 g = 0; g < TOWN_CAPACITY_GOODS; ++g)
        out[g] = SaveCheck_Counter(Ini_GetInt(section, Keys[g], 500, h));
}

// The map and the mission file fill only what they hold: a smaller map's
// towns past its count, and the trading post and buildings a lair or a port
// never places, would keep the last mission's cells and pixels. The gold
// goes too: the same town number on the next map is another town, so a
// merchant's or a pirate's town without CTU_GOLD starts with none, as it
// does when its mission is the first one played.
void Town_ResetAll()
{
    // The goods come in on the same ticks of every start of a mission, not on
    // ticks the last mission's length decides.
    TownProductionCounter = 0;
    for (i32 t = 0; t < TOWN_SLOTS; ++t) {
        TownRecord& town = TownTable[t];
        // Zeroing is not enough for the link and index fields, because 0 is a valid town and boat
        // number; they are set to -1 below.
        town = {};
        town.next = town.prev = -1;
        town.index = t;
        town.marketIndex = -1;
        town.drydockBoat = -1;
        // A level of -1 means the building is not built; SightOf and Town_BuildingValue both skip
        // such a building.
        for (i32 k = 0; k < BUILDING_KINDS; ++k) {
            BuildingRecord& b = town.buildings[k];
            b.kind = k;
            b.level = -1;
            b.workEffect = -1;
            b.town = t;
        }
    }
}

void Town_LoadCapacities()
{
    // The count, visits and list heads are cleared before reading, so links from the last map are
    // not kept.
    MapTownCount = 0;
    VisitedTowns = 0;
    for (i32& head : TownOwnerHead)
        head = -1;
    IniHandle file = {};
    Ini_Open(Path_InData("CRK\\TOWNS.CRK"), &file);
    ReadCapacities(&file, "MAXCTUTOWN", MAXCTUTOWN);
    ReadCapacities(&file, "MAXCTUREPAIRE", MAXCTUREPAIRE);
    // The handle starts zeroed, so it is closed only when the open set its data.
    if (file.data)
        Ini_Close(&file);
}

// Pushes the town onto the front of the owner's list. It does not unlink the town first, so
// Town_Capture unlinks before calling it.
void Town_LinkToOwner(i32 town, i32 owner)
{
    if (!Town_IsMapTown(town) || !IsOwner(owner))
        return;
    TownRecord& t = TownTable[town];
    t.owner = static_cast<u8>(owner);
    t.prev = -1;
    t.next = TownOwnerHead[owner];
    if (Town_IsMapTown(t.next))
        TownTable[t.next].prev = town;
    TownOwnerHead[owner] = town;
}

// The stored owner finds the head. A town with no valid prev is taken as the head only if the head
// really names it.
void Town_UnlinkFromOwner(i32 town)
{
    if (!Town_IsMapTown(town) || !IsOwner(TownTable[town].owner))
        return;
    TownRecord& t = TownTable[town];
    if (Town_IsMapTown(t.next))
        TownTable[t.next].prev = t.prev;
    if (Town_IsMapTown(t.prev))
        TownTable[t.prev].next = t.next;
    else if (TownOwnerHead[t.owner] == town)
        TownOwnerHead[t.owner] = t.next;
    // Cleared so that the record no longer points into the list it left.
    t.next = t.prev = -1;
}

// The third argument is ignored.
void Town_SetOwnerAndLevels(i32 town, i32 nation, i32, i32 drydock, i32 lighthouse, i32 house,
                            i32 fortress)
{
    if (!Town_IsMapTown(town))
        return;
    Town_LinkToOwner(town, nation);
    TownRecord& t = TownTable[town];
    // Listed in building-kind order, so the fortress comes before the house, unlike in the
    // parameters.
    const i32 levels[BUILDING_KINDS] = {drydock, lighthouse, fortress, house};
    for (i32 k = 0; k < BUILDING_KINDS; ++k) {
        t.buildings[k].level = levels[k];
        t.buildings[k].town = town;
    }
    t.index = town;
    // Towns of nations 7 and up start unknown; Town_OnFirstVisit clears the mark.
    t.notKnown = nation >= 7 ? 1 : 0;
}

static const i32* CapacitiesOf(i32 owner)
{
    // For example, owner 6 takes MAXCTUREPAIRE.
    return owner <= 5 ? MAXCTUTOWN : MAXCTUREPAIRE;
}

void Town_CapStocks(i32 town)
{
    if (!Town_IsMapTown(town))
        return;
    TownRecord& t = TownTable[town];
    const i32* caps = CapacitiesOf(t.owner);
    // Stocks are only lowered to the cap, never raised.
    for (i32 g = GOODS_MEN; g <= GOODS_GOLD; ++g)
        if (t.stock[g] > caps[g - 1])
            t.stock[g] = caps[g - 1];
}

// ---------------------------------------------------------------------------
// Sight round the player's towns.

struct CellPoint {
    i32 x, y;
};

// From the town corner, by kind / 4: kinds 0, 4, 8, 12, 16 (none), 20, 24.
static CellPoint KindOffset(const TownRecord& t, CellPoint port, CellPoint lair)
{
    switch (t.kind) {
    case TOWN_KIND_NORTH:
    case TOWN_KIND_SOUTH: return {5, 4};
    case TOWN_KIND_EAST:
    case TOWN_KIND_WEST: return {4, 5};
    // The caller chooses the port and lair offsets because sight and first visits use them
    // swapped: {3,3}/{2,2} against {2,2}/{3,3}.
    case TOWN_KIND_PORT: return port;
    case TOWN_KIND_LAIR: return lair;
    default: return {0, 0};
    }
}

// Where the lighthouse stands: its sprite's position once it has one, else
// the position its sprite takes by the town's kind.
static CellPoint LighthouseCell(const TownRecord& t)
{
    const SpritePos& head = t.buildings[BUILDING_LIGHTHOUSE].head;
    // A sprite at pixel (0,0) counts as not yet placed.
    if (head.x != 0 || head.y != 0)
        return {head.x / 32, head.y / 32};
    static const CellPoint Offsets[4] = {{294, 50}, {240, 264}, {177, 214}, {15, 265}};
    // For example, a town at cell (10,20) with kind index 1 gives ((320+240)/32, (640+264)/32) =
    // (17,28).
    CellPoint o = t.kind < TOWN_KIND_SITES ? Offsets[t.kind / 4] : CellPoint{0, 0};
    return {(t.x * 32 + o.x) / 32, (t.y * 32 + o.y) / 32};
}

// The centre and radius are in cells.
struct TownSight {
    CellPoint centre;
    i32 radius;
    i32 x, y, w, h;   // the square it redraws, inside cells 2 .. size - 3
};

// False when the square lies wholly off the map's inner cells.
static bool SightOf(const TownRecord& t, TownSight* s)
{
    // Sites never use a lighthouse, even when one has a level.
    i32 level = t.kind < TOWN_KIND_SITES ? t.buildings[BUILDING_LIGHTHOUSE].level : -1;
    if (level >= 0) {
        s->centre = LighthouseCell(t);
        s->radius = Building_LighthouseRange(level);
    } else {
        CellPoint o = KindOffset(t, {3, 3}, {2, 2});
        s->centre = {t.x + o.x, t.y + o.y};
        s->radius = TOWN_DEFAULT_SIGHT;
    }
    // The square reaches one cell past the disc on every side. For radius 5 it starts at centre -
    // 6 and is 13 cells wide.
    s->x = s->centre.x - s->radius - 1;
    s->y = s->centre.y - s->radius - 1;
    s->w = s->h = 2 * s->radius + 3;
    return Util_ClipRect(&s->x, &s->y, &s->w, &s->h, 2, 2, MapWidth - 3, MapHeight - 3) != 0;
}

// Forts follow the town's sight only when LoadSlot is -1 and the town is ordinary.
static bool FortsFollow(const TownRecord& t) { return LoadSlot == -1 && IsOrdinary(t); }

void Town_RevealArea(i32 town)
{
    // Only the player's towns give sight.
    if (!Town_IsMapTown(town) || TownTable[town].owner != PlayerNation)
        return;
    const TownRecord& t = TownTable[town];
    TownSight s;
    if (SightOf(t, &s)) {
        Fow_RevealDisc(s.centre.x, s.centre.y, s.radius, s.x, s.y, s.w, s.h);
        MiniMap_DrawRect(s.x, s.y, s.w, s.h);
    }
    if (FortsFollow(t))
        Fort_RevealRange(town);
}

void Town_CoverArea(i32 town)
{
    if (!Town_IsMapTown(town) || TownTable[town].owner != PlayerNation)
        return;
    const TownRecord& t = TownTable[town];
    TownSight s;
    // No minimap redraw here; Town_Capture redraws the whole minimap afterwards.
    if (SightOf(t, &s))
        Fow_HideDisc(s.centre.x, s.centre.y, s.radius);
    if (FortsFollow(t))
        Fort_HideRange(town);
}

// ---------------------------------------------------------------------------
// Capture and first visits.

static DisplayEntry* FlagPlaneEntry(u32 handle)
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(TOWN_FLAG_PLANE, &array, &capacity);
    // A handle of 0, or one past the plane's capacity, gives no entry. Handle 1 is array[0].
    if (!array || handle == 0 || handle > static_cast<u32>(capacity))
        return nullptr;
    return array + (handle - 1);
}

static const u16* FlagColours(i32 nation) { return BoatSprite_SailPalette(0, nation); }

void Town_Capture(i32 town, i32 nation)
{
    if (!Town_IsMapTown(town) || !IsOwner(nation))
        return;
    TownRecord& t = TownTable[town];
    i32 old = t.owner;
    // This must come before the owner changes, because Town_CoverArea acts only while the town is
    // the player's. Unlinking also needs the old owner to find the old list.
    Town_CoverArea(town);
    Town_UnlinkFromOwner(town);
    Town_LinkToOwner(town, nation);
    Fort_ClearSeen(town);
    Town_RevealArea(town);
    // The flag takes the sail colours of the new nation.
    if (DisplayEntry* flag = FlagPlaneEntry(t.flagEntry))
        flag->palette = FlagColours(nation);
    // The new owner records the frame at which it took a town from the old owner, indexed by that
    // old owner.
    if (IsOwner(old))
        NationTable[nation].townTakenTime[old] = FrameCounter;
    // Both owners' lists have changed, so both home points are worked out again.
    if (IsOwner(old))
        Nation_ComputeHomePoint(old, &NationTable[old].homeX, &NationTable[old].homeY);
    Nation_ComputeHomePoint(nation, &NationTable[nation].homeX, &NationTable[nation].homeY);
    MiniMap_DrawRect(0, 0, MapWidth, MapHeight);
}

static i32 FirstVisitAlert(const TownRecord& t)
{
    // Alert number 0 means no alert; only owners 1 to 5 have one.
    static const i32 ByOwner[6] = {0, 57, 55, 58, 56, 54};
    if (t.kind == TOWN_KIND_PORT)
        return 45;
    if (t.kind == TOWN_KIND_LAIR)
        return 42;
    return t.owner >= 1 && t.owner <= 5 ? ByOwner[t.owner] : 0;
}

void Town_OnFirstVisit(i32 boat, i32 town)
{
    const BoatRecord* b = Boattab_Boat(boat);
    if (!b || b->nation != PlayerNation || !Town_IsMapTown(town))
        return;
    // Each town is handled once per game as recorded in VisitedTowns; a visit to one's own town
    // only sets the bit.
    u32 bit = 1u << town;
    if (VisitedTowns & bit)
        return;
    TownRecord& t = TownTable[town];
    if (t.owner != PlayerNation) {
        // The alert sounds at the visiting boat's position.
        if (i32 alert = FirstVisitAlert(t))
            SndEvent_PlayAlert(8, alert, 0, b->head.x, b->head.y, boat);
        t.notKnown = 0;
        CellPoint o = KindOffset(t, {2, 2}, {3, 3});
        Fow_ExploreDisc(t.x + o.x, t.y + o.y, FIRST_VISIT_SIGHT);
    }
    VisitedTowns |= bit;
}

// ---------------------------------------------------------------------------
// Strength.

i32 Town_Garrison(i32 town)
{
    // Ports have no garrison (-1), lairs count their men, and other towns use the house's health.
    if (!Town_IsMapTown(town))
        return -1;
    const TownRecord& t = TownTable[town];
    if (t.kind == TOWN_KIND_PORT)
        return -1;
    if (t.kind == TOWN_KIND_LAIR)
        return t.stock[GOODS_MEN];
    return t.buildings[BUILDING_HOUSE].health;
}

u32 Town_BuildingValue(i32 town)
{
    if (!Town_IsMapTown(town))
        return 0;
    // Wide and held to u32: a hostile table can give any level or health.
    u64 value = 0;
    // For example, level 2 with health 100 adds 3 * 100 = 300. Unbuilt or destroyed buildings add
    // nothing.
    for (const BuildingRecord& b : TownTable[town].buildings)
        if (b.level >= 0 && b.health > 0)
            value += static_cast<u64>(b.level + 1) * static_cast<u64>(b.health);
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(value);
}

i32 Town_WeakestOfNation(i32 nation)
{
    if (!IsOwner(nation))
        return -1;
    i32 best = -1;
    u32 bestValue = 0;
    i32 t = TownOwnerHead[nation];
    // The step limit ends the walk even if a damaged list loops. On a tie the town met first is
    // kept, and -1 comes back when the list is empty.
    for (i32 steps = 0; Town_IsMapTown(t) && steps < TOWN_SLOTS; ++steps) {
        u32 value = Town_BuildingValue(t);
        if (best < 0 || value < bestValue)
            best = t, bestValue = value;
        t = TownTable[t].next;
    }
    return best;
}

i32 Town_IsLair(i32 town)
{
    return Town_IsMapTown(town) && TownTable[town].kind == TOWN_KIND_LAIR;
}

// ---------------------------------------------------------------------------
// Harbour points.

static bool CellIndex(i32 x, i32 y, i32* index)
{
    // Negatives are refused before dividing, because -1 / 32 is 0 in C++ and would pass as cell 0.
    if (!MapGrid || !MapRowTable || x < 0 || y < 0)
        return false;
    i32 cx = x / 32, cy = y / 32;
    if (cx >= MapWidth || cy >= MapHeight)
        return false;
    *index = MapRowTable[cy] + cx;
    return true;
}

static bool NoBoatThere(i32 index)
{
    // With no occupancy map, no cell holds a boat.
    u16 code = OccupancyMap ? static_cast<u16>(OccupancyMap[index] & OCC_CLASS_MASK) : 0;
    return code != OCC_ONE_BOAT && code != OCC_SEVERAL_BOATS;
}

i32 Town_IsHarbourCellFree(i32 x, i32 y)
{
    i32 index;
    if (!CellIndex(x, y, &index))
        return 0;
    // The cell must be free of boats and hold neither land nor coast.
    return NoBoatThere(index) && (MapGrid[index] & (CELL_LAND | CELL_COAST)) == 0;
}

i32 Town_IsFreeWaterAt(i32 x, i32 y)
{
    i32 index;
    // Only the map bounds and boat occupancy are tested; land is not.
    return CellIndex(x, y, &index) && NoBoatThere(index);
}

static bool TryCell(i32 cx, i32 cy, i32* x, i32* y)
{
    // The cell is given as the pixel of its top-left corner.
    if (!Town_IsHarbourCellFree(cx * 32, cy * 32))
        return false;
    *x = cx * 32;
    *y = cy * 32;
    return true;
}

void Town_FindFreeHarbourCell(i32 town, i32* x, i32* y)
{
    if (!Town_IsMapTown(town))
        return;
    const TownRecord& t = TownTable[town];
    // Only the rectangle's cells on the map are scanned.
    auto bound = [](i64 v, i32 size) { return static_cast<i32>(v < -1 ? -1 : (v > size ? size : v)); };
    // For example, harbourX 10 and harbourW 6 scan columns 11 to 15.
    i32 left = bound(static_cast<i64>(t.harbourX) + 1, MapWidth);
    i32 right = bound(static_cast<i64>(t.harbourX) + t.harbourW - 1, MapWidth);
    i32 top = bound(static_cast<i64>(t.harbourY) + 1, MapHeight);
    i32 bottom = bound(static_cast<i64>(t.harbourY) + t.harbourH - 1, MapHeight);
    // The orientation picks the side scanned first: 0 the bottom row, 1 the left column, 2 the top
    // row, 3 the right column.
    switch (t.orientation) {
    case 0:
        for (i32 cy = bottom; cy >= top; --cy)
            for (i32 cx = left; cx <= right; ++cx)
                if (TryCell(cx, cy, x, y))
                    return;
        break;
    case 1:
        for (i32 cx = left; cx <= right; ++cx)
            for (i32 cy = top; cy <= bottom; ++cy)
                if (TryCell(cx, cy, x, y))
                    return;
        break;
    case 2:
        for (i32 cy = top; cy <= bottom; ++cy)
            for (i32 cx = left; cx <= right; ++cx)
                if (TryCell(cx, cy, x, y))
                    return;
        break;
    case 3:
        for (i32 cx = right; cx >= left; --cx)
            for (i32 cy = top; cy <= bottom; ++cy)
                if (TryCell(cx, cy, x, y))
                    return;
        break;
    default:
        // An unknown orientation leaves *x and *y as they were.
        return;
    }
    *x = *y = -1;
}

void Town_RandomHarbourPoint(i32 town, i32* x, i32* y)
{
    if (!Town_IsMapTown(town)) {
        // The map's centre cell numbers, taken as they are.
        *x = MapWidth / 2;
        *y = MapHeight / 2;
        return;
    }
    const TownRecord& t = TownTable[town];
    // The centre of the harbour rectangle in pixels, plus Util_Random(64) - 32. For example,
    // harbourX 10 and width 6 give (20+6)*32/2 = 416.
    i32 px = static_cast<i32>((2 * static_cast<i64>(t.harbourX) + t.harbourW) * 32 / 2) +
             Util_Random(64) - 32;
    i32 py = static_cast<i32>((2 * static_cast<i64>(t.harbourY) + t.harbourH) * 32 / 2) +
             Util_Random(64) - 32;
    *x = px;
    *y = py;
    if (Town_IsHarbourCellFree(px, py))
        return;
    // Preset to the random point, so an orientation that scans nothing keeps it. When no free cell
    // is found (-1,-1), the random point stays too.
    i32 fx = px, fy = py;
    Town_FindFreeHarbourCell(town, &fx, &fy);
    if (fx != -1 || fy != -1)
        *x = fx, *y = fy;
}

void Town_DockPoint(i32 town, i32* x, i32* y)
{
    // Sites and unknown towns get a harbour point instead of a mooring.
    if (!Town_IsMapTown(town) || !IsOrdinary(TownTable[town])) {
        Town_RandomHarbourPoint(town, x, y);
        return;
    }
    const TownRecord& t = TownTable[town];
    static const CellPoint Moorings[4] = {{142, -9}, {290, 114}, {77, 286}, {-26, 112}};
    const SpritePos& drydock = t.buildings[BUILDING_DRYDOCK].head;
    // A fixed pixel offset from the drydock sprite, chosen by orientation.
    CellPoint m = Moorings[t.orientation & 3];
    *x = drydock.x + m.x;
    *y = drydock.y + m.y;
}

i32 Town_CentrePixel(i32 town, i32* x, i32* y)
{
    if (!Town_IsMapTown(town))
        return 0;
    const TownRecord& t = TownTable[town];
    CellPoint o;
    // For example, orientation 1 at cell (10,20) gives (14,25) * 32 = (448,800).
    if (t.orientation <= 3)
        o = (t.orientation & 1) ? CellPoint{4, 5} : CellPoint{5, 4};
    else
        o = KindOffset(t, {3, 3}, {2, 2});   // the sites: their sight's centre
    *x = (t.x + o.x) * 32;
    *y = (t.y + o.y) * 32;
    // Returns 0 and leaves the outputs untouched for a town not on the map.
    return 1;
}

i32 Town_NearestOfNationOrMerchant(Vector2 point, i32 nation)
{
    i32 best = -1, bestDist = 0;
    // The nation's own list is searched first, then nation 6's. Nation 6's list is skipped when
    // the nation is 6, so it is not searched twice.
    const i32 lists[2] = {nation, 6};
    for (i32 l = 0; l < 2; ++l) {
        if (!IsOwner(lists[l]) || (l == 1 && nation == 6))
            continue;
        i32 t = TownOwnerHead[lists[l]];
        for (i32 steps = 0; Town_IsMapTown(t) && steps < TOWN_SLOTS; ++steps) {
            i32 cx, cy;
            Town_CentrePixel(t, &cx, &cy);
            i32 d = Nav_DistSqClamped(point, {static_cast<float>(cx), static_cast<float>(cy)});
            // A strict less-than keeps the first town found on a tie, so the nation's own towns
            // win.
            if (best < 0 || d < bestDist)
                best = t, bestDist = d;
            t = TownTable[t].next;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Short names.

static bool IsNameConsonant(char c)
{
    // Only capitals count. The nonzero test is needed because strchr also finds the terminator.
    return c != 0 && std::strchr("BCDFGHJKLMNPQRSTVWXZ", c) != nullptr;
}

void Town_MakeShortName(const char* name, char out[TOWN_SHORT_NAME_SIZE])
{
    // For example, "TORTUGA" gives T, then the consonants R and T, then the last letter A: "TRTA".
    i32 length = static_cast<i32>(strnlen(name, TOWN_NAME_SIZE - 1));
    if (length <= 4) {
        std::memcpy(out, name, static_cast<size_t>(length));
        out[length] = 0;
        return;
    }
    out[0] = name[0];
    i32 at = 1;
    for (i32 taken = 1; taken <= 2; ++taken) {
        i32 j = at;
        while (j < length && !IsNameConsonant(name[j]))
            ++j;
        // On the last character (or past it: no consonant left) the
        // middle letters still to come repeat one letter near the end.
        if (j >= length - 1) {
            for (i32 k = taken; k <= 2; ++k)
                out[k] = name[length - taken];
            break;
        }
        out[taken] = name[j];
        at = j + 1;
    }
    out[3] = name[length - 1];
    out[4] = 0;
}

void Town_MakeShortNames()
{
    for (i32 t = 0; Town_IsMapTown(t); ++t)
        Town_MakeShortName(TownTable[t].name, TownTable[t].shortName);
}

// ---------------------------------------------------------------------------
// Flags and trading posts.

static AnmFrame* PostAnims[4];
// A single flag animation is shared by all towns; the posts have one animation per orientation.
static AnmFrame* FlagAnim;

static bool FlagOffset(u8 kind, CellPoint* offset)
{
    switch (kind) {
    case TOWN_KIND_NORTH: *offset = {123, 166}; return true;
    case TOWN_KIND_EAST: *offset = {50, 106}; return true;
    case TOWN_KIND_SOUTH: *offset = {137, 160}; return true;
    case TOWN_KIND_WEST: *offset = {225, 105}; return true;
    case TOWN_KIND_LAIR: *offset = {90, 68}; return true;
    default: return false;
    }
}

static const u16* PostPalette()
{
    // Null when the slot has no palette.
    T_PALETTE* palette = Pal_Slot(MAP_PALETTE_FIRST + Terrain_GetSectionPalette(TOWN_POST_SECTION));
    return palette ? palette->PalStart : nullptr;
}

static u32 InsertOnFlagPlane(AnmFrame* frame, const u16* palette, SpritePos* pos)
{
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(TOWN_FLAG_PLANE, &array, &capacity);
    if (!array)
        return 0;
    i32 index = PsListe_Insert(array, frame, TOWN_FLAG_PLANE, palette, pos, pos->x, pos->y);
    // The returned handle is the index plus one, or 0 when the entry was not inserted.
    return index >= 0 ? static_cast<u32>(index) + 1 : 0;
}

static void CreateTownSprites(i32 town)
{
    TownRecord& t = TownTable[town];
    // Cleared first so that a town without a flag keeps handle 0.
    t.flagEntry = t.postEntry = 0;
    CellPoint o;
    if (!FlagOffset(t.kind, &o))
        return;
    t.flagPos.x = t.x * 32 + o.x;
    t.flagPos.y = t.y * 32 + o.y;
    t.flagPos.fade = FOW_FADE_ALWAYS;
    t.flagEntry = InsertOnFlagPlane(FlagAnim, FlagColours(t.owner), &t.flagPos);
    // Lairs get a flag but no post.
    if (t.kind == TOWN_KIND_LAIR)
        return;
    t.postPos.x = t.x * 32 + (t.kind == TOWN_KIND_NORTH ? TOWN_POST_KIND0_SHIFT : 0);
    t.postPos.y = t.y * 32;
    t.postEntry = InsertOnFlagPlane(PostAnims[t.orientation & 3], PostPalette(), &t.postPos);
}

void Town_LoadFlagSprites()
{
    static const char* const Posts[4] = {"EDIFICES\\ANICpt_n.ANM", "EDIFICES\\ANICpt_e.ANM",
                                         "EDIFICES\\ANICpt_s.ANM", "EDIFICES\\ANICpt_w.ANM"};
    // The animations must be loaded before CreateTownSprites inserts frames from them.
    Building_LoadAnims();
    for (i32 o = 0; o < 4; ++o)
        PostAnims[o] = Anm_Load(Path_InData(Posts[o]));
    FlagAnim = Anm_Load(Path_InData("Drapo.ANM"));
    for (i32 t = 0; Town_IsMapTown(t); ++t) {
        CreateTownSprites(t);
        Building_CreateTownSprites(t);
    }
}

static void RemoveEntry(u32* handle)
{
    // The handle is zeroed even when no entry was found, so later lookups find none.
    if (DisplayEntry* entry = FlagPlaneEntry(*handle))
        PsListe_Remove(entry, TOWN_FLAG_PLANE, entry);
    *handle = 0;
}

void Town_FreeFlagSprites()
{
    for (i32 t = 0; Town_IsMapTown(t); ++t) {
        RemoveEntry(&TownTable[t].flagEntry);
        RemoveEntry(&TownTable[t].postEntry);
    }
    // The entries go first because they point at frames of these animations.
    for (AnmFrame*& anim : PostAnims)
        if (anim)
            Anm_Free(&anim);
    if (FlagAnim)
        Anm_Free(&FlagAnim);
    for (i32 t = 0; Town_IsMapTown(t); ++t)
        Building_RemoveTownSprites(t);
    Building_FreeAnims();
}

static void Advance(DisplayEntry* entry, AnmFrame* first)
{
    // When the animation reaches its end it starts again from the first frame.
    if (entry && !PsListe_NextFrame(entry))
        entry->frame = first;
}

void Town_AnimateFlags()
{
    // Flags step every 2nd frame and posts every 4th.
    bool flags = (FrameCounter & 1) == 0, posts = (FrameCounter & 3) == 0;
    for (i32 t = 0; Town_IsMapTown(t); ++t) {
        TownRecord& town = TownTable[t];
        if (flags)
            Advance(FlagPlaneEntry(town.flagEntry), FlagAnim);
        if (posts && IsOrdinary(town))
            Advance(FlagPlaneEntry(town.postEntry), PostAnims[town.orientation & 3]);
    }
}

void Town_UpdateBuildingWork()
{
    for (i32 t = 0; Town_IsMapTown(t); ++t) {
        if (!IsOrdinary(TownTable[t]))
            continue;
        for (i32 k = 0; k < BUILDING_KINDS; ++k) {
            BuildingRecord& b = TownTable[t].buildings[k];
            // The town and kind are set again before each step.
            b.town = t;
            b.kind = k;
            if (b.state == 2)
                Construction_StepRepair(&b);
            else if (b.state == 3)
                Construction_StepUpgrade(&b);
        }
    }
}

// ---------------------------------------------------------------------------
// Production and taxes.

static i32 Draw(i32 low, i32 high)
{
    // When high is not above low, the result is low.
    return low + (high > low ? Util_Random(high - low) : 0);
}

static void Gain(i32* stock, i32 amount, i32 cap)
{
    // Summed in 64 bits, then held to 0 .. cap.
    i64 v = static_cast<i64>(*stock) + amount;
    *stock = static_cast<i32>(v > cap ? cap : (v < 0 ? 0 : v));
}

static void Produce(TownRecord& t)
{
    const TownProductionSettings& p = TownProduction;
    // Lairs produce only cannonballs, capped by MAXCTUREPAIRE.
    if (t.kind == TOWN_KIND_LAIR) {
        Gain(&t.stock[GOODS_CANNONBALLS], Draw(p.minGeneral, p.maxGeneral),
             MAXCTUREPAIRE[GOODS_CANNONBALLS - 1]);
        return;
    }
    // Other towns are capped by MAXCTUTOWN whatever their owner. Gold is never produced.
    for (i32 g = GOODS_MEN; g <= GOODS_CANNONBALLS; ++g)
        Gain(&t.stock[g], Draw(p.minGeneral, p.maxGeneral), MAXCTUTOWN[g - 1]);
    for (i32 g = GOODS_MERCHANDISE1; g < GOODS_GOLD; ++g)
        Gain(&t.stock[g], Draw(p.minFret, p.maxFret), MAXCTUTOWN[g - 1]);
}

void Town_ProductionTick()
{
    // A period below 1 counts as 1000. With 1000, every thousandth call wraps the counter to 0 and
    // produces.
    u32 period = TownProduction.period >= 1 ? static_cast<u32>(TownProduction.period) : 1000u;
    TownProductionCounter = (TownProductionCounter + 1) % period;
    if (TownProductionCounter != 0)
        return;
    for (i32 t = 0; t < MissionTownCount && Town_IsMapTown(t); ++t)
        Produce(TownTable[t]);
    // The pages that show town stocks follow them.
    if (DashMode == DASH_TOWNS_LIST)
        Dash_SetMode(DASH_TOWNS_LIST);
    else if (DashMode == DASH_TRADE)
        Dash_RefreshTradePage();
}

void Town_TaxSpending(i32 town, i32 amount)
{
    if (!Town_IsMapTown(town))
        return;
    i32& gold = TownTable[town].stock[GOODS_GOLD];
    // 6% of the amount, truncated toward zero: 250 adds 15. Only the upper cap is applied.
    i64 v = gold + static_cast<i64>(amount) * 6 / 100;
    i32 cap = MAXCTUTOWN[GOODS_GOLD - 1];
    gold = static_cast<i32>(v > cap ? cap : v);
}

i32 Town_Orientation(i32 town)
{
    if (!Town_IsMapTown(town))
        return 0;
    return TownTable[town].orientation;
}

void Town_LighthouseCell(i32 town, i32* cx, i32* cy)
{
    // Cell (0,0) for a town not on the map.
    CellPoint c = Town_IsMapTown(town) ? LighthouseCell(TownTable[town]) : CellPoint{0, 0};
    *cx = c.x;
    *cy = c.y;
}

i32 Town_FindByName(const char* name)
{
    // A name that names nobody matches no town; otherwise the first matching town wins.
    if (Holder_NamesNobody(name))
        return -1;
    for (i32 t = 0; t < MissionTownCount && Town_IsMapTown(t); ++t)
        if (Holder_SameName(TownTable[t].name, name))
            return t;
    return -1;
}

// ---------------------------------------------------------------------------
// Saved-game form

template <class Cursor, class Record> static void TownFields(Cursor c, Record& r)
{
    // The order of this list is the saved layout, shared by packing and unpacking so the two stay
    // in step. Adding or moving a field changes the layout.
    c(r.x)(r.y)(r.island)(r.kind)(r.name)(r.localName)(r.shortName)(r.owner)(r.next)(r.prev)(r.aboType)(r.orientation)(r.index)(r.nameWidth)(r.marketIndex)(r.buildings)(r.postPos)(r.postEntry)(r.flagPos)(r.flagEntry)(r.stock)(r.itemHead)(r.characterHead)(r.grille)(r.notKnown)(r.harbourX)(r.harbourY)(r.harbourW)(r.harbourH)(r.drydockBoat)(r.stageLength)(r.buildStage)(r.fortReload)(r.gunReady);
}

void Town_PackRecord(const TownRecord* town, u8* out)
{
    // Bytes not written by the fields stay zero.
    std::memset(out, 0, TOWN_SAVED_BYTES);
    TownFields(PackCursor{out}, *town);
}

void Town_UnpackRecord(const u8* in, TownRecord* town)
{
    *town = {};
    TownFields(UnpackCursor{in}, *town);
}
