// Town name parchments: above every known town of the map view, its local
// name on a small or a big parchment, drawn straight into the view buffer.
#pragma once

#include "platform/systypes.h"

struct ParchmentPicture {
    u16* pixels;
    i32 width, height;
};
// The small parchment takes names up to this wide.
enum : i32 { PARCHMENT_SMALL_NAME = 96, PARCHMENT_MARGIN = 32, PARCHMENT_LIMIT = 576 };
enum : u16 { PARCHMENT_TEXT_COLOUR = 0x3526 };

extern ParchmentPicture ParchmentSmall;
extern ParchmentPicture ParchmentBig;

// Sea-game enter: both pictures and every map town's name width.
void Parchment_Init();
void Parchment_Free();
// Every town's parchment, once per composed frame.
void Parchment_DrawAll();
// All or nothing: only a parchment wholly inside 32 .. 576 of the view
// buffer is drawn, with its name.
void Parchment_DrawTown(i32 town);
