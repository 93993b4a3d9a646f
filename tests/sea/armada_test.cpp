// Armadas as the mission describes them, the computer nations' attack
// groups, and the trade routes computer boats plan.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "campaign/aiplanner.h"
#include "campaign/nation.h"
#include "campaign/obj.h"
#include "campaign/objcond.h"
#include "campaign/reput.h"
#include "engine/ini.h"
#include "sea/armada.h"
#include "sea/attackgroup.h"
#include "sea/heading.h"
#include "sea/nav.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/world.h"
#include "tests/sea/economyfixture.h"

namespace {

class ArmadaTest : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        LoadEconomyWorld();
        Armada_ResetAll(ARMADA_RECORDS);
    }

    void LoadArmadas(const std::string& text, i32 count)
    {
        std::string path = Write("armada.sno", Bytes(text.begin(), text.end()));
        IniHandle h = {};
        Ini_Open(path.c_str(), &h);
        ASSERT_NE(h.data, nullptr);
        for (i32 i = 0; i < count; ++i)
            Armada_Load(&h, i);
        Ini_Close(&h);
    }
};

TEST_F(ArmadaTest, SectionsReadWithTheirBoundsAndTheReserveCountsKeptNumbers)
{
    std::string twenty;
    for (i32 i = 0; i < 20; ++i)
        twenty += std::string(i ? "," : "") + "TN" + std::to_string(i % 4);
    LoadArmadas("[ARMADA_00]\nNAME=Grey Squadron\nNATION=BLUE\nNUMBER=3\nPOSX=1936\nPOSY=1296\n"
                "BOATTYPE=TN2,TN5,X\nBOATNAME=ARGUS,A NAME FAR TOO LONG\nSCENARIO=0\n"
                "CHARACTER=\nITEM=-1\n"
                "[ARMADA_01]\nNAME=" + std::string(300, 'Q') + "\nNUMBER=40\nSCENARIO=500\n"
                "BOATTYPE=" + twenty + "\n"
                "[ARMADA_02]\nNAME=Strays\nNUMBER=-7\nSCENARIO=63\n",
                3);
    const ArmadaRecord& a = ArmadaTable[0];
    EXPECT_EQ(a.nation, 2);
    EXPECT_EQ(a.x, 1936);
    EXPECT_EQ(a.number, 3);
    // Only four types exist: TN5 and a bare word name none.
    EXPECT_EQ(std::vector<i32>(a.boatTypes, a.boatTypes + 4), (std::vector<i32>{2, -1, -1, -1}));
    EXPECT_EQ(Codes(), (std::vector<u32>{0x00030001}));
    EXPECT_STREQ(a.boatNames[0], "ARGUS");
    EXPECT_STREQ(a.boatNames[1], "A NAME FAR TOO");
    EXPECT_STREQ(a.boatNames[2], "INIT");
    EXPECT_EQ(a.character, -1);
    EXPECT_EQ(a.item, -1);
    EXPECT_EQ(a.scenario, 0);
    EXPECT_EQ(a.hullPercent, 100);
    EXPECT_EQ(a.sailMax, 2);

    const ArmadaRecord& b = ArmadaTable[1];
    EXPECT_EQ(std::strlen(b.name), 31u);
    EXPECT_EQ(b.number, 16);
    EXPECT_EQ(b.scenario, -1);
    EXPECT_EQ(b.boatTypes[15], 3);
    EXPECT_EQ(ArmadaTable[2].number, -1);
    EXPECT_EQ(ArmadaTable[2].scenario, 63);
    EXPECT_EQ(ArmadaBoatReserve, 3 + 16);

    EXPECT_EQ(Armada_FindByName("grey squadron"), 0);
    EXPECT_EQ(Armada_FindByName("Nobody"), -1);
}

