// Every training and open mission, and the campaign's first, played to a
// win as a player would: through the menus, then what the lesson or the
// briefing says, with the clicks the scripted player computes from the
// mission's plan (tests/e2e/playplan). Independent games run side by side;
// the long ones only in the optimised build.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/e2e/playplan.h"
#include "tools/iniwriter.h"

namespace {

struct Played {
    int mission = 0;
    std::string code;
    bool won = false;
    int outcome = 0, at = 0, replays = 0;
    double wallSeconds = 0;
};

// The goal played from the sea's start; how it went.
Played PlayToWin(int mission, const std::string& code, int limitMs)
{
    auto start = std::chrono::steady_clock::now();
    PlanPlayer p("wins_" + std::to_string(mission) + code, mission, code);
    Played out;
    out.mission = mission;
    out.code = code;
    if (p.WalkIn())
        out.won = p.PlayTheGoal(limitMs);
    out.outcome = p.Outcome();
    out.at = p.Now();
    out.replays = p.Replays();
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

// Each mission with the first nation its menus offer, side by side.
void ExpectEachWon(const std::vector<int>& missions)
{
    std::vector<Played> played(missions.size());
    std::vector<std::thread> runs;
    for (size_t k = 0; k < missions.size(); ++k)
        runs.emplace_back([&, k] {
            MissionPlan plan = MissionSet_Plan(missions[k], PlanPlayer_FirstCode(missions[k]));
            played[k] = PlayToWin(missions[k], plan.code, plan.minutes * 60000);
        });
    for (std::thread& run : runs)
        run.join();
    for (const Played& p : played) {
        EXPECT_TRUE(p.won) << "mission " << p.mission << " " << p.code;
        EXPECT_EQ(p.outcome, 1) << "mission " << p.mission << " " << p.code;
        std::printf("mission %d %s: won %d at %.1f s of play, %d replays, %.1f s\n", p.mission, p.code.c_str(),
                    p.won, p.at / 1000.0, p.replays, p.wallSeconds);
    }
}

}  // namespace

TEST(EndToEndWins, EachTrainingIsWonByWhatItsLessonSays)
{
    if (!OptimisedBuild)
        GTEST_SKIP() << "whole games are played in the optimised build";
    ExpectEachWon({21, 22, 23, 24});
}

// The boarding lesson's prize sunk (the console's BOOM over her): the
// watch on her fails, and the training ends lost.
TEST(EndToEndWins, TheBoardingLessonEndsLostWhenItsPrizeGoesDown)
{
    PlanPlayer p("wins_24lost", 24, "BLU");
    p.SetArguments("/7");
    ASSERT_TRUE(p.WalkIn());
    std::string prize = p.plan.boats[p.goal.boat].name;
    PlayDump d = p.Look();
    const PlayBoat* b = d.Boat(prize);
    ASSERT_NE(b, nullptr);
    // She lies out of the first view: the view boat sails until she is in
    // sight, then the view is brought beside her, left of the console's
    // window.
    std::string boat = p.ViewBoat();
    int px = b->x, py = b->y;
    ASSERT_TRUE(p.SelectBoat(boat));
    p.SailTo(px - 120, py);
    ASSERT_TRUE(p.WaitFor(
        [&](const PlayDump& look) {
            const PlayBoat* v = look.Boat(boat);
            return v && std::hypot(v->x - px, v->y - py) < 200;
        },
        90000, 5000));
    d = p.Look();
    b = d.Boat(prize);
    ASSERT_NE(b, nullptr);
    p.ShowOnScreen(b->x + 200, b->y);
    d = p.Look();
    b = d.Boat(prize);
    int x = 0, y = 0;
    ASSERT_TRUE(b && p.OnScreen(d, *b, &x, &y));
    ASSERT_LT(x, 190);
    p.Move(x, y);
    p.Console("BOOM");
    p.Wait(6000);
    d = p.Look();
    EXPECT_EQ(d.Boat(prize), nullptr) << "sunk";
    EXPECT_EQ(d.endCode, 2);
    // The watch is the objective after the goal: failed.
    ASSERT_GE(d.objectives.size(), 2u);
    EXPECT_EQ(d.objectives[1].finished, 1);
    EXPECT_EQ(d.objectives[1].succeeded, 0);
}

namespace {

// The office panel's origin on the screen and the book text's ink.
enum : int { OFFICE_X = 104, OFFICE_Y = 176, BOOK_INK = 0x3526, BOOK_LINE = 16 };

// The leftmost and rightmost ink of each text row of the page (-1 when
// the row holds none).
std::vector<std::pair<int, int>> InkRows(const TestImage& shot)
{
    std::vector<std::pair<int, int>> rows;
    for (int top = OFFICE_Y + 20; top + BOOK_LINE <= OFFICE_Y + 340; top += BOOK_LINE) {
        int first = -1, last = -1;
        for (int y = top; y < top + BOOK_LINE; ++y)
            for (int x = OFFICE_X; x < OFFICE_X + 360; ++x)
                if (ScreenshotPixelIs(shot, x, y, BOOK_INK)) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
        rows.push_back({first, last});
    }
    return rows;
}

}  // namespace

// On the drawn page of each training's briefing the goal's paragraph ends
// on a line of its own: a short row, and the lesson from the next row's
// left edge.
TEST(EndToEndWins, EachTrainingBriefingStartsItsLessonOnALineOfItsOwn)
{
    std::vector<std::string> shots(4);
    std::vector<std::thread> runs;
    for (int k = 0; k < 4; ++k)
        runs.emplace_back([&, k] {
            PlanPlayer p("brief_" + std::to_string(21 + k), 21 + k, "BLU");
            p.WalkToTheBriefing();
            shots[k] = p.Screenshot();
        });
    for (std::thread& run : runs)
        run.join();
    for (int k = 0; k < 4; ++k) {
        TestImage shot;
        ASSERT_TRUE(TestKit_ReadPng(shots[k], &shot)) << shots[k];
        std::vector<std::pair<int, int>> rows = InkRows(shot);
        int left = OFFICE_X + 360, right = -1;
        for (const auto& [first, last] : rows)
            if (first >= 0)
                left = std::min(left, first), right = std::max(right, last);
        // A justified row reaches the right edge; the goal's last one stops
        // short, and the lesson opens the next at the left edge.
        bool apart = false;
        for (size_t r = 0; r + 1 < rows.size(); ++r)
            apart |= rows[r].first >= 0 && rows[r].second < right - 40 && rows[r + 1].first == left &&
                     rows[r + 1].second >= right - 4;
        EXPECT_TRUE(apart) << "training " << 21 + k << ": the lesson runs on from the goal";
    }
}

TEST(EndToEndWins, EachOpenMissionIsWonByWhatItsBriefingSays)
{
    if (!OptimisedBuild)
        GTEST_SKIP() << "whole games are played in the optimised build";
    ExpectEachWon({31, 32, 33, 34, 35});
}

// The campaign's first mission as its briefing tells it: a stop at SAN
// ALBARO to sell the hold first, the Sea Chart fetched at PORT AUBRAC,
// then carried into CORBIERE.
TEST(EndToEndWins, TheFirstCampaignMissionIsWonWithATradeStopAtSanAlbaro)
{
    if (!OptimisedBuild)
        GTEST_SKIP() << "whole games are played in the optimised build";
    PlanPlayer p("wins_01trade", 1, "BLU");
    ASSERT_TRUE(p.WalkIn());
    std::string boat = p.ViewBoat();
    int sanAlbaro = PlanPlayer_Town(p.plan, "SAN ALBARO");
    ASSERT_GE(sanAlbaro, 0);
    ASSERT_TRUE(p.SelectBoat(boat));
    ASSERT_TRUE(p.MoorAt(boat, sanAlbaro, 120000));
    const PlayBoat* before = nullptr;
    PlayDump moored = p.Look();
    before = moored.Boat(boat);
    ASSERT_NE(before, nullptr);
    int gold = before->Gold();
    EXPECT_TRUE(p.SellTheHold(boat));
    PlayDump sold = p.Look();
    ASSERT_NE(sold.Boat(boat), nullptr);
    EXPECT_GT(sold.Boat(boat)->Gold(), gold) << "the sale paid";
    EXPECT_TRUE(p.PlayTheGoal(p.plan.minutes * 60000 - p.Now()));
    EXPECT_EQ(p.Outcome(), 1);
    std::printf("mission 1 with the trade stop: won at %.1f s of play, %d replays\n", p.Now() / 1000.0, p.Replays());
}

// VALIANT selected and CORBIERE clicked once on the minimap: five minutes
// on, the mission is neither won (the Sea Chart waits at PORT AUBRAC) nor
// lost, and nothing has been sent against the player's boats.
TEST(EndToEndWins, OneMinimapClickNeitherWinsNorLosesTheFirstMissionInFiveMinutes)
{
    // Minutes of play check the game's course, not its memory: the sanitizer
    // tree plays the same code in the shorter runs.
    if (!OptimisedBuild)
        GTEST_SKIP() << "five minutes of play are played in the optimised build";
    PlanPlayer p("wins_01click", 1, "BLU");
    ASSERT_TRUE(p.WalkIn());
    std::string boat = p.ViewBoat();
    ASSERT_EQ(boat, "Valiant");
    int corbiere = PlanPlayer_Town(p.plan, "CORBIERE");
    ASSERT_GE(corbiere, 0);
    ASSERT_TRUE(p.SelectBoat(boat));
    int clicked = p.Now();
    p.MinimapClickOnTown(corbiere);
    p.Wait(clicked + 295000 - p.Now());
    PlayDump quiet = p.Look();
    EXPECT_EQ(quiet.endCode, 0);
    for (const PlayBoat& b : quiet.boats)
        if (b.nation == p.plan.player) {
            EXPECT_FALSE(b.Engaged()) << b.name;
            EXPECT_TRUE(b.hull == 0 || b.hull >= 60) << b.name << " hull " << b.hull;
        }
    const PlayBoat* valiant = quiet.Boat(boat);
    ASSERT_NE(valiant, nullptr);
    EXPECT_EQ(valiant->placeIndex, corbiere) << "VALIANT went where she was sent";
    p.Wait(5000);
    EXPECT_EQ(p.Outcome(), 0) << "five minutes after the click";
}

// The default mission's goal in two short runs: VALIANT started 7 cells off
// CORBIERE and moored there wins nothing (the Sea Chart waits at PORT
// AUBRAC); started off PORT AUBRAC, moored there she takes the chart
// aboard, and moored at CORBIERE with it she wins.
TEST(EndToEndWins, TheSeaChartFetchedAtPortAubracWinsAtCorbiere)
{
    struct Run {
        const char* name;
        int cx, cy;
        bool fetch;
    } runs[2] = {{"wins_chart_no", 50, 68, false}, {"wins_chart_yes", 89, 61, true}};
    int outcome[2] = {-1, -1};
    bool aboard[2] = {false, false};
    std::vector<std::thread> threads;
    for (int k = 0; k < 2; ++k)
        threads.emplace_back([&, k] {
            PlanPlayer p(runs[k].name, 1, "BLU");
            MissionPlan plan = p.plan;
            plan.boats[MissionSet_ViewBoat(plan)].cx = runs[k].cx;
            plan.boats[MissionSet_ViewBoat(plan)].cy = runs[k].cy;
            IniWriter_Write(p.dir, "DATA\\MISSIONS\\MIS01\\BLU\\MIS01BLU.sno", MissionSet_MissionFileOf(plan));
            if (!p.WalkIn() || !p.SelectBoat(p.ViewBoat()))
                return;
            if (runs[k].fetch) {
                if (!p.MoorAt(p.ViewBoat(), p.goal.from, 60000))
                    return;
                p.Wait(2000);
                PlayDump d = p.Look();
                const PlayItem* chart = d.Item(p.goal.item);
                const PlayBoat* valiant = d.Boat(p.ViewBoat());
                aboard[k] = chart && valiant && chart->holder == PLAY_HOLDER_BOAT + valiant->slot;
                p.SelectBoat(p.ViewBoat());
            }
            if (!p.MoorAt(p.ViewBoat(), p.goal.town, 150000))
                return;
            p.Wait(15000);
            outcome[k] = p.Outcome();
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(outcome[0], 0) << "moored at CORBIERE without the chart";
    EXPECT_TRUE(aboard[1]) << "the chart aboard VALIANT at PORT AUBRAC";
    EXPECT_EQ(outcome[1], 1) << "moored at CORBIERE with the chart";
}
