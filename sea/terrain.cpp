#include "sea/terrain.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "campaign/town.h"
#include "engine/app.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/pal.h"
#include "engine/path.h"
#include "engine/reader.h"
#include "interface/minimap.h"
#include "platform/sysprofile.h"
#include "platform/systext.h"
#include "platform/syswin.h"
#include "sea/fow.h"
#include "sea/session.h"
#include "sea/world.h"

u8* PageTable[TERRAIN_PAGES];
TerrainSection TerrainSections[TERRAIN_SECTIONS];
i32 MapPaletteCount = 0;
char TerrainWaterName[TERRAIN_NAME_SIZE] = "";
u8* OldMapTiles = nullptr;
i32 OldMapTileCount = 0;
u8* OldMapCells = nullptr;
u16 OldMapSectionColour[TERRAIN_SECTIONS];
char TerrainBankFile[TERRAIN_BANK_PATH_SIZE] = "";
IniHandle TerrainBankIni = {};

// The block each set page lies in, so a section's file is freed whole
// whichever of its pages were taken.
static u8* PageBlock[TERRAIN_PAGES];
static bool BankOpen = false;

static bool IsDefault(const char* value) { return SysText_SameIgnoringCase(value, "DEFAULT"); }

u8* Terrain_ReadAtLeast(const char* path, u32 minimum)
{
    u8* data = File_Exists(path) ? File_ReadAll(path) : nullptr;
    if (data && LastFileSize >= minimum)
        return data;
    if (data)
        OurMem_Free(&data, ERR_MEM_FREE);
    char text[PATH_BUFFER_SIZE + 32];
    std::snprintf(text, sizeof text, "Pas trouv\xE9 %s", path);
    SysWin_MessageBox(MainWindow, text, "Erreur Fichier", SYS_MB_OK);
    return nullptr;
}

void Terrain_ClearPageTable()
{
    std::memset(PageTable, 0, sizeof PageTable);
    std::memset(PageBlock, 0, sizeof PageBlock);
}

static const char* TilePath(const char* name)
{
    static char path[PATH_BUFFER_SIZE];
    char relative[PATH_BUFFER_SIZE];
    std::snprintf(relative, sizeof relative, "%s.BG", name);
    std::snprintf(path, sizeof path, "%s", Path_InData(relative));
    return path;
}

void World_LoadPages(const char* name, i32 firstPage)
{
    if (firstPage < 0 || firstPage >= TERRAIN_PAGES)
        return;
    const char* path = TilePath(name);
    u8* block = File_ReadAll(path);
    if (!block)
        return;
    i32 count = static_cast<i32>(LastFileSize / TERRAIN_TILE_BYTES);
    if (count > TERRAIN_SECTION_PAGES) {
        Err_ReportDetail(ERR_WORLD_DATA, path, ERR_HERE);
        count = TERRAIN_SECTION_PAGES;
    }
    if (count > TERRAIN_PAGES - firstPage)
        count = TERRAIN_PAGES - firstPage;
    i32 taken = 0;
    bool clash = false;
    for (i32 i = 0; i < count; ++i) {
        i32 page = firstPage + i;
        if (PageTable[page]) {
            clash = true;
            continue;
        }
        PageTable[page] = block + i * TERRAIN_TILE_BYTES;
        PageBlock[page] = block;
        ++taken;
    }
    if (clash)
        Err_Report(17, 165, "World");
    if (!taken)
        OurMem_Free(&block, ERR_MEM_FREE);
}

void World_FreePages(i32 firstPage)
{
    for (i32 i = 0; i < TERRAIN_SECTION_PAGES; ++i) {
        i32 page = firstPage + i;
        if (page < 0 || page >= TERRAIN_PAGES || !PageBlock[page])
            continue;
        u8* block = PageBlock[page];
        for (i32 p = 0; p < TERRAIN_PAGES; ++p)
            if (PageBlock[p] == block)
                PageTable[p] = PageBlock[p] = nullptr;
        OurMem_Free(&block, ERR_MEM_FREE);
    }
}

// A name from the bank that is absent, DEFAULT or refused gives false.
static bool UsableName(const char* value)
{
    return value[0] && !IsDefault(value) && Path_CheckDataName(value);
}

