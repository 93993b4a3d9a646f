// Clouds drifting with the wind on plane 7; a cloud that leaves the map
// comes back from the upwind side.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

enum : i32 { CLOUD_RECORDS = 128, CLOUD_SPRITES = 4, CLOUD_PLANE = 7, CLOUD_PALETTE = 20 };
enum : i32 { CLOUD_STRENGTH_UNIT = 128 };

struct CloudRecord {
    SpritePos head;
    i32 sprite;      // 0 to 3
    i32 vx, vy;      // pixels per tick at strength 128
    i32 entry;       // on plane 7, -1 none
};

struct DriftVector {
    i32 dx, dy;
};

extern CloudRecord CloudTable[CLOUD_RECORDS];
extern i32 CloudCount;
extern AnmFrame* CloudSprites[CLOUD_SPRITES];
// By wind direction: clouds go the way the wind blows.
extern const DriftVector CloudDrift[16];

// The play area of clouds and gulls (map pixels, bounds included).
struct PlayArea {
    i32 xmin, xmax, ymin, ymax;
};
PlayArea Ambient_PlayArea();
// Whether a sprite at (x, y) of the frame's size still overlaps the play area.
i32 Ambient_InPlay(i32 x, i32 y, const AnmFrame* frame);
// A random pixel inside the map, 64 pixels from its edges.
i32 Ambient_RandomX();
i32 Ambient_RandomY();

void Cloud_Init();
void Cloud_UpdateAll();
void Cloud_Shutdown();
void Cloud_CreateAll();
void Cloud_RemoveAll();
// A cloud of the sprite, anywhere on the map; its record, or -1 (ambient
// switch off, table full, sprite not loaded).
i32 Cloud_Create(i32 sprite);
void Cloud_Place(i32 i, i32 anywhere);
void Cloud_LoadSprite(const char* name, i32 slot);
void Cloud_FreeSprite(i32 slot);
