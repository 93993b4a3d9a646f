#include "sea/seatex.h"

void SeaTex_Load(const char*, i32)
{
    // not yet built
}

void SeaTex_Free()
{
    // not yet built
}

void SeaTex_Update()
{
    // not yet built
}
