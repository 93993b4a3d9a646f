// The town pages on screen in the default mission (/RB): the towns list,
// then the view boat sent from it to the player's drydock town and, once
// moored there, the shipyard, buildings, trade and hold pages, checked from
// screenshots against the data set's own pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/e2e/panelshot.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"

using namespace panelshot;

namespace {

enum : u16 { LIST_NAME_COLOUR = 0x7FFA, NAME_COLOUR = 0x668B };
enum : int { TOWNS_BUTTON_X = PANEL_LEFT + 96, TOWNS_BUTTON_Y = 378, FIRST_ROW_Y = 188,
             ROW_HEIGHT = 30, MOORED_BY = 32000 };

struct Town {
    int index, owner, drydock;
    std::string name;
};

std::vector<Town> Towns(const std::string& dump)
{
    std::vector<Town> towns;
    for (const DumpRecord& f : DumpRead_Lines(dump, "town"))
        towns.push_back({f.Int("INDEX"), f.Int("OWNER"), f.Int("DRYDOCK"), f["NAME"]});
    return towns;
}

std::optional<DumpRecord> BoatLine(const std::string& dump, int slot)
{
    return DumpRead_Find(dump, "boat", "SLOT", std::to_string(slot));
}

std::optional<DumpRecord> ViewLine(const std::string& dump)
{
    std::vector<DumpRecord> view = DumpRead_Lines(dump, "view");
    return view.size() == 1 ? std::optional<DumpRecord>(view[0]) : std::nullopt;
}

class TownPagesRun : public testing::Test {
protected:
    void SetUp() override
    {
        dir = CopyOfGameData(std::string("e2e_townpages_") +
                             testing::UnitTest::GetInstance()->current_test_info()->name());
        KeepMissionOpen(dir);   // mooring at the drydock town would win the mission
        std::string dump = dir + "/start.txt";
        ASSERT_EQ(RunInside(dir, "--until 1000 --state-dump " + dump + " /RB"), 0);
        start = ReadStart(dump);
        boat = ViewBoat(start);
        ASSERT_GE(boat.slot, 0);
        // The list's rows: the player's towns by name; the drydock town is
        // the first of them with a drydock.
        for (const Town& t : Towns(dump))
            if (t.owner == 2)
                players.push_back(t);
        std::sort(players.begin(), players.end(),
                  [](const Town& a, const Town& b) { return a.name < b.name; });
        for (size_t r = 0; r < players.size() && drydockRow < 0; ++r)
            if (players[r].drydock >= 0)
                drydockRow = static_cast<int>(r);
        ASSERT_GE(drydockRow, 0);
        ASSERT_LE(players.size(), 4u);   // all on the list's first page
    }

    // The view boat sent to the drydock town from the towns list; moored by
    // MOORED_BY, then the extra clicks.
    std::string ToTheDrydock(const std::string& then) const
    {
        return ClickAt(2000, boat.x - start.scrollX * 32, boat.y - start.scrollY * 32) +
               ClickAt(2400, TOWNS_BUTTON_X, TOWNS_BUTTON_Y) +
               ClickAt(2800, PANEL_LEFT + 96, FIRST_ROW_Y + ROW_HEIGHT * drydockRow + 8) +
               "3200 move 300 590\n" + then;
    }

    std::string dir;
    Start start;
    Boat boat;
    std::vector<Town> players;
    int drydockRow = -1;
};

const int SiteX[4] = {1, 49, 97, 145};

std::string Site(int ms, int k) { return ClickAt(ms, PANEL_LEFT + SiteX[k] + 23, 344); }

}  // namespace

