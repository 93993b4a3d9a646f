/*
 * Feeds the application's command-line parser a table of switch strings on a fresh headless start,
 * checking the message boxes it raises, their order and the global flags it leaves set. Every case
 * resets the defaults before and after parsing, so no switch carries into the next case or test. A
 * second test parses one combined line and checks each box's style.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/app.h"
#include "sea/session.h"
#include "sea/view.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"

struct SwitchCase {
    const char* commandLine;
    // The flag check runs after parsing, against the globals as the parser left them.
    std::vector<std::string> boxes;   // "title|text", in order
    std::function<bool()> flagsHold;
};

static std::string CreditsTitleOnly()
{
    const char* title = nullptr;
    const char* text = nullptr;
    u32 style = 0;
    SysWin_BoxAt(0, &title, &text, &style);
    // Box 0 with no title gives an empty string.
    return title ? title : "";
}

TEST(CommandLine, SwitchTable)
{
    const SwitchCase cases[] = {
        {"", {}, [] { return MapInMissionDir == 1 && !NetworkLaunch && !SilentErrors; }},
        {"/", {"WARNING!|INVALID PARAMETER: /"}, [] { return true; }},
        {"/r", {"WARNING!|INVALID PARAMETER: /r"}, [] { return NetworkLaunch == 0; }},
        {"/i", {}, [] { return MapInMissionDir == 0; }},
        {"x /I", {}, [] { return MapInMissionDir == 0; }},
        {"/RX",
         {"Test arg|Reseau received", "Network Zizezedo|ERROR bad network initialisation"},
         [] { return NetworkLaunch == 0; }},
        {"/R", {"Test arg|Reseau received", "Network Zizezedo|ERROR bad network initialisation"},
         [] { return NetworkLaunch == 0; }},
        {"/RB /E", {"Test arg|Reseau received"},
         [] { return NetworkLaunch == 1 && SilentErrors == 1; }},
        {"/M/V", {"CHEAT|OLDMAP OFF - VISIBILITY ON", "CHEAT|OLDMAP OFF"},
         [] { return DisplaySwitches.oldMap == 0 && DisplaySwitches.fogOfWar == 0; }},
        {"/V", {"CHEAT|OLDMAP OFF"},
         [] { return DisplaySwitches.oldMap == 0 && DisplaySwitches.fogOfWar == 1; }},
        {"/6/7/B/D/P/S", {},
         [] {
             return DevFrameSkipAllowed && DevConsoleAllowed && AutoResolveAllowed && FollowMode &&
                    PanelSliding == 0;
         }},
        {"/!9", {"GAMECHEAT|OK, U WANNA CHEAT!"}, [] { return true; }},
        {"//E", {"WARNING!|INVALID PARAMETER: //"}, [] { return SilentErrors == 1; }},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        TestKit_StartHeadless(TestKit_FreshTestDir("cmdline"));
        App_SetDefaults();
        App_ParseCommandLine(c.commandLine);
        EXPECT_EQ(TestKit_Boxes(), c.boxes);
        EXPECT_TRUE(c.flagsHold());
        App_SetDefaults();   // leave no switch behind for later tests
        SysRun_StopHeadless();
    }
}

TEST(CommandLine, BoxStyles)
{
    TestKit_StartHeadless(TestKit_FreshTestDir("cmdline"));
    App_SetDefaults();
    // Five switches give five boxes, in the order of the expected styles: credits, old map,
    // network received and its failure, then the invalid /q.
    App_ParseCommandLine("/C/M/RZ/q");
    ASSERT_EQ(SysWin_BoxCount(), 5);
    EXPECT_EQ(CreditsTitleOnly(), "CREDITS");
    const u32 expected[] = {
        SYS_MB_ICONINFORMATION | SYS_MB_SYSTEMMODAL,   // credits
        SYS_MB_SYSTEMMODAL,                            // old map off
        SYS_MB_ICONINFORMATION | SYS_MB_SYSTEMMODAL,   // network received
        SYS_MB_OK,                                     // bad network initialisation
        SYS_MB_ICONINFORMATION | SYS_MB_SYSTEMMODAL,   // invalid parameter
    };
    for (int i = 0; i < 5; ++i) {
        const char* title = nullptr;
        const char* text = nullptr;
        u32 style = 0;
        SysWin_BoxAt(i, &title, &text, &style);
        EXPECT_EQ(style, expected[i]) << "box " << i;
    }
    App_SetDefaults();
    SysRun_StopHeadless();
}
