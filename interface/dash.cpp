#include "interface/dash.h"

// not yet built: loaded by the dashboard's set-up
TgaImage DashEdgePicture = {};

void Dash_Init()
{
    // not yet built
}

void Dash_Free()
{
    // not yet built
}

void Dash_RefreshBoatPage(const BoatRecord*)
{
    // not yet built
}

void Dash_RefreshBoatGauges(const BoatRecord*, u32)
{
    // not yet built
}

void Dash_OnMouseMove()
{
    // not yet built
}

// not yet built: kept by the pages
i32 DashMode = 0;

void Dash_SetMode(i32)
{
    // not yet built
}

void Dash_SetSiteButtons(i32, i32)
{
    // not yet built
}

void Dash_OnPress()
{
    // not yet built
}

void Dash_OnHeld()
{
    // not yet built
}

void Dash_OnRelease()
{
    // not yet built
}

i32 Dash_OnRightClick()
{
    // not yet built
    return 0;
}

void Dash_UpdateTooltip()
{
    // not yet built
}

i32 Dash_IsButtonHeld()
{
    // not yet built
    return 0;
}

void Dash_RepeatClear()
{
    // not yet built
}

BoatRecord* Dash_SetShownBoat(i32)
{
    // not yet built
    return nullptr;
}

void Dash_ShowBoatPage()
{
    // not yet built
}

i32 Dash_SiteModeAvailable(BoatRecord*)
{
    // not yet built
    return 0;
}

void Dash_DrawGold(i32)
{
    // not yet built
}

void Dash_RefreshTradePage()
{
    // not yet built
}

void Dash_RefreshSailPage()
{
    // not yet built
}

i32 Dash_SumFleetGold()
{
    // not yet built
    return 0;
}

void Dash_PackPages(u8*)
{
    // not yet built
}

void Dash_UnpackPages(const u8*)
{
    // not yet built
}
