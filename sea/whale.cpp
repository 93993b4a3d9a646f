#include "sea/whale.h"

void Whale_Init()
{
    // not yet built
}

void Whale_UpdateAll()
{
    // not yet built
}

void Whale_Shutdown()
{
    // not yet built
}
