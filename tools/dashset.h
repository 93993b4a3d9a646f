// The dashboard's pictures: every motif the panel loads, the edge picture
// beside the map view and the two town-name parchments.
#pragma once

#include <string>

#include "tools/frontset.h"

// Width and height of a dashboard picture by its base name (no suffix letter);
// 0 x 0 for a name the panel does not load.
void DashSet_Size(const std::string& base, int* width, int* height);
// The picture of base name with suffix letter D, L, N, P (or 0), keyed or not.
Canvas DashSet_Picture(const std::string& base, char suffix, bool keyed);
// A plate of planks w x h in body colour with a grain, a rim of two pixels
// and a light top edge: the board the panels write on.
Canvas DashSet_Plate(int w, int h, uint16_t body, uint16_t rim);
// A button of w x h with its word in dark small letters, in the look of suffix D, L, N
// or P; an empty word leaves a plain body for the caller to write on.
Canvas DashSet_Button(int w, int h, const std::string& word, char suffix);
// The oval boards (the frames of the goods and of the people aboard): a
// pixel of a w x h picture lies in the oval when the square of its distance
// from the middle, in halves of the width and the height, is at most reach;
// the board's rim is the ring beyond DASHSET_OVAL_RIM.
inline constexpr double DASHSET_OVAL_RIM = 0.82;
bool DashSet_InOval(int x, int y, int w, int h, double reach);
// Colours the pages draw text and gauges in: no panel picture uses them.
bool DashSet_IsReservedColour(uint16_t colour);

bool DashSet_Generate(const std::string& root);
