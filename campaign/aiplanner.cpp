#include "campaign/aiplanner.h"

void AiPlanner_Run(i32)
{
    // not yet built
}
