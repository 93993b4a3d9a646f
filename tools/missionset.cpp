#include "tools/missionset.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "tools/worldset.h"

static std::string Pixel(int cell) { return std::to_string(cell * 32 + 16); }

static IniSection Boat(int index, const std::string& name, const std::string& nation, int type,
                       int cx, int cy, const std::string& extraKey = "",
                       const std::string& extraValue = "")
{
    char section[16];
    std::snprintf(section, sizeof section, "BOAT_%02d", index);
    IniSection s = {section,
                    {{"NAME", name},
                     {"NATION", nation},
                     {"TYPE", "TN" + std::to_string(type)},
                     {"POSX", Pixel(cx)},
                     {"POSY", Pixel(cy)},
                     {"CTU_MEN", "40"},
                     {"CTU_CANONS", "12"},
                     {"CTU_CANBALLS", "60"}}};
    if (!extraKey.empty())
        s.entries.push_back({extraKey, extraValue});
    return s;
}

// Owners of the default world's towns, in its order; the last, SAN ALBARO,
// is the player's drydock town seen from the first view.
static const char* const TownOwners[] = {"PLAYER_NATION", "RIVAL", "WHITE",  "PLAYER_NATION",
                                         "BLACK_1",       "RIVAL", "PLAYER_NATION"};
enum { PORT_TOWN = 2, LAIR_TOWN = 4, DRYDOCK_TOWN = 6 };

static int NationNumber(const std::string& colour)
{
    static const char* const Colours[] = {"RED", "BLUE", "GREEN", "YELLOW", "ORANGE"};
    for (int n = 0; n < 5; ++n)
        if (colour == Colours[n])
            return n + 1;
    return 1;
}

// Aggression row of nation n: merchants at peace with all, the pirate
// hostile to the playable nations, player and rival near war, 50 elsewhere.
static std::string AggressionRow(int n, int player, int rival)
{
    std::string row;
    for (int k = 1; k <= 10; ++k) {
        int value = 50;
        if (k == n || n == 6)
            value = 0;
        else if (n == 7 && k <= 5)
            value = 255;
        else if ((n == player && k == rival) || (n == rival && k == player))
            value = 200;
        row += (k > 1 ? "," : "") + std::to_string(value);
    }
    return row;
}

static IniSection Scenario(int index, const std::vector<std::pair<std::string, std::vector<int>>>& orders)
{
    char section[24];
    std::snprintf(section, sizeof section, "BOAT_SCENARIO_%02d", index);
    IniSection s = {section, {{"ORDERS_NUMBER", std::to_string(orders.size())}}};
    for (size_t k = 0; k < orders.size(); ++k) {
        char key[16];
        std::snprintf(key, sizeof key, "ORDER_%02d", static_cast<int>(k));
        s.entries.push_back({key, orders[k].first});
        for (size_t v = 0; v < orders[k].second.size(); ++v) {
            std::snprintf(key, sizeof key, "VALUE_%02d%d", static_cast<int>(k), static_cast<int>(v));
            s.entries.push_back({key, std::to_string(orders[k].second[v])});
        }
    }
    return s;
}

// The view boat's cell: the first view is centred on it.
static const int ViewBoatX = 31, ViewBoatY = 44;

