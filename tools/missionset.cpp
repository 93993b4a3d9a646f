#include "tools/missionset.h"

#include <cstdio>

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

// Owners of the default world's towns, in its order.
static const char* const TownOwners[] = {"PLAYER_NATION", "RIVAL", "WHITE",
                                         "PLAYER_NATION", "BLACK_1", "RIVAL"};

IniDocument MissionSet_MissionFile(const std::string& colour)
{
    const WorldDescription& world = WorldSet_DefaultWorld();
    std::string rival = colour == "RED" ? "BLUE" : "RED";
    MapPoint lagoon = WorldSet_DefaultLagoonPoint();
    int towns = static_cast<int>(world.towns.size());
    IniDocument doc = {
        {"MISSION",
         {{"TOWNS_NUMBER", std::to_string(towns)},
          {"BOATS_NUMBER", "12"},
          {"ROADS_NUMBER", "1"},
          {"BOATS_SCENARI_NUMBER", "3"},
          {"SCREEN_POSX", "56"},
          {"SCREEN_POSY", "44"},
          {"BUILDABLE_BOATS", "0,1,2"},
          {"POINTS_TRANSFORMWATERINISLAND0",
           std::to_string(lagoon.x) + "," + std::to_string(lagoon.y)},
          {"NATIONRED", colour == "RED" ? "0,200,50,50,50,0,255,255,255,255"
                                        : "0,200,200,200,200,0,255,255,255,255"},
          {"NATIONBLUE", "200,0,50,50,50,0,255,255,255,255"},
          {"NATIONGREEN", "200,50,0,50,50,0,255,255,255,255"},
          {"NATIONYELLOW", "200,50,50,0,50,0,255,255,255,255"},
          {"NATIONORANGE", "200,50,50,50,0,0,255,255,255,255"},
          {"NATIONMERCHANT", "0,0,0,0,0,0,0,0,0,0"},
          {"NATIONPIRATE1", "255,255,255,255,255,0,0,0,0,0"}}},
        {"MUSIC", {{"TRACK", "3"}}},
    };
    for (int t = 0; t < towns; ++t) {
        char section[16];
        std::snprintf(section, sizeof section, "TOWN_%02d", t);
        std::string owner = TownOwners[t % 6];
        if (owner == "RIVAL")
            owner = rival;
        IniSection s = {section, {{"NATION", owner}, {"NAME", world.towns[t].name}}};
        if (t == 0)
            s.entries.insert(s.entries.end(), {{"DRYDOCK", "1"}, {"HOUSE", "2"}});
        if (t == 3)
            s.entries.insert(s.entries.end(), {{"FORTRESS", "2"}, {"LIGHTHOUSE", "1"}});
        doc.push_back(s);
    }
    doc.push_back({"ROAD_00",
                   {{"POINTS", "4"},
                    {"POINT_0000", "PSET 02240 00256"},
                    {"POINT_0001", "PSET 03456 00256"},
                    {"POINT_0002", "PSET 03456 01600"},
                    {"POINT_0003", "PSET 02240 01600"}}});
    doc.push_back({"BOAT_SCENARIO_00", {{"ORDERS_NUMBER", "1"}, {"ORDER_00", "FOLLOW_ROAD"},
                                        {"ORDER_00_ROAD", "0"}}});
    doc.push_back({"BOAT_SCENARIO_01",
                   {{"ORDERS_NUMBER", "4"}, {"ORDER_00", "GOTO_POINT"}, {"ORDER_01", "WAIT"},
                    {"ORDER_02", "GOTO_TOWN"}, {"ORDER_03", "WAIT"}}});
    doc.push_back({"BOAT_SCENARIO_02", {{"ORDERS_NUMBER", "1"}, {"ORDER_00", "WAIT"}}});
    // The player's boats last: the view starts on the newest.
    doc.push_back(Boat(0, "Hawk", rival, 1, 70, 8, "SCENARIO", "0"));
    doc.push_back(Boat(1, "Kestrel", rival, 0, 106, 10, "SCENARIO", "0"));
    doc.push_back(Boat(2, "Patience", "WHITE", 3, 8, 60, "SCENARIO", "1"));
    doc.push_back(Boat(3, "Good Hope", "WHITE", 3, 70, 55, "SCENARIO", "1"));
    doc.push_back(Boat(4, "Black Gull", "BLACK_1", 1, 112, 110, "SCENARIO", "2"));
    doc.push_back(Boat(5, "Resolute", "PLAYER_NATION", 2, 54, 50, "BIGCHIEF", "1"));
    doc.push_back(Boat(6, "Swift", "PLAYER_NATION", 0, 58, 54));
    doc.push_back(Boat(7, "Valiant", "PLAYER_NATION", 1, 62, 50));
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
