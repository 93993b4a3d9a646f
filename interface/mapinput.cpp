#include "interface/mapinput.h"

#include "engine/app.h"
#include "engine/blit.h"
#include "engine/cursor.h"
#include "engine/state.h"
#include "interface/office.h"
#include "sea/session.h"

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
    Cursor_Init();
    // not yet built: the rest of the map input's set-up
}

void MapInput_Shutdown()
{
    Cursor_Exit();
    // not yet built: the rest of the map input's release
}

void MapInput_InitHoverTests()
{
    Cursor_ResetHoverCache();
    HoverPickId = 0;
}

void MapInput_Update()
{
    // not yet built
}

void MapInput_OpenGameMenu()
{
    GameRunning = 1;
    State_RunNested(STATE_OFFICE);
    if (!LeaveMission && WindowActive)
        Blit_PresentPanel();
}

void MapInput_InitClickHandlers()
{
    // not yet built
}