void Terrain_LoadSections()
{
    char value[TERRAIN_NAME_SIZE];
    Ini_GetString("WATER", "NAME", "DEFAULT", value, sizeof value, &TerrainBankIni);
    bool named = !IsDefault(value) && Path_CheckDataName(value);
    std::snprintf(TerrainWaterName, sizeof TerrainWaterName, "%s", named ? value : "");
    bool badPalette = false;
    for (i32 s = 0; s < TERRAIN_SECTIONS; ++s) {
        TerrainSection& section = TerrainSections[s];
        section = {};
        char name[16];
        std::snprintf(name, sizeof name, "SECTION%02i", s);
        Ini_GetString(name, "NAME", "DEFAULT", value, sizeof value, &TerrainBankIni);
        if (IsDefault(value))
            continue;
        section.used = 1;
        Ini_GetString(name, "FILE", "", value, sizeof value, &TerrainBankIni);
        if (UsableName(value))
            World_LoadPages(value, s * TERRAIN_SECTION_PAGES);
        Ini_GetString(name, "PALETTE", "DEFAULT", value, sizeof value, &TerrainBankIni);
        i32 palette = Ini_GetInt("ENUM", value, 0, &TerrainBankIni);
        if (palette < 0 || palette >= TERRAIN_MAP_PALETTES) {
            badPalette = true;
            palette = 0;
        }
        section.palette = static_cast<u8>(palette);
    }
    if (badPalette)
        Err_ReportDetail(ERR_WORLD_DATA, TerrainBankIni.name, ERR_HERE);
}

void Terrain_FreeSections()
{
    for (i32 s = 0; s < TERRAIN_SECTIONS; ++s) {
        if (TerrainSections[s].used)
            World_FreePages(s * TERRAIN_SECTION_PAGES);
        TerrainSections[s] = {};
    }
}

i32 Terrain_GetSectionPalette(i32 section)
{
    return section >= 0 && section < TERRAIN_SECTIONS ? TerrainSections[section].palette : 0;
}

const char* Terrain_GetWaterName() { return TerrainWaterName; }

void Terrain_SetCellPalettes()
{
    i64 cells = static_cast<i64>(MapWidth) * MapHeight;
    for (i64 i = 0; MapGrid && i < cells; ++i) {
        MapCell v = MapGrid[i];
        u32 palette = static_cast<u32>(Terrain_GetSectionPalette(static_cast<i32>(Cell_Section(v))));
        MapGrid[i] = (v & ~CELL_PALETTE_MASK) | (palette << CELL_PALETTE_SHIFT);
    }
}

void Terrain_MarkTownFootprints()
{
    for (i32 t = 0; t < MapTownCount && t < TOWN_SLOTS; ++t) {
        const TownRecord& town = TownTable[t];
        i32 across = 0, down = 0;
        if (town.kind == TOWN_KIND_NORTH || town.kind == TOWN_KIND_SOUTH)
            across = 10, down = 8;
        else if (town.kind == TOWN_KIND_EAST || town.kind == TOWN_KIND_WEST)
            across = 8, down = 10;
        for (i32 y = town.y; y < town.y + down; ++y)
            for (i32 x = town.x; x < town.x + across; ++x)
                if (MapCell* cell = World_CellAt(x, y))
                    *cell |= CELL_TRANSPARENT;
    }
}

void Terrain_OpenMapBank()
{
    Terrain_CloseMapBank();
    char name[WORLD_PATH_SIZE];
    World_BankName(name, sizeof name);
    char relative[WORLD_PATH_SIZE + 16];
    std::snprintf(relative, sizeof relative, "CRK\\%s.INI", name);
    std::snprintf(TerrainBankFile, sizeof TerrainBankFile, "%s", Path_InData(relative));
    Ini_Open(TerrainBankFile, &TerrainBankIni);
    BankOpen = true;
    Terrain_LoadSections();
    Terrain_SetCellPalettes();
    Terrain_MarkTownFootprints();
}

void Terrain_CloseMapBank()
{
    if (BankOpen)
        Ini_Close(&TerrainBankIni);
    BankOpen = false;
}

