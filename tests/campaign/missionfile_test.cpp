/*
 * Runs the mission state in-process on copies of the generated game data, one fresh directory per
 * test. Each test writes a tiny two-island, four-town map for mission 9 of RED, plus a mission
 * file and its ENG names built from INI sections. A test writes the files, changes to
 * STATE_MISSION, then checks the town, boat, road, scenario and aggression tables and the message
 * boxes raised. TearDown returns to STATE_EMPTY and resets the globals each test changed. Later
 * tests use the data set's default world and mission plans for the default mission, every mission
 * the menus offer, and start pictures.
 */
#include <algorithm>
// The mission state in-process on the generated data set: mission 9 of RED
// over a tiny map written for each test, with its mission file from the
// data set's writer.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/app.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/state.h"
#include "interface/custom.h"
#include "game/app.h"
#include "platform/syswin.h"
#include "sea/anchor.h"
#include "sea/boatmove.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/nav.h"
#include "sea/order.h"
#include "sea/fow.h"
#include "sea/route.h"
#include "sea/session.h"
#include "sea/world.h"
#include "tests/support/testkit.h"
#include "tools/dataset.h"
#include "tools/iniwriter.h"
#include "tools/missionset.h"
#include "tools/tgawriter.h"
#include "tools/worldset.h"

