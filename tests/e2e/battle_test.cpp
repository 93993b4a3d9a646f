#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "boarding/abofighter.h"
#include "boarding/abohex.h"
#include "tests/e2e/e2erun.h"
#include "tests/e2e/earlyattacks.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"
#include "tools/battlepics.h"
#include "tools/battleset.h"
#include "tools/boardingset.h"
#include "tools/iniwriter.h"
#include "tools/terrainwriter.h"
#include "tools/tgawriter.h"

namespace {

const int ViewLeft = 21 * 32, ViewTop = 34 * 32;

// PICKET clicked, then WANDERER twice: it grapples and boards; more events
// may follow.
std::string BoardingScript(const std::string& dir, const std::string& more = "")
{
    std::string mission = TestKit_ReadFile(dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno");
    auto at = [&](const std::string& name) {
        return std::to_string(std::stoi(BoatKey(mission, name, "POSX")) - ViewLeft) + " " +
               std::to_string(std::stoi(BoatKey(mission, name, "POSY")) - ViewTop) + "\n";
    };
    return WriteScript(dir, "2300 click " + at("Picket") + "2900 click " + at("Wanderer") +
                                "3500 click " + at("Wanderer") + more);
}

// The camera that centres a man's cell in the view, held to the world.
void CentredCamera(int column, int row, int* x, int* y)
{
    AboHex_CellToPixel(column, row, x, y);
    *x = std::clamp(*x - 304, 0, 1311);
    *y = std::clamp(*y - 300, 0, 599);
}

// The 5-5-5 colour of a screenshot pixel.
u16 Colour555(const TestImage& image, int x, int y)
{
    const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    return static_cast<u16>(((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
}

// 1 when the box round a man's feet (screen pixel) shows a shade of the
// nation index's cloth. A walking man is drawn on his way between two cells,
// up to a cell's width (24 pixels) off the one the dump gives.
bool ClothBy(const TestImage& image, int feetX, int feetY, int nation, bool walking = false)
{
    const int reach = walking ? 14 + 24 : 14;
    for (int y = std::max(feetY - 44, 0); y <= std::min(feetY + 2, 599); ++y)
        for (int x = std::max(feetX - reach, 0); x <= std::min(feetX + reach, 607); ++x)
            for (int shade = 0; shade < 4; ++shade)
                if (Colour555(image, x, y) == BattlePics_Cloth(nation, shade))
                    return true;
    return false;
}

// The key of the section set to value (added when the section lacks it).
void SetKey(IniDocument* doc, const std::string& section, const std::string& key,
            const std::string& value)
{
    for (IniSection& s : *doc)
        if (s.name == section) {
            for (auto& entry : s.entries)
                if (entry.first == key) {
                    entry.second = value;
                    return;
                }
            s.entries.push_back({key, value});
            return;
        }
    doc->push_back({section, {{key, value}}});
}

void WriteAbo(const std::string& dir, const IniDocument& doc)
{
    ASSERT_TRUE(IniWriter_Write(dir, "DATA\\CRK\\ABO.CRK", doc));
}

// No side gives up, and every man's gun reaches far and hits hard: the
// battle is fought to its end within seconds.
IniDocument FightToTheEndAbo()
{
    IniDocument abo = BoardingSet_AboDocument();
    for (const char* kind : {"MATELOT", "OFFICIER", "CAPITAINE", "VESPAROE"})
        SetKey(&abo, "TABLO2", kind, "1000.0");
    for (const char* kind : FighterKindSections) {
        SetKey(&abo, kind, "PORTEE1ARME2", "60");
        SetKey(&abo, kind, "NB", "20");
        SetKey(&abo, kind, "DEGAT1ARME2", "10");
    }
    return abo;
}

// Enter pressed and released once a second, from `from` to before `to`.
std::string EnterEverySecond(int from, int to)
{
    std::string script;
    for (int t = from; t < to; t += 1000)
        script += std::to_string(t) + " key ENTER down\n" + std::to_string(t + 50) + " key ENTER up\n";
    return script;
}

// The player's boat PICKET carries the captain.
void CaptainAboardPicket(const std::string& dir)
{
    std::string path = dir + "/DATA/MISSIONS/MIS01/RED/MIS01RED.sno";
    std::string mission = TestKit_ReadFile(path);
    size_t at = mission.find("NAME=Picket\r\n");
    ASSERT_NE(at, std::string::npos);
    mission.insert(at + 13, "BIGCHIEF=1\r\n");
    TestKit_WriteFile(path, mission);
}

// The pointer moved every millisecond from `from` to `to` inside the
// battle view, by a pixel to and fro away from its edges.
std::string PointerFlood(int from, int to)
{
    std::string script;
    for (int t = from; t < to; ++t)
        script += std::to_string(t) + " move " + std::to_string(300 + t % 2) + " 300\n";
    return script;
}

// Runs a command; share is the processor time it took over its wall time.
int TimedRun(const std::string& command, double* share)
{
    struct rusage before = {}, after = {};
    getrusage(RUSAGE_CHILDREN, &before);
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_CHILDREN, &after);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                 seconds(before.ru_stime);
    *share = wall > 0 ? cpu / wall : 1;
    return status;
}

// A command started in the background, as the process it ends in (the
// shell execs it), so its own processor time can be read while it runs.
pid_t StartInBackground(const std::string& command)
{
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The processor time of a running process so far, in seconds: utime and
// stime of /proc/PID/stat, after the command name in brackets.
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::vector<std::string> fields;
    size_t start = close + 2;
    for (size_t space; (space = stat.find(' ', start)) != std::string::npos; start = space + 1)
        fields.push_back(stat.substr(start, space - start));
    // From the state on: utime is the 12th field, stime the 13th.
    if (fields.size() < 13)
        return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of a core a process took from one moment after its start to
// another (seconds on the steady clock).
double ShareBetween(pid_t pid, std::chrono::steady_clock::time_point start, double from, double to)
{
    std::this_thread::sleep_until(start + std::chrono::duration<double>(from));
    double before = ProcessCpuSeconds(pid);
    std::this_thread::sleep_until(start + std::chrono::duration<double>(to));
    return (ProcessCpuSeconds(pid) - before) / (to - from);
}

// The median gap between the frames a frame log lists from one time to
// another (ms from the first present); 0 when fewer than ten fall there.
// A sea frame presents once, but a click's page change may present a part
// of the panel of its own, so a frame begins at a present more than 20 ms
// after the one before.
int MedianFramePeriod(const std::string& frameLog, int fromMs, int toMs)
{
    std::vector<int> times, gaps;
    int last = -1000;
    for (const std::string& line : TestKit_ReadLines(frameLog)) {
        int ms = std::atoi(line.c_str());
        if (ms - last > 20)
            times.push_back(ms);
        last = ms;
    }
    for (size_t i = 1; i < times.size(); ++i)
        if (times[i - 1] >= fromMs && times[i] <= toMs)
            gaps.push_back(times[i] - times[i - 1]);
    if (gaps.size() < 10)
        return 0;
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2];
}

// RED is nation 1 and GREEN (WANDERER's) nation 3: battle indices 0 and 2.
const int RedIndex = 0, WandererIndex = 2;

}  // namespace

TEST(EndToEndBattle, BoardingModeTwoOpensTheBattleWithBothCrewsDeployedAndTicksAtItsSpeed)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle");
    std::string arguments = "--script " + BoardingScript(dir) + " --boarding-mode 2 /RR";
    std::string first = dir + "/d20.txt", second = dir + "/d23.txt";
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + first + " " + arguments), 0);
    ASSERT_EQ(RunInside(dir, "--until 23000 --state-dump " + second + " " + arguments), 0);
    auto battle = DumpRead_Lines(first, "battle");
    ASSERT_EQ(battle.size(), 1u);
    EXPECT_TRUE(battle[0]["PHASE"] == "fight" || battle[0]["PHASE"] == "prep");
    auto sides = DumpRead_Lines(first, "side");
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0]["WHO"], "local");
    EXPECT_EQ(sides[0]["KIND"], "0");   // on a boat
    EXPECT_EQ(sides[0].Int("NATION"), RedIndex);
    EXPECT_EQ(sides[1]["WHO"], "opp");
    EXPECT_EQ(sides[1]["KIND"], "0");
    EXPECT_EQ(sides[1].Int("NATION"), WandererIndex);
    int fielded = sides[0].Int("FIELDED") + sides[1].Int("FIELDED");
    auto men = DumpRead_Lines(first, "fighter");
    EXPECT_EQ(static_cast<int>(men.size()), fielded);
    for (const auto& side : sides) {
        int f = side.Int("FIELDED");
        EXPECT_EQ(side.Int("OFFICERS"), (f - 1 + 8) / 9);   // officers
    }
    // Distinct cells, every man with his kind's hit points.
    std::vector<std::string> cells;
    for (const auto& m : men) {
        cells.push_back(m["COL"] + "," + m["ROW"]);
        EXPECT_GT(m.Int("HP"), 0);
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end());
    // The ropes stand on the terrain's jump cells, four at most swinging,
    // and a usable one lands on the other deck.
    std::vector<uint8_t> codes = BattleSet_Codes(false);
    auto jumps = DumpRead_Lines(first, "jump");
    ASSERT_FALSE(jumps.empty());
    int active = 0, acrossDecks = 0;
    for (const auto& j : jumps) {
        int cell = j.Int("CELL"), landing = j.Int("LANDING");
        ASSERT_TRUE(cell >= 0 && cell < HEX_CELLS) << cell;
        EXPECT_EQ(codes[static_cast<size_t>(cell)], 31) << cell;
        active += j.Int("ACTIVE");
        bool upper = cell / HEX_COLUMNS <= BATTLESET_UPPER_LAST;
        if (j.Int("USABLE") == 1 && landing >= 0 && landing < HEX_CELLS &&
            (landing / HEX_COLUMNS >= BATTLESET_LOWER_FIRST) == upper && codes[landing] == 1)
            acrossDecks += 1;
    }
    EXPECT_LE(active, 4);
    EXPECT_GE(acrossDecks, 1);
    // The camera on the local leader.
    int leader = sides[0].Int("LEADER");
    auto leaderLine = std::find_if(men.begin(), men.end(),
                                   [&](const auto& m) { return m.Int("INDEX") == leader; });
    ASSERT_NE(leaderLine, men.end());
    EXPECT_EQ(leaderLine->Int("KIND"), sides[0].Int("LEADERKIND"));   // his kind
    int camX = 0, camY = 0;
    CentredCamera(leaderLine->Int("COL"), leaderLine->Int("ROW"), &camX, &camY);
    EXPECT_EQ(battle[0].Int("CAMX"), camX);
    EXPECT_EQ(battle[0].Int("CAMY"), camY);
    auto later = DumpRead_Lines(second, "battle");
    ASSERT_EQ(later.size(), 1u);
    int ticks = later[0].Int("TICKS") - battle[0].Int("TICKS");
    EXPECT_GE(ticks, 30);
    EXPECT_LE(ticks, 46);
    EXPECT_EQ(later[0]["SPEED"], "15");
}