void Terrain_LoadMapPalettes(const char* bankPath)
{
    Terrain_FreeMapPalettes();
    if (!bankPath || !bankPath[0])
        return;
    std::vector<char> keys(8192);
    SysProfile_GetString("PALETTES", nullptr, "", keys.data(), static_cast<u32>(keys.size()),
                         bankPath);
    for (const char* key = keys.data(); *key; key += std::strlen(key) + 1) {
        if (MapPaletteCount == TERRAIN_MAP_PALETTES) {
            Err_ReportDetail(ERR_WORLD_DATA, bankPath, ERR_HERE);
            break;
        }
        char value[TERRAIN_NAME_SIZE];
        SysProfile_GetString("PALETTES", key, "DEFAULT", value, sizeof value, bankPath);
        // A refused name keeps its slot, so the later palettes keep theirs.
        if (UsableName(value)) {
            char path[PATH_BUFFER_SIZE];
            std::snprintf(path, sizeof path, "%s", Path_InData(value));
            Pal_Load(MAP_PALETTE_FIRST + MapPaletteCount, path);
        }
        ++MapPaletteCount;
    }
}

void Terrain_FreeMapPalettes()
{
    for (i32 k = 0; k < TERRAIN_MAP_PALETTES; ++k)
        if (MapPaletteTable[k].PalPtr)
            Pal_Free(MAP_PALETTE_FIRST + k);
    MapPaletteCount = 0;
}

void Terrain_AnimateMapPalettes()
{
    for (i32 k = 0; k < MapPaletteCount; ++k)
        Pal_Animate(MAP_PALETTE_FIRST + k);
}

// The old map's bank: its sections' tiles appended in load order, and each
// section's minimap colour. remap[s][t] is the old-map tile of tile t of
// section s, or -1.
struct OldBank {
    i16 remap[TERRAIN_SECTIONS][128];
    u8* staging = nullptr;
    i32 count = 0;
};

static void AppendSectionTiles(OldBank* bank, i32 s, const char* file, bool* tooMany)
{
    const char* path = TilePath(file);
    u8* block = File_ReadAll(path);
    if (!block)
        return;
    i32 tiles = static_cast<i32>(LastFileSize / TERRAIN_TILE_BYTES);
    for (i32 i = 0; i < tiles && i < 128; ++i) {
        if (bank->count == OLDMAP_MAX_TILES) {
            *tooMany = true;
            break;
        }
        std::memcpy(bank->staging + bank->count * TERRAIN_TILE_BYTES,
                    block + i * TERRAIN_TILE_BYTES, TERRAIN_TILE_BYTES);
        bank->remap[s][i] = static_cast<i16>(bank->count++);
    }
    OurMem_Free(&block, ERR_MEM_FREE);
}

static void LoadOldBank(OldBank* bank, i32 bankNumber)
{
    std::memset(bank->remap, 0xFF, sizeof bank->remap);
    char name[WORLD_PATH_SIZE];
    World_ReadBankName(bankNumber, name, sizeof name);
    char relative[WORLD_PATH_SIZE + 16];
    std::snprintf(relative, sizeof relative, "CRK\\%s.CRK", name);
    IniHandle ini = {};
    Ini_Open(Path_InData(relative), &ini);
    bool tooMany = false;
    for (i32 s = 0; s < TERRAIN_SECTIONS; ++s) {
        char section[16], value[TERRAIN_NAME_SIZE];
        std::snprintf(section, sizeof section, "SECTION%02i", s);
        Ini_GetString(section, "FILE", "", value, sizeof value, &ini);
        if (value[0] && Path_CheckDataName(value))
            AppendSectionTiles(bank, s, value, &tooMany);
        Ini_GetString(section, "LAND", "", value, sizeof value, &ini);
        bool water = SysText_SameIgnoringCase(value, "WATER");
        OldMapSectionColour[s] = water ? OLDMAP_WATER_COLOUR : OLDMAP_LAND_COLOUR;
    }
    if (tooMany)
        Err_ReportDetail(ERR_WORLD_DATA, ini.name, ERR_HERE);
    Ini_Close(&ini);
}

static void KeepOldTiles(const OldBank& bank)
{
    OldMapTileCount = bank.count;
    if (!bank.count)
        return;
    u32 bytes = static_cast<u32>(bank.count) * TERRAIN_TILE_BYTES;
    OldMapTiles = static_cast<u8*>(OurMem_Alloc(bytes, ERR_MEM_ALLOC));
    if (OldMapTiles)
        std::memcpy(OldMapTiles, bank.staging, bytes);
}

