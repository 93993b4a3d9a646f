// Selection, groups and their markers.
#pragma once

#include "platform/systypes.h"

struct AnmFrame;
struct BoatRecord;

enum : i32 { SELECTION_SIZE = 64 };

// The selected boats in selection order; current is the one the dashboard
// shows.
struct SelectionListRecord {
    BoatRecord* boats[SELECTION_SIZE];
    i32 count;
    i32 current;
};

extern SelectionListRecord SelectionList;

// The selection and group markers, once per composed frame.
void Select_UpdateMarkers();
void Select_Clear();
void Select_Add(BoatRecord* boat);
// 1 when the boat was selected.
i32 Select_Remove(BoatRecord* boat);
void Select_Only(BoatRecord* boat);
i32 Select_IsSingle();
void Select_ShowSeenMarkers();
void Select_HideSeenMarkers();
void Select_AddSeenMarker(BoatRecord* boat);
void Select_RemoveMarker(BoatRecord* boat);

void Select_LoadCursors();
void Select_FreeCursors();
// A boat of the player's nation leaves the selection and its groups.
void Select_ForgetBoat(i32 slot);
void Select_AddMarker(BoatRecord* boat);
i32 Select_IsSelected(const BoatRecord* boat);
// The frame of the objective marker on plane 12, or null.
AnmFrame* Select_ObjectiveMarkerFrame();
// 0 with an empty list, else whether the player's nation sees the current boat.
i32 Select_CurrentSeenByPlayer();
i32 Select_Any();

// New game: the ten stored groups emptied.
void Select_ClearGroups();
