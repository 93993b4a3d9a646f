#include "interface/briefing.h"

#include "engine/state.h"
#include "interface/banner.h"
#include "interface/office.h"
#include "interface/pagebar.h"
#include "sea/session.h"

void Briefing_Open()
{
    // not yet built: no pages yet; the handler starts the mission at once
    PageBar_Load();
    MissionResult = 0;
    MenuScreen = Briefing_Handler;
}

void Briefing_Show()
{
    // not yet built
}

void Briefing_Handler()
{
    // not yet built: validates at once
    Briefing_Start();
}

void Briefing_Click()
{
    // not yet built
}

void Briefing_Hover()
{
    // not yet built
}

void Briefing_Start()
{
    Banner_RestoreBackground();
    Office_HideBar();
    Briefing_Close();
    Office_CloseDesk();
    State_Change(STATE_MISSION);
    GameRunning = 1;
}

void Briefing_Close()
{
    // not yet built: the book and the page frame come with the pages
    PageBar_Free();
}

void Briefing_DrawBar()
{
    // not yet built
}
