// The new-game set-up state on the fixed world map: entered and left again
// and again, it leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "campaign/mission.h"
#include "campaign/nation.h"
#include "engine/ourmem.h"
#include "sea/boattab.h"
#include "sea/effect.h"
#include "sea/fow.h"
#include "sea/session.h"
#include "sea/world.h"
#include "tests/interface/officefixture.h"

namespace {

class NewGameState : public OfficeProgram {};

TEST_F(NewGameState, EnteredAndLeftThreeTimesFreesWhatItMade)
{
    State_LeaveCurrent();
    // Later tests of the same process find the nations as they were.
    std::vector<NationRecord> nations(NationTable, NationTable + NATION_COUNT);
    CurrentMission = 1;
    PlayerNation = 2;
    // The sight discs' span tables are a cache kept for the program's life
    // (freed with the boat types); emptied before the start and after each
    // round, every block the rounds made is gone again.
    Fow_FreeDiscCache();
    const i32 start = OurMem_LiveBlocks();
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
        Fow_FreeDiscCache();
        EXPECT_EQ(OurMem_LiveBlocks(), start) << "round " << round;
    }
    std::copy(nations.begin(), nations.end(), NationTable);
    State_Start(STATE_OFFICE);
}

}  // namespace
