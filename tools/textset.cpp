/*
 * Builds the game's text files. The language file is the English table plus boat type names, the
 * tool-tip texts and their picture links. The three gameplay files differ only where the level
 * changes a value. A tool-tip's number is its position in TooltipTexts, which the [IB] keys, the
 * [VIGN_IB] links and TooltipOfPicture all share, so reordering the table renumbers all three
 * together. TextSet_Generate checks the link count against TEXTSET_MAX_LINKS before writing any
 * file.
 */
#include "tools/textset.h"

#include "engine/tooltippictures.h"
#include "tools/boatset.h"

#include <cstdio>
#include <set>
#include <vector>

// Distinct texts throughout, so a text landing in the wrong slot shows.
static const IniDocument EnglishTexts = {
    {"BOATTYPES",
     {{"VS_ALLURE", "Speed"},
      {"VS_EQUIPAGE", "Crew"},
      {"VS_CANONS", "Cannons"},
      {"VS_TONNAGE", "Tonnage"},
      {"VS_CHARPENTE", "Hull"},
      {"VS_MANIABILITE", "Handling"}}},
    {"BUILDINGS",
     {{"VS_CALESECHE", "Dry dock"},
      {"VS_PHARE", "Lighthouse"},
      {"VS_FORTERESSE", "Fortress"},
      {"VS_MAISONGOUVERNEUR", "Governor's house"},
      {"VS_NIVEAU", "Level"},
      {"VS_ETAT", "Condition"},
      {"VS_PORTEE", "Range"},
      {"VS_MARCHES", "Markets"},
      {"VS_HOMMES", "Garrison"},
      {"VS_OFFICIERS", "Officers"},
      {"VS_SUPERFICIE", "Area"},
      {"VS_TRESOR", "Treasury"},
      {"VS_RAPIDITE", "Building speed"},
      {"VS_CHARPENTIERS", "Carpenters"},
      {"VS_CANONS", "Fort guns"}}},
    {"CONTENU",
     {{"VS_MEN", "Men"},
      {"VS_FOOD", "Food"},
      {"VS_CANONS", "Guns in the hold"},
      {"VS_RHUM", "Rum"},
      {"VS_CANBALLS", "Cannonballs"},
      {"VS_MERCHANDISE", "Goods"},
      {"VS_MERCHANDISE1", "Sugar"},
      {"VS_MERCHANDISE2", "Tobacco"},
      {"VS_PRECIOUS", "Precious goods"},
      {"VS_PRECIOUS1", "Spices"},
      {"VS_PRECIOUS2", "Silver"},
      {"VS_GOLD", "Gold"},
      {"VS_ITEMS", "Items"},
      {"VS_CHARACTERS", "Characters"}}},
    {"INTERFACE",
     {{"VS_VILLES", "Towns"},
      {"VS_ACHAT", "Buy"},
      {"VS_VENTE", "Sell"},
      {"VS_REPARER", "Repair"},
      {"VS_RECRUTER", "Recruit"},
      {"VS_CONSTRUIRE", "Build"},
      {"VS_UPGRADER", "Upgrade"},
      {"VS_NAVIRES", "Ships"},
      {"VS_NAVIRE", "Ship"},
      {"VS_AGRESSIVITE", "Aggression"},
      {"VS_FUITE", "Flee"},
      {"VS_TYPEBOULET", "Shot type"}}},
    {"BOOK",
     {{"VS_TUTORIAL", "Training"},
      {"VS_NOUVELAV", "New adventure"},
      {"VS_MISOPEN", "Open missions"},
      {"VS_MISSCEN", "Scenario missions"},
      {"VS_CHARGER", "Load a game"},
      {"VS_QUITTER", "Quit"},
      {"VS_JEURESEAU", "Network game"},
      {"VS_RETOURPARTIE", "Back to the game"},
      {"VS_SAUVER", "Save the game"},
      {"VS_OPTIONS", "Options"},
      {"VS_ABANDONNERMIS", "Abandon the mission"},
      {"VS_RECOMMENCERMIS", "Restart the mission"},
      {"VS_OBJECTIFS", "Objectives"},
      {"VS_TUTORIAL1", "Training: sailing"},
      {"VS_TUTORIAL2", "Training: trading"},
      {"VS_TUTORIAL3", "Training: battle at sea"},
      {"VS_TUTORIAL4", "Training: boarding"},
      {"VS_MISOPEN1", "Open mission one"},
      {"VS_MISOPEN2", "Open mission two"},
      {"VS_MISOPEN3", "Open mission three"},
      {"VS_MISOPEN4", "Open mission four"},
      {"VS_MISOPEN5", "Open mission five"},
      {"VS_REALLYQUIT", "Do you really want to quit?"},
      {"VS_REALLYABORT", "Do you really want to abandon this mission?"},
      {"VS_NOSAVE", "No saved game"},
      {"VS_SAVEOK", "Game saved"},
      {"VS_PBONSAVE", "The game could not be saved"},
      {"VS_PBSLOTSNB", "No free slot is left for a saved game"},
      {"VS_PBDISKSPACE", "Not enough disk space to save"},
      {"VS_DESKHELPOK", "Validate"},
      {"VS_DESKHELPPREVPAGE", "Previous page"},
      {"VS_DESKHELPNEXTPAGE", "Next page"},
      {"VS_DESKHELPBACK", "Back"},
      {"VS_TUTORIAL1_L1", "You sailed your first fleet across the bay."},
      {"VS_TUTORIAL1_L2", "Left click a ship to take its command."},
      {"VS_TUTORIAL1_L3", "Drag a box around ships to command a group."},
      {"VS_TUTORIAL1_L4", "Left click open sea to send them sailing."},
      {"VS_TUTORIAL1_L5", "Mind the wind: it sets the speed of every ship."},
      {"VS_TUTORIAL1_L6", "Fair winds, captain."},
      {"VS_TUTORIAL2_L1", "Your holds came home full of goods."},
      {"VS_TUTORIAL2_L2", "Dock in a town to open its market."},
      {"VS_TUTORIAL2_L3", "Buy sugar where it is cheap and sell it dear."},
      {"VS_TUTORIAL2_L4", "Gold pays for repairs, crews and new ships."},
      {"VS_TUTORIAL2_L5", "Each nation sets its own prices."},
      {"VS_TUTORIAL2_L6", "A rich captain is a free one."},
      {"VS_TUTORIAL3_L1", "Your guns carried the day at sea."},
      {"VS_TUTORIAL3_L2", "Bring the enemy abeam to fire a broadside."},
      {"VS_TUTORIAL3_L3", "Chain shot tears sails, round shot breaks hulls."},
      {"VS_TUTORIAL3_L4", "Reloading takes time: pick your moment."},
      {"VS_TUTORIAL3_L5", "Forts hit hard: keep out of their reach."},
      {"VS_TUTORIAL3_L6", "Well fought, gunner."},
      {"VS_TUTORIAL4_L1", "Your crew took the enemy ship by storm."},
      {"VS_TUTORIAL4_L2", "Sail alongside to throw the grappling hooks."},
      {"VS_TUTORIAL4_L3", "The larger and fresher crew wins the deck."},
      {"VS_TUTORIAL4_L4", "A captured ship joins your fleet."},
      {"VS_TUTORIAL4_L5", "Towns can be boarded from the sea as well."},
      {"VS_TUTORIAL4_L6", "The sea is yours, admiral."},
      // the options page, read by key
      {"VS_VOLTITLE", "Sound volumes"},
      {"VS_DIFFTITLE", "Difficulty level"},
      {"VS_CD", "Music"},
      {"VS_SFX", "Sound effects"},
      {"VS_VOICES", "Crew voices"},
      {"VS_EASY", "Novice"},
      {"VS_NORMAL", "Captain"},
      {"VS_HARD", "Admiral"}}},
    {"PAYS",
     {{"VS_NATIONRED", "England"},
      {"VS_NATIONBLUE", "France"},
      {"VS_NATIONGREEN", "Portugal"},
      {"VS_NATIONYELLOW", "Spain"},
      {"VS_NATIONORANGE", "Holland"},
      {"VS_NATIONMERCHANT", "The merchants"},
      {"VS_NATIONBLACK1", "The pirates of the reefs"},
      {"VS_NATIONBLACK2", "The pirates of the keys"},
      {"VS_NATIONBLACK3", "The buccaneers"},
      {"VS_NATIONBLACK4", "The corsairs"},
      {"VS_ADJRED", "English"},
      {"VS_ADJBLUE", "French"},
      {"VS_ADJGREEN", "Portuguese"},
      {"VS_ADJYELLOW", "Spanish"},
      {"VS_ADJORANGE", "Dutch"},
      {"VS_ADJWHITE", "Merchant"},
      {"VS_ADJBLACK1", "Pirate"}}},
    {"MESSAGE",
     {{"VS_NOTEENOUGHGOLD", "Not enough gold"},
      {"VS_SELECTSHIP", "Select a ship first"},
      {"VS_NOTAVAILABLE", "Not available"},
      {"VS_ALREADYPAID", "Already paid for"},
      {"VS_MAXLEVEL", "The highest level is reached"},
      {"VS_NOMORESPY", "No spy is left"},
      {"VS_ANCHORFIRST", "Drop anchor first"},
      {"VS_NOMORECANNBALLS", "No cannonballs are left"},
      {"VS_DESTROYPIRAT", "Destroy the pirates"},
      {"VS_NOOTHERSHIPINTOWN", "No other ship is in this town"},
      {"VS_NOBOATTOBUY", "No ship is for sale"},
      {"VS_NOTSELLIFCHIEF", "The flagship cannot be sold"},
      {"VS_NOTSELLIFITEM", "A ship carrying an item cannot be sold"},
      {"VS_NOTSELLIFPERSO", "A ship carrying a character cannot be sold"},
      {"VS_CHARACTERCAPTURED", "A character has been captured"},
      {"VS_ITEMFOUND", "An item has been found"},
      {"VS_DRYDOCKUSE", "The dry dock is in use"},
      {"VS_NOMOREBOATTOBUILD", "No more ships can be built"},
      {"VS_TOWNPILLED", "The town has been plundered: %i gold pieces"},
      {"VS_NOTINREPAIRE", "Not possible in a pirate den"},
      {"VS_ONLYYOURSHIPS", "Only your own ships"},
      {"VS_SHIPSOLD", "Ship sold"},
      {"VS_NOSWITCHCAPTAIN", "The captain cannot change ships"},
      {"VS_TOWNBOARDED", "The town is being stormed"},
      {"VS_TOWNCAPTURED", "%s has been taken by the %s"},
      {"VS_PO", "gold pieces"},
      {"VS_FLEETDESTROYED", "Your fleet has been destroyed"},
      {"VS_VESPAROKILLED", "Your captain has been killed"},
      {"VS_MISSIONFAILED", "Mission failed"},
      {"VS_MISSIONACCOMPLISHED", "Mission accomplished"},
      {"VS_PLUSREPUT", "Your reputation rises"},
      {"VS_MOINSREPUT", "Your reputation falls"},
      {"VS_LOADING", "Loading..."},
      {"VS_MODELOCK", "View locked on the ship"},
      {"VS_MODESCROLL", "Free scrolling view"},
      {"VS_MINITOWN_ON", "Town names shown"},
      {"VS_MINITOWN_OFF", "Town names hidden"},
      {"VS_VITESSEJEU", "Game speed: %i"},
      {"VS_INFOBULLEON", "Tool-tips on"},
      {"VS_INFOBULLEOFF", "Tool-tips off"},
      {"VS_LOWDETAILS", "Low details"},
      {"VS_HIGHDETAILS", "High details"}}},
    {"BOARDING",
     {{"VS_ENNEMYSURRENDER", "The enemy surrenders"},
      {"VS_YOURMENSURRENDER", "Your men surrender"},
      {"VS_YOUWINBOARDING", "You win the boarding"},
      {"VS_YOULOSEBOARDING", "You lose the boarding"},
      {"VS_OK", "OK"},
      {"VS_YES", "Yes"},
      {"VS_NO", "No"},
      {"VS_BOARDINGQUIT", "Leave the boarding?"},
      {"VS_CAPTAIN", "Captain"},
      {"VS_GOVERNOR", "Governor"},
      {"VS_CANT_EXIT", "You cannot leave now"},
      {"VS_ABOSPEED", "Battle speed"}}},
    {"VESPARO",
     {{"VS_NAMERED", "Captain Redmond"},
      {"VS_NAMEBLUE", "Captain Bleuet"},
      {"VS_NAMEGREEN", "Captain Verde"},
      {"VS_NAMEYELLOW", "Captain Amarillo"},
      {"VS_NAMEORANGE", "Captain Oranje"},
      {"VS_REPUT0", "Despised"},
      {"VS_REPUT1", "Hated"},
      {"VS_REPUT2", "Distrusted"},
      {"VS_REPUT3", "Suspect"},
      {"VS_REPUT4", "Unknown"},
      {"VS_REPUT5", "Noticed"},
      {"VS_REPUT6", "Respected"},
      {"VS_REPUT7", "Honoured"},
      {"VS_REPUT8", "Famous"},
      {"VS_REPUT9", "Legendary"}}},
};

