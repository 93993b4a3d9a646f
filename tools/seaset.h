// The sea game's own pictures: the wind vane, the wait pictures, the sea
// picture and the harbour anchors.
#pragma once

#include <string>

#include "tools/anmwriter.h"
#include "tools/tgawriter.h"

enum : int { SEA_PICTURE_WIDTH = 1024, SEA_PICTURE_KEY_ROWS = 32 };

// "water.TGA": 16-bit, 1024 x 64; key frame A in rows 0-31 and B, the same
// waves displaced and in another shade, in rows 32-63. Each repeats every
// 32 rows and every 128 columns, so cells join across and down (the map
// drawing moves the picture 128 columns a map row). Every red is below 24.
TgaPicture SeaSet_WaterPicture();
// Frame k of the wind vane "GIROUET.ANM", in the colours of
// PictureSet_MarkerPalette.
AnmPicture SeaSet_VanePicture(int k);
// The anchors, in the colours of PictureSet_AnchorPalette: 0 small, 1 large.
AnmPicture SeaSet_AnchorPicture(int large);

bool SeaSet_Generate(const std::string& root);
