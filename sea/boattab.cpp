#include "sea/boattab.h"

// not yet built: nothing creates boats yet
BoatRecord BoatTable[BOAT_SLOTS];
i32 BoatListHead[BOAT_NATIONS + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
