// Selection, groups and their markers.
#pragma once

#include "platform/systypes.h"

// The selection and group markers, once per composed frame.
void Select_UpdateMarkers();

struct AnmFrame;
struct BoatRecord;

void Select_LoadCursors();
void Select_FreeCursors();
// A boat of the player's nation leaves the selection and its groups.
void Select_ForgetBoat(i32 slot);
void Select_AddMarker(BoatRecord* boat);
i32 Select_IsSelected(const BoatRecord* boat);
// The frame of the objective marker on plane 12, or null.
AnmFrame* Select_ObjectiveMarkerFrame();
