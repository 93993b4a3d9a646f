// The sea game as state 10, brought up in-process the way the mission start
// does it, on the generated data set and a small map of open sea.
#include <gtest/gtest.h>

#include "engine/draw.h"

#include <filesystem>
#include <string>
#include <vector>

#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "campaign/savecheck.h"
#include "engine/app.h"
#include "game/app.h"
#include "engine/blit.h"
#include "engine/layer.h"
#include "engine/ourmem.h"
#include "engine/view.h"
#include "interface/office.h"
#include "engine/pal.h"
#include "engine/ssliste.h"
#include "engine/state.h"
#include "platform/sysclock.h"
#include "platform/sysdisplay.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/fow.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/view.h"
#include "sea/wind.h"
#include "sea/world.h"
#include "tests/support/testkit.h"

namespace {

class SeaGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = TestKit_FreshDir(std::string("SeaGame_") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::copy(ZZ_GAME_DIR, root, std::filesystem::copy_options::recursive);
        TestKit_StartHeadless(root);
        App_SetDefaults();
        ASSERT_EQ(App_Init(1, 1), 1);
        State_Start(STATE_EMPTY);
        Layer_CreateAll();
        SsListe_Create();
        Pal_LoadAll();
        MakeOpenSea(64, 64);
        Boattab_Init();
        FrameCounter = 0;
        Session_ResetGameOver();
        GameOverSwitch = 0;
        LoadSlot = -1;
        Wind_Reset();
        Wind_Setup(4, 200);
    }

    void TearDown() override
    {
        if (State_GetCurrent() == STATE_SEA)
            State_Change(STATE_EMPTY);
        Boattab_DeleteAll();
        PlayerNation = savedPlayer;
        MapGrid = nullptr;
        MapRowTable = nullptr;
        VisibilityMap = nullptr;
        OldMapCells = nullptr;
        MapWidth = MapHeight = 0;
        Pal_FreeAll();
        SsListe_Free();
        Layer_FreeAll();
        GameOverSwitch = 1;
        FramePacing = {FRAME_PERIOD_MS, PACE_PERCENT_START, 0};
        App_Shutdown();
        SysRun_StopHeadless();
    }

    void MakeOpenSea(i32 width, i32 height)
    {
        MapWidth = width;
        MapHeight = height;
        grid.assign(width * height, 0x100);   // open sea
        visibility.assign(width * height, 0);
        old.assign(width * height, 0);
        rows.resize(height);
        for (i32 y = 0; y < height; ++y)
            rows[y] = y * width;
        MapGrid = grid.data();
        MapRowTable = rows.data();
        VisibilityMap = visibility.data();
        OldMapCells = old.data();
    }

    std::string root;
    u8 savedPlayer = PlayerNation;
    std::vector<MapCell> grid;
    std::vector<i32> rows;
    std::vector<u16> visibility;
    std::vector<u8> old;
};

}  // namespace

TEST_F(SeaGameTest, TicksArePacedCountedAndTheVaneShowsTheWind)
{
    State_Change(STATE_SEA);
    ASSERT_EQ(State_GetCurrent(), STATE_SEA);
    ASSERT_NE(WindState.vaneEntry, nullptr);
    EXPECT_EQ(WindState.vanePos.x, 64);
    EXPECT_EQ(WindState.vanePos.y, 64);
    EXPECT_EQ(Wind_GetDirection(), 4);

    Session_Frame();   // the first tick starts the pacing clock
    u32 start = FramePacing.lastTick;
    for (int tick = 1; tick < 300; ++tick)
        Session_Frame();
    EXPECT_EQ(FrameCounter, 300);
    EXPECT_EQ(FramePacing.lastTick - start, 299u * 60u);
    std::filesystem::create_directories(ZZ_TEST_OUT);
    EXPECT_EQ(SysDisplay_WritePng((std::string(ZZ_TEST_OUT) + "/sea_game.png").c_str()), 1);

    State_Change(STATE_EMPTY);
    EXPECT_EQ(WindState.vaneEntry, nullptr);
    EXPECT_EQ(WindState.vane, nullptr);
}

