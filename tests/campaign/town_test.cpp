/*
 * Tests the town rules against the global town, nation and map tables: the short-name rule,
 * harbour cell scans, random harbour points, production ticks, capture with its owner lists and
 * sight, first visits, building levels, stock caps and strength, flag sprites and capacity
 * loading. TownTest saves every global it touches in SetUp, then points the map globals at its own
 * 40 x 40 vectors; TearDown restores them, so no test leaks state into the next. TownSpriteTest
 * must write the data sets and load config, language, boat types, palettes and animations before
 * it links its towns. Both fixtures link towns only after the owner heads are reset to -1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "campaign/town.h"
#include "engine/util.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/world.h"
#include "sound/sndevent.h"

// Each case pairs a name with its expected four-letter form. For "PORTO", P is kept, R and T are
// the consonants after it, and O is the last letter, which gives PRTO.
TEST(TownShortName, ConsonantsAfterTheFirstLetterAndTheLastLetter)
{
    struct Case { const char* name; const char* shortName; };
    const Case cases[] = {
        {"PORTO", "PRTO"},
        {"PORAT", "PRAT"},            // letter 3's search lands on the last letter
        {"AAAAB", "ABBB"},            // so does letter 2's
        {"ABCD", "ABCD"},             // four letters or fewer: the name itself
        {"XY", "XY"},
        {"AEIOUY", "AYYY"},           // no consonant: the search stops at the end
        {"SAN JUANITOS", "SNJS"},
        {"ABCDEFGHIJKLMN", "ABCN"},
    };
    for (const Case& c : cases) {
        char out[TOWN_SHORT_NAME_SIZE] = "????";
        Town_MakeShortName(c.name, out);
        // Streaming the input name shows which case failed inside the loop.
        EXPECT_STREQ(out, c.shortName) << c.name;
    }
}

// A 40 x 40 map of open sea with its fog words, and a clean town table.
class TownTest : public testing::Test {
protected:
    // Every global is copied before it is overwritten, because TearDown can only restore what
    // SetUp kept.
    void SetUp() override
    {
        std::memcpy(savedTowns, TownTable, sizeof TownTable);
        std::memcpy(savedNations, NationTable, sizeof NationTable);
        std::memcpy(savedHeads, TownOwnerHead, sizeof TownOwnerHead);
        savedBoat = BoatTable[0];
        saved = Saved{MapGrid,      MapRowTable,      VisibilityMap, OldMapCells,
                      OccupancyMap, MapWidth,         MapHeight,     MapTownCount,
                      MissionTownCount, PlayerNation, LoadSlot,      FrameCounter,
                      TownProduction};
        // Every cell starts as open water in the sea section, so a test only marks the land it
        // needs.
        MapWidth = MapHeight = 40;
        grid.assign(40 * 40, CELL_SEA_SECTION | CELL_KIND_WATER);
        rows.resize(40);
        // Each row entry holds the offset of that row's first cell, so MapRowTable[y] + x indexes
        // the grid.
        for (i32 y = 0; y < 40; ++y)
            rows[y] = y * 40;
        visibility.assign(40 * 40, 0);
        old.assign(40 * 40, 0);
        occupancy.assign(40 * 40, 0);
        // The globals now point into vectors the fixture owns. They are valid only while the
        // fixture lives, which is why TearDown puts the saved pointers back.
        MapGrid = grid.data();
        MapRowTable = rows.data();
        VisibilityMap = visibility.data();
        OldMapCells = old.data();
        OccupancyMap = occupancy.data();
        // A head of -1 marks an empty owner list. The capture test expects -1 once a nation has
        // lost its last town.
        std::memset(TownTable, 0, sizeof TownTable);
        for (i32& head : TownOwnerHead)
            head = -1;
        VisitedTowns = 0;
        // Only towns 0 to 3 count as map towns, so indexes of 4 and above are refused by capture
        // and first visits.
        MapTownCount = 4;
        PlayerNation = 1;
        LoadSlot = -1;
        // The capture test reads this frame number back as the nation's townTakenTime.
        FrameCounter = 500;
    }
    void TearDown() override
    {
        // Releases the fog disc cache while the fixture's map is still in place.
        Fow_FreeDiscCache();
        std::memcpy(TownTable, savedTowns, sizeof TownTable);
        std::memcpy(NationTable, savedNations, sizeof NationTable);
        std::memcpy(TownOwnerHead, savedHeads, sizeof TownOwnerHead);
        BoatTable[0] = savedBoat;
        MapGrid = saved.grid;
        MapRowTable = saved.rows;
        VisibilityMap = saved.visibility;
        OldMapCells = saved.old;
        OccupancyMap = saved.occupancy;
        MapWidth = saved.width;
        MapHeight = saved.height;
        MapTownCount = saved.mapTowns;
        MissionTownCount = saved.missionTowns;
        PlayerNation = saved.player;
        LoadSlot = saved.loadSlot;
        FrameCounter = saved.frame;
        TownProduction = saved.production;
        // VisitedTowns is not saved in SetUp, so it goes back to zero.
        VisitedTowns = 0;
    }
    // Turns the cell at (x, y) into land while keeping its other flags.
    void Land(i32 x, i32 y) { grid[y * 40 + x] |= CELL_LAND; }
    // Places a town at cell (x, y) and derives its orientation from its kind: kinds below
    // TOWN_KIND_SITES use kind / 4, later kinds use the kind itself. It clears every building to
    // level -1 and links the town into its owner's list last, once the record is filled in.
    void Town(i32 t, i32 x, i32 y, u8 kind, i32 owner)
    {
        TownTable[t].x = x;
        TownTable[t].y = y;
        TownTable[t].kind = kind;
        TownTable[t].orientation = kind < TOWN_KIND_SITES ? kind / 4 : kind;
        for (BuildingRecord& b : TownTable[t].buildings)
            b.level = -1;
        Town_LinkToOwner(t, owner);
    }

    // Holds the pointer and scalar globals that SetUp overwrites, in the order TearDown restores
    // them.
    struct Saved {
        MapCell* grid;
        i32* rows;
        u16* visibility;
        u8* old;
        u16* occupancy;
        i32 width, height, mapTowns, missionTowns;
        u8 player;
        i32 loadSlot, frame;
        TownProductionSettings production;
    } saved = {};
    TownRecord savedTowns[TOWN_SLOTS];
    NationRecord savedNations[NATION_COUNT];
    i32 savedHeads[TOWN_OWNERS];
    BoatRecord savedBoat;
    std::vector<MapCell> grid;
    std::vector<i32> rows;
    std::vector<u16> visibility;
    std::vector<u8> old;
    std::vector<u16> occupancy;
};

// The rectangle starts at (2, 2) and is 4 cells wide and high, so only cells 3 to 5 on each axis
// are scanned. The results are pixel positions, 32 pixels to a cell.
TEST_F(TownTest, HarbourScansRunStrictlyInsideTheRectangleInTheOrientationsOrder)
{
    TownRecord& t = TownTable[0];
    t.harbourX = 2, t.harbourY = 2, t.harbourW = 4, t.harbourH = 4;   // inside: 3..5
    // Land covers the whole rectangle plus its edges, so a cell only counts as free where the loop
    // below cuts a hole.
    for (i32 y = 2; y <= 6; ++y)
        for (i32 x = 2; x <= 6; ++x)
            Land(x, y);
    // A diamond of free cells, and two free cells on the rectangle's edges.
    for (auto [x, y] : {std::pair{4, 3}, {3, 4}, {5, 4}, {4, 5}, {2, 5}, {3, 2}})
        grid[y * 40 + x] &= ~CELL_LAND;
    struct Case { u8 orientation; i32 x, y; };
    // Each orientation finds a different tip of the diamond: 0 finds the bottom (4, 5), 1 the left
    // (3, 4), 2 the top (4, 3) and 3 the right (5, 4). The free cells (2, 5) and (3, 2) lie on the
    // edges and are never chosen.
    const Case cases[] = {{0, 4, 5}, {1, 3, 4}, {2, 4, 3}, {3, 5, 4}};
    for (const Case& c : cases) {
        t.orientation = c.orientation;
        i32 x = 0, y = 0;
        Town_FindFreeHarbourCell(0, &x, &y);
        EXPECT_EQ(x, c.x * 32) << int(c.orientation);
        EXPECT_EQ(y, c.y * 32) << int(c.orientation);
    }
    // A boat on the cell, or a coast line, takes it out.
    t.orientation = 0;
    // A boat on (4, 5) and a coast on (3, 4) leave orientation 0 with (5, 4).
    occupancy[5 * 40 + 4] = OCC_ONE_BOAT | 3;
    grid[4 * 40 + 3] |= CELL_COAST;
    i32 x = 0, y = 0;
    Town_FindFreeHarbourCell(0, &x, &y);
    EXPECT_EQ(x, 5 * 32);
    EXPECT_EQ(y, 4 * 32);
    // Town_IsFreeWaterAt takes pixel coordinates. The boat makes its cell taken, but the coast
    // does not.
    EXPECT_EQ(Town_IsFreeWaterAt(4 * 32, 5 * 32), 0);
    EXPECT_EQ(Town_IsFreeWaterAt(3 * 32, 4 * 32), 1);   // the coast is only the harbour's test

    t.orientation = 24;   // no scan: the outputs stay
    x = y = 7;
    Town_FindFreeHarbourCell(0, &x, &y);
    EXPECT_EQ(x, 7);
    t.orientation = 2;
    // With every cell land the scan finds nothing and writes -1 to both outputs.
    for (i32 i = 0; i < 40 * 40; ++i)
        grid[i] |= CELL_LAND;
    Town_FindFreeHarbourCell(0, &x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);

    // A rectangle reaching off the map scans only the map's cells.
    t.harbourX = 37, t.harbourY = 37, t.harbourW = 10, t.harbourH = 10;
    // The grid is still all land, so -1 is the only result a clipped scan can give.
    Town_FindFreeHarbourCell(0, &x, &y);
    EXPECT_EQ(x, -1);
}

// The centre is (10 + 6 / 2) x 32 = 416 across and (20 + 4 / 2) x 32 = 704 down. Each point must
// fall within 32 pixels of it, with the lower bound included and the upper excluded. Fifty draws
// exercise the random spread.
TEST_F(TownTest, RandomHarbourPointsLieRoundTheHarbourCentreOrFallBack)
{
    TownRecord& t = TownTable[1];
    t.harbourX = 10, t.harbourY = 20, t.harbourW = 6, t.harbourH = 4;   // centre (416, 704)
    for (i32 i = 0; i < 50; ++i) {
        i32 x = 0, y = 0;
        Town_RandomHarbourPoint(1, &x, &y);
        EXPECT_GE(x, 416 - 32);
        EXPECT_LT(x, 416 + 32);
        EXPECT_GE(y, 704 - 32);
        EXPECT_LT(y, 704 + 32);
    }
    // Indexes at or past MapTownCount, and negative ones, take the fallback instead of a harbour.
    for (i32 town : {4, 31, 127, -1}) {
        i32 x = 0, y = 0;
        Town_RandomHarbourPoint(town, &x, &y);
        EXPECT_EQ(x, 20) << town;   // the centre cell's numbers, as they are
        EXPECT_EQ(y, 20) << town;
    }
}

// With a period of 1, every tick produces. A town gains 5 to 9 of each goods from men to
// cannonballs and 3 of each merchandise, and its gold is untouched. A lair gains only cannonballs,
// up to its own cap.
TEST_F(TownTest, PeriodOneProducesEveryFrameAndLairsGainOnlyCannonballs)
{
    Town(0, 5, 5, TOWN_KIND_NORTH, 2);
    Town(1, 20, 20, TOWN_KIND_LAIR, 7);
    Town(2, 30, 5, TOWN_KIND_PORT, 6);
    MissionTownCount = 3;
    TownProduction = {1, 5, 10, 3, 4};
    // The cap arrays are globals the fixture does not save, so the test restores them itself at
    // the end.
    i32 savedCaps[2][10];
    std::memcpy(savedCaps[0], MAXCTUTOWN, sizeof MAXCTUTOWN);
    std::memcpy(savedCaps[1], MAXCTUREPAIRE, sizeof MAXCTUREPAIRE);
    for (i32 g = 0; g < 10; ++g)
        MAXCTUTOWN[g] = MAXCTUREPAIRE[g] = 1000;
    // The cap arrays are indexed by goods minus one. Men in towns are capped at 12, and
    // cannonballs under the second array at 17.
    MAXCTUTOWN[GOODS_MEN - 1] = 12;
    MAXCTUREPAIRE[GOODS_CANNONBALLS - 1] = 17;
    TownTable[0].stock[GOODS_GOLD] = 100;

    Town_ProductionTick();
    for (i32 g = GOODS_MEN; g <= GOODS_CANNONBALLS; ++g) {
        EXPECT_GE(TownTable[0].stock[g], 5) << g;
        EXPECT_LT(TownTable[0].stock[g], 10) << g;
    }
    for (i32 g = GOODS_MERCHANDISE1; g < GOODS_GOLD; ++g) {
        EXPECT_EQ(TownTable[0].stock[g], 3) << g;
        EXPECT_EQ(TownTable[2].stock[g], 3) << g;   // merchant ports produce too
    }
    EXPECT_EQ(TownTable[0].stock[GOODS_GOLD], 100);
    Town_ProductionTick();
    EXPECT_EQ(TownTable[0].stock[GOODS_MERCHANDISE1], 6);
    Town_ProductionTick();
    // Three ticks of at least 5 men would pass 15, so the cap of 12 holds.
    EXPECT_EQ(TownTable[0].stock[GOODS_MEN], 12);   // capped
    // Each of the three ticks adds at least 5 cannonballs, so the lair reaches at least 15 before
    // the cap of 17.
    EXPECT_GE(TownTable[1].stock[GOODS_CANNONBALLS], 15);
    EXPECT_LE(TownTable[1].stock[GOODS_CANNONBALLS], 17);
    for (i32 g = GOODS_MEN; g <= GOODS_GOLD; ++g) {
        if (g != GOODS_CANNONBALLS) {
            EXPECT_EQ(TownTable[1].stock[g], 0) << g;
        }
    }
    // MissionTownCount is 3, so town 3 never produces.
    EXPECT_EQ(TownTable[3].stock[GOODS_MEN], 0);   // past the mission's towns

    // A period below 1 takes 1000 ticks.
    TownProduction.period = 0;
    // The counter is reset so the count of 1000 starts from zero: 999 ticks change nothing and the
    // 1000th adds 3.
    TownProductionCounter = 0;
    i32 before = TownTable[0].stock[GOODS_MERCHANDISE1];
    for (i32 i = 0; i < 999; ++i)
        Town_ProductionTick();
    EXPECT_EQ(TownTable[0].stock[GOODS_MERCHANDISE1], before);
    Town_ProductionTick();
    EXPECT_EQ(TownTable[0].stock[GOODS_MERCHANDISE1], before + 3);
    std::memcpy(MAXCTUTOWN, savedCaps[0], sizeof MAXCTUTOWN);
    std::memcpy(MAXCTUREPAIRE, savedCaps[1], sizeof MAXCTUREPAIRE);
}

// Towns 0 and 1 belong to the player, nation 1, and town 2 to nation 2. Cells (15, 14) and (25,
// 34) lie at the same offset from towns 0 and 2.
TEST_F(TownTest, CaptureMovesTheTownBetweenListsAndTheSightWithIt)
{
    Town(0, 10, 10, TOWN_KIND_NORTH, 1);
    Town(1, 30, 10, TOWN_KIND_EAST, 1);
    Town(2, 20, 30, TOWN_KIND_SOUTH, 2);
    Town_RevealArea(0);
    Town_RevealArea(2);   // not the player's: nothing
    EXPECT_EQ(Fow_SightCount(15, 14), 1);
    EXPECT_EQ(Fow_SightCount(25, 34), 0);
    EXPECT_TRUE(grid[14 * 40 + 15] & CELL_EXPLORED);

    // Capture takes the player's sight from town 0 and moves the town to the front of nation 2's
    // list. It stamps the frame in townTakenTime and recomputes both homes: nation 1's becomes
    // town 1 at 30 x 32, and nation 2's becomes the average of towns 0 and 2 in pixels, (10 + 20)
    // x 32 / 2 = 480.
    Town_Capture(0, 2);
    EXPECT_EQ(Fow_SightCount(15, 14), 0);   // the player's sight left with it
    EXPECT_EQ(TownTable[0].owner, 2);
    EXPECT_EQ(TownOwnerHead[1], 1);
    EXPECT_EQ(TownTable[1].next, -1);
    EXPECT_EQ(TownTable[1].prev, -1);
    EXPECT_EQ(TownOwnerHead[2], 0);
    EXPECT_EQ(TownTable[0].next, 2);
    EXPECT_EQ(TownTable[2].prev, 0);
    EXPECT_EQ(NationTable[2].townTakenTime[1], 500);
    EXPECT_EQ(NationTable[1].homeX, 30 * 32);
    EXPECT_EQ(NationTable[2].homeX, (10 + 20) * 32 / 2);
    EXPECT_EQ(NationTable[2].homeY, (10 + 30) * 32 / 2);

    // The player gains town 2, so its sight is lit. Town 2 is unlinked from nation 2, leaving town
    // 0 at the head with no next town.
    Town_Capture(2, 1);   // taken by the player: lit
    EXPECT_EQ(Fow_SightCount(25, 34), 1);
    EXPECT_EQ(TownOwnerHead[2], 0);
    EXPECT_EQ(TownTable[0].next, -1);
    // Once nation 1 holds no town, its head is -1, its home is (-1, -1) and it has no weakest
    // town.
    Town_Capture(1, 2);
    Town_Capture(2, 2);
    EXPECT_EQ(TownOwnerHead[1], -1);
    EXPECT_EQ(NationTable[1].homeX, -1);
    EXPECT_EQ(NationTable[1].homeY, -1);
    EXPECT_EQ(Town_WeakestOfNation(1), -1);
    for (i32 t : {-1, 4, 127})
        Town_Capture(t, 2);   // outside the map's towns: nothing
    // Owner 11 is refused, and the town stays with nation 2.
    Town_Capture(0, 11);
    EXPECT_EQ(TownTable[0].owner, 2);
}

// Town 0 belongs to nation 3 and is still unknown. Town 1 is the player's. The visiting boat
// belongs to the player and sits at pixel (200, 250).
TEST_F(TownTest, FirstVisitsAlertOnceAndExploreAroundTheTown)
{
    Town(0, 10, 10, TOWN_KIND_NORTH, 3);
    Town(1, 25, 25, TOWN_KIND_EAST, 1);
    TownTable[0].notKnown = 1;
    BoatRecord& boat = BoatTable[0];
    boat = {};
    boat.type = 0;
    boat.nation = 1;
    boat.head.x = 200, boat.head.y = 250;

    LastAlert.boat = -1;
    // The first visit raises an alert at the boat's position, marks the town known and explores a
    // radius around it without putting it in sight.
    Town_OnFirstVisit(0, 0);
    EXPECT_EQ(LastAlert.boat, 0);
    EXPECT_EQ(LastAlert.x, 200);
    EXPECT_EQ(TownTable[0].notKnown, 0);
    EXPECT_TRUE(grid[14 * 40 + 15] & CELL_EXPLORED);
    EXPECT_TRUE(grid[14 * 40 + 20] & CELL_EXPLORED);    // radius 6
    EXPECT_FALSE(grid[14 * 40 + 23] & CELL_EXPLORED);
    EXPECT_EQ(Fow_SightCount(15, 14), 0);               // explored, not in sight
    // VisitedTowns counts every accepted visit, so the repeat and the visit to the player's own
    // town raise it to 3 without an alert.
    EXPECT_EQ(VisitedTowns, 1u);

    LastAlert.boat = -1;
    Town_OnFirstVisit(0, 0);   // the second visit is silent
    Town_OnFirstVisit(0, 1);   // so is one to the player's own town
    EXPECT_EQ(LastAlert.boat, -1);
    EXPECT_EQ(VisitedTowns, 3u);
    // The visit to the player's own town explores nothing around it.
    EXPECT_FALSE(grid[30 * 40 + 29] & CELL_EXPLORED);

    // A boat of another nation, or a town index that is negative or past the map's towns, is
    // ignored: nothing is counted and no alert is raised.
    VisitedTowns = 0;
    boat.nation = 2;   // not the player's boat
    Town_OnFirstVisit(0, 0);
    boat.nation = 1;
    for (i32 t : {-1, 4, 32, 127})
        Town_OnFirstVisit(0, t);
    EXPECT_EQ(VisitedTowns, 0u);
    EXPECT_EQ(LastAlert.boat, -1);
}

// A merchant's port is explored round its corner plus (2, 2), a lair
// round (3, 3); both alert at the visiting boat.
TEST_F(TownTest, FirstVisitsOfAPortAndALairExploreRoundTheirOwnCentres)
{
    // SCOPED_TRACE tags each failure with the kind being checked. Explored flags and the visit
    // count are cleared each round so that one kind's exploring cannot pass the other's checks.
    struct Case { u8 kind; i32 dx, dy; };
    for (Case c : {Case{TOWN_KIND_PORT, 2, 2}, Case{TOWN_KIND_LAIR, 3, 3}}) {
        SCOPED_TRACE(c.kind);
        for (MapCell& cell : grid)
            cell &= ~CELL_EXPLORED;
        VisitedTowns = 0;
        Town(0, 12, 12, c.kind, c.kind == TOWN_KIND_PORT ? 6 : 7);
        BoatRecord& boat = BoatTable[0];
        boat = {};
        boat.nation = 1;
        boat.head.x = 300, boat.head.y = 330;
        LastAlert.boat = -1;
        Town_OnFirstVisit(0, 0);
        EXPECT_EQ(LastAlert.boat, 0);
        EXPECT_EQ(LastAlert.y, 330);
        // The checks sit on the radius-6 boundary on both axes: 6 cells out is explored and 7 is
        // not.
        i32 cx = 12 + c.dx, cy = 12 + c.dy;
        EXPECT_TRUE(grid[cy * 40 + cx + 6] & CELL_EXPLORED);    // radius 6 round the centre
        EXPECT_FALSE(grid[cy * 40 + cx + 7] & CELL_EXPLORED);
        EXPECT_TRUE(grid[(cy - 6) * 40 + cx] & CELL_EXPLORED);
        EXPECT_FALSE(grid[(cy - 7) * 40 + cx] & CELL_EXPLORED);
        // The town is unlinked so that the next round's Town call links it afresh.
        Town_UnlinkFromOwner(0);
    }
}

// The arguments after the owner set the drydock, lighthouse, house and fortress levels in that
// order, as the expectations show. A level of -1 leaves that building unbuilt.
TEST_F(TownTest, OwnersLevelsCapsAndStrength)
{
    i32 savedCaps[2][10];
    std::memcpy(savedCaps[0], MAXCTUTOWN, sizeof MAXCTUTOWN);
    std::memcpy(savedCaps[1], MAXCTUREPAIRE, sizeof MAXCTUREPAIRE);
    // Goods g is capped at 100 + g - 1 in towns and 200 + g - 1 in the second array, so each
    // capped value shows which array and index were used.
    for (i32 g = 0; g < 10; ++g)
        MAXCTUTOWN[g] = 100 + g, MAXCTUREPAIRE[g] = 200 + g;
    Town_SetOwnerAndLevels(0, 3, 2, 1, -1, 0, 2);
    Town_SetOwnerAndLevels(1, 8, 2, -1, -1, -1, -1);
    TownRecord& a = TownTable[0];
    EXPECT_EQ(a.buildings[BUILDING_DRYDOCK].level, 1);
    EXPECT_EQ(a.buildings[BUILDING_LIGHTHOUSE].level, -1);
    EXPECT_EQ(a.buildings[BUILDING_FORTRESS].level, 2);
    EXPECT_EQ(a.buildings[BUILDING_HOUSE].level, 0);
    EXPECT_EQ(a.buildings[BUILDING_HOUSE].town, 0);
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(a.notKnown, 0);
    EXPECT_EQ(TownTable[1].notKnown, 1);
    EXPECT_EQ(TownOwnerHead[3], 0);

    for (i32 g = 0; g < TOWN_STOCKS; ++g)
        a.stock[g] = TownTable[1].stock[g] = 1000;
    a.stock[GOODS_MEN] = 5;
    // Town 0 takes the town caps: cannons 101 and gold 109. Town 1, owned by 8, takes the second
    // array, so its gold is capped at 209. Stocks already under their cap, such as the 5 men,
    // stay.
    Town_CapStocks(0);
    Town_CapStocks(1);
    EXPECT_EQ(a.stock[GOODS_MEN], 5);
    EXPECT_EQ(a.stock[GOODS_CANNONS], 101);
    EXPECT_EQ(a.stock[GOODS_GOLD], 109);
    EXPECT_EQ(TownTable[1].stock[GOODS_GOLD], 209);
    EXPECT_EQ(a.stock[0], 1000);   // index 0 holds nothing

    a.stock[GOODS_GOLD] = 100;
    Town_TaxSpending(0, 150);   // + 9
    EXPECT_EQ(a.stock[GOODS_GOLD], 109);

    a.buildings[BUILDING_DRYDOCK].health = 10;    // (1 + 1) x 10
    a.buildings[BUILDING_FORTRESS].health = 5;    // (2 + 1) x 5
    a.buildings[BUILDING_HOUSE].health = 40;      // 1 x 40
    a.buildings[BUILDING_LIGHTHOUSE].health = 99; // none
    // The value sums (level + 1) x health over built buildings: 2 x 10 + 3 x 5 + 1 x 40 = 75. The
    // lighthouse at level -1 adds nothing.
    EXPECT_EQ(Town_BuildingValue(0), 75u);
    // The garrison equals the house's health here.
    EXPECT_EQ(Town_Garrison(0), 40);
    // Town 2 has only a house at level 0, so a health of 75 gives it the same value as town 0.
    Town_SetOwnerAndLevels(2, 3, 2, 0, -1, 0, -1);
    TownTable[2].buildings[BUILDING_HOUSE].health = 75;
    EXPECT_EQ(Town_WeakestOfNation(3), 2);   // a tie: the first of the list, the newest
    TownTable[2].buildings[BUILDING_HOUSE].health = 76;
    EXPECT_EQ(Town_WeakestOfNation(3), 0);
    std::memcpy(MAXCTUTOWN, savedCaps[0], sizeof MAXCTUTOWN);
    std::memcpy(MAXCTUREPAIRE, savedCaps[1], sizeof MAXCTUREPAIRE);
}

// ---------------------------------------------------------------------------
// Flags and trading posts, over the data set's animations and sail colours.

#include "engine/config.h"
#include "engine/lang.h"
#include "engine/pal.h"
#include "sea/boatsprite.h"
#include "tests/engine/spritefixture.h"
#include "tools/boatset.h"
#include "tools/pictureset.h"
#include "tools/textset.h"
#include "tools/townset.h"

// SetUp writes the text, picture, boat and town data sets into root before loading anything from
// them. It then links four towns: a north town of nation 1, a lair of 7, a merchant port of 6 and
// a west town of 2. The live block count is taken last, so the test can check that freeing the
// sprites returns memory to that count.
class TownSpriteTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        ASSERT_TRUE(TextSet_Generate(root));
        ASSERT_TRUE(PictureSet_Generate(root));
        ASSERT_TRUE(BoatSet_Generate(root));
        ASSERT_TRUE(TownSet_Generate(root));
        ASSERT_EQ(Config_Init(), 1);
        Lang_Load();
        BoatType_LoadAll();
        Pal_LoadAll();
        BoatSprite_LoadAnims();
        std::memcpy(savedTowns, TownTable, sizeof TownTable);
        std::memcpy(savedHeads, TownOwnerHead, sizeof TownOwnerHead);
        savedMapTowns = MapTownCount;
        std::memset(TownTable, 0, sizeof TownTable);
        for (i32& head : TownOwnerHead)
            head = -1;
        MapTownCount = 4;
        const struct { i32 x, y; u8 kind; i32 owner; } towns[] = {
            {2, 3, TOWN_KIND_NORTH, 1}, {20, 5, TOWN_KIND_LAIR, 7},
            {9, 30, TOWN_KIND_PORT, 6}, {30, 30, TOWN_KIND_WEST, 2}};
        for (i32 t = 0; t < 4; ++t) {
            TownTable[t].x = towns[t].x;
            TownTable[t].y = towns[t].y;
            TownTable[t].kind = towns[t].kind;
            TownTable[t].orientation = towns[t].kind < 16 ? towns[t].kind / 4 : towns[t].kind;
            Town_LinkToOwner(t, towns[t].owner);
        }
        live = OurMem_LiveBlocks();
    }
    // Unloads in the reverse order of loading, after the town globals are restored.
    void TearDown() override
    {
        std::memcpy(TownTable, savedTowns, sizeof TownTable);
        std::memcpy(TownOwnerHead, savedHeads, sizeof TownOwnerHead);
        MapTownCount = savedMapTowns;
        BoatSprite_FreeAnims();
        Pal_FreeAll();
        BoatType_FreeAll();
        Lang_Free();
        Config_Free();
        FrameCounter = 0;
        SpriteTest::TearDown();
    }
    // Flag-plane handles are 1-based: 0 means no entry and gives nullptr, and handle h is array[h
    // - 1].
    static DisplayEntry* Entry(u32 handle)
    {
        DisplayEntry* array = nullptr;
        i32 capacity = 0;
        Layer_GetArray(TOWN_FLAG_PLANE, &array, &capacity);
        return handle ? array + handle - 1 : nullptr;
    }

    TownRecord savedTowns[TOWN_SLOTS];
    i32 savedHeads[TOWN_OWNERS];
    i32 savedMapTowns = 0;
    i32 live = 0;
};

// Flags and posts sit at fixed pixel offsets from the town's cell: the north flag at (123, 166)
// with its post at (100, 0), and the lair flag at (90, 68). Each flag uses its owner's sail
// palette and points at its town's flagPos, so it moves with that field.
TEST_F(TownSpriteTest, FlagsInTheOwnersSailColoursPostsByKindAndTheirFrames)
{
    Town_LoadFlagSprites();
    const TownRecord& north = TownTable[0];
    DisplayEntry* flag = Entry(north.flagEntry);
    DisplayEntry* post = Entry(north.postEntry);
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(north.flagPos.x, 2 * 32 + 123);
    EXPECT_EQ(north.flagPos.y, 3 * 32 + 166);
    EXPECT_EQ(north.flagPos.fade, u32{FOW_FADE_ALWAYS});
    EXPECT_EQ(north.postPos.x, 2 * 32 + 100);
    EXPECT_EQ(north.postPos.y, 3 * 32);
    ASSERT_NE(BoatSprite_SailPalette(0, 1), nullptr);
    EXPECT_EQ(flag->palette, BoatSprite_SailPalette(0, 1));
    EXPECT_EQ(flag->palette[5], BoatSet_SailColour(1, 5));
    EXPECT_EQ(flag->pos, &TownTable[0].flagPos);

    const TownRecord& lair = TownTable[1];
    EXPECT_NE(lair.flagEntry, 0u);
    EXPECT_EQ(lair.flagPos.x, 20 * 32 + 90);
    EXPECT_EQ(lair.flagPos.y, 5 * 32 + 68);
    EXPECT_EQ(lair.postEntry, 0u);
    EXPECT_EQ(TownTable[2].flagEntry, 0u);   // a merchant port shows neither
    EXPECT_EQ(TownTable[2].postEntry, 0u);
    EXPECT_EQ(TownTable[3].postPos.x, 30 * 32);
    EXPECT_EQ(Entry(TownTable[3].flagEntry)->palette, BoatSprite_SailPalette(0, 2));

    // Flags step on even frames and wrap; posts every fourth frame.
    AnmFrame* flagFirst = flag->frame;
    AnmFrame* postFirst = post->frame;
    FrameCounter = 1;
    Town_AnimateFlags();
    EXPECT_EQ(flag->frame, flagFirst);
    FrameCounter = 2;
    Town_AnimateFlags();
    EXPECT_EQ(flag->frame, flagFirst->next);
    EXPECT_EQ(post->frame, postFirst);
    FrameCounter = 4;
    Town_AnimateFlags();
    EXPECT_EQ(post->frame, postFirst->next);
    for (i32 f = 6; f <= 8; f += 2) {
        FrameCounter = f;
        Town_AnimateFlags();
    }
    // Frames 2, 4, 6 and 8 make four steps, which brings the flag back to its first frame, so its
    // animation has four frames.
    EXPECT_EQ(flag->frame, flagFirst);   // four frames, then the first again

    // Capture recolours the flag in the new owner's sails.
    Town_Capture(3, 1);
    EXPECT_EQ(Entry(TownTable[3].flagEntry)->palette, BoatSprite_SailPalette(0, 1));

    Town_FreeFlagSprites();
    for (i32 t = 0; t < 4; ++t) {
        EXPECT_EQ(TownTable[t].flagEntry, 0u);
        EXPECT_EQ(TownTable[t].postEntry, 0u);
    }
    // Freeing clears every handle, empties the plane's list to -1 and brings the live block count
    // back to its value after SetUp.
    EXPECT_EQ(PsListeHeads[TOWN_FLAG_PLANE].used, -1);
    EXPECT_EQ(OurMem_LiveBlocks(), live);
}

// Runs headless in a fresh directory with default settings, so the capacities come only from the
// generated town set.
TEST(TownSet, CapacitiesDifferByGoodsAndTheTwoSectionsAreRead)
{
    std::string root = TestKit_FreshDir("TownSetCapacities");
    TestKit_StartHeadless(root);
    App_SetDefaults();
    ASSERT_TRUE(TownSet_Generate(root));
    ASSERT_EQ(Config_Init(), 1);
    i32 saved[2][10];
    std::memcpy(saved[0], MAXCTUTOWN, sizeof MAXCTUTOWN);
    std::memcpy(saved[1], MAXCTUREPAIRE, sizeof MAXCTUREPAIRE);
    TownOwnerHead[4] = 3;
    VisitedTowns = 9;
    // Loading the capacities also resets the owner heads to -1, the visit count and the map's town
    // count to 0. The nonzero values set before the call prove the reset.
    Town_LoadCapacities();
    EXPECT_EQ(TownOwnerHead[4], -1);
    EXPECT_EQ(VisitedTowns, 0u);
    EXPECT_EQ(MapTownCount, 0);
    // Section 0 fills the town caps and section 1 the second array, both indexed by goods minus
    // one. All ten section-0 capacities differ, so a shifted index would fail.
    for (i32 g = 1; g <= 10; ++g) {
        EXPECT_EQ(MAXCTUTOWN[g - 1], TownSet_Capacity(0, g)) << g;
        EXPECT_EQ(MAXCTUREPAIRE[g - 1], TownSet_Capacity(1, g)) << g;
        for (i32 h = 1; h < g; ++h)
            EXPECT_NE(TownSet_Capacity(0, g), TownSet_Capacity(0, h));
    }
    std::memcpy(MAXCTUTOWN, saved[0], sizeof MAXCTUTOWN);
    std::memcpy(MAXCTUREPAIRE, saved[1], sizeof MAXCTUREPAIRE);
    Config_Free();
    SysRun_StopHeadless();
}
