// The towns of the data set: "CRK\TOWNS.CRK" (the town capacities), the
// trading posts "EDIFICES\ANICpt_n/e/s/w.ANM" and the flag "Drapo.ANM".
#pragma once

#include <string>

#include "tools/anmwriter.h"
#include "tools/iniwriter.h"

enum : int { TOWNSET_FLAG_FRAMES = 4, TOWNSET_POST_FRAMES = 4, TOWNSET_CLOTH_COLOURS = 16 };

// A fort's reload period (frames) and range (cells).
enum : int { TOWNSET_FORT_RELOAD = 100, TOWNSET_FORT_RADIUS = 6 };

// [MAXCTUTOWN] and [MAXCTUREPAIRE] (no two goods share a value), [FORTRESS].
IniDocument TownSet_TownsDocument();
// Capacity of goods 1 to 10 for owners 0 to 5 (repair 0) or 6 to 10 (1).
int TownSet_Capacity(int repair, int goods);

// A flag waving on its pole: the cloth in indices 0 to 15 (the nation's
// sail colours at run time), the pole past them. Hot spot: the pole's foot.
AnmPicture TownSet_FlagPicture(int frame);
// The trading post of orientation 0 to 3 (N, E, S, W), its awning stirring.
AnmPicture TownSet_PostPicture(int orientation, int frame);

// The buildings "EDIFICES\\...": four frames each (levels 0 to 2, then level 2
// damaged), each drawn over its building's cells from the sprite position;
// the drydock leaves its berth clear. The work sites grow a scaffold.
enum : int {
    TOWNSET_BUILDING_FRAMES = 4,
    TOWNSET_DRYDOCK_SITE_FRAMES = 39,
    TOWNSET_HOUSE_SITE_FRAMES = 24,
    TOWNSET_LIGHTHOUSE_SITE_FRAMES = 27,
    TOWNSET_FORTRESS_SITE_FRAMES = 51,
};
AnmPicture TownSet_DrydockPicture(int orientation, int frame);
AnmPicture TownSet_HousePicture(int orientation, int frame);
AnmPicture TownSet_LighthousePicture(int frame);
AnmPicture TownSet_FortressPicture(int frame);
// A frame of a work site: the scaffold over the building's picture.
AnmPicture TownSet_WorkSitePicture(const AnmPicture& building, int frame, int frames);
// The hot spot of a building kind's pictures, which its work site shares.
struct TownSetAnchor {
    int x, y;
};
TownSetAnchor TownSet_Anchor(int kind);
struct TgaPicture;
// "EDIFICES\\Bat_sel.tga": 8 x 60, the key 0x7C1F inside a dark frame.
TgaPicture TownSet_SelectionPicture();

bool TownSet_Generate(const std::string& root);

// Tuning the missions' placement rules rely on: the fort's scan radius
// ([FORTRESS] RADIUS) and the governor's house garrison by level 0 to 2
// ([HOUSE] MENNUMBER_fLEVEL).
enum : int { TOWNSET_FORTRESS_RADIUS = 6 };
extern const int TownSet_HouseMen[3];
