#include "sea/gull.h"

void Gull_Init()
{
    // not yet built
}

void Gull_UpdateAll()
{
    // not yet built
}

void Gull_Shutdown()
{
    // not yet built
}
