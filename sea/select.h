// Selection, groups and their markers.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

enum : i32 { SELECTION_SIZE = 64 };

// The selected boats in selection order; current is the one the dashboard
// shows.
struct SelectionListRecord {
    BoatRecord* boats[SELECTION_SIZE];
    i32 count;
    i32 current;
};

// not yet built: the selection fills it
extern SelectionListRecord SelectionList;

// The selection and group markers, once per composed frame.
void Select_UpdateMarkers();
void Select_Clear();
void Select_ShowSeenMarkers();
void Select_HideSeenMarkers();
void Select_AddSeenMarker(BoatRecord* boat);
void Select_RemoveMarker(BoatRecord* boat);
