// Sound-effect requests of the game: the interface, effect, voice and alert
// sounds by their sample numbers.
#pragma once

#include "platform/systypes.h"

// The front-end's interface sounds, started at once.
void SndEvent_PlaySlideNow();
void SndEvent_PlayMenuClickNow();
void SndEvent_PlayMenuChoiceNow();
void SndEvent_PlayMenuHoverNow();
