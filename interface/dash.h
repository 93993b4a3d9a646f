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

// The page shown (0: none).
extern i32 DashMode;
void Dash_SetMode(i32 mode);
void Dash_SetSiteButtons(i32 placeKind, i32 placeIndex);
// The mouse over the panel, from the map input.
void Dash_OnPress();
void Dash_OnHeld();
void Dash_OnRelease();
// 1 when a button took the right click.
i32 Dash_OnRightClick();
void Dash_UpdateTooltip();
i32 Dash_IsButtonHeld();
void Dash_RepeatClear();
// Returns the newly shown boat.
BoatRecord* Dash_SetShownBoat(i32 index);
void Dash_ShowBoatPage();
i32 Dash_SiteModeAvailable(BoatRecord* boat);
void Dash_DrawGold(i32 amount);
// The trade page's figures computed again.
void Dash_RefreshTradePage();
// The sail page's settings drawn again.
void Dash_RefreshSailPage();

// The gold of the player's boats in no armada.
i32 Dash_SumFleetGold();

// The dashboard's and its pages' words after DashMode as a saved game keeps
// them (684 bytes: the previous mode, the page records, the trade rows, the
// partner count and list).
void Dash_PackPages(u8* out);
void Dash_UnpackPages(const u8* in);