// On a real clock the battle keeps its 30 frames a second: at speed 15 a
// tick comes every second frame, never after more than three. A loaded
// machine draws fewer frames, so there is no lower bound. The battle is
// reached the only way there is, grappling at sea: the run lasts about 18 s.
TEST(EndToEndBattle, OnARealClockTheBattleDrawsAtMostThreeFramesATickAtSpeed15)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_clock");
    // The pointer away from the edges first: on a real desktop it could
    // start in a corner and scroll the sea away from the boats.
    std::string script = BoardingScript(dir);
    TestKit_WriteFile(script, "0 move 400 300\n" + TestKit_ReadFile(script));
    std::string dump = dir + "/d.txt", log = dir + "/stderr.txt", frames = dir + "/frames.txt";
    // SDL's offscreen video driver leaves allocations of its own at exit,
    // which the sanitizer build would report as the program's; leaks of the
    // game are watched by every other run.
    const std::string environment = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 ";
    double share = 0;
    int status = TimedRun("cd " + dir + " && " + environment + ZZ_EXE + " --window --root " + dir +
                              " --until 18500 --state-dump " + dump + " --frame-log " + frames +
                              " --script " + script + " --boarding-mode 2 /RR 2>" + log,
                          &share);
    if (TestKit_ReadFile(log).find("no display available") != std::string::npos)
        GTEST_SKIP() << "no SDL video here";
    ASSERT_EQ(status, 0) << TestKit_ReadFile(log);
    // The sea's and the battle's waits sleep: most of the core is left idle.
    if (OptimisedBuild) {
        EXPECT_LE(share, 0.35);
    }
    auto battle = DumpRead_Lines(dump, "battle");
    if (battle.empty())
        GTEST_SKIP() << "the machine was too slow to reach the battle in 18.5 s";
    EXPECT_TRUE(battle[0]["PHASE"] == "prep" || battle[0]["PHASE"] == "fight") << battle[0]["PHASE"];
    EXPECT_EQ(battle[0]["SPEED"], "15");
    int battleFrames = battle[0].Int("FRAMES"), ticks = battle[0].Int("TICKS");
    ASSERT_GT(ticks, 0) << battleFrames << " frames";
    EXPECT_LE(battleFrames, 3 * ticks) << battleFrames << " frames, " << ticks << " ticks";
    // Sleeping waits keep the pace: the sea's frames 60 ms apart between its
    // opening and the grappling, the battle's 33 ms apart in its last second.
    // A machine loaded to a stall draws too few frames in a window to pace.
    if (OptimisedBuild) {
        int sea = MedianFramePeriod(frames, 7000, 13000), deck = MedianFramePeriod(frames, 17000, 18500);
        if (sea == 0 || deck == 0)
            GTEST_SKIP() << "too few frames to measure a pace: the machine stalled the window";
        EXPECT_NEAR(sea, 60, 3);
        EXPECT_NEAR(deck, 33, 3);
    }
}

