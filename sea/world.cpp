#include "sea/world.h"

#include "sea/view.h"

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

void World_CenterView(i32 x, i32 y)
{
    // not yet built: a plain centring on the cell until the view lands
    ViewState.scrollX = (x - 300) >> 5;
    ViewState.scrollY = (y - 300) >> 5;
    ViewState.offsetX = 0;
    ViewState.offsetY = 0;
}