// The tool-tip of number n is key "%03i" of [IB]; its pictures are linked to
// n in [VIGN_IB]. The tool-tip shown is that of the picture a button shows
// under the resting cursor: lit for a button with looks (pressed only while
// held, when no tool-tip shows), plain or pressed for the chosen-row buttons
// of the sails page, disabled where the strip shows a disabled picture. The
// game keeps 98 links at most, counted over its list of pictures (which
// names W2SAROLL twice), so the panel's working buttons take them first and
// the pictures that only show a value have texts without links.
struct TooltipText {
    // Becomes the value of this tool-tip's key in [IB].
    const char* text;
    // Picture names without folder or ".TGA". An empty list gives a text with no link. A name
    // under two texts links only to the first, both here and in PictureLinkSection.
    std::vector<const char*> pictures;
};

// Position fixes the number: the first text is 000 and the last, "Gold of the fleet", is 097.
static const TooltipText TooltipTexts[] = {
    // The top strip.
    {"Sails, shot and orders", {"W1CANOND", "W1CANONL", "W1CANONN"}},
    {"State of the ship: sails, hull and crew", {"W1ETATD", "W1ETATL", "W1ETATN"}},
    {"Hold: goods, people and items aboard", {"W1CALESD", "W1CALESL", "W1CALESN"}},
    // Plates of the ship's pages.
    {"Name of the ship", {"W2NAME1"}},
    {"Name of the other ship or of the lair", {"W2NAME2"}},
    {"State of the sails", {"W2ETAVOI"}},
    {"State of the hull", {"W2ETACOQ"}},
    {"Crew aboard", {"W2ETAMOR"}},
    {"Type of ship", {"W2TYPE"}},
    {"Reputation of your nation", {"W2JAUGE"}},
    // The site strip.
    {"Shipyard, or the ships for sale in a port", {"W3BOATD", "W3BOATL", "W3BOATN"}},
    {"Town buildings", {"W3COMPTD", "W3COMPTL", "W3COMPTN"}},
    {"Exchange with another ship", {"W3TRSFD", "W3TRSFL", "W3TRSFN"}},
    {"Trade: buy and sell goods", {"W3COMMD", "W3COMML", "W3COMMN"}},
    {"Market information and spies", {"W3ESPIOL", "W3ESPION"}},
    // The bottom zone.
    {"Info messages", {"W4MISSIN", "W4MISSIL"}},
    {"Select all your ships", {"W4SELECN", "W4SELECL"}},
    {"Objective messages", {"W4MESSAN", "W4MESSAL"}},
    // Arrows, payment and tabs of the pages.
    {"Previous person aboard", {"W2BAR2LL", "W2BAR2LN"}},
    {"Next person aboard", {"W2BAR2RL", "W2BAR2RN"}},
    {"Pay", {"W2BTPAYL", "W2BTPAYN"}},
    {"Price to pay", {"W2PRICE"}},
    {"Previous ship", {"W2SAROLL", "W2SAROLN"}},
    {"Next ship", {"W2SARORL", "W2SARORN"}},
    {"Previous goods, ship type, building or ship for sale",
     {"W2BAROLL", "W2BAROLN", "W5BAROLL", "W5BAROLN"}},
    {"Next goods, ship type, building or ship for sale",
     {"W2BARORL", "W2BARORN", "W5BARORL", "W5BARORN"}},
    {"Towns list, or a page's other tab", {"WGBTLONL", "WGBTLONN", "WGBTLONP"}},
    {"Characteristics of the ship", {"W2CARACT"}},
    {"Move toward the town", {"W2TRSFLL", "W2TRSFLN"}},
    {"Move toward the ship", {"W2TRSFRL", "W2TRSFRN"}},
    {"Bring aboard from the other ship or the lair", {"W2TRSFhL", "W2TRSFhN"}},
    {"Send to the other ship or the lair", {"W2TRSFbL", "W2TRSFbN"}},
    {"Exchange between your ships", {"W2TRBOAT"}},
    {"Exchange with the lair", {"W2TRISLE"}},
    // The sails page's rows.
    {"Round shot", {"W2BOUL1N", "W2BOUL1P"}},
    {"Chain shot", {"W2BOUL2N", "W2BOUL2P"}},
    {"Explosive shot", {"W2BOUL3N", "W2BOUL3P"}},
    {"Crockery", {"W2BOUL4N", "W2BOUL4P"}},
    {"Resupply below three quarters", {"W2_B025N", "W2_B025P"}},
    {"Resupply below half", {"W2_B050N", "W2_B050P"}},
    {"Resupply below a quarter", {"W2_B075N", "W2_B075P"}},
    {"Never resupply", {"W2_B100N", "W2_B100P"}},
    // The towns list.
    {"Sort by the towns' selling price", {"W5ACHATL", "W5ACHATN"}},
    {"Sort by the towns' buying price", {"W5VENTEL", "W5VENTEN"}},
    {"Previous nation", {"W5PAYSLL", "W5PAYSLN"}},
    {"Next nation", {"W5PAYSRL", "W5PAYSRN"}},
    {"Previous page of towns", {"W5VILLHL", "W5VILLHN"}},
    {"Next page of towns", {"W5VILLBL", "W5VILLBN"}},
    // Pictures that only show a value: no room is left to link them.
    {"Town's side", {}},
    {"Ship's side", {}},
    {"Quantity in the town", {}},
    {"Quantity aboard", {}},
    {"Price of one unit", {}},
    {"Few sails", {}},
    {"Half sails", {}},
    {"Full sails", {}},
    {"Reloading the cannons", {}},
    {"Goods of the hold", {}},
    {"People aboard", {}},
    {"Goods picture: men", {}},
    {"Goods picture: cannons", {}},
    {"Goods picture: cannonballs", {}},
    {"Freight: goods", {}},
    {"Freight: sugar", {}},
    {"Freight: tobacco", {}},
    {"Precious goods: any", {}},
    {"Precious goods: spices", {}},
    {"Precious goods: silver", {}},
    {"Goods picture: gold", {}},
    {"All trade goods", {}},
    {"Stock of the goods", {}},
    {"Stock of the other side", {}},
    {"Room in the hold", {}},
    {"Nation whose towns are listed", {}},
    {"Name of the nation", {}},
    {"Towns of the nation", {}},
    {"Goods of the towns list", {}},
    {"Work to pay for", {}},
    {"Aggression of the nation", {}},
    {"Spies in this port", {}},
    {"Spied nation", {}},
    {"No spy", {}},
    {"Spy of the red nation", {}},
    {"Spy of the blue nation", {}},
    {"Spy of the green nation", {}},
    {"Spy of the yellow nation", {}},
    {"Spy of the orange nation", {}},
    {"Spy of the merchants", {}},
    {"Spy of the pirates", {}},
    {"Lair: equipment", {}},
    {"Sails down", {}},
    {"Half sail", {}},
    {"Full sail", {}},
    {"Town rows: click to see the town", {}},
    {"Page of the towns list", {}},
    {"Unread messages", {}},
    {"Gold of the ship", {}},
    {"Gold of the fleet", {}},
};

