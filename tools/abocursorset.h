// The boarding battle's cursors (select, destination, sabre, pistol,
// forbidden, rope), the markers of the selected men (a ring with 0 to 6
// shots) and of the enemies, and their palettes.
#pragma once

#include <string>

#include "tools/anmwriter.h"
#include "tools/palwriter.h"

enum { ABOCURSOR_SIZE = 24, ABOCURSOR_KINDS = 6, ABOMARKER_W = 32, ABOMARKER_H = 22,
       ABOMARKER_SHOTS = 6 };
// Palette indices of Curs_AB.555.
enum { ABOMARKER_RING = 1, ABOMARKER_SHOT = 2, ABOMARKER_ENEMY = 3 };

extern const char* const AboCursorSet_Files[ABOCURSOR_KINDS];
extern const int AboCursorSet_Frames[ABOCURSOR_KINDS];
// Each cursor's hot spot: the point of its shape.
extern const int AboCursorSet_Hot[ABOCURSOR_KINDS][2];

// Frame `frame` of cursor `kind`, in indices 16 x kind + frame + 1 and an
// outline of index 255.
AnmPicture AboCursorSet_Picture(int kind, int frame);
Palette555 AboCursorSet_CursorPalette();
Palette555 AboCursorSet_MarkerPalette();
// The selected man's ring with `shots` marks (0 to 6); the enemy's ring.
AnmPicture AboCursorSet_SelectionMarker(int shots);
AnmPicture AboCursorSet_EnemyMarker();
bool AboCursorSet_Generate(const std::string& root);
