#include "interface/minimap.h"

MiniMapStateRecord MiniMapState = {nullptr, 0, 34, 414, nullptr, nullptr};

void MiniMap_Init()
{
    // not yet built
}

void MiniMap_Free()
{
    // not yet built
}

i32 MiniMap_HitTest()
{
    // not yet built
    return -1;
}

void MiniMap_DrawRect(i32, i32, i32, i32)
{
    // not yet built
}

void MiniMap_OrderToPoint()
{
    // not yet built
}

void MiniMap_CentreView()
{
    // not yet built
}

void MiniMap_ToggleMode()
{
    // not yet built
}
