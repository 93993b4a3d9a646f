// A campaign is played in one program run: mission k won, mission k+1
// loaded in the same process. Whatever the file of the next mission does
// not set must come from the defaults, never from the mission played
// before it: the next mission starts exactly as it does when it is the
// first one the program plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/state.h"
#include "game/app.h"
#include "game/statedump.h"
#include "interface/briefing.h"
#include "interface/office.h"
#include "platform/sysclock.h"
#include "platform/sysrand.h"
#include "platform/sysrun.h"
#include "sea/boattab.h"
#include "sea/session.h"
#include "sea/wind.h"
#include "tests/support/testkit.h"

namespace {

struct CampaignStep {
    int mission;
    u8 nation;
};

// The random draws of a mission's start and play are pinned, so that only
// what the game keeps from one mission to the next can tell two starts
// apart.
enum : u32 { PINNED_DRAWS = 12345 };

// Enough frames for the goods to come in and the wind to turn twice.
enum : int { FRAMES_PLAYED_ON = 300 };

// The state dump, and what it does not show but the next frames depend on:
// each boat's serial (the frames its wake is laid on), the wind's turning
// bias and the towns' production counter.
std::string StartingState()
{
    std::string out = StateDump_Compose();
    for (int s = BoatListHead[0]; s >= 0 && s < BOAT_SLOTS; s = BoatTable[s].next)
        out += "serial\t" + std::to_string(s) + "\t" + std::to_string(BoatTable[s].head.owner) + "\n";
    out += "windturn\t" + std::to_string(WindState.lastClockwise) + "\n";
    out += "production\t" + std::to_string(TownProductionCounter) + "\n";
    return out;
}

StateOperation SeaFrame = nullptr;
StateOperation MissionEnter = nullptr;
void PinnedMissionEnter()
{
    SysRand_SetState(PINNED_DRAWS);
    MissionEnter();
}

// The state as the sea game finds it, before its first frame's work.
int FramesLeft = 0;
std::string* FirstFrameState = nullptr;
void CountedSeaFrame()
{
    if (FirstFrameState) {
        *FirstFrameState = StartingState();
        FirstFrameState = nullptr;
    }
    SeaFrame();
    if (--FramesLeft <= 0 || State_GetCurrent() != STATE_SEA)
        State_EndNested();
}

class NextMissionTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = TestKit_FreshTestDir("NextMission");
        std::filesystem::copy(ZZ_GAME_DIR, root, std::filesystem::copy_options::recursive);
        SeaFrame = nullptr;
    }

    void TearDown() override { Stop(); }

    // A program start, as far as a mission needs it.
    void Start()
    {
        ASSERT_EQ(TestKit_StartProgram(root), 1);
        SeaFrame = StateTable[STATE_SEA].run;
        MissionEnter = StateTable[STATE_MISSION].enter;
        StateTable[STATE_MISSION].enter = PinnedMissionEnter;
    }

    void Stop()
    {
        if (!SeaFrame)
            return;
        if (State_GetCurrent() != STATE_EMPTY)
            State_Change(STATE_EMPTY);
        StateTable[STATE_MISSION].enter = MissionEnter;
        State_SetRun(STATE_SEA, SeaFrame);
        SeaFrame = nullptr;
        PlayerNation = 0;
        CurrentMission = 1;
        App_Shutdown();
        SysRun_StopHeadless();
    }

    static void Load(CampaignStep step)
    {
        if (State_GetCurrent() != STATE_EMPTY)
            State_Change(STATE_EMPTY);
        CurrentMission = step.mission;
        PlayerNation = step.nation;
        State_Change(STATE_MISSION);
        ASSERT_EQ(MissionMapMissing, 0);
    }

    static void PlayFrames(int frames, std::string* atStart = nullptr)
    {
        FirstFrameState = atStart;
        FramesLeft = frames;
        State_SetRun(STATE_SEA, CountedSeaFrame);
        State_RunNested(STATE_SEA);
        State_SetRun(STATE_SEA, SeaFrame);
    }

    // The mission's state at its start and after some frames, loaded first
    // in a fresh program.
    void FreshStart(CampaignStep step, std::string* atStart, std::string* playedOn)
    {
        Start();
        Load(step);
        PlayFrames(FRAMES_PLAYED_ON, atStart);
        *playedOn = StartingState();
        Stop();
    }

    std::string root;
};

