/*
 * Keeps each town's buildings: their per-level numbers from TOWNS.CRK, health, damage and
 * destruction, the start of repairs and upgrades, sprites and map cells, the player's selection
 * with its health bar, and the packing of construction slots into a save. Building_LoadLevels
 * fills BuildingLevels, which every stat and maximum-health lookup reads. Building_LoadAnims loads
 * the frames that Building_CreateSprite inserts into display plane 2. A building's displayEntry
 * ties it to that plane: a value at or above BUILDING_ENTRY_BIAS is an entry index plus the bias,
 * and a lower value means no sprite. Hits pass through Building_Damage, which may destroy the
 * building. Repairs and upgrades only set a state and the work left; Building_FinishUpgrade later
 * applies the new level.
 */
#include "campaign/building.h"

#include <cstdio>
#include <cstring>

#include "boarding/aboengage.h"
#include "campaign/construction.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/reput.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/anm.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/ini.h"
#include "engine/layer.h"
#include "engine/ourmem.h"
#include "engine/pack.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/view.h"
#include "interface/alert.h"
#include "interface/dash.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/effect.h"
#include "sea/fort.h"
#include "sea/fow.h"
#include "sea/select.h"
#include "sea/supply.h"
#include "sea/world.h"

// Filled by Building_LoadLevels; every level lookup below reads these tables.
BuildingLevelTables BuildingLevels = {};
// A town of -1 means nothing is selected.
BuildingSelectionRecord BuildingSelection = {-1, 0};

// DRYDOCK_KIND0_SHIFT is the pixel shift of the drydock in TOWN_KIND_NORTH towns. The BAR values
// place the health bar inside the selection picture: rows counted upward from row 57, and columns
// 3 to 6.
enum : i32 {
    BUILDING_PLANE = 2,
    BUILDING_PALETTE = 13,
    BUILDING_RANGE_MAX = 29,   // as far as the sight discs reach
    DRYDOCK_KIND0_SHIFT = 100,
    BAR_TOP_ROW = 57,
    BAR_ROWS = 40,
    BAR_FIRST_COLUMN = 3,
    BAR_LAST_COLUMN = 6,
};
// Colours in the 15-bit pictures the bar is drawn into. Pixels equal to BAR_KEY are left out when
// the picture is copied.
enum : u16 { BAR_GREEN = 0x03E0, BAR_YELLOW = 0x7DE0, BAR_RED = 0x7C00, BAR_KEY = 0x7C1F };

// ---------------------------------------------------------------------------
// Level tables.

static i32 Level(const i32* table, i32 level)
{
    // Level -1, a destroyed or unbuilt building, reads 0. Any level outside the tables reads -1,
    // so level -2 gives -1.
    if (level == -1)
        return 0;
    return level >= 0 && level < BUILDING_LEVELS ? table[level] : -1;
}

static void ReadList(const IniHandle* file, const char* section, const char* key, i32* out,
                     i32 room)
{
    char text[INI_BUFFER_SIZE];
    // A missing key gives the default string. Each slot is first preset to BUILDING_LEVEL_DEFAULT,
    // so a short list leaves the slots after it at that value.
    Ini_GetString(section, key, "999,999,999,999,999", text, sizeof text, file);
    for (i32 i = 0; i < room; ++i)
        out[i] = BUILDING_LEVEL_DEFAULT;
    Trade_ParseIntList(text, out, room);   // a longer list is cut at the room
    // Healths, men and work as far as a counter goes (a saved game keeps them).
    for (i32 i = 0; i < room; ++i)
        out[i] = SaveCheck_Counter(out[i]);
}

static void ClampRanges(i32* table)
{
    // Ranges are held within 0 and BUILDING_RANGE_MAX. Example: 35 becomes 29 and -4 becomes 0.
    for (i32 i = 0; i < BUILDING_LEVELS; ++i)
        table[i] = table[i] < 0 ? 0 : table[i] > BUILDING_RANGE_MAX ? BUILDING_RANGE_MAX : table[i];
}

