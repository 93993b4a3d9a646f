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
// Construction frame 0 to 3: 0 and 1 for towns facing north or south, 2 and
// 3 for towns facing east or west.
AnmPicture BoatSet_ConstructionPicture(const BoatSetType& type, int frame);

// The scaffold's wood: hull index 250, which "Bateaux\allskiff" alone of the
// data set's palettes maps to this colour, so a picture shows where a boat
// is being built. Frames 2 and 3 hold at least the minimum of such pixels.
enum : int { BOATSET_SCAFFOLD_INDEX = 250, BOATSET_SCAFFOLD_MIN_PIXELS = 200 };
enum : uint16_t { BOATSET_SCAFFOLD_COLOUR = 0x6F63 };
int BoatSet_ScaffoldPixels(const AnmPicture& picture);
// 1 when no .555 file under root but "DATA\Bateaux\allskiff.555" holds the
// scaffold colour.
bool BoatSet_ScaffoldColourIsOwn(const std::string& root);

// The boat palette files under DATA ("Bateaux\allskiff" and the others);
// empty for any other name.
std::vector<Palette555> BoatSet_Palette(const std::string& name);
// Colour k of nation n's sails: colour 16 n + k of "Bateaux\allsails".
uint16_t BoatSet_SailColour(int nation, int k);

bool BoatSet_Generate(const std::string& root);
