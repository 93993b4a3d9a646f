#include <gtest/gtest.h>

#include "sea/boattab.h"
#include "sea/select.h"

// More boats than the table holds, to try a 65th.
static BoatRecord Boats[66];

class SelectTest : public testing::Test {
protected:
    void SetUp() override
    {
        Select_Clear();
        for (i32 slot = 0; slot < 66; ++slot)
            Boats[slot].shown = 1;
    }
    void TearDown() override
    {
        Select_Clear();
        for (i32 slot = 0; slot < 66; ++slot)
            Boats[slot].shown = 0;
    }
};

TEST_F(SelectTest, AddRefusesRepeatsHiddenBoatsAndA65th)
{
    Select_Add(&Boats[3]);
    Select_Add(&Boats[3]);
    Boats[4].shown = 0;
    Select_Add(&Boats[4]);
    EXPECT_EQ(SelectionList.count, 1);
    for (i32 slot = 0; slot < 66; ++slot)
        Select_Add(&Boats[slot]);
    EXPECT_EQ(SelectionList.count, SELECTION_SIZE);
    EXPECT_FALSE(Select_IsSelected(&Boats[65]));
}

TEST_F(SelectTest, RemoveClosesUpAndOnlyKeepsOne)
{
    for (i32 slot : {1, 2, 3})
        Select_Add(&Boats[slot]);
    EXPECT_EQ(Select_Remove(&Boats[2]), 1);
    EXPECT_EQ(Select_Remove(&Boats[2]), 0);
    ASSERT_EQ(SelectionList.count, 2);
    EXPECT_EQ(SelectionList.boats[1], &Boats[3]);
    Select_Only(&Boats[7]);
    EXPECT_TRUE(Select_IsSingle());
    EXPECT_EQ(SelectionList.boats[0], &Boats[7]);
}
