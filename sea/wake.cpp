#include "sea/wake.h"

void Wake_EmitAll()
{
    // not yet built
}
