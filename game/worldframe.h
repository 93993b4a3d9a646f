// One sea-view frame: the display planes interleaved with the map, the fog,
// the dots, the ship labels, the minimap, the panels and the cursor, drawn
// into the view buffer, then shown on the display. It draws what every
// subsystem owns, so it lives above them all.
#pragma once

#include "platform/systypes.h"

struct BoatRecord;

void Layer_RenderWorldFrame();
// 0 when the window is not active.
i32 Layer_PresentWorldFrame();
void Layer_RenderAndPresent();

struct ShipLabelLine {
    char text[24];
    i32 x, y;   // view-buffer position of the text (its shadow is one pixel down-right)
    u16 colour;
};
// The label lines a boat gets this frame (0 to 2): its name, and its crew
// when the labels show crews.
i32 Layer_ShipLabelLines(const BoatRecord* boat, ShipLabelLine lines[2]);
// 1 when the mouse lies where the panel cursor is drawn over the minimap.
i32 Layer_PanelCursorOverMiniMap(i32 x, i32 y);
