#include "tools/textset.h"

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
      {"VS_AGRESSIVITE", "Aggressiveness"},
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
// n in [VIGN_IB]. Each picture is listed as often as the game's list of linked
// pictures names it (W2SAROLL twice), since every mention costs one link.
struct TooltipText {
    const char* text;
    std::vector<const char*> pictures;
};

static const TooltipText TooltipTexts[] = {
    {"Cannons: fire a broadside", {"W1CANOND", "W1CANONL", "W1CANONN", "W1CANONP"}},
    {"Damage report", {"W1ETATD", "W1ETATL", "W1ETATN", "W1ETATP"}},
    {"Send the ship to the dry dock", {"W1CALESD", "W1CALESL", "W1CALESN", "W1CALESP"}},
    {"Set the waypoints", {"W1WAYPTD", "W1WAYPTL", "W1WAYPTN", "W1WAYPTP"}},
    {"The ship's gauge", {"W2JAUGE"}},
    {"Name of the ship", {"W2NAME1", "W2NAME2"}},
    {"State of the sails", {"W2ETAVOI"}},
    {"State of the hull", {"W2ETACOQ"}},
    {"Morale of the crew", {"W2ETAMOR"}},
    {"Type of ship", {"W2TYPE"}},
    {"Ship page", {"W3BOATD", "W3BOATL", "W3BOATN", "W3BOATP"}},
    {"Accounts page", {"W3COMPTD", "W3COMPTL", "W3COMPTN", "W3COMPTP"}},
    {"Transfer page", {"W3TRSFD", "W3TRSFL", "W3TRSFN", "W3TRSFP"}},
    {"Orders page", {"W3COMMD", "W3COMML", "W3COMMN", "W3COMMP"}},
    {"Spy page", {"W3ESPIOD", "W3ESPIOL", "W3ESPION", "W3ESPIOP"}},
    {"Sabotage", {"W2XSABON"}},
    {"Send a spy", {"W2XESPIN"}},
    {"No flag", {"SMAL_VID"}},
    {"English flag", {"SMAL_ANG"}},
    {"French flag", {"SMAL_FRA"}},
    {"Portuguese flag", {"SMAL_POR"}},
    {"Spanish flag", {"SMAL_ESP"}},
    {"Dutch flag", {"SMAL_HOL"}},
    {"Merchant flag", {"SMAL_MAR"}},
    {"Pirate flag", {"SMAL_PIR"}},
    {"Mission objectives", {"W4MISSIN", "W4MISSIL", "W4MISSIP"}},
    {"Select ships", {"W4SELECN", "W4SELECL", "W4SELECP"}},
    {"Messages", {"W4MESSAN", "W4MESSAL", "W4MESSAP"}},
    {"Previous ship", {"W2BAR2LL", "W2BAR2LN", "W2BAR2LP"}},
    {"Next ship", {"W2BAR2RL", "W2BAR2RN", "W2BAR2RP"}},
    {"Pay", {"W2BTPAYL", "W2BTPAYN", "W2BTPAYP"}},
    {"Price", {"W2PRICE"}},
    {"Take in sail", {"W2SAROLL", "W2SAROLN", "W2SAROLP", "W2SAROLL"}},
    {"Make more sail", {"W2SARORL", "W2SARORN", "W2SARORP"}},
    {"Turn to port", {"W2BAROLL", "W2BAROLN", "W2BAROLP"}},
    {"Turn to starboard", {"W2BARORL", "W2BARORN", "W2BARORP"}},
    {"Spyglass", {"WGBTLONL", "WGBTLONN", "WGBTLONP"}},
    {"Characteristics of the ship", {"W2CARACT"}},
    {"Cargo of this ship", {"W2COMPSR"}},
    {"Cargo of the other ship", {"W2BOATDS"}},
    {"Quantity on this ship", {"W2QTYSR"}},
    {"Quantity on the other ship", {"W2QTYDS"}},
    {"Cargo label", {"W2ETIQUE"}},
    {"Move cargo to the left", {"W2TRSFLL", "W2TRSFLN", "W2TRSFLP"}},
    {"Move cargo to the right", {"W2TRSFRL", "W2TRSFRN", "W2TRSFRP"}},
    {"Move cargo up", {"W2TRSFhL", "W2TRSFhN", "W2TRSFhP"}},
    {"Move cargo down", {"W2TRSFbL", "W2TRSFbN", "W2TRSFbP"}},
    {"Transfer between ships", {"W2TRBOAT"}},
    {"Transfer with the town", {"W2TRISLE"}},
    {"Round shot", {"W2BOUL1L", "W2BOUL1N", "W2BOUL1P"}},
    {"Chain shot", {"W2BOUL2L", "W2BOUL2N", "W2BOUL2P"}},
    {"Grape shot", {"W2BOUL3L", "W2BOUL3N", "W2BOUL3P"}},
    {"Fire shot", {"W2BOUL4L", "W2BOUL4N", "W2BOUL4P"}},
    {"Few sails", {"W2VOILE1"}},
    {"Half sails", {"W2VOILE2"}},
    {"Full sails", {"W2VOILE3"}},
    {"Load a quarter", {"W2_B025L", "W2_B025N", "W2_B025P"}},
    {"Load a half", {"W2_B050L", "W2_B050N", "W2_B050P"}},
    {"Load three quarters", {"W2_B075L", "W2_B075N", "W2_B075P"}},
    {"Load everything", {"W2_B100L", "W2_B100N", "W2_B100P"}},
    {"Behaviour of the ship", {"W2COMPOR"}},
    {"Port battery", {"W2BCANLL", "W2BCANLN", "W2BCANLP"}},
    {"Starboard battery", {"W2BCANRL", "W2BCANRN", "W2BCANRP"}},
    {"Both batteries", {"W2BCANTL", "W2BCANTN", "W2BCANTP"}},
    {"Reloading", {"W2CANJGE"}},
    {"Goods in the hold", {"W2MARCHA"}},
    {"Characters aboard", {"W2PERSOS"}},
    {"Men aboard", {"W2XHOMME"}},
    {"Freight: sugar", {"W2XFRET1"}},
    {"Freight: tobacco", {"W2XFRET2"}},
    {"Freight: cloth", {"W2XFRET3"}},
    {"Precious cargo: spices", {"W2XPREC1"}},
    {"Precious cargo: silver", {"W2XPREC2"}},
    {"Precious cargo: jewels", {"W2XPREC3"}},
    {"Cannons in the hold", {"W2XCANON"}},
    {"Ammunition", {"W2XMUNIT"}},
    {"Gold aboard", {"W2XOR"}},
    {"Upper gauge", {"W2JAUGHT"}},
    {"Lower gauge", {"W2JAUGBA"}},
    {"Level gauge", {"W2JGVERT"}},
    {"Buy goods", {"W5ACHATL", "W5ACHATN", "W5ACHATP"}},
    {"Sell goods", {"W5VENTEL", "W5VENTEN", "W5VENTEP"}},
    {"Scroll the market left", {"W5BAROLL", "W5BAROLN", "W5BAROLP"}},
    {"Scroll the market right", {"W5BARORL", "W5BARORN", "W5BARORP"}},
    {"English prices", {"W5PANGL"}},
    {"French prices", {"W5PFRAN"}},
    {"Portuguese prices", {"W5PPORT"}},
    {"Spanish prices", {"W5PESPA"}},
    {"Dutch prices", {"W5PHOLLA"}},
    {"Merchant prices", {"W5PMARCH"}},
    {"Pirate prices", {"W5PPIRA"}},
    {"Choose a good", {"W5FLECHN", "W5FLECHL", "W5FLECHD"}},
    {"Markets of the towns", {"W5VILLEL", "W5VILLEN", "W5VILLEP"}},
    {"Top of the list", {"W5FONDHT"}},
    {"Bottom of the list", {"W5FONDBS"}},
    {"Market information", {"W5MARCHA"}},
    {"Actions", {"W2ACTION"}},
    {"Aggressiveness of the ship", {"AGRES0", "AGRES2", "AGRES1"}},
};

