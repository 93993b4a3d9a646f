// The briefing on the headless office: its page bar, validate, RETURN.
#include "campaign/mission.h"
#include "engine/lang.h"
#include "engine/widget.h"
#include "interface/book.h"
#include "interface/briefing.h"
#include "interface/intermission.h"
#include "interface/menu.h"
#include "interface/nationmenu.h"
#include "interface/pagebar.h"
#include "tests/interface/officefixture.h"

namespace {

enum : i32 { BLUE = 2, CAMPAIGN_X = 254, CAMPAIGN_Y = 273 };

i32 MissionEntered = 0;
void RecordMissionEnter()
{
    ++MissionEntered;
}

struct Spot {
    i32 x, y;
};
Spot Centre(i32 slot, i32 x, i32 y)
{
    return {x + Motif_GetWidth(slot) / 2, y + Motif_GetHeight(slot) / 2};
}

}   // namespace

class BriefingTest : public OfficeProgram {
protected:
    void SetUp() override
    {
        OfficeProgram::SetUp();
        MissionEntered = 0;
        StateTable[STATE_MISSION] = {RecordMissionEnter, nullptr, nullptr};
        CampaignContinues = 0;
    }
    // The office main menu's campaign, then validate on the first nation.
    void CampaignToBriefing()
    {
        MouseAt(CAMPAIGN_X, CAMPAIGN_Y, MOUSE_LEFT_UP);
        ASSERT_EQ(MenuScreen, NationMenu_Handler);
        Spot validate = Centre(VALIDATE_LIT, VALIDATE_X, VALIDATE_Y);
        MouseAt(validate.x, validate.y, MOUSE_LEFT_UP);
        ASSERT_EQ(MenuScreen, Briefing_Handler);
    }
    void OpenAfterMission(i32 mission, i32 result)
    {
        CurrentMission = mission;
        PlayerNation = BLUE;
        CampaignContinues = 1;
        MissionResult = result;
        Menu_CloseMain();
        Briefing_Open();
        ASSERT_EQ(MenuScreen, Briefing_Handler);
    }
    static bool BackDimmed() { return ScreenShowsMotif(BACK_DIM, PAGEBAR_X, PAGEBAR_Y); }
    static bool ForwardDimmed() { return ScreenShowsMotif(FORWARD_DIM, PAGEBAR_X, FORWARD_Y); }
    void Validate()
    {
        Spot validate = Centre(VALIDATE_LIT, VALIDATE_X, VALIDATE_Y);
        MouseAt(validate.x, validate.y, MOUSE_LEFT_UP);
        EXPECT_EQ(MissionEntered, 1);
        EXPECT_EQ(State_GetCurrent(), STATE_MISSION);
        EXPECT_EQ(GameRunning, 1);
    }
};

TEST_F(BriefingTest, PagesTurnBetweenDimmedEndsAndValidateStartsTheMission)
{
    CampaignToBriefing();
    EXPECT_EQ(PlayerNation, BLUE);
    EXPECT_EQ(CurrentMission, 1);
    EXPECT_EQ(OfficeBookPage, 1);
    ASSERT_EQ(OfficeBookPageCount, 5);
    EXPECT_TRUE(BackDimmed());
    EXPECT_FALSE(ForwardDimmed());
    // The dimmed back arrow does not light; the forward one does.
    Spot back = Centre(BACK_LIT, PAGEBAR_X, PAGEBAR_Y);
    Spot forward = Centre(FORWARD_LIT, PAGEBAR_X, FORWARD_Y);
    MouseAt(back.x, back.y, MOUSE_MOVED);
    EXPECT_FALSE(ScreenShowsMotif(BACK_LIT, PAGEBAR_X, PAGEBAR_Y));
    MouseAt(back.x, back.y, MOUSE_LEFT_UP);
    EXPECT_EQ(OfficeBookPage, 1);
    MouseAt(forward.x, forward.y, MOUSE_MOVED);
    EXPECT_TRUE(ScreenShowsMotif(FORWARD_LIT, PAGEBAR_X, FORWARD_Y));

    for (i32 page = 2; page <= 5; ++page) {
        MouseAt(forward.x, forward.y, MOUSE_LEFT_UP);
        EXPECT_EQ(OfficeBookPage, page);
        EXPECT_EQ(BackDimmed(), false) << page;
        EXPECT_EQ(ForwardDimmed(), page == 5) << page;
    }
    MouseAt(forward.x, forward.y, MOUSE_LEFT_UP);
    EXPECT_EQ(OfficeBookPage, 5);
    MouseAt(back.x, back.y, MOUSE_LEFT_UP);
    EXPECT_EQ(OfficeBookPage, 4);
    Validate();
    EXPECT_TRUE(TestKit_Boxes().empty());
}

