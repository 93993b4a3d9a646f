#include "interface/mapinput.h"

MapInputStateRecord MapInputState = {};

i32 MapInput_IsDragging()
{
    // not yet built
    return 0;
}

void MapInput_DrawDragBox(i32, i32, i32, i32, i32)
{
    // not yet built
}

void MapInput_Init()
{
    // not yet built
}

void MapInput_Shutdown()
{
    // not yet built
}

void MapInput_Update()
{
    // not yet built
}
