// Terrain banks, map palettes, the old map and the fog masks.
#pragma once

#include "platform/systypes.h"

enum : u32 { TERRAIN_BANK_PATH_SIZE = 256 };
enum : i32 { OLDMAP_FOG_BORDER = 0x80 };   // OldMapCells: explored, a corner touches fog

// The old chart's byte per map cell (tile number, fog-border bit).
extern u8* OldMapCells;

// The current map bank's file ("%sCRK\%s.INI"), set by the mission start.
extern char TerrainBankFile[TERRAIN_BANK_PATH_SIZE];

void Terrain_ClearPageTable();
// Map palettes 128 + k from the bank's [PALETTES] keys, and their release.
void Terrain_LoadMapPalettes(const char* bankPath);
void Terrain_FreeMapPalettes();