// A thousand moves a second outrun the messages a battle pass reads; a '+'
// typed among them must still change the speed within 200 ms.
TEST(EndToEndBattle, APlusTypedInAFloodOfMovesChangesTheSpeedAtOnce)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_flood");
    SwitchGameOverOff(dir);
    std::string dump = dir + "/d.txt";
    std::string script = BoardingScript(dir, PointerFlood(16500, 20000) + "18000 char +\n");
    ASSERT_EQ(RunInside(dir, "--until 18200 --state-dump " + dump + " --script " + script +
                                 " --boarding-mode 2 /RR"),
              0);
    auto battle = DumpRead_Lines(dump, "battle");
    ASSERT_EQ(battle.size(), 1u);
    EXPECT_EQ(battle[0]["SPEED"], "17");
}

// The start screen and the main menu only wait for input: on a real clock
// they leave most of the core idle.
TEST(EndToEndBattle, OnARealClockTheStartScreenAndMainMenuLeaveTheCoreIdle)
{
    if (!OptimisedBuild)
        GTEST_SKIP() << "the processor's share is measured on an optimised build";
    std::string dir = CopyOfGameData("e2e_menu_clock");
    std::string log = dir + "/stderr.txt";
    double share = 1;
    int status = TimedRun("cd " + dir + " && SDL_VIDEODRIVER=offscreen " + ZZ_EXE +
                              " --window --root " + dir + " --until 10000 2>" + log,
                          &share);
    if (TestKit_ReadFile(log).find("no display available") != std::string::npos)
        GTEST_SKIP() << "no SDL video here";
    ASSERT_EQ(status, 0) << TestKit_ReadFile(log);
    EXPECT_LE(share, 0.25);
}

