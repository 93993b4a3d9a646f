/*
 * Drives the game end to end through a scripted boarding of WANDERER by PICKET and checks the
 * outcome from state dumps, screenshots, dialog-box logs and a media log. Each RunAndDump call
 * launches a fresh run up to a time limit and parses its boat and engagement records into a Dump
 * keyed by boat name. Tests copy the game data, edit it if needed, and only then build the click
 * script, since BoardingScript reads boat positions from that copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"

namespace {

// The default mission's /R view opens on cell (21, 34).
const int ViewLeft = 21 * 32, ViewTop = 34 * 32;

struct DumpedBoat {
    // boatEngagement keeps -1 for a boat name missing from the dump; a dumped 0 means the boat is
    // not engaged.
    int nation = 0, x = 0, y = 0, boatEngagement = -1;
};

struct Dump {
    std::map<std::string, DumpedBoat> boats;   // by name
    std::vector<DumpRecord> engagements;
};

Dump ReadDump(const std::string& path)
{
    Dump dump;
    for (const DumpRecord& b : DumpRead_Lines(path, "boat"))
        dump.boats[b["NAME"]] = {b.Int("NATION"), b.Int("X"), b.Int("Y"), b.Int("BOATENG")};
    dump.engagements = DumpRead_Lines(path, "engagement");
    return dump;
}

Dump RunAndDump(const std::string& dir, int until, const std::string& more)
{
    std::string path = dir + "/dump" + std::to_string(until) + ".txt";
    // Removing an earlier dump stops a run that writes none from being read as stale data.
    std::filesystem::remove(path);
    EXPECT_EQ(RunInside(dir, "--until " + std::to_string(until) + " --state-dump " + path + " " + more), 0);
    return ReadDump(path);
}

std::string MissionFile(const std::string& dir)
{
    return dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno";
}

// PICKET clicked, then WANDERER twice: fight it, then board it.
std::string BoardingScript(const std::string& dir)
{
    std::string mission = TestKit_ReadFile(MissionFile(dir));
    // Mission positions are world pixels; subtracting the opening view's corner gives the screen
    // point, one "x y" line per click.
    auto at = [&](const std::string& name) {
        return std::to_string(std::stoi(BoatKey(mission, name, "POSX")) - ViewLeft) + " " +
               std::to_string(std::stoi(BoatKey(mission, name, "POSY")) - ViewTop) + "\n";
    };
    return WriteScript(dir, "2300 click " + at("Picket") + "2900 click " + at("Wanderer") + "3500 click " +
                                at("Wanderer"));
}

// The engagement seen in a dump every 2 s of the first 20: both boats
// marked with it, still counting down or fighting at sea, automatic.
void ExpectTheEngagementWithin20s(const std::string& dir, const std::string& arguments)
{
    // Every probe is a separate run from the start: nine runs at 4, 6 ... 20 s, stopping at the
    // first that shows the engagement.
    for (int until = 4000; until <= 20000; until += 2000) {
        Dump dump = RunAndDump(dir, until, arguments);
        // Other fights may be under way (the rival's warship grapples too).
        const DumpRecord* found = nullptr;
        // Matching is ordered, with PICKET's nation on side A; if several match, the last in the
        // dump is kept. A missing boat name makes operator[] insert a default with nation 0.
        for (const DumpRecord& e : dump.engagements)
            if (e.Int("NATIONA") == dump.boats["PICKET"].nation && e.Int("NATIONB") == dump.boats["WANDERER"].nation)
                found = &e;
        if (!found)
            continue;
        const DumpRecord& e = *found;
        EXPECT_TRUE(e.Int("STATE") == 1 || e.Int("STATE") == 2) << "state " << e["STATE"];
        EXPECT_EQ(e.Int("MODE"), 1) << "mode";
        EXPECT_EQ(e.Int("TOWN"), -1) << "no town";
        // BOATENG holds the engagement's INDEX plus one, so index 0 shows as 1.
        EXPECT_EQ(dump.boats["PICKET"].boatEngagement, e.Int("INDEX") + 1);
        EXPECT_EQ(dump.boats["WANDERER"].boatEngagement, e.Int("INDEX") + 1);
        return;
    }
    ADD_FAILURE() << "no engagement within 20 s";
}

// By 60 s WANDERER flies the player's colours and nothing is engaged.
void ExpectWandererTaken(const Dump& dump)
{
    ASSERT_TRUE(dump.boats.count("WANDERER"));
    EXPECT_EQ(dump.boats.at("WANDERER").nation, dump.boats.at("PICKET").nation);
    EXPECT_EQ(dump.boats.at("WANDERER").boatEngagement, 0);
    EXPECT_EQ(dump.boats.at("PICKET").boatEngagement, 0);
    // Any engagement left is other boats' (the rival's warship grapples too).
}

// Sail pixels round (cx, cy): red ones (nation 1), or green ones (3).
int SailPixels(const TestImage& a, int cx, int cy, int r, int nation)
{
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            // The square of side 2r+1 is clipped to the image, so a boat near an edge yields fewer
            // pixels.
            if (x < 0 || y < 0 || x >= a.width || y >= a.height)
                continue;
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            // Nation 1 tests the red channel, any other value the green. A pixel counts when that
            // channel exceeds 120 and twice the larger other one: (200, 90, 40) counts for red
            // since 200 > 180; (200, 110, 40) does not.
            int lead = nation == 1 ? p[0] : p[1];
            int others = nation == 1 ? std::max(p[1], p[2]) : std::max(p[0], p[2]);
            n += lead > 120 && lead > 2 * others;
        }
    return n;
}

std::vector<std::string> OnlyTheLaunchBox()
{
    return {"Test arg\tReseau received\tinformation system-modal"};
}

} // namespace

TEST(EndToEndBoarding, PicketGrapplesWandererAndTakesItIntoThePlayersColours)
{
    std::string dir = CopyOfGameData("e2e_boarding");
    std::string script = BoardingScript(dir);
    std::string arguments = "--script " + script + " /RR";
    ExpectTheEngagementWithin20s(dir, arguments);

    // WANDERER starts GREEN, so red sails and no green ones afterwards show its colours changed.
    ASSERT_EQ(BoatKey(TestKit_ReadFile(MissionFile(dir)), "Wanderer", "NATION"), "GREEN");
    std::string shot = dir + "/shot.png", boxes = dir + "/boxes.txt";
    // At 40 s: later the rival's warship may sink the player's flagship,
    // and the mission ends on the result screen.
    Dump after = RunAndDump(dir, 40000, arguments + " --screenshot " + shot + " --boxes " + boxes);
    ExpectWandererTaken(after);
    EXPECT_EQ(TestKit_ReadLines(boxes), OnlyTheLaunchBox());
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(shot, &image));
    // The screen position assumes the view is still at its opening corner.
    int x = after.boats["WANDERER"].x - ViewLeft, y = after.boats["WANDERER"].y - ViewTop;
    EXPECT_GT(SailPixels(image, x, y, 14, 1), 3);
    EXPECT_EQ(SailPixels(image, x, y, 14, 3), 0);
}

TEST(EndToEndBoarding, TheCaptainAboardFightsAtSeaWhenSlashBAllowsIt)
{
    std::string dir = CopyOfGameData("e2e_boarding_captain");
    std::string mission = MissionFile(dir);
    std::string text = TestKit_ReadFile(mission);
    // Order matters: the existing BIGCHIEF=1 is cleared first, so the second find cannot land on
    // the line inserted under Picket; each find replaces only the first occurrence.
    for (auto [from, to] : {std::pair<std::string, std::string>{"BIGCHIEF=1", "BIGCHIEF=0"},
                            {"NAME=Picket\r\n", "NAME=Picket\r\nBIGCHIEF=1\r\n"}}) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    TestKit_WriteFile(mission, text);
    std::string script = BoardingScript(dir);
    // Without /B the captain aboard takes the fight into the battle.
    std::string arguments = "--script " + script + " /RR /B";
    ExpectTheEngagementWithin20s(dir, arguments);

    std::string media = dir + "/media.txt", shot = dir + "/shot.png";
    Dump after = RunAndDump(dir, 60000, arguments + " --media-log " + media + " --screenshot " + shot);
    ExpectWandererTaken(after);
    for (const std::string& line : TestKit_ReadLines(media))
        EXPECT_EQ(line.find("play cdrud from 4"), std::string::npos) << "the boarding theme: " << line;
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(shot, &image));
    int x = after.boats["WANDERER"].x - ViewLeft, y = after.boats["WANDERER"].y - ViewTop;
    EXPECT_GT(SailPixels(image, x, y, 14, 1), 3) << "the sea game is on the screen";
}

TEST(EndToEndBoarding, WithoutUsableStrengthTablesTheFightStillEnds)
{
    // Case 0 deletes ABO.CRK; case 1 replaces it with tables of negative, malformed and empty
    // entries. Each case uses its own copied directory.
    const char* tables[2] = {nullptr, "[VALEUR]\r\nNULL=x\r\n[TABLO1]\r\n01=-1/-2 -1/-2 -1/-2 -1/-2 -1/-2 -1/-2\r\n"
                                      "02=junk\r\n[TABLO2]\r\nCAPITAINE=-\r\n"};
    for (int k = 0; k < 2; ++k) {
        std::string dir = CopyOfGameData("e2e_boarding_tables" + std::to_string(k));
        std::string path = dir + "/DATA/CRK/ABO.CRK";
        if (tables[k])
            TestKit_WriteFile(path, tables[k]);
        else
            std::filesystem::remove(path);
        std::string script = BoardingScript(dir);
        std::string boxes = dir + "/boxes.txt";
        ExpectWandererTaken(RunAndDump(dir, 60000, "--script " + script + " --boxes " + boxes + " /RR"));
        EXPECT_EQ(TestKit_ReadLines(boxes), OnlyTheLaunchBox()) << k;
    }
}
