#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/support/testkit.h"

namespace {

const int ViewLeft = 21 * 32, ViewTop = 34 * 32;

std::string BoatKey(const std::string& mission, const std::string& name, const std::string& key)
{
    size_t section = mission.find("NAME=" + name + "\r\n");
    size_t next = mission.find("[", section);
    size_t at = mission.find(key + "=", section);
    if (section == std::string::npos || at == std::string::npos || at > next)
        return "";
    at += key.size() + 1;
    return mission.substr(at, mission.find('\r', at) - at);
}

// PICKET clicked, then WANDERER twice: it grapples and boards.
std::string BoardingScript(const std::string& dir)
{
    std::string mission = TestKit_ReadFile(dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno");
    auto at = [&](const std::string& name) {
        return std::to_string(std::stoi(BoatKey(mission, name, "POSX")) - ViewLeft) + " " +
               std::to_string(std::stoi(BoatKey(mission, name, "POSY")) - ViewTop) + "\n";
    };
    return WriteScript(dir, "2300 click " + at("Picket") + "2900 click " + at("Wanderer") +
                                "3500 click " + at("Wanderer"));
}

std::vector<std::vector<std::string>> Lines(const std::string& path, const std::string& kind)
{
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : TestKit_ReadLines(path)) {
        std::vector<std::string> f = Fields(line);
        if (!f.empty() && f[0] == kind)
            out.push_back(f);
    }
    return out;
}

}  // namespace

TEST(EndToEndBattle, BoardingModeTwoOpensTheBattleWithBothCrewsDeployedAndTicksAtItsSpeed)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle");
    std::string arguments = "--script " + BoardingScript(dir) + " --boarding-mode 2 /RR";
    std::string first = dir + "/d20.txt", second = dir + "/d23.txt";
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + first + " " + arguments), 0);
    ASSERT_EQ(RunInside(dir, "--until 23000 --state-dump " + second + " " + arguments), 0);
    auto battle = Lines(first, "battle");
    ASSERT_EQ(battle.size(), 1u);
    EXPECT_TRUE(battle[0][1] == "fight" || battle[0][1] == "prep");
    auto sides = Lines(first, "side");
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0][1], "local");
    EXPECT_EQ(sides[0][2], "0");   // on a boat
    int fielded = std::stoi(sides[0][5]) + std::stoi(sides[1][5]);
    auto men = Lines(first, "fighter");
    EXPECT_EQ(static_cast<int>(men.size()), fielded);
    for (const auto& side : sides) {
        int f = std::stoi(side[5]);
        EXPECT_EQ(std::stoi(side[9]), (f - 1 + 8) / 9);   // officers
    }
    // Distinct cells, every man with his kind's hit points.
    std::vector<std::string> cells;
    for (const auto& m : men) {
        cells.push_back(m[5] + "," + m[6]);
        EXPECT_GT(std::stoi(m[8]), 0);
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end());
    auto later = Lines(second, "battle");
    ASSERT_EQ(later.size(), 1u);
    int ticks = std::stoi(later[0][3]) - std::stoi(battle[0][3]);
    EXPECT_GE(ticks, 30);
    EXPECT_LE(ticks, 46);
    EXPECT_EQ(later[0][4], "15");
}

TEST(EndToEndBattle, WithoutTheModeTheEngagementIsFoughtAtSea)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_none");
    std::string path = dir + "/d.txt";
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + path + " --script " +
                                 BoardingScript(dir) + " /RR"),
              0);
    EXPECT_TRUE(Lines(path, "battle").empty());
}