static void ReadTables(const IniHandle* f)
{
    BuildingLevelTables& t = BuildingLevels;
    // The key names are read exactly as written here. Only the two range tables are clamped beyond
    // the counter limit.
    ReadList(f, "DRYDOCK", "HEALTH_fLEVEL", t.drydockHealth, BUILDING_LEVELS);
    ReadList(f, "DRYDOCK", "SWIFTNESS_fLEVEL", t.drydockSwiftness, BUILDING_LEVELS);
    ReadList(f, "DRYDOCK", "SHIPWRIGHT_fLEVEL", t.drydockShipwrights, BUILDING_LEVELS);
    ReadList(f, "DRYDOCK", "DAMAGES_fCANNONBALL", t.drydockDamage, BUILDING_BALL_KINDS);
    ReadList(f, "LIGHTHOUSE", "HEALTH_fLEVEL", t.lighthouseHealth, BUILDING_LEVELS);
    ReadList(f, "LIGHTHOUSE", "STAIRS_fLEVEL", t.lighthouseStairs, BUILDING_LEVELS);
    ReadList(f, "LIGHTHOUSE", "RANGE_fLEVEL", t.lighthouseRange, BUILDING_LEVELS);
    ReadList(f, "LIGHTHOUSE", "DAMAGES_fCANNONBALL", t.lighthouseDamage, BUILDING_BALL_KINDS);
    ReadList(f, "HOUSE", "MENNUMBER_fLEVEL", t.houseMen, BUILDING_LEVELS);
    ReadList(f, "HOUSE", "OFFICERSNUMBER_fLEVEL", t.houseOfficers, BUILDING_LEVELS);
    ReadList(f, "FORTRESS", "HEALTH_fLEVEL", t.fortressHealth, BUILDING_LEVELS);
    ReadList(f, "FORTRESS", "CANNONSNUMBERS_fLEVEL", t.fortressCannons, BUILDING_LEVELS);
    ReadList(f, "FORTRESS", "RANGE_fLEVEL", t.fortressRange, BUILDING_LEVELS);
    ReadList(f, "FORTRESS", "DAMAGES_fCANNONBALL", t.fortressDamage, BUILDING_BALL_KINDS);
    ClampRanges(t.lighthouseRange);
    ClampRanges(t.fortressRange);
}

void Building_LoadLevels()
{
    IniHandle file = {};
    Ini_Open(Path_InData("CRK\\TOWNS.CRK"), &file);
    ReadTables(&file);
    // The tables are read even when the open gave no data; only a file that has data is closed.
    if (file.data)
        Ini_Close(&file);
    // The walk runs up to the first index that is not a map town. Each building learns its town
    // and kind.
    for (i32 t = 0; Town_IsMapTown(t); ++t)
        for (i32 k = 0; k < BUILDING_KINDS; ++k) {
            BuildingRecord& b = TownTable[t].buildings[k];
            b.town = t;
            b.kind = k;
            // Only a new game (no LoadSlot) resets state, effect handle and stats to full health;
            // a loaded game keeps its saved values.
            if (LoadSlot == -1) {
                b.state = 0;
                b.workEffect = -1;   // a handle of the last mission's effects
                Building_UpdateStats(&b);
            }
        }
    Fort_LoadParams();
}

// Each accessor reads its table at the level: 0 for a destroyed building at -1, and -1 outside the
// tables.
i32 Building_LighthouseRange(i32 level) { return Level(BuildingLevels.lighthouseRange, level); }
i32 Building_LighthouseStairs(i32 level) { return Level(BuildingLevels.lighthouseStairs, level); }
i32 Building_DrydockSwiftness(i32 level) { return Level(BuildingLevels.drydockSwiftness, level); }
i32 Building_DrydockShipwrights(i32 level)
{
    return Level(BuildingLevels.drydockShipwrights, level);
}
i32 Building_HouseMen(i32 level) { return Level(BuildingLevels.houseMen, level); }
i32 Building_HouseOfficers(i32 level) { return Level(BuildingLevels.houseOfficers, level); }
i32 Building_FortressCannons(i32 level) { return Level(BuildingLevels.fortressCannons, level); }
i32 Building_FortressRange(i32 level) { return Level(BuildingLevels.fortressRange, level); }

// A house has no health table; Building_MaxHealth uses its men table instead.
static const i32* HealthTable(i32 kind)
{
    switch (kind) {
    case BUILDING_DRYDOCK: return BuildingLevels.drydockHealth;
    case BUILDING_LIGHTHOUSE: return BuildingLevels.lighthouseHealth;
    case BUILDING_FORTRESS: return BuildingLevels.fortressHealth;
    default: return nullptr;
    }
}

// Houses take no cannonball damage: they have no table, and Hit returns on a null one.
static const i32* DamageTable(i32 kind)
{
    switch (kind) {
    case BUILDING_DRYDOCK: return BuildingLevels.drydockDamage;
    case BUILDING_LIGHTHOUSE: return BuildingLevels.lighthouseDamage;
    case BUILDING_FORTRESS: return BuildingLevels.fortressDamage;
    default: return nullptr;
    }
}

