#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sea/world.h"
#include "tests/e2e/e2erun.h"
#include "tests/e2e/earlyattacks.h"
#include "tests/e2e/missiontext.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"
#include "tools/iniwriter.h"
#include "tools/missionset.h"
#include "tools/pictureset.h"
#include "tools/textset.h"
#include "tools/townset.h"
#include "tools/worldset.h"

namespace {

std::map<std::string, int> BoatSlots(const std::string& path)
{
    std::map<std::string, int> slots;
    for (const DumpRecord& f : DumpRead_Lines(path, "boat"))
        slots[f["NAME"]] = f.Int("SLOT");
    return slots;
}

enum { SAN_ALBARO = 6 };

// SAN ALBARO's cells of one building kind, as the map writer lays them.
std::vector<std::pair<int, int>> SanAlbaroCells(u32 kind)
{
    BuiltWorld built = WorldSet_Build(MissionSet_Plan(1, "RED").world);
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < built.height; ++y)
        for (int x = 0; x < built.width; ++x) {
            u32 cell = built.cells[static_cast<size_t>(y) * built.width + x];
            if (Cell_Kind(cell) == kind && Cell_Id(cell) == SAN_ALBARO)
                cells.push_back({x, y});
        }
    return cells;
}

// The view's scroll cell from a dump's view line.
std::pair<int, int> ViewCell(const std::string& dump)
{
    std::vector<DumpRecord> view = DumpRead_Lines(dump, "view");
    return view.empty() ? std::pair<int, int>{-1, -1}
                        : std::pair<int, int>{view[0].Int("SCROLLX"), view[0].Int("SCROLLY")};
}

// Pixels of the given cells (seen from the view cell) that differ between
// two screenshots; cells off the map view count as differing.
int DifferingPixels(const TestImage& a, const TestImage& b, std::pair<int, int> view,
                    const std::vector<std::pair<int, int>>& cells)
{
    int differing = 0;
    for (auto [cx, cy] : cells)
        for (int y = (cy - view.second) * 32; y < (cy - view.second + 1) * 32; ++y)
            for (int x = (cx - view.first) * 32; x < (cx - view.first + 1) * 32; ++x) {
                if (x < 0 || y < 0 || x >= 608 || y >= a.height || y >= b.height) {
                    ++differing;
                    continue;
                }
                size_t at = (static_cast<size_t>(y) * 800 + x) * 3;
                differing += a.rgb[at] != b.rgb[at] || a.rgb[at + 1] != b.rgb[at + 1] ||
                             a.rgb[at + 2] != b.rgb[at + 2];
            }
    return differing;
}

struct Shot {
    std::string dir, dump;
    TestImage image;
};

// Headless /RR runs of edited copies, side by side: each edit gets its own
// copy, a screenshot and a dump at the time given.
std::vector<Shot> ShotsOf(const std::string& name, const std::vector<std::function<void(const std::string&)>>& edits,
                          int ms, const std::string& switches)
{
    std::vector<Shot> shots(edits.size());
    std::vector<int> codes(edits.size(), -1);
    std::vector<std::thread> runs;
    for (size_t k = 0; k < edits.size(); ++k) {
        std::string dir = CopyOfGameData(name + std::to_string(k));
        edits[k](dir);
        shots[k].dir = dir;
        shots[k].dump = dir + "/dump.txt";
        runs.emplace_back([&, k, dir] {
            codes[k] = RunInside(dir, "--until " + std::to_string(ms) + " --screenshot " + dir + "/shot.png --state-dump " +
                                          shots[k].dump + " " + switches + " /RR");
        });
    }
    for (std::thread& run : runs)
        run.join();
    for (size_t k = 0; k < edits.size(); ++k) {
        EXPECT_EQ(codes[k], 0) << name << k;
        EXPECT_TRUE(TestKit_ReadPng(shots[k].dir + "/shot.png", &shots[k].image));
    }
    return shots;
}

