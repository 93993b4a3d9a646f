// The sea's life in the default mission, headless, inside a copy of the data
// set: clouds and gulls in the state dump, the detail key taking the clouds
// and wakes away while the gulls fly on, an animal surfacing in a water
// zone, and the developer's console and frame skip.
#include <gtest/gtest.h>

#include <algorithm>

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "sea/cloud.h"
#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"
#include "tools/ambientset.h"
#include "tools/mapwriter.h"
#include "tools/worldset.h"

TEST(EndToEndAmbient, CloudsAndGullsFlyAndTheDetailKeyTakesOnlyTheCloudsAway)
{
    for (int details = 0; details < 2; ++details) {
        std::string dir = CopyOfGameData("e2e_ambient" + std::to_string(details));
        std::string script = details ? "2000 char d\n" : "";
        std::string dump = dir + "/dump.txt";
        ASSERT_EQ(RunInside(dir, "--until 30000 --script " + WriteScript(dir, script) + " --state-dump " + dump +
                                     " /M /RB"),
                  0);
        EXPECT_EQ(DumpRead_Lines(dump, "cloud").size(), details ? 0u : 32u) << "detail key " << details;
        EXPECT_EQ(DumpRead_Lines(dump, "gull").size(), 30u) << "detail key " << details;
    }
}

namespace {

// Pixels of the shown view (640 x 600) whose colour is one of colours.
int ViewPixelsOf(const TestImage& shot, const std::vector<uint16_t>& colours, int x0 = 0, int y0 = 0,
                 int x1 = 640, int y1 = 600)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (uint16_t c : colours)
                if (ScreenshotPixelIs(shot, x, y, c)) {
                    ++n;
                    break;
                }
    return n;
}

// The map pixel under screen point (x, y), from the dump's view line.
void MapPointOf(const std::string& dump, int x, int y, int* mx, int* my)
{
    std::vector<DumpRecord> view = DumpRead_Lines(dump, "view");
    ASSERT_EQ(view.size(), 1u);
    *mx = view[0].Int("SCROLLX") * 32 + view[0].Int("OFFSETX") + x;
    *my = view[0].Int("SCROLLY") * 32 + view[0].Int("OFFSETY") + y;
}

// The boat line lying nearest map point (mx, my).
std::optional<DumpRecord> BoatNear(const std::string& dump, int mx, int my)
{
    std::optional<DumpRecord> best;
    long bestDistance = -1;
    for (const DumpRecord& f : DumpRead_Lines(dump, "boat")) {
        long dx = f.Int("X") - mx, dy = f.Int("Y") - my;
        if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = f;
        }
    }
    return best;
}

// Ctrl+Shift+key at ms; Ctrl and Shift are let go a few frames later, as
// the map reads them when it handles the key, not when it arrives.
std::string CtrlShift(int ms, const char* functionKey)
{
    const int at[6] = {ms, ms + 10, ms + 20, ms + 30, ms + 300, ms + 310};
    const std::string events[6] = {"key CTRL down", "key SHIFT down", std::string("key ") + functionKey + " down",
                                   std::string("key ") + functionKey + " up", "key SHIFT up", "key CTRL up"};
    std::string script;
    for (int i = 0; i < 6; ++i)
        script += std::to_string(at[i]) + " " + events[i] + "\n";
    return script;
}

// Light foam pixels (a wake's trail, also where it is drawn blended) inside
// the rectangle: far lighter than the sea, greener than it is red, unlike
// the clouds' greys and the white labels.
int FoamPixels(const TestImage& shot, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &shot.rgb[(y * 800 + x) * 3];
            n += p[0] >= 150 && p[1] >= 200 && p[2] >= 190 && p[1] > p[0] + 20;
        }
    return n;
}

} // namespace

// The view boat sent east leaves foam behind it; with the detail key
// pressed first no wake shows behind it.
TEST(EndToEndAmbient, MovingBoatsLeaveWakesUnlessTheDetailKeyTookThemAway)
{
    int seen[2] = {};
    for (int details = 0; details < 2; ++details) {
        std::string dir = CopyOfGameData("e2e_wakes" + std::to_string(details));
        MakePeace(dir + "/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno");
        KeepMissionOpen(dir);
        std::string script = std::string(details ? "1000 char d\n" : "") + "2000 click 336 340\n2500 click 592 340\n";
        ASSERT_EQ(RunInside(dir, "--until 9000 --script " + WriteScript(dir, script) + " --screenshot " + dir +
                                     "/shot.png /RB"),
                  0);
        TestImage shot;
        ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shot));
        // Behind the boat's way east, below the coast's own surf.
        seen[details] = FoamPixels(shot, 200, 290, 520, 390);
    }
    EXPECT_GT(seen[0], 20);
    EXPECT_EQ(seen[1], 0);
}

