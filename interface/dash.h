// The dashboard: the right-hand panel with its buttons and pages.
#pragma once

#include "engine/tga.h"
#include "platform/systypes.h"

// "IntF.TGA", the edge picture the world frame draws at the view's right
// edge; no pixels until the dashboard is set up.
extern TgaImage DashEdgePicture;
void Dash_Init();
void Dash_Free();
// The mouse moved over the panel: its buttons' hover pictures.
void Dash_OnMouseMove();

struct BoatRecord;

// Gauges 1, 2, 4, 5 and 6: what a hit changes.
enum : u32 { DASH_DAMAGE_GAUGES = 0x76 };
// Page 1 shows that boat: the boat page is redrawn.
void Dash_RefreshBoatPage(const BoatRecord* boat);
// The gauges of the mask's bits, when the boat is the dashboard's current one.
void Dash_RefreshBoatGauges(const BoatRecord* boat, u32 gauges);

// The page the dashboard shows.
extern i32 DashMode;
void Dash_SetMode(i32 mode);
// The trade page's figures computed again.
void Dash_RefreshTradePage();
