#include <gtest/gtest.h>

#include <vector>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/state.h"
#include "platform/syswin.h"
#include "tests/engine/shellfixture.h"

static std::vector<u32> Drain(InputQueue* queue)
{
    std::vector<u32> codes;
    while (u32 code = Input_QueueGet(queue))
        codes.push_back(code);
    return codes;
}

TEST(InputQueue, FullRingRestartsWithTheNewCode)
{
    InputQueue queue = {};
    for (u32 code = 1; code <= 99; ++code)
        Input_QueuePut(&queue, code);
    std::vector<u32> all = Drain(&queue);
    ASSERT_EQ(all.size(), 99u);
    EXPECT_EQ(all.back(), 99u);

    queue = {};
    for (u32 code = 1; code <= 100; ++code)
        Input_QueuePut(&queue, code);
    EXPECT_EQ(Drain(&queue), std::vector<u32>{100});
    EXPECT_EQ(Input_QueueGet(&queue), 0u);
}

class InputTest : public ShellTest {
protected:
    std::vector<u32> KeysAfter(const char* script, i32 state)
    {
        StartShell(script);
        State_Start(state);
        PumpFor(200);
        return Drain(&KeyQueue);
    }
};

struct KeyCase {
    const char* script;
    i32 state;
    std::vector<u32> keys;
};

TEST_F(InputTest, KeyCodesQueued)
{
    const KeyCase cases[] = {
        // A digit in the sea game: once as a key, once as a character.
        {"1 key 5 down\n2 key 5 up\n", STATE_SEA, {53, 53}},
        // Outside the sea game and the battle only the character.
        {"1 key 5 down\n2 key 5 up\n", STATE_START_SCREEN, {53}},
        // With Ctrl: Ctrl itself, then the digit once (no character follows).
        {"1 key CTRL down\n2 key 5 down\n3 key 5 up\n4 key CTRL up\n", STATE_START_SCREEN, {17, 53}},
        // Alt + digit in the battle: system keys, the system character is dropped.
        {"1 key ALT down\n2 key 5 down\n3 key 5 up\n4 key ALT up\n", STATE_BOARDING, {18, 53}},
        // Escape once, at release.
        {"1 key ESCAPE down\n2 key ESCAPE up\n", STATE_START_SCREEN, {27}},
        // Letters arrive as characters.
        {"1 key A down\n2 key A up\n", STATE_START_SCREEN, {'a'}},
        // A held special key repeats only as a system key.
        {"1 key F1 down\n2 key F1 down\n3 key F1 down\n4 key F1 up\n", STATE_START_SCREEN, {112}},
        {"1 key ALT down\n2 key F1 down\n3 key F1 down\n4 key F1 up\n5 key ALT up\n",
         STATE_START_SCREEN, {18, 112, 112}},
        {"1 key F10 down\n2 key F10 down\n3 key F10 up\n", STATE_START_SCREEN, {121, 121}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(KeysAfter(c.script, c.state), c.keys);
        TearDown();
    }
}

TEST_F(InputTest, DoubleClickGivesDownUpDoubleUp)
{
    StartShell("1 dblclick 30 40\n");
    PumpFor(100);
    EXPECT_EQ(Drain(&MouseQueue), (std::vector<u32>{MOUSE_MOVED, 1, 4, 16, 4}));
    EXPECT_EQ(InputState.cursorX, 30);
    EXPECT_EQ(InputState.cursorY, 40);
    EXPECT_EQ(InputState.leftHeld, 0);
}

TEST_F(InputTest, CurrentKeyFollowsSpecialKeys)
{
    StartShell("10 key CTRL down\n20 key F1 down\n30 key F1 up\n40 key LEFT down\n");
    PumpFor(15);
    EXPECT_EQ(CurrentKey, 17u);
    EXPECT_EQ(InputState.ctrlHeld, 1);
    PumpFor(10);
    EXPECT_EQ(CurrentKey, 112u);
    PumpFor(10);
    EXPECT_EQ(CurrentKey, 0u);
    EXPECT_EQ(InputState.ctrlHeld, 1);
    PumpFor(10);
    EXPECT_EQ(CurrentKey, 37u);
    EXPECT_EQ(InputState.leftArrowHeld, 1);
}

TEST_F(InputTest, FocusChangesSwitchTheGameOffAndOn)
{
    StartShell("10 focus-lost\n20 click-activate\n30 focus-gained\n40 minimise\n50 restore\n");
    PumpFor(15);
    EXPECT_EQ(WindowActive, 0);
    PumpFor(10);
    EXPECT_EQ(WindowActive, 0);   // an activation by a click does not reactivate
    PumpFor(10);
    EXPECT_EQ(WindowActive, 1);
    EXPECT_EQ(RepaintCountdown, 4);
    PumpFor(10);
    EXPECT_EQ(WindowActive, 0);
    PumpFor(10);
    EXPECT_EQ(WindowActive, 1);
}

TEST_F(InputTest, AltTabSwitchesTheGameOff)
{
    StartShell("10 key ALT down\n11 key TAB down\n12 key TAB up\n13 key ALT up\n");
    PumpFor(30);
    EXPECT_EQ(WindowActive, 0);
}
