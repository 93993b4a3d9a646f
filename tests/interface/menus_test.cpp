// The message box, the office and in-game menus, the nation page and the
// office's routing after a mission, on the headless office.
#include <string>
#include <vector>

#include "campaign/mission.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/font.h"
#include "engine/lang.h"
#include "engine/widget.h"
#include "interface/banner.h"
#include "interface/briefing.h"
#include "interface/custom.h"
#include "interface/intermission.h"
#include "interface/menu.h"
#include "interface/msgbox.h"
#include "interface/nationmenu.h"
#include "interface/options.h"
#include "interface/pagebar.h"
#include "interface/training.h"
#include "sea/session.h"
#include "tests/interface/officefixture.h"

namespace {

enum : i32 { BLUE = 2 };

class MenusTest : public OfficeProgram {
protected:
    // The screen centre of item k of a page whose items start at top and
    // step apart (panel coordinates).
    static i32 ItemY(i32 top, i32 step, i32 height, i32 k)
    {
        return top + step * k + height / 2 + PANEL_BOTTOM - OfficePanelHeight;
    }
    static i32 MainItemY(i32 k) { return ItemY(15, 55, 55, k); }
    static i32 PauseItemY(i32 k) { return ItemY(20, 60, 60, k); }
    static constexpr i32 ITEM_X = PANEL_LEFT + 150;

    // The message box's picture, as the box lays out its buttons.
    struct BoxPlaces {
        i32 yesX, noX, buttonY, textX, textY;
    };
    static BoxPlaces Box()
    {
        i32 w = 0, h = 0, depth = 0;
        u16* box = File_LoadPictureWithDepth(Path_InData("PARCHMNT\\WMFOND.TGA"), &w, &h, &depth);
        if (box)
            OurMem_Free(&box, ERR_MEM_FREE);
        i32 x1 = (800 - w) / 2, y1 = (600 - h) / 2, gap = (w - 240) / 3;
        return {x1 + gap + 60, x1 + w - 1 - gap - 60, y1 + h - 60, x1 + w / 2, y1 + 8};
    }
    static std::string At(i32 x, i32 y) { return std::to_string(x) + " " + std::to_string(y); }
    // A click on yes or no, a little to the side of the last one, so that
    // two answers in a row never make a double-click.
    static std::string Answer(bool yes)
    {
        static i32 shift = 0;
        shift = (shift + 1) % 5;
        BoxPlaces box = Box();
        return "click " + At((yes ? box.yesX : box.noX) + 10 * shift - 20, box.buttonY);
    }
    static bool QueuesEmpty()
    {
        return MouseQueue.read == MouseQueue.write && KeyQueue.read == KeyQueue.write;
    }
    static i32 Centre(i32 slot, i32 at, bool vertical)
    {
        return at + (vertical ? Motif_GetHeight(slot) : Motif_GetWidth(slot)) / 2;
    }
};

}   // namespace

