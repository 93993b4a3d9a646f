// The minimap: a 128 x 128 picture of the whole map in the dashboard, the
// boats the player sees as dots on it, and the clicks on it.
#pragma once

#include "platform/systypes.h"

typedef void (*MiniMapBoatsFn)(u16* panel);
// Redraws a rectangle of cells of the minimap.
typedef void (*MiniMapRectFn)(i32 x, i32 y, i32 w, i32 h);

enum : i32 { MINIMAP_SIZE = 128, MINIMAP_NATIONS = 11 };

struct MiniMapStateRecord {
    u16* image;                // 128 x 128, pitch 128
    u8 shift;                  // one pixel covers 2^shift x 2^shift cells
    i32 x, y;                  // panel position
    MiniMapBoatsFn drawBoats;  // the boats' dots; null without a supported map
    MiniMapRectFn drawRect;    // the terrain; null without a supported map
    i32 style;                 // 1 towns in their owners' colours, 0 plain
    u16 coast, water, land;
    u16 nationColours[MINIMAP_NATIONS];   // by NationId
    i32 firstNation;           // drawn first by the next boats pass, 1 to 10
};

extern MiniMapStateRecord MiniMapState;

// Set up with each map (its image, scale and operations) and freed with it.
// A width other than 128, 256 or 512 gets a box and no operations.
void MiniMap_Init();
void MiniMap_Free();
// 1 when the cursor lies on the minimap, else -1.
i32 MiniMap_HitTest();

// The terrain of a cell rectangle redrawn; nothing without a supported map.
void MiniMap_DrawRect(i32 x, i32 y, i32 w, i32 h);
// Left click: the selection sails there; right click or drag: the view goes there.
void MiniMap_OrderToPoint();
void MiniMap_CentreView();
// Switches between town colours and the plain style, redrawing everything.
void MiniMap_ToggleMode();

// The map pixel the cursor points at on the minimap.
void MiniMap_CursorPoint(i32* x, i32* y);

// The terrain variants (one pixel: 1, 2 x 2 or 4 x 4 cells) and the dots.
void MiniMap_DrawRect128(i32 x, i32 y, i32 w, i32 h);
void MiniMap_DrawRect256(i32 x, i32 y, i32 w, i32 h);
void MiniMap_DrawRect512(i32 x, i32 y, i32 w, i32 h);
void MiniMap_DrawRectTowns128(i32 x, i32 y, i32 w, i32 h);
void MiniMap_DrawRectTowns256(i32 x, i32 y, i32 w, i32 h);
void MiniMap_DrawRectTowns512(i32 x, i32 y, i32 w, i32 h);
void MiniMap_DrawBoats128(u16* panel);
void MiniMap_DrawBoats256(u16* panel);
void MiniMap_DrawBoats512(u16* panel);
