/*
 * Converts between vectors and the sixteen compass headings using a table of near-unit vectors. It
 * also gives the turn between two headings, a boat's bearing to another boat, and plain distances
 * between points. Headings are masked with & 15 wherever they index the table, so any integer
 * wraps onto 0 to 15.
 */
#include "sea/heading.h"

// (sin(k x 22.5 degrees), -cos(k x 22.5 degrees)) to four decimals.
Vector2 HeadingTable[HEADING_SLOTS] = {
    {0.0f, -1.0f},        {0.3827f, -0.9239f},  {0.7071f, -0.7071f},  {0.9239f, -0.3827f},
    {1.0f, 0.0f},         {0.9239f, 0.3827f},   {0.7071f, 0.7071f},   {0.3827f, 0.9239f},
    {0.0f, 1.0f},         {-0.3827f, 0.9239f},  {-0.7071f, 0.7071f},  {-0.9239f, 0.3827f},
    {-1.0f, 0.0f},        {-0.9239f, -0.3827f}, {-0.7071f, -0.7071f}, {-0.3827f, -0.9239f},
};

#include <cmath>

#include "sea/boattab.h"

i32 Heading_FromVector(Vector2 v)
{
    // A near-vertical vector is decided by the sign of y alone, which also keeps the division
    // below from dividing by zero.
    if (std::fabs(v.x) < 0.0001f)
        return v.y < 0 ? 0 : 8;
    // Tangents of the odd multiples of 11.25 degrees: the sector borders.
    static const float Borders[8] = {-5.02734f, -1.49661f, -0.66818f, -0.19891f,
                                     0.19891f,  0.66818f,  1.49661f,  5.02734f};
    // The slope y / x is placed among the borders for the right half of the circle, where sector 0
    // is north, 4 is east and 8 is south. For (1, -1) the slope -1 lies between -1.49661 and
    // -0.66818, giving heading 2.
    float t = v.y / v.x;
    i32 sector = 8;
    for (i32 i = 0; i < 8; ++i)
        if (t < Borders[i]) {
            sector = i;
            break;
        }
    if (v.x >= 0)
        return sector;
    // For x < 0 the same slope points the opposite way, so the sector is turned by eight: (-1, 1)
    // also has slope -1 and gives 10.
    return (sector + 8) & 15;
}

void Heading_TableVector(i32 h, Vector2* out) { *out = HeadingTable[h & 15]; }

void Heading_UnitVector(i32 h, Vector2* out)
{
    Vector2 v = HeadingTable[h & 15];
    // The table's four-decimal entries are only near unit length, so they are rescaled.
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    *out = len < 0.0001f ? v : Vector2{v.x / len, v.y / len};
}

void Vector_UnitTo(Vector2 from, Vector2 to, Vector2* out)
{
    float dx = to.x - from.x, dy = to.y - from.y;
    // A difference along one axis only snaps to an exact axis vector; no dx with a zero or
    // negative dy gives north.
    if (std::fabs(dx) < 0.0001f) {
        *out = dy <= 0 ? Vector2{0, -1} : Vector2{0, 1};
        return;
    }
    if (std::fabs(dy) < 0.0001f) {
        *out = dx < 0 ? Vector2{-1, 0} : Vector2{1, 0};
        return;
    }
    float len = std::sqrt(dx * dx + dy * dy);
    *out = len < 0.0001f ? Vector2{0, 0} : Vector2{dx / len, dy / len};
}

void Heading_PointAt(Vector2 p, i32 h, float d, Vector2* out)
{
    Vector2 u;
    Heading_UnitVector(h, &u);
    *out = {p.x + d * u.x, p.y + d * u.y};
}

// b - a brought into -8 .. 8: a heading dead astern keeps +8 (and -8 the
// other way round), so the side it is taken on does not flip.
i32 Heading_Diff(i32 a, i32 b)
{
    i32 d = (b & 15) - (a & 15);
    // For example, from 2 to 15 the raw difference 13 becomes -3, a turn of three steps
    // anticlockwise.
    if (d < -8)
        return d + 16;
    return d > 8 ? d - 16 : d;
}

i32 Heading_BearingDiff(const BoatRecord* boat, const BoatRecord* other)
{
    Vector2 to = {other->position.x - boat->position.x, other->position.y - boat->position.y};
    // Both the course and the line to the other boat are turned into headings, so the result comes
    // in whole sixteenths, and its sign is then dropped.
    i32 d = Heading_Diff(Heading_FromVector(boat->direction), Heading_FromVector(to));
    return d < 0 ? -d : d;
}

i32 Heading_BearingWithin(const BoatRecord* boat, const BoatRecord* other, i32 n)
{
    return Heading_BearingDiff(boat, other) <= n;
}

float Nav_DistSq(Vector2 a, Vector2 b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

i32 Nav_DistSqClamped(Vector2 a, Vector2 b)
{
    double d = Nav_DistSq(a, b);
    // A squared distance of 2^31 or more would overflow the i32, so it is held at the largest i32.
    return d >= 2147483648.0 ? 0x7fffffff : static_cast<i32>(d);
}

// The root is truncated: a distance of 4.9 gives 4.
i32 Nav_Dist(Vector2 a, Vector2 b) { return static_cast<i32>(std::sqrt(Nav_DistSq(a, b))); }

i32 Vector_Length(Vector2 v) { return static_cast<i32>(std::sqrt(v.x * v.x + v.y * v.y)); }

i32 Vector_Manhattan(Vector2 a, Vector2 b)
{
    return static_cast<i32>(std::fabs(b.x - a.x) + std::fabs(b.y - a.y));
}