TEST_F(BriefingTest, OnePageOrNoneDimsBothArrowsAndValidateStillWorks)
{
    struct Case {
        i32 mission;
        i32 pages;
        size_t reports;   // the reader's, for a text that is not there
    } cases[] = {{13, 1, 0}, {99, 0, 1}};   // past the campaign: a one-page note
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        size_t before = TestKit_Boxes().size();
        OpenAfterMission(c.mission, 2);
        EXPECT_EQ(OfficeBookPageCount, c.pages);
        EXPECT_TRUE(BackDimmed());
        EXPECT_TRUE(ForwardDimmed());
        EXPECT_EQ(TestKit_Boxes().size(), before + c.reports);
        MissionEntered = 0;
        Validate();
        // Back to the office for the next case.
        State_Change(STATE_OFFICE);
        GameRunning = 0;
    }
}

TEST_F(BriefingTest, ReturnLeadsToTheNationPageOrAsksBeforeTheMainMenu)
{
    // A campaign start: RETURN goes back to the nation choice.
    CampaignToBriefing();
    EXPECT_NE(Widget_ButtonAt(RETURN_X + 5, RETURN_Y + 5), 0);
    PressKey(SYS_VK_ESCAPE);
    EXPECT_EQ(MenuScreen, NationMenu_Handler);
    NationMenu_Back();
    ASSERT_EQ(MenuScreen, Menu_MainHandler);

    // After a won mission: no RETURN, Escape does nothing.
    OpenAfterMission(3, 1);
    EXPECT_EQ(MissionResult, 0);
    EXPECT_EQ(Widget_ButtonAt(RETURN_X + 5, RETURN_Y + 5), 0);
    PressKey(SYS_VK_ESCAPE);
    EXPECT_EQ(MenuScreen, Briefing_Handler);
    Briefing_Close();

    // After a lost one: Escape asks; no stays, yes goes to the main menu.
    OpenAfterMission(3, 2);
    EXPECT_NE(Widget_ButtonAt(RETURN_X + 5, RETURN_Y + 5), 0);
    i32 w = 0, h = 0, depth = 0;
    u16* box = File_LoadPictureWithDepth(Path_InData("PARCHMNT\\WMFOND.TGA"), &w, &h, &depth);
    ASSERT_NE(box, nullptr);
    OurMem_Free(&box, ERR_MEM_FREE);
    i32 x1 = (800 - w) / 2, y1 = (600 - h) / 2, gap = (w - 240) / 3;
    i32 buttonY = y1 + h - 60;
    ScriptFromNow(200, "click " + std::to_string(x1 + w - 1 - gap - 60) + " " + std::to_string(buttonY));
    PressKey(SYS_VK_ESCAPE);
    EXPECT_EQ(MenuScreen, Briefing_Handler);
    ScriptFromNow(200, "click " + std::to_string(x1 + gap + 60) + " " + std::to_string(buttonY));
    PressKey(SYS_VK_ESCAPE);
    EXPECT_EQ(MenuScreen, Menu_MainHandler);
    EXPECT_EQ(NationGoingOn, 0);
    EXPECT_EQ(OfficeBook, nullptr);
}

// RETURN is on the screen from the start, and a repaint after Alt+Tab
// brings back the page's bar and RETURN with the desk.
TEST_F(BriefingTest, ReturnIsShownAndARepaintKeepsTheBarAndReturn)
{
    CampaignToBriefing();
    EXPECT_TRUE(ScreenShowsMotif(239, RETURN_X, RETURN_Y));
    Office_GreyScreen();
    ASSERT_FALSE(BackDimmed());
    Office_Repaint();
    EXPECT_TRUE(BackDimmed());
    EXPECT_TRUE(ScreenShowsMotif(239, RETURN_X, RETURN_Y));

    // The nation page too; once the bar is hidden a repaint leaves it so.
    PressKey(SYS_VK_ESCAPE);
    ASSERT_EQ(MenuScreen, NationMenu_Handler);
    Office_GreyScreen();
    Office_Repaint();
    EXPECT_TRUE(BackDimmed());
    EXPECT_TRUE(ScreenShowsMotif(239, RETURN_X, RETURN_Y));
    NationMenu_Back();
    Office_Repaint();
    EXPECT_FALSE(BackDimmed());
    EXPECT_FALSE(ScreenShowsMotif(239, RETURN_X, RETURN_Y));
}
