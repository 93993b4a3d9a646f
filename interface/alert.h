// Alerts: the icons at the view's edge that point at boats and towns outside
// the view and show what happens to them, and the voices of those events.
#pragma once

#include "engine/psliste.h"
#include "platform/systypes.h"

struct AnmFrame;
struct BuildingRecord;

enum AlertState : i32 {
    ALERT_SAILING = 0,
    ALERT_STOPPED = 1,        // for towns: no alert
    ALERT_TOWN_ATTACKED = 2,
    ALERT_BOARDING = 3,
    ALERT_UNDER_FIRE = 4,
    ALERT_MUTINY = 5,         // no condition enters it
    ALERT_SPOTTED = 6,
    ALERT_NEEDS = 8,
};

// The eight animations, in load order.
enum AlertAnim : i32 {
    AL_NAVI = 0, AL_STOP, AL_VILL, AL_ABOR, AL_BATA, AL_MUTI, AL_ESPI, AL_VESP, ALERT_ANIMS,
};

enum : i32 {
    ALERT_RECORDS = 96,
    ALERT_BOATS = 64,
    ALERT_TOWN_FIRST = 64,   // records 64 to 95: town slots 0 to 31
    ALERT_TOWNS = 32,
    ALERT_PLANE = 11,
    ALERT_PALETTE_SLOT = 17,
    ALERT_NATION_COLOURS = 16,
    ALERT_SHOW_FRAMES = 250,
    ALERT_BOAT_VOICE_FRAMES = 6000,
    ALERT_TOWN_VOICE_FRAMES = 1500,
    ALERT_BLINK_PERIOD = 50,
    ALERT_TOWN_VIEW_CELLS = 21,
};
enum : u32 { ALERT_PICK_KIND = 0xD0000 };

struct AlertRecord {
    SpritePos head;       // where the icon is drawn; pick 0xD0000 | record
    i32 state;            // AlertState
    i32 entry;            // the icon's entry on plane 11, -1 none
    i32 voiceCountdown;   // frames before the same kind of voice may speak again
    i32 showCountdown;    // frames an under-fire or town-attacked icon stays
};
static_assert(sizeof(AlertRecord) == 36);

extern AlertRecord AlertTable[ALERT_RECORDS];
// The boat slot that last fired on each boat, -1 none.
extern i32 AlertLastAttacker[ALERT_BOATS];
// The nation attacking each town, 0 none.
extern i32 AlertTownAttacker[ALERT_TOWNS];
extern AnmFrame* AlertAnims[ALERT_ANIMS];
// Every icon is placed as large as AL_NAVI's first frame; 0 places nothing.
extern i32 AlertIconWidth, AlertIconHeight;

// The sounds alerts make; tests may put their own.
struct AlertSoundCalls {
    void (*effect)(i32 a, i32 b, i32 c);
    void (*alert)(i32 a, i32 b, i32 c, i32 x, i32 y, i32 boat);
};
extern AlertSoundCalls AlertSounds;
// The nation of a boarding engagement's side A (0) or B (1); the
// engagements' own by default.
extern i32 (*AlertSideNation)(i32 engagement, i32 side);
// The town a nation's attack group targets (-1 none); the nations' own by
// default.
extern i32 (*AlertGroupTarget)(i32 nation, i32 group);

// Town timers, boat states, then placing and drawing the icons.
void Alert_UpdateAll();
void Alert_Init();
// The 96 records with their plane-11 entries, from the animations loaded.
void Alert_CreateRecords();
void Alert_Free();
// Right click on an alert icon: the view goes to what it points at.
void Alert_JumpTo();

// The AlertState of boat slot's alert record; -1 for none.
i32 Alert_BoatState(i32 slot);
// The animation the record's icon shows, -1 none.
i32 Alert_IconAnim(i32 record);
// The icon's display entry, or null.
DisplayEntry* Alert_Entry(i32 record);

// A cannonball hit: a boat by the attacker's boat, a town's ground by a nation
// (its attack group, or -1).
void Alert_BoatAttacked(i32 boat, i32 attacker);
void Alert_TownAttacked(i32 town, i32 nation, i32 group);
// A boat's supply alert when a need arises (need: the NeedsFlags bit).
void Alert_BoatNeedsSupply(i32 slot, i32 need);
void Alert_BuildingDestroyed(const BuildingRecord* building);
// The nation attacking the town, 0 when none.
i32 Alert_GetTownAttacker(i32 town);

// The top-left corner of an icon w x h at the view's edge, in the direction
// of world (x, y) from the view's centre; (left, top): the view's top-left
// world pixel.
void Alert_PlaceAtEdge(i32 x, i32 y, i32 left, i32 top, i32 w, i32 h, i32* outX, i32* outY);
// The steps of Alert_UpdateAll.
void Alert_UpdateTownTimers();
void Alert_UpdateBoatStates();
void Alert_PlaceAndDraw();