// /7 lets Ctrl+Shift+F7 open the console over the sea: "i am rich" over
// the view boat fills its gold, "FRAMES INFO" writes the frame count at the
// view's top; without /7 the keys do nothing.
TEST(EndToEndAmbient, TheConsoleRunsItsCommandsOnlyWithSlashSeven)
{
    std::string script = "2000 move 336 340\n" + CtrlShift(2500, "F7") +
                         "3000 type i am rich\n3100 key ENTER down\n3110 key ENTER up\n"
                         "3200 type FRAMES INFO\n3300 key ENTER down\n3310 key ENTER up\n"
                         "3400 key ENTER down\n3410 key ENTER up\n";
    const std::vector<uint16_t> white = {0x7FFF};
    for (int allowed = 1; allowed >= 0; --allowed) {
        std::string dir = CopyOfGameData("e2e_console" + std::to_string(allowed));
        MakePeace(dir + "/DATA/MISSIONS/MIS01/BLU/MIS01BLU.sno");
        std::string dump = dir + "/dump.txt";
        ASSERT_EQ(RunInside(dir, "--until 5000 --script " + WriteScript(dir, script) + " --state-dump " + dump +
                                     " --screenshot " + dir + "/shot.png /RB" + (allowed ? " /7" : "")),
                  0);
        int mx = 0, my = 0;
        MapPointOf(dump, 336, 340, &mx, &my);
        std::optional<DumpRecord> boat = BoatNear(dump, mx, my);
        ASSERT_TRUE(boat);
        EXPECT_EQ(boat->Int("S10") == 1000000, allowed == 1) << "gold " << (*boat)["S10"];
        TestImage shot;
        ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shot));
        int text = ViewPixelsOf(shot, white, 200, 8, 320, 24);
        if (allowed)
            EXPECT_GT(text, 10);
        else
            EXPECT_EQ(text, 0);
    }
}

// /6 lets Ctrl+Shift+F6 stop drawing and pacing: the view goes black and
// the frames run at least twice as fast; the keys again draw it again.
TEST(EndToEndAmbient, CtrlShiftF6SkipsDrawingAndPacingOnlyWithSlashSix)
{
    struct Run { const char* flags; int presses; };
    const Run runs[3] = {{"", 1}, {" /6", 1}, {" /6", 2}};
    int frames[3] = {};
    int black[3] = {};
    for (int k = 0; k < 3; ++k) {
        std::string dir = CopyOfGameData("e2e_frameskip" + std::to_string(k));
        std::string script;
        for (int p = 0; p < runs[k].presses; ++p)
            script += CtrlShift(2000 + 800 * p, "F6");
        std::string dump = dir + "/dump.txt";
        ASSERT_EQ(RunInside(dir, "--until 3500 --script " + WriteScript(dir, script) + " --state-dump " + dump +
                                     " --screenshot " + dir + "/shot.png /RB" + runs[k].flags),
                  0);
        std::vector<DumpRecord> frame = DumpRead_Lines(dump, "frame");
        ASSERT_EQ(frame.size(), 1u);
        frames[k] = frame[0].Int("F");
        TestImage shot;
        ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shot));
        black[k] = ViewPixelsOf(shot, {0}, 0, 0, 640, 520);
    }
    EXPECT_GE(frames[1], 2 * frames[0]);
    EXPECT_GT(black[1], 640 * 520 * 9 / 10);
    EXPECT_LT(black[0], 640 * 520 / 10);
    EXPECT_LT(black[2], 640 * 520 / 10);
}

