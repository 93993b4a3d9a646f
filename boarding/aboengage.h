// Boarding engagements at sea and their automatic resolution.
#pragma once

#include "platform/systypes.h"

void AboEngage_LoadTables();
// The engagements and their panels, once per composed sea frame.
void AboEngage_Update();
// The index of the drawn panel under the mouse, or -1.
i32 AboEngage_PanelAtMouse();
i32 AboEngage_WaitScreenKind();
i32 AboEngage_PlayerInvolved();
extern i32 BoardingStartFlag;

// The boat held in its boarding: BOARDING behaviour with a long wait.
void AboEngage_HoldBoat(i32 slot);

// The boat grapples the other: opens or joins a boarding engagement.
void AboEngage_BoatBoardsBoat(i32 slot, i32 other);

// Clicks on an engagement panel: left, and right (to the town).
void AboEngage_OnMarkerClick();
void AboEngage_CentreOnTown();

// Every engagement free (mission start and end).
void AboEngage_ResetAll();

// Reads of engagement e (0-based): above 0 while it is being resolved; its
// town, -1 for boats against boats; the nation of side 0 or 1.
i32 AboEngage_IsResolving(i32 e);
i32 AboEngage_TownOf(i32 e);
i32 AboEngage_SideNation(i32 e, i32 side);