// Adding a text without removing one fails to compile, so the keys stay 000 to 097.
static_assert(sizeof TooltipTexts / sizeof TooltipTexts[0] == 98, "tool-tips 000 to 097");

// Keys are zero-padded to three digits and taken before the increment, so the first is "000".
static IniSection TooltipSection()
{
    IniSection section = {"IB", {}};
    int number = 0;
    for (const TooltipText& tooltip : TooltipTexts) {
        char key[16];
        std::snprintf(key, sizeof key, "%03i", number++);
        section.entries.push_back({key, tooltip.text});
    }
    return section;
}

// The tool-tip number a picture is linked to, -1 for none.
static int TooltipOfPicture(const std::string& name)
{
    // A linear scan in table order, so the first text naming the picture wins.
    int number = 0;
    for (const TooltipText& tooltip : TooltipTexts) {
        for (const char* picture : tooltip.pictures)
            if (name == picture)
                return number;
        ++number;
    }
    return -1;
}

// Counts links over the engine's own list of tool-tip pictures, not over this table. A name that
// appears there twice counts twice.
int TextSet_TooltipLinksMade()
{
    int links = 0;
    for (const char* path : TooltipPictures) {
        std::string name = path;
        // Drops the folder up to the first backslash. A path without one keeps its whole name,
        // since npos + 1 wraps to 0.
        name = name.substr(name.find('\\') + 1);
        // Strips the last four characters, the ".TGA" extension, before the lookup.
        if (TooltipOfPicture(name.substr(0, name.size() - 4)) >= 0)
            ++links;
    }
    return links;
}

