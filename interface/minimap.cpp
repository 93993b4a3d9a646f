#include "interface/minimap.h"

MiniMapStateRecord MiniMapState = {nullptr, 0, 34, 414, nullptr, nullptr};

i32 MiniMap_HitTest()
{
    // not yet built
    return -1;
}