i32 Building_MaxHealth(i32 kind, i32 level, i32 nation)
{
    // A house's maximum health is its men count for the level.
    if (kind == BUILDING_HOUSE)
        return Building_HouseMen(level);
    const i32* table = HealthTable(kind);
    if (!table)
        return -1;
    i32 health = Level(table, level);
    // A zero or negative table value, and level -1, are returned as they are, without the nation's
    // modifier.
    if (health <= 0 || level < 0)
        return health;
    // A nation outside the table uses a modifier of 1. Example: 400 at 1.5 gives 600, and 401 at
    // 1.5 gives 601.5, cut to 601.
    float mod = nation >= 0 && nation < NATION_COUNT ? NationTable[nation].buildingsHealthMod : 1.0f;
    double scaled = static_cast<double>(health) * static_cast<double>(mod);
    // A tuning file's modifier may take the product past what a saved game
    // keeps of a health: such a building is as strong as a health can be,
    // so that the game still saves what it plays.
    const double top = SAVE_COUNTER_LIMIT - 1;
    return scaled >= top ? SAVE_COUNTER_LIMIT - 1 : scaled <= 0.0 ? 0 : static_cast<i32>(scaled);
}

static i32 OwnerOf(const BuildingRecord* b)
{
    // A null building or a town off the map counts as nation 0.
    return b && Town_IsMapTown(b->town) ? TownTable[b->town].owner : 0;
}

static i32 MaxOf(const BuildingRecord* b) { return Building_MaxHealth(b->kind, b->level, OwnerOf(b)); }

void Building_UpdateStats(BuildingRecord* b)
{
    if (!b)
        return;
    // The stats reset health to the full maximum. A house sets only stat1, so its stat2 keeps
    // whatever it held.
    b->health = MaxOf(b);
    switch (b->kind) {
    case BUILDING_DRYDOCK:
        b->stat1 = Building_DrydockSwiftness(b->level);
        b->stat2 = Building_DrydockShipwrights(b->level);
        break;
    case BUILDING_LIGHTHOUSE:
        b->stat1 = Building_LighthouseStairs(b->level);
        b->stat2 = Building_LighthouseRange(b->level);
        break;
    case BUILDING_FORTRESS:
        b->stat1 = Building_FortressCannons(b->level);
        b->stat2 = Building_FortressRange(b->level);
        break;
    case BUILDING_HOUSE: b->stat1 = Building_HouseOfficers(b->level); break;
    default: break;
    }
}

i32 Building_NeedsRepair(const BuildingRecord* b)
{
    // Only a standing building whose level is in the tables can need repair.
    return b && b->level >= 0 && b->level < BUILDING_LEVELS && b->health < MaxOf(b);
}

i32 Building_IsBadlyDamaged(const BuildingRecord* b)
{
    // Houses are never badly damaged. Example with a maximum of 600: health 299 is badly damaged,
    // 300 is not, and a negative health is not.
    return b && b->kind != BUILDING_HOUSE && b->health >= 0 && b->health < MaxOf(b) / 2;
}

i32 Building_ShipBuildTime(i32 type, i32 drydockLevel)
{
    // A drydock level outside the tables gives a flat 100.
    if (drydockLevel < 0 || drydockLevel >= BUILDING_LEVELS)
        return 100;
    // The hull term is 0 for an invalid type or when BoatLimits is not loaded.
    i32 hull = BoatType_IsValid(type) && BoatLimits ? BoatLimits[type].hull : 0;
    return Building_DrydockSwiftness(drydockLevel) + hull;
}

// In 64 bits: a health near the bottom of its range below a maximum near
// the top is a difference no 32-bit number holds.
i32 Building_RepairWork(const BuildingRecord* b)
{
    i64 missing = static_cast<i64>(MaxOf(b)) - b->health;
    // Example: a maximum of 600 and a health of 250 give 350 work. Full or over-full health gives
    // 0.
    return missing > 0 ? SaveCheck_Counter(missing) : 0;
}

// Raising a destroyed building (level -1) costs 300 work; raising a standing one costs 200.
i32 Building_UpgradeWork(const BuildingRecord* b) { return b->level >= 0 ? 200 : 300; }

void Building_StartRepair(BuildingRecord* b)
{
    if (!b || b->level < 0 || b->level >= BUILDING_LEVELS)
        return;
    // State 2 is a repair; the work left starts as the missing health, the same count kept in
    // repairLeft.
    b->state = 2;
    b->repairLeft = Building_RepairWork(b);
    b->workLeft = b->repairLeft;
}

void Building_StartUpgrade(BuildingRecord* b)
{
    // Nothing above level 2, and nothing from a level no table knows.
    if (!b || b->level < -1 || b->level >= BUILDING_LEVELS - 1)
        return;
    // State 3 is an upgrade; the level stays until Building_FinishUpgrade raises it.
    b->state = 3;
    b->workLeft = Building_UpgradeWork(b);
}

// ---------------------------------------------------------------------------
// Sprites.

static AnmFrame* DrydockAnims[4] = {};
// Drydocks and houses have one animation per town orientation, lighthouses and fortresses one
// each. A frame is picked by the building's level.
static AnmFrame* HouseAnims[4] = {};
static AnmFrame* LighthouseAnim = nullptr;
static AnmFrame* FortressAnim = nullptr;

