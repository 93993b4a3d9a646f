// The dashboard on screen in the default mission (/RB, BLUE plays nation 2):
// the overview, the view boat's pages, the minimap and the town parchments,
// checked from screenshots against the data set's own pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/text.h"
#include "tests/e2e/e2erun.h"
#include "tests/e2e/panelshot.h"
#include "tests/support/testkit.h"

using namespace panelshot;

namespace {

enum : u16 { PLAYER_COLOUR = 0x16DB, NAME_COLOUR = 0x668B, TYPE_COLOUR = 0x49C8,
             GOLD_COLOUR = 0x7F60, OVERVIEW_COLOUR = 0x7F6E, COAST = 0x2081,
             PARCHMENT_TEXT = 0x3526 };
const char* const CursorAway = "100 move 300 500\n";

// The black view frame on the minimap, its corner at the scroll cell less
// the breathing offset (0 to 4), 20 pixels wide plus twice the offset.
bool ShowsViewFrame(const TestImage& image, int scrollX, int scrollY)
{
    for (int offset = 0; offset <= 4; ++offset) {
        int x = MINIMAP_LEFT + scrollX - offset, y = MINIMAP_TOP + scrollY - offset;
        int side = 20 + 2 * offset;
        if (ShotPixel(image, x, y) == 0 && ShotPixel(image, x + side - 1, y) == 0 &&
            ShotPixel(image, x + side / 2, y) == 0 && ShotPixel(image, x, y + side / 2) == 0)
            return true;
    }
    return false;
}

class DashboardRun : public testing::Test {
protected:
    void SetUp() override
    {
        dir = CopyOfGameData(std::string("e2e_dashboard_") +
                             testing::UnitTest::GetInstance()->current_test_info()->name());
        std::string dump = dir + "/start.txt";
        ASSERT_EQ(RunInside(dir, "--until 1000 --state-dump " + dump + " /RB"), 0);
        start = ReadStart(dump);
        boat = ViewBoat(start);
        ASSERT_GE(boat.slot, 0);
        boatX = boat.x - start.scrollX * 32;
        boatY = boat.y - start.scrollY * 32;
    }

    std::string SelectTheViewBoat(int ms = 2000) const { return ClickAt(ms, boatX, boatY); }

    std::string dir;
    Start start;
    Boat boat;
    int boatX = 0, boatY = 0;
};

}  // namespace