// The sea at rest sleeps through most of each 60 ms frame, and a game whose
// window went to the background rests: it stands still and runs no frame,
// so no paced wait sleeps for it. Neither may take most of a core (one in
// the background spun a whole core; the sea at rest takes a few per cent).
TEST(EndToEndBattle, OnARealClockTheSeaAtRestAndInTheBackgroundLeaveTheCoreIdle)
{
    if (!OptimisedBuild)
        GTEST_SKIP() << "the processor's share is measured on an optimised build";
    std::string dir = CopyOfGameData("e2e_sea_clock");
    std::string log = dir + "/stderr.txt";
    std::string script = WriteScript(dir, "0 move 400 300\n9000 focus-lost\n");
    const std::string dump = dir + "/d.txt";
    auto start = std::chrono::steady_clock::now();
    pid_t pid = StartInBackground("cd " + dir + " && SDL_VIDEODRIVER=offscreen exec " + ZZ_EXE +
                                  " --window --root " + dir + " --until 15000 --script " + script +
                                  " --state-dump " + dump + " /RB 2>" + log);
    ASSERT_GT(pid, 0);
    double atSea = ShareBetween(pid, start, 5, 9);
    double inBackground = ShareBetween(pid, start, 10, 14.5);
    int status = -1;
    waitpid(pid, &status, 0);
    if (TestKit_ReadFile(log).find("no display available") != std::string::npos)
        GTEST_SKIP() << "no SDL video here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << TestKit_ReadFile(log);
    // The shares are the sea's only if the sea ran: about 130 frames of
    // 60 ms before the focus went (a box left waiting would run none).
    auto frame = DumpRead_Lines(dump, "frame");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_GT(frame[0].Int("F"), 80);
    EXPECT_LE(atSea, 0.25);
    EXPECT_LE(inBackground, 0.25);
}