static bool IsOrdinaryTown(i32 town)
{
    // Kinds from TOWN_KIND_SITES up are not ordinary towns and get no building sprites, cells,
    // hits or selection.
    return Town_IsMapTown(town) && TownTable[town].kind < TOWN_KIND_SITES;
}

// Bits 2 and 3 of the kind pick one of four placements. Example: kind 5 gives 1, and kind 12 gives
// 3.
static i32 KindIndex(const TownRecord& t) { return (t.kind / 4) & 3; }

static AnmFrame* AnimOf(const TownRecord& t, i32 kind)
{
    switch (kind) {
    case BUILDING_DRYDOCK: return DrydockAnims[t.orientation & 3];
    case BUILDING_HOUSE: return HouseAnims[t.orientation & 3];
    case BUILDING_LIGHTHOUSE: return LighthouseAnim;
    case BUILDING_FORTRESS: return FortressAnim;
    default: return nullptr;
    }
}

static AnmFrame* FrameAt(AnmFrame* first, i32 n) { return Anm_FrameAt(first, n); }

DisplayEntry* Building_Entry(const BuildingRecord* b)
{
    // Values below the bias, such as BUILDING_ENTRY_NONE or the fortress's map mark, mean no
    // sprite.
    if (!b || b->displayEntry < BUILDING_ENTRY_BIAS)
        return nullptr;
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(BUILDING_PLANE, &array, &capacity);
    u32 index = b->displayEntry - BUILDING_ENTRY_BIAS;
    // The unsigned index rejects anything at or past the plane's capacity. Example: displayEntry
    // of bias plus 7 gives entry 7 when the capacity exceeds 7.
    return array && index < static_cast<u32>(capacity) ? array + index : nullptr;
}

static void PlaceBuilding(TownRecord& t, i32 kind)
{
    static const i32 LighthouseOffsets[4][2] = {{294, 50}, {240, 264}, {177, 214}, {15, 265}};
    SpritePos& head = t.buildings[kind].head;
    // Positions are pixels: a town's cell position times 32 is its top-left corner.
    i32 cornerX = t.x * 32, cornerY = t.y * 32;
    switch (kind) {
    case BUILDING_DRYDOCK:
        head.x = cornerX + (t.kind == TOWN_KIND_NORTH ? DRYDOCK_KIND0_SHIFT : 0);
        head.y = cornerY;
        break;
    case BUILDING_LIGHTHOUSE:
        head.x = cornerX + LighthouseOffsets[KindIndex(t)][0];
        head.y = cornerY + LighthouseOffsets[KindIndex(t)][1];
        break;
    case BUILDING_HOUSE:
        head.x = cornerX;
        head.y = cornerY;
        break;
    default: break;   // the fortress keeps the map's position
    }
}

void Building_CreateSprite(i32 town, i32 kind)
{
    if (!IsOrdinaryTown(town) || kind < 0 || kind >= BUILDING_KINDS)
        return;
    TownRecord& t = TownTable[town];
    BuildingRecord& b = t.buildings[kind];
    PlaceBuilding(t, kind);
    // The lighthouse reveals the area round the town only in a new game and not when a boarding
    // battle is starting.
    if (kind == BUILDING_LIGHTHOUSE && LoadSlot == -1 && BoardingStartFlag == 0)
        Town_RevealArea(town);
    // A destroyed building or one already on the plane gets no second sprite. Its position was
    // still set above.
    if (b.level < 0 || b.level >= BUILDING_LEVELS || Building_Entry(&b))
        return;
    const ConstructionSlot* slot = Construction_SlotOf(&b);
    if (kind == BUILDING_LIGHTHOUSE && b.state == 3 && slot && slot->steps != 0)
        return;   // the work site stands in its place
    if (kind == BUILDING_FORTRESS && b.displayEntry == BUILDING_ENTRY_NONE)
        return;   // the map found no fortress cells for this town
    AnmFrame* frame = FrameAt(AnimOf(t, kind), b.level);
    T_PALETTE* palette = Pal_Slot(BUILDING_PALETTE);
    DisplayEntry* array = nullptr;
    i32 capacity = -1;
    Layer_GetArray(BUILDING_PLANE, &array, &capacity);
    if (!frame || !array)
        return;
    // The pick id carries the town number; Building_OnClick reads the town back from the low 16
    // bits of the hovered id.
    b.head.pick = static_cast<u32>(town) | BUILDING_ID_KIND;
    Fow_InitFadeLevel(&b.head, t.owner);
    i32 index = PsListe_Insert(array, frame, BUILDING_PLANE, palette ? palette->PalStart : nullptr,
                               &b.head, b.head.x, b.head.y);
    if (index < 0)
        return;
    // The index is stored with the bias, so Building_Entry can tell a real entry from the marks
    // below it.
    b.displayEntry = static_cast<u32>(index) + BUILDING_ENTRY_BIAS;
    // A badly damaged building starts one frame on, on the damaged look that Building_Damage also
    // selects.
    if (Building_IsBadlyDamaged(&b))
        PsListe_NextFrame(array + index);
}

