#include "sea/select.h"

#include "campaign/mission.h"
#include "sea/boattab.h"

SelectionListRecord SelectionList = {};

void Select_UpdateMarkers()
{
    // not yet built
}

void Select_Clear()
{
    // not yet built
}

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

i32 Select_IsSelected(const BoatRecord*)
{
    // not yet built
    return 0;
}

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
