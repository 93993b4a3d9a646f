// The world map: the grid of 32-bit cells of the current map, coordinates,
// and its drawing into the view buffer.
#pragma once

#include "platform/systypes.h"

typedef u32 MapCell;

enum : u32 { CELL_EXPLORED = 0x80000000u };

// The cells of the current map, row by row; null while no map is loaded.
extern MapCell* MapGrid;
extern i32 MapWidth;    // cells
extern i32 MapHeight;

// First map pass (sea and land cells) and second (the fog of war on top).
void World_DrawCells();
void World_DrawFog();
// Brings a pixel position into the map.
void World_WrapPixel(i32* x, i32* y);

// Centres the view on map pixel (x, y); following stops unless it is the
// followed boat's own position.
void World_CenterView(i32 x, i32 y);
