/*
 * Tests the computer's group AI in a boarding battle: how a group's losses are counted, the attack
 * and move orders it hands to its members, and the per-tick thinking. That thinking picks which
 * holding groups attack or raid, reacts to sighted local men, gathers in a region and crosses by
 * rope. GroupTest fills BattleGroups directly on a bare grid. GroupThinkTest loads the battle
 * data, builds holding groups of computer men with Group() and moves men with Place(). It drives a
 * single group through GroupThink(), which dispatches on the group's current behaviour. Random
 * choices are pinned by seeding SysRand right before the call under test, either with a fixed seed
 * or through SeedDraw.
 */
#include <gtest/gtest.h>

#include "boarding/aboai.h"
#include "tests/boarding/battlefixture.h"

namespace {

// Teardown resets only groups 0 and 1, the only slots these cases fill, and sets BattleGroupCount
// back to 0 so no later test sees them.
class GroupTest : public BattleGridTest {
protected:
    void TearDown() override
    {
        BattleGroupCount = 0;
        BattleGroups[0] = BattleGroups[1] = {};
        BattleGridTest::TearDown();
    }
    // Shorthand for the fighter record behind a member index, so cases can set a man's state and
    // read his orders.
    Fighter* F(i32 index) { return AboFighter_Get(index); }
};

} // namespace

TEST_F(GroupTest, LossesWipeOutAGroupAndAGroupWithoutMembersIsWhollyLost)
{
    // A count of 2 makes index 1 a real group, left empty further down, while index 7 lies past
    // the count.
    BattleGroupCount = 2;
    BattleGroup& g = BattleGroups[0];
    // Four living men make each death worth 25%, so two dead read 50 and four read 100.
    g = {GROUP_HOLD, 4, {Man(10, 5), Man(11, 5), Man(12, 5), Man(13, 5)}, 0, 0, -1, -1};
    EXPECT_EQ(AboAi_LossPercent(0), 0);
    F(g.members[0])->state = FIGHTER_DEAD;
    // With member 0 dead, the first living man is the next one in member order.
    EXPECT_EQ(AboAi_FirstLiving(0), g.members[1]);
    F(g.members[1])->state = FIGHTER_DEAD;
    EXPECT_EQ(AboAi_LossPercent(0), 50);
    EXPECT_EQ(AboAi_IsWipedOut(0), 0);
    F(g.members[2])->state = F(g.members[3])->state = FIGHTER_DEAD;
    EXPECT_EQ(AboAi_LossPercent(0), 100);
    EXPECT_EQ(AboAi_IsWipedOut(0), 1);
    // Asking whether the group is wiped out also records the answer in its wipedOut field.
    EXPECT_EQ(g.wipedOut, 1);
    // A group with memberCount 0 is read as wholly lost, not as having lost nobody.
    BattleGroups[1] = {GROUP_HOLD, 0, {}, 0, 0, -1, -1};
    EXPECT_EQ(AboAi_LossPercent(1), 100);
    EXPECT_EQ(AboAi_IsWipedOut(1), 1);
    // An index beyond BattleGroupCount reads the same way, as 100.
    EXPECT_EQ(AboAi_LossPercent(7), 100);
}

TEST_F(GroupTest, OrdersGoToTheLivingAndSpareTheMenBoundForAJumpPoint)
{
    BattleGroupCount = 1;
    BattleGroup& g = BattleGroups[0];
    i32 a = Man(10, 5), b = Man(11, 5), dead = Man(12, 5, FIGHTER_DEAD), target = Man(40, 30);
    // The group starts with non-default fields so the checks below show which of them each order
    // resets.
    g = {GROUP_HOLD, 3, {a, b, dead}, 1, 0, -1, 77};
    for (i32 m : {a, dead})
        F(m)->targetJump = -1;   // as men are made
    // Only b is bound for a jump point (3), so the attack order has to pass him by.
    F(b)->targetJump = 3;
    // The attack order reaches only a. Its target cell comes from the target man's position (40,
    // 30), and the dead man and b keep ORDER_NONE.
    AboAi_GroupAttack(0, target);
    EXPECT_EQ(g.target, target);
    EXPECT_EQ(g.destination, -1);
    EXPECT_EQ(F(a)->order, ORDER_ATTACK);
    EXPECT_EQ(F(a)->targetColumn, 40);
    EXPECT_EQ(F(a)->targetRow, 30);
    EXPECT_EQ(F(a)->replanAttack, 1);
    EXPECT_EQ(F(a)->retries, -1);
    EXPECT_EQ(F(b)->order, ORDER_NONE);
    EXPECT_EQ(F(dead)->order, ORDER_NONE);

    // A cell index is row * HEX_COLUMNS + column, so this cell is column 33, row 20, as the
    // orderColumn and orderRow checks read it back.
    AboAi_GroupMove(0, 20 * HEX_COLUMNS + 33);
    EXPECT_EQ(g.destination, 20 * HEX_COLUMNS + 33);
    EXPECT_EQ(g.engaged, 0);
    EXPECT_EQ(g.target, -1);
    // Unlike the attack, the move reaches b as well and clears his jump point back to -1.
    for (i32 m : {a, b}) {
        EXPECT_EQ(F(m)->order, ORDER_MOVE);
        EXPECT_EQ(F(m)->orderColumn, 33);
        EXPECT_EQ(F(m)->orderRow, 20);
        EXPECT_EQ(F(m)->targetJump, -1);
        EXPECT_EQ(F(m)->replanMove, 1);
    }
    EXPECT_EQ(F(dead)->order, ORDER_NONE);

    // Switching all groups to attack also drops this group's destination.
    AboAi_AllAttack();
    EXPECT_EQ(g.behaviour, GROUP_ATTACK);
    EXPECT_EQ(g.destination, -1);
}

