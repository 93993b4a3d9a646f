#include "sea/world.h"

MapCell* MapGrid = nullptr;
i32 MapWidth = 0;
i32 MapHeight = 0;

void World_DrawCells()
{
    // not yet built
}

void World_DrawFog()
{
    // not yet built
}

void World_WrapPixel(i32*, i32*)
{
    // not yet built
}