// The towns button lists the player's known towns by name, one row each in
// the list's colour, on page "1/1"; a right click on the first row moves the
// view to that town.
TEST_F(TownPagesRun, TheTownsListShowsThePlayersTowns)
{
    std::string dump = dir + "/list.txt";
    TestImage list = Shot(dir, "list", ClickAt(2000, TOWNS_BUTTON_X, TOWNS_BUTTON_Y) +
                                           "2400 move 300 590\n",
                          "--until 3000 --state-dump " + dump + " /RB");
    for (size_t r = 0; r < 4; ++r) {
        int names = Count(list, PANEL_LEFT, FIRST_ROW_Y + ROW_HEIGHT * static_cast<int>(r) - 2, 192,
                          14, LIST_NAME_COLOUR);
        if (r < players.size())
            EXPECT_GT(names, 20) << "row " << r;
        else
            EXPECT_EQ(names, 0) << "row " << r;
    }
    EXPECT_GT(Count(list, PANEL_LEFT + 160, 232, 30, 16, 0x7FFF) +
                  Count(list, PANEL_LEFT + 160, 232, 30, 16, LIST_NAME_COLOUR),
              5);   // "1/1"
    EXPECT_GT(Count(list, PANEL_LEFT, 150, 192, 14, 0x7FFF) + Count(list, PANEL_LEFT, 150, 192, 14, 0),
              20);   // the nation's name on its plate
    std::optional<DumpRecord> before = ViewLine(dump);

    std::string moved = dir + "/moved.txt";
    Shot(dir, "list_rightclick",
         ClickAt(2000, TOWNS_BUTTON_X, TOWNS_BUTTON_Y) + "2400 move " +
             std::to_string(PANEL_LEFT + 96) + " " + std::to_string(FIRST_ROW_Y + 8) +
             "\n2600 rdown\n2650 rup\n2900 move 300 590\n",
         "--until 3300 --state-dump " + moved + " /RB");
    std::optional<DumpRecord> after = ViewLine(moved);
    ASSERT_TRUE(before && after);
    EXPECT_NE((*before)["SCROLLX"] + "," + (*before)["SCROLLY"],
              (*after)["SCROLLX"] + "," + (*after)["SCROLLY"]);
}

// A click on the sort button that is already pressed puts the list back in
// its order by name, on the screen as well: the page then looks as the
// towns button first showed it.
TEST_F(TownPagesRun, ASecondClickOnTheActiveSortShowsTheListByNameAgain)
{
    const std::string open = ClickAt(2000, TOWNS_BUTTON_X, TOWNS_BUTTON_Y);
    const std::string sort = ClickAt(2600, PANEL_LEFT + 40, 170);
    TestImage byName = Shot(dir, "byname", open + "2400 move 300 590\n", "--until 4000 /RB");
    TestImage sorted = Shot(dir, "sorted", open + sort + "2800 move 300 590\n", "--until 4000 /RB");
    TestImage back = Shot(dir, "unsorted",
                          open + sort + ClickAt(3200, PANEL_LEFT + 40, 170) + "3400 move 300 590\n",
                          "--until 4000 /RB");
    // Pixels of the page (rows 62 to 364) that differ between two shots.
    auto differing = [](const TestImage& a, const TestImage& b) {
        int n = 0;
        for (int y = 62; y <= 364; ++y)
            for (int x = PANEL_LEFT; x < 800; ++x)
                n += ShotPixel(a, x, y) != ShotPixel(b, x, y);
        return n;
    };
    EXPECT_GT(differing(byName, sorted), 0) << "the first click shows the sort";
    EXPECT_EQ(differing(byName, back), 0) << "the second click shows the order by name";
}