// ---------------------------------------------------------------------------
// The groups on the two decks: the computer's men above (its half), the
// local men below, the rope at (20, 16) on the computer's side.

#include "platform/sysrand.h"
#include "tests/boarding/battlemenfixture.h"
#include "tools/boardingset.h"

namespace {

// Runs the group AI on BattleMenTest's two-deck battle, with the ABO data loaded and AboAi
// initialised without a battle file.
class GroupThinkTest : public BattleMenTest {
protected:
    void SetUp() override
    {
        BattleMenTest::SetUp();
        LoadAbo();
        AboAi_Init(nullptr);
        // The tests change chanceFor2Groups and SideLocal.kind, both global. They are saved here
        // and restored in TearDown so each test starts from the loaded values.
        savedChance = ReputSettings.chanceFor2Groups;
        savedKind = SideLocal.kind;
    }

    void TearDown() override
    {
        ReputSettings.chanceFor2Groups = savedChance;
        SideLocal.kind = savedKind;
        // Gangplanks, every group slot and ATTACK_LOSS_RATIO are global as well. Cases set
        // GangplankZones, fill groups beyond index 1 and change the ratio, so all of these are
        // reset.
        AboHex_FreeGangplanks();
        for (i32 g = 0; g < BATTLE_GROUPS_MAX; ++g)
            BattleGroups[g] = {};
        BattleGroupCount = 0;
        ATTACK_LOSS_RATIO = ATTACK_LOSS_RATIO_DEFAULT;
        BattleMenTest::TearDown();
    }

    // A holding group of the computer's men at these cells of row `row`.
    i32 Group(std::initializer_list<i32> columns, i32 row = 12)
    {
        // Groups are appended at BattleGroupCount, so groups made one after another get indices 0,
        // 1, 2 and the returned index is the slot.
        i32 g = BattleGroupCount++;
        BattleGroup& group = BattleGroups[g];
        group = {GROUP_HOLD, 0, {}, 0, 0, -1, -1};
        for (i32 column : columns) {
            // Side 1 makes a computer man. Both his group field and the group's member list are
            // filled, so the man and the group refer to each other.
            i32 f = Make(column, row, 1);
            At(f)->group = g;
            group.members[group.memberCount++] = f;
        }
        return g;
    }

    // Only the state changes: the man keeps his cell and his place in the member list.
    void Kill(i32 f) { At(f)->state = FS_DEAD; }

    // No group left, their men gone from the grid.
    void ClearGroups()
    {
        // Each member is deleted from the grid before the slot is wiped, so the next case can make
        // men on the same cells.
        for (i32 g = 0; g < BattleGroupCount; ++g) {
            for (i32 k = 0; k < BattleGroups[g].memberCount; ++k)
                AboFighter_Delete(BattleGroups[g].members[k]);
            BattleGroups[g] = {};
        }
        BattleGroupCount = 0;
    }

    // Moves a man to another free cell.
    void Place(i32 f, i32 column, i32 row)
    {
        // Moves occupant and sprite across and empties the old cell. Whatever the destination cell
        // held before is overwritten.
        Fighter* m = At(f);
        HexCell& from = HexCells[Cell(m->column, m->row)];
        HexCell& to = HexCells[Cell(column, row)];
        to.occupant = from.occupant;
        to.sprite = from.sprite;
        from.occupant = -1;
        from.sprite = nullptr;
        // The fighter's coordinates change last, so that Cell(m->column, m->row) above still named
        // the old cell.
        m->column = column;
        m->row = row;
    }

