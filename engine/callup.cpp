#include "engine/callup.h"

static void Nothing() {}
static i32 NotHere() { return -1; }
static void KeepPixel(i32*, i32*) {}
// Without a fog of war every sprite is fully seen.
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
};
