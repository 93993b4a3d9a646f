#include "campaign/reput.h"


void Reput_RecordHostileAct(i32, i32, i32, i32)
{
    // not yet built
}
