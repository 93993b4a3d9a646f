#include <gtest/gtest.h>

#include "campaign/mission.h"
#include "engine/util.h"
#include "platform/sysrand.h"
#include "sea/session.h"
#include "sea/wind.h"

namespace {

struct WindTest : testing::Test {
    void SetUp() override { saved = WindState; }
    void TearDown() override
    {
        WindState = saved;
        FrameCounter = 0;
        LoadSlot = -1;
    }
    WindStateRecord saved{};
};

}  // namespace

TEST_F(WindTest, StrengthKeepsItsMiddleBand)
{
    struct Case {
        i32 value, expected;
    };
    for (Case c : {Case{0, 10}, Case{10, 10}, Case{50, 128}, Case{127, 128}, Case{200, 200}}) {
        WindState.strength = WIND_START_STRENGTH;
        Wind_SetStrength(c.value);
        EXPECT_EQ(WindState.strength, c.expected) << c.value;
    }
}

TEST_F(WindTest, SetupAppliesOnlyToANewMissionAndWrapsTheDirection)
{
    LoadSlot = -1;
    Wind_Setup(20, 200);
    EXPECT_EQ(Wind_GetDirection(), 4);
    EXPECT_EQ(WindState.strength, 200);
    LoadSlot = 3;
    WindState.changed = 0;
    Wind_Setup(7, 0);
    EXPECT_EQ(Wind_GetDirection(), 4);
    EXPECT_EQ(WindState.changed, 1);
}

TEST_F(WindTest, TurnsWrapRoundTheCompass)
{
    Wind_SetDirection(15);
    Wind_TurnClockwise();
    EXPECT_EQ(Wind_GetDirection(), 0);
    Wind_TurnAnticlockwise();
    EXPECT_EQ(Wind_GetDirection(), 15);
}

// The draw Wind_Update will take decides: up to 20 nothing, up to 64 the
// same way as the last turn, above it the other way.
TEST_F(WindTest, UpdateTurnsByTheDrawWithABiasToTheLastTurn)
{
    for (u32 seed = 1; seed < 40; ++seed) {
        SysRand_Seed(seed);
        i32 r = Util_Random(100);
        for (i32 last : {0, 1}) {
            SysRand_Seed(seed);
            Wind_SetDirection(8);
            WindState.lastClockwise = last;
            FrameCounter = WIND_CHANGE_PERIOD * 3;
            Wind_Update();
            i32 expected = r <= 20 ? 8 : ((r <= 64) == (last == 1) ? 9 : 7);
            EXPECT_EQ(Wind_GetDirection(), expected) << "r " << r << " last " << last;
        }
    }
    Wind_SetDirection(8);
    FrameCounter = WIND_CHANGE_PERIOD + 1;
    Wind_Update();
    EXPECT_EQ(Wind_GetDirection(), 8);
}
