// The cursors of the sea game: the map cursors, each in its own shape and
// colour, the panel cursor picture, the click marker, and the selection and
// group markers (their eight nation palettes are among the fixed palettes).
#pragma once

#include <string>

#include "tools/anmwriter.h"

enum { CURSORSET_SIZE = 24, CURSORSET_INTF_SIZE = 24, CURSORSET_GROUP_FRAMES = 20 };

// Frame `frame` of map cursor `shape` (0 to 9; the file list's order).
AnmPicture CursorSet_Picture(int shape, int frame);

// Frame `frame` of the group markers "Groups.anm": heading half x 10 + group,
// in the colours of PictureSet_MarkerPalette.
AnmPicture CursorSet_GroupPicture(int frame);
bool CursorSet_Generate(const std::string& root);
