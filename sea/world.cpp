/*
 * Loads a sea map and its companion files into shared globals, then answers questions about the
 * loaded grid: cell lookup, wrapping, pixel and cell conversions, coast-line walks, drawing of the
 * visible window and view centring. World_Load runs the steps in a fixed order: it frees the old
 * grid, reads the header and cells, reads islands and towns, scans the cells for fortresses and
 * coasts, converts island points to pixels, and then reads water zones and harbours. The grid is
 * only used through MapRowTable, which is built once the size is known. Coast walking keeps
 * CoastLastDiagonal between calls to World_CoastStep, and World_CoastWalkTo relies on it.
 */
#include "sea/world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "campaign/building.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/ini.h"
#include "engine/input.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/psliste.h"
#include "engine/reader.h"
#include "interface/console.h"
#include "interface/flashlib.h"
#include "platform/sysfile.h"
#include "platform/systext.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/terrain.h"
#include "sea/view.h"

MapCell* MapGrid = nullptr;
i32 MapWidth = 0;
i32 MapHeight = 0;
i32 MapPixelWidth = 0;
i32 MapPixelHeight = 0;
i32* MapRowTable = nullptr;
MapFileHeader MapHeader = {};
IslandRecord IslandTable[WORLD_ISLAND_TABLE];
i32 IslandCount = 0;
WaterZone WaterZones[WORLD_WATER_ZONES];
char WorldBankPath[WORLD_PATH_SIZE] = "";

// Reports of one load: each kind of fault is told once per file, with the
// line of the rule that refused it.
struct FaultOnce {
    // Stays false until the first Tell. Each loading step makes its own FaultOnce, so "once" lasts
    // as long as that local object does.
    bool told = false;
    void Tell(const char* path, i32 line)
    {
        if (!told)
            Err_ReportDetail(ERR_WORLD_DATA, path, line, __FILE_NAME__);
        told = true;
    }
};

// Both separators count, so paths built here with backslashes and paths from the platform split
// the same way.
static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Returns a pointer into the same string, just past the last separator. That is the whole string
// when there is none, and an empty string when the path ends in a separator.
static const char* FileNameOf(const char* path)
{
    const char* name = path;
    for (const char* at = path; *at; ++at)
        if (IsSeparator(*at))
            name = at + 1;
    return name;
}

// The extension is looked for in the file name only, so a dot in a folder
// of the install does not refuse every map.
static bool HasMapExtension(const char* path)
{
    const char* dot = std::strchr(FileNameOf(path), '.');
    // OR-ing 0x20 folds ASCII upper case, so ".PRM", ".prm" and ".Pr" all match. The dot is the
    // first one in the name, so "A.B.prm" is refused. When dot[1] is 'p' the string has not ended,
    // so reading dot[2] stays in bounds.
    return dot && (dot[1] | 0x20) == 'p' && (dot[2] | 0x20) == 'r';
}

// The flag is only ever set, never cleared, so one flag can gather several calls, as ClampCell
// does for x and y.
static i32 Clamp(i32 value, i32 low, i32 high, bool* clamped)
{
    if (value < low || value > high)
        *clamped = true;
    return value < low ? low : value > high ? high : value;
}

// Brings a cell into the map; a change is reported once through fault.
static void ClampCell(i32* x, i32* y, FaultOnce* fault, const char* path, i32 line)
{
    // Example with MapWidth 100: x of -5 becomes 0 and x of 120 becomes 99. The fault is told once
    // for both axes.
    bool clamped = false;
    *x = Clamp(*x, 0, MapWidth - 1, &clamped);
    *y = Clamp(*y, 0, MapHeight - 1, &clamped);
    if (clamped)
        fault->Tell(path, line);
}

static const char* NationCodeOf(i32 nation)
{
    // A nation outside the table falls back to the first code instead of indexing past it.
    return nation >= 0 && nation < NATION_CODE_COUNT ? NationCode[nation] : NationCode[0];
}

// Missions 0 to 9 get a leading zero: mission 3 with code "X" gives the name "MIS03X.prm" inside
// "MISSIONS\\MIS03\\X\\". A "PRM\\" prefix is added when MapInMissionDir is set. The old-map path
// is the same path with the first letter of the file name replaced by 'v'. Returns 0, and empties
// both outputs, when the map path does not fit.
int World_MissionMapPaths(i32 mission, i32 nation, char* mapPath, char* oldMapPath, u32 size)
{
    const char* code = NationCodeOf(nation);
    const char* zero = mission >= 0 && mission < 10 ? "0" : "";
    char stem[PATH_BUFFER_SIZE];
    std::snprintf(stem, sizeof stem, "MIS%s%d%s.prm", zero, mission, code);
    char dir[PATH_BUFFER_SIZE];
    if (MapInMissionDir)
        std::snprintf(dir, sizeof dir, "%s", Path_InRootDir(""));
    else
        std::snprintf(dir, sizeof dir, "%s", Path_InData(""));
    int length = std::snprintf(mapPath, size, "%s%sMISSIONS\\MIS%s%d\\%s\\%s", dir,
                               MapInMissionDir ? "PRM\\" : "", zero, mission, code, stem);
    // snprintf returns the length it wanted, so a length at or above size means the path was cut
    // short.
    if (length < 0 || static_cast<u32>(length) >= size) {
        mapPath[0] = oldMapPath[0] = 0;
        return 0;
    }
    std::snprintf(oldMapPath, size, "%s", mapPath);
    // oldMapPath is a verbatim copy that fitted, so the name's offset in mapPath is also valid in
    // oldMapPath.
    oldMapPath[FileNameOf(mapPath) - mapPath] = 'v';
    return 1;
}

