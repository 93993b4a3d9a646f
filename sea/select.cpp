#include "sea/select.h"

#include "campaign/mission.h"
#include "engine/cursor.h"
#include "sea/boattab.h"

SelectionListRecord SelectionList = {};

void Select_UpdateMarkers()
{
    // not yet built
}

static i32 IndexInSelection(const BoatRecord* boat)
{
    for (i32 i = 0; i < SelectionList.count; ++i)
        if (SelectionList.boats[i] == boat)
            return i;
    return -1;
}

// Only a boat shown to the player, once, and never past the list's end.
void Select_Add(BoatRecord* boat)
{
    if (!boat || !boat->shown || IndexInSelection(boat) >= 0 || SelectionList.count >= SELECTION_SIZE)
        return;
    SelectionList.boats[SelectionList.count++] = boat;
    Select_AddMarker(boat);
    // not yet built: the dashboard's shown boat, boat page and site buttons
}

i32 Select_Remove(BoatRecord* boat)
{
    i32 at = IndexInSelection(boat);
    if (at < 0)
        return 0;
    Select_RemoveMarker(boat);
    for (i32 i = at; i + 1 < SelectionList.count; ++i)
        SelectionList.boats[i] = SelectionList.boats[i + 1];
    SelectionList.boats[--SelectionList.count] = nullptr;
    if (SelectionList.current >= SelectionList.count || SelectionList.current > at)
        SelectionList.current = SelectionList.current > 0 ? SelectionList.current - 1 : 0;
    if (SelectionList.count == 0)
        Cursor_Set(CURSOR_SELECT);
    // not yet built: the dashboard's pages and site buttons
    return 1;
}

void Select_Clear()
{
    for (i32 i = 0; i < SelectionList.count; ++i) {
        Select_RemoveMarker(SelectionList.boats[i]);
        SelectionList.boats[i] = nullptr;
    }
    SelectionList.count = 0;
    SelectionList.current = 0;
}

void Select_Only(BoatRecord* boat)
{
    if (!boat || !boat->shown)
        return;
    Select_Clear();
    Select_Add(boat);
}

i32 Select_IsSingle() { return SelectionList.count == 1; }

void Select_ShowSeenMarkers()
{
    // not yet built
}

void Select_HideSeenMarkers()
{
    // not yet built
}

void Select_AddSeenMarker(BoatRecord*)
{
    // not yet built
}

void Select_RemoveMarker(BoatRecord*)
{
    // not yet built
}

void Select_LoadCursors()
{
    // not yet built
}

void Select_FreeCursors()
{
    // not yet built
}

void Select_ForgetBoat(i32)
{
    // not yet built
}

void Select_AddMarker(BoatRecord*)
{
    // not yet built
}

i32 Select_IsSelected(const BoatRecord* boat) { return IndexInSelection(boat) >= 0; }

AnmFrame* Select_ObjectiveMarkerFrame()
{
    // not yet built
    return nullptr;
}

i32 Select_Any() { return SelectionList.count > 0; }

i32 Select_CurrentSeenByPlayer()
{
    if (SelectionList.count <= 0)
        return 0;
    i32 current = SelectionList.current;
    if (current < 0 || current >= SelectionList.count || !SelectionList.boats[current])
        return 0;
    return (SelectionList.boats[current]->sightingMask >> PlayerNation) & 1;
}

void Select_ClearGroups()
{
    // not yet built
}
