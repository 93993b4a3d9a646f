/*
 * Checks the leader's health bar that the side panel draws into an 800 by 600 test buffer, using a
 * small fighter pool made afresh for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "boarding/abofighter.h"
#include "boarding/abopanel.h"
#include "engine/blit.h"
#include "tests/engine/testfont.h"

namespace {

class LeaderBarTest : public testing::Test {
protected:
    TestBuffer screen{800, 600};

    void SetUp() override
    {
        ViewBuffer = screen.data();
        AboFighter_CreatePool(16);
    }
    void TearDown() override
    {
        AboFighter_FreePool();
        ViewBuffer = nullptr;
    }

    // Takes a fighter from the pool with only his kind and hit points set; the caller frees him.
    i32 Leader(i32 kind, i32 hp)
    {
        i32 index = Pool_Alloc(FighterPool);
        Fighter* f = AboFighter_Get(index);
        f->kind = kind;
        f->hp = hp;
        return index;
    }
};

} // namespace

TEST_F(LeaderBarTest, TheLeadersBarIsCutInThirdsAndAKindWithoutHitPointsCountsAsOne)
{
    FighterKind kept = FighterKinds[2];
    FighterKinds[2].pdv = 100;
    struct Case {
        i32 hp;
        u16 colour;
        i32 lit;
    };
    // With full hit points at 100, 32 and below give one colour, 33 to 65 a second and 66 up a
    // third; the bar is four rows from x 640, never past 129 pixels, and negative hit points draw
    // nothing.
    const Case cases[] = {{32, 31744, 41}, {33, 32224, 42}, {65, 32224, 83},
                          {66, 992, 85},   {150, 992, 129}, {-5, 31744, 0}};
    for (const Case& c : cases) {
        i32 f = Leader(2, c.hp);
        AboPanel_LeaderBar(f, 640, 114);
        for (i32 row = 0; row < 4; ++row) {
            EXPECT_EQ(screen.Runs(114 + row, c.colour),
                      c.lit ? "640-" + std::to_string(639 + c.lit) : "") << c.hp;
            if (c.lit < 129) {
                EXPECT_EQ(screen.At(640 + 128, 114 + row), 0) << c.hp;
            }
        }
        Pool_Free(FighterPool, f);
    }
    // A kind whose full hit points are 0 gives a ratio of 1.0, not a division by zero.
    FighterKinds[2].pdv = 0;
    i32 f = Leader(2, 1);
    EXPECT_DOUBLE_EQ(AboPanel_HealthRatio(f), 1.0);
    FighterKinds[2] = kept;
}

