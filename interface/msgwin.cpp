#include "interface/msgwin.h"

void MsgWin_Draw()
{
    // not yet built
}

i32 MsgWin_HitTest()
{
    // not yet built
    return -1;
}

void MsgWin_DrawCounters()
{
    // not yet built
}

void MsgWin_LoadSprites()
{
    // not yet built
}

void MsgWin_FreeSprites()
{
    // not yet built
}

void MsgWin_SetStatus(const char*, i32)
{
    // not yet built
}

void MsgWin_SetStatusf(i32, const char*, i32)
{
    // not yet built
}

void MsgWin_ShowNow(const char*)
{
    // not yet built
}

i32 MsgWin_ShowNowOpen()
{
    // not yet built
    return 0;
}

// not yet built: kept by the message windows
i32 MsgWinObjectiveToggle = 0;

void MsgWin_OpenObjectives()
{
    // not yet built
}

void MsgWin_Close()
{
    // not yet built
}

void MsgWin_OnClick()
{
    // not yet built
}

void MsgWin_HideTooltip()
{
    // not yet built
}

void MsgWin_ToggleTooltips()
{
    // not yet built
}

void MsgWin_TestObjectiveMessage()
{
    // not yet built
}

void MsgWin_TestNext()
{
    // not yet built
}

void MsgWin_TestPrev()
{
    // not yet built
}

void MsgWin_Reset()
{
    // not yet built
}

void MsgWin_PackQueues(u8*, u8*)
{
    // not yet built
}

void MsgWin_UnpackQueues(const u8*, const u8*)
{
    // not yet built
}
