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

// Alt+letter is a game key: a system key-down and no character at all;
// Alt+Enter still makes its control character, as a system one.
TEST_F(WindowTest, AltHeldMakesSystemKeysAndNoTypedCharacter)
{
    std::vector<Seen> seen = Run("0 key ALT down\n0 key A down\n0 key A up\n0 key ENTER down\n"
                                 "0 key ENTER up\n0 key ALT up\n0 key F10 down\n0 key F10 up");
    std::vector<u32> messages;
    for (const Seen& s : seen)
        messages.push_back(s.message);
    EXPECT_EQ(messages, (std::vector<u32>{SYS_MSG_SYSKEYDOWN, SYS_MSG_SYSKEYDOWN, SYS_MSG_SYSKEYUP,
                                          SYS_MSG_SYSKEYDOWN, SYS_MSG_SYSCHAR, SYS_MSG_SYSKEYUP,
                                          SYS_MSG_SYSKEYUP, SYS_MSG_SYSKEYDOWN,
                                          SYS_MSG_SYSKEYUP}));
    EXPECT_EQ(seen[1].first, SYS_VK_A);
    EXPECT_NE(static_cast<u32>(seen[1].second) & SYS_KEYFLAG_ALT, 0u);
    EXPECT_EQ(Characters(seen, SYS_MSG_SYSCHAR), "\r");
    EXPECT_EQ(seen[7].first, SYS_VK_F10);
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

// The key state a screen reads is the queue's: a key whose down is still
// queued reads up, one whose down was taken reads down until its up is.
TEST_F(WindowTest, TheKeyStateFollowsTheKeyMessagesTaken)
{
    SysInput_Key(SYS_VK_SPACE, 1);
    SysInput_Key(SYS_VK_SPACE, 0);
    EXPECT_EQ(SysWin_GetKeyState(SYS_VK_SPACE), 0);
    SysMsg msg;
    for (u32 message : {u32{SYS_MSG_KEYDOWN}, u32{SYS_MSG_KEYUP}}) {
        ASSERT_TRUE(SysWin_PeekMessage(&msg));
        ASSERT_EQ(msg.message, message);
        EXPECT_EQ(SysWin_GetKeyState(SYS_VK_SPACE), message == SYS_MSG_KEYDOWN ? 1 : 0);
    }
}

// Printable characters are what the host's layout typed, converted to the
// game's code page; Alt or Ctrl without AltGr types nothing.
TEST_F(WindowTest, HostTextBecomesCodePageCharacters)
{
    struct Case {
        const char* utf8;
        u32 modifiers;
        const char* chars;
    };
    const Case cases[] = {
        {"\xC3\xA9\xC3\x89", 0, "\xE9\xC9"},                 // e and E acute
        {"@{", SYS_TEXT_ALT | SYS_TEXT_ALTGR, "@{"},            // AltGr as right Alt
        {"\xE2\x82\xAC", SYS_TEXT_ALT | SYS_TEXT_CTRL | SYS_TEXT_ALTGR, "\x80"},  // euro
        {"a", SYS_TEXT_ALT, ""},
        {"1", SYS_TEXT_CTRL, ""},
        {"x\xE2\x98\x83y", 0, "xy"},                          // no 8-bit form
        {"\x7F\xC2\x81\xC2\xA0", 0, "\xA0"},                  // controls dropped
    };
    for (const Case& c : cases) {
        SysInput_Text(c.utf8, c.modifiers);
        EXPECT_EQ(Characters(Run("")), c.chars) << c.utf8;
    }
}

// Where the desktop ignores Alt+Tab, the game (which deactivates on it)
// gets its activation with the next input; a host focus change cancels it.
TEST_F(WindowTest, UnansweredAltTabIsAnsweredByTheNextInput)
{
    const char* altTab = "0 key ALT down\n0 key TAB down\n0 key TAB up\n0 key ALT up\n";
    auto messagesOf = [](const std::vector<Seen>& seen) {
        std::vector<u32> messages;
        for (const Seen& s : seen)
            messages.push_back(s.message);
        return messages;
    };
    const std::vector<u32> keys = {SYS_MSG_SYSKEYDOWN, SYS_MSG_SYSKEYDOWN, SYS_MSG_SYSCHAR,
                                   SYS_MSG_SYSKEYUP, SYS_MSG_SYSKEYUP};
    std::vector<Seen> seen = Run((std::string(altTab) + "10 move 5 5\n20 move 6 6").c_str());
    std::vector<u32> expected = keys;
    expected.insert(expected.end(), {SYS_MSG_ACTIVATE, SYS_MSG_MOUSEMOVE, SYS_MSG_MOUSEMOVE});
    EXPECT_EQ(messagesOf(seen), expected);
    ASSERT_EQ(seen.size(), expected.size());
    EXPECT_EQ(seen[5].first, SYS_ACTIVATE_ACTIVE);

    seen = Run((std::string(altTab) + "10 focus-lost\n20 focus-gained\n30 move 7 7").c_str());
    expected = keys;
    expected.insert(expected.end(), {SYS_MSG_ACTIVATE, SYS_MSG_KILLFOCUS, SYS_MSG_ACTIVATE,
                                     SYS_MSG_MOUSEMOVE});
    EXPECT_EQ(messagesOf(seen), expected);
}

namespace {

std::vector<int> HostCursorCalls;

void RecordCursorVisible(int visible)
{
    HostCursorCalls.push_back(visible);
}

}  // namespace

// The presenters hide and show around every copy: only the count's state at
// each peek reaches the host, so the pointer does not flicker.
TEST_F(WindowTest, HostCursorFollowsTheCountOncePerPeek)
{
    SysBackend recording = SysBackendHeadless;
    recording.setCursorVisible = RecordCursorVisible;
    SysBackend_Select(&recording);
    HostCursorCalls.clear();
    SysMsg msg;
    for (int i = 0; i < 300; ++i) {
        SysWin_ShowCursor(0);
        SysWin_ShowCursor(1);
    }
    SysWin_PeekMessage(&msg);
    EXPECT_EQ(HostCursorCalls, std::vector<int>{});
    SysWin_ShowCursor(0);
    SysWin_ShowCursor(0);
    EXPECT_EQ(HostCursorCalls, std::vector<int>{});
    SysWin_PeekMessage(&msg);
    SysWin_PeekMessage(&msg);
    SysWin_ShowCursor(1);
    SysWin_PeekMessage(&msg);
    SysWin_ShowCursor(1);
    SysWin_PeekMessage(&msg);
    EXPECT_EQ(HostCursorCalls, (std::vector<int>{0, 1}));
    SysBackend_Select(&SysBackendHeadless);
}

// Moves queued one after another become one, at the latest position;
// a button or a key between them keeps its place and both moves around it.
TEST_F(WindowTest, QueuedMovesMergeButNeverAcrossAnotherMessage)
{
    std::vector<Seen> seen = Run("5 move 10 10\n5 move 20 20\n5 ldown\n5 move 30 30\n"
                                 "5 move 40 40\n5 key LEFT down\n5 move 50 50\n5 lup\n");
    std::vector<u32> kinds;
    for (const Seen& s : seen)
        kinds.push_back(s.message);
    EXPECT_EQ(kinds, (std::vector<u32>{SYS_MSG_MOUSEMOVE, SYS_MSG_LBUTTONDOWN, SYS_MSG_MOUSEMOVE,
                                       SYS_MSG_KEYDOWN, SYS_MSG_MOUSEMOVE, SYS_MSG_LBUTTONUP}));
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].second, Point(20, 20));
    EXPECT_EQ(seen[2].second, Point(40, 40));
    EXPECT_EQ(seen[2].first & 1u, 1u);   // the left button held at the move
    EXPECT_EQ(seen[4].second, Point(50, 50));
}

// A run that never moves the mouse must not find it in a corner.
TEST(HeadlessPointer, StartsInsideTheViewAndTheWindowHearsOfIt)
{
    ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
    SysWindowClass windowClass = {};
    windowClass.procedure = RecordingProc;
    windowClass.name = "Pointer";
    ASSERT_TRUE(SysWin_RegisterClass(&windowClass));
    SeenMessages.clear();
    SysWin_Show(SysWin_Create("Pointer", "Pointer", SYS_WINDOW_POPUP), 1);
    i32 x = 0, y = 0;
    SysWin_GetCursorPos(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    bool heard = false;
    for (const Seen& s : SeenMessages)
        heard = heard || (s.message == SYS_MSG_MOUSEMOVE && s.second == Point(400, 300));
    EXPECT_TRUE(heard);
    SysRun_StopHeadless();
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
