/*
 * Economy tests run the game headless on copies of the data set, most made peaceful by
 * PeacefulCopies, which edits each copy's mission text before any run. DumpsAt spreads runs over
 * those copies on worker threads; each run stops at one given second and writes its own state dump
 * and box log. ReadDump turns a dump's boat and town lines into a Dump, which the tests search by
 * name or slot. The tests follow a new rival brig from drydock to launch, count scaffold pixels in
 * screenshots, and feed the game a hostile price file and then none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/e2e/missiontext.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"
#include "tools/boatset.h"
#include "tools/iniwriter.h"
#include "tools/namewriter.h"
#include "tools/priceset.h"

namespace {

// The whole box log a run must write, as tab-separated fields; any other line or a missing line
// makes DumpsAt report false.
const std::string OnlyTheLaunchBox = "Test arg\tReseau received\tinformation system-modal";
// RIVAL is compared with DumpBoat::nation, while ISLA_VERDE is an index into Dump::towns.
enum { RIVAL = 2, ISLA_VERDE = 1 };

struct DumpBoat {
    int slot, nation, type, place, motion;
    // Filled from S1..S10 at indexes 1 to 10; index 0 stays zero from the braced initializer in
    // ReadDump.
    int stock[11];
    std::string name;
};

struct DumpTown {
    // The drydock test takes a drydockBoat of -1 as an empty drydock, and otherwise matches it
    // against DumpBoat::slot.
    int drydockBoat, stage;
};

struct Dump {
    std::vector<DumpBoat> boats;
    std::vector<DumpTown> towns;

    // Returns the first boat with that name, or null; the pointer lives only as long as the Dump
    // and its unchanged vector.
    const DumpBoat* Named(const std::string& name) const
    {
        for (const DumpBoat& b : boats)
            if (b.name == name)
                return &b;
        return nullptr;
    }
    const DumpBoat* Slot(int slot) const
    {
        for (const DumpBoat& b : boats)
            if (b.slot == slot)
                return &b;
        return nullptr;
    }
};

Dump ReadDump(const std::string& path)
{
    Dump dump;
    for (const DumpRecord& f : DumpRead_Lines(path, "boat")) {
        // The name is upper-cased so lookups with upper-case literals such as "SHIPWRIGHT" match.
        DumpBoat b = {f.Int("SLOT"), f.Int("NATION"), f.Int("TYPE"), f.Int("PLACE"), f.Int("MOTION"), {},
                      Upper(f["NAME"])};
        for (int g = 1; g <= 10; ++g)
            b.stock[g] = f.Int("S" + std::to_string(g));
        dump.boats.push_back(b);
    }
    for (const DumpRecord& f : DumpRead_Lines(path, "town"))
        dump.towns.push_back({f.Int("DRYDOCKBOAT"), f.Int("BUILDSTAGE")});
    return dump;
}

bool HasTraded(const DumpBoat* boat)
{
    // Only stock[4] to stock[9] count, since the end pointer is exclusive; a null boat counts as
    // not having traded.
    return boat && std::any_of(boat->stock + 4, boat->stock + 10, [](int s) { return s != 0; });
}

// The rival's boats of type 1 that the mission file does not name: built there.
std::vector<const DumpBoat*> NewRivalBrigs(const Dump& dump, const std::set<std::string>& listed)
{
    std::vector<const DumpBoat*> found;
    for (const DumpBoat& b : dump.boats)
        if (b.nation == RIVAL && b.type == 1 && !listed.count(b.name))
            found.push_back(&b);
    return found;
}

// A name drawn from blue's list, NAME_FR.CRK: one of its names cut to 14
// characters, or to 11 and numbered when it is taken.
bool FromTheRivalsNameList(const std::string& name)
{
    for (int list = 0; list < NAMEWRITER_LISTS; ++list) {
        if (std::string(NameWriter_FileName(list)) != "NAME_FR.CRK")
            continue;
        for (const std::string& drawn : NameWriter_Names(list))
            if (name == Upper(drawn.substr(0, 14)) || name.rfind(Upper(drawn.substr(0, 11)) + " ", 0) == 0)
                return true;
    }
    return false;
}

// Headless /RR runs in dir stopped at each time, each with its own dump and
// box log, several copies at once.
std::vector<Dump> DumpsAt(const std::vector<std::string>& dirs, const std::vector<int>& seconds,
                          bool* onlyTheLaunchBox)
{
    // Results are indexed by stop, not by copy.
    std::vector<Dump> dumps(seconds.size());
    std::vector<int> codes(seconds.size(), -1);
    std::vector<std::thread> workers;
    for (size_t w = 0; w < dirs.size(); ++w)
        workers.emplace_back([&, w] {
            // Worker w takes every dirs.size()-th stop: with 3 copies and 9 stops, copy 0 runs
            // stops 0, 3 and 6 one after another, each from the start. Each stop writes its own
            // index of codes, so the workers share no slot.
            for (size_t i = w; i < seconds.size(); i += dirs.size()) {
                std::string at = dirs[w] + "/t" + std::to_string(seconds[i]);
                codes[i] = RunInside(dirs[w], "--until " + std::to_string(seconds[i] * 1000) +
                                                  " --state-dump " + at + ".dump --boxes " + at +
                                                  ".boxes /RR");
            }
        });
    // Every run must finish before its code, dump and box log are read.
    for (std::thread& worker : workers)
        worker.join();
    *onlyTheLaunchBox = true;
    for (size_t i = 0; i < seconds.size(); ++i) {
        // The same i % dirs.size() mapping the workers used finds the copy that wrote this stop's
        // files.
        std::string at = dirs[i % dirs.size()] + "/t" + std::to_string(seconds[i]);
        EXPECT_EQ(codes[i], 0) << seconds[i];
        *onlyTheLaunchBox &= TestKit_ReadLines(at + ".boxes") == std::vector<std::string>{OnlyTheLaunchBox};
        dumps[i] = ReadDump(at + ".dump");
    }
    return dumps;
}

std::vector<std::string> PeacefulCopies(const std::string& name, int count,
                                        const std::function<void(MissionText&)>& edit = {})
{
    std::vector<std::string> dirs;
    for (int k = 0; k < count; ++k) {
        // Each copy gets its own folder, name plus index, so parallel runs never share files.
        dirs.push_back(CopyOfGameData(name + std::to_string(k)));
        MissionText mission(dirs.back());
        mission.MakePeace();
        // The edit is applied after the peace and before the write, so it can change the peaceful
        // text.
        if (edit)
            edit(mission);
        mission.Write(dirs.back());
    }
    return dirs;
}

} // namespace

// The rival's shipwright reaches its own town and buys a brig there: built in
// the drydock, then launched; the port's pedlar trades on arrival.
TEST(EndToEndEconomy, TheRivalBuildsABrigAndBoatsTradeWhereTheyArrive)
{
    std::vector<std::string> dirs = PeacefulCopies("e2e_economy", 3);
    std::set<std::string> listed = MissionText(dirs[0]).ListedNames();
    // Every 2 s while the brig is bought, built and launched, then on to a minute.
    std::vector<int> seconds;
    for (int s = 2; s <= 14; s += 2)
        seconds.push_back(s);
    // Stops are 2, 4, ..., 14, 30 and 60 seconds: nine runs over the three copies.
    seconds.insert(seconds.end(), {30, 60});
    bool onlyLaunchBox = false;
    std::vector<Dump> dumps = DumpsAt(dirs, seconds, &onlyLaunchBox);
    EXPECT_TRUE(onlyLaunchBox);

    // -1 means not yet seen; builtAt and leftAt are indexes into dumps, not seconds.
    int built = -1, builtAt = -1, leftAt = -1;
    for (size_t i = 0; i < dumps.size(); ++i) {
        const Dump& d = dumps[i];
        ASSERT_GT(d.towns.size(), static_cast<size_t>(ISLA_VERDE)) << seconds[i];
        const DumpTown& town = d.towns[ISLA_VERDE];
        for (const DumpBoat* b : NewRivalBrigs(d, listed)) {
            bool inDrydock = (b->motion == 8 || b->place == 4) && town.drydockBoat == b->slot;
            // Only the first brig seen in the drydock is followed.
            if (inDrydock && built == -1) {
                built = b->slot;
                builtAt = static_cast<int>(i);
            }
            if (inDrydock) {
                const DumpBoat* shipwright = d.Named("SHIPWRIGHT");
                ASSERT_NE(shipwright, nullptr);
                // While the hull is in the drydock, the shipwright's stock[10] must have dropped
                // by at least 3000 from 5000, so at most 2000.
                EXPECT_LE(shipwright->stock[10], 5000 - 3000) << seconds[i];
            }
        }
        const DumpBoat* brig = built == -1 ? nullptr : d.Slot(built);
        // The brig counts as launched at the first later stop where it is out of motion 8, at
        // place 0 or 1, and the drydock is empty.
        if (brig && leftAt == -1 && static_cast<int>(i) > builtAt && brig->motion != 8 &&
            (brig->place == 1 || brig->place == 0) && town.drydockBoat == -1)
            leftAt = static_cast<int>(i);
        if (seconds[i] == 30) {
            EXPECT_TRUE(HasTraded(d.Named("PEDLAR"))) << "the pedlar traded at the port";
        }
    }
    ASSERT_NE(built, -1) << "a new brig stood in ISLA VERDE's drydock";
    // The name is read from the dump in which the brig was first seen, where its slot is known to
    // exist.
    EXPECT_TRUE(FromTheRivalsNameList(dumps[builtAt].Slot(built)->name)) << dumps[builtAt].Slot(built)->name;
    EXPECT_NE(leftAt, -1) << "and was launched";
    EXPECT_TRUE(HasTraded(dumps.back().Named("SHIPWRIGHT"))) << "the shipwright traded at home";

    // Without gold the rival builds nothing.
    std::vector<std::string> poor =
        PeacefulCopies("e2e_economy_poor", 1, [](MissionText& m) { m.EmptyTheRivalsPurses(); });
    // The poor copy needs only one 30-second run; onlyLaunchBox is reused for it.
    EXPECT_TRUE(NewRivalBrigs(DumpsAt(poor, {30}, &onlyLaunchBox)[0], listed).empty());
    EXPECT_TRUE(onlyLaunchBox);
}

// Scaffold pixels in the map view: the colour only the boats' hull palette
// holds, at the index only the construction frames draw with.
static int ScaffoldPixels(const TestImage& image)
{
    // Five bits widened to eight as the screenshot does.
    auto widen = [](int shift) {
        // The shift binds tighter than &; widening repeats the top bits, so 31 gives 248|7 = 255
        // and 16 gives 128|4 = 132.
        int v = BOATSET_SCAFFOLD_COLOUR >> shift & 31;
        return v << 3 | v >> 2;
    };
    int r = widen(10), g = widen(5), b = widen(0);
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < 608 && x < image.width; ++x) {
            const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
            n += p[0] == r && p[1] == g && p[2] == b;
        }
    return n;
}

// With the view on ISLA VERDE's drydock, the new hull shows in its scaffold.
TEST(EndToEndEconomy, TheHullInScaffoldingShowsInTheDrydock)
{
    for (bool poor : {false, true}) {
        std::string dir = PeacefulCopies(poor ? "e2e_scaffold_poor" : "e2e_scaffold", 1,
                                         [poor](MissionText& m) {
                                             m.MoveTheViewBoat(50, 39);
                                             if (poor)
                                                 m.EmptyTheRivalsPurses();
                                         })[0];
        int most = 0;
        // The rich copy is shot at 2 s and 3 s, the poor one at 3 s only; most keeps the highest
        // count.
        for (int ms : poor ? std::vector<int>{3000} : std::vector<int>{2000, 3000}) {
            std::string png = dir + "/shot" + std::to_string(ms) + ".png";
            ASSERT_EQ(RunInside(dir, "--until " + std::to_string(ms) + " --screenshot " + png + " /M /RR"), 0);
            TestImage image;
            ASSERT_TRUE(TestKit_ReadPng(png, &image));
            most = std::max(most, ScaffoldPixels(image));
        }
        if (poor)
            EXPECT_EQ(most, 0);
        else
            EXPECT_GE(most, 40);
    }
}

// A hostile price file prices nothing strange and overruns nothing; without
// one every default holds. Either way the sea game runs on.
TEST(EndToEndEconomy, HostileOrMissingPricesKeepTheGameGoing)
{
    std::string dir = PeacefulCopies("e2e_prices_hostile", 1, [](MissionText& m) {
        for (const std::string& town : m.Sections("TOWN_"))
            m.Set(town, "GRILLE", "9");
    })[0];
    IniDocument prices = PriceSet_Document();
    std::string forty;
    for (int i = 1; i <= 40; ++i)
        forty += (i > 1 ? "," : "") + std::to_string(i * 7);
    for (IniSection& section : prices)
        for (auto& entry : section.entries) {
            if (entry.first == "NBGRILLES")
                entry.second = "99";
            if (entry.first == "V_QUANTITE")
                entry.second = forty;
            if (entry.first == "A_MEN")
                entry.second = "-50,-60,-70,-80";
            if (entry.first == "MIN_%")
                entry.second = "90";
            // A minimum of 90 against a maximum of 10 inverts the pair.
            if (entry.first == "MAX_%")
                entry.second = "10";
        }
    ASSERT_TRUE(IniWriter_Write(dir, "DATA\\CRK\\PRICE.CRK", prices));
    std::set<std::string> listed = MissionText(dir).ListedNames();
    bool onlyLaunchBox = false;
    std::vector<Dump> dumps = DumpsAt({dir}, {6}, &onlyLaunchBox);
    EXPECT_TRUE(onlyLaunchBox);
    // Even with these prices, exactly one new rival brig must stand at 6 s.
    EXPECT_EQ(NewRivalBrigs(dumps[0], listed).size(), 1u);

    std::string bare = CopyOfGameData("e2e_prices_missing");
    // The file is removed from the bare copy, which is not made peaceful; the return value is not
    // checked.
    std::remove(DataSet_HostPath(bare, "DATA/CRK/PRICE.CRK").c_str());
    std::string png = bare + "/shot.png", boxes = bare + "/boxes.txt";
    EXPECT_EQ(RunInside(bare, "--until 20000 --screenshot " + png + " --boxes " + boxes + " /RR"), 0);
    EXPECT_EQ(TestKit_ReadLines(boxes), std::vector<std::string>{OnlyTheLaunchBox});
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(png, &image));
    int differing = 0;
    // Starting from the second pixel, this counts pixels whose red or green differs from the first
    // pixel's. More than 1000 shows the screen was not a flat fill.
    for (size_t i = 3; i < image.rgb.size(); i += 3)
        differing += image.rgb[i] != image.rgb[0] || image.rgb[i + 1] != image.rgb[1];
    EXPECT_GT(differing, 1000);
}