void Building_RemoveSprite(BuildingRecord* b)
{
    if (!b)
        return;
    if (DisplayEntry* entry = Building_Entry(b)) {
        DisplayEntry* array = nullptr;
        i32 capacity = -1;
        Layer_GetArray(BUILDING_PLANE, &array, &capacity);
        PsListe_Remove(array, BUILDING_PLANE, entry);
        // A fortress keeps the map's mark, so it shows again when rebuilt
        // or after a boarding battle.
        b->displayEntry = b->kind == BUILDING_FORTRESS ? BUILDING_ENTRY_FORTRESS_MARK : BUILDING_ENTRY_NONE;
    } else if (b->kind != BUILDING_FORTRESS) {
        b->displayEntry = BUILDING_ENTRY_NONE;
    }
}

void Building_CreateTownSprites(i32 town)
{
    // Building_CreateSprite checks the town and level itself for each kind.
    for (i32 k = 0; k < BUILDING_KINDS; ++k)
        Building_CreateSprite(town, k);
}

void Building_RemoveTownSprites(i32 town)
{
    if (!Town_IsMapTown(town))
        return;
    for (BuildingRecord& b : TownTable[town].buildings)
        Building_RemoveSprite(&b);
}

i32 Building_SpriteCentre(const BuildingRecord* b, float* x, float* y)
{
    DisplayEntry* entry = Building_Entry(b);
    if (!entry || !entry->frame || !x || !y)
        return 0;
    // The centre is the sprite's position plus half its size, less the frame's hot spot. Example:
    // width 64, hotX 10 and head.x 500 give 522.
    const AnmFrame* f = entry->frame;
    *x = static_cast<float>(static_cast<i32>(f->width / 2) - f->hotX + b->head.x);
    *y = static_cast<float>(static_cast<i32>(f->height / 2) - f->hotY + b->head.y);
    return 1;
}

// ---------------------------------------------------------------------------
// Cells.

struct CellRect {
    i32 x0, x1, y0, y1;
};

// The rectangle is inclusive and relative to the town's corner cell; a cell for which World_CellAt
// gives no cell is skipped.
static void MarkCells(const TownRecord& t, i32 town, CellRect r, u32 kind)
{
    for (i32 y = r.y0; y <= r.y1; ++y)
        for (i32 x = r.x0; x <= r.x1; ++x) {
            MapCell* cell = World_CellAt(t.x + x, t.y + y);
            if (cell)
                *cell = Cell_WithKind(*cell, kind);
        }
    (void)town;
}

void Building_MarkCells(i32 town)
{
    if (!IsOrdinaryTown(town) || !MapGrid)
        return;
    static const CellRect Drydocks[4] = {{6, 8, 2, 4}, {3, 6, 2, 3}, {1, 3, 3, 5}, {1, 4, 2, 3}};
    static const CellRect Lighthouses[4] = {{9, 9, 0, 1}, {7, 7, 7, 8}, {5, 5, 5, 6}, {0, 0, 7, 8}};
    const TownRecord& t = TownTable[town];
    i32 o = t.orientation & 3;
    // North and south towns cover 10 cells across by 8 down, the others 8 across by 10 down.
    bool wide = t.kind == TOWN_KIND_NORTH || t.kind == TOWN_KIND_SOUTH;
    CellRect footprint = {0, wide ? 9 : 7, 0, wide ? 7 : 9};
    // The whole footprint is marked as house first, so the drydock and lighthouse rectangles
    // marked after it overwrite their part; fortress cells are not marked here.
    MarkCells(t, town, footprint, CELL_KIND_HOUSE);
    MarkCells(t, town, Drydocks[o], CELL_KIND_DRYDOCK);
    MarkCells(t, town, Lighthouses[o], CELL_KIND_LIGHTHOUSE);
}