TEST_F(ArmadaTest, CheckBoatLetsGoOfALostBoatButNotOfTheSlotsNextBoat)
{
    ArmadaRecord& a = ArmadaTable[0];
    a.nation = OWNER;
    i32 slot = BoatAt(OWNER, 1, -1, 640, 640);
    a.boatSlots[0] = slot;
    a.boatSerials[0] = static_cast<i32>(BoatTable[slot].head.owner);
    a.boatFlags[0] = 1;
    BoatTable[slot].armada = 0;
    BoatTable[slot].armadaIndex = 0;
    EXPECT_EQ(Armada_CheckBoat(0, 0), 1);
    EXPECT_EQ(Armada_CheckBoat(1, 0), 1);   // an entry without a boat
    EXPECT_EQ(Armada_CheckBoat(0, 16), 0);
    EXPECT_EQ(Armada_CheckBoat(-1, 0), 0);

    Boattab_Delete(slot);
    EXPECT_EQ(a.boatFlags[0], 0u);
    i32 again = BoatAt(OWNER, 1, -1, 640, 640);
    ASSERT_EQ(again, slot);
    BoatTable[again].armada = 3;
    BoatTable[again].armadaIndex = 5;
    a.boatFlags[0] = 1;   // even flagged, the serial tells the boats apart
    EXPECT_EQ(Armada_CheckBoat(0, 0), 0);
    EXPECT_EQ(a.boatFlags[0], 0u);
    EXPECT_EQ(BoatTable[again].armada, 3);
    EXPECT_EQ(BoatTable[again].armadaIndex, 5);

    // The recorded boat itself, gone over to another nation, is let go.
    a.boatSerials[0] = static_cast<i32>(BoatTable[again].head.owner);
    a.boatFlags[0] = 1;
    BoatTable[again].nation = PIRATE;
    EXPECT_EQ(Armada_CheckBoat(0, 0), 0);
    EXPECT_EQ(BoatTable[again].armada, -1);
    EXPECT_EQ(BoatTable[again].armadaIndex, -1);
}

TEST_F(ArmadaTest, FillBoatGivesStocksAndGoldWithinTheTypesCapacities)
{
    i32 slot = BoatAt(OWNER, 1, -1, 640, 640);
    ArmadaRecord& a = ArmadaTable[0];
    for (i32 g = 0; g < ARMADA_PERCENT_GOODS; ++g)
        a.percent[g] = static_cast<u8>(g == 0 ? 50 : 250);
    a.hullPercent = 40;
    a.sailsPercent = 300;
    a.gold = 2000000000;
    a.seuil = 2;
    Armada_FillBoat(0, slot);
    const BoatTypeRecord& type = BoatTypes[1];
    const BoatRecord& boat = BoatTable[slot];
    EXPECT_EQ(boat.stock[GOODS_MEN], type.capacity[GOODS_MEN] / 2);
    for (i32 g = 2; g <= 9; ++g)
        EXPECT_EQ(boat.stock[g], type.capacity[g]) << g;
    EXPECT_EQ(boat.stock[GOODS_GOLD], type.capacity[GOODS_GOLD]);
    EXPECT_EQ(boat.hull, BoatLimits[1].hull * 40 / 100);
    EXPECT_EQ(boat.sails, BoatLimits[1].sails);
    EXPECT_EQ(boat.supplyThreshold, 2);
}

class GroupTest : public ArmadaTest {
protected:
    enum : i32 { ATTACKER = 3 };

    void SetUp() override
    {
        ArmadaTest::SetUp();
        Nation_LoadTuning();
        for (i32 t = 0; t < 3; ++t)
            Town_UnlinkFromOwner(t);
        Town_LinkToOwner(DOCK_TOWN, OWNER);
        Town_LinkToOwner(PORT, 6);
        Town_LinkToOwner(LAIR, ATTACKER);
        Nation_SetAggression(ATTACKER, OWNER, 255);
    }

    void TearDown() override
    {
        Nation_FreeAttackGroupPools();
        ArmadaTest::TearDown();
    }

    static const BoatBehaviour* Top(i32 slot) { return Order_Top(slot); }
    // The top behaviour's kind, -1 with an empty stack.
    static i64 TopKind(i32 slot) { return Order_Top(slot) ? i64{Order_Top(slot)->kind} : -1; }
};

