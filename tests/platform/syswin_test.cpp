#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"

namespace {

struct Seen {
    u32 message;
    u32 first;
    i32 second;
    SysWindow focus;   // the focus query while the message was handled
};

std::vector<Seen> SeenMessages;

i32 RecordingProc(SysWindow window, u32 message, u32 first, i32 second)
{
    SeenMessages.push_back({message, first, second, SysWin_GetFocus()});
    return SysWin_DefaultProc(window, message, first, second);
}

const u32 WasDown = SYS_KEYFLAG_WAS_DOWN;

i32 Point(i32 x, i32 y)
{
    return x | (y << 16);
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
        SysWindowClass windowClass = {};
        windowClass.style = SYS_CLASS_DBLCLKS;
        windowClass.procedure = RecordingProc;
        windowClass.name = "Test";
        ASSERT_TRUE(SysWin_RegisterClass(&windowClass));
        window = SysWin_Create("TEST", "Test", SYS_WINDOW_POPUP);
        ASSERT_NE(window, 0);
        SysWin_Show(window, 1);
        SeenMessages.clear();
    }
    void TearDown() override { SysRun_StopHeadless(); }

    // Pumps as the game does (peek, translate, dispatch) until every
    // scripted event was delivered and the queue is empty; returns what the
    // window procedure saw, paint messages left out.
    std::vector<Seen> Run(const char* script)
    {
        EXPECT_TRUE(SysRun_AddScript(script));
        SysMsg msg;
        for (int guard = 0; guard < 100000; ++guard) {
            if (SysWin_PeekMessage(&msg)) {
                SysWin_TranslateMessage(&msg);
                SysWin_DispatchMessage(&msg);
            } else if (SysScript_PendingCount() == 0) {
                break;
            }
        }
        std::vector<Seen> seen;
        for (const Seen& s : SeenMessages) {
            if (s.message != SYS_MSG_PAINT)
                seen.push_back(s);
        }
        SeenMessages.clear();
        return seen;
    }

    // The characters of the character messages of one kind.
    static std::string Characters(const std::vector<Seen>& seen, u32 kind = SYS_MSG_CHAR)
    {
        std::string text;
        for (const Seen& s : seen) {
            if (s.message == kind)
                text += static_cast<char>(s.first);
        }
        return text;
    }

    SysWindow window = 0;
};

}  // namespace

TEST_F(WindowTest, KeyDownGivesKeyDownThenItsCharacterThenKeyUp)
{
    std::vector<Seen> seen = Run("0 key A down\n0 key A up\n");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, SYS_MSG_KEYDOWN);
    EXPECT_EQ(seen[0].first, SYS_VK_A);
    EXPECT_EQ(static_cast<u32>(seen[0].second) & WasDown, 0u);
    EXPECT_EQ(seen[1].message, SYS_MSG_CHAR);
    EXPECT_EQ(seen[1].first, static_cast<u32>('a'));
    EXPECT_EQ(seen[2].message, SYS_MSG_KEYUP);
    EXPECT_EQ(seen[2].first, SYS_VK_A);
}

// All events of a case share one time, so they are queued together: the
// translation must still see the modifiers of each key's own moment.
TEST_F(WindowTest, TranslationFollowsModifiersAsTheyWereForEachKey)
{
    struct Case {
        const char* script;
        const char* chars;
    };
    const Case cases[] = {
        {"0 key SHIFT down\n0 key A down\n0 key A up\n0 key SHIFT up\n0 key B down\n0 key B up",
         "Ab"},
        {"0 key CTRL down\n0 key A down\n0 key A up\n0 key Z down\n0 key Z up\n0 key CTRL up",
         "\x01\x1A"},
        {"0 key CTRL down\n0 key 5 down\n0 key 5 up\n0 key CTRL up", ""},
        {"0 key SHIFT down\n0 key 1 down\n0 key 1 up\n0 key MINUS down\n0 key SHIFT up", "!_"},
        {"0 key CAPSLOCK down\n0 key CAPSLOCK up\n0 key Q down\n0 key SHIFT down\n"
         "0 key W down\n0 key SHIFT up\n0 key CAPSLOCK down\n0 key CAPSLOCK up\n0 key E down",
         "Qwe"},
        {"0 key ENTER down\n0 key BACKSPACE down\n0 key TAB down\n0 key ESCAPE down\n"
         "0 key SPACE down\n0 key NUMPAD7 down\n0 key ADD down\n0 key F1 down\n0 key LEFT down",
         "\r\b\t\x1B 7+"},
    };
    for (const Case& c : cases) {
        SetUp();   // a fresh platform per case
        EXPECT_EQ(Characters(Run(c.script)), c.chars) << c.script;
    }
}

TEST_F(WindowTest, AltHeldMakesSystemKeysAndSystemCharacters)
{
    std::vector<Seen> seen = Run("0 key ALT down\n0 key A down\n0 key A up\n0 key ALT up\n"
                                 "0 key F10 down\n0 key F10 up");
    std::vector<u32> messages;
    for (const Seen& s : seen)
        messages.push_back(s.message);
    EXPECT_EQ(messages, (std::vector<u32>{SYS_MSG_SYSKEYDOWN, SYS_MSG_SYSKEYDOWN, SYS_MSG_SYSCHAR,
                                          SYS_MSG_SYSKEYUP, SYS_MSG_SYSKEYUP, SYS_MSG_SYSKEYDOWN,
                                          SYS_MSG_SYSKEYUP}));
    EXPECT_EQ(seen[1].first, SYS_VK_A);
    EXPECT_NE(static_cast<u32>(seen[1].second) & SYS_KEYFLAG_ALT, 0u);
    EXPECT_EQ(Characters(seen, SYS_MSG_SYSCHAR), "a");
    EXPECT_EQ(seen[5].first, SYS_VK_F10);
}