    // Tries seeds from 1 upward until one's first draw modulo n is zero (or non-zero, as asked),
    // then reseeds with it so the code under test sees that draw next. For n = 2 and zero false,
    // the first seed with an odd draw is taken. FAIL() ends only this helper, not the calling
    // test.
    static void SeedDraw(i32 n, bool zero)
    {
        for (u32 seed = 1; seed < 100000; ++seed) {
            SysRand_Seed(seed);
            if ((SysRand_Next() % n == 0) == zero) {
                SysRand_Seed(seed);
                return;
            }
        }
        FAIL() << "no seed";
    }

    // Runs a single group's think function, chosen by its current behaviour, without
    // AboAi_GroupTick's choice of which groups attack.
    void GroupThink(i32 g) { GroupBehaviourTable[BattleGroups[g].behaviour].groupThink(g); }

    i32 savedChance = 3, savedKind = 0;
};

} // namespace

TEST_F(GroupThinkTest, TheFirstTickSendsTheFirstHoldingGroupToAttackAndMaybeTheNextToRaid)
{
    // A local man (side 0), who becomes SideLocal's leader and the attackers' target.
    i32 leader = Make(25, 24, 0, 0, 2);
    SideLocal.leader = leader;
    // The raid pass runs first and makes the three groups, at columns 12-13, 15-16 and 18-19 of
    // row 12. The second pass resets them to holding and reuses them.
    for (bool raid : {true, false}) {
        for (i32 g = 0; g < BattleGroupCount; ++g)
            BattleGroups[g].behaviour = GROUP_HOLD;
        if (BattleGroupCount == 0)
            for (i32 g = 0; g < 3; ++g)
                Group({12 + 3 * g, 13 + 3 * g});
        // Beyond the generator's range only a draw of 0 gives 0: none here.
        ReputSettings.chanceFor2Groups = raid ? 1 : 100000;
        // The same seed on both passes means only chanceFor2Groups differs between them, and a
        // chance of 1 makes the raid certain.
        SysRand_Seed(7);
        AboAi_GroupTick();
        EXPECT_EQ(BattleGroups[0].behaviour, GROUP_ATTACK);
        EXPECT_EQ(BattleGroups[1].behaviour, raid ? GROUP_RAID : GROUP_HOLD);
        EXPECT_EQ(BattleGroups[2].behaviour, GROUP_HOLD);
        // On this first tick the chosen groups only change behaviour. No target is set yet.
        for (i32 g : {0, 1})
            EXPECT_EQ(BattleGroups[g].target, -1);
    }
    // The next tick the attackers go for the leader; no further group goes.
    AboAi_GroupTick();
    // On the tick after the no-raid pass, group 0 aims at the leader and passes the attack order
    // to its members, while group 1 stays holding.
    EXPECT_EQ(BattleGroups[0].target, leader);
    EXPECT_EQ(At(BattleGroups[0].members[1])->order, ORDER_ATTACK);
    EXPECT_EQ(BattleGroups[1].behaviour, GROUP_HOLD);
}

TEST_F(GroupThinkTest, AFurtherGroupAttacksOnceTheAttackersHaveLostTheirShare)
{
    SideLocal.leader = Make(25, 24, 0, 0, 2);
    ReputSettings.chanceFor2Groups = 100000;   // no raid in this test
    // ratio is ATTACK_LOSS_RATIO in percent. sent says whether the holding group made last is
    // switched to attack.
    struct Case {
        i32 ratio;
        i32 attackers;   // groups 0.. attack, the next holds
        i32 dead;        // of the two men of each attacking group
        bool sent;
    } cases[] = {
        {100, 1, 0, false}, {100, 1, 1, false}, {100, 1, 2, true},
        {50, 1, 0, false},  {50, 1, 1, true},   {50, 2, 1, false},
        {50, 2, 2, true},   {100, 0, 0, true},
    };
    // Trace: one attacker with 1 of 2 men dead has lost 50%, which sends the holder at ratio 50
    // but not at 100. Two attackers each at 50% do not send it at 50, but both wiped out do. With
    // no attacker at all, the holder goes at once.
    for (const Case& k : cases) {
        ClearGroups();
        for (i32 g = 0; g < k.attackers; ++g) {
            i32 id = Group({12 + 4 * g, 13 + 4 * g});
            BattleGroups[id].behaviour = GROUP_ATTACK;
            for (i32 d = 0; d < k.dead; ++d)
                Kill(BattleGroups[id].members[d]);
        }
        // Made after the attackers, so its index follows theirs.
        i32 holding = Group({30, 31});
        ATTACK_LOSS_RATIO = k.ratio;
        // Reseeding on every case keeps any draw inside the tick the same from case to case.
        SysRand_Seed(7);
        AboAi_GroupTick();
        EXPECT_EQ(BattleGroups[holding].behaviour, k.sent ? GROUP_ATTACK : GROUP_HOLD)
            << k.ratio << " " << k.attackers << " " << k.dead;
    }
}

