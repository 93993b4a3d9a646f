/*
 * Checks how the battle turns engagement 0 into its two sides: the terrain section name, each
 * side's kind and nation, its kinds of leader, officer and sailor, the men fielded, and the Escape
 * and surrender flags. The fixture writes an ABO.CRK of MAX_MEN caps and gives the first two boat
 * types categories 1 and 2. Each check fills engagement 0 through Engage, then calls
 * AboBattle_SetupSides. Section then reads the name that call chose. TearDown puts back every
 * shared value the fixture changed.
 */
#include <gtest/gtest.h>

#include <string>

#include "boarding/abobattle.h"
#include "engine/ini.h"
#include "sea/boattype.h"
#include "tests/boarding/boardingfixture.h"
#include "tools/iniwriter.h"

namespace {

// MAX_MEN per section; the -5 under REPAIRE PIRATE is what lets the lair cases field only their
// leader.
const IniDocument SideCaps = {
    {"CAT1", {{"MAX_MEN", "20"}}},
    {"CAT2", {{"MAX_MEN", "30"}}},
    {"VILLE", {{"MAX_MEN", "25"}}},
    {"REPAIRE PIRATE", {{"MAX_MEN", "-5"}}},
};

}   // namespace

class BattleSidesSetupTest : public BoardingTest {
protected:
    void SetUp() override
    {
        BoardingTest::SetUp();
        // Two boat types are needed because the boats below take their categories from indices 0
        // and 1; the old categories are kept for TearDown.
        ASSERT_GE(BoatTypeCount, 2);
        savedCategory[0] = BoatTypes[0].category;
        savedCategory[1] = BoatTypes[1].category;
        BoatTypes[0].category = 1;
        BoatTypes[1].category = 2;
        // AboBattle_SetupSides reads BattleEngIdx, which Engage overwrites, so the caller's index
        // is saved.
        savedBattle = BattleEngIdx;
        ASSERT_TRUE(IniWriter_Write(root, "ABO.CRK", SideCaps));
        Ini_Open(DataSet_HostPath(root, "ABO.CRK").c_str(), &abo);
        // Setup can clear EscAllowed, as the captain case shows, so every test starts from 1.
        EscAllowed = 1;
    }

    void TearDown() override
    {
        Ini_Close(&abo);
        BoatTypes[0].category = savedCategory[0];
        BoatTypes[1].category = savedCategory[1];
        BattleEngIdx = savedBattle;
        EscAllowed = 1;
        BoardingTest::TearDown();
    }

    // Engagement 0 handed to the battle: A attacks B (a boat or a town).
    BoardingEngagement& Engage(i32 nationA, i32 crewA, i32 leadA, i32 nationB, i32 crewB,
                               i32 leadB, i32 town = -1)
    {
        // Engagement 0 is cleared first so no field of an earlier case, such as ledByNamedCaptain,
        // carries over; only the tactical state makes setup use it, as the freed-state check at
        // the end shows.
        BoardingEngagement& e = EngagementTable[0];
        e = {};
        e.state = ENGAGEMENT_TACTICAL;
        e.sideA.nation = static_cast<u8>(nationA);
        e.sideA.crewAtStart = crewA;
        e.sideB.nation = static_cast<u8>(nationB);
        e.sideB.crewAtStart = crewB;
        e.leadA = leadA;
        e.leadB = leadB;
        // A town of -1 makes it a fight of boat against boat.
        e.description.town = town;
        BattleEngIdx = 0;
        return e;
    }

    std::string Section()
    {
        char section[32];
        // Every section name in these tests is four letters, such as B2B1, well inside 32 chars.
        AboBattle_TerrainSection(section, sizeof(section));
        return section;
    }

    IniHandle abo = {};
    u8 savedCategory[2] = {};
    i32 savedBattle = 0;
};

TEST_F(BattleSidesSetupTest, BoatsAgainstBoatsNameTheOthersCategoryFirst)
{
    i32 mine = Boat(PLAYER, 30, 10, 10, 0, 0);    // category 1, cap 20
    i32 theirs = Boat(ENEMY, 10, 12, 10, 0, 1);   // category 2, cap 30
    // The enemy is side A and the player side B, yet the player still ends up as SideLocal.
    Engage(ENEMY, 10, theirs, PLAYER, 30, mine);
    AboBattle_SetupSides(&abo);
    // The other side's category 2 comes before the local category 1.
    EXPECT_EQ(Section(), "B2B1");
    EXPECT_EQ(SideLocal.kind, SIDE_BOAT);
    EXPECT_EQ(SideLocal.nation, PLAYER - 1);
    EXPECT_EQ(SideOpp.nation, ENEMY - 1);
    EXPECT_EQ(SideLocal.leaderKind, 1);
    EXPECT_EQ(SideLocal.officerKind, 2);
    EXPECT_EQ(SideLocal.sailorKind, 3);
    // 30 men capped at 20 against 10: the ratio is kept.
    EXPECT_EQ(SideLocal.fielded, 21);
    // The enemy's 10 are scaled by the same 20/30: 10 x 20 / 30 = 6 in integer division, plus the
    // leader, gives 7; the local 21 is likewise the cap of 20 plus the leader.
    EXPECT_EQ(SideOpp.fielded, 7);
    EXPECT_EQ(SideOpp.alive, 7);
    EXPECT_EQ(EscAllowed, 1);
    EXPECT_EQ(LocalMaySurrender, 1);

    // The player's own captain aboard: no Escape, no surrender; a pirate
    // opponent is led by his named captain.
    BoardingEngagement& e = Engage(PLAYER, 5, mine, 8, 5, theirs);
    // Set after Engage, which clears it; it marks side A, here the player, as led by the named
    // captain.
    e.sideA.ledByNamedCaptain = 1;
    AboBattle_SetupSides(&abo);
    EXPECT_EQ(Section(), "B2B1");
    EXPECT_EQ(SideLocal.leaderKind, 0);
    EXPECT_EQ(SideOpp.leaderKind, 0);
    // Nation 8 of the engagement comes out as 6 in the side.
    EXPECT_EQ(SideOpp.nation, 6);
    EXPECT_EQ(EscAllowed, 0);
    EXPECT_EQ(LocalMaySurrender, 0);
    EXPECT_EQ(OppMaySurrender, 1);
    // 5 men are under the cap of 20, so none are cut: 5 plus the leader.
    EXPECT_EQ(SideLocal.fielded, 6);
}

