#include "tools/missionset.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "tools/campaignrules.h"
#include "tools/campaignset.h"
#include "tools/frontset.h"
#include "tools/missionrules.h"
#include "tools/missionworld.h"
#include "tools/objset.h"


static const char* const NationWords[6] = {"", "RED", "BLUE", "GREEN", "YELLOW", "ORANGE"};
static const char* const NationCodes[6] = {"", "RED", "BLU", "GRE", "YEL", "ORA"};

static int NationOfCode(const std::string& code)
{
    for (int n = 1; n <= 5; ++n)
        if (code == NationCodes[n])
            return n;
    return 1;
}

std::string MissionSet_NationWord(const MissionPlan& plan, MissionSide side)
{
    switch (side) {
    case SIDE_PLAYER: return "PLAYER_NATION";
    case SIDE_RIVAL: return NationWords[plan.rival];
    case SIDE_MERCHANT: return "WHITE";
    case SIDE_PIRATE: return "BLACK_1";
    default: return NationWords[plan.neutral];
    }
}

// The nations the custom-missions file offers for an open mission, in the
// order RED .. ORANGE, as the front-end reads them.
static std::vector<int> OpenMissionNations(int mission)
{
    std::vector<int> nations;
    for (const IniSection& s : FrontSet_CustomMissions()) {
        if (s.name != "MIS" + std::to_string(mission))
            continue;
        for (int n = 1; n <= 5; ++n)
            for (const auto& [key, value] : s.entries)
                if (key == NationWords[n] && std::atoi(value.c_str()) != 0)
                    nations.push_back(n);
    }
    return nations;
}

std::vector<std::pair<int, std::string>> MissionSet_Written()
{
    std::vector<std::pair<int, std::string>> written;
    for (int n = 1; n <= 5; ++n)
        written.push_back({1, NationCodes[n]});
    // The training missions for the nations the training page offers.
    for (int mission = 21; mission <= 24; ++mission)
        for (const char* code : {"BLU", "RED"})
            written.push_back({mission, code});
    for (int mission = 31; mission <= 35; ++mission)
        for (int nation : OpenMissionNations(mission))
            written.push_back({mission, NationCodes[nation]});
    // The campaign past its first mission.
    for (const auto& campaign : CampaignSet_Written())
        written.push_back(campaign);
    return written;
}

int MissionSet_ViewBoat(const MissionPlan& plan)
{
    int view = -1;
    for (size_t b = 0; b < plan.boats.size(); ++b)
        if (plan.boats[b].side == SIDE_PLAYER)
            view = static_cast<int>(b);
    return view;
}

// ---------------------------------------------------------------------------
// The default mission: mission 1 of every colour over the default world.
// Its rows are the ground of the demonstrations: combat south of the fleet
// and under ISLA VERDE's fort, a boarding in the first view, a builder and
// a pedlar at their towns, an armada and a trader on their way.

enum { PORT_TOWN = 2, LAIR_TOWN = 4, DRYDOCK_TOWN = 6, ISLA_VERDE = 1 };

static const MissionTown DefaultTowns[] = {
    {SIDE_PLAYER, 0, 0, 1, 1, 1, {}},                                          // VALMORA
    {SIDE_RIVAL, 2, 0, 3, 1, 1, {{"CTU_MERCHANDISE", "200"}, {"CTU_PRECIOUS", "50"}}},  // ISLA VERDE
    {SIDE_MERCHANT, 0, 0, 0, 0, 2, {{"CTU_MERCHANDISE", "300"}, {"CTU_PRECIOUS", "100"}}},  // PORT AUBRAC
    {SIDE_PLAYER, 0, 1, 2, 0, 1, {}},                                          // CORBIERE
    {SIDE_PIRATE, 0, 0, 0, 0, 1, {}},                                          // BAIE SOMBRE
    {SIDE_RIVAL, 0, 0, 1, 2, 1, {}},                                           // SANTA LUCERA
    // SAN ALBARO, the player's drydock town in the first view, stocked for
    // every trade and hold page.
    {SIDE_PLAYER, 1, 2, 0, 2, 1,
     {{"CTU_MEN", "60"}, {"CTU_CANONS", "50"}, {"CTU_CANBALLS", "200"}, {"CTU_MERCHANDISE", "90"},
      {"CTU_MERCHANDISE1", "80"}, {"CTU_MERCHANDISE2", "70"}, {"CTU_PRECIOUS", "60"},
      {"CTU_PRECIOUS1", "55"}, {"CTU_PRECIOUS2", "50"}}},
};

