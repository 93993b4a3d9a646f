// Terrain banks, map palettes, the old map and the fog masks: the map
// bank's 8-bit tiles in the page table, the map palettes 128 + k, the old
// chart's tiles and cells, and the minimap background drawn from it.
#pragma once

#include "engine/ini.h"
#include "platform/systypes.h"

enum : u32 { TERRAIN_BANK_PATH_SIZE = 256, TERRAIN_NAME_SIZE = 129 };
enum : i32 {
    TERRAIN_TILE_BYTES = 1024,   // 32 rows of 32 colour indexes
    TERRAIN_SECTIONS = 32,
    TERRAIN_SECTION_PAGES = 128,
    TERRAIN_PAGES = TERRAIN_SECTIONS * TERRAIN_SECTION_PAGES,
    TERRAIN_MAP_PALETTES = 16,
    OLDMAP_MAX_TILES = 128,
    OLDMAP_TILE_MASK = 0x7F,
    OLDMAP_FOG_BORDER = 0x80,    // OldMapCells: explored, a corner touches fog
};
// Minimap colours of the old map's sections.
enum : u16 { OLDMAP_WATER_COLOUR = 0x5E49, OLDMAP_LAND_COLOUR = 0x49C2, OLDMAP_PLAIN_LAND = 0x0C40 };

struct TerrainSection {
    i32 used;
    u8 palette;   // map palette number, 0 to 15
};

// Page s x 128 + t: tile t of section s, or null.
extern u8* PageTable[TERRAIN_PAGES];
extern TerrainSection TerrainSections[TERRAIN_SECTIONS];
extern i32 MapPaletteCount;
// The sea picture the bank names, empty for the default one.
extern char TerrainWaterName[TERRAIN_NAME_SIZE];
// The old chart's tiles in load order, and one byte per map cell (tile
// number, fog-border bit).
extern u8* OldMapTiles;
extern i32 OldMapTileCount;
extern u8* OldMapCells;
extern u16 OldMapSectionColour[TERRAIN_SECTIONS];

// The current map bank's file ("%sCRK\%s.INI"), set by the mission start.
extern char TerrainBankFile[TERRAIN_BANK_PATH_SIZE];
// The map bank, open in the program's INI reader during the mission start.
extern IniHandle TerrainBankIni;

void Terrain_ClearPageTable();
// Points pages firstPage + i at the tiles of data directory + name + ".BG";
// pages already set are left and reported.
void World_LoadPages(const char* name, i32 firstPage);
// Frees the blocks of the 128 pages from firstPage and clears their pages.
void World_FreePages(i32 firstPage);

// Mission start, after World_Load: builds TerrainBankFile from the map's
// bank name, opens it, loads its sections, gives every cell its section's
// palette and marks the towns' footprints transparent. The bank stays open
// until Terrain_CloseMapBank (the palette loader reads it in between).
void Terrain_OpenMapBank();
void Terrain_CloseMapBank();

// The bank's [WATER] and its 32 sections (the bank must be open).
void Terrain_LoadSections();
void Terrain_FreeSections();
i32 Terrain_GetSectionPalette(i32 section);
const char* Terrain_GetWaterName();
// Every cell's palette field from its section.
void Terrain_SetCellPalettes();
// The transparent-tile bit over every map town's footprint.
void Terrain_MarkTownFootprints();

// Map palettes 128 + k from the bank's [PALETTES] keys, and their release.
void Terrain_LoadMapPalettes(const char* bankPath);
void Terrain_FreeMapPalettes();
void Terrain_AnimateMapPalettes();

// The old map of the current map's size, its tiles, the minimap background,
// the visibility words and the fog masks; the explored bits from the
// old-map switch.
void Terrain_LoadOldMap(const char* oldMapPath);
void Terrain_FreeOldMap();
// The 128 x 128 minimap background (pitch 128) from the old map's cells as
// read from its file: one pixel per cell, per 2 x 2 or per 4 x 4 cells as the
// width is 128, 256 or 512 (other widths get none); nothing is drawn past
// row or column 127.
void Terrain_DrawMiniMapBackground(const u32* oldCells, i32 width, i32 height, u16* image);

// The whole file when it holds at least minimum bytes, else null after the
// box "Pas trouvé <path>" titled "Erreur Fichier".
u8* Terrain_ReadAtLeast(const char* path, u32 minimum);