namespace {

// Relative to the test root, in the backslash form the data-set writers take.
const char MissionDir[] = "DATA\\MISSIONS\\MIS09\\RED\\";

// Two islands: an ordinary town on each side of the first, a port and a
// lair on the second.
WorldDescription TinyWorld()
{
    // A 64 by 64 cell map with two rectangular islands and four towns. The tests rely on town 0
    // being ordinary, town 1 a port and town 2 a lair.
    return {64,
            64,
            {{1, WORLD_ISLAND_RECT, 8, 8, 27, 23, 0, 0, 0},
             {2, WORLD_ISLAND_RECT, 36, 36, 50, 50, 0, 0, 0}},
            {{"ALPHA", 0, 10, 8, 1, {11, 16, 2, 6}, -1, -1},
             {"PORTO", 20, 37, 37, 2, {38, 42, 30, 34}, -1, -1},
             {"LAIR", 24, 45, 45, 2, {52, 55, 45, 48}, -1, -1},
             {"DELTA", 8, 16, 16, 1, {17, 22, 25, 28}, -1, -1}},
            {},
            {}};
}

// The centre of a cell in pixels, at 32 pixels a cell: cell 4 gives 144.
std::string Pixel(int cell) { return std::to_string(cell * 32 + 16); }

IniSection BoatSection(int i, const std::string& name, const std::string& nation,
                       const std::string& type, int cx, int cy,
                       std::vector<std::pair<std::string, std::string>> extra = {})
{
    // The section name takes one digit after BOAT_0, so the full-table test sets its own names.
    // Extra keys are appended after the position.
    IniSection s = {"BOAT_0" + std::to_string(i),
                    {{"NAME", name}, {"NATION", nation}, {"TYPE", type}, {"POSX", Pixel(cx)},
                     {"POSY", Pixel(cy)}}};
    s.entries.insert(s.entries.end(), extra.begin(), extra.end());
    return s;
}

class MissionStateTest : public testing::Test {
protected:
    // The data set is copied into a directory named after the test, so no test sees another's
    // files. The map lookup is switched off so the map is read beside the mission, where
    // WriteMapSet puts it. Boxes are cleared after setup so Reports counts only what the test
    // raises.
    void SetUp() override
    {
        root = TestKit_FreshDir(std::string("Mission_") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::copy(ZZ_GAME_DIR, root, std::filesystem::copy_options::recursive);
        TestKit_StartHeadless(root);
        App_SetDefaults();
        ASSERT_EQ(App_Init(1, 1), 1);
        State_Start(STATE_EMPTY);
        MapInMissionDir = 0;
        NetworkLaunch = 0;
        LoadSlot = -1;
        CurrentMission = 9;
        PlayerNation = 1;
        WorldDescription world = TinyWorld();
        ASSERT_TRUE(WorldSet_WriteMapSet(root, MissionDir, "MIS09RED", world,
                                         WorldSet_Build(world)));
        SysWin_ClearBoxes();
    }

    // Leaving the mission state first lets it free what it took before the app shuts down.
    void TearDown() override
    {
        if (State_GetCurrent() != STATE_EMPTY)
            State_Change(STATE_EMPTY);
        PlayerNation = 0;
        CurrentMission = 1;
        MapInMissionDir = 1;
        App_Shutdown();
        SysRun_StopHeadless();
    }

    // The ENG file is always written, empty when no local names are given, so the mission reads
    // this test's names rather than any left in the copied data.
    void WriteMission(const IniDocument& doc, const IniDocument& local = {})
    {
        ASSERT_TRUE(IniWriter_Write(root, std::string(MissionDir) + "MIS09RED.sno", doc));
        ASSERT_TRUE(IniWriter_Write(root, std::string(MissionDir) + "MIS09RED.ENG", local));
    }

    // Boxes whose text holds the code.
    static int Reports(const std::string& code)
    {
        // Each box counts once, however often the code appears in its text.
        int n = 0;
        for (const std::string& box : TestKit_Boxes())
            n += box.find(code) != std::string::npos;
        return n;
    }

    std::string root;
};

// TOWNS_NUMBER 40 is capped at the map's four towns. Building levels come out one below the file's
// value, so DRYDOCK 2 gives 1 and FORTRESS "3x" gives 2 from its leading number. Stocks are
// capped, and negatives become 0.
TEST_F(MissionStateTest, TownsTakeOwnersLevelsStocksAndNamesWithinTheMapsTowns)
{
    IniDocument doc = {
        {"MISSION", {{"TOWNS_NUMBER", "40"}, {"BOATS_NUMBER", "0"}}},
        {"TOWN_00",
         {{"NATION", "PLAYER_NATION"}, {"NAME", "A town with a long name"}, {"DRYDOCK", "2"},
          {"LIGHTHOUSE", "DEFAULT"}, {"FORTRESS", "3x"}, {"CTU_MEN", "99999"},
          {"CTU_CANONS", "-5"}, {"CTU_MERCHANDISE", "30"}, {"CTU_PRECIOUS2", "7"},
          {"GRILLE", "3"}}},
        {"TOWN_01", {{"NATION", "WHITE"}, {"DRYDOCK", "1"}, {"NOTKNOWN", "YES"}, {"CTU_MEN", "700"},
                     {"CTU_CANONS", "99999"}}},
        {"TOWN_02", {{"NATION", "BLACK_1"}, {"HOUSE", "2"}, {"NOTKNOWN", "NO"}, {"CTU_CANONS", "200"}}},
        {"TOWN_03", {{"NATION", "DEFAULT"}, {"HOUSE", "DEFAULT"}, {"DRYDOCK", "4"}}},
    };
    // Only the local name comes from the ENG file. The name from the mission file is cut to 14
    // characters.
    WriteMission(doc, {{"TOWN_00", {{"NAME", "Alpha of the Isles"}}}});
    // Gold left in town 1 before the mission loads must not carry over into it.
    TownTable[1].stock[GOODS_GOLD] = 321;
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    EXPECT_EQ(MissionTownCount, 4);   // TOWNS_NUMBER 40 on a map of four

    const TownRecord& a = TownTable[0];
    EXPECT_EQ(a.owner, 1);
    EXPECT_STREQ(a.name, "A town with a ");   // 14 characters
    EXPECT_STREQ(a.localName, "Alpha of the Isles");
    EXPECT_EQ(a.index, 0);
    const i32 levels[4] = {1, -1, 2, 0};   // drydock, lighthouse, fortress, house
    for (i32 k = 0; k < BUILDING_KINDS; ++k) {
        EXPECT_EQ(a.buildings[k].level, levels[k]) << k;
        EXPECT_EQ(a.buildings[k].kind, k);
        EXPECT_EQ(a.buildings[k].town, 0);
    }
    // 99999 men is capped at the towns' file limit, and -5 cannons become 0. CTU_MERCHANDISE fills
    // stocks 5 and 6, and CTU_PRECIOUS2 fills stock 9.
    EXPECT_EQ(a.stock[GOODS_MEN], MAXCTUTOWN[GOODS_MEN - 1]);   // capped by the towns' file
    EXPECT_EQ(a.stock[GOODS_CANNONS], 0);
    EXPECT_EQ(a.stock[5], 30);             // the second and third merchandise
    EXPECT_EQ(a.stock[6], 30);
    EXPECT_EQ(a.stock[9], 7);
    EXPECT_EQ(a.stock[GOODS_GOLD], std::min(1000, MAXCTUTOWN[GOODS_GOLD - 1]));   // 1000 by default, within the cap
    EXPECT_EQ(a.grille, 3);
    EXPECT_EQ(a.notKnown, 0);
    EXPECT_EQ(a.drydockBoat, -1);
    // Town 0 heads the list of towns owned by nation 1.
    EXPECT_EQ(TownOwnerHead[1], 0);

    // The port and the lair read no buildings; NOTKNOWN by owner or YES.
    for (i32 t : {1, 2})
        for (i32 k = 0; k < BUILDING_KINDS; ++k)
            EXPECT_EQ(TownTable[t].buildings[k].level, -1) << t << k;
    EXPECT_EQ(TownTable[1].notKnown, 1);
    EXPECT_EQ(TownTable[2].notKnown, 1);
    // The gold the same town number held in the mission before is another
    // town's: the port without CTU_GOLD starts with none.
    EXPECT_EQ(TownTable[1].stock[GOODS_GOLD], 0);
    // The merchant's port and the lair hold up to the repair capacities,
    // past the ordinary towns' ones.
    ASSERT_LT(MAXCTUTOWN[GOODS_MEN - 1], 700);
    ASSERT_LT(MAXCTUTOWN[GOODS_CANNONS - 1], 200);
    // The port may hold 700 men, above the ordinary cap, but its 99999 cannons stop at the repair
    // cap.
    EXPECT_EQ(TownTable[1].stock[GOODS_MEN], 700);
    EXPECT_EQ(TownTable[1].stock[GOODS_CANNONS], MAXCTUREPAIRE[GOODS_CANNONS - 1]);
    EXPECT_EQ(TownTable[2].stock[GOODS_CANNONS], 200);
    // Town 1 has no NAME, so its name and local name come out as the same text.
    EXPECT_STREQ(TownTable[1].name, "Nemor's Town");
    EXPECT_STREQ(TownTable[1].localName, "Nemor's Town");

    const TownRecord& d = TownTable[3];
    EXPECT_EQ(d.owner, 0);
    EXPECT_EQ(d.buildings[BUILDING_HOUSE].level, 0);
    EXPECT_EQ(d.buildings[BUILDING_DRYDOCK].level, -1);   // no level 4
    // These sections raise no report with this code; DRYDOCK 4 is just left unbuilt.
    EXPECT_EQ(Reports("00030001"), 0);
}

// Three boat sections are refused with one report each, two of them named in the text. BOAT_05's
// DEFAULT name ends the reading, so BOAT_06 is never placed. Stocks and hull are capped by the
// boat type.
TEST_F(MissionStateTest, BoatsAreCappedRefusedOneReportEachAndEndAtDefault)
{
    IniDocument doc = {
        {"MISSION", {{"TOWNS_NUMBER", "0"}, {"BOATS_SCENARI_NUMBER", "1"}}},
        {"BOAT_SCENARIO_00", {{"ORDERS_NUMBER", "2"}, {"ORDER_00", "GOTO_POINT"},
                              {"VALUE_000", "300"}, {"VALUE_001", "400"}, {"ORDER_01", "WAIT"},
                              {"VALUE_010", "50"}}},
        BoatSection(0, "Mine", "PLAYER_NATION", "TN1", 4, 40,
                    {{"CTU_PRECIOUS1", "99999"}, {"CTU_MEN", "3"}, {"PVCOQUE", "5000"},
                     {"PVVOILE", "7"}, {"BIGCHIEF", "1"}}),
        BoatSection(1, "Ghost", "RED", "TN9", 8, 40),
        BoatSection(2, "Nobody", "PURPLE", "TN1", 12, 40),
        BoatSection(3, "Lost", "BLUE", "TN1", 200, 40),
        BoatSection(4, "Trader", "white", "TN0", 16, 40, {{"SCENARIO", "0"}}),
        {"BOAT_05", {{"NAME", "DEFAULT"}}},
        BoatSection(6, "Late", "BLUE", "TN1", 20, 40),
    };
    WriteMission(doc);
    State_Change(STATE_MISSION);
    // One report per refused boat, never one per field.
    EXPECT_EQ(Reports("00030001"), 3);
    EXPECT_EQ(Reports("BOAT_01"), 1);
    EXPECT_EQ(Reports("BOAT_03"), 1);

    // BoatListHead is indexed by nation: 1 is the player's red, 6 is white and 2 is blue.
    i32 mine = BoatListHead[1], trader = BoatListHead[6];
    ASSERT_GE(mine, 0);
    ASSERT_GE(trader, 0);
    EXPECT_EQ(BoatListHead[2], -1);   // neither the lost boat nor the late one
    const BoatRecord& m = BoatTable[mine];
    // The name is stored upper-cased.
    EXPECT_STREQ(m.name, "MINE");
    // 99999 of the first precious goods stops at the type's capacity for stock 8. The hull stops
    // at the limit, and gold defaults to 999 within capacity.
    EXPECT_EQ(m.stock[8], BoatTypes[1].capacity[8]);
    EXPECT_EQ(m.stock[GOODS_MEN], 3);
    EXPECT_EQ(m.stock[GOODS_GOLD], std::min(999, BoatTypes[1].capacity[GOODS_GOLD]));
    EXPECT_EQ(m.hull, BoatLimits[1].hull);
    EXPECT_EQ(m.sails, 7);
    EXPECT_EQ(m.flagship, 1u);
    EXPECT_EQ(BoatTypes[1].usedInMission, 1u);
    ASSERT_NE(Order_Top(mine), nullptr);
    // The player's boat is not given the scenario; its first order is to guard.
    EXPECT_EQ(Order_OrdersOf(Order_Top(mine))[0].kind, ORDER_GUARD);

    // The computer boat loops its scenario under everything else.
    const BoatBehaviour* top = Order_Top(trader);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->kind, BEHAVIOUR_FREE);
    ASSERT_EQ(top->orderCount, 2u);
    const BoatOrder* orders = Order_OrdersOf(top);
    EXPECT_EQ(orders[0].kind, ORDER_GOTOPOINT);
    EXPECT_EQ(orders[0].target, 300);
    EXPECT_EQ(orders[0].targetY, 400);
    EXPECT_EQ(orders[0].duration, ORDER_UNTIL_FINISHED);
    EXPECT_EQ(orders[1].kind, ORDER_WAIT);
    EXPECT_EQ(orders[1].target, 50);
    EXPECT_EQ(BoatTable[trader].scenario, 0);
}

TEST_F(MissionStateTest, AFullBoatTableEndsTheBoatSections)
{
    // The file promises 80 boats but holds 70 sections, more than the table holds. Reading stops
    // once the table is full, with no report. The positions spread over 30 columns and step 4 rows
    // down: boat 31 stands at cell (3, 44).
    IniDocument doc = {{"MISSION", {{"TOWNS_NUMBER", "0"}, {"BOATS_NUMBER", "80"}}}};
    for (int i = 0; i < 70; ++i) {
        IniSection s = BoatSection(0, "B" + std::to_string(i), "BLUE", "TN0", 2 + i % 30,
                                   40 + i / 30 * 4);
        char name[16];
        std::snprintf(name, sizeof name, "BOAT_%02d", i);
        s.name = name;
        doc.push_back(s);
    }
    WriteMission(doc);
    State_Change(STATE_MISSION);
    i32 live = 0;
    for (i32 s = 0; s < BOAT_SLOTS; ++s)
        live += BoatTable[s].type != BOAT_FREE_TYPE;
    // Every slot is in use once the sections stop.
    EXPECT_EQ(live, BOAT_SLOTS);
    EXPECT_EQ(Reports("00030001"), 0);
}

// Road points take PSET, TOWN and BOAT forms. A missing ROAD_01 still keeps road 2's number.
TEST_F(MissionStateTest, RoadsTakePositionTownAndBoatPointsAndKeepTheirNumbers)
{
    IniDocument doc = {
        {"MISSION", {{"TOWNS_NUMBER", "4"}, {"ROADS_NUMBER", "3"}}},
        {"ROAD_00",
         {{"POINTS", "6"}, {"POINT_0000", "PSET 01200 00640"}, {"POINT_0001", "TOWN 2"},
          {"POINT_0002", "PSET 12"}, {"POINT_0003", "ROCK 5"}, {"POINT_0004", "TOWN 99"},
          {"POINT_0005", "BOAT 0"}}},
        // ROAD_01: no POINTS, no road, but road 2 stays road 2.
        {"ROAD_02", {{"POINTS", "1"}, {"POINT_0000", "PSET 00032 00064"}}},
        BoatSection(0, "Marker", "BLUE", "TN0", 4, 40),
    };
    WriteMission(doc);
    State_Change(STATE_MISSION);
    ASSERT_EQ(Route_Count(), 3);
    // RouteMode comes out 3 after the roads are read.
    EXPECT_EQ(RouteMode, 3);
    const RoutePoint* p = Route_Points(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0].kind, ROUTE_POINT_POSITION);
    EXPECT_EQ(p[0].a, 1200);
    EXPECT_EQ(p[0].b, 640);
    EXPECT_EQ(p[1].kind, ROUTE_POINT_TOWN);
    EXPECT_EQ(p[1].a, 2);
    // "PSET 12" ends after one number, so the second stays 0.
    EXPECT_EQ(p[2].a, 12);   // a short point stops at the text's end
    EXPECT_EQ(p[2].b, 0);
    // The unknown ROCK kind is stored as an empty point.
    EXPECT_EQ(p[3].kind, 0u);
    EXPECT_EQ(p[3].a, 0);

