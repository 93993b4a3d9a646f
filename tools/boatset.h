// The boats of the data set: the boat-type file, the types' long names and
// speed tuning, the hull, sail and construction animations of every type,
// and the boat palettes (woods, the nations' sails, and their greys).
#pragma once

#include <string>
#include <vector>

#include "tools/anmwriter.h"
#include "tools/iniwriter.h"
#include "tools/palwriter.h"

struct BoatSetType {
    const char* shortName;
    const char* longName;
    int handling;     // MANIABILITE
    int category;
    int pixLength, pixWidth;
    int radius;
    int hull, sails;  // PVCOQUE, PVVOILE
    int drydockLevel; // DDLEVEL
};

enum { BOATSET_TYPES = 4, BOATSET_FRAMES = 80, BOATSET_CONSTRUCTION_FRAMES = 4 };
extern const BoatSetType BoatSetTypes[BOATSET_TYPES];

// "CRK\BOATS.CRK".
IniDocument BoatSet_TypesDocument();
// The [BOATTYPES] entries of the language file.
std::vector<std::pair<std::string, std::string>> BoatSet_TypeNames();
// [MANIABILITE], [VITESSEUSER1] and [VITESSEUSER2] of the game-play files.
IniDocument BoatSet_GameplaySections();

// Frame heading x 5 + phase + 2 of a hull (variant -1) or sail set 0 to 2.
AnmPicture BoatSet_Picture(const BoatSetType& type, int variant, int heading, int phase);
AnmPicture BoatSet_ConstructionPicture(const BoatSetType& type, int stage);

// The boat palette files under DATA ("Bateaux\allskiff" and the others);
// empty for any other name.
std::vector<Palette555> BoatSet_Palette(const std::string& name);
// Colour k of nation n's sails: colour 16 n + k of "Bateaux\allsails".
uint16_t BoatSet_SailColour(int nation, int k);

bool BoatSet_Generate(const std::string& root);
