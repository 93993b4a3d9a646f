// Calls the engine makes up into the game's subsystems. The engine never
// includes a subsystem: where one of its modules needs a subsystem's work it
// calls through this table, which game/ fills at start-up. Until then every
// entry is neutral (does nothing, finds nothing), so the engine runs alone.
#pragma once

#include "platform/systypes.h"

struct SpritePos;

struct CallUpTable {
    // State table: fills StateTable with every state's operations.
    void (*fillStateTable)();
    // Main loop, after the current state's frame.
    void (*sfxUpdate)();
    void (*cdMusicUpdate)();
    void (*officeRepaint)();
    // Pick: screen areas that are not sprites. Each gives -1 when the
    // mouse is not on it; the minimap gives 1 when it is.
    i32 (*miniMapHitTest)();
    i32 (*engagementPanelAtMouse)();
    i32 (*msgWinHitTest)();
    // Palettes: the current map's palettes, loaded and freed with the rest.
    void (*loadMapPalettes)();
    void (*freeMapPalettes)();
    // Planes drawn under the fog: the owner's fade level this frame (30:
    // fully seen), stored back in its position header.
    i32 (*fogFadeLevel)(SpritePos* pos);
    // Dots: a view position brought into the map.
    void (*wrapPixel)(i32* x, i32* y);
    // The sea game's frame: the previous frame's picture, built and shown.
    void (*renderAndPresent)();
    // The cursor's hover step (not yet built) adds its reads of the map,
    // the selection and the map input here.
};

extern CallUpTable CallUps;
