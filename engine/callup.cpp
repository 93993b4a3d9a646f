#include "engine/callup.h"

static void Nothing() {}
static i32 NotHere() { return -1; }
static void KeepPixel(i32*, i32*) {}
// Without a fog of war every sprite is fully seen.
static i32 None() { return 0; }
static u32 NoCell() { return 0; }
static i32 NoBoat(i32) { return 0; }
static i32 NotFighting(i32) { return FIGHT_STATE_NOT_FIGHTING; }
static i32 NoTown(i32) { return TOWN_NOT_ON_MAP; }
static i32 FullySeen(SpritePos*) { return 30; }

CallUpTable CallUps = {
    Nothing,   // fillStateTable
    Nothing,   // sfxUpdate
    Nothing,   // cdMusicUpdate
    Nothing,   // officeRepaint
    NotHere,   // miniMapHitTest
    NotHere,   // engagementPanelAtMouse
    NotHere,   // msgWinHitTest
    Nothing,   // loadMapPalettes
    Nothing,   // freeMapPalettes
    FullySeen, // fogFadeLevel
    KeepPixel, // wrapPixel
    Nothing,   // renderAndPresent
    None,      // dragBoxOpen
    NoCell,    // cellUnderMouse
    None,      // selectedCount
    None,      // currentSeenByPlayer
    NoBoat,    // boatIsPlayers
    NotFighting,   // firstSelectedFightState
    None,      // firstSelectedBallKind
    None,      // frameCounter
    NoTown,    // townStanding
    Nothing,   // dashOnMouseMove
};
