#include "campaign/names.h"

void Names_RandomName(i32, char* out)
{
    // not yet built: an empty name
    if (out)
        out[0] = '\0';
}
