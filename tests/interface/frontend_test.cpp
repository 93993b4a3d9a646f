/*
 * Exercises the front end's screens on the headless backend. FrontEndDisplay opens only the window
 * and configuration, for the panel slide, the timed waits and the main menu's keys.
 * FrontEndProgram copies the generated data set into a fresh directory and starts the whole
 * program, for the office and the result screen. Tests without a fixture check pure functions: row
 * speeds, colour conversions, the route after a mission and the nations offered for a custom
 * mission. Timing is checked against the headless clock and the sleep total it reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app.h"
#include "game/app.h"
#include "engine/config.h"
#include "engine/input.h"
#include "engine/state.h"
#include "interface/custom.h"
#include "interface/intermission.h"
#include "interface/mainmenu.h"
#include "interface/office.h"
#include "interface/slide.h"
#include "platform/backend.h"
#include "platform/sysclock.h"
#include "tests/support/testkit.h"

// The headless display open, nothing else of the program.
class FrontEndDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        // A directory named after the test, so each test starts without another's files.
        root = TestKit_FreshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        TestKit_StartHeadless(root);
        App_SetDefaults();
        Config_Init();
        // SetUp stops the test if no window opens.
        ASSERT_EQ(App_CreateWindow(1, 1), 1);
        State_Start(STATE_EMPTY);
    }
    void TearDown() override
    {
        // Freed before the window closes; the window is closed only if SetUp got as far as opening
        // it.
        Slide_Free();
        if (MainWindow)
            App_CloseWindow();
        Config_Free();
        SysRun_StopHeadless();
    }
    std::string root;
};

TEST(Slide, RowSpeedsBendTheEdge)
{
    EXPECT_EQ(Slide_RowSpeed(0), 1024);
    // Row 0 runs at 1024 and row 363, the last of the 364-row panel used below, at 1057.
    EXPECT_EQ(Slide_RowSpeed(363), 1057);
}

// A 15-bit pattern that differs between neighbouring pixels and between seeds: seed 1 gives 1, 32,
// 63 and so on. A panel drawn from the wrong source or at the wrong offset therefore shows up.
static std::vector<u16> Pattern(int w, int h, int seed)
{
    std::vector<u16> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<u16>((i * 31 + seed) & 0x7FFF);
    return pixels;
}

// Panel row y is compared with screen row PANEL_BOTTOM - h + y from column PANEL_LEFT, so the last
// row lands just above PANEL_BOTTOM. Mismatches are counted so a failure reports once.
static void ExpectPanelOnScreen(const std::vector<u16>& panel, int w, int h)
{
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += TestKit_ScreenPixel(PANEL_LEFT + x, PANEL_BOTTOM - h + y) != panel[size_t(y) * w + x];
    EXPECT_EQ(wrong, 0);
}

TEST_F(FrontEndDisplay, SlideTakesEightySixStepsAndEndsOnThePanel)
{
    const int w = 344, h = 364;
    std::vector<u16> panel = Pattern(w, h, 1), edge = Pattern(w, h, 7);
    // The speed table and start positions are built for this size before either slide.
    Slide_BuildSpeedTable(w, h);
    Slide_InitPositions(w, h);
    for (auto slide : {Slide_In, Slide_Out}) {
        u32 start = SysClock_Now();
        slide(panel.data(), edge.data(), w, h);
        u32 elapsed = SysClock_Now() - start;
        // Each slide takes 86 steps of SLIDE_STEP_MS on the clock, within 5 ms. It leaves the
        // panel, not the edge picture, on screen.
        EXPECT_NEAR(elapsed, 86.0 * static_cast<double>(SLIDE_STEP_MS), 5.0);
        ExpectPanelOnScreen(panel, w, h);
    }
    // Without sliding the panel shows at once.
    PanelSliding = 0;
    std::vector<u16> other = Pattern(w, h, 3);
    u32 start = SysClock_Now();
    Slide_In(other.data(), edge.data(), w, h);
    EXPECT_LT(SysClock_Now() - start, SLIDE_STEP_MS);
    ExpectPanelOnScreen(other, w, h);
}

// The front end's waits sleep until just before their deadline, then read
// the clock up to it.
TEST_F(FrontEndDisplay, TheSlideStepAndTheOfficeWaitSleepAllButTheirLastMilliseconds)
{
    // lastStep is set to now so the first wait counts a whole step from here.
    SlideTables.lastStep = SysClock_Now();
    u32 start = SlideTables.lastStep;
    u64 slept = SysHeadless_SleptMs();
    for (int i = 0; i < 10; ++i)
        Slide_WaitStep();
    EXPECT_EQ(SlideTables.lastStep - start, 10 * SLIDE_STEP_MS);
    // Each of the ten waits sleeps all but 2 ms of its step, and lastStep advances by exactly one
    // step each time.
    EXPECT_EQ(SysHeadless_SleptMs() - slept, 10 * (SLIDE_STEP_MS - 2));

    slept = SysHeadless_SleptMs();
    start = SysClock_Now();
    Office_Wait(250);
    // Its own first reading, the 250 ms and this reading.
    EXPECT_EQ(SysClock_Now() - start, 252u);
    // 250 - 2 = 248 ms slept; the rest went to clock readings.
    EXPECT_EQ(SysHeadless_SleptMs() - slept, 248u);
}

TEST(OfficeEffects, GreySepiaAndFiveSixFive)
{
    struct Case {
        u16 in, grey;
    } greys[] = {{0x7FFF, 29}, {0x7C00, 7}, {0x03E0, 15}};
    for (const Case& c : greys)
        EXPECT_EQ(Office_GreyPixel(c.in), (c.grey << 10) | (c.grey << 5) | c.grey) << c.in;
    u16 sepia[2] = {0, 0x7FFF};
    // Both pixels are converted in place, with their count passed.
    Office_SepiaPicture(sepia, 2);
    EXPECT_EQ(sepia[0], 0x4E0D);
    EXPECT_EQ(sepia[1], 0x7FFC);
    // Green's low bit must not reach blue.
    u16 green[2] = {0x07E0, 0xF81F};
    Office_Convert565To555(green, 2);
    EXPECT_EQ(green[0], 0x03E0);
    EXPECT_EQ(green[1], 0x7C1F);
}

// Each row gives mission, result and last mission with the expected route. A lost mission 3
// (result 2) leads back to 3 with continues -1, a won one leads to 4, and mission 33 skips to 36.
TEST(ResultRoute, NextMissionAndWhatTheScreenShows)
{
    struct Case {
        int mission, result, last;
        int next, continues, page, fade, extro;
        const char* picture;
    } cases[] = {
        {3, 2, 12, 3, -1, 0, 0, 0, "ECRANS\\Perdu.TGA"},
        {3, 1, 12, 4, 1, 0, 0, 0, "ECRANS\\Gagne.TGA"},
        {12, 1, 12, 13, 0, 0, 1, 1, "ECRANS\\Gagne.TGA"},
        {1, 1, 1, 2, 0, 0, 1, 1, "ECRANS\\Gagne.TGA"},
        {21, 1, 1, 22, 1, 1, 0, 0, "ECRANS\\Explor.TGA"},
        {24, 1, 1, 25, 0, 4, 0, 0, "ECRANS\\VESPAROE.TGA"},
        {24, 1, 24, 25, 0, 4, 0, 0, "ECRANS\\VESPAROE.TGA"},
        {33, 1, 1, 36, 0, 0, 0, 0, "ECRANS\\Gagne.TGA"},
        {20, 1, 20, 21, 0, 0, 1, 1, "ECRANS\\Gagne.TGA"},
    };
    for (const Case& c : cases) {
        ResultRoute route = Intermission_Route(c.mission, c.result, c.last);
        EXPECT_EQ(route.nextMission, c.next) << c.mission;
        EXPECT_EQ(route.campaignContinues, c.continues) << c.mission;
        EXPECT_EQ(route.tutorialPage, c.page) << c.mission;
        EXPECT_EQ(route.fadeMusic, c.fade) << c.mission;
        EXPECT_EQ(route.extro, c.extro) << c.mission;
        EXPECT_STREQ(route.picture, c.picture) << c.mission;
    }
}

TEST(CustomMissions, NationsOfferedByMissionNumber)
{
    // Entries 0, 1 and 4 of the custom missions get a name and five nation bytes for the cases to
    // draw on.
    CustomMissions[0] = {"A", {0, 0, 3, 0, 0}};
    CustomMissions[4] = {"E", {0, 2, 0, 0, 0}};
    CustomMissions[1] = {"B", {1, 2, 3, 4, 5}};
    NationNumber = 4;
    struct Case {
        int mission, nationNumber;
        std::vector<u8> offered;
    } cases[] = {
        {-1, 4, {2, 1, 4, 5}}, {1, 2, {2, 1}},   {20, 9, {2, 1, 4, 5}}, {5, 0, {2}},
        {21, 4, {2, 1}},       {31, 4, {3}},     {35, 4, {2}},          {40, 4, {3}},
        {44, 4, {2}},          {41, 4, {1, 2, 3, 4, 5}},
        {25, 4, {1, 2, 3, 4, 5}},   // other numbers keep the list as it was
    };
    // The cases run in order: mission 25 expects the list that the case before it, mission 41,
    // left behind.
    for (const Case& c : cases) {
        // NationNumber changes per case; e.g. 0 with mission 5 offers only nation 2.
        NationNumber = c.nationNumber;
        Custom_NationOptions(c.mission);
        EXPECT_EQ(std::vector<u8>(OfferedNations, OfferedNations + OfferedCount), c.offered)
            << c.mission;
    }
}

TEST_F(FrontEndDisplay, MainMenuKeysAndTheHiddenSequence)
{
    // Feeds each character of a string as one key.
    auto type = [](const char* keys) {
        for (const char* k = keys; *k; ++k)
            MainMenu_Key(static_cast<u8>(*k));
    };
    MainMenu = {};
    // Left at item 0 stays at 0, and five rights stop at 3, so the highlight clamps rather than
    // wrapping.
    MainMenu_Key(SYS_VK_LEFT);
    EXPECT_EQ(MainMenu.highlighted, 0);
    for (int i = 0; i < 5; ++i)
        MainMenu_Key(SYS_VK_RIGHT);
    EXPECT_EQ(MainMenu.highlighted, 3);
    struct Shortcut {
        char key;
        int item;
    } shortcuts[] = {{'I', 0}, {'n', 1}, {'O', 2}, {'f', 3}};
    for (const Shortcut& s : shortcuts) {
        MainMenu_Key(static_cast<u8>(s.key));
        EXPECT_EQ(MainMenu.highlighted, s.item) << s.key;
    }
    struct Sequence {
        const char* keys;
        int boxes;
    } sequences[] = {{"MIRTAX", 1}, {"MMIRTAX", 1}, {"MIRTXA", 0}, {"mirtax", 1}, {"MIRTAXX", 2}};
    for (const Sequence& s : sequences) {
        // The sequence progress is reset before each run.
        MainMenu.sequence = 0;
        int before = static_cast<int>(TestKit_Boxes().size());
        type(s.keys);
        EXPECT_EQ(static_cast<int>(TestKit_Boxes().size()) - before, s.boxes) << s.keys;
    }
    EXPECT_EQ(TestKit_Boxes().back().substr(0, 8), "CREDITS|");
    // The I of the sequence still moves the highlight.
    MainMenu.sequence = 1;
    MainMenu.highlighted = 3;
    MainMenu_Key('I');
    EXPECT_EQ(MainMenu.sequence, 2);
    EXPECT_EQ(MainMenu.highlighted, 0);
}

#include <filesystem>

#include "engine/ourmem.h"
#include "interface/menu.h"

// The whole program started on the generated data set.
class FrontEndProgram : public testing::Test {
protected:
    void SetUp() override
    {
        std::string root = TestKit_FreshTestDir("frontend_program");
        // The data set is copied so the program runs and writes in its own directory.
        std::filesystem::copy(ZZ_GAME_DIR, root, std::filesystem::copy_options::recursive);
        TestKit_StartHeadless(root);
        App_SetDefaults();
        // Sliding off keeps the panel slides out of the timing.
        PanelSliding = 0;
        ASSERT_EQ(App_Init(1, 1), 1);
        State_Start(STATE_EMPTY);
    }
    void TearDown() override
    {
        App_Shutdown();
        SysRun_StopHeadless();
    }
};

TEST_F(FrontEndProgram, OfficeEnteredPlainAndNestedFreesWhatItTook)
{
    // Every enter, run and leave, plain or from a running game, must end with as many live blocks
    // as before; the menu handler shows which way it entered.
    i32 live = OurMem_LiveBlocks();
    for (i32 fromGame : {0, 1, 0}) {
        GameRunning = fromGame;
        Office_Enter();
        EXPECT_EQ(MenuScreen, fromGame ? Menu_PauseHandler : Menu_MainHandler);
        Office_Run();
        Office_Leave();
        EXPECT_EQ(OurMem_LiveBlocks(), live) << fromGame;
    }
    // Reset so later tests do not see a running game; no message box may have opened throughout.
    GameRunning = 0;
    EXPECT_TRUE(TestKit_Boxes().empty());
}

#include <cstdlib>
#include <cstring>
#include <string>

#include "campaign/mission.h"
#include "platform/sysrun.h"

// While the result screen loads its picture nothing pumps, and a real
// window queues what the player does meanwhile: a click, a Space held down
// and repeating, a button pressed and still held. None of them ends the
// screen; a press made once it is up does, at its release.
TEST_F(FrontEndProgram, TheResultScreenWaitsForAPressMadeOnceItIsUpAndForItsRelease)
{
    struct Case {
        const char* what;
        void (*queuedBefore)();
        const char* script;   // ms from the screen's start
        // Milliseconds after the start at which the screen should end.
        u32 endsAt;
    } cases[] = {
        {"a click",
         [] {
             SysInput_MouseButton(SYS_BUTTON_LEFT, 1);
             SysInput_MouseButton(SYS_BUTTON_LEFT, 0);
         },
         "600 ldown\n700 lup\n", 700},
        {"Space held and repeating",
         [] {
             SysInput_Key(SYS_VK_SPACE, 1);
             SysInput_Text(" ", 0);
         },
         "100 key SPACE down\n200 key SPACE up\n300 key SPACE down\n400 key SPACE up\n", 400},
        {"a button still held", [] { SysInput_MouseButton(SYS_BUTTON_LEFT, 1); },
         "200 lup\n600 ldown\n700 lup\n", 700},
        {"a click, then Space pressed once the screen is up",
         [] {
             SysInput_MouseButton(SYS_BUTTON_LEFT, 1);
             SysInput_MouseButton(SYS_BUTTON_LEFT, 0);
         },
         "300 key SPACE down\n350 key SPACE up\n", 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mission 3 lost, so the route keeps mission 3, as the last check expects.
        CurrentMission = 3;
        MissionResult = 2;
        const u32 start = SysClock_Now();
        std::string script;
        // Rewrites each line's offset as an absolute clock time, keeping the rest of the line from
        // its space. With start 5000, "600 ldown" becomes "5600 ldown". Every line must end in a
        // newline and hold a space.
        for (const char* line = c.script; *line;) {
            const char* end = std::strchr(line, '\n');
            script += std::to_string(start + std::strtoul(line, nullptr, 10)) +
                      std::string(std::strchr(line, ' '), end) + "\n";
            line = end + 1;
        }
        ASSERT_EQ(SysRun_AddScript(script.c_str()), 1);
        // Queued before the screen runs, as a window would queue them while the picture loads.
        c.queuedBefore();
        Intermission_ResultRun();
        const u32 ended = SysClock_Now() - start;
        // The screen ends at endsAt or within 50 ms after it.
        EXPECT_GE(ended, c.endsAt);
        EXPECT_LT(ended, c.endsAt + 50);
        EXPECT_EQ(CurrentMission, 3) << "a lost mission is offered again";
    }
}
