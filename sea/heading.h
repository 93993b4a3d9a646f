// The sixteen headings boats steer by: 0 = north (toward negative y),
// clockwise in steps of 22.5 degrees.
#pragma once

#include "engine/util.h"
#include "platform/systypes.h"

// Vector2, HEADING_COUNT, HEADING_SLOTS and HeadingTable are declared with
// the engine's tables (Util_BuildTables repeats the vectors); this module
// holds the vectors.

// 0..15 from a vector; (0, 0) counts as north.
i32 Heading_FromVector(Vector2 v);
void Heading_TableVector(i32 h, Vector2* out);
void Heading_UnitVector(i32 h, Vector2* out);
// The unit vector from one point to another; two equal points give north.
void Vector_UnitTo(Vector2 from, Vector2 to, Vector2* out);
void Heading_PointAt(Vector2 p, i32 h, float d, Vector2* out);
// The signed turn from heading a to heading b, -8..7.
i32 Heading_Diff(i32 a, i32 b);

struct BoatRecord;
// How far off the boat's course the other boat lies, 0 to 8 sixteenths: the
// course is its direction vector's, which leads the heading in a turn.
i32 Heading_BearingDiff(const BoatRecord* boat, const BoatRecord* other);
// 1 when that is at most n.
i32 Heading_BearingWithin(const BoatRecord* boat, const BoatRecord* other, i32 n);

i32 Nav_DistSqClamped(Vector2 a, Vector2 b);
float Nav_DistSq(Vector2 a, Vector2 b);
i32 Nav_Dist(Vector2 a, Vector2 b);
i32 Vector_Length(Vector2 v);
i32 Vector_Manhattan(Vector2 a, Vector2 b);