TEST(EndToEndBattle, WithoutTheModeTheEngagementIsFoughtAtSea)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_none");
    std::string path = dir + "/d.txt";
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + path + " --script " +
                                 BoardingScript(dir) + " /RR"),
              0);
    EXPECT_TRUE(DumpRead_Lines(path, "battle").empty());
}

// The view on the local leader shows the deck's wood and his men's cloth; an
// arrow held moves the camera 32 pixels a frame (held for the last 100 ms:
// three frames), and UP and LEFT held from the battle's start (about 15.7 s)
// take it to the world's top-left within 1.5 s, where the sea and the
// opponent's men, not yet gone to the middle of the grid, show.
TEST(EndToEndBattle, TheViewShowsTheDecksTheSeaAndEachSidesClothAndTheArrowsMoveIt)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_view");
    GiveEarlyAttacks(dir, 1, "RED");   // the sea's course these stops were taken on
    const std::string options = " --boarding-mode 2 /RR";
    std::string before = dir + "/d1.txt", left = dir + "/d2.txt", corner = dir + "/d3.txt";
    ASSERT_EQ(RunInside(dir, "--until 19900 --state-dump " + before + " --script " +
                                 BoardingScript(dir) + options),
              0);
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + left + " --screenshot " + dir +
                                 "/left.png --script " +
                                 BoardingScript(dir, "19900 key LEFT down\n") + options),
              0);
    ASSERT_EQ(RunInside(dir, "--until 17500 --state-dump " + corner + " --screenshot " + dir +
                                 "/corner.png --script " +
                                 BoardingScript(dir, "16000 key UP down\n16000 key LEFT down\n") +
                                 options),
              0);
    auto b1 = DumpRead_Lines(before, "battle"), b2 = DumpRead_Lines(left, "battle");
    auto b3 = DumpRead_Lines(corner, "battle");
    ASSERT_EQ(b1.size(), 1u);
    ASSERT_EQ(b2.size(), 1u);
    ASSERT_EQ(b3.size(), 1u);
    int frames = b2[0].Int("FRAMES") - b1[0].Int("FRAMES");
    ASSERT_GT(frames, 0);
    EXPECT_EQ(b1[0].Int("CAMX") - b2[0].Int("CAMX"), 32 * frames);
    EXPECT_EQ(b2[0].Int("CAMY"), b1[0].Int("CAMY"));
    EXPECT_EQ(b3[0].Int("CAMX"), 0);
    EXPECT_EQ(b3[0].Int("CAMY"), 0);

    // The local men by the leader in their cloth, on the player's deck.
    TestImage shot;
    ASSERT_TRUE(TestKit_ReadPng(dir + "/left.png", &shot));
    auto menInView = [](const std::string& dump, const DumpRecord& battle, int nation) {
        std::vector<std::tuple<int, int, bool>> feet;
        for (const auto& m : DumpRead_Lines(dump, "fighter")) {
            if (m.Int("NATION") != nation)
                continue;
            int x = 0, y = 0;
            AboHex_CellToPixel(m.Int("COL"), m.Int("ROW"), &x, &y);
            x -= battle.Int("CAMX");
            y -= battle.Int("CAMY");
            if (x >= 14 && x < 594 && y >= 44 && y < 598)
                feet.push_back({x, y, m.Int("STATE") == FIGHTER_WALKING});
        }
        return feet;
    };
    auto local = menInView(left, b2[0], RedIndex);
    ASSERT_FALSE(local.empty());
    for (auto [x, y, walking] : local) {
        EXPECT_TRUE(ClothBy(shot, x, y, RedIndex, walking)) << x << "," << y;
        EXPECT_FALSE(ClothBy(shot, x, y, WandererIndex)) << x << "," << y;
    }
    int wood = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 608; ++x)
            wood += Colour555(shot, x, y) == BattlePics_DeckWood(1);   // both ships are TN0
    EXPECT_GT(wood, 608 * 600 / 4);

    // The opponent's men in theirs, and the moving sea above the upper ship.
    ASSERT_TRUE(TestKit_ReadPng(dir + "/corner.png", &shot));
    auto opp = menInView(corner, b3[0], WandererIndex);
    ASSERT_FALSE(opp.empty());
    for (auto [x, y, walking] : opp)
        EXPECT_TRUE(ClothBy(shot, x, y, WandererIndex, walking)) << x << "," << y;
    std::vector<u16> sea;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 150; ++x) {
            u16 c = Colour555(shot, x, y);
            int r = c >> 10, g = (c >> 5) & 31, b = c & 31;
            EXPECT_TRUE(r >= 2 && r <= 4 && g >= 11 && g <= 16 && b >= 13 && b <= 18)
                << x << "," << y << ": " << c;
            sea.push_back(c);
            if (HasFailure())
                return;
        }
    std::sort(sea.begin(), sea.end());
    EXPECT_GT(std::unique(sea.begin(), sea.end()) - sea.begin(), 4);   // a texture, not a fill
}

