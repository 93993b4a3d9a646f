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

void Dash_RefreshSailPage()
{
    // not yet built
}

i32 Dash_SumFleetGold()
{
    // not yet built
    return 0;
}

// not yet built: kept by the dashboard's frame
DashFrameStateRecord DashFrameState = {0};
DashRepeatStateRecord DashRepeat = {};
DashYardStateRecord DashYard = {0, 0, -1, 0, 0, 0, 0};
i32 DashGoods = 1;
DashTradeStateRecord DashTrade = {};
DashHoldStateRecord DashHold = {};
DashTownsListStateRecord DashTownsList = {0, 0, 0, 0, -1};
char* TownsListEntries = nullptr;
DashMarketStateRecord DashMarket = {};
PartnerListRecord PartnerList = {};

void Dash_BlitZone(i32)
{
    // not yet built
}

BoatRecord* Dash_ShowNextBoat()
{
    // not yet built
    return nullptr;
}

BoatRecord* Dash_ShowPreviousBoat()
{
    // not yet built
    return nullptr;
}

i32 Dash_RepeatStep(i32 request)
{
    // not yet built
    return request < 1 ? request : 1;
}

i32 Dash_BuildPartnerList()
{
    // not yet built
    return 0;
}

i32 Dash_GetPartnerCount()
{
    // not yet built
    return 0;
}

i32 Dash_PartnerAt(i32)
{
    // not yet built
    return -1;
}

i32 Dash_FirstPartner(i32)
{
    // not yet built
    return -1;
}

i32 Dash_NextPartner(i32, i32)
{
    // not yet built
    return -1;
}

i32 Dash_PrevPartner(i32, i32)
{
    // not yet built
    return -1;
}
