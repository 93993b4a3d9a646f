// mkdata DIR: writes the synthetic data set, a whole program directory
// tree in every format the game reads.
#include <cstdio>
#include <string>

#include "tools/abocursorset.h"
#include "tools/abopanelset.h"
#include "tools/ambientset.h"
#include "tools/battleset.h"
#include "tools/battlepics.h"
#include "tools/boardingset.h"
#include "tools/boatset.h"
#include "tools/bookset.h"
#include "tools/combatset.h"
#include "tools/cursorset.h"
#include "tools/dashset.h"
#include "tools/dashpageset.h"
#include "tools/fontset.h"
#include "tools/frontset.h"
#include "tools/messageset.h"
#include "tools/missionset.h"
#include "tools/namewriter.h"
#include "tools/pictureset.h"
#include "tools/priceset.h"
#include "tools/seaset.h"
#include "tools/shellset.h"
#include "tools/soundset.h"
#include "tools/textset.h"
#include "tools/townset.h"
#include "tools/worldset.h"

// One step of the data set: a name used only in the error message, and a writer that takes the
// root directory and returns false when it fails.
struct DataSetPart {
    const char* name;
    bool (*generate)(const std::string& root);
};

// The array's order is the run order. The last check relies on the palettes the earlier parts
// write, so moving entries about can break it; a new part belongs after the parts whose files it
// needs.
static const DataSetPart DataSetParts[] = {
    {"directory tree, settings, icon and cursor", ShellSet_Generate},
    {"image fonts and fixed palettes", PictureSet_Generate},
    {"language texts and game-play files", TextSet_Generate},
    {"bitmap fonts", FontSet_Generate},
    {"sound banks, music tracks and videos", SoundSet_Generate},
    {"terrain banks and the default mission's maps", WorldSet_Generate},
    {"wind vane, wait pictures, sea picture and anchors", SeaSet_Generate},
    {"boat types, boat animations", BoatSet_Generate},
    {"front-end screens", FrontSet_Generate},
    {"book texts, pictures and drop capitals", BookSet_Generate},
    {"default mission files", MissionSet_Generate},
    {"cursors and selection markers", CursorSet_Generate},
    {"town capacities, trading posts and flags", TownSet_Generate},
    {"broadside and fort smoke", CombatSet_Generate},
    {"effects, wakes, clouds, gulls and whales", AmbientSet_Generate},
    {"boarding strength tables", BoardingSet_Generate},
    {"boarding battle terrains", BattleSet_Generate},
    {"boarding battle pictures, men and palettes", BattlePics_Generate},
    {"boarding panels' pictures", AboPanelSet_Generate},
    {"boarding battle cursors and markers", AboCursorSet_Generate},
    {"price tables", PriceSet_Generate},
    {"message window pictures and alert icons", MessageSet_Generate},
    {"dashboard town pages' pictures", DashPageSet_Generate},
    {"boat name lists", NameWriter_Generate},
    {"dashboard pictures, panel edge and town-name parchments", DashSet_Generate},
    // Last: every palette is written by now.
    {"scaffold colour, the boat palette's own", BoatSet_ScaffoldColourIsOwn},
};

int main(int argc, char** argv)
{
    // Exactly one argument, the output root, is accepted; anything else prints the usage and exits
    // with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata DIR\n");
        return 2;
    }
    // The root is handed as given to every part, and each part builds its own paths under it.
    std::string root = argv[1];
    // Stops at the first part that fails and exits with 1, naming that part. The parts after it
    // are not run, and the files already written are left in place.
    for (const DataSetPart& part : DataSetParts) {
        if (!part.generate(root)) {
            std::fprintf(stderr, "mkdata: could not write the %s in %s\n", part.name, root.c_str());
            return 1;
        }
    }
    // Reached only when every part returned true.
    return 0;
}
