#include <gtest/gtest.h>

#include "boarding/aboauto.h"
#include "boarding/abodeploy.h"
#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "tests/boarding/battlemenfixture.h"

class DeployTest : public BattleMenTest {
protected:
    void SetUp() override
    {
        BattleMenTest::SetUp();
        LoadAbo();
        for (BattleSide* s : {&SideLocal, &SideOpp}) {
            s->kind = SIDE_BOAT;
            s->leaderKind = 1;
            s->officerKind = 2;
            s->sailorKind = 3;
        }
    }

    void TearDown() override
    {
        EngagementTable[0] = {};
        BattleMenTest::TearDown();
    }

    static i32 RoleCount(i32 nation, i32 role)
    {
        i32 n = 0;
        for (i32 at = FighterPool->usedHead; at >= 0; at = Pool_GetLink(FighterPool, at).next)
            n += AboFighter_Get(at)->nation == nation && AboFighter_Get(at)->role == role ? 1 : 0;
        return n;
    }
};

TEST_F(DeployTest, GroupsOfNineRoundAnOfficerAndTheComputersLeaderJoinsTheLastGroup)
{
    struct Case {
        i32 opp;
        std::vector<i32> members;   // of each computer group
    } cases[] = {{1, {1}}, {19, {9, 9, 1}}, {12, {9, 3}}};
    for (const Case& k : cases) {
        SideLocal.fielded = 1;
        SideOpp.fielded = k.opp;
        AboBattle_Deploy();
        EXPECT_EQ(SideOpp.fielded, k.opp);
        EXPECT_EQ(SideOpp.alive, k.opp);
        EXPECT_EQ(SideLocal.fielded, 1);
        EXPECT_EQ(RoleCount(0, 2), 1);   // the local side: its leader alone
        EXPECT_EQ(RoleCount(0, 0) + RoleCount(0, 1), 0);
        EXPECT_EQ(SideOpp.officers, (k.opp - 1 + 8) / 9);
        ASSERT_EQ(BattleGroupCount, static_cast<i32>(k.members.size())) << k.opp;
        for (i32 g = 0; g < BattleGroupCount; ++g)
            EXPECT_EQ(BattleGroups[g].memberCount, k.members[static_cast<size_t>(g)]) << k.opp;
        // The leader heads the group he joined.
        EXPECT_EQ(BattleGroups[BattleGroupCount - 1].members[0], SideOpp.leader);
        // The opponent stands on the upper deck, the local leader on the lower.
        EXPECT_LE(AboFighter_Get(SideOpp.leader)->row, 16);
        EXPECT_GE(AboFighter_Get(SideLocal.leader)->row, 21);
        EXPECT_EQ(PathStartFighter, FighterPool->usedHead);
        while (FighterPool->usedHead >= 0)
            AboFighter_Delete(FighterPool->usedHead);
    }
}

TEST_F(DeployTest, ASideWithoutRoomStopsPlacingAndFieldsOnlyTheMenMade)
{
    SideLocal.fielded = 1;
    SideOpp.fielded = 400;   // more than the upper deck holds
    AboBattle_Deploy();
    EXPECT_LT(SideOpp.fielded, 400);
    EXPECT_EQ(SideOpp.alive, SideOpp.fielded);
    EXPECT_EQ(SideOpp.fielded, LiveFighters - SideLocal.fielded);
    EXPECT_EQ(SideLocal.fielded, 1);
}

TEST_F(DeployTest, TheEndComesByDeathsCaptainOrSurrenderAndPiratesNeverGiveUp)
{
    AboTables.thresholds[ABO_LEADER_CAPTAIN] = 8.0f;
    AboTables.thresholds[ABO_LEADER_SAILORS] = 4.0f;
    SideLocal.fielded = 9;
    SideOpp.fielded = 2;
    AboBattle_Deploy();
    OppMaySurrender = LocalMaySurrender = 1;
    EXPECT_EQ(AboBattle_CheckEnd(), 0);   // 9 against 2: only 4.5 to 1
    struct Case {
        i32 local, opp, nation, end, localResult;
    } cases[] = {
        {16, 2, 1, 1, SIDE_WON},    // 8 to 1: the opponent's captain gives up
        {15, 2, 1, 0, 0},
        {16, 2, 6, 0, 0},           // pirates fight on
        {5, 0, 1, 1, SIDE_WON},
        {0, 5, 1, 1, SIDE_LOST},
    };
    for (const Case& k : cases) {
        SideLocal.alive = k.local;
        SideOpp.alive = k.opp;
        SideOpp.nation = k.nation;
        SideLocal.result = SideOpp.result = 0;
        EXPECT_EQ(AboBattle_CheckEnd(), k.end) << k.local << " " << k.opp;
        EXPECT_EQ(SideLocal.result, k.localResult) << k.local << " " << k.opp;
    }
    // The local captain's death ends it with no results.
    SideLocal.leaderKind = 0;
    SideLocal.alive = 8;
    SideOpp.alive = 2;
    SideOpp.nation = 1;
    SideLocal.result = 0;
    AboFighter_Damage(SideLocal.leader, 1000, -1);
    EXPECT_EQ(AboBattle_CheckEnd(), 1);
    EXPECT_EQ(SideLocal.result, 0);
}

