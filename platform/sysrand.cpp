#include "platform/sysrand.h"

#include "platform/backend.h"

// The classic C library generator: the game's random sequences depend on
// exactly this recurrence, so the host's rand is never used.
static u32 RandState = 1;

void SysRand_Seed(u32 seed)
{
    RandState = seed;
}

u32 SysRand_State() { return RandState; }

void SysRand_SetState(u32 state) { RandState = state; }

i32 SysRand_Next()
{
    RandState = RandState * 214013u + 2531011u;
    return static_cast<i32>((RandState >> 16) & 0x7FFF);
}

void SysRand_ResetState()
{
    RandState = 1;
}