TEST_F(WindowTest, HeldKeyRepeatsCarryTheWasDownBit)
{
    std::vector<Seen> seen = Run("0 key UP down\n10 key UP down\n20 key ALT down\n"
                                 "30 key ALT down\n40 key ALT up\n50 key UP up");
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(static_cast<u32>(seen[0].second) & WasDown, 0u);
    EXPECT_EQ(seen[1].message, SYS_MSG_KEYDOWN);
    EXPECT_NE(static_cast<u32>(seen[1].second) & WasDown, 0u);
    EXPECT_EQ(seen[2].message, SYS_MSG_SYSKEYDOWN);
    EXPECT_EQ(static_cast<u32>(seen[2].second) & WasDown, 0u);
    EXPECT_EQ(seen[3].message, SYS_MSG_SYSKEYDOWN);
    EXPECT_NE(static_cast<u32>(seen[3].second) & WasDown, 0u);
    EXPECT_EQ(seen[4].message, SYS_MSG_SYSKEYUP);
    EXPECT_EQ(seen[5].message, SYS_MSG_KEYUP);
}

TEST_F(WindowTest, HostLayoutCharacterIsUsedAndShiftedLikeALetter)
{
    SysInput_Key(SYS_VK_0 + 2, 1, 0xE9);   // the "2" key of a French keyboard
    SysInput_Key(SYS_VK_SHIFT, 1, 0);
    SysInput_Key(SYS_VK_0 + 2, 1, 0xE9);
    EXPECT_EQ(Characters(Run("")), "\xE9\xC9");
}

TEST_F(WindowTest, DoubleClickReplacesTheSecondDownInTime)
{
    std::vector<Seen> seen = Run("0 dblclick 100 200\n1000 click 100 200\n1600 click 101 200\n");
    std::vector<u32> messages;
    for (const Seen& s : seen)
        messages.push_back(s.message);
    EXPECT_EQ(messages, (std::vector<u32>{
                            SYS_MSG_MOUSEMOVE, SYS_MSG_LBUTTONDOWN, SYS_MSG_LBUTTONUP,
                            SYS_MSG_LBUTTONDBLCLK, SYS_MSG_LBUTTONUP,
                            SYS_MSG_MOUSEMOVE, SYS_MSG_LBUTTONDOWN, SYS_MSG_LBUTTONUP,
                            SYS_MSG_MOUSEMOVE, SYS_MSG_LBUTTONDOWN, SYS_MSG_LBUTTONUP}));
    EXPECT_EQ(seen[3].second, Point(100, 200));
    EXPECT_EQ(seen[8].second, Point(101, 200));

    seen = Run("2000 rdown\n2000 rup\n2100 rdown\n2100 rup");
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].message, SYS_MSG_RBUTTONDBLCLK);
}

TEST_F(WindowTest, FocusLostKeepsTheFocusUntilKillFocusWasHandled)
{
    std::vector<Seen> seen = Run("0 focus-lost");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, SYS_MSG_ACTIVATE);
    EXPECT_EQ(seen[0].first, SYS_ACTIVATE_INACTIVE);
    EXPECT_EQ(seen[0].focus, window);
    EXPECT_EQ(seen[1].message, SYS_MSG_KILLFOCUS);
    EXPECT_EQ(seen[1].focus, window);
    EXPECT_EQ(SysWin_GetFocus(), 0);

    struct Case {
        const char* verb;
        u32 first;
        SysWindow focusAfter;
    };
    const Case cases[] = {
        {"0 focus-gained", SYS_ACTIVATE_ACTIVE, window},
        {"0 minimise", 1u << 16, 0},
        {"0 restore", SYS_ACTIVATE_ACTIVE, window},
        {"0 click-activate", SYS_ACTIVATE_CLICK, window},
    };
    for (const Case& c : cases) {
        seen = Run(c.verb);
        ASSERT_EQ(seen.size(), 1u) << c.verb;
        EXPECT_EQ(seen[0].message, SYS_MSG_ACTIVATE) << c.verb;
        EXPECT_EQ(seen[0].first, c.first) << c.verb;
        EXPECT_EQ(SysWin_GetFocus(), c.focusAfter) << c.verb;
    }
}

TEST_F(WindowTest, CloseReachesTheWindowAndQuitIsQueued)
{
    std::vector<Seen> seen = Run("0 close");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, SYS_MSG_CLOSE);
    EXPECT_EQ(seen[1].message, SYS_MSG_DESTROY);   // the default handling destroys it
    SysWin_PostQuitMessage(5);
    SysMsg msg;
    ASSERT_TRUE(SysWin_PeekMessage(&msg));
    EXPECT_EQ(msg.message, SYS_MSG_QUIT);
    EXPECT_EQ(msg.first, 5u);
}

TEST_F(WindowTest, CursorCountClipAndPosition)
{
    EXPECT_EQ(SysWin_ShowCursor(0), -1);
    EXPECT_EQ(SysWin_ShowCursor(1), 0);
    SysRect clip = {100, 100, 200, 150};
    SysWin_ClipCursor(&clip);
    std::vector<Seen> seen = Run("0 move 500 10");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, Point(199, 100));
    SysWin_ClipCursor(nullptr);
    SysWin_GetClipCursor(&clip);
    EXPECT_EQ(clip.right, 800);
    i32 x = 0, y = 0;
    SysWin_GetCursorPos(&x, &y);
    EXPECT_EQ(x, 199);
    EXPECT_EQ(y, 100);
}
