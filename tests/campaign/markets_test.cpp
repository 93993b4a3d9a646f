// The markets of the default mission over a long game: the generated data
// set's mission 1 of RED, played in-process without drawing for twenty
// minutes of game time, the clock's end taken off it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/app.h"
#include "engine/state.h"
#include "game/app.h"
#include "sea/session.h"
#include "tests/support/testkit.h"

namespace {

enum : i32 {
    TICKS_PER_MINUTE = 1000,   // 60 ms a tick
    LONG_GAME_TICKS = 20 * TICKS_PER_MINUTE,
    PRICED_GOODS = PRICE_LAST_GOODS,
};

// The column of the town's selling grid that its stock of the goods falls
// in: the first threshold at least the stock, else the end marker's.
i32 PriceColumn(i32 town, i32 goods)
{
    const TownRecord& t = TownTable[town];
    if (t.grille < 1 || t.grille > Prices.gridCount)
        return -1;
    const i32* thresholds = Prices.sell[t.grille - 1].cells[0];
    for (i32 c = 0; c < PRICE_COLUMNS; ++c)
        if (thresholds[c] == PRICE_END || thresholds[c] >= t.stock[goods])
            return c;
    return PRICE_COLUMNS - 1;
}

class MarketsTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = TestKit_FreshDir("Markets_LongGame");
        std::filesystem::copy(ZZ_GAME_DIR, root, std::filesystem::copy_options::recursive);
        // One objective that never ends the mission: its clock runs out otherwise.
        TestKit_WriteFile(root + "/DATA/MISSIONS/MIS01/RED/MIS01RED.pl",
                          "[OBJ_00]\r\nPRTY=PRIMARY\r\nACTIVATION=ALWAYS_TRUE,-1,-1,-1\r\n"
                          "REALIZATION=ALWAYS_FALSE,-1,-1,-1\r\nREWARD=END_MISSION,1,0,0\r\n");
        TestKit_StartHeadless(root);
        App_SetDefaults();
        ASSERT_EQ(App_Init(1, 1), 1);
        State_Start(STATE_EMPTY);
        NetworkLaunch = 0;
        LoadSlot = -1;
        CurrentMission = 1;
        PlayerNation = 1;
        // Every engagement fought out at sea: the long game needs no hand
        // in a tactical battle.
        BoardingModeAtStart = 1;
    }

    void TearDown() override
    {
        BoardingModeAtStart = -1;
        GameOverSwitch = 1;
        if (State_GetCurrent() != STATE_EMPTY)
            State_Change(STATE_EMPTY);
        PlayerNation = 0;
        CurrentMission = 1;
        App_Shutdown();
        SysRun_StopHeadless();
    }

    std::string root;
};

}  // namespace

// Stocks that only fill up, or that sit at their cap, leave a long game's
// prices frozen; production, trade and the grids' columns keep them moving.
TEST_F(MarketsTest, OverTwentyMinutesHalfTheTownsStocksOfEachGoodsCrossAColumnTwice)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    ASSERT_GT(MissionTownCount, 0);
    GameOverSwitch = 0;   // the flagship or the fleet may be lost: the markets go on
    Session_Enter();
    DisplaySwitches.drawAndPace = 0;
    const i32 state = State_GetCurrent();

    // By town and goods: the column the stock lies in, and how often the
    // stock has crossed each boundary between two columns.
    struct Market {
        i32 column;
        i32 crossings[PRICE_COLUMNS];
    };
    std::vector<std::vector<Market>> markets(MissionTownCount, std::vector<Market>(PRICED_GOODS + 1));
    for (i32 t = 0; t < MissionTownCount; ++t)
        for (i32 g = 1; g <= PRICED_GOODS; ++g)
            markets[t][g] = {PriceColumn(t, g), {}};
    for (i32 tick = 0; tick < LONG_GAME_TICKS && State_GetCurrent() == state; ++tick) {
        Session_Frame();
        for (i32 t = 0; t < MissionTownCount; ++t)
            for (i32 g = 1; g <= PRICED_GOODS; ++g) {
                Market& m = markets[t][g];
                i32 now = PriceColumn(t, g);
                for (i32 c = std::max(std::min(now, m.column), 0); c < std::max(now, m.column); ++c)
                    ++m.crossings[c];
                m.column = now;
            }
    }
    EXPECT_EQ(State_GetCurrent(), state) << "the long game ran to its end";
    EXPECT_GE(FrameCounter, LONG_GAME_TICKS);
    DisplaySwitches.drawAndPace = 1;
    Session_Leave();

    // A boundary crossed twice: the stock went past it and came back.
    for (i32 g = 1; g <= PRICED_GOODS; ++g) {
        i32 moving = 0;
        std::string counts;
        for (i32 t = 0; t < MissionTownCount; ++t) {
            const i32* crossings = markets[t][g].crossings;
            i32 most = *std::max_element(crossings, crossings + PRICE_COLUMNS);
            moving += most > 1;
            counts += " " + std::to_string(most);
        }
        EXPECT_GE(2 * moving, MissionTownCount)
            << "goods " << g << ", the most crossings of one boundary by town:" << counts;
    }
}
