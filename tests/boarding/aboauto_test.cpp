/*
 * Tests the automatic boarding fight that settles an engagement without a battle. It covers
 * choosing the loss-table column from the crew ratio, when a side gives up at its leader's
 * threshold, and how losses fall on captain, officers and sailors. It also covers how survivors
 * are spread over boats, how ABO.CRK's tables are read, and how a finished fight changes boats,
 * towns and crews. Side() builds a bare side for the pure calculations. The later tests run whole
 * engagements through AboEngage_Update, setting the engagement's state by hand where a test needs
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "boarding/aboauto.h"
#include "boarding/aboengage.h"
#include "campaign/savecheck.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "sound/sndevent.h"
#include "tests/boarding/boardingfixture.h"
#include "tests/support/testkit.h"

using AutoFightTest = BoardingTest;

namespace {

// A tenth of the crew, rounded down, are officers: Side(50) has 5 officers and 45 sailors, Side(9)
// has none. named and captain decide who leads.
EngagementSide Side(i32 crew, u32 named = 0, u32 captain = 1)
{
    EngagementSide side = {};
    side.nation = ENEMY;
    side.ledByNamedCaptain = named;
    side.ledByCaptain = captain;
    side.officers = crew / 10;
    side.sailors = crew - side.officers;
    side.crew = crew;
    side.crewAtStart = crew;
    return side;
}

} // namespace

TEST_F(AutoFightTest, TheColumnIsTheStrictlyNearestRatioFromTwentyAway)
{
    // The data set's ratios: 1, 2, 3, 4, 6, 8.
    const struct { float ratio; i32 column; } cases[] = {
        {1.0f, 0}, {1.5f, 0}, {2.4f, 1}, {5.0f, 3}, {7.0f, 4}, {27.9f, 5}, {28.0f, 0}, {400.0f, 0},
    };
    // Ties go to the lower ratio: 1.5 gives column 0, 5.0 gives ratio 4 at column 3, and 7.0 gives
    // ratio 6 at column 4. 27.9 is 19.9 from 8 and takes column 5, while 28.0, exactly 20 away, is
    // not near enough and falls to 0.
    for (const auto& c : cases)
        EXPECT_EQ(AboAuto_Column(c.ratio), c.column) << c.ratio;
    EngagementSide a = Side(100), b = Side(100);
    // Equal crews give no surrender.
    EXPECT_EQ(AboAuto_CheckSurrender(&a, &b), 0);
}

TEST_F(AutoFightTest, ASideGivesUpAtItsLeadersThreshold)
{
    // Each threshold is met at equality. Against a captain's 50, 400 is 8 to 1 and gives up while
    // 250 does not. 300 against officers is exactly 6, while 299 is just under. Side(9) has no
    // officers, so 36 meets the sailors' 4.
    const struct { EngagementSide weak; i32 strong; i32 over; } cases[] = {
        {Side(50), 250, 0},           // a captain holds out below 8 to 1
        {Side(50), 400, 1},
        {Side(50, 1, 0), 450, 0},     // the nation's captain up to 10
        {Side(50, 1, 0), 500, 1},
        {Side(50, 0, 0), 299, 0},     // officers: 6
        {Side(50, 0, 0), 300, 1},
        {Side(9, 0, 0), 36, 1},       // sailors alone: 4
        {Side(0), 1, 1},
    };
    for (const auto& c : cases) {
        EngagementSide strong = Side(c.strong);
        EXPECT_EQ(AboAuto_CheckSurrender(&strong, &c.weak), c.over) << c.weak.crew << " against " << c.strong;
    }
}

TEST_F(AutoFightTest, ALossTakesTheCaptainOrAnOfficerBeforeSailors)
{
    // Side(50) starts with 5 officers, 45 sailors and a captain. A draw of 1 takes the captain, 7
    // takes an officer, and 50 takes neither. The remaining losses fall on sailors, who stop at 0
    // while the officers stay.
    const struct { i32 draw, n, officers, sailors; u32 captain; AboLeader leader; } cases[] = {
        {1, 5, 5, 41, 0, ABO_LEADER_OFFICERS},   // the captain and 4 sailors
        {7, 5, 4, 41, 1, ABO_LEADER_CAPTAIN},    // an officer and 4 sailors
        {50, 5, 5, 40, 1, ABO_LEADER_CAPTAIN},
        {50, 60, 5, 0, 1, ABO_LEADER_CAPTAIN},   // never below 0
    };
    for (const auto& c : cases) {
        EngagementSide side = Side(50);
        SeedDraw(100, c.draw);
        AboAuto_ApplyLosses(&side, c.n);
        EXPECT_EQ(side.officers, c.officers) << c.draw;
        EXPECT_EQ(side.sailors, c.sailors) << c.draw;
        EXPECT_EQ(side.crew, c.officers + c.sailors) << c.draw;
        EXPECT_EQ(side.ledByCaptain, c.captain) << c.draw;
        // Once the captain is lost, the leader falls to the officers.
        EXPECT_EQ(AboAuto_Leader(&side), c.leader) << c.draw;
    }
}

TEST_F(AutoFightTest, MenAreSpreadByShareThenRoomAndAtFirstATenth)
{
    // 35 men over three roomy boats split 12, 12, 11, the remainder going to the first boats. A
    // boat with room for 4 takes 4 and the other two share 26. Men beyond all the room are lost,
    // and 2 men give 1, 1, 0.
    const struct { i32 capacities[3]; i32 men; i32 result[3]; } cases[] = {
        {{100, 100, 100}, 35, {12, 12, 11}},
        {{100, 100, 4}, 30, {13, 13, 4}},
        {{2, 2, 2}, 10, {2, 2, 2}},   // no room: the rest is lost
        {{100, 100, 100}, 2, {1, 1, 0}},
    };
    // The men capacities of the first three boat types are changed per case and restored at the
    // end.
    i32 saved[3];
    for (i32 t = 0; t < 3; ++t)
        saved[t] = BoatTypes[t].capacity[GOODS_MEN];
    for (const auto& c : cases) {
        // Three boats, two on side A and one on side B, with no town; the slots are filled in
        // below.
        EngagementDescription d = {3, PLAYER, ENEMY, 2, 1, {}, {}, -1};
        i32 slots[3];
        for (i32 t = 0; t < 3; ++t) {
            BoatTypes[t].capacity[GOODS_MEN] = c.capacities[t];
            slots[t] = Boattab_Create(t, 320, 320, BOAT_ID_KIND, 0, t < 2 ? PLAYER : ENEMY, 0, "S");
            // Every stock starts at 77 to show that SpreadMen sets it rather than adding to it.
            BoatTable[slots[t]].stock[GOODS_MEN] = 77;
        }
        d.boatsA[0] = slots[0];
        d.boatsA[1] = slots[1];
        d.boatsB[0] = slots[2];
        AboAuto_SpreadMen(&d, c.men);
        for (i32 t = 0; t < 3; ++t)
            EXPECT_EQ(BoatTable[slots[t]].stock[GOODS_MEN], c.result[t]) << c.men << " boat " << t;
        Boattab_DeleteAll();
    }
    for (i32 t = 0; t < 3; ++t)
        BoatTypes[t].capacity[GOODS_MEN] = saved[t];
}

TEST_F(AutoFightTest, TablesRepeatTheRowBeforeAMissingOneAndReadNegativeLossesAsNothing)
{
    // First the generated data set: ratio column 4 holds 6, and every loss entry matches
    // BoardingSet_Loss.
    EXPECT_FLOAT_EQ(AboTables.ratios[4], 6.0f);
    for (i32 row = 0; row < ABO_LOSS_ROWS; ++row)
        for (i32 c = 0; c < ABO_RATIOS; ++c)
            for (i32 s = 0; s < 2; ++s)
                ASSERT_EQ(AboTables.losses[row][c][s], BoardingSet_Loss(row, c, s)) << row << " " << c;
    EXPECT_FLOAT_EQ(AboTables.thresholds[ABO_LEADER_NAMED], 10.0f);

    // A hand-written ABO.CRK with ratios as a/b, TABLO1 rows keyed by two-digit row number, and
    // thresholds in TABLO2.
    IniDocument document = {
        {"VALEUR", {{"NULL", "3/2 5:0 1/1 1/1 1/1 1/1"}}},
        {"TABLO1", {{"02", "1/2 -3/4 x/1"}, {"04", "2/2 2/2 2/2 2/2 2/2 2/2"}}},
        {"TABLO2", {{"OFFICIER", "nan"}, {"MATELOT", "2.5"}, {"CAPITAINE", "-"}}},
    };
    ASSERT_TRUE(IniWriter_Write(root, "DATA\\CRK\\ABO.CRK", document));
    AboEngage_LoadTables();
    EXPECT_FLOAT_EQ(AboTables.ratios[0], 1.5f);
    EXPECT_FLOAT_EQ(AboTables.ratios[1], 0.0f);   // b = 0
    // Index 0 is file row 01. Being absent, it takes the ratios' own pairs, so 3/2 gives 3 and 2.
    // Row 02 reads 1/2 as written, and -3/4 gives 0 for the negative side. From the unreadable x/1
    // onward, its columns copy row 01. Later missing rows repeat the row before them, so index 19
    // repeats 04's 2/2.
    const struct { i32 row, column, strong, weak; } cases[] = {
        {0, 0, 3, 2}, {0, 1, 5, 0},   // row 01 missing: the ratios' values
        {1, 0, 1, 2}, {1, 1, 0, 4},   // negative: nothing
        {1, 2, 1, 1},                 // unreadable from here on: row 01's
        {2, 0, 1, 2}, {3, 5, 2, 2}, {19, 3, 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AboTables.losses[c.row][c.column][0], c.strong) << c.row << " " << c.column;
        EXPECT_EQ(AboTables.losses[c.row][c.column][1], c.weak) << c.row << " " << c.column;
    }
    // The unreadable nan and - keep their defaults, 6 and 8, while MATELOT's 2.5 is taken.
    EXPECT_FLOAT_EQ(AboTables.thresholds[ABO_LEADER_OFFICERS], 6.0f);
    EXPECT_FLOAT_EQ(AboTables.thresholds[ABO_LEADER_SAILORS], 2.5f);
    EXPECT_FLOAT_EQ(AboTables.thresholds[ABO_LEADER_CAPTAIN], 8.0f);

    // With no file at all every loss is 0, and no report text is raised.
    std::filesystem::remove(DataSet_HostPath(root, "DATA\\CRK\\ABO.CRK"));
    AboEngage_LoadTables();
    EXPECT_EQ(AboTables.losses[7][2][1], 0);
    EXPECT_TRUE(TestKit_ReportTexts().empty());
}

TEST_F(AutoFightTest, FortyMenOfTheDataSetTakeTwentyInOneToThreeSeconds)
{
    // For each seed the 40-man player boat must take the 20-man one in 10 to 60 rounds. The cap of
    // 200 only stops a fight that never ends.
    for (u32 seed : {1u, 2u, 3u, 4u, 5u}) {
        SysRand_Seed(seed);
        i32 own = Boat(PLAYER, 40);
        i32 other = Boat(ENEMY, 20);
        AboEngage_BoatBoardsBoat(own, other);
        // The engagement is put straight into its rounds state.
        EngagementTable[0].state = ENGAGEMENT_ROUNDS;
        i32 rounds = 0;
        for (; AboEngage_IsActive(0) && rounds < 200; ++rounds)
            AboEngage_Update();
        // A round a frame of 60 ms.
        EXPECT_GE(rounds, 10) << seed;
        EXPECT_LE(rounds, 60) << seed;
        EXPECT_EQ(BoatTable[other].nation, PLAYER) << seed;
        Boattab_DeleteAll();
    }
}

TEST_F(AutoFightTest, AFightWithoutLossesStallsAndTheLargerCrewTakesTheBoat)
{
    // Without ABO.CRK every loss is 0, so the fight can only stall.
    std::filesystem::remove(DataSet_HostPath(root, "DATA\\CRK\\ABO.CRK"));
    AboEngage_LoadTables();
    i32 own = Boat(PLAYER, 40);
    i32 other = Boat(ENEMY, 20, 12, 12);
    BoatTable[other].orderedTarget = own;
    AboEngage_BoatBoardsBoat(own, other);
    EngagementTable[0].state = ENGAGEMENT_ROUNDS;
    // The state stays in rounds for ABO_STALL_ROUNDS - 1 updates and turns to the outcome on the
    // next.
    for (i32 k = 0; k < ABO_STALL_ROUNDS - 1; ++k)
        AboEngage_Update();
    ASSERT_EQ(EngagementTable[0].state, ENGAGEMENT_ROUNDS);
    AboEngage_Update();
    ASSERT_EQ(EngagementTable[0].state, ENGAGEMENT_OUTCOME);
    // LastAlert.boat is cleared so the final check shows that the outcome set it.
    LastAlert.boat = -1;
    AboEngage_Update();

    EXPECT_EQ(AboEngage_IsActive(0), 0);
    const BoatRecord& taken = BoatTable[other];
    EXPECT_EQ(taken.nation, PLAYER);
    EXPECT_EQ(taken.boatEngagement, 0);
    EXPECT_FALSE(Held(other));
    EXPECT_EQ(taken.selectable, 1u);
    EXPECT_EQ(taken.sailSetting, 2);
    EXPECT_EQ(taken.orderedTarget, -1);
    EXPECT_FLOAT_EQ(taken.leftAim.x, -1.0f);
    EXPECT_FALSE(Held(own));
    EXPECT_EQ(BoatTable[own].selectable, 1u);
    // Both crews, survivors of each side, over both boats.
    EXPECT_EQ(BoatTable[own].stock[GOODS_MEN] + taken.stock[GOODS_MEN], 41 + 21);
    EXPECT_EQ(LastAlert.boat, own);   // the victory call at the first boat of side A
}

TEST_F(AutoFightTest, ATownThatFallsChangesOwnerAndIsPlundered)
{
    // The town's gold is set so the plunder can be seen emptying it.
    TownTable[TOWN_HELD].stock[GOODS_GOLD] = 500;
    TownTable[TOWN_HELD].buildings[BUILDING_HOUSE].health = 20;
    i32 own = DockedBoat(PLAYER, 60, TOWN_HELD);
    i32 defender = DockedBoat(ENEMY, 10, TOWN_HELD);
    AboEngage_BoatAssaultsTown(own);
    const BoardingEngagement& e = EngagementTable[0];
    ASSERT_EQ(e.description.total, 2);
    EXPECT_EQ(e.sideB.crew, 30);   // the garrison and the boat
    EXPECT_EQ(e.sideA.crew, 61);
    // Jumping straight to the outcome means there are no losses. All 61 of side A end up over its
    // boat and the captured defender.
    EngagementTable[0].state = ENGAGEMENT_OUTCOME;
    AboEngage_Update();
    EXPECT_EQ(TownTable[TOWN_HELD].owner, PLAYER);
    EXPECT_EQ(TownTable[TOWN_HELD].stock[GOODS_GOLD], 0);
    EXPECT_EQ(BoatTable[defender].nation, PLAYER);
    EXPECT_EQ(BoatTable[own].townEngagement, 0);
    EXPECT_EQ(BoatTable[own].stock[GOODS_MEN] + BoatTable[defender].stock[GOODS_MEN], 61);
    // The alert sits at the town's x times 32.
    EXPECT_EQ(LastAlert.x, TownTable[TOWN_HELD].x * 32);
}

TEST_F(AutoFightTest, AHeldTownKeepsItsGarrisonAndShipsTheExcess)
{
    // A house of 200 keeps that many of the winning defenders. The other 100 of side b's 300 go to
    // the boats, which all turn ENEMY.
    TownTable[TOWN_HELD].buildings[BUILDING_HOUSE].health = 200;
    i32 own = DockedBoat(PLAYER, 60, TOWN_HELD, 2);
    i32 defender = DockedBoat(ENEMY, 10, TOWN_HELD, 2);
    EngagementDescription d = {2, PLAYER, ENEMY, 1, 1, {own}, {defender}, TOWN_HELD};
    EngagementSide a = Side(50), b = Side(300);
    a.nation = PLAYER;
    AboAuto_ApplyTownResult(&d, &a, &b);
    EXPECT_EQ(TownTable[TOWN_HELD].owner, ENEMY);
    EXPECT_EQ(TownTable[TOWN_HELD].buildings[BUILDING_HOUSE].health, 200);
    EXPECT_EQ(BoatTable[own].nation, ENEMY);
    EXPECT_EQ(BoatTable[own].stock[GOODS_MEN] + BoatTable[defender].stock[GOODS_MEN], 100);

    // Fewer men than the house held: they become its garrison.
    EngagementSide c = Side(30), w = Side(120);
    c.nation = PLAYER;
    d.nationA = PLAYER;
    AboAuto_ApplyTownResult(&d, &c, &w);
    // 120 winners fall short of 200, so the house is set to 120 and nothing is left for the boats.
    EXPECT_EQ(TownTable[TOWN_HELD].buildings[BUILDING_HOUSE].health, 120);
    EXPECT_EQ(TownTable[TOWN_HELD].buildings[BUILDING_HOUSE].stat1, 12);
    EXPECT_EQ(BoatTable[defender].stock[GOODS_MEN], 0);
}

// Crews that sum past what a saved game keeps of a side, and a side's crew
// turned back into more men by a small MULTIPLY_MEN, are held where a save
// keeps a counter.
TEST_F(AutoFightTest, ASidesCrewStaysWhereASaveKeepsACounter)
{
    // Two boats of top men each would sum past the counter limit, and the fill holds side A at
    // top.
    const i32 top = SAVE_COUNTER_LIMIT - 1;
    EngagementDescription d = {};
    d.total = 3;
    d.nationA = PLAYER;
    d.nationB = ENEMY;
    d.countA = 2;
    d.countB = 1;
    d.boatsA[0] = Boat(PLAYER, top);
    d.boatsA[1] = Boat(PLAYER, top, 12, 10);
    d.boatsB[0] = Boat(ENEMY, 20, 14, 10);
    d.town = -1;
    EngagementSide a = {}, b = {};
    AboAuto_FillSides(&d, &a, &b);
    EXPECT_EQ(a.crew, top);
    EXPECT_EQ(a.crewAtStart, top);
    // A boat of 20 gives a side crew of 21.
    EXPECT_EQ(b.crew, 21);

    // A MULTIPLY_MEN of 50 on the winning nation must still leave its crew at top.
    NationTable[PLAYER].multiplyMen = 50;
    EngagementSide* winner = nullptr;
    EngagementSide* loser = nullptr;
    AboAuto_Decide(&a, &b, &winner, &loser);
    EXPECT_EQ(winner, &a);
    EXPECT_EQ(a.crew, top);
    EXPECT_EQ(b.crew, 21);
}
