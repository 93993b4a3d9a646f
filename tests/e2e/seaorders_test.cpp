// The default mission's orders as a player gives them and as the computer's
// boats carry them out, headless, inside a copy of the data set with the
// mission's end switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/support/testkit.h"

namespace {

// The [TEST] settings' GAMEOVER=N and the player's objectives made one that
// never ends: the mission plays on past its clock and its goal.
std::string OpenEndedCopy(const std::string& name, bool peace)
{
    std::string dir = CopyOfGameData(name);
    std::string ini;
    for (const std::string& line : TestKit_ReadLines(dir + "/ZIZEZEDO.INI"))
        ini += (line.rfind("GAMEOVER=", 0) == 0 ? std::string("GAMEOVER=N\r") : line) + "\n";
    TestKit_WriteFile(dir + "/ZIZEZEDO.INI", ini);
    KeepMissionOpen(dir);
    if (peace)
        MakePeace(dir + "/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno");
    return dir;
}

// The dump's line of the boat of that name (empty when it is not afloat).
std::vector<std::string> BoatNamed(const std::string& dump, const std::string& name)
{
    for (const std::vector<std::string>& boat : Lines(dump, "boat"))
        if (boat.size() == 24 && boat[23] == name)
            return boat;
    return {};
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
    std::vector<std::string> resolute = BoatNamed(dump, "RESOLUTE");
    ASSERT_FALSE(resolute.empty());
    EXPECT_EQ(resolute[18] + " " + resolute[19], "1 6") << resolute[4] << "," << resolute[5];
}