// With the captain aboard Escape cannot leave: it shows the message strip
// and the battle goes on. Without him it asks whether to leave.
TEST(EndToEndBattle, EscapeIsRefusedWithTheCaptainAboardAndOtherwiseAsks)
{
    // The mouse goes off the strip first: the battle's cursor would hide part of it.
    const std::string escape =
        "19800 move 300 300\n19900 key ESCAPE down\n19950 key ESCAPE up\n";
    std::string dir = CopyOfGameData("e2e_tactical_battle_captain");
    CaptainAboardPicket(dir);
    std::string dump = dir + "/d.txt", shot = dir + "/s.png";
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + dump + " --screenshot " + shot +
                                 " --script " + BoardingScript(dir, escape) +
                                 " --boarding-mode 2 /RR"),
              0);
    auto battle = DumpRead_Lines(dump, "battle");
    auto sides = DumpRead_Lines(dump, "side");
    ASSERT_EQ(battle.size(), 1u);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].Int("LEADERKIND"), 0);   // the captain leads
    EXPECT_EQ(battle[0].Int("ESCALLOWED"), 0);
    EXPECT_TRUE(battle[0]["PHASE"] == "fight" || battle[0]["PHASE"] == "prep") << battle[0]["PHASE"];
    EXPECT_EQ(battle[0]["MESSAGE"], "-");
    // The strip's frame along its top row at (32, 532).
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(shot, &image));
    int frame = 0;
    for (int x = 32 + 4; x < 32 + 492; ++x)
        frame += Colour555(image, x, 532) == ((17 << 10) | (12 << 5) | 7);
    EXPECT_EQ(frame, 488);

    std::string free = CopyOfGameData("e2e_tactical_battle_escape");
    dump = free + "/d.txt";
    ASSERT_EQ(RunInside(free, "--until 20000 --state-dump " + dump + " --script " +
                                  BoardingScript(free, escape) + " --boarding-mode 2 /RR"),
              0);
    battle = DumpRead_Lines(dump, "battle");
    ASSERT_EQ(battle.size(), 1u);
    EXPECT_EQ(battle[0].Int("ESCALLOWED"), 1);
    EXPECT_TRUE(battle[0]["PHASE"] == "escchoice" || battle[0]["PHASE"] == "prepesc") << battle[0]["PHASE"];
    EXPECT_EQ(battle[0]["MESSAGE"], "VS_BOARDINGQUIT");
}