TEST_F(GroupThinkTest, AnIntruderDrawsTheHoldingGroupsAndOneThatStepsBackIsDropped)
{
    // Both local men start on row 22, below the middle, where they draw no one.
    i32 other = Make(35, 22, 0);
    i32 intruder = Make(25, 22, 0);
    i32 a = Group({12, 13}), b = Group({16, 17}), busy = Group({30, 31});
    // Below the middle nobody is drawn.
    for (i32 g : {a, b})
        GroupThink(g);
    EXPECT_EQ(BattleGroups[a].target, -1);

    // other moves into the computer's half at (35, 15) and busy already targets him, to show that
    // a group with a target is not drawn off to the intruder.
    Place(other, 35, 15);
    BattleGroups[busy].target = other;
    // The intruder at (25, 16) draws both free holding groups. Each member takes him as target and
    // gets an attack order.
    Place(intruder, 25, 16);
    for (i32 g : {a, b, busy})
        GroupThink(g);
    for (i32 g : {a, b}) {
        EXPECT_EQ(BattleGroups[g].target, intruder);
        EXPECT_EQ(At(BattleGroups[g].members[0])->target, intruder);
        EXPECT_EQ(At(BattleGroups[g].members[1])->order, ORDER_ATTACK);
    }
    EXPECT_EQ(BattleGroups[busy].target, other);

    // A member who sees the intruder engages his group.
    EXPECT_EQ(AboAi_SightedIntruder(At(BattleGroups[busy].members[0])), other);
    // With busy's target cleared, the member's own sighting sets it again and marks the group
    // engaged.
    BattleGroups[busy].target = -1;
    AboAi_MemberThink(At(BattleGroups[busy].members[0]));
    EXPECT_EQ(BattleGroups[busy].engaged, 1);
    EXPECT_EQ(BattleGroups[busy].target, other);
    // Already his target: no new sighting.
    EXPECT_EQ(AboAi_SightedEnemy(At(BattleGroups[busy].members[0])), -1);

    // Marking a as engaged shows that dropping the intruder clears the engagement too.
    BattleGroups[a].engaged = 1;
    // Once the intruder steps back to row 21, group a lets him go.
    Place(intruder, 25, 21);
    GroupThink(a);
    EXPECT_EQ(BattleGroups[a].target, -1);
    EXPECT_EQ(BattleGroups[a].engaged, 0);
    // A dead target is dropped the same way.
    Kill(other);
    GroupThink(busy);
    EXPECT_EQ(BattleGroups[busy].target, -1);
    EXPECT_EQ(BattleGroups[busy].engaged, 0);
}

// A holding man sees a local man within his sight on either side of the
// middle, but only one that stands in the computer's half engages his group.
TEST_F(GroupThinkTest, AHoldingMemberEngagesOnlyForAManInTheComputersHalf)
{
    struct Case {
        i32 column, row;
        bool engages;
    } cases[] = {{30, 19, false}, {31, 19, false}, {30, 18, true}, {28, 18, true}};
    // (30, 19) and (31, 19) do not engage, while row 18 does. The ASSERT shows each spot is within
    // the member's detect range, so sight alone does not decide the engagement.
    for (const Case& k : cases) {
        ClearGroups();
        i32 g = Group({30}, 16);
        i32 local = Make(30, 22, 0);
        Place(local, k.column, k.row);
        const Fighter* member = At(BattleGroups[g].members[0]);
        ASSERT_LE(AboHex_Distance(Cell(30, 16), Cell(k.column, k.row)), member->detect);
        EXPECT_EQ(AboAi_SightedEnemy(member), local);
        AboAi_MemberThink(At(BattleGroups[g].members[0]));
        EXPECT_EQ(BattleGroups[g].engaged, k.engages ? 1 : 0) << k.column << "," << k.row;
        EXPECT_EQ(BattleGroups[g].target, k.engages ? local : -1) << k.column << "," << k.row;
        // The local man is deleted by hand each case, since ClearGroups removes only group
        // members.
        AboFighter_Delete(local);
    }
}

