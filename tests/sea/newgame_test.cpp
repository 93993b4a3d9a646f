// The new-game set-up state on the fixed world map: entered and left again
// and again, it leaves nothing behind.
#include <gtest/gtest.h>

#include "campaign/mission.h"
#include "engine/ourmem.h"
#include "sea/boattab.h"
#include "sea/effect.h"
#include "sea/session.h"
#include "sea/world.h"
#include "tests/interface/officefixture.h"

namespace {

class NewGameState : public OfficeProgram {};

TEST_F(NewGameState, EnteredAndLeftThreeTimesFreesWhatItMade)
{
    State_LeaveCurrent();
    CurrentMission = 1;
    PlayerNation = 2;
    // The first round may leave the blocks the mission's loader keeps for
    // the next mission (as a mission's start and end do); no later round
    // adds to them.
    i32 live = -1;
    for (i32 round = 0; round < 3; ++round) {
        Session_NewGameEnter();
        EXPECT_EQ(MapWidth, 128) << "the fixed world's map";
        EXPECT_NE(EffectPool, nullptr);
        EXPECT_EQ(FrameCounter, 0);
        EXPECT_NE(Boattab_Boat(0), nullptr) << "the mission's boats";
        EXPECT_EQ(MapGrid[0] & CELL_EXPLORED, DisplaySwitches.oldMap ? 0u : CELL_EXPLORED)
            << "the old chart shows over every cell unless its switch is off";
        Session_NewGameLeave();
        EXPECT_EQ(MapGrid, nullptr);
        if (live < 0)
            live = OurMem_LiveBlocks();
        EXPECT_EQ(OurMem_LiveBlocks(), live) << "round " << round;
    }
    State_Start(STATE_OFFICE);
}

}  // namespace
