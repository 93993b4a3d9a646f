#include "engine/text.h"

u16 TextTargetPitch = 640;

void Text_Free(void*)
{
    // not yet built
}

void Text_DrawTo(FontFile*, const char*, u16*, i32, i32, i32, i32, u16)
{
    // not yet built
}