    i32 x = -1, y = -1;
    ASSERT_TRUE(Route_PointPosition(0, 4, &x, &y));
    // TOWN 99 is past the four towns, so it falls back to the map centre.
    EXPECT_EQ(x, MapWidth / 2);   // past the towns: the map's centre cell, taken as pixels
    EXPECT_EQ(y, MapHeight / 2);
    ASSERT_TRUE(Route_PointPosition(0, 5, &x, &y));
    EXPECT_EQ(x, 4 * 32 + 16);         // where the boat is
    // The blue Marker boat is removed, and its point falls back to 0.
    Boattab_Delete(BoatListHead[2]);
    ASSERT_TRUE(Route_PointPosition(0, 5, &x, &y));
    EXPECT_EQ(x, 0);                   // gone: the zero point
    // Point 6 is past the six points, so no position is given.
    EXPECT_FALSE(Route_PointPosition(0, 6, &x, &y));

    EXPECT_EQ(Route_PointCount(1), 0);
    EXPECT_EQ(Route_Points(2)[0].b, 64);
}

// A boat on FOLLOWROAD along a road of four points, by loop mode.
TEST_F(MissionStateTest, FollowersStepAlongTheRoadByLoopMode)
{
    // Each loop case pushes a fresh FREE behaviour with one FOLLOWROAD order. targetY carries the
    // loop mode, and the order's status holds the point reached.
    WriteMission({{"MISSION", {{"TOWNS_NUMBER", "0"}, {"ROADS_NUMBER", "0"}}},
                  BoatSection(0, "Walker", "BLUE", "TN0", 4, 40)});
    State_Change(STATE_MISSION);
    i32 road = Route_Create(4);
    ASSERT_GE(road, 0);
    for (i32 i = 0; i < 4; ++i)
        Route_Points(road)[i] = {ROUTE_POINT_POSITION, 1000 + 100 * i, 7};
    i32 slot = BoatListHead[2];
    ASSERT_GE(slot, 0);
    // The boat stands at x 144, west of the first point.
    EXPECT_EQ(Route_NearestPoint(road, slot), 0);   // the boat lies west of them all

    struct Case { i32 loop; std::vector<i32> visits; };
    // Mode 0 stops after the last point with status -9 and gives no position. Mode 1 turns back at
    // the end, visiting 3 twice. Mode 2 wraps from 3 to 0.
    const Case cases[] = {{0, {1, 2, 3, -9}}, {1, {1, 2, 3, 3, 2, 1, 0, 1}}, {2, {1, 2, 3, 0, 1}}};
    for (const Case& c : cases) {
        Order_PushBehaviour(slot, BEHAVIOUR_FREE, PRIORITY_FREE, 1);
        BoatOrder follow = {};
        follow.kind = ORDER_FOLLOWROAD;
        follow.target = road;
        follow.targetY = c.loop;
        Order_Append(slot, &follow);
        BoatOrder* order = &Order_OrdersOf(Order_Top(slot))[0];
        std::vector<i32> visits;
        for (size_t step = 0; step < c.visits.size(); ++step) {
            i32 x = -1, y = -1;
            i32 given = Route_StepFollower(road, slot, &x, &y);
            visits.push_back(order->status);
            // Whenever a position is given, it is the x of the point the status names.
            if (given)
                EXPECT_EQ(x, 1000 + 100 * order->status);
            else
                EXPECT_EQ(x, -1);
        }
        EXPECT_EQ(visits, c.visits) << "loop " << c.loop;
    }
    Route_Delete(road);
    // A deleted road has no nearest point.
    EXPECT_EQ(Route_NearestPoint(road, slot), -1);
}

