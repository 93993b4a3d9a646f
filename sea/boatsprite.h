// Boat sprites: the rocking hull on plane 2 and the sail in the nation's
// colours on plane 4, their animations and their palettes (normal, flash
// when hit, engaged in a boarding).
#pragma once

#include "platform/systypes.h"

struct AnmFrame;
struct BoatRecord;
struct DisplayEntry;

enum : i32 {
    BOAT_PLANE_HULL = 2,
    BOAT_PLANE_SAIL = 4,
    BOAT_PLANE_WORK = 6,
    BOAT_PLANE_OBJECTIVE = 12,
    BOAT_FRAMES_PER_HEADING = 5,
    BOAT_SAIL_SETS = 3,
    BOAT_SAIL_COLOURS = 16,   // sail pictures use indices 0 to 15
};

// Palette slots of the boats.
enum : i32 {
    PAL_HULL = 6,
    PAL_SAILS = 7,
    PAL_HULL_FLASH = 8,
    PAL_SAILS_FLASH = 9,
    PAL_HULL_ENGAGED = 24,
    PAL_SAILS_ENGAGED = 25,
};

// Sea-game enter and leave: the animations of the types the mission uses,
// the nations' sail palettes, the selection cursors.
void BoatSprite_LoadAnims();
void BoatSprite_FreeAnims();

// The frame at index heading x 5 + phase + 2, or null past the
// animation's end or without an animation.
AnmFrame* BoatSprite_HullFrame(i32 type, i32 index);
AnmFrame* BoatSprite_SailFrame(i32 type, i32 variant, i32 index);
AnmFrame* BoatSprite_ConstructionFrame(i32 type, i32 index);
i32 BoatSprite_FrameIndex(const BoatRecord* boat);

void BoatSprite_Create(i32 slot);
void BoatSprite_Remove(i32 slot);
void BoatSprite_CreateAll();
void BoatSprite_RemoveAll();
// Both sprites take the frames of the boat's heading, phase and sail variant.
void BoatSprite_UpdateFrames(BoatRecord* boat);
void BoatSprite_SetSailColour(BoatRecord* boat, i32 nation);
void BoatSprite_UseEngagedPalette(BoatRecord* boat);
void BoatSprite_UseNormalPalette(BoatRecord* boat);
void BoatSprite_UseFlashPalette(BoatRecord* boat);

// A boat's display entry on a plane from its record's handle, or null.
DisplayEntry* BoatSprite_Entry(i32 plane, u32 handle);
// The 256 colours the sails of the nation are drawn with: normal, flash
// or engaged (0, 1, 2); null while they are not built.
const u16* BoatSprite_SailPalette(i32 kind, i32 nation);
