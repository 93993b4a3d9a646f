#include "sea/dock.h"

void Dock_Update(i32)
{
    // not yet built
}
