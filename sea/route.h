// Roads: lists of points (positions or towns) that scenario boats follow.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

// The position of point i of the road (a town point: a harbour point).
void Route_PointPosition(i32 road, i32 i, i32* x, i32* y);
// The point nearest to the boat, or -1.
i32 Route_NearestPoint(i32 road, const BoatRecord* boat);
// Steps the boat's current FOLLOWROAD order to its next point: 1 with its
// position in (x, y), 0 when the road has ended (status -9).
i32 Route_StepFollower(i32 road, BoatRecord* boat, i32* x, i32* y);
// Points of the road (0 for none).
i32 Route_PointCount(i32 road);
// The town of point i, or -1 when it is not a town point.
i32 Route_PointTown(i32 road, i32 i);