// Bank 7 reads key FILE of section "BANK07". A missing key gives "DEFAULT", and so does a value
// refused by Path_CheckDataName. The ini file is opened and closed on each call.
static void ReadBankValue(i32 bank, char* out, u32 size)
{
    IniHandle banks = {};
    Ini_Open(Path_InData("CRK\\BANKS.CRK"), &banks);
    char section[16];
    std::snprintf(section, sizeof section, "BANK%02i", bank);
    Ini_GetString(section, "FILE", "DEFAULT", out, static_cast<i32>(size), &banks);
    Ini_Close(&banks);
    if (!Path_CheckDataName(out))
        std::snprintf(out, size, "DEFAULT");
}

void World_BankName(char* out, u32 size)
{
    // Gives the loaded bank's file name without its last extension, so ".../SEA1.BNK" gives
    // "SEA1". It gives "DEFAULT" when no bank path is set.
    const char* source = WorldBankPath[0] ? FileNameOf(WorldBankPath) : "DEFAULT";
    std::snprintf(out, size, "%s", source);
    char* dot = std::strrchr(out, '.');
    if (dot)
        *dot = 0;
}

void World_ReadBankName(i32 bank, char* out, u32 size)
{
    char value[INI_BUFFER_SIZE];
    ReadBankValue(bank, value, sizeof value);
    std::snprintf(out, size, "%s", value);
    char* dot = std::strrchr(out, '.');
    // Only a dot inside the file name is cut, so in "DIR.X\\SEA" the folder's dot is kept and the
    // result is "SEA".
    if (dot && dot > FileNameOf(out))
        *dot = 0;
    // The name and out overlap, so memmove is needed to shift the name to the start.
    std::memmove(out, FileNameOf(out), std::strlen(FileNameOf(out)) + 1);
}

void World_BuildRowTable()
{
    // Each entry is the offset of its row's first cell. Nothing is written while the table is
    // unallocated.
    for (i32 y = 0; y < MapHeight && MapRowTable; ++y)
        MapRowTable[y] = y * MapWidth;
}

static void FreeGrid()
{
    if (MapGrid)
        OurMem_Free(&MapGrid, ERR_MEM_FREE);
    if (MapRowTable)
        OurMem_Free(&MapRowTable, ERR_MEM_FREE);
    // The sizes are zeroed so every bounds test against them fails until a new grid is loaded.
    MapWidth = MapHeight = MapPixelWidth = MapPixelHeight = 0;
}

// Steps 2 to 5: header, bank name, grid. The header is checked before any
// size from it is used.
static bool LoadGrid(const char* path)
{
    // LastFileSize is read right after, so no other file read may come between the two.
    u8* file = File_ReadAll(path);
    if (!file)
        return false;
    ByteReader reader;
    Reader_Init(&reader, file, LastFileSize);
    MapFileHeader header;
    Reader_Copy(&reader, &header, sizeof header);
    // The product is taken in 64 bits so it cannot overflow before the size test. The file must
    // hold 48 bytes plus 4 per cell: a 200 x 150 map needs 120048 bytes.
    i64 cells = static_cast<i64>(header.width) * header.height;
    bool sane = !reader.overflow && header.width >= WORLD_MIN_CELLS &&
                header.width <= WORLD_MAX_CELLS && header.height >= WORLD_MIN_CELLS &&
                header.height <= WORLD_MAX_CELLS && LastFileSize >= 48 + 4 * cells;
    if (!sane) {
        Err_ReportDetail(ERR_FILE_READ, path, ERR_HERE);
        OurMem_Free(&file, ERR_MEM_FREE);
        return false;
    }
    // The global header changes only once the header has passed every check.
    MapHeader = header;
    char value[INI_BUFFER_SIZE];
    ReadBankValue(header.bank, value, sizeof value);
    std::snprintf(WorldBankPath, sizeof WorldBankPath, "%s", Path_InExeDir(value));
    MapGrid = static_cast<MapCell*>(OurMem_Alloc(static_cast<u32>(cells) * 4, ERR_MEM_ALLOC));
    MapRowTable = static_cast<i32*>(OurMem_Alloc(static_cast<u32>(header.height) * 4,
                                                 ERR_MEM_ALLOC));
    // If only one allocation succeeded, FreeGrid releases it and zeroes the sizes.
    if (!MapGrid || !MapRowTable) {
        FreeGrid();
        OurMem_Free(&file, ERR_MEM_FREE);
        return false;
    }
    // The sizes are set only once both blocks exist, and before the row table is built, because
    // World_BuildRowTable reads them.
    MapWidth = header.width;
    MapHeight = header.height;
    World_BuildRowTable();
    for (i64 i = 0; i < cells; ++i) {
        MapCell v = Reader_U32(&reader);
        // A section-1 cell with tile 40 or above has its tile bits cleared, so tile 45 is stored
        // as tile 0.
        if ((v & CELL_SECTION_MASK) == (1u << CELL_SECTION_SHIFT) && (v & CELL_TILE_MASK) >= 40)
            v &= ~CELL_TILE_MASK;
        MapGrid[i] = v;
    }
    MapPixelWidth = MapWidth * WORLD_CELL_PIXELS;
    MapPixelHeight = MapHeight * WORLD_CELL_PIXELS;
    OurMem_Free(&file, ERR_MEM_FREE);
    return true;
}

// Step 6: the companions' path, extension not yet replaced.
static void CompanionBase(const char* mapPath, char* out, u32 size)
{
    if (!MapInMissionDir) {
        std::snprintf(out, size, "%s", mapPath);
        return;
    }
    const char* zero = CurrentMission >= 0 && CurrentMission < 10 ? "0" : "";
    char relative[PATH_BUFFER_SIZE];
    std::snprintf(relative, sizeof relative, "MISSIONS\\MIS%s%d\\%s\\%s", zero, CurrentMission,
                  NationCodeOf(PlayerNation), FileNameOf(mapPath));
    std::snprintf(out, size, "%s", Path_InData(relative));
}