TEST_F(GroupTest, TheTwoMembersLaunchOnlyOnceGatheredWithinSight)
{
    i32 g = AttackGroup_Create(ATTACKER, LAIR, DOCK_TOWN);
    ASSERT_GE(g, 0);
    i32 near = BoatAt(ATTACKER, 1, LAIR);
    i32 far = BoatAt(ATTACKER, 1, -1, 1200, 1200);
    EXPECT_GE(AttackGroup_AddMember(ATTACKER, g, near), 0);
    EXPECT_GE(AttackGroup_AddMember(ATTACKER, g, far), 0);
    EXPECT_LT(AttackGroup_AddMember(ATTACKER, g, far), 0);   // already in a group
    ASSERT_EQ(BoatTable[near].placeKind, PLACE_LAIR);

    AttackGroup_CheckReady(ATTACKER, g);
    EXPECT_NE(TopKind(near), BEHAVIOUR_ATTACK_TOWN);
    EXPECT_NE(TopKind(far), BEHAVIOUR_ATTACK_TOWN);

    BoatTable[near].seenBoats[far / 32] |= 1u << (far % 32);
    AttackGroup_CheckReady(ATTACKER, g);
    EXPECT_NE(TopKind(far), BEHAVIOUR_ATTACK_TOWN);   // the first is seen by nobody
    BoatTable[far].seenBoats[near / 32] |= 1u << (near % 32);
    AttackGroup_CheckReady(ATTACKER, g);
    for (i32 slot : {near, far}) {
        ASSERT_EQ(TopKind(slot), BEHAVIOUR_ATTACK_TOWN);
        const BoatBehaviour* top = Top(slot);
        EXPECT_EQ(top->priority, u32{PRIORITY_ATTACK});
        ASSERT_EQ(top->orderCount, 2u);
        const BoatOrder* orders = Order_OrdersOf(top);
        EXPECT_EQ(orders[0].target, LAIR);
        EXPECT_EQ(orders[1].target, DOCK_TOWN);
        EXPECT_EQ(orders[1].kind, u32{ORDER_GOTOTOWN});
    }
    i32 count = BoatTable[near].behaviourCount;
    AttackGroup_CheckReady(ATTACKER, g);   // launched once only
    EXPECT_EQ(BoatTable[near].behaviourCount, count);
}

TEST_F(GroupTest, AGroupFacingAStrongerUndefendedTownDisbandsAndItsMembersTrade)
{
    SetLevels(DOCK_TOWN, -1, -1, 2, -1);
    TownTable[DOCK_TOWN].buildings[BUILDING_HOUSE].health = 5000;
    i32 g = AttackGroup_Create(ATTACKER, LAIR, DOCK_TOWN);
    i32 member = BoatAt(ATTACKER, 1, LAIR);
    BoatTable[member].stock[GOODS_MEN] = 10;
    AttackGroup_AddMember(ATTACKER, g, member);
    AttackGroup_LaunchMember(member);
    ASSERT_EQ(TopKind(member), BEHAVIOUR_ATTACK_TOWN);

    // A defended town keeps the group, whatever the garrison.
    SetLevels(DOCK_TOWN, -1, 0, 2, -1);
    TownTable[DOCK_TOWN].buildings[BUILDING_HOUSE].health = 5000;
    EXPECT_EQ(AttackGroup_ShouldDisband(ATTACKER, g), 0);
    SetLevels(DOCK_TOWN, -1, -1, 2, -1);
    TownTable[DOCK_TOWN].buildings[BUILDING_HOUSE].health = 5000;
    EXPECT_EQ(AttackGroup_ShouldDisband(ATTACKER, g), 1);

    AttackGroup_UpdateNation(ATTACKER);
    EXPECT_EQ(AttackGroup_Record(ATTACKER, g), nullptr);
    EXPECT_EQ(BoatTable[member].attackGroup, -1);
    EXPECT_EQ(BoatTable[member].attackMember, -1);
    ASSERT_EQ(TopKind(member), BEHAVIOUR_FREE);
    const BoatBehaviour* top = Top(member);
    EXPECT_EQ(Order_OrdersOf(top)[0].kind, u32{ORDER_GOTOTOWN});

    // At peace the group is pointless whatever the town.
    i32 again = AttackGroup_Create(ATTACKER, LAIR, DOCK_TOWN);
    AttackGroup_AddMember(ATTACKER, again, member);
    Nation_SetAggression(ATTACKER, OWNER, 0);
    EXPECT_EQ(AttackGroup_ShouldDisband(ATTACKER, again), 1);
}

