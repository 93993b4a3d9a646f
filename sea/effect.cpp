#include "sea/effect.h"

void Effect_UpdateAll()
{
    // not yet built
}

void Effect_Kill(i32)
{
    // not yet built
}

i32 Effect_CreateSimple(DisplayEntry*, i32, i32, i32, AnmFrame*, const u16*, i32)
{
    // not yet built
    return -1;
}

void Effect_Init()
{
    // not yet built
}

void Effect_Shutdown()
{
    // not yet built
}

i32 Effect_Create(DisplayEntry*, i32, SpritePos*, i32* outIndex, i32, i32, AnmFrame*, const u16*, i32,
                  i32, i32, i32*, i32)
{
    // not yet built
    if (outIndex)
        *outIndex = -1;
    return -1;
}

i32 Effect_CreateKind(DisplayEntry*, i32, SpritePos*, i32* outIndex, i32, i32, i32, i32, i32, i32)
{
    // not yet built
    if (outIndex)
        *outIndex = -1;
    return -1;
}

AnmFrame* Effect_WorkerAnim(i32)
{
    // not yet built
    return nullptr;
}