// The set writes each picture once even when it repeats, linked to the first text that lists it.
// The key gains ".TGA" and the value is the number in decimal without padding.
static IniSection PictureLinkSection()
{
    IniSection section = {"VIGN_IB", {}};
    std::set<std::string> written;
    int number = 0;
    for (const TooltipText& tooltip : TooltipTexts) {
        for (const char* picture : tooltip.pictures)
            if (written.insert(picture).second)
                section.entries.push_back({std::string(picture) + ".TGA", std::to_string(number)});
        ++number;
    }
    return section;
}

IniDocument TextSet_Language()
{
    // document[0] is [BOATTYPES], the first section of EnglishTexts; the boat type entries are
    // appended after its six characteristic keys.
    IniDocument document = EnglishTexts;
    for (const auto& name : BoatSet_TypeNames())
        document[0].entries.push_back(name);
    // The two tool-tip sections come after all the text sections.
    document.push_back(TooltipSection());
    document.push_back(PictureLinkSection());
    return document;
}

// [MANAGE], [AGRESSIV], [REPUTATION], [BOARDING] and the nations' tuning:
// the harder the level, the sooner nations go to war and the more men
// their crews count for.
IniDocument TextSet_NationSections(int level)
{
    // Indexed by level, which must be 0, 1 or 2: level 0 needs 150 points for war, level 2 only
    // 100.
    static const int WarPoints[] = {150, 125, 100};
    static const char* const Nations[] = {"RED",    "BLUE",   "GREEN",  "YELLOW",
                                          "ORANGE", "WHITE",  "BLACK1", "BLACK2",
                                          "BLACK3", "BLACK4"};
    // Only WAR_POINT in these four sections depends on the level.
    IniDocument document = {
        {"MANAGE", {{"OBJ_TIME", "63"}}},
        {"AGRESSIV",
         {{"DECREASETIME", "600"},
          {"FORGETTIME", "900"},
          {"WAR_POINT", std::to_string(WarPoints[level])},
          {"AG_BOAT_SUNK", "20"},
          {"AG_BOAT_HIT", "2"},
          {"AG_BOAT_CAPTURED", "15"},
          {"AG_TOWN_CAPTURED", "40"},
          {"AG_BUILDING_HIT", "3"},
          {"AG_BUILDING_DESTROYED", "10"}}},
        {"REPUTATION",
         {{"DECREASETIME", "1000"},
          {"FORGETTIME", "1000"},
          {"REP_BOAT_SUNK", "2"},
          {"REP_BOAT_CAPTURED", "3"},
          {"REP_TOWN_CAPTURED", "5"}}},
        {"BOARDING", {{"MAX_NB_OF_PATHFINDERS_PER_FRAME", "10"}, {"CHANCE_FOR_2_GROUPS", "3"}}},
    };
    // n runs from 1 to 10 and names the section from Nations[n - 1]: 6 is WHITE, the merchants,
    // and 7 to 10 are BLACK1 to BLACK4, the pirates.
    for (int n = 1; n <= 10; ++n) {
        bool pirate = n >= 7, merchant = n == 6;
        // Pirates count 20 more and each level adds 10: a pirate at level 2 gets 140, red at level
        // 0 gets 100.
        int men = 100 + (pirate ? 20 : 0) + 10 * level;
        // For nations 3 to 10 the builder stimulus rises by 5 a nation, from 55 for green to 90
        // for BLACK4. The merchants' attack frequency of 999999 is far above the others' 600.
        document.push_back(
            {std::string("NATION") + Nations[n - 1],
             {{"BUILDINGS_HEALTH_MOD", merchant ? "1.5" : "1.0"},
              // Red and blue, the rival of every mission, always try to build.
              {"BOAT_BUILDER_STIMULUS", n <= 2 ? "100" : std::to_string(40 + 5 * n)},
              {"EDIFICE_BUILDER_STIMULUS", "50"},
              {"MIN_TRADE_VALUE", merchant ? "80" : "50"},
              {"RANDOM_TRADE_VALUE", "30"},
              {"PERCENT_OF_GOLD_TO_GIVE_TO_BANK", "20"},
              {"PERCENT_OF_MEN_TO_GIVE_TO_LAIR", pirate ? "25" : "10"},
              {"COURAGE_IN_BOARDING", pirate ? "140" : "100"},
              {"MAX_PERCENT_OF_FLEET_IN_ATTACK", pirate ? "70" : "50"},
              {"GOLD_ON_NEW_BOAT", "1000"},
              {"MULTIPLY_MEN", std::to_string(men)},
              {"ATTACK_FREQUENCY", merchant ? "999999" : "600"},
              {"TACTICS_RATIO", "100.0"}}});
    }
    return document;
}

