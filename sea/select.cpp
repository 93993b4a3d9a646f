#include "sea/select.h"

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
