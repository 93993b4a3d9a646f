// The minimap: a 128 x 128 picture of the whole map in the dashboard.
#pragma once

#include "platform/systypes.h"

typedef void (*MiniMapBoatsFn)(u16* panel);
// Redraws a rectangle of cells of the minimap.
typedef void (*MiniMapRectFn)(i32 x, i32 y, i32 w, i32 h);

struct MiniMapStateRecord {
    u16* image;                // 128 x 128, pitch 128
    u8 shift;                  // one pixel covers 2^shift x 2^shift cells
    i32 x, y;                  // panel position
    MiniMapBoatsFn drawBoats;  // the boats' dots; null without a supported map
    MiniMapRectFn drawRect;    // the terrain; null until the minimap exists
};

enum : i32 { MINIMAP_SIZE = 128 };

extern MiniMapStateRecord MiniMapState;

// Set up with each map (its image, scale and operations) and freed with it.
void MiniMap_Init();
void MiniMap_Free();
// 1 when the cursor lies on the minimap, else -1.
i32 MiniMap_HitTest();

// The terrain of a cell rectangle redrawn; nothing without a supported map.
void MiniMap_DrawRect(i32 x, i32 y, i32 w, i32 h);
// Left click: the selection sails there; right click or drag: the view goes there.
void MiniMap_OrderToPoint();
void MiniMap_CentreView();
void MiniMap_ToggleMode();