// SAN ALBARO's drydock, lighthouse and house as the mission file gives them.
std::function<void(const std::string&)> SanAlbaroLevels(const std::string& drydock, const std::string& lighthouse,
                                                        const std::string& house)
{
    return [=](const std::string& dir) {
        MissionText mission(dir);
        mission.Set("TOWN_06", "DRYDOCK", drydock);
        mission.Set("TOWN_06", "LIGHTHOUSE", lighthouse);
        mission.Set("TOWN_06", "HOUSE", house);
        mission.Write(dir);
    };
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
    std::vector<DumpRecord> items = DumpRead_Lines(dump, "item");
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].values, (std::vector<std::string>{"0", "131074", "0", "Sea Chart"}));
    EXPECT_EQ(items[1].values, (std::vector<std::string>{"1", "0", "0", "Gold Idol"}));
    std::vector<DumpRecord> characters = DumpRead_Lines(dump, "character");
    ASSERT_EQ(characters.size(), 2u);
    ASSERT_TRUE(slots.count("KESTREL") && slots.count("BLACK GULL"));
    EXPECT_EQ(characters[0]["HOLDER"], std::to_string(65536 + slots["KESTREL"]));
    EXPECT_EQ(characters[0]["TYPE"], "0");
    EXPECT_EQ(characters[0]["NAME"], "Commodore Hale");
    EXPECT_EQ(characters[1]["HOLDER"], std::to_string(65536 + slots["BLACK GULL"]));
    EXPECT_EQ(characters[1]["TYPE"], "1");
    EXPECT_EQ(characters[1]["NATION"], "7");
    std::vector<DumpRecord> armadas = DumpRead_Lines(dump, "armada");
    ASSERT_EQ(armadas.size(), 1u);
    EXPECT_EQ(armadas[0]["NUMBER"], "3");
    EXPECT_EQ(armadas[0]["X"], "1936");
    EXPECT_EQ(armadas[0]["Y"], "1296");
    EXPECT_EQ(armadas[0]["SCENARIO"], "0");
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(armadas[0]["SLOT" + std::to_string(k)], "-1");
    std::vector<DumpRecord> reserve = DumpRead_Lines(dump, "reserve");
    ASSERT_EQ(reserve.size(), 1u);
    EXPECT_EQ(reserve[0].Int("R"), 3);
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

// With fog and old map off, SAN ALBARO's buildings are drawn at their levels:
// each one's cells differ between levels 1 and 3, a drydock and a lighthouse
// of DEFAULT differ from both, and DRYDOCK=9 draws as no drydock.
TEST(EndToEndBuildings, SanAlbarosBuildingsAreDrawnAtTheirLevels)
{
    enum { LEVEL1, LEVEL3, NONE, NINE };
    std::vector<Shot> shots = ShotsOf("e2e_levels",
                                      {SanAlbaroLevels("1", "1", "1"), SanAlbaroLevels("3", "3", "3"),
                                       SanAlbaroLevels("DEFAULT", "DEFAULT", "1"), SanAlbaroLevels("9", "1", "1")},
                                      2000, "/M /V");
    std::pair<int, int> view = ViewCell(shots[LEVEL1].dump);
    for (const Shot& shot : shots)
        ASSERT_EQ(ViewCell(shot.dump), view);
    const std::pair<const char*, u32> kinds[] = {
        {"drydock", CELL_KIND_DRYDOCK}, {"lighthouse", CELL_KIND_LIGHTHOUSE}, {"house", CELL_KIND_HOUSE}};
    for (const auto& [name, kind] : kinds) {
        std::vector<std::pair<int, int>> cells = SanAlbaroCells(kind);
        ASSERT_FALSE(cells.empty()) << name;
        // The lighthouse's tower covers about half of its two cells.
        int enough = static_cast<int>(cells.size()) * 1024 / 5;
        EXPECT_GE(DifferingPixels(shots[LEVEL1].image, shots[LEVEL3].image, view, cells), enough) << name;
        if (kind == CELL_KIND_HOUSE)
            continue;
        EXPECT_GE(DifferingPixels(shots[NONE].image, shots[LEVEL1].image, view, cells), enough) << name;
        EXPECT_GE(DifferingPixels(shots[NONE].image, shots[LEVEL3].image, view, cells), enough) << name;
    }
    EXPECT_EQ(DifferingPixels(shots[NINE].image, shots[NONE].image, view, SanAlbaroCells(CELL_KIND_DRYDOCK)), 0);
    std::vector<DumpRecord> towns = DumpRead_Lines(shots[NINE].dump, "town");
    ASSERT_GT(towns.size(), static_cast<size_t>(SAN_ALBARO));
    EXPECT_EQ(towns[SAN_ALBARO]["DRYDOCK"], "-1") << "DRYDOCK=9 gives no drydock";
}