void Building_LoadAnims()
{
    static const char* const Drydocks[4] = {"EDIFICES\\CSN.ANM", "EDIFICES\\CSE.ANM",
                                            "EDIFICES\\CSS.ANM", "EDIFICES\\CSW.ANM"};
    static const char* const Houses[4] = {"EDIFICES\\Level_n.ANM", "EDIFICES\\Level_e.ANM",
                                          "EDIFICES\\Level_s.ANM", "EDIFICES\\Level_w.ANM"};
    // Any frames from an earlier load are freed before the new ones are loaded.
    Building_FreeAnims();
    for (i32 o = 0; o < 4; ++o) {
        DrydockAnims[o] = Anm_Load(Path_InData(Drydocks[o]));
        HouseAnims[o] = Anm_Load(Path_InData(Houses[o]));
    }
    LighthouseAnim = Anm_Load(Path_InData("EDIFICES\\PHARE.ANM"));
    FortressAnim = Anm_Load(Path_InData("EDIFICES\\FORT.ANM"));
    // The cells are marked for every map town here, so clicks can find buildings once the frames
    // are loaded.
    for (i32 t = 0; Town_IsMapTown(t); ++t)
        Building_MarkCells(t);
}

static void FreeAnim(AnmFrame** anim)
{
    // Only a loaded animation is handed to Anm_Free.
    if (*anim)
        Anm_Free(anim);
}

void Building_FreeAnims()
{
    for (i32 o = 0; o < 4; ++o) {
        FreeAnim(&DrydockAnims[o]);
        FreeAnim(&HouseAnims[o]);
    }
    FreeAnim(&LighthouseAnim);
    FreeAnim(&FortressAnim);
}

// ---------------------------------------------------------------------------
// Damage.

static void SetFrameOfLevel(BuildingRecord* b)
{
    DisplayEntry* entry = Building_Entry(b);
    // The frame for the new level replaces the old one; a building with no entry is left alone.
    if (entry && Town_IsMapTown(b->town))
        PsListe_SetFrame(entry, FrameAt(AnimOf(TownTable[b->town], b->kind), b->level));
}

static void Destroy(BuildingRecord* b, i32 attacker)
{
    Construction_Stop(b);
    float cx = 0, cy = 0;
    // The explosion needs the sprite's centre, so it is created before the sprite is removed.
    if (Building_SpriteCentre(b, &cx, &cy)) {
        DisplayEntry* array = nullptr;
        i32 capacity = -1;
        Layer_GetArray(CONSTRUCTION_PLANE, &array, &capacity);
        if (array)
            Effect_CreateKind(array, CONSTRUCTION_PLANE, nullptr, nullptr, static_cast<i32>(cx),
                              static_cast<i32>(cy), 5, 1, 1, OwnerOf(b));
    }
    Alert_BuildingDestroyed(b);
    Building_RemoveSprite(b);
    TownRecord& t = TownTable[b->town];
    // The former level is kept for the lighthouse's vision refresh, which runs after the level is
    // set to -1.
    i32 former = b->level;
    b->level = -1;
    if (b->kind == BUILDING_LIGHTHOUSE) {
        Fort_RefreshTownVision(b, former);
    } else if (b->kind == BUILDING_DRYDOCK) {
        // Only a live boat is taken from the berth; the berth is empty after.
        if (Boattab_Boat(t.drydockBoat))
            Boat_RemoveFromPlay(t.drydockBoat, 1, 0);
        t.drydockBoat = -1;
        b->state = 0;
    }
    // Destroying a building records hostile act 5 against the town's owner.
    Reput_RecordHostileAct(5, t.owner, attacker, 0);
}

void Building_Damage(BuildingRecord* b, i32 maxHealth, i32 oldHealth, i32 attacker)
{
    if (!b || !Town_IsMapTown(b->town))
        return;
    // The dashboard page is refreshed on every hit, even one that changes nothing else.
    Dash_RefreshBuildingPage(b->kind);
    i32 half = maxHealth / 2;
    // A health at or above half the maximum needs nothing more.
    if (b->health >= half)
        return;
    if (b->health < 0) {
        Destroy(b, attacker);
        return;
    }
    // Only the hit that crosses below half changes the frame; every hit below half records hostile
    // act 4. Example with a maximum of 600: 320 down to 250 changes the frame, and 250 down to 150
    // only records the act.
    if (oldHealth >= half)
        PsListe_NextFrame(Building_Entry(b));   // its damaged look
    Reput_RecordHostileAct(4, TownTable[b->town].owner, attacker, 0);
}

static void Hit(i32 town, i32 kind, i32 ballKind, i32 nation)
{
    if (!IsOrdinaryTown(town))
        return;
    BuildingRecord& b = TownTable[town].buildings[kind];
    if (b.level < 0 || b.level >= BUILDING_LEVELS)
        return;
    const i32* damage = DamageTable(kind);
    // A ball of a kind no table knows does nothing.
    if (!damage || ballKind < 0 || ballKind >= BUILDING_BALL_KINDS)
        return;
    i32 old = b.health;
    // The subtraction is done in 64 bits and floored at -1000000. Example: health 100 hit for 150
    // gives -50, and the building is destroyed.
    i64 health = static_cast<i64>(b.health) - damage[ballKind];
    b.health = static_cast<i32>(health < -1000000 ? -1000000 : health);
    Building_Damage(&b, MaxOf(&b), old, nation);
}