// Two dumps a second apart inside one wind period: every cloud not brought
// back upwind has moved by the ticks times its drift vector times the
// strength's multiple of 128. At 30 s a cloud or gull standing in the view
// shows its own palette's colours there; with 'd' no cloud colour shows.
TEST(EndToEndAmbient, CloudsDriftByTheWindAndShowTheirOwnColours)
{
    std::string dumps[2];
    for (int k = 0; k < 2; ++k) {
        std::string dir = CopyOfGameData("e2e_drift" + std::to_string(k));
        dumps[k] = dir + "/dump.txt";
        ASSERT_EQ(RunInside(dir, std::string("--until ") + (k ? "21000" : "20000") + " --state-dump " + dumps[k] +
                                     " /M /RB"),
                  0);
    }
    std::vector<DumpRecord> wind[2] = {DumpRead_Lines(dumps[0], "wind"), DumpRead_Lines(dumps[1], "wind")};
    ASSERT_EQ(wind[0].size(), 1u);
    ASSERT_EQ(wind[1].size(), 1u);
    ASSERT_EQ(wind[0][0].values, wind[1][0].values) << "the wind changed between the dumps";
    std::vector<DumpRecord> frames[2] = {DumpRead_Lines(dumps[0], "frame"), DumpRead_Lines(dumps[1], "frame")};
    ASSERT_EQ(frames[0].size(), 1u);
    ASSERT_EQ(frames[1].size(), 1u);
    int ticks = frames[1][0].Int("F") - frames[0][0].Int("F");
    ASSERT_GT(ticks, 0);
    const DriftVector drift = CloudDrift[wind[0][0].Int("DIRECTION") & 15];
    int s = wind[0][0].Int("STRENGTH") / CLOUD_STRENGTH_UNIT;
    std::vector<DumpRecord> before = DumpRead_Lines(dumps[0], "cloud"), after = DumpRead_Lines(dumps[1], "cloud");
    ASSERT_EQ(before.size(), after.size());
    int drifted = 0, replaced = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        int dx = after[i].Int("X") - before[i].Int("X");
        int dy = after[i].Int("Y") - before[i].Int("Y");
        if (dx == ticks * drift.dx * s && dy == ticks * drift.dy * s)
            ++drifted;
        else
            ++replaced;   // re-entered from upwind: a jump across the map
    }
    EXPECT_GE(drifted, static_cast<int>(before.size()) - 4);
    EXPECT_LE(replaced, 4);

    const std::vector<uint16_t> cloudColours = AmbientSet_OwnColours("Nuage1");
    const std::vector<uint16_t> gullColours = AmbientSet_OwnColours("ani_mer");
    for (int details = 0; details < 2; ++details) {
        std::string dir = CopyOfGameData("e2e_colours" + std::to_string(details));
        std::string dump = dir + "/dump.txt";
        ASSERT_EQ(RunInside(dir, "--until 30000 --script " + WriteScript(dir, details ? "2000 char d\n" : "") +
                                     " --state-dump " + dump + " --screenshot " + dir + "/shot.png /M /RB"),
                  0);
        TestImage shot;
        ASSERT_TRUE(TestKit_ReadPng(dir + "/shot.png", &shot));
        int left = 0, top = 0;
        MapPointOf(dump, 0, 0, &left, &top);
        auto inView = [&](const DumpRecord& f) {
            int x = f.Int("X") - left, y = f.Int("Y") - top;
            return x >= 16 && x < 592 && y >= 16 && y < 584;
        };
        bool cloudInView = false, gullInView = false;
        for (const DumpRecord& f : DumpRead_Lines(dump, "cloud"))
            cloudInView |= inView(f);
        for (const DumpRecord& f : DumpRead_Lines(dump, "gull"))
            gullInView |= inView(f);
        // Sails share the clouds' whites: the boats' squares stay out of the count.
        int cloudPixels = ViewPixelsOf(shot, cloudColours, 0, 0, 608, 600);
        for (const DumpRecord& f : DumpRead_Lines(dump, "boat")) {
            int x = f.Int("X") - left, y = f.Int("Y") - top;
            if (x > -48 && x < 656 && y > -48 && y < 648)
                cloudPixels -= ViewPixelsOf(shot, cloudColours, std::max(x - 48, 0), std::max(y - 48, 0),
                                            std::min(x + 48, 608), std::min(y + 48, 600));
        }
        if (details) {
            EXPECT_EQ(cloudPixels, 0);
        } else if (cloudInView) {
            EXPECT_GT(cloudPixels, 50);
        }
        if (gullInView) {
            EXPECT_GT(ViewPixelsOf(shot, gullColours, 0, 0, 608, 600), 5) << "detail key " << details;
        }
    }
}