TEST_F(GroupThinkTest, TheMiddleCellBelongsToNeitherHalf)
{
    // For a boat the player's half is the cells after HEX_UPPER_CELLS, and for a town the cells
    // before it.
    for (i32 kind : {SIDE_BOAT, SIDE_TOWN}) {
        SideLocal.kind = kind;
        EXPECT_FALSE(AboAi_InPlayerHalf(HEX_UPPER_CELLS)) << kind;
        EXPECT_EQ(AboAi_InPlayerHalf(HEX_UPPER_CELLS - 1), kind == SIDE_TOWN);
        EXPECT_EQ(AboAi_InPlayerHalf(HEX_UPPER_CELLS + 1), kind == SIDE_BOAT);
    }
}

TEST_F(GroupThinkTest, TheGatheringRegionFollowsTheGangplanksAndStaysOnTheGrid)
{
    // Zones by first cell: 1 at (20, 14), 2 at (30, 15), 3 at (0, 1),
    // 4 at (79, 36); 5 has no cell.
    Zone(20, 14, 22, 14, 1);
    Zone(30, 15, 31, 15, 2);
    Zone(0, 1, 1, 1, 3);
    Zone(79, 36, 79, 37, 4);
    LoadZonesAndWay(6);
    // planks lists zone numbers copied into GangplankZones in order, alive goes to SideOpp.alive,
    // and expected reads {xmin, xmax, ymin, ymax}.
    struct Case {
        std::vector<i32> planks;
        i32 alive;
        i32 kind;
        Region expected;
    } cases[] = {
        {{}, 5, SIDE_BOAT, {33, 47, 12, 16}},
        {{}, 5, SIDE_TOWN, {33, 47, 22, 26}},
        {{1, 2}, 5, SIDE_BOAT, {20, 30, 11, 11}},
        {{1, 2}, 30, SIDE_BOAT, {20, 30, 9, 11}},    // three rows
        {{1, 2}, 40, SIDE_BOAT, {18, 32, 9, 11}},    // and wider
        {{1}, 3, SIDE_BOAT, {20, 20, 8, 10}},
        {{1}, 3, SIDE_TOWN, {20, 20, 21, 23}},
        {{2, 1}, 2, SIDE_TOWN, {20, 30, 21, 21}},    // rows from the last plank
        {{3}, 9, SIDE_BOAT, {0, 1, 0, 0}},           // clipped
        {{4}, 9, SIDE_TOWN, {78, 79, 37, 37}},
        // Planks on zones without cells add nothing.
        {{1, 0}, 3, SIDE_BOAT, {20, 20, 8, 10}},
        {{1, 5}, 3, SIDE_BOAT, {20, 20, 8, 10}},
        {{0, 5}, 3, SIDE_BOAT, {33, 47, 12, 16}},
    };
    // Without planks the region is a fixed block: rows 12-16 for a boat, 22-26 for a town. With
    // planks the columns span the planks' first cells. For a boat the rows end four rows above the
    // last plank (row 15 gives 11, row 14 gives 8-10). For a town they start seven below it (row
    // 14 gives 21). SideOpp.alive of 5, 30 and 40 give one row, three rows, then three rows two
    // columns wider on each side.
    for (const Case& k : cases) {
        GangplankCount = static_cast<i32>(k.planks.size());
        for (i32 p = 0; p < GangplankCount; ++p)
            GangplankZones[p] = k.planks[p];
        SideOpp.alive = k.alive;
        SideLocal.kind = k.kind;
        // SetupRegion works from GangplankCount, GangplankZones, SideOpp.alive and SideLocal.kind,
        // all set just above.
        AboAi_SetupRegion();
        const Region& r = GatherRegion;
        EXPECT_EQ((std::vector<i32>{r.xmin, r.xmax, r.ymin, r.ymax}),
                  (std::vector<i32>{k.expected.xmin, k.expected.xmax, k.expected.ymin, k.expected.ymax}))
            << "planks " << k.planks.size() << " alive " << k.alive << " kind " << k.kind;
    }
}