// Each public hit passes its kind argument on as the cannonball kind.
void Building_HitDrydock(i32 town, i32 kind, i32 nation) { Hit(town, BUILDING_DRYDOCK, kind, nation); }
void Building_HitLighthouse(i32 town, i32 kind, i32 nation)
{
    Hit(town, BUILDING_LIGHTHOUSE, kind, nation);
}
void Building_HitFortress(i32 town, i32 kind, i32 nation) { Hit(town, BUILDING_FORTRESS, kind, nation); }

void Building_FinishUpgrade(BuildingRecord* b)
{
    // Level 2 and up, and levels below -1, are not raised.
    if (!b || b->level < -1 || b->level >= BUILDING_LEVELS - 1)
        return;
    i32 previous = b->level;
    b->level += 1;
    // The stats put the building back to the full health of its new level.
    Building_UpdateStats(b);
    Dash_RefreshBuildingPage(b->kind);
    // A building rising from -1 to 0, or one with no sprite, gets a new sprite; a standing one
    // only changes frame.
    if (b->level == 0 || !Building_Entry(b)) {
        Building_CreateSprite(b->town, b->kind);
    } else {
        SetFrameOfLevel(b);
    }
    // Only the player's lighthouse that already stood refreshes the town's vision from its
    // previous level.
    if (b->kind == BUILDING_LIGHTHOUSE && OwnerOf(b) == PlayerNation && previous >= 0)
        Fort_RefreshTownVision(b, previous);
}

// ---------------------------------------------------------------------------
// Selection and the health bar.

static bool MissingPictureReported = false;

void Building_Deselect()
{
    BuildingSelection = {-1, 0};
    MissingPictureReported = false;
}

static void Select(i32 town, i32 kind)
{
    // The old selection is cleared first, so an invalid town or kind leaves nothing selected.
    Building_Deselect();
    if (IsOrdinaryTown(town) && kind >= 0 && kind < BUILDING_KINDS)
        BuildingSelection = {town, kind};
}

static i32 KindOfCell(u32 cellKind, bool fromCell)
{
    switch (cellKind) {
    case CELL_KIND_DRYDOCK: return BUILDING_DRYDOCK;
    case CELL_KIND_LIGHTHOUSE: return BUILDING_LIGHTHOUSE;
    case CELL_KIND_FORTRESS: return BUILDING_FORTRESS;
    case CELL_KIND_HOUSE: return BUILDING_HOUSE;
    // A click on a cell of no building kind still selects the town's house; a cell read from
    // Building_SelectFromCell selects nothing.
    default: return fromCell ? -1 : BUILDING_HOUSE;
    }
}

void Building_SelectFromCell(u32 cell)
{
    i32 kind = KindOfCell(Cell_Kind(cell), true);
    if (kind < 0)
        return;
    Select(static_cast<i32>(Cell_Id(cell)), kind);
}

void Building_OnClick()
{
    i32 x = 0, y = 0;
    MapCell cell = World_CellUnderMouse(&x, &y);
    // The town is the low 16 bits of the hovered pick id.
    Select(static_cast<i32>(HoverPickId & 0xFFFF), KindOfCell(Cell_Kind(cell), false));
}

struct BarOffset {
    i32 x, y;
};

static bool BarPoint(const TownRecord& t, const BuildingRecord& b, i32* x, i32* y)
{
    static const BarOffset Offsets[3][4] = {
        {{188, 72}, {104, 64}, {22, 120}, {42, 52}},      // drydock
        {{270, -10}, {214, 206}, {154, 154}, {-8, 206}},  // lighthouse
        {{10, 134}, {22, 8}, {20, 12}, {100, 220}},       // house
    };
    // The fortress bar hangs 48 pixels below the fortress's own position. The other kinds use an
    // offset from the town's corner, by kind row and placement index, with the drydock and
    // lighthouse using their kind number as the row.
    if (b.kind == BUILDING_FORTRESS) {
        *x = b.head.x - ViewState.scrollX * 32;
        *y = b.head.y - ViewState.scrollY * 32 + 48;
    } else {
        i32 row = b.kind == BUILDING_HOUSE ? 2 : b.kind;
        const BarOffset& o = Offsets[row][KindIndex(t)];
        *x = (t.x - ViewState.scrollX) * 32 + o.x;
        *y = (t.y - ViewState.scrollY) * 32 + o.y;
    }
    // The bar is drawn only when its point lies inside the view, from 32 to 559 across and from 32
    // to 511 down.
    return *x >= 32 && *x <= 559 && *y >= 32 && *y <= 511;
}

