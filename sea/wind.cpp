#include "sea/wind.h"


void Wind_ClearChangedFlag()
{
    // not yet built
}