TEST_F(BattleSidesSetupTest, TownsAndLairsGiveTheirKindsCapsAndFolders)
{
    i32 mine = Boat(PLAYER, 10, 10, 10, 0, 1);   // category 2
    // The cases expect the V1 section and townFolder 1 for this town, and folder 0 for the lair.
    TownTable[TOWN_HELD].aboType = 1;
    const struct {
        i32 attacker, defender, town;
        u8 kind;
        const char* section;
        i32 localKind, oppKind, oppLeader, oppOfficer, oppSailor, oppFielded, folder;
    } cases[] = {
        // The player storms an enemy town: its governor, lieutenants and soldiers.
        {PLAYER, ENEMY, TOWN_HELD, TOWN_KIND_NORTH, "V1B2", SIDE_BOAT, SIDE_TOWN, 4, 6, 5, 11, 1},
        // A lair (a town of kind 16 or more) is fought as a pirate's den; a
        // cap below 0 fields only the leader.
        {PLAYER, ENEMY, TOWN_LAIR, TOWN_KIND_LAIR, "P1B2", SIDE_BOAT, SIDE_LAIR, 1, 2, 3, 1, 0},
        {PLAYER, ENEMY, TOWN_LAIR, TOWN_KIND_SITES, "P1B2", SIDE_BOAT, SIDE_LAIR, 1, 2, 3, 1, 0},
        {PLAYER, ENEMY, TOWN_HELD, TOWN_KIND_WEST, "V1B2", SIDE_BOAT, SIDE_TOWN, 4, 6, 5, 11, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "town kind " << int(c.kind));
        // Only the town's kind changes between cases; both towns' kinds are restored after the
        // loop.
        TownTable[c.town].kind = c.kind;
        Engage(c.attacker, 10, mine, c.defender, 10, -1, c.town);
        AboBattle_SetupSides(&abo);
        EXPECT_EQ(Section(), c.section);
        EXPECT_EQ(SideLocal.kind, c.localKind);
        EXPECT_EQ(SideOpp.kind, c.oppKind);
        EXPECT_EQ(SideOpp.leaderKind, c.oppLeader);
        EXPECT_EQ(SideOpp.officerKind, c.oppOfficer);
        EXPECT_EQ(SideOpp.sailorKind, c.oppSailor);
        // With 10 men a side the town fields its 10 plus the governor, 11, while a lair fields 1
        // whatever its crew.
        EXPECT_EQ(SideOpp.fielded, c.oppFielded) << c.section;
        EXPECT_EQ(BattleSetup.townFolder, c.folder);
    }
    TownTable[TOWN_HELD].kind = TOWN_KIND_NORTH;
    TownTable[TOWN_LAIR].kind = TOWN_KIND_LAIR;

    // The player's town attacked by an enemy boat: the player defends it.
    Town_UnlinkFromOwner(TOWN_HELD);
    // Relinking makes the player the town's owner, which turns the town into the local side.
    Town_LinkToOwner(TOWN_HELD, PLAYER);
    i32 theirs = Boat(ENEMY, 40, 12, 10, 0, 0);   // category 1
    Engage(ENEMY, 40, theirs, PLAYER, 10, -1, TOWN_HELD);
    AboBattle_SetupSides(&abo);
    // The town part again comes first, followed by the enemy boat's category 1.
    EXPECT_EQ(Section(), "V1B1");
    EXPECT_EQ(SideLocal.kind, SIDE_TOWN);
    EXPECT_EQ(SideLocal.leaderKind, 4);
    EXPECT_EQ(SideOpp.kind, SIDE_BOAT);
    EXPECT_EQ(SideOpp.fielded, 21);   // capped at CAT1's 20
    EXPECT_EQ(SideLocal.fielded, 6);  // 10 x 20 / 40 + the leader

    // An index naming no engagement in use fields nobody.
    EngagementTable[0].state = ENGAGEMENT_FREE;
    AboBattle_SetupSides(&abo);
    EXPECT_EQ(SideLocal.fielded + SideOpp.fielded, 0);
    BattleEngIdx = 99;
    AboBattle_SetupSides(&abo);
    EXPECT_EQ(SideLocal.fielded + SideOpp.fielded, 0);
}

