#include "sea/world.h"

#include "engine/psliste.h"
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

// One axis of the centring: the scroll cell stops at its two limits, where
// the offset shows the last cell whole.
static void CentreAxis(i32 position, i32 size, i32* scroll, i32* offset)
{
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
    if (followed && (followed->x != x || followed->y != y))
        View_ToggleFollow();
    CentreAxis(x, MapWidth, &ViewState.scrollX, &ViewState.offsetX);
    CentreAxis(y, MapHeight, &ViewState.scrollY, &ViewState.offsetY);
}