// The placement table: every boat of the default mission in file order.
// The rules of MissionRules_Faults hold it in place.
static const MissionBoat DefaultBoats[] = {
    // The player's flagship first: a new game's view opens on boat 0.
    {"Resolute", SIDE_PLAYER, 2, 25, 49, -1, 40, 12, 60, {{"BIGCHIEF", "1"}}},
    {"Hawk", SIDE_RIVAL, 1, 70, 8, 0, 40, 12, 60, {}},
    {"Kestrel", SIDE_RIVAL, 0, 106, 10, 0, 40, 12, 60, {}},
    {"Patience", SIDE_MERCHANT, 3, 8, 60, 1, 40, 12, 60, {}},
    // In sight of the view boat, outside the open water kept round it.
    {"Good Hope", SIDE_MERCHANT, 3, 34, 49, 1, 40, 12, 60, {}},
    {"Black Gull", SIDE_PIRATE, 1, 112, 110, 2, 40, 12, 60, {}},
    // The rival's warship, holding south of the fleet with SWIFT in sight.
    {"Tempest", SIDE_RIVAL, 1, 28, 68, 3, 80, 16, 100, {}},
    // A neutral in the first view, beside PICKET.
    {"Wanderer", SIDE_NEUTRAL, 0, 22, 50, 3, 20, 12, 60, {}},
    // Below the merchants' port, bound for it with an empty hold.
    {"Pedlar", SIDE_MERCHANT, 0, 88, 57, 5, 40, 12, 60,
     {{"CTU_MERCHANDISE", "0"}, {"CTU_PRECIOUS", "0"}}},
    // A hostile trader bound for SAN ALBARO, out of LOOKOUT's sight.
    {"Chandler", SIDE_RIVAL, 0, 42, 57, 6, 40, 12, 60, {}},
    // The rival's builder on ISLA VERDE's water: its last row, its list head.
    {"Shipwright", SIDE_RIVAL, 0, 50, 33, 4, 40, 12, 60,
     {{"CTU_GOLD", "5000"}, {"CTU_MERCHANDISE", "0"}, {"CTU_PRECIOUS", "0"}}},
    {"Swift", SIDE_PLAYER, 0, 28, 62, -1, 40, 12, 60, {}},
    // Under ISLA VERDE's fort, out of the rival boats' sight.
    {"Lookout", SIDE_PLAYER, 1, 47, 25, -1, 40, 12, 60, {}},
    {"Picket", SIDE_PLAYER, 0, 22, 47, -1, 40, 4, 60, {}},
    // The player's last boat: the network launch's view starts on the
    // newest, with open sea from 4 cells left to 8 right and 3 up and down,
    // and SAN ALBARO's flag in sight.
    {"Valiant", SIDE_PLAYER, 1, 31, 44, -1, 40, 12, 60, {}},
};

static int PixelOf(int cell) { return cell * 32 + 16; }

static std::vector<std::vector<MissionOrder>> DefaultScenarios()
{
    return {
        {{"FOLLOW_ROAD", {0}}},
        // A point north of the first island, behind it from the merchants'
        // seas: the path-finder takes them round.
        {{"GOTO_POINT", {PixelOf(36), PixelOf(12)}},
         {"WAIT", {200}},
         {"GOTO_TOWN", {PORT_TOWN}},
         {"WAIT", {200}}},
        {{"GOTO_TOWN", {LAIR_TOWN}}, {"WAIT", {400}}},
        // Hold: the warship and the neutral stay where they lie.
        {{"WAIT", {1000}}},
        // The builder: trade at ISLA VERDE, then out to sea 6 cells.
        {{"GOTO_TOWN", {ISLA_VERDE}},
         {"WAIT", {600}},
         {"GOTO_POINT", {PixelOf(56), PixelOf(32)}},
         {"WAIT", {100}}},
        {{"GOTO_TOWN", {PORT_TOWN}}, {"WAIT", {300}}},
        {{"GOTO_TOWN", {DRYDOCK_TOWN}}},
    };
}

