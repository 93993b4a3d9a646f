#include "boarding/aboinput.h"

void AboInput_LoadCursors()
{
    // not yet built
}

void AboInput_FreeCursors()
{
    // not yet built
}

void AboInput_CreateCursorSprite()
{
    // not yet built
}

void AboInput_UpdateDrag()
{
    // not yet built
}

i32 AboInput_HandleMouse(u32)
{
    // not yet built
    return 0;
}

void AboInput_UpdateCursor()
{
    // not yet built
}

void AboInput_LoadMoveMarker()
{
    // not yet built
}

void AboInput_FreeMoveMarker()
{
    // not yet built
}

void AboInput_StepMoveMarker()
{
    // not yet built
}