TEST_F(MissionStateTest, ScenarioKeywordsAndCountsStayWithinTheirLists)
{
    // 99 scenarios are capped at SCENARIO_LISTS, and 60 orders at SCENARIO_MAX_ORDERS. Keywords
    // ignore case, and BOGUS keeps its slot as ORDER_NONE.
    IniDocument doc = {
        {"MISSION", {{"TOWNS_NUMBER", "0"}, {"BOATS_SCENARI_NUMBER", "99"}}},
        {"BOAT_SCENARIO_00",
         {{"ORDERS_NUMBER", "60"}, {"ORDER_00", "goto_point"}, {"VALUE_000", "100"},
          {"VALUE_001", "200"}, {"ORDER_01", "BOGUS"}, {"VALUE_010", "5"},
          {"ORDER_02", "FOLLOW_MROAD"}, {"ORDER_03", "Follow_Road"}, {"VALUE_031", "9"},
          {"ORDER_04", "GOTO_TOWN"}, {"ORDER_05", "WAIT"}}},
        {"BOAT_SCENARIO_01", {{"ORDERS_NUMBER", "DEFAULT"}}},
        BoatSection(0, "Idle", "BLUE", "TN0", 4, 40, {{"SCENARIO", "1"}}),
        BoatSection(1, "Astray", "BLUE", "TN0", 12, 40, {{"SCENARIO", "70"}}),
    };
    WriteMission(doc);
    State_Change(STATE_MISSION);
    EXPECT_EQ(ScenarioCount, SCENARIO_LISTS);
    EXPECT_EQ(Order_ScenarioCount(0), SCENARIO_MAX_ORDERS);
    const u32 kinds[6] = {ORDER_GOTOPOINT, ORDER_NONE,     ORDER_FOLLOWMROAD,
                          ORDER_FOLLOWROAD, ORDER_GOTOTOWN, ORDER_WAIT};
    for (i32 k = 0; k < 6; ++k) {
        ScenarioOrder o;
        ASSERT_TRUE(Order_ScenarioOrder(0, k, &o));
        EXPECT_EQ(o.kind, kinds[k]) << k;
    }
    ScenarioOrder o;
    Order_ScenarioOrder(0, 0, &o);
    EXPECT_EQ(o.value1, 200);
    Order_ScenarioOrder(0, 1, &o);
    EXPECT_EQ(o.value0, 5);
    Order_ScenarioOrder(0, 3, &o);
    // Only GOTO_POINT reads a second value.
    EXPECT_EQ(o.value1, 0);   // only GOTO_POINT reads a second value
    // Index 50 is past the orders kept, so the request is refused.
    EXPECT_FALSE(Order_ScenarioOrder(0, 50, &o));
    EXPECT_EQ(Order_ScenarioCount(1), 0);
    // An ORDERS_NUMBER of DEFAULT leaves a list empty. Index 64 is past the lists.
    EXPECT_EQ(Order_ScenarioCount(64), 0);

    // An empty list or one not loaded: the boat guards where it is.
    for (i32 s = BoatListHead[2]; s >= 0; s = BoatTable[s].nationNext) {
        // Both SCENARIO 1 (empty) and SCENARIO 70 (never loaded) leave the boat guarding.
        ASSERT_NE(Order_Top(s), nullptr);
        EXPECT_EQ(Order_OrdersOf(Order_Top(s))[0].kind, ORDER_GUARD);
    }
}

