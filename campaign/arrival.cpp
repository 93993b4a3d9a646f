#include "campaign/arrival.h"

void Arrival_AtTown(BoatRecord*)
{
    // not yet built
}