static u16 BarColour(i32 health, i32 max)
{
    // Example with a maximum of 400: health 201 is green, 150 is yellow and 100 is red.
    if (health > max / 2)
        return BAR_GREEN;
    return health > max / 4 ? BAR_YELLOW : BAR_RED;
}

// The bar painted upward from row 57, columns 3 to 6, inside the picture.
void Building_PaintBar(u16* picture, i32 width, i32 height, i32 health, i32 max)
{
    if (!picture || width <= 0 || height <= 0 || max <= 0)
        return;
    // Example: health 300 of 600 gives 20 rows, painted from row 57 up to row 38. The count is
    // kept within 0 and 40.
    i64 rows = static_cast<i64>(health) * BAR_ROWS / max;
    rows = rows < 0 ? 0 : rows > i64{BAR_ROWS} ? i64{BAR_ROWS} : rows;
    u16 colour = BarColour(health, max);
    for (i32 r = 0; r < rows; ++r) {
        i32 y = BAR_TOP_ROW - r;
        if (y < 0 || y >= height)
            continue;
        for (i32 x = BAR_FIRST_COLUMN; x <= BAR_LAST_COLUMN && x < width; ++x)
            picture[y * width + x] = colour;
    }
}

static void CopyKeyed(const u16* picture, i32 width, i32 height, i32 x0, i32 y0)
{
    if (!ViewBuffer)
        return;
    for (i32 y = 0; y < height; ++y) {
        i32 vy = y0 + y;
        if (vy < 0 || vy >= VIEW_BUFFER_HEIGHT)
            continue;
        for (i32 x = 0; x < width; ++x) {
            i32 vx = x0 + x;
            u16 c = picture[y * width + x];
            // Each pixel is clipped to the view buffer on its own; key-coloured pixels leave the
            // view as it was.
            if (vx >= 0 && vx < VIEW_BUFFER_WIDTH && c != BAR_KEY)
                ViewBuffer[vy * VIEW_BUFFER_WIDTH + vx] = c;
        }
    }
}

void Building_DrawSelectedHealthBar()
{
    // The bar is hidden while any boats are selected. kind & 3 keeps the index within the town's
    // four building slots.
    if (!IsOrdinaryTown(BuildingSelection.town) || SelectionList.count > 0)
        return;
    const TownRecord& t = TownTable[BuildingSelection.town];
    const BuildingRecord& b = t.buildings[BuildingSelection.kind & 3];
    i32 max = MaxOf(&b);
    i32 x = 0, y = 0;
    if (max <= 0 || !BarPoint(t, b, &x, &y))
        return;
    i32 width = 0, height = 0, depth = 0;
    // The picture is loaded again for each draw and freed after the copy.
    u16* picture =
        File_LoadPictureWithDepth(Path_InData("EDIFICES\\Bat_sel.tga"), &width, &height, &depth);
    // A picture that is not 15-bit is freed and treated as missing.
    if (picture && depth != 15)
        OurMem_Free(&picture, ERR_MEM_FREE);
    if (!picture) {
        if (!MissingPictureReported)
            Err_ReportDetail(ERR_FILE_OPEN, "EDIFICES\\Bat_sel.tga", ERR_HERE);
        MissingPictureReported = true;
        return;
    }
    Building_PaintBar(picture, width, height, b.health, max);
    CopyKeyed(picture, width, height, x, y);
    OurMem_Free(&picture, ERR_MEM_FREE);
}

// ---------------------------------------------------------------------------
// Construction animations across the sea game's enter and leave.

void Town_LoadConstructionAnims()
{
    Construction_LoadAnims();
}

void Town_FreeConstructionAnims()
{
    Construction_FreeAnims();
}

// The construction word this program does not keep is written 0. A work-site
// reference names a display entry of the running program, so a set one is
// written as the mark 1; the sea-game enter inserts the sprite again.
void Construction_PackSlots(u8* out)
{
    PackCursor c{out};
    // A leading u32 0 comes first, then for each slot its steps, its progress and the work-site
    // mark.
    c(u32{0});
    for (const ConstructionSlot& slot : ConstructionSlots)
        c(slot.steps)(slot.progress)(slot.workSite != 0 ? u32{1} : u32{0});
}

void Construction_UnpackSlots(const u8* in)
{
    // The leading word is skipped. Each work site is read back only as the mark, 0 or 1.
    UnpackCursor c{in + 4};
    for (ConstructionSlot& slot : ConstructionSlots) {
        c(slot.steps)(slot.progress)(slot.workSite);
        slot.workSite = slot.workSite != 0 ? 1 : 0;
        // A step count no work reaches would overflow the work-site frame.
        if (slot.steps > CONSTRUCTION_MAX_STEPS)
            slot.steps = CONSTRUCTION_MAX_STEPS;
    }
}