// Clicks on the text or beside the box do nothing; a button answers. Keys
// and clicks made while it is up never reach the screen below.
TEST_F(MenusTest, TheMessageBoxAnswersOnlyItsButtonsAndLeavesNothingBehind)
{
    BoxPlaces box = Box();
    struct Case {
        const char* name;
        std::vector<std::string> before;   // script lines before the answer
        bool yes;
        i32 result;
    } cases[] = {
        {"yes", {}, true, 1},
        {"no", {}, false, 2},
        {"text, then yes", {"click " + At(box.textX, box.textY)}, true, 1},
        {"outside, keys, then no", {"click 20 20", "key A down", "key A up", "click 790 590"}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 ms = 100;
        for (const std::string& line : c.before)
            ScriptFromNow(ms += 100, line);
        ScriptFromNow(ms + 200, Answer(c.yes));
        EXPECT_EQ(MsgBox_Show(1, "Really?", "", MSGBOX_YES_NO), c.result);
        EXPECT_TRUE(QueuesEmpty());
        EXPECT_EQ(Motif_GetPixels(MSGBOX_MOTIF), nullptr);
        EXPECT_EQ(WidgetContext.buffer, OfficePanel);   // the office's context back
        EXPECT_EQ(WidgetContext.pitch, OfficePanelWidth);
        for (int i = 0; i < 200; ++i)
            State_PumpMessage();
        Input_EmptyQueue(&KeyQueue);
    }

    // Over the nation page its background motif survives the box.
    MouseAt(ITEM_X, MainItemY(1), MOUSE_LEFT_UP);
    ASSERT_EQ(MenuScreen, NationMenu_Handler);
    ASSERT_NE(Motif_GetPixels(243), nullptr);
    ScriptFromNow(200, "click " + At(box.textX, box.buttonY));   // the one button, centred
    EXPECT_EQ(MsgBox_Show(1, "Sure?", "", MSGBOX_OK), 1);
    EXPECT_NE(Motif_GetPixels(243), nullptr);

    // Outside the office the dashboard's context comes back.
    NationGoingOn = 0;
    NationMenu_Close();
    State_Change(STATE_EMPTY);
    ScriptFromNow(200, "click " + At(box.textX + 20, box.buttonY));   // not a double-click   // the one button, centred
    EXPECT_EQ(MsgBox_Show(1, "Sure?", "", MSGBOX_OK), 1);
    EXPECT_EQ(WidgetContext.buffer, PanelBuffer);
    EXPECT_EQ(WidgetContext.pitch, 192);
    EXPECT_EQ(WidgetContext.font, FontMain);
}

TEST_F(MenusTest, MenuItemsChooseAtReleaseAndConfirmationsAskFirst)
{
    // Pressed on training, released on options: the options page.
    MouseAt(ITEM_X, MainItemY(0), MOUSE_LEFT_DOWN);
    MouseAt(ITEM_X, MainItemY(4), MOUSE_LEFT_UP);
    EXPECT_EQ(MenuScreen, Options_Handler);
    PressKey(SYS_VK_ESCAPE);
    ASSERT_EQ(MenuScreen, Menu_MainHandler);

    // Escape, then No: the menu stays, nothing left in the queues.
    ScriptFromNow(200, Answer(false));
    PressKey(SYS_VK_ESCAPE);
    EXPECT_EQ(MenuScreen, Menu_MainHandler);
    EXPECT_EQ(State_QuitRequested(), 0);
    EXPECT_TRUE(QueuesEmpty());

    // The in-game menu: abandon and restart both ask; No keeps the menu.
    Menu_CloseMain();
    struct Case {
        i32 item;
        bool yes;
        i32 leave, restart, continues;
    } cases[] = {
        {3, false, 0, 0, 1}, {4, false, 0, 0, 1}, {3, true, 1, 0, 0}, {4, true, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item + 1 << (c.yes ? " yes" : " no"));
        LeaveMission = MissionRestart = 0;
        CampaignContinues = 1;
        Menu_OpenPause();
        i32 frames = FrameCount;
        ScriptFromNow(200, Answer(c.yes));
        MouseAt(ITEM_X, PauseItemY(c.item), MOUSE_LEFT_UP);
        EXPECT_EQ(LeaveMission, c.leave);
        EXPECT_EQ(MissionRestart, c.restart);
        EXPECT_EQ(CampaignContinues, c.continues);
        EXPECT_EQ(FrameCount, c.yes ? frames - 1 : frames);   // the menu closed, or still open
        if (!c.yes)
            Menu_ClosePause();
    }
    LeaveMission = MissionRestart = 0;
}

// Validate keeps a training or open mission's number; the campaign starts
// at mission 1. The banner follows the arrows as they dim.
TEST_F(MenusTest, TheNationPageKeepsTheMissionAndItsArrowsTellTheTruth)
{
    Menu_CloseMain();
    struct Case {
        i32 mission, training, kept;
    } cases[] = {{21, 1, 21}, {24, 1, 24}, {31, 0, 31}, {35, 0, 35}, {1, 0, 1}, {7, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        CurrentMission = c.mission;
        TrainingFlag = c.training;
        NationMenu_Open(c.mission >= 31 ? 1 : 2);
        MouseAt(Centre(VALIDATE_LIT, VALIDATE_X, false), Centre(VALIDATE_LIT, VALIDATE_Y, true),
                MOUSE_LEFT_UP);
        ASSERT_EQ(MenuScreen, Briefing_Handler);
        EXPECT_EQ(CurrentMission, c.kept);
        Office_HideBar();
        Briefing_Close();
    }

    // The campaign's nations: "next" lights while it can turn, and once the
    // last is shown the dimmed arrow says nothing.
    CurrentMission = 1;
    TrainingFlag = 0;
    NationMenu_Open(NationNumber);
    ASSERT_GE(OfferedCount, 2);
    i32 nextX = Centre(FORWARD_LIT, PAGEBAR_X, false), nextY = Centre(FORWARD_LIT, FORWARD_Y, true);
    MouseAt(nextX, nextY, MOUSE_MOVED);
    EXPECT_EQ(HelpBanner.message, 2);
    for (i32 i = 1; i < OfferedCount; ++i) {
        EXPECT_EQ(HelpBanner.message, 2) << i;
        MouseAt(nextX, nextY, MOUSE_LEFT_UP);
    }
    ASSERT_EQ(NationShown, OfferedCount - 1);
    EXPECT_EQ(HelpBanner.message, -1);
    EXPECT_FALSE(ScreenShowsMotif(FORWARD_LIT, PAGEBAR_X, FORWARD_Y));

    // A captain's name stops at fourteen characters as it is typed.
    ScriptFromNow(200, "type ABCDEFGHIJKLMNOPQRS");
    ScriptFromNow(400, "key BACKSPACE down");
    ScriptFromNow(420, "key BACKSPACE up");
    ScriptFromNow(600, "key ENTER down");
    ScriptFromNow(620, "key ENTER up");
    MouseAt(240, 482, MOUSE_LEFT_UP);
    EXPECT_STREQ(CaptainName, "ABCDEFGHIJKLM");
    NationMenu_Back();
    EXPECT_EQ(MenuScreen, Menu_MainHandler);
}

// The name takes the characters that share their numbers with Delete, Left
// and Right, while those keys still edit it: the x typed last goes again.
TEST_F(MenusTest, ACaptainsNameTakesEveryTypedCharacterAndTheEditingKeys)
{
    Menu_CloseMain();
    CurrentMission = 1;
    TrainingFlag = 0;
    NationMenu_Open(NationNumber);
    CaptainName[0] = 0;
    ScriptFromNow(200, "type Mr. d'Or 5%x");
    const char* keys[] = {"LEFT", "LEFT", "RIGHT", "DELETE", "ENTER"};
    u32 at = 300;
    for (const char* key : keys) {
        ScriptFromNow(at, std::string("key ") + key + " down");
        ScriptFromNow(at + 20, std::string("key ") + key + " up");
        at += 50;
    }
    MouseAt(240, 482, MOUSE_LEFT_UP);
    EXPECT_STREQ(CaptainName, "Mr. d'Or 5%");
    NationMenu_Back();
}

// After a mission the office opens the next briefing, unless the series
// is over: after the last training (25), open (36) or campaign mission.
TEST_F(MenusTest, AfterAMissionTheOfficeOpensTheNextBriefingOrTheMainMenu)
{
    PlayerNation = BLUE;
    i32 last = LastMissionTable[BLUE - 1];
    struct Case {
        i32 mission;
        bool briefing;
    } cases[] = {{25, false}, {36, false}, {last + 1, false}, {last + 2, true}, {22, true}, {32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        State_Change(STATE_EMPTY);
        CurrentMission = c.mission;
        MissionResult = 1;
        CampaignContinues = 1;
        State_Change(STATE_OFFICE);
        EXPECT_EQ(MenuScreen == Briefing_Handler, c.briefing);
        EXPECT_EQ(MenuScreen == Menu_MainHandler, !c.briefing);
        EXPECT_EQ(MissionResult, 0);
    }
}
