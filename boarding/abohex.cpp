#include "boarding/abohex.h"

i32 BattleCameraX = 0;
i32 BattleCameraY = 0;

void AboHex_CellToPixel(i32, i32, i32* x, i32* y)
{
    // not yet built
    *x = 0;
    *y = 0;
}