static_assert(sizeof TooltipTexts / sizeof TooltipTexts[0] == 98, "tool-tips 000 to 097");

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

// Pictures are linked while the game has room for them: the links stop at
// the first tool-tip whose pictures would not all fit.
static IniSection PictureLinkSection()
{
    IniSection section = {"VIGN_IB", {}};
    size_t links = 0;
    int number = 0;
    for (const TooltipText& tooltip : TooltipTexts) {
        if (links + tooltip.pictures.size() > TEXTSET_MAX_LINKS)
            break;
        links += tooltip.pictures.size();
        std::set<std::string> written;
        for (const char* picture : tooltip.pictures)
            if (written.insert(picture).second)
                section.entries.push_back({std::string(picture) + ".TGA", std::to_string(number)});
        ++number;
    }
    return section;
}

IniDocument TextSet_Language()
{
    IniDocument document = EnglishTexts;
    for (const auto& name : BoatSet_TypeNames())
        document[0].entries.push_back(name);
    document.push_back(TooltipSection());
    document.push_back(PictureLinkSection());
    return document;
}

// [MANAGE], [AGRESSIV], [REPUTATION], [BOARDING] and the nations' tuning:
// the harder the level, the sooner nations go to war and the more men
// their crews count for.
IniDocument TextSet_NationSections(int level)
{
    static const int WarPoints[] = {150, 125, 100};
    static const char* const Nations[] = {"RED",    "BLUE",   "GREEN",  "YELLOW",
                                          "ORANGE", "WHITE",  "BLACK1", "BLACK2",
                                          "BLACK3", "BLACK4"};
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
    for (int n = 1; n <= 10; ++n) {
        bool pirate = n >= 7, merchant = n == 6;
        int men = 100 + (pirate ? 20 : 0) + 10 * level;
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
    auto n = [](int value) { return std::to_string(value); };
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
    static const char* const LevelNames[] = {"Easy", "Middle", "Hard"};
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
    bool ok = IniWriter_Write(root, "DATA\\CRK\\L_ENGLISH.CRK", TextSet_Language());
    ok &= IniWriter_Write(root, "DATA\\CRK\\GAMEPLAY.CRK", TextSet_Gameplay(0));
    // Every start opens the middle level's file: stored scrambled, it runs
    // the reader's restoring path each time.
    ok &= IniWriter_WriteScrambled(root, "DATA\\CRK\\GAMEPLA2.CRK", TextSet_Gameplay(1));
    ok &= IniWriter_Write(root, "DATA\\CRK\\GAMEPLA3.CRK", TextSet_Gameplay(2));
    return ok;
}
