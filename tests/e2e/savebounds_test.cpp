// A real quick save with fields pushed to the ends of the ranges the load
// check accepts, two and more at a time: each file is refused with one
// report, or it loads, plays half a minute at sea (under the sanitizers,
// without a report) and saves again a game its own check accepts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "campaign/nation.h"
#include "campaign/savecheck.h"
#include "campaign/town.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<u8>;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Where the data of the first chunk with that id lies, 0 when there is none.
size_t ChunkAt(const Bytes& file, unsigned id)
{
    for (size_t at = 8; at + 8 <= file.size();) {
        unsigned tag = file[at] | file[at + 1] << 8;
        if (tag == 0xFFFF)
            break;
        u32 size;
        std::memcpy(&size, &file[at + 4], 4);
        if (tag == id && at + 8 + size <= file.size())
            return at + 8;
        at += 8 + size;
    }
    return 0;
}

i32 WordAt(const Bytes& file, size_t at)
{
    i32 v;
    std::memcpy(&v, &file[at], 4);
    return v;
}

constexpr i32 Top = SAVE_COUNTER_LIMIT - 1;
constexpr i32 Bottom = -SAVE_COUNTER_LIMIT;

// Every live boat of the file, or only the first, edited in place.
void EditBoats(Bytes* file, bool all, void (*edit)(BoatRecord*))
{
    size_t at = ChunkAt(*file, 0xB01);
    ASSERT_NE(at, 0u);
    const size_t bytes = 64256 / BOAT_SLOTS;
    for (i32 s = 0; s < BOAT_SLOTS; ++s) {
        BoatRecord b;
        Boattab_UnpackRecord(file->data() + at + s * bytes, &b);
        if (b.type == BOAT_FREE_TYPE)
            continue;
        edit(&b);
        Boattab_PackRecord(&b, file->data() + at + s * bytes);
        if (!all)
            return;
    }
}

void EditTowns(Bytes* file, void (*edit)(TownRecord*))
{
    size_t at = ChunkAt(*file, 0xA01);
    ASSERT_NE(at, 0u);
    for (i32 t = 0; t < TOWN_SLOTS; ++t) {
        TownRecord r;
        Town_UnpackRecord(file->data() + at + t * TOWN_SAVED_BYTES, &r);
        edit(&r);
        Town_PackRecord(&r, file->data() + at + t * TOWN_SAVED_BYTES);
    }
}

void EditNations(Bytes* file, void (*edit)(NationRecord*))
{
    size_t at = ChunkAt(*file, 0xC00);
    ASSERT_NE(at, 0u);
    for (i32 n = 0; n < NATION_COUNT; ++n) {
        NationRecord r;
        Nation_UnpackRecord(file->data() + at + n * NATION_SAVED_BYTES, &r);
        edit(&r);
        Nation_PackRecord(&r, file->data() + at + n * NATION_SAVED_BYTES);
    }
}

void EveryStock(BoatRecord* b, i32 value)
{
    for (i32 g = 1; g < GOODS_COUNT; ++g)
        b->stock[g] = value;
}

void EveryTuning(NationRecord* n, i32 value)
{
    n->goldOnNewBoat = n->multiplyMen = n->attackFrequency = n->lastAttackTime = value;
    n->buildingsHealthMod = n->tacticsRatio = static_cast<float>(value);
    u8 byte = value > 0 ? 255 : 0;
    n->boatBuilderStimulus = n->edificeBuilderStimulus = n->minTradeValue = n->randomTradeValue = byte;
    n->percentGoldToBank = n->percentMenToLair = n->courageInBoarding = n->maxPercentFleetInAttack = byte;
}

// A copy of the data set whose mission never ends by itself.
std::string EndlessCopy(const std::string& name)
{
    std::string dir = CopyOfGameData(name);
    SwitchGameOverOff(dir);
    return dir;
}

// PLAY, the office's "Load a game", its first row at 9 s; quick saves of
// the game played on from it at 12 s, before a frame count at its top can
// time the mission out, and at 38 s, after the fleets' first shots (a save
// the game's own check refuses is reported, and a report fails the run).
const char LoadFirstRowAndSave[] =
    "500 key SPACE down\n520 key SPACE up\n1500 move 280 244\n1600 click 280 244\n"
    "4000 move 276 383\n4100 click 276 383\n9000 move 276 215\n9100 click 276 215\n"
    "12000 char S\n38000 char S\n";

}  // namespace