static IniDocument DefaultSections(const MissionPlan& plan)
{
    std::string rival = MissionSet_NationWord(plan, SIDE_RIVAL);
    return {
        // The merchants' port holds the chart: the planner attacks the
        // player's towns, which hold no item or character.
        {"ITEM_00", {{"NAME", "Sea Chart"}, {"CONTAINER_NAME", "PORT AUBRAC"}}},
        {"ITEM_01", {{"NAME", "Gold Idol"}, {"CONTAINER_NAME", "-1"}}},
        {"ITEM_02",
         {{"NAME", "Spyglass"}, {"STAMP", MISSIONSET_VIEW_ITEM_STAMP}, {"CONTAINER_NAME", "Valiant"}}},
        {"CHARACTER_00",
         {{"NAME", "Commodore Hale"}, {"NATION", rival}, {"TYPE", "0"}, {"CONTAINER_NAME", "KESTREL"}}},
        {"CHARACTER_01",
         {{"NAME", "Bess Varne"}, {"NATION", "BLACK_1"}, {"TYPE", "1"},
          {"CONTAINER_NAME", "BLACK GULL"}}},
        {"ARMADA_00",
         {{"NAME", MISSIONSET_ARMADA_NAME},
          {"NATION", rival},
          {"POSX", std::to_string(PixelOf(60))},
          {"POSY", std::to_string(PixelOf(40))},
          {"NUMBER", "3"},
          {"SEUIL", "2"},
          {"SAILMAX", "2"},
          {"%CTU_MEN", "100"},
          {"%CTU_CANONS", "100"},
          {"%CTU_CANBALLS", "100"},
          {"%PVCOQUE", "100"},
          {"%PVVOILE", "100"},
          {"CTU_GOLD", "1000"},
          {"BOATTYPE", "TN1,TN2,TN1"},
          {"BOATNAME", "ARGUS,BOREAS,CORVUS"},
          {"SCENARIO", "0"}}},
    };
}

static MissionPlan BasePlan(int mission, const std::string& code)
{
    MissionPlan plan;
    plan.mission = mission;
    plan.code = code;
    plan.player = NationOfCode(code);
    plan.rival = plan.player == 1 ? 2 : 1;
    plan.neutral = plan.player != 3 && plan.rival != 3 ? 3 : 4;
    plan.lagoon = false;
    plan.lagoonPoint = {0, 0};
    plan.track = 3;
    // The open missions are longer games; the campaign's first mission and
    // the trainings leave a newcomer time to read the panel first.
    plan.minutes = mission >= 31 ? 30 : 20;
    // The first minutes belong to the player; a training has no war.
    plan.warFrame = mission >= 21 && mission <= 24 ? -1 : OBJSET_GRACE_FRAMES;
    return plan;
}

static MissionPlan DefaultPlan(const std::string& code)
{
    MissionPlan plan = BasePlan(1, code);
    plan.world = WorldSet_DefaultWorld();
    plan.lagoon = true;
    plan.lagoonPoint = WorldSet_DefaultLagoonPoint();
    plan.towns.assign(std::begin(DefaultTowns), std::end(DefaultTowns));
    plan.boats.assign(std::begin(DefaultBoats), std::end(DefaultBoats));
    // Round the diamond island.
    plan.roads = {{{2240, 256}, {3456, 256}, {3456, 1600}, {2240, 1600}}};
    plan.scenarios = DefaultScenarios();
    plan.sections = DefaultSections(plan);
    return plan;
}

MissionPlan MissionSet_Plan(int mission, const std::string& code)
{
    if (mission == 1)
        return DefaultPlan(code);
    if (CampaignSet_Is(mission, code))
        return CampaignSet_Mission(mission, code).plan;
    MissionPlan plan = BasePlan(mission, code);
    MissionWorld_Lay(&plan);
    return plan;
}

// ---------------------------------------------------------------------------
// The files.

bool MissionSet_IsTraining(const MissionPlan& plan) { return plan.mission >= 21 && plan.mission <= 24; }

// The player and the rival at the start. A lesson keeps them at peace for
// good (a boarding the player orders needs no war), but for the battle
// lesson, whose guns need an enemy: at war there (its towns guarded, the
// planner finds no town to attack). Every other mission is wary (below
// every level's war point: no side fires first) until its war frame.
static int StartRelation(const MissionPlan& plan)
{
    if (plan.warFrame == 0)
        return MISSIONSET_AT_WAR;
    if (!MissionSet_IsTraining(plan))
        return MISSIONSET_WARY;
    return ObjSet_GoalOf(plan).kind == GOAL_SINK_ARMADA ? MISSIONSET_AT_WAR : MISSIONSET_PEACE;
}

// Merchants at peace with all, the pirate hostile to the playable nations
// but wary of the player's until its file says otherwise, player and rival
// as above, 50 elsewhere.
int MissionSet_Aggression(const MissionPlan& plan, int n, int k)
{
    if (k == n || n == 6)
        return 0;
    if (n == 7 && k == plan.player && plan.warFrame != 0)
        return MISSIONSET_WARY;
    if (n == 7 && k <= 5)
        return 255;
    if ((n == plan.player && k == plan.rival) || (n == plan.rival && k == plan.player))
        return StartRelation(plan);
    return 50;
}