// Nothing selected: the overview (the nation's picture, the strip's D
// pictures, gold, captain, reputation and boat count); the view boat
// clicked: its page, the strip's N pictures and its dot on the minimap.
TEST_F(DashboardRun, TheOverviewThenTheViewBoatsPage)
{
    TestImage overview = Shot(dir, "overview", CursorAway, "--until 3000 /RB");
    EXPECT_TRUE(Shows(overview, PANEL_LEFT, 62, Board(dir, "W2FRANCE")));
    EXPECT_TRUE(Shows(overview, PANEL_LEFT + 15, 29, Board(dir, "W1CANOND")));
    EXPECT_TRUE(Shows(overview, PANEL_LEFT + 73, 29, Board(dir, "W1ETATD")));
    EXPECT_TRUE(Shows(overview, PANEL_LEFT + 131, 29, Board(dir, "W1CALESD")));
    EXPECT_GT(Count(overview, PANEL_LEFT + 64, 4, 96, 16, GOLD_COLOUR), 20);
    EXPECT_GT(Count(overview, PANEL_LEFT, 232, 192, 20, OVERVIEW_COLOUR), 20);    // captain
    EXPECT_GT(Count(overview, PANEL_LEFT, 276, 192, 40, OVERVIEW_COLOUR), 20);    // title, boats
    // The reputation gauge: one colour, by the third of the range it reaches.
    int red = Count(overview, PANEL_LEFT + 49, 264, 100, 4, 0x7C00),
        yellow = Count(overview, PANEL_LEFT + 49, 264, 100, 4, 0x7DE0),
        green = Count(overview, PANEL_LEFT + 49, 264, 100, 4, 0x03E0);
    EXPECT_EQ((red > 0) + (yellow > 0) + (green > 0), 1);
    EXPECT_TRUE(red == 0 || red / 4 <= 33);
    EXPECT_TRUE(ShowsViewFrame(overview, start.scrollX, start.scrollY));

    TestImage page = Shot(dir, "boatpage", SelectTheViewBoat() + "2400 move 300 500\n",
                          "--until 3000 /RB");
    EXPECT_TRUE(Shows(page, PANEL_LEFT + 15, 29, Board(dir, "W1CANONN")));
    EXPECT_TRUE(Shows(page, PANEL_LEFT + 73, 29, Board(dir, "W1ETATN")));
    EXPECT_TRUE(Shows(page, PANEL_LEFT + 131, 29, Board(dir, "W1CALESN")));
    EXPECT_FALSE(Shows(page, PANEL_LEFT, 62, Board(dir, "W2FRANCE")));
    EXPECT_GT(Count(page, PANEL_LEFT, 62, 192, 20, NAME_COLOUR), 20);   // the boat's name
    EXPECT_GT(Count(page, PANEL_LEFT, 62, 192, 20, 0), 10);             // and its shadow
    EXPECT_GT(Count(page, PANEL_LEFT + 16, 83, 160, 18, TYPE_COLOUR), 10);
    EXPECT_GT(Count(page, PANEL_LEFT + 64, 4, 96, 16, GOLD_COLOUR), 20);
    // Sails, hull and crew: a full green gauge and a "value/full" figure each.
    for (int gauge : {16, 115})
        EXPECT_GT(Count(page, PANEL_LEFT + gauge, 186, 63, 4, 0x03E0), 0) << gauge;
    EXPECT_GT(Count(page, PANEL_LEFT + 65, 293, 63, 4, 0x03E0) +
                  Count(page, PANEL_LEFT + 65, 293, 63, 4, 0x7DE0) +
                  Count(page, PANEL_LEFT + 65, 293, 63, 4, 0x7C00),
              0);
    EXPECT_GT(Count(page, PANEL_LEFT, 194, 192, 12, NAME_COLOUR), 20);
    EXPECT_GT(Count(page, PANEL_LEFT, 301, 192, 12, NAME_COLOUR), 10);
    // The view boat's 3 x 3 dot in the player's colour, the view frame.
    int dotX = MINIMAP_LEFT + (boat.x >> 5), dotY = MINIMAP_TOP + (boat.y >> 5);
    EXPECT_EQ(Count(page, dotX - 1, dotY - 1, 3, 3, PLAYER_COLOUR), 9);
    EXPECT_TRUE(ShowsViewFrame(page, start.scrollX, start.scrollY));
}

// The cannons button opens the sails page on cannonball 0, sail level 2
// and threshold index 3; clicks move them to 1, 0 and 0.
TEST_F(DashboardRun, TheSailsPageFollowsItsClicks)
{
    std::string open = SelectTheViewBoat() + ClickAt(2400, PANEL_LEFT + 37, 43);
    const int ballX[4] = {19, 59, 99, 138}, sailX[3] = {19, 72, 125},
              thresholdX[4] = {19, 59, 99, 139};
    struct Run {
        std::string clicks;
        int ball, sail, threshold;
    };
    const Run runs[] = {
        {"", 0, 2, 3},
        {ClickAt(2800, PANEL_LEFT + ballX[1] + 8, 128) + ClickAt(3200, PANEL_LEFT + sailX[0] + 8, 294) +
             ClickAt(3600, PANEL_LEFT + thresholdX[0] + 8, 176),
         1, 0, 0},
    };
    int k = 0;
    for (const Run& run : runs) {
        TestImage image = Shot(dir, "sails" + std::to_string(k++),
                               open + run.clicks + "4000 move 300 500\n", "--until 4300 /RB");
        SCOPED_TRACE(run.clicks);
        EXPECT_GT(Count(image, PANEL_LEFT, 62, 192, 20, NAME_COLOUR), 20);
        for (int b = 0; b < 4; ++b)
            EXPECT_TRUE(Shows(image, PANEL_LEFT + ballX[b], 118,
                              Board(dir, "W2BOUL" + std::to_string(b + 1) +
                                             (b == run.ball ? "P" : "N"))))
                << "ball " << b;
        static const char* const sails[3] = {"W2_C000", "W2_C050", "W2_C100"};
        for (int s = 0; s < 3; ++s)
            EXPECT_TRUE(Shows(image, PANEL_LEFT + sailX[s], 284,
                              Board(dir, std::string(sails[s]) + (s == run.sail ? "P" : "N"))))
                << "sail " << s;
        static const char* const thresholds[4] = {"W2_B025", "W2_B050", "W2_B075", "W2_B100"};
        for (int t = 0; t < 4; ++t)
            EXPECT_TRUE(Shows(image, PANEL_LEFT + thresholdX[t], 166,
                              Board(dir, std::string(thresholds[t]) +
                                             (t == run.threshold ? "P" : "N"))))
                << "threshold " << t;
        EXPECT_TRUE(Shows(image, PANEL_LEFT + 58, 207,
                          Board(dir, "W2VOILE" + std::to_string(run.sail + 1)), true));
    }
}