TEST(EndToEndSaveBounds, FieldsAtTheirBoundsAreRefusedOrPlayHalfAMinute)
{
    std::string source = EndlessCopy("e2e_bounds_source");
    ASSERT_EQ(RunInside(source, "--until 4500 --script " + WriteScript(source, "4000 char S\n") + " /RB"), 0);
    Bytes good;
    for (const auto& e : fs::directory_iterator(source + "/SAVINGS"))
        good = ReadBytes(e.path().string());
    ASSERT_GT(good.size(), 8u);

    struct Damage {
        const char* name;
        void (*edit)(Bytes*);
        bool refused;
    } damages[] = {
        {"one boat's men and cannons at the top",
         [](Bytes* f) {
             EditBoats(f, false, [](BoatRecord* b) { b->stock[GOODS_MEN] = b->stock[GOODS_CANNONS] = Top; });
         }, false},
        {"every boat's every stock at the top",
         [](Bytes* f) { EditBoats(f, true, [](BoatRecord* b) { EveryStock(b, Top); }); }, false},
        {"every boat's every stock at the bottom",
         [](Bytes* f) { EditBoats(f, true, [](BoatRecord* b) { EveryStock(b, Bottom); }); }, false},
        {"every town's every stock at the top",
         [](Bytes* f) {
             EditTowns(f, [](TownRecord* t) {
                 for (i32& s : t->stock)
                     s = Top;
             });
         }, false},
        {"every nation's tuning at the top",
         [](Bytes* f) { EditNations(f, [](NationRecord* n) { EveryTuning(n, Top); }); }, false},
        {"every nation's tuning at the bottom",
         [](Bytes* f) { EditNations(f, [](NationRecord* n) { EveryTuning(n, Bottom); }); }, false},
        {"men, cannons and every nation's crews scaled at the top",
         [](Bytes* f) {
             EditBoats(f, true, [](BoatRecord* b) { b->stock[GOODS_MEN] = b->stock[GOODS_CANNONS] = Top; });
             EditNations(f, [](NationRecord* n) { n->multiplyMen = Top; });
         }, false},
        {"the frame counter at the top, every time it is measured from at the bottom",
         [](Bytes* f) {
             i32 top = Top;
             std::memcpy(&(*f)[ChunkAt(*f, 0x400)], &top, 4);
             EditNations(f, [](NationRecord* n) {
                 n->lastAttackTime = Bottom;
                 for (i32 k = 0; k < NATION_COUNT; ++k)
                     n->townTakenTime[k] = n->boatTakenTime[k] = Bottom;
             });
             EditBoats(f, true, [](BoatRecord* b) { b->targetSeenFrame = Bottom; });
         }, false},
        {"every nation's act counts at the top, their forgetting far off",
         [](Bytes* f) {
             EditNations(f, [](NationRecord* n) {
                 for (AggressionCell& c : n->aggression) {
                     c.actCount = c.secondActCount = Top;
                     c.forgetTimer = Top;
                 }
             });
         }, false},
        {"every hull at 127 and its men at the top",
         [](Bytes* f) {
             EditBoats(f, true, [](BoatRecord* b) { b->hull = 127, b->stock[GOODS_MEN] = Top; });
         }, false},
        {"a hull past what a type can hold",
         [](Bytes* f) { EditBoats(f, false, [](BoatRecord* b) { b->hull = 128; }); }, true},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes file = good;
        d.edit(&file);
        if (HasFatalFailure())
            return;
        std::string dir = EndlessCopy("e2e_bounds");
        fs::create_directories(dir + "/SAVINGS");
        WriteBytes(dir + "/SAVINGS/BOUNDS.SAV", file);
        ASSERT_EQ(RunInside(dir, "--until 40000 --script " + WriteScript(dir, LoadFirstRowAndSave) + " --boxes " +
                                     dir + "/boxes.txt --state-dump " + dir + "/dump.txt"),
                  0);
        int reports = 0;
        for (const std::string& line : TestKit_ReadLines(dir + "/boxes.txt"))
            reports += line.find("10000020") != std::string::npos;
        if (d.refused) {
            EXPECT_EQ(reports, 1);
            continue;
        }
        EXPECT_EQ(reports, 0);
        int saves = 0;
        for (const auto& e : fs::directory_iterator(dir + "/SAVINGS"))
            saves += e.path().extension() == ".SAV";
        EXPECT_GE(saves, 2) << "the game loaded and one saved from it at least";
        // Loaded at 9 s and played on from the saved tick; a count at the
        // top of its range stays there.
        std::vector<DumpRecord> frame = DumpRead_Lines(dir + "/dump.txt", "frame");
        ASSERT_FALSE(frame.empty());
        const long saved = WordAt(file, ChunkAt(file, 0x400));
        EXPECT_EQ(frame[0].Int("F") > saved + 400, saved + 400 < Top);
        EXPECT_LE(frame[0].Int("F"), Top);
    }
}
