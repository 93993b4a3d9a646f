// The towns of the data set: "CRK\TOWNS.CRK" (the town capacities), the
// trading posts "EDIFICES\ANICpt_n/e/s/w.ANM" and the flag "Drapo.ANM".
#pragma once

#include <string>

#include "tools/anmwriter.h"
#include "tools/iniwriter.h"

enum : int { TOWNSET_FLAG_FRAMES = 4, TOWNSET_POST_FRAMES = 4, TOWNSET_CLOTH_COLOURS = 16 };

// [MAXCTUTOWN] and [MAXCTUREPAIRE]; no two goods share a value.
IniDocument TownSet_TownsDocument();
// Capacity of goods 1 to 10 for owners 0 to 5 (repair 0) or 6 to 10 (1).
int TownSet_Capacity(int repair, int goods);

// A flag waving on its pole: the cloth in indices 0 to 15 (the nation's
// sail colours at run time), the pole past them. Hot spot: the pole's foot.
AnmPicture TownSet_FlagPicture(int frame);
// The trading post of orientation 0 to 3 (N, E, S, W), its awning stirring.
AnmPicture TownSet_PostPicture(int orientation, int frame);

bool TownSet_Generate(const std::string& root);

// Tuning the missions' placement rules rely on: the fort's scan radius
// ([FORTRESS] RADIUS) and the governor's house garrison by level 0 to 2
// ([HOUSE] MENNUMBER_fLEVEL).
enum : int { TOWNSET_FORTRESS_RADIUS = 6 };
extern const int TownSet_HouseMen[3];
