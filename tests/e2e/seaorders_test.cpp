// The default mission's orders as a player gives them and as the computer's
// boats carry them out, headless, inside a copy of the data set with the
// mission's end switched off.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/e2e/earlyattacks.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"

namespace {

// The [TEST] settings' GAMEOVER=N and the player's objectives made one that
// never ends: the mission plays on past its clock and its goal.
std::string OpenEndedCopy(const std::string& name, bool peace)
{
    std::string dir = CopyOfGameData(name);
    SwitchGameOverOff(dir);
    KeepMissionOpen(dir);
    if (peace) {
        MakePeace(dir + "/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno");
        KeepThePiratesHome(dir);
    }
    return dir;
}

// The dump's line of the boat of that name (none when it is not afloat).
std::optional<DumpRecord> BoatNamed(const std::string& dump, const std::string& name)
{
    return DumpRead_Find(dump, "boat", "NAME", name);
}

// The dumps of one copy every 30 s up to 7 minutes: each is a run of its
// own, three at a time. Boardings are resolved at sea, so that the sea plays
// on through them.
std::vector<std::string> DumpsEveryHalfMinute(const std::string& dir)
{
    std::vector<std::string> dumps;
    for (int t = 30; t <= 420; t += 30)
        dumps.push_back(dir + "/dump" + std::to_string(t) + ".txt");
    for (size_t first = 0; first < dumps.size(); first += 3) {
        std::vector<std::future<int>> runs;
        for (size_t k = first; k < first + 3 && k < dumps.size(); ++k) {
            std::string until = std::to_string(30000 * (k + 1));
            runs.push_back(std::async(std::launch::async, [=] {
                return RunInside(dir, "--until " + until + " --state-dump " + dumps[k] + " --boarding-mode 1 /RB");
            }));
        }
        for (std::future<int>& run : runs)
            EXPECT_EQ(run.get(), 0);
    }
    return dumps;
}

struct Sighting {
    float x, y;
    bool sailing;   // starting, sailing or sidestepping, in no boarding
};

// Each boat's position at every dump, by slot and name.
std::map<std::string, std::vector<Sighting>> BoatsOverTime(const std::vector<std::string>& dumps)
{
    std::map<std::string, std::vector<Sighting>> boats;
    for (size_t k = 0; k < dumps.size(); ++k)
        for (const DumpRecord& b : DumpRead_Lines(dumps[k], "boat")) {
            std::vector<Sighting>& seen = boats[b["SLOT"] + " " + b["NAME"]];
            seen.resize(k + 1, {-1000, -1000, false});
            int motion = b.Int("MOTION");
            bool moving = motion == 1 || motion == 2 || motion == 12;
            seen[k] = {static_cast<float>(b.Int("X")), static_cast<float>(b.Int("Y")),
                       moving && b.Int("BOATENG") == 0 && b.Int("TOWNENG") == 0};
        }
    return boats;
}

// A boat that sails through three dumps in a row (a minute) without leaving
// 48 px round where it was at the first is going nowhere.
std::vector<std::string> BoatsGoingNowhere(const std::vector<std::string>& dumps)
{
    std::vector<std::string> stuck;
    for (const auto& [boat, seen] : BoatsOverTime(dumps))
        for (size_t k = 0; k + 2 < seen.size(); ++k) {
            bool near = true;
            for (size_t j = k; j <= k + 2; ++j)
                near = near && seen[j].sailing && std::hypot(seen[j].x - seen[k].x, seen[j].y - seen[k].y) <= 48;
            if (near) {
                stuck.push_back(boat + " from " + std::to_string(30 * (k + 1)) + " s at " +
                                std::to_string(static_cast<int>(seen[k].x)) + "," +
                                std::to_string(static_cast<int>(seen[k].y)));
                break;
            }
        }
    return stuck;
}

} // namespace

// SAN ALBARO's house covers the town's ground at the top of the first view,
// where the cursor offers the town to RESOLUTE: the click sends it into the
// harbour (PLACE 1 of town 6).
TEST(EndToEndSeaOrders, AClickOnATownsBuildingSendsTheSelectedBoatToTheTown)
{
    std::string dir = OpenEndedCopy("e2e_click_town", true);
    std::string dump = dir + "/dump.txt";
    std::string script = WriteScript(dir, "2000 click 143 495\n3000 click 150 12\n");
    ASSERT_EQ(RunInside(dir, "--until 30000 --script " + script + " --state-dump " + dump + " /RB"), 0);
    std::optional<DumpRecord> resolute = BoatNamed(dump, "RESOLUTE");
    ASSERT_TRUE(resolute);
    const DumpRecord& boat = *resolute;
    EXPECT_EQ(boat["PLACE"] + " " + boat["PLACEINDEX"], "1 6") << boat["X"] << "," << boat["Y"];
}

// BLACK GULL's scenario is its lair, BAIE SOMBRE, then a wait. At peace it
// lies there by the end of a 7-minute run; at peace and at war no boat
// sails a whole minute round one spot.
TEST(EndToEndSeaOrders, BoatsReachWhereTheyAreSentAndNoneSailsRoundOneSpot)
{
    // Minutes of play check the game's course, not its memory: the sanitizer
    // tree plays the same code in the shorter runs.
    if (!OptimisedBuild)
        GTEST_SKIP() << "a long game is played in the optimised build";
    for (bool peace : {true, false}) {
        SCOPED_TRACE(peace ? "at peace" : "at war");
        std::string dir = OpenEndedCopy(peace ? "e2e_lair_peace" : "e2e_lair_war", peace);
        std::vector<std::string> dumps = DumpsEveryHalfMinute(dir);
        if (peace) {
            std::optional<DumpRecord> gull = BoatNamed(dumps.back(), "BLACK GULL");
            ASSERT_TRUE(gull);
            const DumpRecord& boat = *gull;
            EXPECT_EQ(boat["PLACE"] + " " + boat["PLACEINDEX"], "3 4") << boat["X"] << "," << boat["Y"];
        }
        EXPECT_EQ(BoatsGoingNowhere(dumps), std::vector<std::string>{});
    }
}
