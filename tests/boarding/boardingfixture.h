// A small open sea with boat types, nations at par and two towns, for the
// engagement and automatic-fight tests. The strength tables are those of
// the data set unless a test writes its own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "boarding/aboengage.h"
#include "boarding/abopanel.h"
#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "platform/sysrand.h"
#include "sea/boattab.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/session.h"
#include "tests/sea/motionfixture.h"
#include "tools/boardingset.h"

// Nation numbers for the sides and slots of the two towns in TownTable.
enum : i32 { PLAYER = 1, ENEMY = 2, THIRD = 3, TOWN_HELD = 0, TOWN_LAIR = 1 };

// Each test starts with a generated boarding data set, two enemy towns, no selection, no
// engagement and a clean game-over state; TearDown puts back the nation table it copies here.
class BoardingTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        // Copied before anything below changes the table; TearDown copies it back whole.
        std::memcpy(savedNations, NationTable, sizeof NationTable);
        // The data set must exist before AboEngage_LoadTables reads it.
        ASSERT_TRUE(BoardingSet_Generate(root));
        AboEngage_LoadTables();
        LoadMap({});
        for (NationRecord& nation : NationTable)
            nation.multiplyMen = 100;
        // The owner lists start empty, so Town can link each town as the only one of its owner.
        MapTownCount = 2;
        for (i32& head : TownOwnerHead)
            head = -1;
        Town(TOWN_HELD, 4, 4, TOWN_KIND_NORTH, ENEMY);
        Town(TOWN_LAIR, 20, 4, TOWN_KIND_LAIR, ENEMY);
        Select_Clear();
        AboEngage_ResetAll();
        GameOverState = {};
        for (EngagementPanelPicture& picture : EngagementPanelPictures)
            picture = {};
    }

    // Mirrors SetUp, and also deletes every boat and clears the towns that tests made.
    void TearDown() override
    {
        AboEngage_ResetAll();
        Select_Clear();
        for (EngagementPanelPicture& picture : EngagementPanelPictures)
            picture = {};
        Boattab_DeleteAll();
        std::memset(TownTable, 0, sizeof TownTable);
        MapTownCount = 0;
        for (i32& head : TownOwnerHead)
            head = -1;
        std::memcpy(NationTable, savedNations, sizeof NationTable);
        GameOverState = {};
        AutoResolveAllowed = 0;
        MotionTest::TearDown();
    }

    // Kinds below TOWN_KIND_SITES get kind / 4 as orientation, so kind 5 gives 1; other kinds keep
    // their own number. Every building starts at level -1 but the house, at 0.
    void Town(i32 t, i32 x, i32 y, u8 kind, i32 owner)
    {
        TownTable[t].x = x;
        TownTable[t].y = y;
        TownTable[t].kind = kind;
        TownTable[t].orientation = kind < TOWN_KIND_SITES ? kind / 4 : kind;
        std::snprintf(TownTable[t].name, TOWN_NAME_SIZE, "TOWN%d", t);
        for (BuildingRecord& b : TownTable[t].buildings)
            b.level = -1;
        TownTable[t].buildings[BUILDING_HOUSE].level = 0;
        Town_LinkToOwner(t, owner);
    }

    // A boat of type 0 with its men, at the cell (x, y).
    i32 Boat(i32 nation, i32 men, i32 x = 10, i32 y = 10, u32 captain = 0, i32 type = 0)
    {
        // Cells are 32 pixels wide, so cell 10 is placed at pixel 336. A negative slot is returned
        // before the table is touched.
        i32 slot = Boattab_Create(type, x * 32 + 16, y * 32 + 16, BOAT_ID_KIND, 0, nation, 0, "SHIP");
        EXPECT_GE(slot, 0);
        if (slot < 0)
            return slot;
        BoatTable[slot].stock[GOODS_MEN] = men;
        BoatTable[slot].flagship = captain;
        return slot;
    }

    // A boat lying at the town, as a docked boat does.
    i32 DockedBoat(i32 nation, i32 men, i32 town, i32 type = 0)
    {
        i32 slot = Boat(nation, men, 10, 10, 0, type);
        // The place kind follows the town's kind: a lair gives PLACE_LAIR, anything else
        // PLACE_TOWN.
        BoatTable[slot].placeKind = TownTable[town].kind == TOWN_KIND_LAIR ? PLACE_LAIR : PLACE_TOWN;
        BoatTable[slot].placeIndex = town;
        BoatTable[slot].atTown = 1;
        return slot;
    }

    // A boat with no behaviour on its stack is not held.
    static bool Held(i32 slot)
    {
        const BoatBehaviour* top = Order_Top(slot);
        return top && top->kind == BEHAVIOUR_BOARDING;
    }

    // The seed whose first draw of Util_Random(n) is value.
    static void SeedDraw(i32 n, i32 value)
    {
        // Tries seeds from 1 up to 99999 and takes the first whose first draw modulo n is value;
        // reseeding with it leaves that draw still to come for the code under test.
        for (u32 seed = 1; seed < 100000; ++seed) {
            SysRand_Seed(seed);
            if (SysRand_Next() % n == value) {
                SysRand_Seed(seed);
                return;
            }
        }
        // Reached only when no seed in the range gives the value.
        FAIL() << "no seed draws " << value << " of " << n;
    }

    NationRecord savedNations[NATION_COUNT];
};