// Pixels of the map view (outside SAN ALBARO's own ground) that the fog
// changes, against the same moment without fog.
static int FoggedPixels(const TestImage& fogged, const TestImage& clear, std::pair<int, int> view)
{
    const WorldTown town = MissionSet_Plan(1, "RED").world.towns[SAN_ALBARO];
    int n = 0;
    for (int y = 0; y < fogged.height && y < clear.height; ++y)
        for (int x = 0; x < 608; ++x) {
            int cx = x / 32 + view.first, cy = y / 32 + view.second;
            if (cx >= town.x && cx < town.x + 10 && cy >= town.y && cy < town.y + 10)
                continue;
            size_t at = (static_cast<size_t>(y) * 800 + x) * 3;
            n += fogged.rgb[at] != clear.rgb[at] || fogged.rgb[at + 1] != clear.rgb[at + 1] ||
                 fogged.rgb[at + 2] != clear.rgb[at + 2];
        }
    return n;
}

// The player's lighthouse lifts the fog round SAN ALBARO farther than the
// town's own sight, and farther still with a longer RANGE_fLEVEL.
TEST(EndToEndBuildings, TheLighthouseLiftsTheFogFarther)
{
    auto range14 = [](const std::string& dir) {
        IniDocument towns = TownSet_TownsDocument();
        for (IniSection& section : towns)
            if (section.name == "LIGHTHOUSE")
                for (auto& entry : section.entries)
                    if (entry.first == "RANGE_fLEVEL")
                        entry.second = "14,14,14";
        ASSERT_TRUE(IniWriter_Write(dir, "DATA\\CRK\\TOWNS.CRK", towns));
    };
    enum { NO_LIGHTHOUSE, RANGE11, RANGE14 };
    std::vector<Shot> fog = ShotsOf("e2e_fog",
                                    {SanAlbaroLevels("1", "DEFAULT", "2"), SanAlbaroLevels("1", "2", "2"),
                                     [&](const std::string& dir) {
                                         SanAlbaroLevels("1", "2", "2")(dir);
                                         range14(dir);
                                     }},
                                    2000, "");
    std::vector<Shot> clear = ShotsOf("e2e_nofog", {SanAlbaroLevels("1", "2", "2")}, 2000, "/M");
    std::pair<int, int> view = ViewCell(clear[0].dump);
    int fogged[3];
    for (int k = 0; k < 3; ++k)
        fogged[k] = FoggedPixels(fog[k].image, clear[0].image, view);
    EXPECT_GT(fogged[NO_LIGHTHOUSE], fogged[RANGE11]);
    EXPECT_GT(fogged[RANGE11], fogged[RANGE14]);
}