// [CANBALLS]: every damage part code appears in NORMAL (6, which does
// nothing, once); the harder the level, the harder a ball strikes.
IniSection TextSet_CanballsSection(int level)
{
    // Formats the level-dependent numbers.
    auto n = [](int value) { return std::to_string(value); };
    // Each level adds one to every damage: level 0 gives 2 for round shot and 3 for explosive,
    // level 2 gives 4 and 5. Both part lists hold 20 codes, and EXPLO has no 6.
    return {"CANBALLS",
            {{"RANGE_NORMAL", "320"},
             {"RANGE_CHAIN", "224"},
             {"RANGE_EXPLOSIVE", "256"},
             {"RANGE_CROCKERY", "160"},
             {"RANGE_FORTRESS", "448"},
             {"NORMAL", "0,0,0,0,0,1,1,1,2,2,2,3,3,4,4,4,5,5,5,6"},
             {"EXPLO", "0,0,0,0,1,1,1,1,2,2,3,3,3,4,4,4,4,5,5,5"},
             {"DAMAGE_NORMAL", n(2 + level)},
             {"DAMAGE_CHAIN", n(2 + level)},
             {"DAMAGE_EXPLOSIVE", n(3 + level)},
             {"DAMAGE_CROCKERY", n(2 + level)}}};
}

