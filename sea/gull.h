// Gulls crossing the map on plane 7: three wing-beats, a glide, now and then
// a cry; a gull that leaves the map comes back from an edge.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

enum : i32 { GULL_RECORDS = 30, GULL_DIRECTIONS = 4, GULL_PLANE = 7, GULL_PALETTE = 19 };
enum : i32 { GULL_BEATS = 3, GULL_GLIDE_END = 63 };
enum GullDirection : i32 { GULL_WEST = 0, GULL_EAST = 1, GULL_NORTH = 2, GULL_SOUTH = 3 };

struct SeaGull {
    SpritePos head;
    i32 vx, vy;
    i32 entry;        // on plane 7, -1 none
    i32 direction;    // GullDirection
    AnmFrame* animation;
    i32 counter;      // wing-beats, then gliding ticks
};

extern SeaGull GullTable[GULL_RECORDS];
extern i32 GullCount;
extern AnmFrame* GullAnims[GULL_DIRECTIONS];

void Gull_Init();
void Gull_UpdateAll();
void Gull_Shutdown();
void Gull_CreateAll();
void Gull_RemoveAll();
i32 Gull_Create();
void Gull_Place(i32 i, i32 anywhere);
void Gull_MaybeCry(i32 x, i32 y);
void Gull_LoadAnim(const char* name, i32 direction);
void Gull_FreeAnim(i32 direction);
