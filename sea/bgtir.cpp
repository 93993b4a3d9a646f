#include "sea/bgtir.h"

void Bgtir_UpdateQueue()
{
    // not yet built
}
