/*
 * Checks the mouse-zone list. Zones get ids from 1 in the order they are added, and a hit test
 * returns the latest zone that holds the point, edges included, or 0 if none does.
 */
#include <gtest/gtest.h>

#include "engine/mousezone.h"
#include "engine/region.h"
#include "tests/engine/loaderfixture.h"

class MouseZoneTest : public LoaderTest {
protected:
    // Zones an earlier test of the same process left are not this test's.
    void SetUp() override
    {
        MouseZone_FreeAll();
        LoaderTest::SetUp();
    }

    void TearDown() override
    {
        MouseZone_FreeAll();
        LoaderTest::TearDown();
    }
};

TEST_F(MouseZoneTest, TheLaterOfTwoOverlappingZonesWins)
{
    EXPECT_EQ(MouseZone_Add(0, 0, 10, 10), 1);
    EXPECT_EQ(MouseZone_Add(20, 20, 5, 5), 2);   // corners in any order
    // (7, 7) lies in both zones; zone 2 was added later and wins.
    EXPECT_EQ(MouseZone_HitTest(7, 7), 2);
    EXPECT_EQ(MouseZone_HitTest(2, 2), 1);
    EXPECT_EQ(MouseZone_HitTest(20, 20), 2);   // bounds belong to the zone
    EXPECT_EQ(MouseZone_HitTest(21, 20), 0);
    MouseZone_RemoveLast();
    EXPECT_EQ(MouseZone_HitTest(7, 7), 1);
    MouseZone_SetRect(1, 30, 30, 40, 40);
    EXPECT_EQ(MouseZone_HitTest(35, 40), 1);
    EXPECT_EQ(MouseZone_HitTest(7, 7), 0);
    MouseZone_FreeAll();
    EXPECT_EQ(MouseZones.count, 0);
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(MouseZoneTest, RefusedZonesAreNotKept)
{
    // A zone of zero width is refused with ERR_REGION and takes no id.
    EXPECT_EQ(MouseZone_Add(5, 5, 5, 9), 0);
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_REGION});
    EXPECT_EQ(MouseZones.count, 0);
    // AddEmpty takes id 1 but contains no point.
    EXPECT_EQ(MouseZone_AddEmpty(), 1);
    EXPECT_EQ(MouseZone_HitTest(0, 0), 0);
    EXPECT_EQ(MouseZone_HitTest(1, 1), 0);
    for (i32 id = 2; id <= 255; ++id)
        ASSERT_EQ(MouseZone_Add(0, 0, 10, 10), id);
    // The 256th is refused without a report.
    EXPECT_EQ(MouseZone_Add(0, 0, 10, 10), 0);
    EXPECT_EQ(MouseZone_AddEmpty(), 0);
    EXPECT_EQ(Codes().size(), 1u);
    // Zone 255, the last added, wins over all the others at (3, 3).
    EXPECT_EQ(MouseZone_HitTest(3, 3), 255);
    MouseZone_FreeAll();
    EXPECT_EQ(LeakedBlocks(), 0);
}