// Hostile building tables and mission records run clean: lists too long,
// negative and huge; a DRYDOCK of 9; names of 300 characters, holders ALL
// and ANY, armada NUMBERs 40 and -7, SCENARIO 500.
TEST(EndToEndBuildings, HostileTablesAndRecordsRunClean)
{
    std::string dir = CopyOfGameData("e2e_hostile_records");
    IniDocument towns = TownSet_TownsDocument();
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += (i ? "," : "") + std::to_string(i % 2 ? -2147483647 - 1 : 999999999);
    for (IniSection& section : towns)
        for (auto& entry : section.entries)
            if (entry.first.find("_fLEVEL") != std::string::npos || entry.first == "DAMAGES_fCANNONBALL")
                entry.second = twenty;
    ASSERT_TRUE(IniWriter_Write(dir, "DATA\\CRK\\TOWNS.CRK", towns));
    MissionText mission(dir);
    mission.Set("TOWN_06", "DRYDOCK", "9");
    mission.Set("ITEM_00", "NAME", std::string(300, 'A'));
    mission.Set("ITEM_00", "CONTAINER_NAME", "ALL");
    mission.Set("ITEM_01", "CONTAINER_NAME", "ANY");
    mission.Set("CHARACTER_00", "CONTAINER_NAME", "ANY");
    mission.Set("ARMADA_00", "NAME", std::string(300, 'B'));
    mission.Set("ARMADA_00", "NUMBER", "40");
    mission.Set("ARMADA_00", "SCENARIO", "500");
    mission.lines.insert(mission.lines.end(), {"[ARMADA_01]", "NAME=Second", "NATION=BLUE", "NUMBER=-7",
                                               "BOATTYPE=TN1", "BOATNAME=X"});
    mission.Write(dir);
    std::string dump = dir + "/dump.txt";
    ASSERT_EQ(RunInside(dir, "--until 3000 --state-dump " + dump + " /RR"), 0);
    std::vector<DumpRecord> items = DumpRead_Lines(dump, "item");
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0]["HOLDER"], "0");
    EXPECT_EQ(items[0]["NAME"], std::string(63, 'A'));
    EXPECT_EQ(items[1]["HOLDER"], "0");
    std::vector<DumpRecord> characters = DumpRead_Lines(dump, "character");
    ASSERT_GE(characters.size(), 1u);
    EXPECT_EQ(characters[0]["HOLDER"], "0");
    std::vector<DumpRecord> armadas = DumpRead_Lines(dump, "armada");
    ASSERT_EQ(armadas.size(), 2u);
    EXPECT_EQ(armadas[0]["NUMBER"], "16");
    EXPECT_EQ(armadas[0]["SCENARIO"], "-1");
    EXPECT_EQ(armadas[0]["NAME"], std::string(31, 'B'));
    EXPECT_EQ(armadas[1]["NUMBER"], "-1");
    std::vector<DumpRecord> reserve = DumpRead_Lines(dump, "reserve");
    ASSERT_EQ(reserve.size(), 1u);
    EXPECT_EQ(reserve[0].Int("R"), 16);
    std::vector<DumpRecord> townLines = DumpRead_Lines(dump, "town");
    ASSERT_GT(townLines.size(), static_cast<size_t>(SAN_ALBARO));
    EXPECT_EQ(townLines[SAN_ALBARO]["DRYDOCK"], "-1");
}