IniDocument TextSet_Gameplay(int level)
{
    // level, 0 to 2, picks the name here as it picks the values in the nation and cannonball
    // sections.
    static const char* const LevelNames[] = {"Easy", "Middle", "Hard"};
    // Section order: [LEVEL], the boat sections, [NAVIGATION], [CANBALLS], then the four general
    // sections and the ten nations.
    IniDocument document = {
        {"LEVEL", {{"NAME", LevelNames[level]}, {"DIFFICULTY", std::to_string(level)}}}};
    for (const IniSection& section : BoatSet_GameplaySections())
        document.push_back(section);
    document.push_back({"NAVIGATION", {{"TRICEUPSPEED", "40"}}});
    document.push_back(TextSet_CanballsSection(level));
    for (const IniSection& section : TextSet_NationSections(level))
        document.push_back(section);
    return document;
}

bool TextSet_Generate(const std::string& root)
{
    // Links past the game's room would be dropped: a tool-tip silently lost.
    if (TextSet_TooltipLinksMade() > TEXTSET_MAX_LINKS) {
        // The count is taken again for the message; nothing has been written yet when this fails.
        std::fprintf(stderr, "mkdata: %d tool-tip links, the game keeps %d\n",
                     TextSet_TooltipLinksMade(), TEXTSET_MAX_LINKS);
        return false;
    }
    // &= keeps writing the later files after a failure, and the result reports it.
    bool ok = IniWriter_Write(root, "DATA\\CRK\\L_ENGLISH.CRK", TextSet_Language());
    // Level 0 goes to GAMEPLAY, level 1 to GAMEPLA2 and level 2 to GAMEPLA3.
    ok &= IniWriter_Write(root, "DATA\\CRK\\GAMEPLAY.CRK", TextSet_Gameplay(0));
    // Every start opens the middle level's file: stored scrambled, it runs
    // the reader's restoring path each time.
    ok &= IniWriter_WriteScrambled(root, "DATA\\CRK\\GAMEPLA2.CRK", TextSet_Gameplay(1));
    ok &= IniWriter_Write(root, "DATA\\CRK\\GAMEPLA3.CRK", TextSet_Gameplay(2));
    return ok;
}
