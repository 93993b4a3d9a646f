// The default mission's boats going about their business at peace,
// headless, inside a copy of the data set.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"

namespace {

// The boats of a state dump that are sidestepping (motion 12), by slot and
// name, with their pixel position.
std::map<std::string, std::string> SidesteppingBoats(const std::string& dump)
{
    std::map<std::string, std::string> boats;
    for (const DumpRecord& boat : DumpRead_Lines(dump, "boat"))
        if (boat.Int("MOTION") == 12)
            boats[boat["SLOT"] + " " + boat["NAME"]] = boat["X"] + "," + boat["Y"];
    return boats;
}

} // namespace

// The rival's new brig leaving ISLA VERDE's shipyard meets LOOKOUT guarding
// beside the harbour, with the beach on its other side: it steps out to sea
// and sails on. A boat that sidesteps at the same pixel a minute apart is
// one that has stopped for good against another.
TEST(EndToEndTraffic, NoBoatLiesSidesteppingOnOnePixelForAMinute)
{
    std::string dir = CopyOfGameData("e2e_traffic");
    MakePeace(dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno");
    KeepMissionOpen(dir, "RED");   // the mission's time limit falls within the run
    const int seconds[2] = {40, 100};
    std::map<std::string, std::string> sidestepping[2];
    for (int k = 0; k < 2; ++k) {
        std::string dump = dir + "/dump" + std::to_string(k) + ".txt";
        ASSERT_EQ(RunInside(dir, "--until " + std::to_string(seconds[k] * 1000) + " --state-dump " + dump + " /RR"), 0);
        ASSERT_FALSE(DumpRead_Lines(dump, "boat").empty());
        sidestepping[k] = SidesteppingBoats(dump);
    }
    for (const auto& [boat, at] : sidestepping[0]) {
        auto later = sidestepping[1].find(boat);
        EXPECT_FALSE(later != sidestepping[1].end() && later->second == at) << boat << " at " << at;
    }
}
