#include "sea/reload.h"

void Reload_UpdateAll()
{
    // not yet built
}