TEST_F(GroupThinkTest, ARegionWithoutAFreeCellGivesNoneAndTheGroupStays)
{
    i32 g = Group({12, 13});
    // A one-cell region: while the cell is free it is the answer, and once a computer man stands
    // on it there is none.
    GatherRegion = {25, 25, 12, 12};
    EXPECT_EQ(AboAi_RandomRegionCell(), Cell(25, 12));
    Make(25, 12, 1);
    EXPECT_EQ(AboAi_RandomRegionCell(), -1);
    GatherRegion = {0, 8, 0, 5};   // blocked cells only
    EXPECT_EQ(AboAi_RandomRegionCell(), -1);
    // With no cell to go to, the holding group takes no destination and gives no order.
    GroupThink(g);
    EXPECT_EQ(BattleGroups[g].destination, -1);
    EXPECT_EQ(At(BattleGroups[g].members[0])->order, ORDER_NONE);
}

TEST_F(GroupThinkTest, OpeningMovesSpreadEachZonesMenToAnotherZoneOfTheirHalf)
{
    // Computer's half: zones 1, 2 and 3 (its gangplank), 5 empty; the
    // player's: zone 4.
    Zone(10, 10, 19, 12, 1);
    Zone(25, 10, 34, 12, 2);
    Zone(10, 14, 19, 15, 3);
    Zone(10, 22, 19, 24, 4);
    LoadZonesAndWay(6);
    // Zone 3 is made the gangplank zone, and the checks below show no man is ever sent there.
    BattleZones[3].gangplank = 0;
    // A file may list cells for zone 0, "no zone": they count for nothing.
    BattleZone& none = BattleZones[0];
    // Three u16 cell entries at two bytes each.
    none.cells = static_cast<u16*>(OurMem_Alloc(2 * 3, ERR_MEM_ALLOC));
    none.cellCount = 3;
    for (i32 k = 0; k < 3; ++k)
        none.cells[k] = static_cast<u16>(Cell(36 + k, 10));
    // inZone[z] holds three men standing in zone z. The zone 4 men are local (side 0).
    std::vector<i32> inZone[5];
    for (i32 k = 0; k < 3; ++k) {
        inZone[0].push_back(Make(36 + k, 10, 1));
        inZone[1].push_back(Make(11 + 2 * k, 11, 1));
        inZone[2].push_back(Make(26 + 2 * k, 11, 1));
        inZone[3].push_back(Make(11 + 2 * k, 14, 1));
        inZone[4].push_back(Make(11 + 2 * k, 23, 0));
    }
    i32 moved = 0;
    // Over twenty seeds, each zone's men share one order and one cell, and zones 0 and 4 never
    // move. A zone that does move goes to zone 1 or 2, never to itself and never to gangplank zone
    // 3.
    for (u32 seed = 1; seed <= 20; ++seed) {
        // Orders are cleared for each seed so a man left unordered is not read as moved by an
        // earlier seed.
        for (auto& men : inZone)
            for (i32 m : men)
                At(m)->order = ORDER_NONE;
        SysRand_Seed(seed);
        AboAi_OpeningMoves();
        for (i32 z = 0; z <= 4; ++z) {
            const Fighter* first = At(inZone[z][0]);
            for (i32 m : inZone[z]) {
                const Fighter* f = At(m);
                EXPECT_EQ(f->order, first->order);
                EXPECT_EQ(Cell(f->orderColumn, f->orderRow), Cell(first->orderColumn, first->orderRow));
            }
            if (z == 0 || z == 4) {
                EXPECT_EQ(first->order, ORDER_NONE) << z;
                continue;
            }
            if (first->order != ORDER_MOVE)
                continue;
            moved += 1;
            i32 to = HexCells[Cell(first->orderColumn, first->orderRow)].zone;
            EXPECT_NE(to, z);
            EXPECT_TRUE(to == 1 || to == 2) << "zone " << to;
        }
    }
    // Zones 1 to 3 over 20 seeds give 60 chances to move, and more than 30 must be taken.
    EXPECT_GT(moved, 30);
}

