#include "sea/threat.h"

void Threat_Scan(i32)
{
    // not yet built
}
