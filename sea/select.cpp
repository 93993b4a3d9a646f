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