TEST_F(SeaGameTest, WithDrawingAndPacingOffTicksRunUnpaced)
{
    State_Change(STATE_SEA);
    DisplaySwitches.drawAndPace = 0;
    u32 start = SysClock_Now();
    for (int tick = 0; tick < 100; ++tick)
        Session_Frame();
    DisplaySwitches.drawAndPace = 1;
    EXPECT_EQ(FrameCounter, 100);
    EXPECT_LT(SysClock_Now() - start, 1000u);
}

// A game loaded with its frame count at the top of what a save keeps plays
// on with the count held there.
TEST_F(SeaGameTest, TheFrameCountStopsAtTheTopOfWhatASaveKeeps)
{
    State_Change(STATE_SEA);
    FrameCounter = SAVE_COUNTER_LIMIT - 2;
    DisplaySwitches.drawAndPace = 0;
    for (int tick = 0; tick < 3; ++tick)
        Session_Frame();
    DisplaySwitches.drawAndPace = 1;
    EXPECT_EQ(FrameCounter, SAVE_COUNTER_LIMIT - 1);
}

TEST_F(SeaGameTest, TheBoardingFlagSwapsTheViewForAWholeScreenAndStartsTheBattle)
{
    State_Change(STATE_SEA);
    BoardingStartFlag = 1;
    Session_Frame();
    EXPECT_EQ(State_GetCurrent(), STATE_BOARDING);
    ASSERT_NE(ViewBuffer, nullptr);
    // The battle's whole screen: 600 rows of 800 (the side panel is drawn
    // into it at the battle's entry).
    EXPECT_EQ(Draw_BufferRows(ViewBuffer, 800), 600);
    BoardingStartFlag = 0;
    State_Change(STATE_EMPTY);
    Blit_FreeViewBuffer();
    Blit_AllocViewBuffer();
}

// A battle asked for in the tick whose watcher finds the fleet lost (an end
// code alone, no objective ended) is not fought: the sea game stays, for
// the result screen to come.
TEST_F(SeaGameTest, NoBattleOpensInTheTickTheFleetIsFoundLost)
{
    State_Change(STATE_SEA);
    PlayerNation = 1;
    GameOverSwitch = 1;
    BoardingStartFlag = 1;
    Session_Frame();
    EXPECT_EQ(GameOverState.endCode, END_LOST);
    EXPECT_EQ(GameOverState.objectivesEnded, 0);
    EXPECT_EQ(State_GetCurrent(), STATE_SEA);
    EXPECT_EQ(BoardingStartFlag, 0);
    Session_ResetGameOver();
}

TEST_F(SeaGameTest, TheViewOpensOnBoatZeroAndThePlayersDiscUncoversTheSea)
{
    PlayerNation = 1;
    BoatTypes[0].usedInMission = BoatTypes[1].usedInMission = 1;   // as the mission loader marks them
    ASSERT_EQ(Boattab_Create(0, 40 * 32 + 16, 30 * 32 + 16, BOAT_ID_KIND, 4, 1, 2, "OWN"), 0);
    ASSERT_EQ(Boattab_Create(1, 44 * 32 + 16, 30 * 32 + 16, BOAT_ID_KIND, 12, 2, 2, "OTHER"), 1);
    i32 radius = Fow_BoatRadius(BoatTable[0].type);
    ASSERT_GT(radius, 0);
    EXPECT_EQ(Fow_SightCount(40, 30), 1);
    EXPECT_EQ(Fow_SightCount(40 + radius, 30), 1);
    EXPECT_EQ(Fow_SightCount(40 + radius + 1, 30), 0);
    State_Change(STATE_SEA);
    EXPECT_EQ(ViewState.scrollX, (40 * 32 + 16 - 320) >> 5);
    EXPECT_EQ(ViewState.scrollY, (30 * 32 + 16 - 320) >> 5);
    for (int tick = 0; tick < 20; ++tick)
        Session_Frame();
    EXPECT_EQ(State_GetCurrent(), STATE_SEA);
    EXPECT_EQ(SysDisplay_WritePng((std::string(ZZ_TEST_OUT) + "/sea_boats.png").c_str()), 1);
    State_Change(STATE_EMPTY);
    BoatTypes[0].usedInMission = BoatTypes[1].usedInMission = 0;
}

