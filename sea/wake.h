// Wakes: short foam trails left behind the moving boats.
#pragma once

#include "platform/systypes.h"

struct AnmFrame;

enum : i32 { WAKE_SEQUENCES = 16, WAKE_PLANE = 1, WAKE_PALETTE = 27, WAKE_DEFAULT_SETTING = 999 };
// Below this speed factor a boat leaves the first, smallest foam frame.
enum : i32 { WAKE_FAST_FACTOR = 7 };

struct WakeSettings {
    i32 frequency;   // a boat emits when (serial + frame) is a multiple of it
    i32 modulo;      // the frame mask of the wake effects
};
extern WakeSettings WakeConfig;

// New wakes behind the moving boats, every drawn frame.
void Wake_EmitAll();

// Mission start and end.
void Wake_Init();
void Wake_Free();

// The frame n steps after the first frame of the heading's sequence (n below
// 1: the first; a short sequence stops at its last frame); null without wakes.
AnmFrame* Wake_SequenceFrame(i32 heading, i32 n);

// Sets the wake frames from an animation already loaded (the tests' and the
// loader's one road): 16 sequences of frames / 16 frames, or none when the
// animation has fewer than 16. Wake_Free frees it.
void Wake_UseAnimation(AnmFrame* frames);
