#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/support/testkit.h"

namespace {

struct DumpedBoat {
    int nation, x, y;
};

}  // namespace

// /RB /D: the demonstration camera follows a boat of a computer nation from
// the start; 20 s in, the view holds that boat and not the player's
// flagship it would have opened on.
TEST(EndToEnd, TheDemonstrationCameraFollowsAComputerBoat)
{
    std::string dir = CopyOfGameData("e2e_camera");
    std::string dump = dir + "/dump.txt";
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + dump + " /RB /D"), 0);
    std::map<int, DumpedBoat> boats;
    std::vector<std::string> view;
    for (const std::string& line : TestKit_ReadLines(dump)) {
        std::vector<std::string> f = Fields(line);
        if (f[0] == "boat" && f.size() > 5)
            boats[std::stoi(f[1])] = {std::stoi(f[2]), std::stoi(f[4]), std::stoi(f[5])};
        else if (f[0] == "view")
            view = f;
    }
    ASSERT_EQ(view.size(), 6u);
    int left = std::stoi(view[1]) * 32 + std::stoi(view[3]);
    int top = std::stoi(view[2]) * 32 + std::stoi(view[4]);
    auto inView = [&](const DumpedBoat& b) {
        return b.x >= left && b.x < left + 608 && b.y >= top && b.y < top + 600;
    };
    int followed = std::stoi(view[5]);
    ASSERT_EQ(boats.count(followed), 1u) << "following slot " << followed;
    const DumpedBoat& boat = boats[followed];
    EXPECT_GE(boat.nation, 1);
    EXPECT_LE(boat.nation, 7);
    EXPECT_NE(boat.nation, 2);   // BLUE plays
    EXPECT_TRUE(inView(boat));
    ASSERT_EQ(boats.count(0), 1u);
    EXPECT_EQ(boats[0].nation, 2);   // the flagship the view opens on without /D
    EXPECT_FALSE(inView(boats[0]));
}