namespace {

// The minimap's pixels, row by row.
std::vector<u16> MiniMap(const TestImage& image)
{
    std::vector<u16> pixels;
    for (int y = 0; y < MINIMAP_SIDE; ++y)
        for (int x = 0; x < MINIMAP_SIDE; ++x)
            pixels.push_back(ShotPixel(image, MINIMAP_LEFT + x, MINIMAP_TOP + y));
    return pixels;
}

// The first view's screen checked for a parchment: the picture whole, every
// pixel it does not show covered by the name's letters; the picture's size
// when one is found ("small"/"big"), else "".
std::string ParchmentShown(const TestImage& image, const Picture& small, const Picture& big,
                           int* letters)
{
    for (const Picture* picture : {&small, &big}) {
        // Its middle row's first pixel: the corners are keyed.
        int probeY = picture->height / 2, probeX = 0;
        u16 probe = picture->pixels[static_cast<size_t>(probeY) * picture->width] & 0x7FFF;
        for (int y = 0; y + picture->height <= image.height; ++y)
            for (int x = 0; x + picture->width <= 608; ++x) {
                if (ShotPixel(image, x + probeX, y + probeY) != probe)
                    continue;
                int covered = 0, other = 0;
                for (int row = 0; row < picture->height; ++row)
                    for (int col = 0; col < picture->width; ++col) {
                        u16 want = picture->pixels[static_cast<size_t>(row) * picture->width + col];
                        u16 got = ShotPixel(image, x + col, y + row);
                        if (want == KEY || got == (want & 0x7FFF))
                            continue;
                        (got == PARCHMENT_TEXT ? covered : other) += 1;
                    }
                if (other == 0) {
                    *letters = covered;
                    return picture == &small ? "small" : "big";
                }
            }
    }
    return "";
}

}  // namespace