// Replaces the file name's last extension, or appends one: "A\\MIS03X.prm" with ".ISL" gives
// "A\\MIS03X.ISL". A dot that is the name's first character is not treated as an extension.
static void WithExtension(const char* base, const char* extension, char* out, u32 size)
{
    std::snprintf(out, size, "%s", base);
    char* dot = std::strrchr(out, '.');
    if (dot && dot > FileNameOf(out))
        *dot = 0;
    size_t length = std::strlen(out);
    std::snprintf(out + length, size - length, "%s", extension);
}

// A companion whose file cannot be read is reported by the reader and
// yields an empty image.
struct Companion {
    u8* data = nullptr;
    u32 size = 0;
    char path[PATH_BUFFER_SIZE] = "";
    // The whole file is read at construction and freed at destruction. An unreadable file leaves
    // size 0, so every record count taken from it is 0.
    Companion(const char* base, const char* extension)
    {
        WithExtension(base, extension, path, sizeof path);
        data = File_ReadAll(path);
        size = data ? LastFileSize : 0;
    }
    ~Companion()
    {
        if (data)
            OurMem_Free(&data, ERR_MEM_FREE);
    }
};

static void LoadIslands(const char* base)
{
    // Zeroing first leaves every island and anchor slot past the file's records at 0,0.
    std::memset(IslandTable, 0, sizeof IslandTable);
    Companion file(base, ".ISL");
    // A trailing partial record is dropped by the integer division.
    i32 count = static_cast<i32>(file.size / WORLD_ISLAND_RECORD_BYTES);
    if (count > WORLD_ISLANDS) {
        FaultOnce excess;
        excess.Tell(file.path, __LINE__);
        count = WORLD_ISLANDS;
    }
    ByteReader reader;
    Reader_Init(&reader, file.data, file.size);
    for (i32 i = 0; i < count; ++i) {
        // Seeking to each record's start skips the record's bytes past the two coordinates.
        Reader_Seek(&reader, static_cast<u64>(i) * WORLD_ISLAND_RECORD_BYTES);
        IslandTable[i].x = Reader_I32(&reader);
        IslandTable[i].y = Reader_I32(&reader);
    }
    IslandCount = count;
    // Slot 0 is always overwritten with the map's centre cell, whatever the file held. IslandCount
    // still counts the file's records.
    IslandTable[0] = {MapWidth / 2, MapHeight / 2};
}

static u8 OrientationOfKind(u8 kind)
{
    // Kinds 0, 4, 8 and 12 give orientations 0 to 3. Kinds 16 and above keep their own value, so
    // 20 stays 20.
    return kind < 16 ? static_cast<u8>(kind / 4) : kind;
}

static bool IsKnownTownKind(u8 kind)
{
    return kind == 0 || kind == 4 || kind == 8 || kind == 12 || kind == 20 || kind == 24;
}

static void LoadTowns(const char* base, bool newGame)
{
    Companion file(base, ".TOW");
    // The town count is set on every load, but the records are only read into TownTable for a new
    // game. A loaded game keeps its table.
    i32 count = static_cast<i32>(file.size / WORLD_TOWN_RECORD_BYTES);
    FaultOnce fault;
    if (count > TOWN_SLOTS) {
        fault.Tell(file.path, __LINE__);
        count = TOWN_SLOTS;
    }
    MapTownCount = count;
    if (!newGame)
        return;
    ByteReader reader;
    Reader_Init(&reader, file.data, file.size);
    for (i32 t = 0; t < count; ++t) {
        TownRecord& town = TownTable[t];
        Reader_Seek(&reader, static_cast<u64>(t) * WORLD_TOWN_RECORD_BYTES);
        town.x = Reader_I32(&reader);
        town.y = Reader_I32(&reader);
        // One FaultOnce covers the excess count, clamped positions and unknown kinds, so the file
        // gets a single report.
        ClampCell(&town.x, &town.y, &fault, file.path, __LINE__);
        town.island = Reader_U8(&reader);
        town.kind = Reader_U8(&reader);
        if (!IsKnownTownKind(town.kind)) {
            fault.Tell(file.path, __LINE__);
            town.kind = TOWN_KIND_NORTH;
        }
        Reader_Copy(&reader, town.name, TOWN_NAME_SIZE);
        // The last byte is forced to zero so a full-length name is still terminated.
        town.name[TOWN_NAME_SIZE - 1] = 0;
        town.orientation = OrientationOfKind(town.kind);
    }
    Town_MakeShortNames();
    // Every slot is cleared, not only the towns read. ScanCells then sets the entry for each
    // fortress it finds.
    for (TownRecord& town : TownTable)
        town.buildings[BUILDING_FORTRESS].displayEntry = 0;
}

// A fortress cell whose partner lies two rows down and three columns
// right; the partner must be on the same row of the grid.
static bool IsFortressPair(i32 x, i32 y)
{
    // World_CellAt returns null when the partner cell at (x+3, y+2) lies off the map.
    const MapCell* partner = x + 3 < MapWidth ? World_CellAt(x + 3, y + 2) : nullptr;
    return Cell_Kind(MapGrid[MapRowTable[y] + x]) == CELL_KIND_FORTRESS && partner &&
           Cell_Kind(*partner) == CELL_KIND_FORTRESS;
}

// On a new game the fortress head is placed 14 pixels left of and 41 pixels above the cell's
// corner. The anchor cell (x+2, y+1) is stored on every load and is later turned into pixels by
// IslandPointsToPixels.
static void MarkFortress(u32 town, i32 x, i32 y, bool newGame)
{
    if (newGame) {
        BuildingRecord& fortress = TownTable[town].buildings[BUILDING_FORTRESS];
        fortress.head.x = x * WORLD_CELL_PIXELS - 14;
        fortress.head.y = y * WORLD_CELL_PIXELS - 41;
        fortress.level = 1;
        fortress.health = 200;
        fortress.displayEntry = 1;
    }
    IslandTable[WORLD_ANCHOR_FIRST + town] = {x + 2, y + 1};
}

