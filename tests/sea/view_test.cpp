#include <gtest/gtest.h>

#include "sea/boattab.h"
#include "sea/view.h"
#include "sea/world.h"

namespace {

struct ViewTest : testing::Test {
    void SetUp() override
    {
        savedWidth = MapWidth;
        savedHeight = MapHeight;
        MapWidth = MapHeight = 128;
        ViewState = {};
        BoatTable[0] = {};
        BoatTable[0].type = 1;
        BoatTable[0].head.pick = 0x10000;
    }
    void TearDown() override
    {
        MapWidth = savedWidth;
        MapHeight = savedHeight;
        ViewState = {};
        BoatTable[0] = {};
        BoatTable[0].type = BOAT_FREE_TYPE;
    }
    i32 savedWidth = 0, savedHeight = 0;
};

}  // namespace

TEST_F(ViewTest, CentringStopsAtTheLimitsAndKeepsTheOffsetBetween)
{
    World_CenterView(320, 320);
    EXPECT_EQ(ViewState.scrollX, 2);
    EXPECT_EQ(ViewState.offsetX, 0);
    World_CenterView(128 * 32, 128 * 32);
    EXPECT_EQ(ViewState.scrollX, 128 - 23);
    EXPECT_EQ(ViewState.offsetX, 31);
    World_CenterView(320 + 50 * 32, 300);
    EXPECT_EQ(ViewState.scrollX, 50);
    EXPECT_EQ(ViewState.offsetX, 31);   // between the limits the offset stays
    EXPECT_EQ(ViewState.scrollY, 2);
    EXPECT_EQ(ViewState.offsetY, 0);
}

TEST_F(ViewTest, CentringAnywhereButTheFollowedBoatStopsFollowing)
{
    BoatTable[0].head.x = 2000;
    BoatTable[0].head.y = 2000;
    View_Follow(&BoatTable[0].head);
    EXPECT_EQ(ViewState.followed, &BoatTable[0].head);
    World_CenterView(2000, 2000);
    EXPECT_EQ(ViewState.followed, &BoatTable[0].head);
    World_CenterView(1000, 2000);
    EXPECT_EQ(ViewState.followed, nullptr);
}

TEST_F(ViewTest, ShowObjectIgnoresAFreeOrMissingBoat)
{
    ViewState.scrollX = 7;
    View_ShowObject(0, -1);
    View_ShowObject(0, BOAT_SLOTS);
    BoatTable[0].type = BOAT_FREE_TYPE;
    View_ShowObject(0, 0);
    EXPECT_EQ(ViewState.scrollX, 7);
}

TEST_F(ViewTest, EdgeRecentreJumpsOnlyTowardTheEdgeAhead)
{
    struct Case {
        i32 heading, cellX, cellY;
        bool moves;
    };
    // View at cell (40, 40); its 20 x 20 cells run to 59.
    const Case cases[] = {
        {0, 50, 42, true},  {8, 50, 42, false}, {12, 42, 50, true}, {4, 42, 50, false},
        {4, 58, 50, true},  {12, 58, 50, false}, {8, 50, 58, true}, {0, 50, 58, false},
        {0, 50, 50, false},
    };
    for (const Case& c : cases) {
        ViewState.scrollX = ViewState.scrollY = 40;
        BoatTable[0].head.x = c.cellX * 32 + 16;
        BoatTable[0].head.y = c.cellY * 32 + 16;
        BoatTable[0].heading = static_cast<u8>(c.heading);
        ViewState.followed = &BoatTable[0].head;
        View_EdgeRecentre();
        bool moved = ViewState.scrollX != 40 || ViewState.scrollY != 40;
        EXPECT_EQ(moved, c.moves) << "heading " << c.heading << " at " << c.cellX << "," << c.cellY;
    }
}
