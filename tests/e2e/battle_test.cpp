#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "boarding/abohex.h"
#include "tests/e2e/e2erun.h"
#include "tests/support/testkit.h"
#include "tools/battlepics.h"
#include "tools/battleset.h"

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

// PICKET clicked, then WANDERER twice: it grapples and boards; more events
// may follow.
std::string BoardingScript(const std::string& dir, const std::string& more = "")
{
    std::string mission = TestKit_ReadFile(dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno");
    auto at = [&](const std::string& name) {
        return std::to_string(std::stoi(BoatKey(mission, name, "POSX")) - ViewLeft) + " " +
               std::to_string(std::stoi(BoatKey(mission, name, "POSY")) - ViewTop) + "\n";
    };
    return WriteScript(dir, "2300 click " + at("Picket") + "2900 click " + at("Wanderer") +
                                "3500 click " + at("Wanderer") + more);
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

int Int(const std::vector<std::string>& fields, size_t at)
{
    return at < fields.size() ? std::stoi(fields[at]) : -1;
}

// The camera that centres a man's cell in the view, held to the world.
void CentredCamera(int column, int row, int* x, int* y)
{
    AboHex_CellToPixel(column, row, x, y);
    *x = std::clamp(*x - 304, 0, 1311);
    *y = std::clamp(*y - 300, 0, 599);
}

// The 5-5-5 colour of a screenshot pixel.
u16 Colour555(const TestImage& image, int x, int y)
{
    const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    return static_cast<u16>(((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
}

// 1 when the box round a man's feet (screen pixel) shows a shade of the
// nation index's cloth.
bool ClothBy(const TestImage& image, int feetX, int feetY, int nation)
{
    for (int y = std::max(feetY - 44, 0); y <= std::min(feetY + 2, 599); ++y)
        for (int x = std::max(feetX - 14, 0); x <= std::min(feetX + 14, 607); ++x)
            for (int shade = 0; shade < 4; ++shade)
                if (Colour555(image, x, y) == BattlePics_Cloth(nation, shade))
                    return true;
    return false;
}

// RED is nation 1 and GREEN (WANDERER's) nation 3: battle indices 0 and 2.
const int RedIndex = 0, WandererIndex = 2;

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
    EXPECT_EQ(Int(sides[0], 4), RedIndex);
    EXPECT_EQ(sides[1][1], "opp");
    EXPECT_EQ(sides[1][2], "0");
    EXPECT_EQ(Int(sides[1], 4), WandererIndex);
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
    // The ropes stand on the terrain's jump cells, four at most swinging,
    // and a usable one lands on the other deck.
    std::vector<uint8_t> codes = BattleSet_Codes(false);
    auto jumps = Lines(first, "jump");
    ASSERT_FALSE(jumps.empty());
    int active = 0, acrossDecks = 0;
    for (const auto& j : jumps) {
        int cell = Int(j, 2), landing = Int(j, 5);
        ASSERT_TRUE(cell >= 0 && cell < HEX_CELLS) << cell;
        EXPECT_EQ(codes[static_cast<size_t>(cell)], 31) << cell;
        active += Int(j, 3);
        bool upper = cell / HEX_COLUMNS <= BATTLESET_UPPER_LAST;
        if (Int(j, 4) == 1 && landing >= 0 && landing < HEX_CELLS &&
            (landing / HEX_COLUMNS >= BATTLESET_LOWER_FIRST) == upper && codes[landing] == 1)
            acrossDecks += 1;
    }
    EXPECT_LE(active, 4);
    EXPECT_GE(acrossDecks, 1);
    // The camera on the local leader.
    int leader = Int(sides[0], 11);
    auto leaderLine = std::find_if(men.begin(), men.end(),
                                   [&](const auto& m) { return Int(m, 1) == leader; });
    ASSERT_NE(leaderLine, men.end());
    EXPECT_EQ(Int(*leaderLine, 3), Int(sides[0], 12));   // his kind
    int camX = 0, camY = 0;
    CentredCamera(Int(*leaderLine, 5), Int(*leaderLine, 6), &camX, &camY);
    EXPECT_EQ(Int(battle[0], 6), camX);
    EXPECT_EQ(Int(battle[0], 7), camY);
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

// The view on the local leader shows the deck's wood and his men's cloth; an
// arrow held moves the camera 32 pixels a frame, and UP and LEFT held take
// it to the world's top-left, where the sea and the opponent's men show.
TEST(EndToEndBattle, TheViewShowsTheDecksTheSeaAndEachSidesClothAndTheArrowsMoveIt)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_view");
    const std::string options = " --boarding-mode 2 /RR";
    std::string before = dir + "/d1.txt", left = dir + "/d2.txt", corner = dir + "/d3.txt";
    ASSERT_EQ(RunInside(dir, "--until 19990 --state-dump " + before + " --script " +
                                 BoardingScript(dir) + options),
              0);
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + left + " --screenshot " + dir +
                                 "/left.png --script " +
                                 BoardingScript(dir, "19990 key LEFT down\n") + options),
              0);
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + corner + " --screenshot " + dir +
                                 "/corner.png --script " +
                                 BoardingScript(dir, "17000 key UP down\n17000 key LEFT down\n") +
                                 options),
              0);
    auto b1 = Lines(before, "battle"), b2 = Lines(left, "battle"), b3 = Lines(corner, "battle");
    ASSERT_EQ(b1.size(), 1u);
    ASSERT_EQ(b2.size(), 1u);
    ASSERT_EQ(b3.size(), 1u);
    int frames = Int(b2[0], 2) - Int(b1[0], 2);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(Int(b1[0], 6) - Int(b2[0], 6), 32 * frames);
    EXPECT_EQ(Int(b2[0], 7), Int(b1[0], 7));
    EXPECT_EQ(Int(b3[0], 6), 0);
    EXPECT_EQ(Int(b3[0], 7), 0);

    // The local men by the leader in their cloth, on the player's deck.
    TestImage shot;
    ASSERT_TRUE(TestKit_ReadPng(dir + "/left.png", &shot));
    auto menInView = [](const std::string& dump, const std::vector<std::string>& battle,
                        int nation) {
        std::vector<std::pair<int, int>> feet;
        for (const auto& m : Lines(dump, "fighter")) {
            if (Int(m, 2) != nation)
                continue;
            int x = 0, y = 0;
            AboHex_CellToPixel(Int(m, 5), Int(m, 6), &x, &y);
            x -= Int(battle, 6);
            y -= Int(battle, 7);
            if (x >= 14 && x < 594 && y >= 44 && y < 598)
                feet.push_back({x, y});
        }
        return feet;
    };
    auto local = menInView(left, b2[0], RedIndex);
    ASSERT_FALSE(local.empty());
    for (auto [x, y] : local) {
        EXPECT_TRUE(ClothBy(shot, x, y, RedIndex)) << x << "," << y;
        EXPECT_FALSE(ClothBy(shot, x, y, WandererIndex)) << x << "," << y;
    }
    int wood = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 608; ++x)
            wood += Colour555(shot, x, y) == BattlePics_DeckWood(1);   // both ships are TN0
    EXPECT_GT(wood, 608 * 600 / 4);

    // The opponent's men in theirs, and the moving sea above the upper ship.
    ASSERT_TRUE(TestKit_ReadPng(dir + "/corner.png", &shot));
    auto opp = menInView(corner, b3[0], WandererIndex);
    ASSERT_FALSE(opp.empty());
    for (auto [x, y] : opp)
        EXPECT_TRUE(ClothBy(shot, x, y, WandererIndex)) << x << "," << y;
    std::vector<u16> sea;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 150; ++x) {
            u16 c = Colour555(shot, x, y);
            int r = c >> 10, g = (c >> 5) & 31, b = c & 31;
            EXPECT_TRUE(r >= 2 && r <= 4 && g >= 11 && g <= 16 && b >= 13 && b <= 18)
                << x << "," << y << ": " << c;
            sea.push_back(c);
            if (HasFailure())
                return;
        }
    std::sort(sea.begin(), sea.end());
    EXPECT_GT(std::unique(sea.begin(), sea.end()) - sea.begin(), 4);   // a texture, not a fill
}