// Missions of one campaign in a row; the first played long enough that a
// town of the same number on the next map had stocked gold, the goods were
// halfway to their next delivery and the wind had turned.
TEST_F(NextMissionTest, StartsAsWhenItIsTheFirstMissionPlayed)
{
    const struct { CampaignStep before, next; int framesBefore; } cases[] = {
        {{2, 2}, {3, 2}, 3050},
        {{7, 5}, {8, 5}, 1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.next.mission) + " of nation " + std::to_string(c.next.nation));
        std::string freshStart, freshPlayed;
        FreshStart(c.next, &freshStart, &freshPlayed);

        Start();
        Load(c.before);
        PlayFrames(c.framesBefore);
        // However the wind's last turn went before.
        WindState.lastClockwise = 1;
        Load(c.next);
        std::string atStart;
        PlayFrames(FRAMES_PLAYED_ON, &atStart);
        EXPECT_EQ(atStart, freshStart);
        EXPECT_EQ(StartingState(), freshPlayed);
        Stop();
    }
}

// The way a player takes: the mission won, its result screen left with
// Space, the next briefing (no RETURN after a win) started with its validate
// arrow; the next mission's sea starts as a fresh load of it does.
StateOperation ResultRun = nullptr;
StateOperation OfficeRun = nullptr;
CampaignStep RouteNext = {};
std::string RouteStart;
int RouteBriefings = 0, RouteReturnOffered = 0, RouteFramesWon = 0;
// The game-over countdown and the last word, with room to spare.
enum : int { ROUTE_FRAMES_TO_THE_RESULT = 2000 };

void SeaFrameUntilTheWin()
{
    if (CurrentMission == RouteNext.mission) {
        RouteStart = StartingState();
        State_Quit();
        return;
    }
    // The win the objectives would give, at once; a win that never ends the
    // mission ends the run instead.
    GameOverState.objectivesEnded = 1;
    if (++RouteFramesWon > ROUTE_FRAMES_TO_THE_RESULT)
        State_Quit();
    SeaFrame();
}

void ResultLeftWithSpace()
{
    u32 now = SysClock_Now();
    SysRun_AddScript((std::to_string(now + 50) + " key SPACE down").c_str());
    SysRun_AddScript((std::to_string(now + 100) + " key SPACE up").c_str());
    ResultRun();
}

void BriefingStarted()
{
    OfficeRun();
    if (State_GetCurrent() != STATE_OFFICE)
        return;
    // Anything but the next briefing leads nowhere further.
    if (MenuScreen != Briefing_Handler) {
        State_Quit();
        return;
    }
    ++RouteBriefings;
    RouteReturnOffered = BriefingReturnEnabled;
    Briefing_Start();
}

TEST_F(NextMissionTest, AfterAWinTheNextBriefingLeadsToTheNextMissionsFreshStart)
{
    const CampaignStep won = {2, 2};
    RouteNext = {3, 2};
    std::string freshStart, freshPlayed;
    FreshStart(RouteNext, &freshStart, &freshPlayed);

    Start();
    ResultRun = StateTable[STATE_RESULT].run;
    OfficeRun = StateTable[STATE_OFFICE].run;
    StateTable[STATE_RESULT].run = ResultLeftWithSpace;
    StateTable[STATE_OFFICE].run = BriefingStarted;
    State_SetRun(STATE_SEA, SeaFrameUntilTheWin);
    RouteStart.clear();
    RouteBriefings = RouteReturnOffered = RouteFramesWon = 0;
    Load(won);
    State_MainLoop();
    StateTable[STATE_RESULT].run = ResultRun;
    StateTable[STATE_OFFICE].run = OfficeRun;
    State_SetRun(STATE_SEA, SeaFrame);

    EXPECT_EQ(RouteBriefings, 1);
    EXPECT_EQ(RouteReturnOffered, 0);
    EXPECT_EQ(CurrentMission, RouteNext.mission);
    EXPECT_NE(freshStart.find("mission\t3\t2\n"), std::string::npos);
    EXPECT_EQ(RouteStart, freshStart);
}

}  // namespace
