#include "sound/sndevent.h"


void SndEvent_PlayAlert(i32, i32, i32, i32, i32, i32)
{
    // not yet built
}
