// The sea's life in the default mission, headless, inside a copy of the data
// set: clouds and gulls in the state dump, and the detail key taking the
// clouds away while the gulls fly on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"

namespace {

int LinesOfKind(const std::string& dump, const std::string& kind)
{
    int n = 0;
    for (const std::string& line : TestKit_ReadLines(dump))
        n += Fields(line)[0] == kind;
    return n;
}

} // namespace

TEST(EndToEndAmbient, CloudsAndGullsFlyAndTheDetailKeyTakesOnlyTheCloudsAway)
{
    for (int details = 0; details < 2; ++details) {
        std::string dir = CopyOfGameData("e2e_ambient" + std::to_string(details));
        std::string script = details ? "2000 char d\n" : "";
        std::string dump = dir + "/dump.txt";
        ASSERT_EQ(RunInside(dir, "--until 30000 --script " + WriteScript(dir, script) + " --state-dump " + dump +
                                     " /M /RB"),
                  0);
        EXPECT_EQ(LinesOfKind(dump, "cloud"), details ? 0 : 32) << "detail key " << details;
        EXPECT_EQ(LinesOfKind(dump, "gull"), 30) << "detail key " << details;
    }
}
