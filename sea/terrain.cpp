#include "sea/terrain.h"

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
