// The economy's ground: the boat types, the generated price file, and a
// small map with an east-facing drydock town, a merchants' port and a
// pirates' lair, owned and built as a mission file would leave them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "campaign/market.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "interface/dash.h"
#include "platform/sysrand.h"
#include "sea/armada.h"
#include "sea/select.h"
#include "tests/sea/motionfixture.h"
#include "tools/priceset.h"

// SetUp loads the prices and resets the nations but not the map; a test that needs the towns,
// BoatAt's harbour placement or the markets calls LoadEconomyWorld itself.
class EconomyTest : public MotionTest {
protected:
    // DOCK_TOWN, PORT and LAIR index the towns in the order LoadEconomyWorld lists them; OWNER and
    // PIRATE are nation numbers, so OWNER shares the value 2 with LAIR without meaning the same
    // thing.
    enum : i32 { DOCK_TOWN = 0, PORT = 1, LAIR = 2, OWNER = 2, PIRATE = 7 };

    void SetUp() override
    {
        MotionTest::SetUp();
        // Both copies are taken before anything changes, so TearDown can put the globals back
        // after the base fixture's own teardown.
        std::memcpy(savedNations, NationTable, sizeof NationTable);
        savedProduction = TownProduction;
        ASSERT_TRUE(PriceSet_Generate(root));
        Trade_LoadPrices();
        for (NationRecord& n : NationTable) {
            // Each record is cleared first, so every field not set below is zero for every nation.
            n = {};
            n.boatBuilderStimulus = 100;
            n.edificeBuilderStimulus = 100;
            n.minTradeValue = 50;
            n.randomTradeValue = 30;
            n.percentGoldToBank = 20;
            n.percentMenToLair = 10;
            n.goldOnNewBoat = 1000;
        }
        ArmadaBoatReserve = 0;
        SelectionList = {};
        DashMode = 0;
        // A fixed seed makes the random draws repeat from run to run.
        SysRand_Seed(1234);
    }

    void TearDown() override
    {
        SelectionList = {};
        Market_FreeAll();
        Trade_FreePrices();
        MotionTest::TearDown();
        std::memcpy(NationTable, savedNations, sizeof NationTable);
        TownProduction = savedProduction;
    }

    // Every building of an ordinary town at its level (-1 none).
    static void SetLevels(i32 t, i32 drydock, i32 lighthouse, i32 house, i32 fortress)
    {
        // The town keeps its current owner; afterwards each building slot gets its own index as
        // kind and state 0.
        Town_SetOwnerAndLevels(t, TownTable[t].owner, 2, drydock, lighthouse, house, fortress);
        for (i32 k = 0; k < BUILDING_KINDS; ++k) {
            TownTable[t].buildings[k].kind = k;
            TownTable[t].buildings[k].state = 0;
        }
    }

    void LoadEconomyWorld()
    {
        Town_LoadCapacities();
        WorldDescription world = {
            48,
            48,
            {{1, WORLD_ISLAND_RECT, 2, 2, 17, 21, 0, 0, 0},
             {2, WORLD_ISLAND_RECT, 30, 4, 36, 10, 0, 0, 0},
             {3, WORLD_ISLAND_RECT, 30, 34, 33, 37, 0, 0, 0}},
            {{"DOCKTOWN", TOWN_KIND_EAST, 10, 8, 1, {19, 24, 8, 16}, -1, -1},
             {"MARKET", TOWN_KIND_PORT, 30, 4, 2, {38, 43, 4, 10}, -1, -1},
             {"HIDEOUT", TOWN_KIND_LAIR, 30, 34, 3, {35, 39, 34, 37}, -1, -1}},
            {},
            {}};
        // The map set is written under root and read back through host paths, the second being the
        // vAP1 file beside MAP1.
        ASSERT_TRUE(WorldSet_WriteMapSet(root, "maps\\", "MAP1", world, WorldSet_Build(world)));
        std::string map = DataSet_HostPath(root, "maps/MAP1.prm");
        std::string old = DataSet_HostPath(root, "maps/vAP1.prm");
        ASSERT_EQ(World_Load(map.c_str(), old.c_str()), 1);
        ASSERT_EQ(MapTownCount, 3);
        MissionTownCount = 3;
        Occupancy_Build();
        Proximity_Init();
        // Both capacity tables are raised to 1000000 so these limits stay far above anything the
        // tests stock.
        for (i32 g = 0; g < TOWN_CAPACITY_GOODS; ++g)
            MAXCTUTOWN[g] = MAXCTUREPAIRE[g] = 1000000;
        const i32 owners[3] = {OWNER, 6, PIRATE};
        for (i32 t = 0; t < 3; ++t) {
            // The owner is zeroed before Town_LinkToOwner links the town to nation 2, 6 or 7; only
            // the port gets grille 2, and each town starts with drydockBoat -1 and empty stock.
            TownTable[t].owner = 0;
            Town_LinkToOwner(t, owners[t]);
            TownTable[t].grille = t == PORT ? 2 : 1;
            TownTable[t].drydockBoat = -1;
            std::memset(TownTable[t].stock, 0, sizeof TownTable[t].stock);
        }
        // Only the dock town gets levels set here: drydock 1, no lighthouse, house 0, fortress 2;
        // sprites are built afterwards.
        SetLevels(DOCK_TOWN, 1, -1, 0, 2);
        for (i32 t = 0; t < 3; ++t)
            Building_CreateTownSprites(t);
        Market_InitAll();
    }

    // A boat at the harbour centre of the town (or at sea at x, y).
    i32 BoatAt(i32 nation, i32 type, i32 town, i32 x = 0, i32 y = 0)
    {
        if (town >= 0) {
            const TownRecord& t = TownTable[town];
            // Harbour centre in pixels: (2 * X + W) * 16 equals (X + W / 2) * 32; with X 19 and W
            // 6 this gives 704, the middle of cell 22.
            x = (2 * t.harbourX + t.harbourW) * 16;
            y = (2 * t.harbourY + t.harbourH) * 16;
        }
        i32 slot = Boattab_Create(type, x, y, BOAT_ID_KIND, 0, nation, 0, "BOAT");
        EXPECT_GE(slot, 0);
        if (slot < 0)
            return slot;
        BoatTable[slot].position = {static_cast<float>(x), static_cast<float>(y)};
        // Place and occupancy are refreshed after the position is set.
        Boat_UpdatePlace(&BoatTable[slot]);
        Occupancy_PlaceBoat(slot);
        return slot;
    }

    static i32 Gold(i32 slot) { return BoatTable[slot].stock[GOODS_GOLD]; }

    NationRecord savedNations[NATION_COUNT];
    TownProductionSettings savedProduction = {};
};
