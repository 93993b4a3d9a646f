#include "boarding/aboinput.h"

i32 CursorKind = 0;
AnmFrame* CursorAnims[CURSOR_KINDS] = {};
AnmFrame* SelectionMarkerAnim = nullptr;
AnmFrame* EnemyMarkerAnim = nullptr;
const u16* MarkerPalette = nullptr;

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

void AboInput_FreeCursorSprite()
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

i32 AboInput_FighterAt(i32, i32, i32)
{
    // not yet built
    return -1;
}

void AboInput_UpdateCursor()
{
    // not yet built
}

void AboInput_UpdateCursorInBox(const AboMsgRecord*)
{
    // not yet built
}

void AboInput_LeftDown(i32, i32)
{
    // not yet built
}

void AboInput_LeftUp(i32, i32)
{
    // not yet built
}

void AboInput_RightDown()
{
    // not yet built
}

void AboInput_DoubleClick(i32, i32)
{
    // not yet built
}

void AboInput_SelectRect(i32, i32, i32, i32)
{
    // not yet built
}

void AboInput_SelectKindInRect(i32, i32, i32, i32, i32)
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

void AboInput_ShowMoveMarker(i32, i32)
{
    // not yet built
}

void AboInput_StepMoveMarker()
{
    // not yet built
}