// A saved game keeps its own boats, towns and roads: the file gives only
// its scenarios.
TEST_F(MissionStateTest, ASavedGameReadsTheScenariosAlone)
{
    IniDocument doc = {
        {"MISSION", {{"TOWNS_NUMBER", "0"}, {"ROADS_NUMBER", "1"}, {"BOATS_SCENARI_NUMBER", "1"}}},
        {"ROAD_00", {{"POINTS", "1"}, {"POINT_0000", "PSET 01200 00640"}}},
        {"BOAT_SCENARIO_00", {{"ORDERS_NUMBER", "1"}, {"ORDER_00", "WAIT"}, {"VALUE_000", "50"}}},
        BoatSection(0, "Kept", "BLUE", "TN0", 4, 40),
    };
    WriteMission(doc);
    std::string path = DataSet_HostPath(root, std::string(MissionDir) + "MIS09RED.sno");
    std::string map = DataSet_HostPath(root, std::string(MissionDir) + "MIS09RED.prm");
    std::string old = DataSet_HostPath(root, std::string(MissionDir) + "vIS09RED.prm");
    // The steps the mission state would take are done by hand up to the read: map, boat table,
    // road pool, cleared scenarios and the open MissionFile. A LoadSlot of 0 then marks the read
    // as one for a saved game.
    ASSERT_EQ(World_Load(map.c_str(), old.c_str()), 1);   // room for the boat, were it read
    Boattab_Init();
    Route_CreatePool();
    Order_ClearScenarios();
    Ini_Open(path.c_str(), &MissionFile);
    LoadSlot = 0;
    EXPECT_EQ(Mission_ReadFile(path.c_str()), 1);
    LoadSlot = -1;
    Ini_Close(&MissionFile);
    // Neither the boat nor the road is read; only the scenario is.
    EXPECT_EQ(BoatListHead[0], -1);
    EXPECT_EQ(Route_Count(), 0);
    EXPECT_EQ(Order_ScenarioCount(0), 1);
    // Nothing changes state here, so the test frees what it took itself.
    Anchor_FreeRecords();
    Order_FreeScenarios();
    Route_DeleteAll();
    World_Free();
}

TEST_F(MissionStateTest, NationRowsSetTheAggressionOfTheirNation)
{
    // Each NATION row sets its nation's aggression toward the others in turn. YELLOW's twelve
    // values stop at nation 10, and ORANGE's 300 and -4 are held to 255 and 0.
    IniDocument doc = {{"MISSION",
                        {{"TOWNS_NUMBER", "0"},
                         {"NATIONGREEN", "0,0,0,255"},
                         {"NATIONYELLOW", "1,2,3,4,5,6,7,8,9,10,11,12"},
                         {"NATIONBLUE", ""},
                         {"NATIONORANGE", "300,-4"}}}};
    WriteMission(doc);
    State_Change(STATE_MISSION);
    for (i32 k = 1; k <= 3; ++k)
        EXPECT_EQ(Nation_Aggression(3, k), 0) << k;
    EXPECT_EQ(Nation_Aggression(3, 4), 255);
    EXPECT_EQ(Nation_Aggression(4, 10), 10);
    EXPECT_EQ(Nation_Aggression(4, 11), 0);
    EXPECT_EQ(Nation_Aggression(5, 1), 255);
    EXPECT_EQ(Nation_Aggression(5, 2), 0);

    // An empty row clears the aggression toward red alone.
    Nation_SetAggression(2, 1, 77);
    Nation_SetAggression(2, 3, 66);
    IniHandle file = {};
    Ini_Open(Path_InData("MISSIONS\\MIS09\\RED\\MIS09RED.sno"), &file);
    ASSERT_NE(file.data, nullptr);
    // Reading only nation 2's row, which is empty, clears its aggression toward nation 1 and
    // leaves toward nation 3 alone.
    Mission_ReadNationAggression(&file, 2);
    Ini_Close(&file);
    EXPECT_EQ(Nation_Aggression(2, 1), 0);
    EXPECT_EQ(Nation_Aggression(2, 3), 66);
}