TEST_F(GroupTest, ADeletedMemberLeavesWithoutARouteAndThePoolHasItsRoom)
{
    i32 g = AttackGroup_Create(ATTACKER, LAIR, DOCK_TOWN);
    i32 member = BoatAt(ATTACKER, 1, LAIR);
    i32 m = AttackGroup_AddMember(ATTACKER, g, member);
    Boattab_Delete(member);
    EXPECT_EQ(AttackGroup_Members(ATTACKER, g, nullptr, 0), 0);
    EXPECT_EQ(BoatTable[member].attackGroup, -1);
    EXPECT_EQ(BoatTable[member].behaviourCount, 0);
    AttackGroup_RemoveMember(ATTACKER, g, m);   // no longer in use: nothing
    AttackGroup_Disband(ATTACKER, 7);           // not in use: nothing
    EXPECT_EQ(Codes(), std::vector<u32>{});

    for (i32 i = 1; i < NATION_ATTACK_GROUPS; ++i)
        EXPECT_GE(AttackGroup_Create(ATTACKER, LAIR, DOCK_TOWN), 0);
    EXPECT_LT(AttackGroup_Create(ATTACKER, LAIR, DOCK_TOWN), 0);
    EXPECT_LT(AttackGroup_Create(0, LAIR, DOCK_TOWN), 0);   // no pool
    AttackGroup_DisbandAll();
    EXPECT_GE(AttackGroup_Create(ATTACKER, LAIR, DOCK_TOWN), 0);
}

// The GOTOTOWN targets of the boat's top behaviour, in sailing order.
std::vector<i32> RouteOf(i32 slot)
{
    std::vector<i32> towns;
    const BoatBehaviour* top = Order_Top(slot);
    if (!top || top->kind != BEHAVIOUR_FREE)
        return towns;
    const BoatOrder* orders = Order_OrdersOf(top);
    for (u32 i = 0; orders && i < top->orderCount; ++i)
        towns.push_back(orders[i].kind == ORDER_GOTOTOWN ? orders[i].target : -100);
    return towns;
}

TEST_F(GroupTest, TradeRoutesVisitTheWeakestTownThenTheGivenOneThenPortsAndOwnTowns)
{
    // One own town and one port: own, port, the weakest (own) again.
    i32 trader = BoatAt(OWNER, 1, -1, 640, 640);
    Order_PlanTradeRoute(trader, -1);
    EXPECT_EQ(RouteOf(trader), (std::vector<i32>{DOCK_TOWN, PORT, DOCK_TOWN}));
    ASSERT_EQ(TopKind(trader), BEHAVIOUR_FREE);
    EXPECT_EQ(Top(trader)->priority, u32{PRIORITY_FREE});
    i32 given = BoatAt(OWNER, 1, -1, 700, 640);
    Order_PlanTradeRoute(given, LAIR);
    EXPECT_EQ(RouteOf(given), (std::vector<i32>{DOCK_TOWN, LAIR, PORT, DOCK_TOWN}));

    // The merchants' single port is both lists: one pick, no endless redraw.
    i32 merchant = BoatAt(6, 1, -1, 800, 640);
    Order_PlanTradeRoute(merchant, PORT);
    EXPECT_EQ(RouteOf(merchant), (std::vector<i32>{PORT}));

    // Under two towns in all: the boat guards where it lies.
    i32 lonely = BoatAt(5, 1, -1, 900, 640);
    Order_PlanTradeRoute(lonely, -1);
    const BoatBehaviour* top = Top(lonely);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Order_OrdersOf(top)[0].kind, u32{ORDER_GUARD});
    EXPECT_EQ(BoatTable[lonely].supplyThreshold, 0);
}

// The planner's launch: the free boats nearest the gathering town join one by
// one until their men beat the garrison, eight at most, and only while the
// share of the fleet stays within the nation's limit.
struct LaunchCase {
    const char* name;
    i32 boats, emptyNear, garrison, percent, sent;
};

