// Harbour anchors: records per town, the sprites of the data set on plane 0
// at the centre of each harbour, and their release.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "campaign/town.h"
#include "engine/anm.h"
#include "engine/config.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "sea/anchor.h"
#include "tests/engine/loaderfixture.h"
#include "tools/seaset.h"

namespace {

// Setup gives the anchor palette a 256-entry block of 0x1234, so that tests can check entries
// point at it. It also zeroes every town and clears the message boxes. Teardown shuts anchors down
// before freeing records and planes, then requires that no memory block leaked.
class AnchorTest : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        ASSERT_EQ(Config_Init(), 1);
        ASSERT_TRUE(SeaSet_Generate(root));
        Layer_CreateAll();
        colours.assign(256, 0x1234);
        PaletteTable[ANCHOR_PALETTE].PalStart = colours.data();
        std::memset(TownTable, 0, sizeof TownTable);
        MapTownCount = 0;
        SysWin_ClearBoxes();
    }
    void TearDown() override
    {
        Anchor_Shutdown();
        Anchor_FreeRecords();
        Layer_FreeAll();
        // The palette slot is reset because the colour block it points at is destroyed with the
        // fixture.
        PaletteTable[ANCHOR_PALETTE] = {};
        MapTownCount = 0;
        Config_Free();
        EXPECT_EQ(LeakedBlocks(), 0);
        LoaderTest::TearDown();
    }

    static void SetHarbour(i32 town, i32 x, i32 y, i32 w, i32 h)
    {
        TownTable[town].harbourX = x;
        TownTable[town].harbourY = y;
        TownTable[town].harbourW = w;
        TownTable[town].harbourH = h;
    }
    static DisplayEntry* EntryOf(const AnchorRecord& record)
    {
        return record.entry >= 0 ? &LayerTable[ANCHOR_PLANE].array[record.entry] : nullptr;
    }
    static i32 PlaneCount()
    {
        i32 count = 0;
        for (i32 i = PsListeHeads[ANCHOR_PLANE].used; i >= 0; i = LayerTable[0].array[i].next)
            ++count;
        return count;
    }

    std::vector<u16> colours;
};

}  // namespace

// The centre is the first cell plus half the size, rounded down. Harbour 0 gives 10 + 5/2 = 12 and
// 20 + 1/2 = 20. Harbour 1 gives 40 + 6/2 = 43 and 8 + 3/2 = 9. Each display entry points back at
// its record's head, so it follows that position.
TEST_F(AnchorTest, EveryHarbourGetsItsAnchorAtTheCentreOnPlaneZero)
{
    SetHarbour(0, 10, 20, 5, 1);   // cells 10-15 x 20-21: the small anchor
    SetHarbour(1, 40, 8, 6, 3);    // six wide: the large one
    MapTownCount = 2;
    Anchor_AllocRecords(2);
    Anchor_Init();
    ASSERT_NE(AnchorSprites[0], nullptr);
    ASSERT_NE(AnchorSprites[1], nullptr);
    EXPECT_LT(AnchorSprites[0]->width, AnchorSprites[1]->width);

    const AnchorRecord& small = AnchorRecords[0];
    EXPECT_EQ(small.head.x, 12 * 32);
    EXPECT_EQ(small.head.y, 20 * 32);
    EXPECT_EQ(small.head.pick, 0u);
    EXPECT_EQ(small.head.fade, 32u);
    ASSERT_NE(EntryOf(small), nullptr);
    EXPECT_EQ(EntryOf(small)->frame, AnchorSprites[0]);
    EXPECT_EQ(EntryOf(small)->palette, colours.data());
    EXPECT_EQ(EntryOf(small)->pos, &small.head);

    const AnchorRecord& large = AnchorRecords[1];
    EXPECT_EQ(large.head.x, 43 * 32);
    EXPECT_EQ(large.head.y, 9 * 32);
    ASSERT_NE(EntryOf(large), nullptr);
    EXPECT_EQ(EntryOf(large)->frame, AnchorSprites[1]);
    EXPECT_EQ(PlaneCount(), 2);
    EXPECT_TRUE(Codes().empty());

    // Shutdown empties the plane, marks each record with no entry and drops both sprites.
    // FreeRecords then releases the block and zeroes the count.
    Anchor_Shutdown();
    EXPECT_EQ(PsListeHeads[ANCHOR_PLANE].used, -1);
    EXPECT_EQ(AnchorRecords[0].entry, -1);
    EXPECT_EQ(AnchorSprites[0], nullptr);
    EXPECT_EQ(AnchorSprites[1], nullptr);
    Anchor_FreeRecords();
    EXPECT_EQ(AnchorRecords, nullptr);
    EXPECT_EQ(AnchorRecordCount, 0);
}

// The loader asks for the mission's town count (999 by default), the map
// has its own: anchors go only to towns of the map that have a record.
TEST_F(AnchorTest, OnlyTownsOfTheMapWithARecordGetAnAnchor)
{
    struct Case {
        i32 records, mapTowns, anchors;
    };
    // Anchors are limited by the records, the map's towns and a cap of 32: 999/3 gives 3, 2/3
    // gives 2, 40/40 gives 32. A count of zero or below allocates nothing and places no anchor.
    for (const Case& test : {Case{999, 3, 3}, Case{2, 3, 2}, Case{40, 40, 32}, Case{0, 3, 0},
                             Case{-5, 3, 0}}) {
        SCOPED_TRACE(testing::Message() << test.records << " records, " << test.mapTowns << " towns");
        for (i32 t = 0; t < TOWN_SLOTS; ++t)
            SetHarbour(t, 4 + t, 6, 5, 2);
        MapTownCount = test.mapTowns;
        Anchor_AllocRecords(test.records);
        EXPECT_EQ(AnchorRecordCount, test.records > 0 ? test.records : 0);
        EXPECT_EQ(AnchorRecords != nullptr, test.records > 0);
        Anchor_Init();
        EXPECT_EQ(PlaneCount(), test.anchors);
        Anchor_Shutdown();
        Anchor_FreeRecords();
    }
}

TEST_F(AnchorTest, ATakenSlotIsReportedAndLoadsNothing)
{
    // Anchor_Init has already filled slot 1, so a second load into it must keep the held sprite.
    // It must raise exactly one system-modal box with this title and text.
    Anchor_Init();
    AnmFrame* held = AnchorSprites[1];
    Anchor_LoadSprite("Ani_Ter\\Mouil2.ANM", 1);
    EXPECT_EQ(AnchorSprites[1], held);
    ASSERT_EQ(SysWin_BoxCount(), 1);
    const char* title = nullptr;
    const char* text = nullptr;
    u32 style = 0;
    SysWin_BoxAt(0, &title, &text, &style);
    EXPECT_STREQ(title, "Anchors : Loading Error");
    EXPECT_STREQ(text, "Anchor Sprite Ani_Ter\\Mouil2.ANM already loaded.");
    EXPECT_NE(style & SYS_MB_SYSTEMMODAL, 0u);
}

// Records freed while their sprites still stand take the sprites off the
// plane, so nothing points into the freed block.
TEST_F(AnchorTest, FreeingTheRecordsTakesTheirEntriesOff)
{
    SetHarbour(0, 3, 3, 5, 2);
    MapTownCount = 1;
    Anchor_AllocRecords(1);
    Anchor_Init();
    // The records are freed without a shutdown first, and the plane must still end up empty.
    EXPECT_EQ(PlaneCount(), 1);
    Anchor_FreeRecords();
    EXPECT_EQ(PlaneCount(), 0);
}
