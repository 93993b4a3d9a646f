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

// A boat docked at a town that is not its nation's assaults it.
void AboEngage_BoatAssaultsTown(i32 slot);
// 1 when the boat joined (or was refused for lack of room) an assault of
// its town that its nation takes part in, 0 when none runs.
i32 AboEngage_JoinTownAssault(i32 slot);
// The assault of the boat's town, -1 none, -2 when its nation is neither side.
i32 AboEngage_FindTownAssault(i32 slot);
// 1 when the boat was selected and is no more.
i32 AboEngage_DeselectBoat(i32 slot);