TEST_F(MissionStateTest, EnteringAndLeavingThreeTimesFreesWhatItTook)
{
    // The full default world and the data set's RED mission file.
    const WorldDescription& world = WorldSet_DefaultWorld();
    BuiltWorld built = WorldSet_Build(world);
    ASSERT_TRUE(WorldSet_WriteMapSet(root, MissionDir, "MIS09RED", world, built));
    WriteMission(MissionSet_MissionFile("RED"), MissionSet_LocalNames());
    i32 live = -1;
    for (int round = 0; round < 3; ++round) {
        State_Change(STATE_MISSION);
        ASSERT_EQ(MissionMapMissing, 0);
        EXPECT_GT(Route_Count(), 0);
        EXPECT_GE(BoatListHead[1], 0);
        State_Change(STATE_EMPTY);
        // The live block count after the first leave is the baseline. Each later round must come
        // back to it, and must leave no order arrays and no boxes.
        if (live < 0)
            live = OurMem_LiveBlocks();
        EXPECT_EQ(OurMem_LiveBlocks(), live) << round;
        EXPECT_EQ(Order_LiveArrays(), 0);
    }
    EXPECT_EQ(SysWin_BoxCount(), 0);
}

// The mission start reveals a player boat's disc once: sailing away leaves
// the start cell unseen.
TEST_F(MissionStateTest, APlayerBoatsSightCountsOnceAndSailsAwayWithIt)
{
    // One player boat stands at cell (56, 6), near the map's top edge.
    WriteMission({{"MISSION", {{"TOWNS_NUMBER", "0"}}},
                  BoatSection(0, "Mine", "PLAYER_NATION", "TN1", 56, 6)});
    State_Change(STATE_MISSION);
    i32 slot = BoatListHead[1];
    ASSERT_GE(slot, 0);
    EXPECT_EQ(Fow_SightCount(56, 6), 1);
    BoatRecord& boat = BoatTable[slot];
    // The boat heads south to row 40. Sails are updated every second frame until the boat passes
    // row 30, with 4000 frames at most.
    BoatMove_SetDestination(&boat, 56 * 32 + 16, 40 * 32 + 16);
    for (i32 t = 0; t < 4000 && boat.head.y < 30 * 32; ++t) {
        if (++FrameCounter % 2 == 0)
            BoatMove_UpdateSails(&boat);
        BoatMove_Update(slot);
    }
    ASSERT_GE(boat.head.y, 30 * 32);
    // The start cell drops back to unseen, and the boat's new cell is seen once.
    EXPECT_EQ(Fow_SightCount(56, 6), 0);
    EXPECT_EQ(Fow_SightCount(boat.head.x / 32, boat.head.y / 32), 1);
}

TEST_F(MissionStateTest, AMissingMissionFileIsReportedOnceAndTheMissionGoesOn)
{
    // The map stays in place; only the mission file is removed.
    std::filesystem::remove(DataSet_HostPath(root, std::string(MissionDir) + "MIS09RED.sno"));
    State_Change(STATE_MISSION);
    // The mission still loads its map, places no boats, and raises exactly one report, naming the
    // code and the file.
    EXPECT_EQ(MissionMapMissing, 0);
    EXPECT_EQ(BoatListHead[0], -1);
    std::vector<std::string> reports = TestKit_ReportTexts();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("10000001"), std::string::npos);
    EXPECT_NE(reports[0].find("MIS09RED.sno"), std::string::npos);
}

TEST_F(MissionStateTest, WithoutAMapNoSeaGameRunsAndTheOfficeFollows)
{
    WriteMission({{"MISSION", {{"TOWNS_NUMBER", "0"}}}});
    // Mission 19 has no map, so the mission state flags it and shows a box.
    CurrentMission = 19;   // no map there
    State_Change(STATE_MISSION);
    EXPECT_EQ(MissionMapMissing, 1);
    EXPECT_GE(SysWin_BoxCount(), 1);
    i32 boxes = SysWin_BoxCount();
    // Running the mission with no map moves to the office state and adds no box.
    Mission_Run();
    EXPECT_EQ(State_GetCurrent(), STATE_OFFICE);
    EXPECT_EQ(SysWin_BoxCount(), boxes);   // leaving reports no bad free
}

}  // namespace

TEST(Mission, IntegerListsTakeTheirSeparatorsAndStopAtSemicolons)
{
    struct Case { const char* text; std::vector<i32> values; };
    // Commas or spaces separate values, and a semicolon ends the list. Junk before a number is
    // skipped, while junk after a digit drops the rest of that field: "12x3,4" gives 12 and 4. An
    // overflow is held at INT32_MAX, and a lone "-" gives 0.
    const Case cases[] = {
        {"0,0,0,255", {0, 0, 0, 255}},
        {"1 2,3", {1, 2, 3}},
        {"4,5;6,7", {4, 5}},
        {"x9,,-3", {9, -3}},
        {"12x3,4", {12, 4}},
        {"99999999999,-", {INT32_MAX, 0}},
        {"", {}},
        {";1", {}},
        {"1,2,3,4,5,6", {1, 2, 3, 4}},   // capacity 4
    };
    for (const Case& c : cases) {
        i32 out[4] = {};
        i32 n = Trade_ParseIntList(c.text, out, 4);
        EXPECT_EQ(std::vector<i32>(out, out + n), c.values) << c.text;
    }
}