static i32 Block(i32 width)
{
    return width == 128 ? 1 : width == 256 ? 2 : width == 512 ? 4 : 0;
}

void Terrain_DrawMiniMapBackground(const u32* oldCells, i32 width, i32 height, u16* image)
{
    i32 block = Block(width);
    if (!block || !image || !oldCells)
        return;
    for (i32 py = 0; py < MINIMAP_SIZE && (py + 1) * block <= height; ++py)
        for (i32 px = 0; px < MINIMAP_SIZE; ++px) {
            i32 x0 = px * block, y0 = py * block;
            bool plainLand = false;
            for (i32 y = y0; y < y0 + block; ++y)
                for (i32 x = x0; x < x0 + block; ++x)
                    plainLand |= (oldCells[y * width + x] & CELL_SECTION_MASK) == CELL_LAND_SECTION;
            // One chosen cell: itself, the bottom-right of 2 x 2, the top-left of 4 x 4.
            i32 pick = block == 2 ? 1 : 0;
            u32 chosen = oldCells[(y0 + pick) * width + x0 + pick];
            u16 colour = OldMapSectionColour[Cell_Section(chosen)];
            image[py * MINIMAP_SIZE + px] = plainLand ? u16{OLDMAP_PLAIN_LAND} : colour;
        }
}

// Step 4: one tile number per cell; a tile not loaded gives tile 0.
static void RemapOldCells(const OldBank& bank, const u32* cells, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        u32 tile = cells[i] & CELL_TILE_MASK;
        if (tile == 96)
            tile = 5;
        i16 remapped = bank.remap[Cell_Section(cells[i])][tile];
        OldMapCells[i] = static_cast<u8>(remapped < 0 ? 0 : remapped);
    }
}

static void FreeOldMapBlocks()
{
    if (OldMapTiles)
        OurMem_Free(&OldMapTiles, ERR_MEM_FREE);
    if (OldMapCells)
        OurMem_Free(&OldMapCells, ERR_MEM_FREE);
    OldMapTileCount = 0;
    MiniMap_Free();
    Fow_FreeBorderMasks();
}

static void SetExploredFromSwitch()
{
    i64 cells = static_cast<i64>(MapWidth) * MapHeight;
    for (i64 i = 0; i < cells; ++i) {
        if (DisplaySwitches.oldMap)
            MapGrid[i] &= ~CELL_EXPLORED;
        else
            MapGrid[i] |= CELL_EXPLORED;
    }
}

// An old map that cannot be read still leaves its blocks, zero and of the
// map's size, so the fog code always finds them.
void Terrain_LoadOldMap(const char* oldMapPath)
{
    FreeOldMapBlocks();
    if (!MapGrid)
        return;
    u32 count = static_cast<u32>(MapWidth) * static_cast<u32>(MapHeight);
    OldMapCells = static_cast<u8*>(OurMem_Alloc(count, ERR_MEM_ALLOC));
    u8* file = Terrain_ReadAtLeast(oldMapPath, 48 + 4 * count);
    if (file && OldMapCells) {
        ByteReader reader;
        Reader_Init(&reader, file, LastFileSize);
        MapFileHeader header;
        Reader_Copy(&reader, &header, sizeof header);
        std::vector<u32> cells(count);
        for (u32& cell : cells)
            cell = Reader_U32(&reader);
        OldBank* bank = new OldBank;
        bank->staging = static_cast<u8*>(
            OurMem_Alloc(OLDMAP_MAX_TILES * TERRAIN_TILE_BYTES, ERR_MEM_ALLOC));
        if (bank->staging) {
            LoadOldBank(bank, header.bank);
            KeepOldTiles(*bank);
            RemapOldCells(*bank, cells.data(), count);
            OurMem_Free(&bank->staging, ERR_MEM_FREE);
        }
        delete bank;
        MiniMap_Init();
        Terrain_DrawMiniMapBackground(cells.data(), MapWidth, MapHeight, MiniMapState.image);
    }
    if (file)
        OurMem_Free(&file, ERR_MEM_FREE);
    Fow_AllocVisibilityMap();
    Fow_LoadBorderMasks();
    SetExploredFromSwitch();
}

void Terrain_FreeOldMap()
{
    FreeOldMapBlocks();
    Fow_FreeVisibilityMap();
}
