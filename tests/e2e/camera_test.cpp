#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"

namespace {

struct DumpedBoat {
    int nation, x, y;
};

// The pointer moved every millisecond from `from` to `to`, by a pixel to
// and fro away from the edges, as a mouse in a steady hand reports.
std::string PointerFlood(int from, int to)
{
    std::string script;
    for (int t = from; t < to; ++t)
        script += std::to_string(t) + " move " + std::to_string(300 + t % 2) + " 300\n";
    return script;
}

// The view's left edge in map pixels, from a dump.
int ViewLeftOf(const std::string& dump)
{
    auto view = DumpRead_Lines(dump, "view");
    return view.size() == 1 ? view[0].Int("SCROLLX") * 32 + view[0].Int("OFFSETX") : -1;
}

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
    for (const DumpRecord& f : DumpRead_Lines(dump, "boat"))
        boats[f.Int("SLOT")] = {f.Int("NATION"), f.Int("X"), f.Int("Y")};
    std::vector<DumpRecord> views = DumpRead_Lines(dump, "view");
    ASSERT_EQ(views.size(), 1u);
    const DumpRecord& view = views[0];
    int left = view.Int("SCROLLX") * 32 + view.Int("OFFSETX");
    int top = view.Int("SCROLLY") * 32 + view.Int("OFFSETY");
    auto inView = [&](const DumpedBoat& b) {
        return b.x >= left && b.x < left + 608 && b.y >= top && b.y < top + 600;
    };
    int followed = view.Int("FOLLOWED");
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

// A thousand moves a second outrun the messages a sea pass reads; an arrow
// pressed among them must still scroll the view within 200 ms.
TEST(EndToEnd, AtSeaAnArrowPressedInAFloodOfMovesScrollsTheViewAtOnce)
{
    std::string dir = CopyOfGameData("e2e_flood_sea");
    SwitchGameOverOff(dir);
    const std::string flood = PointerFlood(2000, 6000);
    std::string still = dir + "/still.txt", pressed = dir + "/pressed.txt";
    ASSERT_EQ(RunInside(dir, "--until 4200 --state-dump " + still + " --script " +
                                 WriteScript(dir, flood) + " /RB"),
              0);
    ASSERT_EQ(RunInside(dir, "--until 4200 --state-dump " + pressed + " --script " +
                                 WriteScript(dir, flood + "4000 key LEFT down\n") + " /RB"),
              0);
    ASSERT_GE(ViewLeftOf(still), 0);
    ASSERT_GE(ViewLeftOf(pressed), 0);
    EXPECT_NE(ViewLeftOf(pressed), ViewLeftOf(still));
}