class PlannerLaunchTest : public GroupTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(PlannerLaunchTest, SendsJustTheBoatsThatBeatTheGarrison)
{
    const LaunchCase& c = GetParam();
    SetLevels(DOCK_TOWN, -1, -1, 2, -1);
    TownTable[DOCK_TOWN].buildings[BUILDING_HOUSE].health = c.garrison;
    for (i32 n : {i32{ATTACKER}, i32{OWNER}}) {
        NationTable[n].multiplyMen = 100;
        NationTable[n].courageInBoarding = 100;
    }
    NationTable[ATTACKER].maxPercentFleetInAttack = static_cast<u8>(c.percent);
    i32 cx = 0, cy = 0;
    Town_CentrePixel(DOCK_TOWN, &cx, &cy);
    i32 gathering = Town_NearestOfNationOrMerchant({static_cast<float>(cx), static_cast<float>(cy)}, ATTACKER);
    ASSERT_GE(gathering, 0);
    std::vector<i32> slots;
    for (i32 i = 0; i < c.boats; ++i) {
        // Empty boats wait at the gathering town, manned ones farther out.
        bool empty = i < c.emptyNear;
        i32 s = empty ? BoatAt(ATTACKER, 1, gathering) : BoatAt(ATTACKER, 1, c.emptyNear ? -1 : gathering, 1500, 1500);
        BoatTable[s].stock[GOODS_MEN] = empty ? 0 : 60;
        slots.push_back(s);
    }
    ASSERT_EQ(NationTable[ATTACKER].boatCount, c.boats);
    AiPlanner_LaunchAttack(DOCK_TOWN, ATTACKER);
    i32 sent = 0;
    for (i32 s : slots) {
        if (BoatTable[s].attackGroup < 0)
            continue;
        ++sent;
        ASSERT_EQ(TopKind(s), BEHAVIOUR_ATTACK_TOWN);
        EXPECT_EQ(Order_OrdersOf(Top(s))[0].target, gathering);
    }
    EXPECT_EQ(sent, c.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlannerLaunchTest,
                         testing::Values(LaunchCase{"FourOf60MenBeat200", 6, 0, 200, 100, 4},
                                         LaunchCase{"FourOfSixIsMoreThanHalf", 6, 0, 200, 50, 0},
                                         LaunchCase{"FourOfSixWithinTwoThirds", 6, 0, 200, 67, 4},
                                         LaunchCase{"FourOfEightIsJustHalf", 8, 0, 200, 50, 4},
                                         LaunchCase{"NeverANinthBoat", 10, 8, 10, 100, 0},
                                         LaunchCase{"TheNinthWouldBeTooLate", 10, 7, 10, 100, 8}),
                         [](const testing::TestParamInfo<LaunchCase>& i) { return std::string(i.param.name); });

// CREATE_ARMADA: the boats take only the formation's points that are water.
class CreateArmadaTest : public ArmadaTest {
protected:
    void SetUp() override
    {
        ArmadaTest::SetUp();
        Obj_InitAll();
        ArmadaRecord& a = ArmadaTable[0];
        std::strcpy(a.name, "Grey Squadron");
        a.nation = 3;
        a.number = 3;
        for (i32 e = 0; e < 3; ++e) {
            a.boatTypes[e] = 1;
            a.boatSlots[e] = -1;
            std::snprintf(a.boatNames[e], ARMADA_NAME_SIZE, "SHIP %d", e);
        }
        a.character = a.item = a.scenario = -1;
        a.hullPercent = a.sailsPercent = 50;
        ArmadaBoatReserve = 3;
        // The fixture's types are none of them for sale; this one is.
        savedBuildable = BoatTypes[1].buildable;
        BoatTypes[1].buildable = 1;
    }

    void TearDown() override
    {
        BoatTypes[1].buildable = savedBuildable;
        Obj_InitAll();
        ArmadaTest::TearDown();
    }

    decltype(BoatTypeRecord::buildable) savedBuildable = 0;

    // The centre of a cell whose block of cells around holds only `land` or
    // only open water; false when the map has none.
    static bool FindBlock(bool land, i32* x, i32* y)
    {
        for (i32 cy = 6; cy + 6 < MapHeight; ++cy)
            for (i32 cx = 6; cx + 6 < MapWidth; ++cx) {
                bool all = true;
                for (i32 dy = -6; dy <= 6 && all; ++dy)
                    for (i32 dx = -6; dx <= 6 && all; ++dx) {
                        MapCell c = *World_CellAt(cx + dx, cy + dy);
                        all = land ? (c & CELL_LAND) && !(c & CELL_COAST) : !(c & CELL_LAND);
                    }
                if (all)
                    return *x = cx * 32 + 16, *y = cy * 32 + 16, true;
            }
        return false;
    }

    // A map all land but the cells of the given points.
    static void AllLandBut(const std::vector<std::pair<i32, i32>>& water)
    {
        for (i32 cy = 0; cy < MapHeight; ++cy)
            for (i32 cx = 0; cx < MapWidth; ++cx)
                *World_CellAt(cx, cy) = (*World_CellAt(cx, cy) & ~CELL_COAST) | CELL_LAND;
        for (auto [x, y] : water)
            *World_CellAt(x >> 5, y >> 5) &= ~(CELL_LAND | CELL_COAST);
    }

