/*
 * Builds rectangles with sorted, inclusive bounds and tests points against them, reporting a null
 * region or a zero-width or zero-height rectangle.
 */
#include "engine/region.h"

#include "engine/err.h"

int Region_Make(Region* region, i32 x1, i32 y1, i32 x2, i32 y2)
{
    if (!region || x1 == x2 || y1 == y2) {
        Err_Report(ERR_REGION, ERR_HERE);
        return 0;
    }
    region->xmin = x1 < x2 ? x1 : x2;
    region->xmax = x1 < x2 ? x2 : x1;
    region->ymin = y1 < y2 ? y1 : y2;
    region->ymax = y1 < y2 ? y2 : y1;
    return 1;
}

int Region_Contains(i32 x, i32 y, const Region* region)
{
    if (!region) {
        Err_Report(ERR_REGION, ERR_HERE);
        return 0;
    }
    // Both edges count as inside: bounds 0..10 contain x = 10.
    return x >= region->xmin && x <= region->xmax && y >= region->ymin && y <= region->ymax;
}