TEST_F(GroupThinkTest, AHoldingGroupSettlesBeforeItGoesBetweenTheRegionAndItsZones)
{
    Zone(10, 10, 19, 12, 1);
    Zone(25, 10, 34, 12, 2);
    LoadZonesAndWay(3);
    // The region lies outside both zones. The group starts on row 11 in zone 1, already ordered to
    // (31, 15) inside the region.
    GatherRegion = {30, 32, 14, 16};
    SysRand_Seed(7);
    i32 g = Group({12, 13}, 11);
    BattleGroup& group = BattleGroups[g];
    Fighter* m0 = At(group.members[0]);
    Fighter* m1 = At(group.members[1]);
    group.destination = Cell(31, 15);
    for (Fighter* m : {m0, m1}) {
        m->orderColumn = 31;
        m->orderRow = 15;
        m->state = FS_IDLE1;
    }
    // Two frames a direction: the idle moment is frame 0. The second man's
    // moment does not count while the first lives.
    m0->frame = 1;
    m1->frame = 0;
    // m0, the first living man, is at frame 1, so the group is not settled: the destination stands
    // and m1 gets no new order.
    GroupThink(g);
    EXPECT_EQ(group.destination, Cell(31, 15));
    EXPECT_EQ(m1->order, ORDER_NONE);

    // Settled in the region: off to a cell of the other zone of the half.
    m0->frame = 0;
    GroupThink(g);
    ASSERT_GE(group.destination, 0);
    // Starting from zone 1, the other zone of the half is zone 2, and the member's order cell is
    // that destination.
    EXPECT_EQ(HexCells[group.destination].zone, 2);
    EXPECT_EQ(Cell(m1->orderColumn, m1->orderRow), group.destination);
    EXPECT_EQ(m1->order, ORDER_MOVE);

    // Settled in the zone: back to the region, judged by the first living
    // man; a loop of one frame a direction has its moment at that frame.
    m0->state = FS_DEAD;
    m1->state = FS_IDLE2;
    m1->frame = 0;
    AnimGroups[AboFighter_LookGroup(m1->kind, m1->nation)].slots[ANIM_ATTENTE2].framesPerDirection = 1;
    GroupThink(g);
    ASSERT_GE(group.destination, 0);
    EXPECT_TRUE(Region_Contains(group.destination % HEX_COLUMNS, group.destination / HEX_COLUMNS,
                                &GatherRegion));
}

TEST_F(GroupThinkTest, AttackersWaitForTheirSwingAndAFreshAttackMaySwingAcross)
{
    i32 leader = Make(25, 24, 0, 0, 2);
    SideLocal.leader = leader;
    // Activates jump point 0, the rope at (20, 16).
    AboJump_Activate(0);
    ASSERT_EQ(HexCells[Cell(20, 16)].jumpPoint, 0);
    i32 g = Group({12, 13});
    BattleGroup& group = BattleGroups[g];
    BattleGroups[g].behaviour = GROUP_ATTACK;
    Fighter* m0 = At(group.members[0]);
    Fighter* m1 = At(group.members[1]);
    // reset restores a plain attacking group whose men are unordered, bound for no rope and able
    // to jump, so each case changes just one thing.
    auto reset = [&] {
        group = {GROUP_ATTACK, 2, {group.members[0], group.members[1]}, 0, 0, -1, -1};
        for (Fighter* m : {m0, m1}) {
            m->order = ORDER_NONE;
            m->targetJump = -1;
            m->jumpCapable = 1;
        }
    };
    // A member already bound for the rope makes the group wait without a target. Otherwise a draw
    // of 0 modulo 3 sends every man to the rope unless one of them cannot jump, and any other draw
    // sends the group at the leader.
    struct Case {
        i32 heading;   // member bound for the rope, -1 none
        bool zeroDraw;
        i32 notCapable;
        bool jumps;
    } cases[] = {
        {1, true, -1, false}, {-1, true, -1, true}, {-1, false, -1, false}, {-1, true, 1, false},
    };
    for (const Case& k : cases) {
        reset();
        if (k.heading >= 0)
            At(group.members[k.heading])->targetJump = 0;
        if (k.notCapable >= 0)
            At(group.members[k.notCapable])->jumpCapable = 0;
        // The draw is fixed just before the think so the group's choice sees it.
        SeedDraw(3, k.zeroDraw);
        GroupThink(g);
        if (k.heading >= 0) {
            EXPECT_EQ(m0->order, ORDER_NONE);
            EXPECT_EQ(group.target, -1);
            continue;
        }
        if (k.jumps) {
            EXPECT_EQ(group.destination, Cell(20, 16));
            for (Fighter* m : {m0, m1}) {
                EXPECT_EQ(m->order, ORDER_MOVE);
                EXPECT_EQ(m->targetJump, 0);
                EXPECT_EQ(Cell(m->orderColumn, m->orderRow), Cell(20, 16));
            }
        } else {
            EXPECT_EQ(group.target, leader) << k.zeroDraw << k.notCapable;
            EXPECT_EQ(m1->order, ORDER_ATTACK);
            EXPECT_EQ(m1->targetJump, -1);
        }
    }

    // One man still without an attack order gets the group's.
    reset();
    group.target = leader;
    m0->order = ORDER_ATTACK;
    m0->target = leader;
    GroupThink(g);
    EXPECT_EQ(m1->order, ORDER_ATTACK);
    EXPECT_EQ(m1->target, leader);
    // A man off his attack order frees the group to take what it sees.
    group.engaged = 1;
    m1->order = ORDER_MOVE;
    // The leader is put at (14, 14), close to the group on row 12, so m1 can sight him.
    Place(leader, 14, 14);
    AboAi_MemberThink(m1);
    // The group stays engaged, and m1 goes back to attacking the leader.
    EXPECT_EQ(group.engaged, 1);
    EXPECT_EQ(m1->target, leader);
    EXPECT_EQ(m1->order, ORDER_ATTACK);
}