    // The armada's first heading: away from the map's centre.
    static i32 FirstHeading(const ArmadaRecord& a)
    {
        return Heading_FromVector({static_cast<float>(a.x - MapWidth * 16),
                                   static_cast<float>(a.y - MapHeight * 16)}) & 15;
    }

    // The k-th formation point of two columns (one to three boats).
    static std::pair<i32, i32> Point(const ArmadaRecord& a, i32 h, i32 k)
    {
        i32 x = 0, y = 0;
        Group_FormationPoint(2, k, a.x, a.y, h & 15, 0, &x, &y);
        return {x, y};
    }

    static bool InBounds(std::pair<i32, i32> p)
    {
        return World_InNavBounds({static_cast<float>(p.first), static_cast<float>(p.second)}) != 0;
    }

    static std::pair<i32, i32> PositionOf(i32 s)
    {
        const BoatRecord* b = Boattab_Boat(s);
        return b ? std::pair<i32, i32>{static_cast<i32>(b->position.x), static_cast<i32>(b->position.y)}
                 : std::pair<i32, i32>{-1, -1};
    }

    static i32 Built()
    {
        i32 count = 0;
        for (i32 s = 0; s < BOAT_SLOTS; ++s)
            count += Boattab_Boat(s) && BoatTable[s].armada == 0;
        return count;
    }
};

TEST_F(CreateArmadaTest, BoatsTakeWaterPointsWithHullAndSailsScaledTwice)
{
    ArmadaRecord& a = ArmadaTable[0];
    ASSERT_TRUE(FindBlock(false, &a.x, &a.y));
    // An objective waiting for entry 1 by name, of a nation within 1-7 and one outside.
    for (i32 n : {2, 8}) {
        ObjectiveRecord& r = ObjectiveTable[n][0];
        r.realizationCode = REAL_BOATNAME_IN_TOWN;
        r.realization[1] = 100 * (0 + 1) + 1;
    }
    ObjCond_CreateArmada(0);
    ASSERT_EQ(Built(), 3);
    EXPECT_EQ(ArmadaBoatReserve, 0);
    for (i32 e = 0; e < 3; ++e) {
        i32 s = a.boatSlots[e];
        ASSERT_NE(Boattab_Boat(s), nullptr);
        EXPECT_EQ(BoatTable[s].nation, 3);
        EXPECT_EQ(BoatTable[s].armadaIndex, e);
        EXPECT_EQ(a.boatFlags[e], 1u);
        // 50 % once by the fill and once more: a quarter of the full points.
        EXPECT_EQ(BoatTable[s].hull, BoatLimits[a.boatTypes[e]].hull / 4);
        EXPECT_EQ(BoatTable[s].sails, BoatLimits[a.boatTypes[e]].sails / 4);
    }
    EXPECT_EQ(ObjectiveTable[2][0].realization[1], a.boatSlots[1]);
    EXPECT_EQ(ObjectiveTable[8][0].realization[1], 101) << "only nations 1 to 7 are patched";
}

// Percentages past 100 or below 0, as a mission file or a saved armada may
// hold, neither mend nor wrap the points of the second scaling: a boat is
// built with at most its full points and never fewer than none.
TEST_F(CreateArmadaTest, TheSecondScalingKeepsHullAndSailsWithinTheirFullPoints)
{
    ArmadaRecord& a = ArmadaTable[0];
    ASSERT_TRUE(FindBlock(false, &a.x, &a.y));
    a.hullPercent = 300;
    a.sailsPercent = INT32_MAX;
    ObjCond_CreateArmada(0);
    ASSERT_EQ(Built(), 3);
    for (i32 e = 0; e < 3; ++e) {
        const BoatRecord& b = BoatTable[a.boatSlots[e]];
        EXPECT_EQ(b.hull, BoatLimits[b.type].hull) << e;
        EXPECT_EQ(b.sails, BoatLimits[b.type].sails) << e;
    }
}

TEST_F(CreateArmadaTest, PointsAshoreAreRefused)
{
    ArmadaRecord& a = ArmadaTable[0];
    // The generated map has one; a data set without it must fail here, not
    // pass having tried nothing.
    ASSERT_TRUE(FindBlock(true, &a.x, &a.y)) << "the map has no inland block";
    // Points ashore are refused; the boats that are built stand on water.
    ObjCond_CreateArmada(0);
    for (i32 e = 0; e < 3; ++e) {
        const BoatRecord* b = Boattab_Boat(a.boatSlots[e]);
        if (!b)
            continue;
        MapCell c = *World_CellAt(static_cast<i32>(b->position.x) >> 5, static_cast<i32>(b->position.y) >> 5);
        EXPECT_TRUE(!(c & CELL_LAND) || (c & CELL_COAST)) << "entry " << e;
    }
    EXPECT_EQ(ArmadaBoatReserve, 3 - Built());
}

// Every try moves on to the next point, kept or refused: on points 0 and 2
// ashore the three boats take points 1, 3 and 4 of the first heading.
TEST_F(CreateArmadaTest, EachBoatTakesTheNextFreePointInTurn)
{
    ArmadaRecord& a = ArmadaTable[0];
    a.x = 900;
    a.y = 780;
    i32 h = FirstHeading(a);
    for (i32 k : {1, 3, 4})
        ASSERT_TRUE(InBounds(Point(a, h, k))) << k;
    AllLandBut({Point(a, h, 1), Point(a, h, 3), Point(a, h, 4)});
    ObjCond_CreateArmada(0);
    ASSERT_EQ(Built(), 3);
    EXPECT_EQ(PositionOf(a.boatSlots[0]), Point(a, h, 1));
    EXPECT_EQ(PositionOf(a.boatSlots[1]), Point(a, h, 3));
    EXPECT_EQ(PositionOf(a.boatSlots[2]), Point(a, h, 4));
}

// Past point 64 the heading turns a quarter and the points start again; the
// fourth heading is the last. One boat, whose only water lies on the given
// heading's point 3; with no water at all none is built and the call ends.
TEST_F(CreateArmadaTest, TheHeadingTurnsAfterSixtyFivePointsAndTheFourthIsTheLast)
{
    ArmadaRecord& a = ArmadaTable[0];
    a.x = 900;
    a.y = 780;
    a.number = 1;
    ArmadaBoatReserve = 1;
    i32 h = FirstHeading(a);
    for (i32 turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        if (Boattab_Boat(a.boatSlots[0]))
            Boattab_Delete(a.boatSlots[0]);
        a.boatSlots[0] = -1;
        ArmadaBoatReserve = 1;
        std::pair<i32, i32> water = Point(a, h + 4 * turn, 3);
        ASSERT_TRUE(InBounds(water));
        // No earlier try falls into that cell.
        for (i32 t = 0; t <= turn; ++t)
            for (i32 k = 0; k <= (t == turn ? 2 : 64); ++k) {
                std::pair<i32, i32> p = Point(a, h + 4 * t, k);
                ASSERT_FALSE(InBounds(p) && p.first >> 5 == water.first >> 5 && p.second >> 5 == water.second >> 5)
                    << "heading " << t << " point " << k;
            }
        AllLandBut({water});
        ObjCond_CreateArmada(0);
        ASSERT_EQ(Built(), 1);
        EXPECT_EQ(PositionOf(a.boatSlots[0]), water);
        EXPECT_EQ(ArmadaBoatReserve, 0);
    }
    Boattab_Delete(a.boatSlots[0]);
    a.boatSlots[0] = -1;
    ArmadaBoatReserve = 1;
    AllLandBut({});
    ObjCond_CreateArmada(0);
    EXPECT_EQ(Built(), 0);
    EXPECT_EQ(ArmadaBoatReserve, 1);
}

// A refused build ends the squadron there: the entries after it stay unbuilt.
TEST_F(CreateArmadaTest, TheFirstRefusedBuildStopsTheRest)
{
    ArmadaRecord& a = ArmadaTable[0];
    ASSERT_TRUE(FindBlock(false, &a.x, &a.y));
    ASSERT_FALSE(Boattab_CanBuild(2, nullptr, 1)) << "type 2 is for sale";
    a.boatTypes[1] = 2;
    ObjCond_CreateArmada(0);
    EXPECT_EQ(Built(), 1);
    EXPECT_NE(Boattab_Boat(a.boatSlots[0]), nullptr);
    EXPECT_EQ(a.boatSlots[1], -1);
    EXPECT_EQ(a.boatSlots[2], -1);
    EXPECT_EQ(ArmadaBoatReserve, 2);
}

}  // namespace
