#include "sea/canball.h"

void Canball_UpdateAll()
{
    // not yet built
}