IniDocument MissionSet_MissionFile(const std::string& colour)
{
    const WorldDescription& world = WorldSet_DefaultWorld();
    std::string rival = colour == "RED" ? "BLUE" : "RED";
    int player = NationNumber(colour), rivalNumber = NationNumber(rival);
    MapPoint lagoon = WorldSet_DefaultLagoonPoint();
    int towns = static_cast<int>(world.towns.size());
    // The view's first cell as centring on the view boat gives it.
    int viewX = (ViewBoatX * 32 + 16 - 320) >> 5, viewY = (ViewBoatY * 32 + 16 - 320) >> 5;
    IniDocument doc = {
        {"MISSION",
         {{"TOWNS_NUMBER", std::to_string(towns)},
          {"BOATS_NUMBER", "12"},
          {"ROADS_NUMBER", "1"},
          {"BOATS_SCENARI_NUMBER", "3"},
          {"SCREEN_POSX", std::to_string(viewX)},
          {"SCREEN_POSY", std::to_string(viewY)},
          {"BUILDABLE_BOATS", "0,1,2"},
          {"POINTS_TRANSFORMWATERINISLAND0",
           std::to_string(lagoon.x) + "," + std::to_string(lagoon.y)}}},
        {"MUSIC", {{"TRACK", "3"}}},
    };
    static const char* const RowKeys[7] = {"NATIONRED",    "NATIONBLUE",     "NATIONGREEN",
                                           "NATIONYELLOW", "NATIONORANGE",   "NATIONMERCHANT",
                                           "NATIONPIRATE1"};
    for (int n = 1; n <= 7; ++n)
        doc[0].entries.push_back({RowKeys[n - 1], AggressionRow(n, player, rivalNumber)});
    for (int t = 0; t < towns; ++t) {
        char section[16];
        std::snprintf(section, sizeof section, "TOWN_%02d", t);
        std::string owner = TownOwners[t % 7];
        if (owner == "RIVAL")
            owner = rival;
        IniSection s = {section, {{"NATION", owner}, {"NAME", world.towns[t].name}}};
        if (t == 0)
            s.entries.insert(s.entries.end(), {{"HOUSE", "1"}, {"FORTRESS", "1"}});
        if (t == 3)
            s.entries.insert(s.entries.end(), {{"FORTRESS", "2"}, {"LIGHTHOUSE", "1"}});
        if (t == 5)
            s.entries.insert(s.entries.end(), {{"FORTRESS", "1"}, {"HOUSE", "2"}});
        if (t == DRYDOCK_TOWN)
            s.entries.insert(s.entries.end(), {{"DRYDOCK", "1"}, {"HOUSE", "2"}});
        doc.push_back(s);
    }
    // Round the diamond island.
    doc.push_back({"ROAD_00",
                   {{"POINTS", "4"},
                    {"POINT_0000", "PSET 02240 00256"},
                    {"POINT_0001", "PSET 03456 00256"},
                    {"POINT_0002", "PSET 03456 01600"},
                    {"POINT_0003", "PSET 02240 01600"}}});
    doc.push_back(Scenario(0, {{"FOLLOW_ROAD", {0}}}));
    // A point north of the first island, behind it from the merchants' seas:
    // the path-finder takes them round.
    doc.push_back(Scenario(1, {{"GOTO_POINT", {36 * 32 + 16, 12 * 32 + 16}},
                               {"WAIT", {200}},
                               {"GOTO_TOWN", {PORT_TOWN}},
                               {"WAIT", {200}}}));
    doc.push_back(Scenario(2, {{"GOTO_TOWN", {LAIR_TOWN}}, {"WAIT", {400}}}));
    // The player's flagship first: a new game's view opens on boat 0.
    doc.push_back(Boat(0, "Resolute", "PLAYER_NATION", 2, 25, 49, "BIGCHIEF", "1"));
    doc.push_back(Boat(1, "Hawk", rival, 1, 70, 8, "SCENARIO", "0"));
    doc.push_back(Boat(2, "Kestrel", rival, 0, 106, 10, "SCENARIO", "0"));
    doc.push_back(Boat(3, "Patience", "WHITE", 3, 8, 60, "SCENARIO", "1"));
    // In sight of the view boat, outside the open water kept round it.
    doc.push_back(Boat(4, "Good Hope", "WHITE", 3, 34, 49, "SCENARIO", "1"));
    doc.push_back(Boat(5, "Black Gull", "BLACK_1", 1, 112, 110, "SCENARIO", "2"));
    // The player's other boats last: the network launch's view starts on the
    // newest, with open sea from 4 cells left to 8 right and 3 up and down,
    // and SAN ALBARO's flag in sight.
    doc.push_back(Boat(6, "Swift", "PLAYER_NATION", 0, 28, 53));
    doc.push_back(Boat(7, "Valiant", "PLAYER_NATION", 1, ViewBoatX, ViewBoatY));
    return doc;
}

IniDocument MissionSet_LocalNames()
{
    const WorldDescription& world = WorldSet_DefaultWorld();
    IniDocument doc;
    for (size_t t = 0; t < world.towns.size(); ++t) {
        char section[16];
        std::snprintf(section, sizeof section, "TOWN_%02d", static_cast<int>(t));
        doc.push_back({section, {{"NAME", "Town of " + world.towns[t].name}}});
    }
    return doc;
}

bool MissionSet_Generate(const std::string& root)
{
    bool ok = true;
    static const char* const Colours[] = {"RED", "BLU", "GRE", "YEL", "ORA"};
    for (const char* colour : Colours) {
        std::string stem = WorldSet_MissionStem(1, colour);
        std::string dir = std::string("DATA\\MISSIONS\\MIS01\\") + colour + "\\";
        std::string full = colour == std::string("BLU")   ? "BLUE"
                           : colour == std::string("GRE") ? "GREEN"
                           : colour == std::string("YEL") ? "YELLOW"
                           : colour == std::string("ORA") ? "ORANGE"
                                                          : "RED";
        ok &= IniWriter_Write(root, dir + stem + ".sno", MissionSet_MissionFile(full));
        ok &= IniWriter_Write(root, dir + stem + ".ENG", MissionSet_LocalNames());
    }
    // The first training mission, where the front-end's walk leads.
    const WorldDescription& world = WorldSet_DefaultWorld();
    BuiltWorld built = WorldSet_Build(world);
    std::string stem = WorldSet_MissionStem(21, "RED");
    std::string dir = "MISSIONS\\MIS21\\RED\\";
    ok &= WorldSet_WriteMapSet(root, "DATA\\" + dir, stem, world, built);
    ok &= DataSet_WriteFile(root, "PRM\\" + dir + stem + ".prm", WorldSet_MapFile(built));
    ok &= DataSet_WriteFile(root, "PRM\\" + dir + "v" + stem.substr(1) + ".prm",
                            WorldSet_OldMapFile(built));
    ok &= IniWriter_Write(root, "DATA\\" + dir + stem + ".sno", MissionSet_MissionFile("RED"));
    ok &= IniWriter_Write(root, "DATA\\" + dir + stem + ".ENG", MissionSet_LocalNames());
    return ok;
}
