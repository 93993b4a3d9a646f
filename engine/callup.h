// Calls the engine makes up into the game's subsystems. The engine never
// includes a subsystem: where one of its modules needs a subsystem's work it
// calls through this table, which game/ fills at start-up. Until then every
// entry is neutral (does nothing, finds nothing), so the engine runs alone.
#pragma once

#include "platform/systypes.h"

struct SpritePos;

// The answers of a boat's fight state against a target.
enum : i32 { FIGHT_STATE_FIGHTING = 1, FIGHT_STATE_NOT_FIGHTING = 2 };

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
    // The cursor's hover step: the map input, the map and the selection.
    i32 (*dragBoxOpen)();
    u32 (*cellUnderMouse)();        // 0 off the map
    i32 (*selectedCount)();
    i32 (*currentSeenByPlayer)();   // the dashboard shows a foreign boat
    i32 (*boatIsPlayers)(i32 slot);
    // The first selected boat against that one: FIGHT_STATE_FIGHTING while
    // it fights it broadside, FIGHT_STATE_NOT_FIGHTING otherwise.
    i32 (*firstSelectedFightState)(i32 target);
    i32 (*firstSelectedBallKind)();
    i32 (*frameCounter)();
    i32 (*townStanding)(i32 town);  // TownStanding
    // The panel cursor moved: the dashboard's hover handling.
    void (*dashOnMouseMove)();
};

// A town as the player sees it.
enum TownStanding : i32 {
    TOWN_NOT_ON_MAP = -1,
    TOWN_PLAYERS = 0,
    TOWN_AT_PEACE = 1,
    TOWN_AT_WAR = 2,
    TOWN_AT_WAR_HIDDEN = 3,   // at war, and its NOTKNOWN value is above 0
};

extern CallUpTable CallUps;