namespace {

bool IsLand(i32 cx, i32 cy)
{
    // A cell off the map counts as land.
    MapCell* cell = World_CellAt(cx, cy);
    return !cell || (*cell & CELL_LAND);
}

// The default mission 1 of every colour, as the data set writes it from its
// placement table.
TEST_F(MissionStateTest, TheDefaultMissionGivesTheDemonstrationsTheirGround)
{
    // The default mission 1 is played for each of the five colours. Its boats must stand where the
    // plan puts them, named in upper case, off land and at least 96 pixels apart. The view boat
    // must have open sea round it and the drydock town's flag in sight, and the computer boats
    // must follow their orders.
    CurrentMission = 1;
    MapInMissionDir = 1;
    static const char* const Codes[6] = {"", "RED", "BLU", "GRE", "YEL", "ORA"};
    for (i32 player = 1; player <= 5; ++player) {
        SCOPED_TRACE(testing::Message() << "player " << player);
        PlayerNation = static_cast<u8>(player);
        // The rival is nation 2 for the red player and nation 1 for every other.
        i32 rival = player == 1 ? 2 : 1;
        const MissionPlan plan = MissionSet_Plan(1, Codes[player]);
        State_Change(STATE_MISSION);
        ASSERT_EQ(MissionMapMissing, 0);
        EXPECT_EQ(SysWin_BoxCount(), 0);

        std::vector<i32> boats;
        for (i32 s = BoatListHead[0]; s >= 0; s = BoatTable[s].next)
            boats.push_back(s);
        ASSERT_EQ(boats.size(), plan.boats.size());
        ASSERT_LE(boats.size(), size_t{MISSIONSET_BOAT_ROWS});
        // Every row of the table where it stands, under its name.
        i32 playerRows = 0, roadRows = 0, roundRows = 0;
        for (const MissionBoat& row : plan.boats) {
            std::string name = row.name;
            for (char& c : name)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            i32 found = 0;
            for (i32 s : boats)
                found += name == BoatTable[s].name && BoatTable[s].head.x == row.cx * 32 + 16 &&
                         BoatTable[s].head.y == row.cy * 32 + 16;
            EXPECT_EQ(found, 1) << row.name;
            playerRows += row.side == SIDE_PLAYER;
            roadRows += row.side == SIDE_RIVAL && row.scenario == 0;
            roundRows += row.side == SIDE_MERCHANT && row.scenario == 1;
        }
        for (size_t i = 0; i < boats.size(); ++i) {
            const BoatRecord& a = BoatTable[boats[i]];
            EXPECT_FALSE(IsLand(a.head.x / 32, a.head.y / 32)) << a.name;
            for (size_t j = i + 1; j < boats.size(); ++j) {
                const BoatRecord& b = BoatTable[boats[j]];
                i32 dx = a.head.x - b.head.x, dy = a.head.y - b.head.y;
                // 96 pixels is three cells.
                EXPECT_GE(dx * dx + dy * dy, 96 * 96) << a.name << " " << b.name;
            }
        }

        // The player's boats, one the flagship; the view opens on the
        // newest, with open sea round it.
        i32 count = 0, flagships = 0;
        for (i32 s = BoatListHead[player]; s >= 0; s = BoatTable[s].nationNext)
            ++count, flagships += BoatTable[s].flagship != 0;
        EXPECT_EQ(count, playerRows);
        EXPECT_EQ(flagships, 1);
        // The head of the nation's list is the newest boat, and the first view centres on it.
        const BoatRecord& view = BoatTable[BoatListHead[player]];
        i32 vx = view.head.x / 32, vy = view.head.y / 32;
        // A window 13 cells wide and 7 high must hold no land and no other boat. It runs from 4
        // cells west to 8 east.
        for (i32 dy = -3; dy <= 3; ++dy)
            for (i32 dx = -4; dx <= 8; ++dx) {
                EXPECT_FALSE(IsLand(vx + dx, vy + dy)) << dx << "," << dy;
                for (i32 s : boats)
                    if (&BoatTable[s] != &view) {
                        EXPECT_FALSE(BoatTable[s].head.x / 32 == vx + dx &&
                                     BoatTable[s].head.y / 32 == vy + dy)
                            << BoatTable[s].name;
                    }
            }

        // The first view, centred on that boat, shows the drydock town's flag.
        i32 left = (view.head.x - 320) >> 5 << 5, top = (view.head.y - 320) >> 5 << 5;
        bool flagSeen = false;
        for (i32 t = 0; t < MissionTownCount; ++t) {
            const TownRecord& town = TownTable[t];
            if (town.owner != player || town.buildings[BUILDING_DRYDOCK].level < 0)
                continue;
            ASSERT_EQ(town.kind, TOWN_KIND_SOUTH);
            i32 fx = town.x * 32 + 137, fy = town.y * 32 + 160;
            // The flag stands 137 and 160 pixels into the town's cell. It must lie inside the 608
            // by 600 view, kept 32 pixels from each edge. Each matching town overwrites flagSeen.
            flagSeen = fx > left + 32 && fx < left + 608 - 32 && fy > top + 32 && fy < top + 600 - 32;
        }
        EXPECT_TRUE(flagSeen);

        // Computer boats: the rival's on the road, the merchants on their
        // round, one of them in the view boat's sight.
        i32 onRoad = 0, merchants = 0, inSight = 0;
        for (i32 s : boats) {
            const BoatRecord& b = BoatTable[s];
            const BoatBehaviour* top = Order_Top(s);
            ASSERT_NE(top, nullptr);
            u32 first = Order_OrdersOf(top)[0].kind;
            onRoad += b.nation == rival && first == ORDER_FOLLOWROAD;
            if (b.nation == 6 && first == ORDER_GOTOPOINT) {
                ++merchants;
                i32 dx = b.head.x / 32 - vx, dy = b.head.y / 32 - vy;
                // The sight radius is taken in cells, compared as squared distance between cells.
                inSight += dx * dx + dy * dy < BoatTypes[view.type].radius * BoatTypes[view.type].radius;
            }
        }
        EXPECT_EQ(onRoad, roadRows);
        EXPECT_EQ(merchants, roundRows);
        EXPECT_EQ(inSight, 1);
        // Road 0 has four points.
        EXPECT_EQ(Route_PointCount(0), 4);
        // Aggressions of 100 toward the rival and from nation 7, and 0 from nation 6.
        EXPECT_EQ(Nation_Aggression(player, rival), 100);   // wary until the war is declared
        EXPECT_EQ(Nation_Aggression(7, player), 100);   // the pirates too, until their hunt
        EXPECT_EQ(Nation_Aggression(6, player), 0);
        State_Change(STATE_EMPTY);
    }
}

// The sea game's frame, counted: the walk below runs a few frames of it
// nested, as the mission state does, then leaves.
StateOperation SeaFrame = nullptr;
// SeaFrame keeps the sea state's own run so it can be put back. CountedSeaFrame runs it and ends
// the nested run once SeaFramesLeft reaches zero.
int SeaFramesLeft = 0;
void CountedSeaFrame()
{
    SeaFrame();
    if (--SeaFramesLeft <= 0)
        State_EndNested();
}

// Every mission the menus offer, walked from the menus' own lists: the
// training page's four items with the nations they offer, and each entry
// of the custom-missions file with its nations. Each reaches the sea game
// without a report, with the plan's own boats, and the player's boats find
// a way to the player's drydock town.
TEST_F(MissionStateTest, EveryMissionTheMenusOfferReachesTheSea)
{
    std::vector<std::pair<i32, i32>> offered;
    // Nations are read from the menus' own lists: four training missions and five custom ones, 8
    // and 11 pairs in all.
    Custom_ReadEntries();
    for (i32 mission : {21, 22, 23, 24, 31, 32, 33, 34, 35}) {
        Custom_NationOptions(mission);
        for (i32 k = 0; k < OfferedCount; ++k)
            offered.push_back({mission, OfferedNations[k]});
    }
    EXPECT_EQ(offered.size(), 8u + 11u);
    MapInMissionDir = 1;
    SeaFrame = StateTable[STATE_SEA].run;
    for (const auto& [mission, nation] : offered) {
        SCOPED_TRACE(testing::Message() << "mission " << mission << " nation " << nation);
        CurrentMission = mission;
        PlayerNation = static_cast<u8>(nation);
        const MissionPlan plan = MissionSet_Plan(mission, NationCode[nation]);
        State_Change(STATE_MISSION);
        ASSERT_EQ(MissionMapMissing, 0);
        std::vector<std::string> names, expected;
        // The nation's list runs newest first, so the player rows of the plan are compared in
        // reverse.
        for (i32 s = BoatListHead[nation]; s >= 0; s = BoatTable[s].nationNext)
            names.push_back(BoatTable[s].name);
        for (auto row = plan.boats.rbegin(); row != plan.boats.rend(); ++row)
            if (row->side == SIDE_PLAYER) {
                std::string name = row->name;
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                expected.push_back(name);
            }
        EXPECT_EQ(names, expected);

        const WorldTown& home = plan.world.towns[0];
        ASSERT_EQ(TownTable[0].owner, nation);
        ASSERT_GE(TownTable[0].buildings[BUILDING_DRYDOCK].level, 0);
        // The harbour's centre in pixels: x1 11 and x2 16 give 27 * 16 + 16 = 448, the centre of
        // cell 13.5.
        Vector2 harbour = {float((home.harbour.x1 + home.harbour.x2) * 16 + 16),
                           float((home.harbour.y1 + home.harbour.y2) * 16 + 16)};
        for (i32 s = BoatListHead[nation]; s >= 0; s = BoatTable[s].nationNext)
            EXPECT_EQ(Nav_FindPath(nullptr, {float(BoatTable[s].head.x), float(BoatTable[s].head.y)},
                                   harbour, 1),
                      1)
                << BoatTable[s].name;

        // The counting wrapper is swapped in for 20 nested sea frames, and the real run is put
        // back before the next mission.
        State_SetRun(STATE_SEA, CountedSeaFrame);
        SeaFramesLeft = 20;
        State_RunNested(STATE_SEA);
        State_SetRun(STATE_SEA, SeaFrame);
        EXPECT_GE(FrameCounter, 20);
        EXPECT_EQ(SysWin_BoxCount(), 0);
        State_Change(STATE_EMPTY);
    }
}

}  // namespace

