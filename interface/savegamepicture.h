// The desk sketches of the book directory ("ZARAZA%i%i.SAV"): 200 x 96
// pixels of 5-5-5 at the top of a 200 x 150 picture.
#pragma once

#include "platform/systypes.h"

enum : i32 { SKETCH_WIDTH = 200, SKETCH_HEIGHT = 150, SKETCH_FILE_BYTES = 38400 };

// A new registered 200 x 150 buffer (Office_FreePixels); a file that does
// not open leaves it zero after an information box, a short file's rest
// stays zero. Null only when no buffer could be had.
u16* SaveGamePicture_Load(i32 a, i32 b);
