// The pictures and palettes of the data set: the two image fonts read at
// start-up and the fixed palettes loaded at every mission start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/palwriter.h"
#include "tools/tgawriter.h"

// The image font pictures: count cells of glyphWidth x glyphHeight in one
// row, separated and surrounded by a margin of 1 pixel, index 0 around the
// glyphs, 1 for their strokes and 2 for their shadow.
TgaPicture PictureSet_FontPicture(int first, int last, int glyphWidth, int glyphHeight);
// Palette p of a fixed palette file (seed tells the files apart).
Palette555 PictureSet_FixedPalette(int seed, int p);

// The old chart's palette, "Fow\Vc_mer0": every red from 24 up.
Palette555 PictureSet_ParchmentPalette();

// The harbour anchors' palette, "Ani_Ter\Mouil": iron greys at 1 to 8,
// rope tans at 9 to 16, darker iron after them.
enum : int { ANCHOR_IRON_FIRST = 1, ANCHOR_IRON_COUNT = 8, ANCHOR_ROPE_FIRST = 9, ANCHOR_ROPE_COUNT = 8 };
Palette555 PictureSet_AnchorPalette();

// The sea markers' palette, "selectgp": the wind vane and the boats' group
// markers draw with it. Light colours that stand out on the sea, each shape
// ringed by a dark outline.
enum : int {
    MARKER_OUTLINE = 19,       // round the group dots and the vane
    MARKER_GROUP_FIRST = 20,   // group g's dots: 20 + g
    MARKER_VANE_RING = 40,
    MARKER_VANE_SHAFT = 100,   // frame k's shaft: 100 + k
    MARKER_VANE_HEAD = 150,    // frame k's head: 150 + k
};
Palette555 PictureSet_MarkerPalette();
// The alert icons' palette, "Alerts\Alertes": nation n's 16 sail colours at
// 16 n for n 0 to 10.
Palette555 PictureSet_AlertPalette();
// The buildings' palette, "Edifices\Batim": from index 20 the drydock and
// lighthouse frames, from 120 the house and fortress frames, 24 indices a
// frame (levels 0 to 2, then level 2 damaged), each frame a family of
// colours of its own; from 200 the work sites' timber.
Palette555 PictureSet_BuildingPalette();
// Rings every drawn pixel of an indexed picture (index, level by row, w x
// h) with the outline index where the picture is clear.
void PictureSet_Outline(std::vector<uint8_t>& index, std::vector<uint8_t>& level, int width,
                        int height, uint8_t outline, uint8_t full);

bool PictureSet_Generate(const std::string& root);

// The dot font's words painted into a 16-bit picture: each dot a scale x
// scale square of colour (5-5-5), glyphs 6 dots apart; pixels outside the
// picture are skipped. TextWidth is the painted width.
void PictureSet_PaintText(TgaPicture& picture, int x, int y, const std::string& text, int scale,
                          uint16_t colour);
int PictureSet_TextWidth(const std::string& text, int scale);
