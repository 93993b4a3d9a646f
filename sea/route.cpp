#include "sea/route.h"

void Route_PointPosition(i32, i32, i32* x, i32* y)
{
    // not yet built
    *x = 0;
    *y = 0;
}

i32 Route_NearestPoint(i32, const BoatRecord*)
{
    // not yet built
    return -1;
}

i32 Route_StepFollower(i32, BoatRecord*, i32*, i32*)
{
    // not yet built
    return 0;
}

i32 Route_PointCount(i32)
{
    // not yet built
    return 0;
}

i32 Route_PointTown(i32, i32)
{
    // not yet built
    return -1;
}