// The demonstration camera the mission start set up survives the enter.
TEST_F(SeaGameTest, TheDemonstrationCameraKeepsTheBoatItFollows)
{
    PlayerNation = 1;
    BoatTypes[0].usedInMission = BoatTypes[1].usedInMission = 1;
    ASSERT_EQ(Boattab_Create(0, 20 * 32 + 16, 20 * 32 + 16, BOAT_ID_KIND, 4, 1, 2, "OWN"), 0);
    ASSERT_EQ(Boattab_Create(1, 44 * 32 + 16, 40 * 32 + 16, BOAT_ID_KIND, 12, 2, 2, "OTHER"), 1);
    FollowMode = 1;
    FollowedNation = 2;
    View_FollowOtherNation();
    ASSERT_EQ(ViewState.followed, &BoatTable[1].head);
    State_Change(STATE_SEA);
    EXPECT_EQ(ViewState.followed, &BoatTable[1].head);
    EXPECT_EQ(ViewState.scrollX, (44 * 32 + 16 - 320) >> 5);
    EXPECT_EQ(ViewState.scrollY, (40 * 32 + 16 - 320) >> 5);
    State_Change(STATE_EMPTY);
    FollowMode = 0;
    FollowedNation = 1;
    ViewState.followed = nullptr;
    BoatTypes[0].usedInMission = BoatTypes[1].usedInMission = 0;
}

// Until the dashboard draws it, the panel keeps the wait picture's right
// part, and presenting it covers whatever was there (the in-game menu).
TEST_F(SeaGameTest, ThePanelKeepsThePictureTheSeaGameOpenedWith)
{
    PlayerNation = 1;
    State_Change(STATE_SEA);
    ASSERT_NE(PanelBuffer, nullptr);
    i32 coloured = 0;
    for (i32 i = 0; i < PANEL_WIDTH * PANEL_HEIGHT; ++i)
        coloured += PanelBuffer[i] != 0;
    EXPECT_GT(coloured, 0);
    Office_GreyScreen();
    Blit_PresentPanel();
    i32 wrong = 0;
    for (i32 y = 0; y < PANEL_HEIGHT; y += 7)
        for (i32 x = 0; x < PANEL_WIDTH; ++x)
            wrong += TestKit_ScreenPixel(PANEL_X + x, y) != PanelBuffer[y * PANEL_WIDTH + x];
    EXPECT_EQ(wrong, 0);
    State_Change(STATE_EMPTY);
    EXPECT_EQ(PanelBuffer, nullptr);
}

// The data set's markers on a selected boat of a group: bars in the boat's
// own colours, and both markers gone with the pictures at leave and back at
// the next enter.
TEST_F(SeaGameTest, SelectedBoatsKeepTheirMarkersAcrossALeave)
{
    PlayerNation = 1;
    BoatTypes[0].usedInMission = 1;
    ASSERT_EQ(Boattab_Create(0, 40 * 32 + 16, 30 * 32 + 16, BOAT_ID_KIND, 4, 1, 2, "OWN"), 0);
    State_Change(STATE_SEA);
    Select_Add(&BoatTable[0]);
    Select_StoreGroup(2);
    EXPECT_NE(BoatTable[0].selectionMarker, 0u);
    EXPECT_NE(BoatTable[0].groupMarker, 0u);
    EXPECT_NE(Select_ObjectiveMarkerFrame(), nullptr);
    for (int tick = 0; tick < 10; ++tick)
        Session_Frame();
    EXPECT_EQ(Select_MarkerColours(0)[SELECT_BAR_FIRST], 0x1F04);   // a whole hull
    State_Change(STATE_EMPTY);
    EXPECT_EQ(BoatTable[0].selectionMarker, 0u);
    EXPECT_EQ(BoatTable[0].groupMarker, 0u);
    State_Change(STATE_SEA);
    EXPECT_NE(BoatTable[0].selectionMarker, 0u);
    EXPECT_NE(BoatTable[0].groupMarker, 0u);
    Session_Frame();
    State_Change(STATE_EMPTY);
    Select_Clear();
    Select_ClearGroups();
    BoatTypes[0].usedInMission = 0;
}
