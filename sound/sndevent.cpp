#include "sound/sndevent.h"

void SndEvent_PlayEffect(i32, i32, i32)
{
    // not yet built
}

void SndEvent_PlayVoice(i32, i32, i32)
{
    // not yet built
}