// CHANDLER, a hostile trader (at war from the start, the fixture) whose
// scenario would take it to SAN ALBARO, plans a trade route at once: it
// sails off and never lies there.
TEST(EndToEndBuildings, TheHostileTraderPlansARouteInsteadOfItsScenario)
{
    std::string dirs[2];
    int codes[2] = {-1, -1};
    std::vector<std::thread> runs;
    const int seconds[2] = {20, 40};
    for (int k = 0; k < 2; ++k) {
        dirs[k] = CopyOfGameData("e2e_chandler" + std::to_string(k));
        GiveEarlyWar(dirs[k], 1, "RED");
        runs.emplace_back([&, k] {
            codes[k] = RunInside(dirs[k], "--until " + std::to_string(seconds[k] * 1000) + " --state-dump " + dirs[k] +
                                              "/dump.txt /RR");
        });
    }
    for (std::thread& run : runs)
        run.join();
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(codes[k], 0);
        bool found = false;
        for (const DumpRecord& boat : DumpRead_Lines(dirs[k] + "/dump.txt", "boat")) {
            if (Upper(boat["NAME"]) != "CHANDLER")
                continue;
            found = true;
            EXPECT_FALSE(boat.Int("PLACE") == 1 && boat.Int("PLACEINDEX") == SAN_ALBARO) << seconds[k] << " s";
            if (seconds[k] == 20) {
                int dx = boat.Int("X") - 1360, dy = boat.Int("Y") - 1840;
                EXPECT_GE(dx * dx + dy * dy, 160 * 160);
            }
        }
        EXPECT_TRUE(found) << seconds[k] << " s";
    }
}

// Pixels of the work sites' timber round ISLA VERDE's lighthouse cells,
// with the view's first cell at (left, top).
static int TimberNearIslaVerdesLighthouse(const TestImage& image, int left, int top)
{
    const Palette555 colours = PictureSet_BuildingPalette();
    auto widen = [](u16 colour, int shift) {
        int v = colour >> shift & 31;
        return v << 3 | v >> 2;
    };
    const WorldTown town = MissionSet_Plan(1, "RED").world.towns[1];
    // Kind 4 (east): the lighthouse is the footprint's cell (7, 7) and the one below.
    int x0 = (town.x + 7 - left - 2) * 32, y0 = (town.y + 7 - top - 2) * 32;
    int n = 0;
    for (int y = std::max(0, y0); y < y0 + 6 * 32 && y < image.height; ++y)
        for (int x = std::max(0, x0); x < x0 + 5 * 32 && x < 608; ++x) {
            const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * 800 + x) * 3];
            for (int i = 200; i < 208; ++i)
                if (p[0] == widen(colours[i], 10) && p[1] == widen(colours[i], 5) && p[2] == widen(colours[i], 0)) {
                    ++n;
                    break;
                }
        }
    return n;
}

// The rival's builder, bent on building, pays for ISLA VERDE's lighthouse
// when it reaches the town: its work site rises there, frame by frame;
// without gold nothing rises.
TEST(EndToEndBuildings, ALighthouseWorkSiteRisesOnIslaVerdeWhenTheShipwrightPays)
{
    enum { VIEW_X = 50, VIEW_Y = 39 };
    auto builder = [](bool poor) {
        return [poor](const std::string& dir) {
            MissionText mission(dir);
            mission.MakePeace();
            mission.MoveTheViewBoat(VIEW_X, VIEW_Y);
            if (poor)
                mission.EmptyTheRivalsPurses();
            mission.Write(dir);
            IniDocument gameplay = TextSet_Gameplay(1);
            for (IniSection& section : gameplay)
                if (section.name == "NATIONBLUE")
                    for (auto& entry : section.entries)
                        if (entry.first == "EDIFICE_BUILDER_STIMULUS")
                            entry.second = "100";
            ASSERT_TRUE(IniWriter_WriteScrambled(dir, "DATA\\CRK\\GAMEPLA2.CRK", gameplay));
        };
    };
    const int early = 4000, late = 12000;
    std::vector<Shot> rich = ShotsOf("e2e_site", {builder(false)}, early, "/M");
    std::vector<Shot> later = ShotsOf("e2e_site_late", {builder(false), builder(true)}, late, "/M");
    std::pair<int, int> view = ViewCell(rich[0].dump);
    int first = TimberNearIslaVerdesLighthouse(rich[0].image, view.first, view.second);
    int second = TimberNearIslaVerdesLighthouse(later[0].image, view.first, view.second);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(TimberNearIslaVerdesLighthouse(later[1].image, view.first, view.second), 0);
}
