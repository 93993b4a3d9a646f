#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "boarding/abobattle.h"
#include "boarding/aboengage.h"
#include "boarding/abogroup.h"
#include "boarding/abolay.h"
#include "boarding/abomsg.h"
#include "boarding/abosel.h"
#include "engine/blit.h"
#include "engine/input.h"
#include "engine/pool.h"
#include "tests/boarding/battleentryfixture.h"

// The fighters' own header clashes with the sea's orders the fixture
// brings in: the few calls needed are declared here.
struct Fighter;
extern RecordPool* FighterPool;
Fighter* AboFighter_Get(i32 index);
bool AboFighter_IsAlive(i32 index);
bool AboFighter_IsLocal(const Fighter* f);

namespace {

// The battle's frames fed keys and clicks through the queues, on the data
// set's battle files with two boats of 20 men.
class BattleKeysTest : public BattleEntryTest {
protected:
    void SetUp() override
    {
        BattleEntryTest::SetUp();
        if (HasFatalFailure())
            return;
        AboBattle_Enter();
        Drain();
        InputState = {};
        InputState.cursorX = InputState.cursorY = 300;   // away from the view's border
    }

    void TearDown() override
    {
        AboBattle_Leave();
        Drain();
        InputState = {};
        BattleEntryTest::TearDown();
    }

    static void Drain()
    {
        while (Input_QueueGet(&KeyQueue)) {
        }
        while (Input_QueueGet(&MouseQueue)) {
        }
    }

    static std::vector<i32> LocalMen()
    {
        std::vector<i32> men;
        for (i32 k = 0; FighterPool && k < FighterPool->capacity; ++k)
            if (AboFighter_IsAlive(k) && AboFighter_IsLocal(AboFighter_Get(k)))
                men.push_back(k);
        return men;
    }
};

}   // namespace

TEST_F(BattleKeysTest, CtrlDigitStoresTheDigitRecallsAndAltCentresOnTheGroup)
{
    std::vector<i32> men = LocalMen();
    ASSERT_GE(men.size(), 3u);
    AboSel_Clear();
    AboSel_Add(AboFighter_Get(men[1]));
    AboSel_Add(AboFighter_Get(men[2]));
    InputState.ctrlHeld = 1;
    Input_QueuePut(&KeyQueue, '3');
    AboBattle_PrepFrame();
    ASSERT_EQ(HotkeyGroups[3].count, 2);
    EXPECT_EQ(HotkeyGroups[3].members[0], men[1]);

    InputState.ctrlHeld = 0;
    AboSel_Clear();
    AboSel_Add(AboFighter_Get(men[0]));
    Input_QueuePut(&KeyQueue, '3');
    AboBattle_PrepFrame();
    ASSERT_EQ(SelectionCount, 2);
    EXPECT_EQ(Selection[0], men[1]);

    // Alt with the digit: the camera goes to the group's first man.
    AboLay_CentreOn(AboFighter_Get(men[1]));
    const i32 x = BattleCamX, y = BattleCamY;
    BattleCamX = x > 600 ? 0 : 1300;
    BattleCamY = y > 300 ? 0 : 599;
    InputState.altHeld = 1;
    Input_QueuePut(&KeyQueue, '3');
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleCamX, x);
    EXPECT_EQ(BattleCamY, y);
}

TEST_F(BattleKeysTest, AFrameTakesOneKeyAndOneClickAndScrollsAtTheBorderOnlyWithoutOne)
{
    const i32 speed = BattleSpeed;
    Input_QueuePut(&KeyQueue, '+');
    Input_QueuePut(&KeyQueue, '+');
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleSpeed, speed + 2);
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleSpeed, speed + 4);

    // The moves before a click are dropped; the next click waits a frame.
    AboSel_Add(AboFighter_Get(LocalMen()[0]));
    Input_QueuePut(&MouseQueue, MOUSE_MOVED);
    Input_QueuePut(&MouseQueue, MOUSE_RIGHT_DOWN);
    Input_QueuePut(&MouseQueue, MOUSE_LEFT_DOWN);
    AboBattle_PrepFrame();
    EXPECT_EQ(SelectionCount, 0);
    EXPECT_EQ(DragPending, 0);
    AboBattle_PrepFrame();
    EXPECT_EQ(DragPending, 1);
    DragPending = 0;

    // At the left border the view scrolls 32 pixels a frame; a press there
    // scrolls a screen instead.
    InputState.cursorX = 0;
    BattleCamX = 1000;
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleCamX, 968);
    BattleCamX = 1000;
    Input_QueuePut(&MouseQueue, MOUSE_LEFT_DOWN);
    AboBattle_PrepFrame();
    EXPECT_EQ(BattleCamX, 200);
    EXPECT_EQ(DragPending, 0);
}

// '+' and '-' step the speed by 2 within 1 to 35, in the battle and under a
// box alike; at a bound the speed stays, but the message still shows it
// against the starting 15.
TEST_F(BattleKeysTest, PlusAndMinusStepTheSpeedWithinItsBoundsAndAlwaysShowIt)
{
    struct Case {
        i32 speed;
        u32 key;
        bool box;
        i32 after;
        const char* shown;
    };
    const Case cases[] = {{15, '+', false, 17, " : +2"},  {15, '-', false, 13, " : -2"},
                          {33, '+', false, 35, " : +20"}, {35, '+', false, 35, " : +20"},
                          {1, '-', false, 1, " : -14"},   {3, '-', false, 1, " : -14"},
                          {35, '+', true, 35, " : +20"},  {1, '-', true, 1, " : -14"},
                          {21, '-', true, 19, " : +4"}};
    for (const Case& c : cases) {
        AboBattle_Leave();
        AboBattle_Enter();
        if (c.box) {
            Input_QueuePut(&KeyQueue, 27);
            AboBattle_PrepFrame();
            ASSERT_STREQ(AboBattle_PhaseName(), "prepesc");
        }
        BattleSpeed = c.speed;
        MessageShown = 0;
        MessageText[0] = 0;
        Input_QueuePut(&KeyQueue, c.key);
        if (c.box)
            AboBattle_PrepEscFrame();
        else
            AboBattle_PrepFrame();
        const std::string text = MessageText;
        EXPECT_EQ(BattleSpeed, c.after) << c.speed << " " << static_cast<char>(c.key);
        EXPECT_EQ(MessageShown, 1) << c.speed << " " << static_cast<char>(c.key);
        EXPECT_TRUE(text.size() >= std::strlen(c.shown) &&
                    text.compare(text.size() - std::strlen(c.shown), std::string::npos, c.shown) == 0)
            << c.speed << " " << static_cast<char>(c.key) << ": \"" << text << "\"";
    }
}