TEST_F(DeployTest, SurvivorsAreWrittenInProportionAndAStandingSideKeepsOne)
{
    PlayerNation = 1;
    BoardingEngagement& e = EngagementTable[0];
    e = {};
    e.state = ENGAGEMENT_OUTCOME;
    e.sideA.nation = 2;
    e.sideB.nation = 1;
    BattleEngIdx = 0;
    LeaderKilled = 0;
    SideLocal.fielded = 11;
    SideLocal.alive = 3;
    e.sideB.crewAtStart = 40;
    SideOpp.fielded = 100;
    SideOpp.alive = 1;
    e.sideA.crewAtStart = 40;
    AboBattle_WriteSurvivors();
    EXPECT_EQ(e.sideB.crew, 10);   // trunc(3 / 11 x 40)
    EXPECT_EQ(e.sideA.crew, 1);    // trunc(0.4), but a man stands
    SideOpp.alive = 0;
    AboBattle_WriteSurvivors();
    EXPECT_EQ(e.sideA.crew, 0);
    AboBattle_LeaderKilledOutcome();
    LeaderKilled = 1;
    AboBattle_WriteSurvivors();   // nothing more once the captain fell
    EXPECT_EQ(e.sideB.crew, 0);
    EXPECT_EQ(e.sideA.crew, 20);
    LeaderKilled = 0;
    PlayerNation = 0;
}

TEST_F(DeployTest, SurvivorsGoBackToTheSideThatFoughtAsTheLocalOne)
{
    // Neither side is the player's: the battle fields side A as the local
    // side, and its survivors must go back to side A, not to side B.
    PlayerNation = 3;
    BoardingEngagement& e = EngagementTable[0];
    e = {};
    e.state = ENGAGEMENT_OUTCOME;
    e.sideA.nation = 2;
    e.sideB.nation = 1;
    e.sideA.crewAtStart = 30;
    e.sideB.crewAtStart = 50;
    e.leadA = e.leadB = -1;
    e.description.town = -1;
    BattleEngIdx = 0;
    LeaderKilled = 0;
    AboBattle_SetupSides(nullptr);
    ASSERT_EQ(SideLocal.nation, AboBattle_NationIndex(2));
    SideLocal.fielded = 10;
    SideLocal.alive = 5;
    SideOpp.fielded = 10;
    SideOpp.alive = 10;
    AboBattle_WriteSurvivors();
    EXPECT_EQ(e.sideA.crew, 15);   // half of side A's 30
    EXPECT_EQ(e.sideB.crew, 50);
    PlayerNation = 0;
}

TEST_F(DeployTest, WithoutARowOfEnoughZonesTheGroupsStillSpreadOverTheFirstRowsZones)
{
    // Two zones a row on the upper deck and three groups to place: the first
    // row is taken, and its first two groups still go to different zones.
    Zone(10, 10, 25, 16, 1);
    Zone(26, 10, 40, 16, 2);
    Zone(10, 21, 40, 28, 3);
    LoadZonesAndWay(4);
    for (i32 round = 0; round < 8; ++round) {
        SideLocal.fielded = 1;
        SideOpp.fielded = 28;
        AboBattle_Deploy();
        ASSERT_GE(BattleGroupCount, 2);
        const Fighter* a = AboFighter_Get(BattleGroups[0].members[0]);
        const Fighter* b = AboFighter_Get(BattleGroups[1].members[0]);
        EXPECT_EQ(a->row, 10);
        EXPECT_NE(HexCells[Cell(a->column, a->row)].zone, HexCells[Cell(b->column, b->row)].zone)
            << "round " << round;
        while (FighterPool->usedHead >= 0)
            AboFighter_Delete(FighterPool->usedHead);
    }
}
