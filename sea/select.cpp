#include "sea/select.h"

void Select_UpdateMarkers()
{
    // not yet built
}