// The view boat, sent from the list's drydock row, is moored there in time;
// the site strip offers the shipyard, buildings, exchange and trade; the
// shipyard opens on the hull's repair, the buildings page on the drydock.
TEST_F(TownPagesRun, MooredAtTheDrydockTownTheShipyardAndBuildingsOpen)
{
    std::string dump = dir + "/moored.txt";
    TestImage moored = Shot(dir, "moored", ToTheDrydock(""),
                            "--until " + std::to_string(MOORED_BY) + " --state-dump " + dump + " /RB");
    std::optional<DumpRecord> f = BoatLine(dump, boat.slot);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Int("PLACE"), 1);                                   // at a town
    EXPECT_EQ(f->Int("PLACEINDEX"), players[drydockRow].index);     // the drydock town
    EXPECT_EQ(f->Int("MOTION"), 0);                                  // idle
    const char* const site[4] = {"W3BOATN", "W3COMPTN", "W3TRSFN", "W3COMMN"};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Shows(moored, PANEL_LEFT + SiteX[k], 324, Board(dir, site[k]))) << site[k];

    TestImage yard = Shot(dir, "shipyard", ToTheDrydock(Site(MOORED_BY, 0)),
                          "--until " + std::to_string(MOORED_BY + 1800) + " /RB");
    EXPECT_TRUE(Shows(yard, PANEL_LEFT + 57, 107, Board(dir, "W2VIGCOQ")) ||
                Shows(yard, PANEL_LEFT + 57, 107, Board(dir, "W2VIGVOI")));
    EXPECT_GT(Count(yard, PANEL_LEFT, 62, 192, 20, NAME_COLOUR), 20);   // the name plate
    EXPECT_GT(Count(yard, PANEL_LEFT, 186, 192, 94, 0x3526), 40);       // five characteristics

    TestImage buildings = Shot(dir, "buildings", ToTheDrydock(Site(MOORED_BY, 1)),
                               "--until " + std::to_string(MOORED_BY + 1800) + " /RB");
    std::string drydock = "W2CS" + std::to_string(players[drydockRow].drydock + 1) + "N";
    EXPECT_TRUE(Shows(buildings, PANEL_LEFT + 57, 107, Board(dir, drydock))) << drydock;
}

// From the boat page, the trade page opens on men (the crew is below its
// room) with the buy tab; one step toward the boat and the pay buy a man
// for the unit price. The hold page shows the crew, the captain and the
// arrows to the item aboard.
TEST_F(TownPagesRun, TheTradeAndHoldPagesAtTheDrydockTown)
{
    std::string toTrade = ClickAt(MOORED_BY, PANEL_LEFT + 73 + 22, 43) + Site(MOORED_BY + 400, 3);
    TestImage trade = Shot(dir, "trade", ToTheDrydock(toTrade),
                           "--until " + std::to_string(MOORED_BY + 1800) + " /RB");
    Picture men = LoadPicture(dir, "DATA/Board/ENG/W2XHOMME.TGA");
    EXPECT_TRUE(Shows(trade, PANEL_LEFT + 51, 107, men, true));
    EXPECT_GT(Count(trade, PANEL_LEFT + 51, 178, 114, 22, 0x3503), 10);   // "p gold pieces"

    std::string before = dir + "/before.txt", after = dir + "/after.txt";
    Shot(dir, "trade_before", ToTheDrydock(toTrade),
         "--until " + std::to_string(MOORED_BY + 1800) + " --state-dump " + before + " /RB");
    std::string buy = toTrade + ClickAt(MOORED_BY + 800, PANEL_LEFT + 73 + 22, 233 + 12) +
                      ClickAt(MOORED_BY + 1200, PANEL_LEFT + 131 + 24, 283 + 15);
    Shot(dir, "trade_after", ToTheDrydock(buy),
         "--until " + std::to_string(MOORED_BY + 1800) + " --state-dump " + after + " /RB");
    std::optional<DumpRecord> b = BoatLine(before, boat.slot), a = BoatLine(after, boat.slot);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->Int("S1"), b->Int("S1") + 1);     // one more man aboard
    EXPECT_LT(a->Int("S10"), b->Int("S10"));       // paid for in gold

    // From the boat page, so the hold opens on men, not on the list's goods.
    std::string toHold = ClickAt(MOORED_BY, PANEL_LEFT + 73 + 22, 43) +
                         ClickAt(MOORED_BY + 400, PANEL_LEFT + 131 + 22, 43);
    TestImage hold = Shot(dir, "hold", ToTheDrydock(toHold),
                          "--until " + std::to_string(MOORED_BY + 1800) + " /RB");
    EXPECT_TRUE(Shows(hold, PANEL_LEFT + 51, 107, men, true));
    EXPECT_TRUE(ShownInPanel(hold, Board(dir, "W2xCAPFN"), true));
    // The item aboard (the view boat's spyglass) gives the aboard arrows.
    EXPECT_TRUE(Shows(hold, PANEL_LEFT + 10, 226, Board(dir, "W2BAR2LN"), true));
    EXPECT_TRUE(Shows(hold, PANEL_LEFT + 149, 226, Board(dir, "W2BAR2RN"), true));
}
