/*
 * Holds the shared view position and follow mode; View_ClearScroll resets the position.
 */
#include "engine/view.h"

ViewStateRecord ViewState = {};
i32 FollowMode = 0;

void View_ClearScroll()
{
    ViewState.scrollX = ViewState.scrollY = 0;
    ViewState.offsetX = ViewState.offsetY = 0;
}
