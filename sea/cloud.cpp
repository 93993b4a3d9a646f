#include "sea/cloud.h"

void Cloud_Init()
{
    // not yet built
}

void Cloud_UpdateAll()
{
    // not yet built
}

void Cloud_Shutdown()
{
    // not yet built
}

void Cloud_CreateAll()
{
    // not yet built
}

void Cloud_RemoveAll()
{
    // not yet built
}