static std::string AggressionRow(const MissionPlan& plan, int n)
{
    std::string row;
    for (int k = 1; k <= 10; ++k)
        row += (k > 1 ? "," : "") + std::to_string(MissionSet_Aggression(plan, n, k));
    return row;
}

static std::string Numbered(const char* format, int n)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

static IniSection ScenarioSection(int index, const std::vector<MissionOrder>& orders)
{
    IniSection s = {Numbered("BOAT_SCENARIO_%02d", index),
                    {{"ORDERS_NUMBER", std::to_string(orders.size())}}};
    for (size_t k = 0; k < orders.size(); ++k) {
        int order = static_cast<int>(k);
        s.entries.push_back({Numbered("ORDER_%02d", order), orders[k].kind});
        for (size_t v = 0; v < orders[k].values.size(); ++v)
            s.entries.push_back({Numbered("VALUE_%02d", order) + std::to_string(v),
                                 std::to_string(orders[k].values[v])});
    }
    return s;
}

static IniSection RoadSection(int index, const std::vector<MapPoint>& points)
{
    IniSection s = {Numbered("ROAD_%02d", index), {{"POINTS", std::to_string(points.size())}}};
    for (size_t p = 0; p < points.size(); ++p) {
        char point[32];
        std::snprintf(point, sizeof point, "PSET %05d %05d", points[p].x, points[p].y);
        s.entries.push_back({Numbered("POINT_%04d", static_cast<int>(p)), point});
    }
    return s;
}

static IniSection TownSection(const MissionPlan& plan, int t)
{
    const MissionTown& town = plan.towns[t];
    IniSection s = {Numbered("TOWN_%02d", t),
                    {{"NATION", MissionSet_NationWord(plan, town.owner)},
                     {"NAME", plan.world.towns[t].name}}};
    const std::pair<const char*, int> buildings[] = {{"DRYDOCK", town.drydock},
                                                     {"LIGHTHOUSE", town.lighthouse},
                                                     {"FORTRESS", town.fortress},
                                                     {"HOUSE", town.house}};
    for (const auto& [key, digit] : buildings)
        if (digit > 0)
            s.entries.push_back({key, std::to_string(digit)});
    s.entries.push_back({"GRILLE", std::to_string(town.grille)});
    s.entries.insert(s.entries.end(), town.stocks.begin(), town.stocks.end());
    return s;
}

static IniSection BoatSection(const MissionPlan& plan, int b)
{
    const MissionBoat& boat = plan.boats[b];
    IniSection s = {Numbered("BOAT_%02d", b),
                    {{"NAME", boat.name},
                     {"NATION", MissionSet_NationWord(plan, boat.side)},
                     {"TYPE", "TN" + std::to_string(boat.type)},
                     {"POSX", std::to_string(PixelOf(boat.cx))},
                     {"POSY", std::to_string(PixelOf(boat.cy))},
                     {"CTU_MEN", std::to_string(boat.men)},
                     {"CTU_CANONS", std::to_string(boat.cannons)},
                     {"CTU_CANBALLS", std::to_string(boat.balls)}}};
    s.entries.insert(s.entries.end(), boat.keys.begin(), boat.keys.end());
    if (boat.scenario >= 0)
        s.entries.push_back({"SCENARIO", std::to_string(boat.scenario)});
    return s;
}

// The view's first cell as centring on the view boat gives it.
static MapPoint FirstViewCell(const MissionPlan& plan)
{
    const MissionBoat& view = plan.boats[MissionSet_ViewBoat(plan)];
    return {(PixelOf(view.cx) - 320) >> 5, (PixelOf(view.cy) - 320) >> 5};
}