namespace {

// A start picture from the data directory waits for Space; one naming a
// place outside it is refused with a report. A 24-bit picture is shown
// converted; one that cannot be shown is reported, once a run.
TEST_F(MissionStateTest, StartPicturesComeFromTheDataDirectoryOnly)
{
    // Pictures are written under DATA\Ecrans as true-colour TGA files, filled with one repeated
    // pixel per depth.
    auto writePicture = [&](const char* name, int width, int height, int bits) {
        TgaPicture picture;
        picture.width = width;
        picture.height = height;
        picture.bitsPerPixel = bits;
        for (int i = 0; i < width * height; ++i) {
            if (bits == 24)
                picture.pixels.insert(picture.pixels.end(), {0xF8, 0x80, 0x08});
            else
                picture.pixels.insert(picture.pixels.end(), {0x1F, 0x00});
        }
        DataSet_WriteFile(root, std::string("DATA\\Ecrans\\") + name,
                          TgaWriter_Write(picture, TGA_WRITE_TRUE_COLOUR));
    };
    writePicture("True.TGA", 800, 600, 24);
    writePicture("Small.TGA", 400, 300, 16);
    struct Case { const char* name; i32 shown; int reports; };
    // The cases run in order. Small.TGA appears twice because its report is raised only once a
    // run. Paths that climb out of the directory or name a drive are refused with a report, and
    // DEFAULT shows nothing.
    const Case cases[] = {{"Ecrans\\Wait.TGA", 1, 0}, {"..\\Ecrans\\Wait.TGA", 0, 1},
                          {"C:\\Wait.TGA", 0, 1},       {"DEFAULT", 0, 0},
                          {"Ecrans\\True.TGA", 1, 0},   {"Ecrans\\Small.TGA", 0, 1},
                          {"Ecrans\\Small.TGA", 0, 0},  {"Ecrans\\None.TGA", 0, 1}};
    for (const Case& c : cases) {
        SysWin_ClearBoxes();
        WriteMission({{"MISSION", {{"TOWNS_NUMBER", "0"}, {"STARTTGAFILE", c.name}}}});
        State_Change(STATE_MISSION);
        EXPECT_EQ(StartPictureShown, c.shown) << c.name;
        EXPECT_EQ(static_cast<int>(TestKit_ReportTexts().size()), c.reports) << c.name;
        if (std::string(c.name) == "Ecrans\\True.TGA") {
            // The 24-bit picture is shown converted; its centre pixel is checked against the
            // 15-bit value it converts to.
            EXPECT_EQ(TestKit_ScreenPixel(400, 300), (31 << 10) | (16 << 5) | 1);
        }
        State_Change(STATE_EMPTY);
    }
}

}  // namespace