// With /V the whole minimap is explored in town colours: every pixel a
// terrain, nation or frame colour. 'M' turns only the towns' ground plain
// (their footprints the coast colour, the rest land or water). A right click at each town's ground moves the view
// there: the player's towns show their parchment with the local name, in
// both sizes across them; the lair, not known, none.
TEST_F(DashboardRun, TownColoursThePlainStyleAndTheParchments)
{
    TestImage towns = Shot(dir, "towns", CursorAway, "--until 3000 /V /RB");
    TestImage plain = Shot(dir, "plain", std::string(CursorAway) + "2000 key M down\n2050 key M up\n",
                           "--until 3000 /V /RB");
    const std::set<u16> terrain = {COAST, 0x0D8E, 0x21E1, 0x6EE9},
                        nations = {0, 0x7C00, 0x16DB, 0x03E0, 0x7FE0, 0x7DE0, 0x7FFF};
    std::vector<u16> a = MiniMap(towns), b = MiniMap(plain);
    int changed = 0, foreign = 0, coast = 0;
    std::vector<int> playersGround, unownedGround;
    for (size_t i = 0; i < a.size(); ++i) {
        foreign += !terrain.count(a[i]) && !nations.count(a[i]);
        if (a[i] == b[i])
            continue;
        ++changed;
        EXPECT_TRUE(nations.count(a[i])) << i << " " << std::hex << a[i];
        EXPECT_TRUE(terrain.count(b[i])) << i << " " << std::hex << b[i];
        coast += b[i] == COAST;
        if (a[i] == PLAYER_COLOUR)
            playersGround.push_back(static_cast<int>(i));
        if (a[i] == 0)
            unownedGround.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(foreign, 0);
    EXPECT_GT(coast, 0);   // the towns' footprints
    ASSERT_FALSE(playersGround.empty());

    // One pixel of each town's ground (towns stand 16 cells apart or more).
    auto spread = [](const std::vector<int>& ground) {
        std::vector<int> picked;
        for (int i : ground) {
            bool near = false;
            for (int p : picked)
                near |= std::abs(p % MINIMAP_SIDE - i % MINIMAP_SIDE) < 16 &&
                        std::abs(p / MINIMAP_SIDE - i / MINIMAP_SIDE) < 16;
            if (!near)
                picked.push_back(i);
        }
        return picked;
    };
    Picture small = LoadPicture(dir, "DATA/PARCHMNT/Nomvilsm.tga"),
            big = LoadPicture(dir, "DATA/PARCHMNT/Nomvilbi.tga");
    ASSERT_FALSE(small.pixels.empty());
    ASSERT_FALSE(big.pixels.empty());
    std::set<std::string> sizes;
    int k = 0;
    for (int i : spread(playersGround)) {
        std::string script = std::string("2000 move ") + std::to_string(MINIMAP_LEFT + i % MINIMAP_SIDE) +
                             " " + std::to_string(MINIMAP_TOP + i / MINIMAP_SIDE) +
                             "\n2200 rdown\n2250 rup\n2500 move 300 590\n";
        TestImage image = Shot(dir, "parchment" + std::to_string(k++), script, "--until 3000 /RB");
        int letters = 0;
        std::string size = ParchmentShown(image, small, big, &letters);
        EXPECT_NE(size, "") << "town ground at " << i;
        EXPECT_GT(letters, 20) << i;
        sizes.insert(size);
    }
    EXPECT_TRUE(sizes.count("small"));
    EXPECT_TRUE(sizes.count("big"));
    for (int i : spread(unownedGround)) {
        std::string script = std::string("2000 move ") + std::to_string(MINIMAP_LEFT + i % MINIMAP_SIDE) +
                             " " + std::to_string(MINIMAP_TOP + i / MINIMAP_SIDE) +
                             "\n2200 rdown\n2250 rup\n2500 move 300 590\n";
        TestImage image = Shot(dir, "lair" + std::to_string(k++), script, "--until 3000 /RB");
        int letters = 0;
        EXPECT_EQ(ParchmentShown(image, small, big, &letters), "") << "not known at " << i;
    }
}

// The default mission has, in every colour, known towns (all but the
// pirates') of both parchment sizes: a local name of 96 pixels or less in
// the main font and one wider.
TEST(EndToEndDashboard, TheDefaultMissionsNameTownsOfBothParchmentSizes)
{
    FontFile* font = Font_Load(FindCaseBlind(ZZ_GAME_DIR, "DATA/VESP1.F32").c_str());
    ASSERT_NE(font, nullptr);
    int missions = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(FindCaseBlind(ZZ_GAME_DIR, "DATA/MISSIONS/MIS01"))) {
        std::string path = entry.path().string();
        if (Lower(entry.path().extension().string()) != ".sno")
            continue;
        std::string local = path.substr(0, path.size() - 4) + ".ENG";
        std::map<std::string, std::string> owner, name;
        for (auto [file, keyed] : {std::pair{path, &owner}, std::pair{local, &name}}) {
            std::string section;
            for (std::string line : TestKit_ReadLines(file)) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line.rfind("[TOWN_", 0) == 0)
                    section = line;
                else if (line.rfind("[", 0) == 0)
                    section.clear();
                else if (!section.empty() && line.rfind(keyed == &owner ? "NATION=" : "NAME=", 0) == 0)
                    (*keyed)[section] = line.substr(line.find('=') + 1);
            }
        }
        bool small = false, big = false;
        for (const auto& [section, nation] : owner) {
            if (nation.rfind("BLACK", 0) == 0 || !name.count(section))
                continue;   // the pirates' towns are not known
            i32 width = Text_Width(font, name[section].substr(0, 29).c_str());
            (width <= 96 ? small : big) = true;
        }
        EXPECT_TRUE(small && big) << path;
        ++missions;
    }
    EXPECT_GT(missions, 0);
    Text_Free(font);
}