IniDocument MissionSet_MissionFileOf(const MissionPlan& plan)
{
    MapPoint first = FirstViewCell(plan);
    IniSection mission = {"MISSION",
                          {{"TOWNS_NUMBER", std::to_string(plan.towns.size())},
                           {"BOATS_NUMBER", std::to_string(MISSIONSET_BOAT_ROWS)},
                           {"ROADS_NUMBER", std::to_string(plan.roads.size())},
                           {"BOATS_SCENARI_NUMBER", std::to_string(plan.scenarios.size())},
                           {"SCREEN_POSX", std::to_string(first.x)},
                           {"SCREEN_POSY", std::to_string(first.y)},
                           {"BUILDABLE_BOATS", "0,1,2"}}};
    if (plan.lagoon)
        mission.entries.push_back({"POINTS_TRANSFORMWATERINISLAND0",
                                   std::to_string(plan.lagoonPoint.x) + "," +
                                       std::to_string(plan.lagoonPoint.y)});
    static const char* const RowKeys[7] = {"NATIONRED",    "NATIONBLUE",     "NATIONGREEN",
                                           "NATIONYELLOW", "NATIONORANGE",   "NATIONMERCHANT",
                                           "NATIONPIRATE1"};
    for (int n = 1; n <= 7; ++n) {
        std::string row = AggressionRow(plan, n);
        for (const auto& [key, value] : plan.relations)
            if (key == RowKeys[n - 1])
                row = value;
        mission.entries.push_back({RowKeys[n - 1], row});
    }
    IniDocument doc = {mission, {"MUSIC", {{"TRACK", std::to_string(plan.track)}}}};
    for (size_t t = 0; t < plan.towns.size(); ++t)
        doc.push_back(TownSection(plan, static_cast<int>(t)));
    for (size_t r = 0; r < plan.roads.size(); ++r)
        doc.push_back(RoadSection(static_cast<int>(r), plan.roads[r]));
    for (size_t s = 0; s < plan.scenarios.size(); ++s)
        doc.push_back(ScenarioSection(static_cast<int>(s), plan.scenarios[s]));
    for (size_t b = 0; b < plan.boats.size(); ++b)
        doc.push_back(BoatSection(plan, static_cast<int>(b)));
    doc.insert(doc.end(), plan.sections.begin(), plan.sections.end());
    return doc;
}

IniDocument MissionSet_LocalNamesOf(const MissionPlan& plan)
{
    IniDocument doc;
    for (size_t t = 0; t < plan.world.towns.size(); ++t)
        doc.push_back({Numbered("TOWN_%02d", static_cast<int>(t)),
                       {{"NAME", "Town of " + plan.world.towns[t].name}}});
    return doc;
}

IniDocument MissionSet_MissionFile(const std::string& colour)
{
    for (int n = 1; n <= 5; ++n)
        if (colour == NationWords[n])
            return MissionSet_MissionFileOf(DefaultPlan(NationCodes[n]));
    return MissionSet_MissionFileOf(DefaultPlan("RED"));
}

IniDocument MissionSet_LocalNames()
{
    return MissionSet_LocalNamesOf(DefaultPlan("RED"));
}

// A mission past the first brings its own map set; mission 1's maps come
// with the default world.
static bool WriteMission(const std::string& root, const MissionPlan& plan)
{
    std::string stem = WorldSet_MissionStem(plan.mission, plan.code);
    std::string dir = "MISSIONS\\MIS" + stem.substr(3, 2) + "\\" + plan.code + "\\";
    bool ok = true;
    if (plan.mission != 1) {
        BuiltWorld built = WorldSet_Build(plan.world);
        ok &= WorldSet_WriteMapSet(root, "DATA\\" + dir, stem, plan.world, built);
        ok &= DataSet_WriteFile(root, "PRM\\" + dir + stem + ".prm", WorldSet_MapFile(built));
        ok &= DataSet_WriteFile(root, "PRM\\" + dir + "v" + stem.substr(1) + ".prm",
                                WorldSet_OldMapFile(built));
    }
    ok &= IniWriter_Write(root, "DATA\\" + dir + stem + ".sno", MissionSet_MissionFileOf(plan));
    ok &= IniWriter_Write(root, "DATA\\" + dir + stem + ".ENG", MissionSet_LocalNamesOf(plan));
    ok &= ObjSet_Write(root, plan);
    return ok;
}

bool MissionSet_Generate(const std::string& root)
{
    bool ok = true;
    for (const auto& [mission, code] : MissionSet_Written()) {
        MissionPlan plan = MissionSet_Plan(mission, code);
        std::vector<std::string> faults = MissionRules_Faults(plan);
        if (CampaignSet_Is(mission, code))
            for (const std::string& fault : CampaignRules_Faults(CampaignSet_Mission(mission, code)))
                faults.push_back(fault);
        for (const std::string& fault : faults)
            std::fprintf(stderr, "mission %d %s: %s\n", mission, code.c_str(), fault.c_str());
        ok &= faults.empty() && WriteMission(root, plan);
    }
    for (const std::string& fault : CampaignRules_BriefingFaults()) {
        std::fprintf(stderr, "campaign: %s\n", fault.c_str());
        ok = false;
    }
    return ok;
}