// A land coast cell belongs to the island of its first island neighbour.
static void JoinIsland(i32 x, i32 y)
{
    // Neighbours wrap round the map edges. The direction order is up-left, up, up-right, right,
    // down-right, down, down-left, left, and the first island in that order wins.
    MapCell& cell = MapGrid[MapRowTable[y] + x];
    for (i32 dir = 0; dir < 8; ++dir) {
        MapCell neighbour = MapGrid[World_NeighbourIndex(x, y, dir)];
        if (Cell_Kind(neighbour) == CELL_KIND_ISLAND) {
            cell = Cell_WithId(Cell_WithKind(cell, CELL_KIND_ISLAND), Cell_Id(neighbour));
            return;
        }
    }
}

// Steps 8 (fortresses, new game only) and 9.
static void ScanCells(const char* mapPath, bool newGame)
{
    FaultOnce badTown;
    // The two-cell border is skipped, so the fortress partner row y+2 is at most MapHeight-1.
    for (i32 y = 2; y <= MapHeight - 3; ++y)
        for (i32 x = 2; x <= MapWidth - 3; ++x) {
            MapCell v = MapGrid[MapRowTable[y] + x];
            if (IsFortressPair(x, y)) {
                // A fortress cell's id is its town index. An id at or past MapTownCount is
                // reported once and skipped.
                if (Cell_Id(v) < static_cast<u32>(MapTownCount))
                    MarkFortress(Cell_Id(v), x, y, newGame);
                else
                    badTown.Tell(mapPath, __LINE__);
            }
            // Cells are changed in place in scan order, so a cell joined earlier can serve as the
            // island neighbour of a later one.
            if ((v & CELL_LAND) && (v & CELL_COAST))
                JoinIsland(x, y);
        }
}

// Step 10; the points are clamped into the map first.
static void IslandPointsToPixels(const char* islandPath)
{
    FaultOnce fault;
    // All slots are converted, including the unused zero ones, so this must run exactly once and
    // after ScanCells has written the anchors in cells. With cell size C, island cell (3,4)
    // becomes (3C, 4C+C/2), while an anchor slot becomes (3C+C/2, 4C+C/2).
    for (i32 i = 0; i < WORLD_ISLAND_TABLE; ++i) {
        IslandRecord& point = IslandTable[i];
        ClampCell(&point.x, &point.y, &fault, islandPath, __LINE__);
        i32 across = i < WORLD_ANCHOR_FIRST ? 0 : WORLD_CELL_PIXELS / 2;
        point.x = point.x * WORLD_CELL_PIXELS + across;
        point.y = point.y * WORLD_CELL_PIXELS + WORLD_CELL_PIXELS / 2;
    }
}

// The file stores x1, x2, y1, y2 in that order, and each corner is clamped on its own.
static void ReadRect(ByteReader* reader, i32* x1, i32* x2, i32* y1, i32* y2, FaultOnce* fault,
                     const char* path, i32 line)
{
    *x1 = Reader_I32(reader);
    *x2 = Reader_I32(reader);
    *y1 = Reader_I32(reader);
    *y2 = Reader_I32(reader);
    ClampCell(x1, y1, fault, path, line);
    ClampCell(x2, y2, fault, path, line);
}

static void LoadWater(const char* base, bool newGame)
{
    Companion file(base, ".WTR");
    ByteReader reader;
    Reader_Init(&reader, file.data, file.size);
    FaultOnce fault;
    // Zone z starts at z times the zone record size. The harbours follow all the zones, one per
    // town.
    for (i32 z = 0; z < WORLD_WATER_ZONES; ++z) {
        WaterZone& zone = WaterZones[z];
        Reader_Seek(&reader, static_cast<u64>(z) * WORLD_WATER_ZONE_BYTES);
        zone.used = Reader_I32(&reader);
        ReadRect(&reader, &zone.x1, &zone.x2, &zone.y1, &zone.y2, &fault, file.path, __LINE__);
    }
    if (newGame)
        for (i32 t = 0; t < MapTownCount; ++t) {
            TownRecord& town = TownTable[t];
            Reader_Seek(&reader, WORLD_WATER_ZONES * WORLD_WATER_ZONE_BYTES +
                                     static_cast<u64>(t) * WORLD_HARBOUR_BYTES);
            i32 x1, x2, y1, y2;
            ReadRect(&reader, &x1, &x2, &y1, &y2, &fault, file.path, __LINE__);
            // The harbour is stored as a corner plus a size taken from the clamped corners. A file
            // rect of 10, 14, 5, 7 gives corner 10,5, width 4 and height 2.
            town.harbourX = x1;
            town.harbourY = y1;
            town.harbourW = x2 - x1;
            town.harbourH = y2 - y1;
        }
    // Running past the end is reported once here, and only when the file was read.
    if (file.data && reader.overflow)
        Err_ReportDetail(ERR_FILE_READ, file.path, ERR_HERE);
}

// Step 13: the shore patch beside every town of kind 0, clipped to the map.
static void PatchTownShores()
{
    for (i32 t = 0; t < MapTownCount; ++t) {
        const TownRecord& town = TownTable[t];
        if (town.kind != TOWN_KIND_NORTH)
            continue;
        MapCell* above = World_CellAt(town.x + 9, town.y - 1);
        if (above && Cell_Id(*above) == 64 && !(*above & CELL_COAST_SIDE))
            *above = Cell_WithId(*above, 4) | CELL_COAST_SIDE;
        for (i32 dx = 7; dx <= 8; ++dx) {
            MapCell* cell = World_CellAt(town.x + dx, town.y);
            if (cell && (*cell & CELL_COAST))
                *cell = Cell_WithKind(*cell & ~CELL_COAST, CELL_KIND_HOUSE) | CELL_LAND;
        }
    }
}