// Guns of long range that every man carries, no surrender: the battle is
// fought to the last man, Enter closes its message, and the sea takes the
// outcome with no report on the way. The run stops at sea between that
// battle (over by about 23 s) and the next grappling (about 48 s).
TEST(EndToEndBattle, AFightToTheEndGoesBackToTheSeaWithItsOutcome)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_end");
    IniDocument abo = FightToTheEndAbo();
    WriteAbo(dir, abo);
    std::string enter = EnterEverySecond(13000, 40000);
    std::string dump = dir + "/d.txt", boxes = dir + "/boxes.txt";
    ASSERT_EQ(RunInside(dir, "--until 40000 --state-dump " + dump + " --boxes " + boxes +
                                 " --script " + BoardingScript(dir, enter) +
                                 " --boarding-mode 2 /RR"),
              0);
    EXPECT_TRUE(DumpRead_Lines(dump, "battle").empty());
    EXPECT_TRUE(DumpRead_Lines(dump, "engagement").empty());
    // The dump names them in capitals.
    std::optional<DumpRecord> wanderer = DumpRead_Find(dump, "boat", "NAME", "WANDERER");
    std::optional<DumpRecord> picket = DumpRead_Find(dump, "boat", "NAME", "PICKET");
    bool localWon = wanderer && wanderer->Int("NATION") == 1;
    bool localLost = picket && picket->Int("NATION") == 3;
    EXPECT_TRUE(localWon || localLost) << "WANDERER " << (wanderer ? wanderer->Int("NATION") : -1)
                                       << ", PICKET " << (picket ? picket->Int("NATION") : -1);
    auto lines = TestKit_ReadLines(boxes);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Test arg", 0), 0u) << lines[0];
}

// The captain aboard PICKET falls in the battle (one point of life, every
// man's gun long and deadly, no side gives up): Enter closes the battle's
// word of it, the sea says so too, its window is closed with its X (clicked
// twice, as an impatient player does), and the DEFEAT screen comes up and
// waits, to the sea's music and not the battle's, until Space leads to the
// same mission's briefing.
TEST(EndToEndBattle, TheCaptainKilledInBattleLosesTheMissionAndTheDefeatScreenWaits)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_captain_killed");
    CaptainAboardPicket(dir);
    IniDocument abo = FightToTheEndAbo();
    SetKey(&abo, "VESPAROE", "PDV", "1");
    WriteAbo(dir, abo);
    std::string enter = EnterEverySecond(13000, 25000);
    // The sea's window is up from about 22 s to 28 s, its X at (544, 459).
    const std::string close = "25000 click 544 459\n25040 click 544 459\n";
    const std::string space = "31000 key SPACE down\n31050 key SPACE up\n";
    const std::string arguments = " --boarding-mode 2 /RR";
    const std::string dump = dir + "/d.txt", shot = dir + "/s.png", media = dir + "/m.txt";

    // The battle's last word (over by about 21 s) waits for its Enter.
    ASSERT_EQ(RunInside(dir, "--until 24000 --state-dump " + dump + " --script " +
                                 BoardingScript(dir, EnterEverySecond(13000, 20000)) + arguments),
              0);
    auto battle = DumpRead_Lines(dump, "battle");
    ASSERT_EQ(battle.size(), 1u);
    EXPECT_EQ(battle[0]["PHASE"], "endmessage");
    EXPECT_EQ(battle[0].Int("LEADERKILLED"), 1);
    EXPECT_EQ(battle[0]["MESSAGE"], "VS_VESPAROKILLED");

    // The defeat, waiting.
    ASSERT_EQ(RunInside(dir, "--until 30000 --state-dump " + dump + " --screenshot " + shot + " --media-log " +
                                 media + " --script " + BoardingScript(dir, enter + close) + arguments),
              0);
    const u16 defeat = (24 << 10) | (24 << 5) | 27;
    TestImage image;
    ASSERT_TRUE(TestKit_ReadPng(shot, &image));
    EXPECT_TRUE(ScreenshotPixelIs(image, 10, 100, defeat)) << "the DEFEAT screen";
    EXPECT_TRUE(DumpRead_Lines(dump, "battle").empty()) << "no second battle";
    bool picketTaken = false;
    for (const DumpRecord& b : DumpRead_Lines(dump, "boat"))
        picketTaken = picketTaken || (b["NAME"] == "PICKET" && b.Int("NATION") == WandererIndex + 1);
    EXPECT_TRUE(picketTaken) << "the captain's boat went to WANDERER's side";
    std::string lastTrack;
    for (const std::string& call : MediaCalls(media, "cdaudio"))
        if (call.rfind("play cdrud from ", 0) == 0)
            lastTrack = call;
    EXPECT_EQ(lastTrack.find("from 4"), std::string::npos) << lastTrack;

    // Space, once the screen is up: the mission is offered again.
    ASSERT_EQ(RunInside(dir, "--until 33000 --screenshot " + shot + " --script " +
                                 BoardingScript(dir, enter + close + space) + arguments),
              0);
    ASSERT_TRUE(TestKit_ReadPng(shot, &image));
    EXPECT_FALSE(ScreenshotPixelIs(image, 10, 100, defeat)) << "the briefing";
}

