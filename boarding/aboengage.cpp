#include "boarding/aboengage.h"

void AboEngage_LoadTables()
{
    // not yet built
}