int World_Load(const char* mapPath, const char* oldMapPath)
{
    // LoadSlot of -1 marks a new game. Towns, fortresses and harbours are only rebuilt from files
    // in that case.
    bool newGame = LoadSlot == -1;
    // Only a name with a .pr extension frees and replaces the grid. Otherwise the grid already
    // held stays in place.
    if (HasMapExtension(mapPath)) {
        FreeGrid();
        if (LoadGrid(mapPath)) {
            char base[PATH_BUFFER_SIZE];
            CompanionBase(mapPath, base, sizeof base);
            char islandPath[PATH_BUFFER_SIZE];
            // The island path is only needed to name the file in clamp reports.
            WithExtension(base, ".ISL", islandPath, sizeof islandPath);
            LoadIslands(base);
            LoadTowns(base, newGame);
            // The order matters here. LoadTowns sets MapTownCount, which ScanCells checks.
            // ScanCells writes the anchors in cells, which IslandPointsToPixels then converts.
            ScanCells(mapPath, newGame);
            IslandPointsToPixels(islandPath);
            LoadWater(base, newGame);
        }
    }
    // The old map is loaded whether or not the new grid loaded.
    Terrain_LoadOldMap(oldMapPath);
    if (!MapGrid)
        return 0;
    // These steps run on whatever grid is present and need the visibility map for the border
    // flags.
    PatchTownShores();
    World_MeasureCoast();
    World_FlagBorderCoast();
    return 1;
}

void World_Free()
{
    // Only the bank path and island count are reset. The island, town and water tables keep their
    // contents.
    Terrain_FreeOldMap();
    FreeGrid();
    WorldBankPath[0] = 0;
    IslandCount = 0;
}

MapCell* World_CellAt(i32 x, i32 y)
{
    // Returns null off the map or with no map. It never wraps.
    if (!MapGrid || !MapRowTable || x < 0 || y < 0 || x >= MapWidth || y >= MapHeight)
        return nullptr;
    return &MapGrid[MapRowTable[y] + x];
}

