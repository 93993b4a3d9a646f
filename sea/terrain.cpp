#include "sea/terrain.h"

u8* OldMapCells = nullptr;

char TerrainBankFile[TERRAIN_BANK_PATH_SIZE] = "";

void Terrain_ClearPageTable()
{
    // not yet built
}

void Terrain_LoadMapPalettes(const char*)
{
    // not yet built
}

void Terrain_FreeMapPalettes()
{
    // not yet built
}
