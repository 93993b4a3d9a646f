#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/support/testkit.h"

namespace {

std::vector<std::vector<std::string>> LinesOf(const std::string& path, const std::string& kind)
{
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : TestKit_ReadLines(path)) {
        std::vector<std::string> f = Fields(line);
        if (f[0] == kind)
            lines.push_back(f);
    }
    return lines;
}

std::map<std::string, int> BoatSlots(const std::string& path)
{
    std::map<std::string, int> slots;
    for (const std::vector<std::string>& f : LinesOf(path, "boat"))
        slots[f.back()] = std::stoi(f[1]);
    return slots;
}

}  // namespace

// At 3 s the mission's items, characters and armada stand as written: the
// chart in the merchants' port, the idol nowhere, the commodore aboard
// KESTREL, Bess aboard BLACK GULL, the squadron without boats, 3 held back.
TEST(EndToEndBuildings, TheMissionsItemsCharactersAndArmadaAreDumped)
{
    std::string dir = CopyOfGameData("e2e_holders");
    std::string dump = dir + "/dump.txt";
    ASSERT_EQ(RunInside(dir, "--until 3000 --state-dump " + dump + " /RR"), 0);
    std::map<std::string, int> slots = BoatSlots(dump);
    std::vector<std::vector<std::string>> items = LinesOf(dump, "item");
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], (std::vector<std::string>{"item", "0", "131074", "0", "Sea Chart"}));
    EXPECT_EQ(items[1], (std::vector<std::string>{"item", "1", "0", "0", "Gold Idol"}));
    std::vector<std::vector<std::string>> characters = LinesOf(dump, "character");
    ASSERT_EQ(characters.size(), 2u);
    ASSERT_TRUE(slots.count("KESTREL") && slots.count("BLACK GULL"));
    EXPECT_EQ(characters[0][2], std::to_string(65536 + slots["KESTREL"]));
    EXPECT_EQ(characters[0][3], "0");
    EXPECT_EQ(characters[0][6], "Commodore Hale");
    EXPECT_EQ(characters[1][2], std::to_string(65536 + slots["BLACK GULL"]));
    EXPECT_EQ(characters[1][3], "1");
    EXPECT_EQ(characters[1][4], "7");
    std::vector<std::vector<std::string>> armadas = LinesOf(dump, "armada");
    ASSERT_EQ(armadas.size(), 1u);
    ASSERT_EQ(armadas[0].size(), 24u);
    EXPECT_EQ(armadas[0][3], "3");
    EXPECT_EQ(armadas[0][4], "1936");
    EXPECT_EQ(armadas[0][5], "1296");
    EXPECT_EQ(armadas[0][6], "0");
    for (int k = 7; k < 23; ++k)
        EXPECT_EQ(armadas[0][k], "-1");
    EXPECT_EQ(LinesOf(dump, "reserve"), (std::vector<std::vector<std::string>>{{"reserve", "3"}}));
}

// A left click on SAN ALBARO's lighthouse with no boat selected shows its
// health bar, full and green, from (122, 90); without the click, none.
TEST(EndToEndBuildings, AClickOnTheLighthouseShowsItsHealthBar)
{
    bool green[2] = {};
    for (int k = 0; k < 2; ++k) {
        std::string dir = CopyOfGameData("e2e_buildings" + std::to_string(k));
        std::string script = k == 0 ? "2300 click 144 112\n" : "";
        std::string shot = k == 0 ? std::string(ZZ_TEST_OUT) + "/buildings.png" : dir + "/shot.png";
        ASSERT_EQ(RunInside(dir, "--until 3000 --script " + WriteScript(dir, script) + " --screenshot " +
                                     shot + " /RR"),
                  0);
        TestImage image;
        ASSERT_TRUE(TestKit_ReadPng(shot, &image));
        green[k] = ScreenshotPixelIs(image, 122 + 3, 90 + 57, 0x03E0) &&
                   ScreenshotPixelIs(image, 122 + 6, 90 + 18, 0x03E0);
    }
    EXPECT_TRUE(green[0]);
    EXPECT_FALSE(green[1]);
}