namespace {

// Zone 0 of the open-sea copy, in cells: the water 7 to 15 cells above the
// map's bottom edge, under the clamped view.
const MapRect OpenSeaZone = {86, 104, 113, 121};

// A copy of the default mission holding only the view boat, moved to open
// sea by the map's bottom edge with the view there, no computer
// objectives, no objective that ends the game, and one water zone (or
// none).
std::string OpenSeaCopy(const std::string& name, bool zoneUsed)
{
    std::string dir = CopyOfGameData(name);
    const std::string mission = dir + "/DATA/MISSIONS/MIS01/BLU/MIS01BLU";
    std::string text;
    bool keep = true;
    for (const std::string& raw : TestKit_ReadLines(mission + ".sno")) {
        std::string line = raw.substr(0, raw.find('\r'));
        if (!line.empty() && line[0] == '[')
            keep = line.rfind("[BOAT_", 0) != 0 || line == "[BOAT_00]";
        if (line.rfind("[ITEM_", 0) == 0 || line.rfind("[CHARACTER_", 0) == 0 || line.rfind("[ARMADA_", 0) == 0)
            keep = false;
        if (!keep)
            continue;
        if (line.rfind("BOATS_NUMBER=", 0) == 0)
            line = "BOATS_NUMBER=1";
        else if (line.rfind("SCREEN_POSX=", 0) == 0)
            line = "SCREEN_POSX=84";
        else if (line.rfind("SCREEN_POSY=", 0) == 0)
            line = "SCREEN_POSY=110";
        else if (line.rfind("POSX=", 0) == 0)
            line = "POSX=3040";   // cell 95
        else if (line.rfind("POSY=", 0) == 0)
            line = "POSY=3984";   // cell 124, by the bottom edge
        text += line + "\r\n";
    }
    TestKit_WriteFile(mission + ".sno", text);
    for (const char* colour : {"BLA", "RED"})
        TestKit_WriteFile(dir + "/DATA/MISSIONS/MIS01/BLU/MIS01" + colour + ".IA", "");
    KeepMissionOpen(dir);
    WorldDescription world = WorldSet_DefaultWorld();
    world.zones.clear();
    if (zoneUsed)
        world.zones.push_back({1, OpenSeaZone});
    Bytes water = WorldSet_WaterFile(world);
    TestKit_WriteFile(mission + ".WTR", std::string(water.begin(), water.end()));
    return dir;
}

} // namespace

// With one used zone under the view an animal swims inside the zone by 38 s
// and none shows before its first wait of 25 s, drawn in its palette's
// colours where it stands in the view fully faded in. No used zone: no
// animal ever. An animal lives a few seconds, so each copy is dumped every
// second (runs side by side, each a short one), with the fog off so that
// the whole view shows the sea.
TEST(EndToEndAmbient, AnAnimalSurfacesInTheUsedZoneOnlyAfterItsFirstWait)
{
    const std::vector<uint16_t> animalColours = AmbientSet_OwnColours("ani_mer");
    for (bool zone : {true, false}) {
        SCOPED_TRACE(zone ? "zone used" : "no zone used");
        std::string dir = OpenSeaCopy(zone ? "e2e_animal_zone" : "e2e_animal_nozone", zone);
        std::vector<int> seconds;
        for (int t = 20; t <= 38; ++t)
            seconds.push_back(t);
        std::vector<std::future<int>> runs;
        for (int t : seconds) {
            std::string at = dir + "/" + std::to_string(t);
            runs.push_back(std::async(std::launch::async, [=] {
                return RunInside(dir, "--until " + std::to_string(t * 1000) + " --state-dump " + at +
                                          ".txt --screenshot " + at + ".png /M /RB");
            }));
        }
        for (std::future<int>& run : runs)
            ASSERT_EQ(run.get(), 0);
        int firstSeen = -1, inZone = 0, drawn = 0;
        for (int t : seconds) {
            std::string dump = dir + "/" + std::to_string(t) + ".txt";
            ASSERT_EQ(DumpRead_Lines(dump, "boat").size(), 1u);
            std::vector<DumpRecord> animals = DumpRead_Lines(dump, "animal");
            if (animals.empty())
                continue;
            if (firstSeen < 0)
                firstSeen = t;
            int left = 0, top = 0;
            MapPointOf(dump, 0, 0, &left, &top);
            TestImage shot;
            ASSERT_TRUE(TestKit_ReadPng(dir + "/" + std::to_string(t) + ".png", &shot));
            for (const DumpRecord& f : animals) {
                int x = f.Int("X"), y = f.Int("Y"), fade = f.Int("FADE");
                inZone += x / 32 >= OpenSeaZone.x1 && x / 32 <= OpenSeaZone.x2 && y / 32 >= OpenSeaZone.y1 &&
                          y / 32 <= OpenSeaZone.y2;
                int sx = x - left, sy = y - top;
                if (fade == 32 && sx >= 48 && sx < 560 && sy >= 48 && sy < 552) {
                    EXPECT_GT(ViewPixelsOf(shot, animalColours, sx - 48, sy - 48, sx + 48, sy + 48), 5)
                        << "animal at " << x << "," << y << " at " << t << " s";
                    ++drawn;
                }
            }
        }
        if (zone) {
            EXPECT_GE(firstSeen, 25);
            EXPECT_GT(inZone, 0);
            EXPECT_GT(drawn, 0);
        } else {
            EXPECT_EQ(firstSeen, -1);
        }
    }
}
