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

i32 DashMode = 0;

void Dash_SetMode(i32)
{
    // not yet built
}

void Dash_RefreshTradePage()
{
    // not yet built
}
