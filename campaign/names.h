// The per-nation name lists new boats draw their names from.
#pragma once

#include "platform/systypes.h"

enum : i32 { NAMES_MAX_COUNT = 99, NAMES_NAME_LENGTH = 14 };

// The list file of the nation (outside 0 .. 10: the first list), relative
// to the data directory.
const char* Names_ListFile(i32 nation);
// A name for a new boat of the nation; out holds a boat name (15 bytes).
// A name other boats already begin with gets " N" appended, N one more than
// their number, when it is shorter than 12 characters. No list, or a list
// without names, gives an empty name and a report.
void Names_RandomName(i32 nation, char* out);
// The draw from a list file's text already read (and restored), for the
// loader and the fuzz entry: 0 and an empty name when it holds no name.
i32 Names_DrawFromText(const char* text, i32 size, char* out);
