/*
 * Checks the wind: strength clamping, direction and strength set up for a new mission only, turns
 * wrapping round a 16-point compass, the random turn in Wind_Update, and the speed factor a boat
 * gets from its angle to the wind under the old and new methods. WindTest saves WindState in SetUp
 * and restores it along with FrameCounter and LoadSlot in TearDown, so each test starts from the
 * same wind.
 */
#include <gtest/gtest.h>

#include "campaign/mission.h"
#include "engine/util.h"
#include "platform/sysrand.h"
#include "sea/boattype.h"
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
    // Up to 10 reads 10, 50 and 127 both read 128, and 200 is kept.
    for (Case c : {Case{0, 10}, Case{10, 10}, Case{50, 128}, Case{127, 128}, Case{200, 200}}) {
        WindState.strength = WIND_START_STRENGTH;
        Wind_SetStrength(c.value);
        EXPECT_EQ(WindState.strength, c.expected) << c.value;
    }
}

TEST_F(WindTest, SetupAppliesOnlyToANewMissionAndWrapsTheDirection)
{
    LoadSlot = -1;
    // Direction 20 wraps to 20 − 16 = 4.
    Wind_Setup(20, 200);
    EXPECT_EQ(Wind_GetDirection(), 4);
    EXPECT_EQ(WindState.strength, 200);
    // With a load slot set, Setup keeps direction 4 and only sets the changed flag.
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
        // The draw is taken once to know r, then the same seed is set again so Wind_Update draws
        // the same value.
        SysRand_Seed(seed);
        i32 r = Util_Random(100);
        for (i32 last : {0, 1}) {
            SysRand_Seed(seed);
            Wind_SetDirection(8);
            WindState.lastClockwise = last;
            // A frame count that is a multiple of the period lets Update turn; period + 1 below
            // does not.
            FrameCounter = WIND_CHANGE_PERIOD * 3;
            Wind_Update();
            // For r = 50 the wind turns to 9 when the last turn was clockwise and to 7 otherwise.
            i32 expected = r <= 20 ? 8 : ((r <= 64) == (last == 1) ? 9 : 7);
            EXPECT_EQ(Wind_GetDirection(), expected) << "r " << r << " last " << last;
        }
    }
    Wind_SetDirection(8);
    FrameCounter = WIND_CHANGE_PERIOD + 1;
    Wind_Update();
    EXPECT_EQ(Wind_GetDirection(), 8);
}

// Heading 8 steps from the wind reads the last entry (R for the old method),
// 9 steps the mirror of 7.
TEST_F(WindTest, SpeedFactorMirrorsTheAngleInBothMethods)
{
    BoatTypeRecord type = {};
    type.speed = 9.0f;
    for (i32 m = 0; m < 9; ++m) {
        type.speedRows[0][m] = 100 + m;
        type.speedRows[1][m] = 200 + m;
    }
    BoatSpeedTables table = {{10, 11, 12, 13, 14, 15, 16, 17}, 50};
    BoatTypeRecord* savedTypes = BoatTypes;
    BoatSpeedTables* savedSpeeds = BoatSpeeds;
    i32 savedCount = BoatTypeCount, savedMethod = BoatNewSpeedMethod;
    BoatTypes = &type;
    BoatSpeeds = &table;
    BoatTypeCount = 1;
    // With the wind at 2, heading 10 is 8 steps away and heading 11 is 9, read as the mirror of 7.
    Wind_SetDirection(2);

    BoatNewSpeedMethod = 1;
    EXPECT_EQ(Wind_SpeedFactor(0, 10, 1), 108);
    EXPECT_EQ(Wind_SpeedFactor(0, 11, 1), 107);
    // The last argument picks the row: 2 reads speedRows[1] at 1 step, giving 201, and 0 gives 1.
    EXPECT_EQ(Wind_SpeedFactor(0, 1, 2), 201);
    EXPECT_EQ(Wind_SpeedFactor(0, 10, 0), 1);
    BoatNewSpeedMethod = 0;
    EXPECT_EQ(Wind_SpeedFactor(0, 10, 1), 50);   // SPEED 9.0 gives the value itself
    EXPECT_EQ(Wind_SpeedFactor(0, 11, 2), 17);
    type.speed = 4.0f;
    EXPECT_EQ(Wind_SpeedFactor(0, 2, 0), 4);     // 10 x 4 / 9 truncated
    // Type 3 is past BoatTypeCount of 1, so the factor is 0.
    EXPECT_EQ(Wind_SpeedFactor(3, 2, 0), 0);     // no such type

    BoatTypes = savedTypes;
    BoatSpeeds = savedSpeeds;
    BoatTypeCount = savedCount;
    BoatNewSpeedMethod = savedMethod;
}
