#include "interface/parchment.h"

void Parchment_DrawAll()
{
    // not yet built
}
