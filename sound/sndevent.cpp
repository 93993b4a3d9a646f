#include "sound/sndevent.h"

void SndEvent_PlaySlideNow()
{
    // not yet built
}

void SndEvent_PlayMenuClickNow()
{
    // not yet built
}

void SndEvent_PlayMenuChoiceNow()
{
    // not yet built
}

void SndEvent_PlayMenuHoverNow()
{
    // not yet built
}
