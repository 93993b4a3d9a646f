#include "interface/alert.h"

void Alert_UpdateAll()
{
    // not yet built
}
