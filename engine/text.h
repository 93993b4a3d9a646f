// Text drawing with the bitmap fonts.
#pragma once

#include "platform/systypes.h"

struct FontFile;

// Pixels per row of the buffer text is drawn into.
extern u16 TextTargetPitch;

// Frees a text box or a font file.
void Text_Free(void* block);
// Sets colour, pitch and buffer, spacing 0, then draws; flag has no effect.
void Text_DrawTo(FontFile* font, const char* text, u16* buffer, i32 x, i32 y, i32 pitch,
                 i32 flag, u16 colour);
