// The display planes. Fourteen planes, each a fixed array of display entries
// with its own draw rule, are drawn in a fixed order interleaved with the map,
// the fog, the dots, the ship labels, the minimap, the panels and the cursor.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

enum : i32 { LAYER_PLANES = 14, LAYER_EMPTY_PLANE = 5 };
enum : u32 { ERR_LAYER_PLANE = 16 };

// Draws the entry and returns the index of the next one (-1 ends the walk).
typedef i32 (*LayerDrawFn)(i32 entry);

struct LayerPlane {
    DisplayEntry* array;   // null before Layer_CreateAll, and always for plane 5
    i32 capacity;
    LayerDrawFn draw;      // null: the plane's owner draws it
};

extern LayerPlane LayerTable[LAYER_PLANES];

enum ShipLabelModeCode : i32 { SHIP_LABELS_NONE = 0, SHIP_LABELS_NAMES = 1, SHIP_LABELS_CREWS = 2 };
extern i32 ShipLabelMode;

// The boats' dots on the minimap show for 30 frames and hide for 5.
struct MiniMapBlinkRecord {
    i32 shown;
    i32 countdown;
};
// The minimap's view frame breathes by one pixel a frame between 0 and 4.
struct MiniMapBreathRecord {
    i32 offset;
    i32 step;
};
extern MiniMapBlinkRecord MiniMapBlink;
extern MiniMapBreathRecord MiniMapBreath;

// Mission start: every plane array, its free list, and the draw rules.
void Layer_CreateAll();
// Mission end: the arrays are freed and every list emptied.
void Layer_FreeAll();
void Layer_Init(i32 plane);
// Plane 5 or a number that names no plane gives null and -1.
void Layer_GetArray(i32 plane, DisplayEntry** array, i32* capacity);
void Layer_Draw(i32 plane);
i32 Layer_DrawNothing(i32 entry);

// The composition of one sea-view frame and its presentation draw what every
// subsystem owns: they are in game/worldframe.
