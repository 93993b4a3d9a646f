// Every training and open mission played to a win as a player would:
// through the menus, then what the lesson or the briefing says, with the
// clicks the scripted player computes from the mission's plan
// (tests/e2e/playplan). Independent games run side by side; the long ones
// only in the optimised build.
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
