// The boarding battle's cursors (select, destination, sabre, pistol,
// forbidden, rope), the markers of the selected men (a ring with 0 to 6
// shots) and of the enemies, and their palettes.
#pragma once

#include <string>

#include "tools/anmwriter.h"
#include "tools/palwriter.h"

enum { ABOCURSOR_SIZE = 24, ABOCURSOR_KINDS = 6, ABOMARKER_W = 32, ABOMARKER_H = 22,
       ABOMARKER_SHOTS = 6 };
// The sea's click marker "Cur_Crx" shows these map cursor shapes' first two
// frames each (indices 16 x shape + frame + 1).
enum { ABOCURSOR_MARKER_CROSS = 9, ABOCURSOR_MARKER_DIAMOND = 8 };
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
// The click marker's colour in the battle's "Curseurs.555": lime, which no
// deck, sea, man or decor of the battle shows.
uint16_t AboCursorSet_MoveMarkerColour();
// The selected man's ring with `shots` marks (0 to 6); the enemy's ring.
AnmPicture AboCursorSet_SelectionMarker(int shots);
AnmPicture AboCursorSet_EnemyMarker();
bool AboCursorSet_Generate(const std::string& root);