// Battle files that lie: a Hex of unknown and undrawable codes cut short,
// Zones naming a cell and a zone that do not exist, a Way of the wrong
// size, looks and groups that point nowhere, walks without pictures, a
// negative cap, a narrow ship and no band; then a map name that climbs out
// of the data folder. Each battle still opens and the run ends normally.
TEST(EndToEndBattle, HostileBattleDataStillOpensTheBattle)
{
    std::string dir = CopyOfGameData("e2e_tactical_battle_hostile");
    const std::string terrains = "DATA\\Abordage\\Terrains\\";
    std::vector<uint8_t> codes = BattleSet_Codes(false);
    std::vector<int> zones = BattleSet_Zones(codes);
    for (int c = 10; c < 20; ++c)
        codes[static_cast<size_t>(5 * HEX_COLUMNS + c)] = 200;
    codes[static_cast<size_t>(6 * HEX_COLUMNS + 12)] = 99;   // a decor code with no sprite
    Bytes hex = TerrainWriter_Hex(codes);
    hex.resize(hex.size() * 2 / 3);
    ASSERT_TRUE(DataSet_WriteFile(dir, terrains + "Hex\\DECKS.HEX", hex));
    zones[static_cast<size_t>(3 * HEX_COLUMNS + 30)] = 99;
    Bytes zoneFile = TerrainWriter_Zones(zones, BATTLESET_ZONES);
    // Zone 1's first cell, after the cells' records, the count and zone 0.
    size_t first = HEX_CELLS * 8 + 4 + 12 + 12;
    ASSERT_LT(first + 4, zoneFile.size());
    zoneFile[first] = 5000 & 0xFF;
    zoneFile[first + 1] = 5000 >> 8;
    ASSERT_TRUE(DataSet_WriteFile(dir, terrains + "Zones\\DECKS.ZON", zoneFile));
    ASSERT_TRUE(DataSet_WriteFile(
        dir, terrains + "Way\\DECKS.WAY",
        TerrainWriter_WayEntries(5, std::vector<std::pair<int, int>>(BATTLESET_ZONES * BATTLESET_ZONES, {1, 1}))));
    TgaPicture narrow;
    narrow.width = 100;
    narrow.height = 540;
    narrow.bitsPerPixel = 16;
    narrow.pixels.assign(100 * 540 * 2, 0x42);
    ASSERT_TRUE(DataSet_WriteFile(dir, terrains + "BitMap\\SHIP1.TGA",
                                  TgaWriter_Write(narrow, TGA_WRITE_RLE)));
    IniDocument abo = BoardingSet_AboDocument();
    for (int k = 0; k < 8; ++k) {
        SetKey(&abo, "PERSO_" + std::to_string(k) + "0", "NUM_PALETTE", "999");
        SetKey(&abo, "PERSO_" + std::to_string(k) + "2", "GROUP", "99");
    }
    for (int g = 0; g < 12; ++g)
        SetKey(&abo, "GROUP" + std::to_string(g), "MARCHE", "");
    SetKey(&abo, "CAT1", "MAX_MEN", "-5");
    SetKey(&abo, "CAT1", "Y_BAS", "0");
    WriteAbo(dir, abo);
    const std::string arguments = " --script " + BoardingScript(dir) + " --boarding-mode 2 /RR";
    std::string dump = dir + "/d.txt";
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + dump + arguments), 0);
    auto battle = DumpRead_Lines(dump, "battle");
    ASSERT_EQ(battle.size(), 1u);
    auto sides = DumpRead_Lines(dump, "side");
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].Int("FIELDED"), 1);   // a cap below 0 fields the leader alone
    EXPECT_EQ(sides[1].Int("FIELDED"), 1);

    SetKey(&abo, "B1B1", "MAP", "..\\..\\ZIZEZEDO.INI");
    WriteAbo(dir, abo);
    ASSERT_EQ(RunInside(dir, "--until 20000 --state-dump " + dump + arguments), 0);
    EXPECT_EQ(DumpRead_Lines(dump, "battle").size(), 1u);
}
