// The old C library's 15-bit pseudo-random generator, seedable.
#pragma once

#include "platform/systypes.h"

void SysRand_Seed(u32 seed);
// Next draw, 0 .. 32767.
i32 SysRand_Next();
enum : i32 { SYS_RAND_MAX = 32767 };