// Directions 0 to 7 go clockwise starting from up-left.
static const i32 StepX[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
static const i32 StepY[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

void World_StepDir(i32* x, i32* y, i32 dir)
{
    // An invalid direction leaves the point unchanged.
    if (dir < 0 || dir > 7)
        return;
    *x += StepX[dir];
    *y += StepY[dir];
}

static i32 Wrap(i32 value, i32 size)
{
    // Gives a true modulo for negatives: -1 in a size of 100 gives 99. A size of zero or less
    // returns the value as it is.
    return size > 0 ? ((value % size) + size) % size : value;
}

// Returns 1 only when it moved the point. With a pixel width of 3200, x of -7 becomes 0 and 3200
// becomes 3199. With no map it returns 0.
i32 World_ClampOntoMap(i32* x, i32* y)
{
    if (MapPixelWidth <= 0 || MapPixelHeight <= 0 ||
        (*x >= 0 && *y >= 0 && *x < MapPixelWidth && *y < MapPixelHeight))
        return 0;
    *x = *x < 0 ? 0 : *x >= MapPixelWidth ? MapPixelWidth - 1 : *x;
    *y = *y < 0 ? 0 : *y >= MapPixelHeight ? MapPixelHeight - 1 : *y;
    return 1;
}

// Wraps across the edges: in a 100 x 80 map, (0,0) going up-left gives row 79, column 99, index
// 7999. With no grid it returns 0, the same as cell 0's index, and an invalid direction gives the
// cell's own index.
i32 World_NeighbourIndex(i32 x, i32 y, i32 dir)
{
    if (!MapGrid)
        return 0;
    World_StepDir(&x, &y, dir);
    return MapRowTable[Wrap(y, MapHeight)] + Wrap(x, MapWidth);
}

void World_WrapPixel(i32* x, i32* y)
{
    *x = Wrap(*x, MapPixelWidth);
    *y = Wrap(*y, MapPixelHeight);
}

// The pixel is the scroll cell times the cell size, plus the view offset, plus the screen
// position, wrapped onto the map.
void World_ScreenToWorld(i32* x, i32* y, i32 sx, i32 sy)
{
    *x = ViewState.scrollX * WORLD_CELL_PIXELS + ViewState.offsetX + sx;
    *y = ViewState.scrollY * WORLD_CELL_PIXELS + ViewState.offsetY + sy;
    World_WrapPixel(x, y);
}

// The pixel is not wrapped here. Negatives are tested before the shift, and 0 is returned off the
// map. *x and *y keep the raw pixel.
MapCell World_CellUnderMouse(i32* x, i32* y)
{
    *x = ViewState.scrollX * WORLD_CELL_PIXELS + ViewState.offsetX + InputState.cursorX;
    *y = ViewState.scrollY * WORLD_CELL_PIXELS + ViewState.offsetY + InputState.cursorY;
    const MapCell* cell = *x < 0 || *y < 0 ? nullptr : World_CellAt(*x >> 5, *y >> 5);
    return cell ? *cell : 0;
}

void World_ToCellCentre(i32* cx, i32* cy, i32* x, i32* y)
{
    // Wrapping first keeps the cell inside the map. The point is then moved to that cell's centre.
    World_WrapPixel(x, y);
    *cx = *x / WORLD_CELL_PIXELS;
    *cy = *y / WORLD_CELL_PIXELS;
    *x = *cx * WORLD_CELL_PIXELS + WORLD_CELL_PIXELS / 2;
    *y = *cy * WORLD_CELL_PIXELS + WORLD_CELL_PIXELS / 2;
}

void World_PixelToCell(i32* cx, i32* cy, i32 x, i32 y)
{
    *cx = x >> 5;
    *cy = y >> 5;
}

i32 World_PixelToCellIndex(i32 x, i32 y)
{
    // Returns 0 off the map, which is the same value as the first cell's index.
    if (!MapGrid || x < 0 || y < 0 || (x >> 5) >= MapWidth || (y >> 5) >= MapHeight)
        return 0;
    return MapRowTable[y >> 5] + (x >> 5);
}

// Truncation of a float outside the integers' range is not defined; such a
// coordinate is held at the range's end.
static i32 TruncateHeld(float value)
{
    // The negated test also catches NaN. 2147483520 is the largest float below 2^31.
    if (!(value > -2147483520.0f))
        return -2147483647 - 1;
    if (value >= 2147483520.0f)
        return 2147483647;
    return static_cast<i32>(value);
}

void World_SnapToCellCentre(float* pos)
{
    for (i32 i = 0; i < 2; ++i) {
        i64 v = TruncateHeld(pos[i]);
        // With a power-of-two cell size C, v - (v & (C-1)) rounds down to a multiple of C,
        // negatives included. With C = 32, 70 becomes 80 and -5 becomes -16.
        v = v - (v & (WORLD_CELL_PIXELS - 1)) + WORLD_CELL_PIXELS / 2;
        pos[i] = static_cast<float>(v);
    }
}

void World_SetVisFlags(i32 x, i32 y, i32 flag)
{
    if (!VisibilityMap || !World_CellAt(x, y))
        return;
    // The forced-way bit is always set. The flag bit is set or cleared by flag.
    u16& word = VisibilityMap[MapRowTable[y] + x];
    word |= FOW_FORCED_WAY;
    if (flag)
        word |= FOW_FORCED_WAY_FLAG;
    else
        word &= static_cast<u16>(~FOW_FORCED_WAY_FLAG);
}

// Coast lines.

i32 CoastLastDiagonal = 0;
// Defaults to 100. World_MeasureCoast sets it to the measured loop length plus 100.
i32 CoastWalkLimit = 100;

enum : u32 { EDGE_CODES = 0x7F };

// A coast cell's id selects a move, and its side bit (XOR the walk's direction) selects one of the
// two steps. Only codes 48 and 64 are marked diagonal.
struct CoastMove {
    u32 code;
    i32 dx1, dy1;   // d = 1
    i32 dx0, dy0;   // d = 0
    i32 diagonal;
};

static const CoastMove CoastMoves[] = {
    {1, 1, 0, 0, 1, 0},    {2, 0, 1, -1, 0, 0},   {4, -1, 0, 0, -1, 0},
    {8, 0, -1, 1, 0, 0},   {16, 1, 0, -1, 0, 0},  {32, 0, -1, 0, 1, 0},
    {48, 1, 1, -1, -1, 1}, {64, 1, -1, -1, 1, 1},
};

// Returns null for a code that is not in the table.
static const CoastMove* MoveOfCode(u32 code)
{
    for (const CoastMove& move : CoastMoves)
        if (move.code == code)
            return &move;
    return nullptr;
}

static bool IsCoastAt(i32 x, i32 y)
{
    const MapCell* cell = World_CellAt(x, y);
    return cell && (*cell & CELL_COAST);
}

// Returns 0 for a cell that is not coast, or for a step off the map. A coast cell with an unknown
// code returns 1 without moving, and the walk's step limit is what ends that loop.
i32 World_CoastStep(i32* x, i32* y, i32 reverse)
{
    const MapCell* cell = World_CellAt(*x, *y);
    if (!cell || !(*cell & CELL_COAST))
        return 0;
    const CoastMove* move = MoveOfCode(Cell_Id(*cell));
    if (!move)
        return 1;
    // For code 1 with the side clear, a forward step moves (0,1) and a reverse step moves (1,0).
    bool d = ((*cell & CELL_COAST_SIDE) != 0) != (reverse != 0);
    i32 nx = *x + (d ? move->dx1 : move->dx0);
    i32 ny = *y + (d ? move->dy1 : move->dy0);
    if (!World_CellAt(nx, ny))
        return 0;
    *x = nx;
    *y = ny;
    // The flag changes only on a successful move.
    CoastLastDiagonal = move->diagonal;
    return 1;
}

// A coast-line cell whose code shares a bit with the mask and whose coast
// side is clear.
static bool MatchesEdge(i32 x, i32 y, u32 mask)
{
    const MapCell* cell = World_CellAt(x, y);
    return cell && (*cell & CELL_COAST) && !(*cell & CELL_COAST_SIDE) && (Cell_Id(*cell) & mask);
}

static u32 MirrorMask(u32 mask)
{
    // Swaps codes for a reversed walk: 1 and 4, 2 and 8, 3 and 12, 6 and 9. Any other mask comes
    // back unchanged.
    static const u32 Pairs[4][2] = {{1, 4}, {2, 8}, {3, 12}, {6, 9}};
    for (const auto& pair : Pairs) {
        if (mask == pair[0])
            return pair[1];
        if (mask == pair[1])
            return pair[0];
    }
    return mask;
}

// The diagonal retry: one step the other way, kept only when it matches.
static bool RetryOtherWay(i32* x, i32* y, i32 forward, u32 mask)
{
    // The position and the diagonal flag are both restored when the step fails or lands on a cell
    // that does not match.
    i32 oldX = *x, oldY = *y, oldDiagonal = CoastLastDiagonal;
    if (World_CoastStep(x, y, !forward) && MatchesEdge(*x, *y, mask))
        return true;
    *x = oldX;
    *y = oldY;
    CoastLastDiagonal = oldDiagonal;
    return false;
}

// At a corner the target moves one cell out, off the coast line.
static void NudgeOffCorner(i32* x, i32* y)
{
    static const struct { u32 code; i32 dx, dy; } Nudges[] = {
        {8, -1, 1}, {4, 1, 1}, {1, -1, -1}, {2, 1, -1}};
    // The caller has just matched this cell, so it is on the map. Only codes 8, 4, 1 and 2 move,
    // and only onto a cell that is on the map and not coast.
    u32 code = Cell_Id(*World_CellAt(*x, *y));
    for (const auto& nudge : Nudges)
        if (nudge.code == code) {
            i32 nx = *x + nudge.dx, ny = *y + nudge.dy;
            if (World_CellAt(nx, ny) && !IsCoastAt(nx, ny)) {
                *x = nx;
                *y = ny;
            }
            return;
        }
}

i32 World_CoastWalkTo(i32* x, i32* y, i32 forward, u32 wantedMask)
{
    // A mask with none of the seven code bits is reported, but the walk still runs.
    if (!(wantedMask & EDGE_CODES))
        Err_Report(17, 1166, "World");
    u32 mask = forward ? wantedMask : MirrorMask(wantedMask);
    if (!IsCoastAt(*x, *y))
        return 0;
    // The step count is bounded by the number of cells.
    i64 limit = static_cast<i64>(MapWidth) * MapHeight;
    i64 steps = 0;
    while (!MatchesEdge(*x, *y, mask)) {
        u32 code = Cell_Id(*World_CellAt(*x, *y));
        // After a diagonal move, at a cell that is not diagonal, one step back the other way is
        // tried. If it matches, the walk ends there.
        if (CoastLastDiagonal && code != 64 && code != 48 && RetryOtherWay(x, y, forward, mask))
            break;
        if (++steps > limit || !World_CoastStep(x, y, forward))
            return 0;
    }
    NudgeOffCorner(x, y);
    return 1;
}

i32 World_CoastNormal(const float* pos, float* normal)
{
    i32 px = TruncateHeld(pos[0]), py = TruncateHeld(pos[1]);
    // Any coast cell returns 1, even when its code is not in the table and the normal is left
    // untouched.
    const MapCell* cell = px < 0 || py < 0 ? nullptr : World_CellAt(px >> 5, py >> 5);
    if (!cell || !(*cell & CELL_COAST))
        return 0;
    // 0.707 is about 1/sqrt 2, so the diagonal normals have unit length. The side bit selects the
    // opposite normal.
    const float a = 0.707f;
    static const struct { u32 code; float side0[2], side1[2]; } Normals[] = {
        {16, {0, -1}, {0, 1}},   {32, {-1, 0}, {1, 0}},   {1, {-a, -a}, {a, a}},
        {2, {a, -a}, {-a, a}},   {4, {a, a}, {-a, -a}},   {8, {-a, a}, {a, -a}},
        {48, {a, -a}, {-a, a}},  {64, {-a, -a}, {a, a}},
    };
    for (const auto& entry : Normals)
        if (entry.code == Cell_Id(*cell)) {
            const float* chosen = (*cell & CELL_COAST_SIDE) ? entry.side1 : entry.side0;
            normal[0] = chosen[0];
            normal[1] = chosen[1];
            break;
        }
    return 1;
}

// One walk round the first sea-side coast of the map; a map without one,
// or whose walk never comes back, is bounded by its cell count.
void World_MeasureCoast()
{
    // The limit is reset first, so a map with no start cell keeps 100.
    CoastWalkLimit = 100;
    if (!MapGrid)
        return;
    i64 cells = static_cast<i64>(MapWidth) * MapHeight;
    // The search starts at cell (1,1) and looks for a coast cell that is not land.
    i64 start = MapWidth + 1;
    while (start < cells && !((MapGrid[start] & CELL_COAST) && !(MapGrid[start] & CELL_LAND)))
        ++start;
    if (start >= cells)
        return;
    i32 x0 = static_cast<i32>(start % MapWidth), y0 = static_cast<i32>(start / MapWidth);
    i32 x = x0, y = y0;
    // Ten steps are taken first, so the loop does not end while the walk is still next to its
    // start.
    for (i32 i = 0; i < 10; ++i)
        World_CoastStep(&x, &y, 0);
    i64 count = 10;
    do {
        World_CoastStep(&x, &y, 0);
        ++count;
    } while ((std::abs(x - x0) > 1 || std::abs(y - y0) > 1) && count < cells);
    CoastWalkLimit = static_cast<i32>(count + 100);
}

void World_FlagBorderCoast()
{
    if (!MapGrid || !VisibilityMap)
        return;
    auto flag = [](i32 x, i32 y) {
        if (IsCoastAt(x, y))
            VisibilityMap[MapRowTable[y] + x] |= FOW_BORDER_COAST;
    };
    // Coast cells on rows 1 and MapHeight-2 and on columns 1 and MapWidth-2 are flagged, within
    // the loop ranges shown.
    for (i32 x = 1; x <= MapWidth - 3; ++x) {
        flag(x, 1);
        flag(x, MapHeight - 2);
    }
    for (i32 y = 1; y <= MapHeight - 3; ++y) {
        flag(1, y);
        flag(MapWidth - 2, y);
    }
}

// The 20 x 20 cells drawn: the scroll cell comes from mission files and from
// states that placed no view, so it is held inside the map once per pass.
// False (nothing drawn) without a buffer, a grid, or 20 cells each way.
static bool PlaceDrawWindow()
{
    if (!ViewBuffer || !MapGrid || MapWidth < VIEW_CELLS || MapHeight < VIEW_CELLS)
        return false;
    auto hold = [](i32 scroll, i32 size) {
        // Clamps into the map: with a map 64 wide, scroll 50 gives 44 and -3 gives 0. The result
        // goes into MapDrawWindow, so ViewState keeps its own scroll.
        return scroll < 0 ? 0 : scroll > size - VIEW_CELLS ? size - VIEW_CELLS : scroll;
    };
    MapDrawWindow.sx = hold(ViewState.scrollX, MapWidth);
    MapDrawWindow.sy = hold(ViewState.scrollY, MapHeight);
    return true;
}

static i32 WindowBlock(i32 r, i32 c)
{
    // Uses MapWidth directly, which matches the row table's y times MapWidth.
    return (MapDrawWindow.sy + r) * MapWidth + MapDrawWindow.sx + c;
}

static u16* CellDestination(i32 r, i32 c)
{
    // Each cell is a FLASH_CELL square in a buffer VIEW_BUFFER_WIDTH u16 values wide.
    return ViewBuffer + r * FLASH_CELL * VIEW_BUFFER_WIDTH + c * FLASH_CELL;
}

// The console's MAPACT view: a cell with an occupant shows its class.
static bool FillOccupiedCell(i32 block, u16* destination)
{
    if (!ConsoleMapAct || !OccupancyMap)
        return false;
    // An occupant class of zero falls back to normal drawing.
    u16 occupant = OccupancyMap[block] & OCC_CLASS_MASK;
    if (!occupant)
        return false;
    FlashLib_FillBlock(destination, occupant);
    return true;
}

void World_DrawCells()
{
    if (!PlaceDrawWindow())
        return;
    for (i32 r = 0; r < VIEW_CELLS; ++r)
        for (i32 c = 0; c < VIEW_CELLS; ++c) {
            i32 block = WindowBlock(r, c);
            u16* destination = CellDestination(r, c);
            if (!FillOccupiedCell(block, destination))
                FlashLib_FlashBlock(block, destination, r);
        }
}

void World_DrawFog()
{
    if (!PlaceDrawWindow())
        return;
    for (i32 r = 0; r < VIEW_CELLS; ++r)
        for (i32 c = 0; c < VIEW_CELLS; ++c)
            FlashLib_OldBlock(WindowBlock(r, c), CellDestination(r, c));
    // The limit trace is drawn over the whole buffer after every block is done.
    FlashLib_TraceLimite(ViewBuffer, 0);
}

// One axis of the centring: the scroll cell stops at its two limits, where
// the offset shows the last cell whole.
static void CentreAxis(i32 position, i32 size, i32* scroll, i32* offset)
{
    // Positions at or below VIEW_CENTRE pin the scroll to its minimum. Otherwise the cell is the
    // position past the centre shifted right by 5. In the middle range the offset is left as it
    // was.
    if (position < VIEW_CENTRE + 1) {
        *scroll = VIEW_SCROLL_MIN;
        *offset = 0;
        return;
    }
    i32 cell = (position - VIEW_CENTRE) >> 5;
    i32 last = size - VIEW_LIMIT_MARGIN;
    if (cell < VIEW_SCROLL_MIN) {
        *scroll = VIEW_SCROLL_MIN;
        *offset = 0;
    } else if (cell > last) {
        *scroll = last;
        *offset = VIEW_LIMIT_OFFSET;
    } else {
        *scroll = cell;
    }
}

void World_CenterView(i32 x, i32 y)
{
    SpritePos* followed = ViewState.followed;
    // Centring anywhere other than the followed sprite's position first toggles following.
    if (followed && (followed->x != x || followed->y != y))
        View_ToggleFollow();
    CentreAxis(x, MapWidth, &ViewState.scrollX, &ViewState.offsetX);
    CentreAxis(y, MapHeight, &ViewState.scrollY, &ViewState.offsetY);
}

// Reads only the map header and the town file's size, and changes no globals. Unlike World_Load,
// it uses the given mission and nation for the companion folder.
int World_MissionMapFacts(i32 mission, i32 nation, i32* width, i32* height, i32* towns)
{
    char map[PATH_BUFFER_SIZE], oldMap[PATH_BUFFER_SIZE], base[PATH_BUFFER_SIZE];
    if (!World_MissionMapPaths(mission, nation, map, oldMap, sizeof map))
        return 0;
    if (MapInMissionDir) {
        const char* zero = mission >= 0 && mission < 10 ? "0" : "";
        char relative[PATH_BUFFER_SIZE + 32];
        std::snprintf(relative, sizeof relative, "MISSIONS\\MIS%s%d\\%s\\%s", zero, mission,
                      NationCodeOf(nation), FileNameOf(map));
        std::snprintf(base, sizeof base, "%s", Path_InData(relative));
    } else {
        std::snprintf(base, sizeof base, "%s", map);
    }
    MapFileHeader header = {};
    FILE* file = SysFile_Open(map, "rb");
    if (!file)
        return 0;
    bool whole = std::fread(&header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    // A short read or sizes out of range return 0 before any output is written.
    if (!whole || header.width < WORLD_MIN_CELLS || header.width > WORLD_MAX_CELLS ||
        header.height < WORLD_MIN_CELLS || header.height > WORLD_MAX_CELLS)
        return 0;
    char townPath[PATH_BUFFER_SIZE];
    WithExtension(base, ".TOW", townPath, sizeof townPath);
    i64 size = 0;
    if (FILE* tow = SysFile_Open(townPath, "rb")) {
        size = File_SizeOfOpen(tow);
        std::fclose(tow);
    }
    // A missing town file gives 0 towns. Otherwise the count is the file size divided by the
    // record size, capped at TOWN_SLOTS.
    i64 count = size > 0 ? size / WORLD_TOWN_RECORD_BYTES : 0;
    *width = header.width;
    *height = header.height;
    *towns = static_cast<i32>(count < i64{TOWN_SLOTS} ? count : i64{TOWN_SLOTS});
    return 1;
}
