// The old C library's 15-bit pseudo-random generator, seedable.
#pragma once

#include "platform/systypes.h"

void SysRand_Seed(u32 seed);
// The generator's whole state, kept by saved games so a loaded game draws
// what the saved one would have drawn next.
u32 SysRand_State();
void SysRand_SetState(u32 state);
// Next draw, 0 .. 32767.
i32 SysRand_Next();
enum : i32 { SYS_RAND_MAX = 32767 };