TEST_F(GroupThinkTest, RaidersMakeForTwoRowsPastARopeOnThePlayersSide)
{
    // Two ropes are made, and the draw below picks between them.
    ASSERT_EQ(AboJump_Create(25, 28), 1);
    ASSERT_EQ(AboJump_Create(26, 36), 2);
    i32 g = Group({12, 13});
    BattleGroup& group = BattleGroups[g];
    group.behaviour = GROUP_RAID;
    Fighter* m0 = At(group.members[0]);
    m0->state = FS_IDLE1;
    m0->frame = 1;
    GroupThink(g);
    EXPECT_EQ(group.destination, -1);   // not settled yet
    m0->frame = 0;
    SeedDraw(2, false);                 // the rope by the bottom edge
    GroupThink(g);
    // The draw that picks the bottom-edge rope leaves the group without a destination.
    EXPECT_EQ(group.destination, -1);
    SeedDraw(2, true);
    GroupThink(g);
    // Two rows past rope 1 at (25, 28) is (25, 30).
    EXPECT_EQ(group.destination, Cell(25, 30));
    EXPECT_EQ(m0->order, ORDER_MOVE);

    // An engaged raider on an attack order drops the raid's destination but keeps the engagement.
    // Once he has no order, the engagement ends.
    group.engaged = 1;
    m0->order = ORDER_ATTACK;
    AboAi_MemberThink(m0);
    EXPECT_EQ(group.destination, -1);
    EXPECT_EQ(group.engaged, 1);
    m0->order = ORDER_NONE;
    AboAi_MemberThink(m0);
    EXPECT_EQ(group.engaged, 0);
}

TEST_F(GroupThinkTest, TheLossRatioComesFromTheBattleFileAndTheDataSetWritesIt)
{
    // Given in the ABOSIA section, ATTACK_LOSS_RATIO is read as written; without it the ratio is
    // 100.
    for (bool given : {true, false}) {
        LoadAbo(given ? IniDocument{{"ABOSIA", {{"ATTACK_LOSS_RATIO", "50"}}}} : IniDocument{});
        IniHandle abo = {};
        Ini_Open(DataSet_HostPath(root, "DATA\\CRK\\ABO.CRK").c_str(), &abo);
        AboAi_Init(&abo);
        Ini_Close(&abo);
        EXPECT_EQ(ATTACK_LOSS_RATIO, given ? 50 : 100);
    }
    // The generated data set writes 100 explicitly. It is read back with a fallback of -1, so a
    // missing key would fail the check.
    ASSERT_TRUE(BoardingSet_Generate(root));
    IniHandle abo = {};
    Ini_Open(DataSet_HostPath(root, "DATA\\CRK\\ABO.CRK").c_str(), &abo);
    EXPECT_EQ(Ini_GetInt("ABOSIA", "ATTACK_LOSS_RATIO", -1, &abo), 100);
    Ini_Close(&abo);
}

TEST_F(GroupThinkTest, TheBattleTickSendsTheAttackersAtTheLeader)
{
    i32 leader = Make(25, 24, 0, 0, 2);
    SideLocal.leader = leader;
    ReputSettings.chanceFor2Groups = 100000;
    SysRand_Seed(7);
    i32 attackers = Group({12, 13}), holders = Group({30, 31});
    // The first tick switches the first group to attack, and the second gives its members the
    // leader as target.
    Ticks(2);
    EXPECT_EQ(BattleGroups[attackers].behaviour, GROUP_ATTACK);
    EXPECT_EQ(BattleGroups[holders].behaviour, GROUP_HOLD);
    for (i32 m : {0, 1}) {
        const Fighter* f = At(BattleGroups[attackers].members[m]);
        // A man may keep his attack order in savedOrder, so either field counts.
        EXPECT_TRUE(f->order == ORDER_ATTACK || f->savedOrder == ORDER_ATTACK) << m;
        EXPECT_EQ(f->target, leader);
    }
}
