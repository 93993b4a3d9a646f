// fuzzseeds DIR: a few small valid files for each loader's fuzz entry, in
// DIR/tga, DIR/anm, DIR/pal, DIR/bank, DIR/world, DIR/seatex, DIR/book, DIR/names, DIR/mission,
// DIR/objtext, DIR/objfile, DIR/battle and DIR/save, made by the data-set
// writers (the saves by the game's own writer).
// ANM seeds start with the entry's frames-per-sequence byte.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "boarding/aboengage.h"
#include "campaign/save.h"
#include "sea/canball.h"
#include "sea/session.h"
#include "tests/fuzz/savefuzzworld.h"

#include "tools/anmwriter.h"
#include "tools/battleset.h"
#include "tools/bookset.h"
#include "tools/iniwriter.h"
#include "tools/missionset.h"
#include "tools/objset.h"
#include "tools/namewriter.h"
#include "tools/palwriter.h"
#include "tools/pictureset.h"
#include "tools/seaset.h"
#include "tools/soundset.h"
#include "tools/tgawriter.h"
#include "tools/worldset.h"
#include "tests/fuzz/worldframe.h"

// A 5 x 3 picture at the given depth holds 15 * bits / 8 pixel bytes (15, 30 or 45 for 8, 16 and
// 24 bits). The first eight bytes share one value and the rest equal their index, so the rows are
// not all alike. Only the 8-bit picture gets a colour map, of three entries.
static TgaPicture SmallPicture(int bits)
{
    TgaPicture picture;
    picture.width = 5;
    picture.height = 3;
    picture.bitsPerPixel = bits;
    for (int i = 0; i < 15 * bits / 8; ++i)
        picture.pixels.push_back(static_cast<uint8_t>(i < 8 ? 0x7C : i));
    if (bits == 8)
        picture.colourMap = {0x000000, 0xFFFFFF, 0x808080};
    return picture;
}

// Each write is folded into ok with &=, so one failed file does not stop the rest but still makes
// the result false.
static bool WriteTgaSeeds(const std::string& dir)
{
    // Only the colour-mapped seed is stored top-down, and only the 24-bit one right-to-left with
    // an image id; the others take TgaWriter_Write's default layout.
    TgaLayout topDown;
    topDown.topDown = true;
    TgaLayout mirrored;
    mirrored.rightToLeft = true;
    mirrored.id = "seed";
    bool ok = DataSet_WriteFile(dir, "tga/mapped.tga",
                                TgaWriter_Write(SmallPicture(8), TGA_WRITE_COLOUR_MAPPED, topDown));
    ok &= DataSet_WriteFile(dir, "tga/true16.tga", TgaWriter_Write(SmallPicture(16), TGA_WRITE_TRUE_COLOUR));
    ok &= DataSet_WriteFile(dir, "tga/true24.tga",
                            TgaWriter_Write(SmallPicture(24), TGA_WRITE_TRUE_COLOUR, mirrored));
    ok &= DataSet_WriteFile(dir, "tga/rle16.tga", TgaWriter_Write(SmallPicture(16), TGA_WRITE_RLE));
    ok &= DataSet_WriteFile(dir, "tga/font.tga",
                            TgaWriter_Write(PictureSet_FontPicture(48, 52, 10, 14), TGA_WRITE_COLOUR_MAPPED));
    return ok;
}

// A bank seed: the .HED length, the .HED image, then the .SND image.
static bool WriteBankSeeds(const std::string& dir)
{
    bool ok = true;
    for (char letter : {'A', 'N'}) {
        std::vector<BankEntry> entries = SoundSet_Bank(letter);
        // The banks are cut to their first 9 and 2 entries; resize would pad with default entries
        // if a bank held fewer.
        entries.resize(letter == 'A' ? 9 : 2);
        BankFiles files = SoundWriter_Bank(entries);
        Bytes seed;
        // Without the length in front, the .HED and .SND images would run together with no
        // boundary between them.
        Bytes_Put32(seed, static_cast<uint32_t>(files.hed.size()));
        seed.insert(seed.end(), files.hed.begin(), files.hed.end());
        seed.insert(seed.end(), files.snd.begin(), files.snd.end());
        ok &= DataSet_WriteFile(dir, std::string("bank/") + letter + ".bank", seed);
    }
    return ok;
}

// Pixels fall into three levels: where (x + y + kind) % 3 is 0 the pixel is clear, else FULL on
// odd x + kind and 16 on even. For kind 0, (0,0) is clear, (1,0) full and (2,0) level 16; kind
// shifts the pattern, so each frame differs. The index byte x * 7 + y wraps past 255.
static AnmPicture SeedPicture(int width, int height, int kind)
{
    AnmPicture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inside = (x + y + kind) % 3 != 0;
            picture.index.push_back(static_cast<uint8_t>(x * 7 + y));
            picture.level.push_back(!inside ? ANM_PIXEL_CLEAR : (x + kind) % 2 ? ANM_PIXEL_FULL : 16);
        }
    return picture;
}

static bool WriteAnmSeeds(const std::string& dir)
{
    std::vector<AnmWriterFrame> frames;
    // Four frames, 6 to 9 pixels wide and 4 high, take kind and -kind as their two numbers; a
    // frame the writer refuses ends the family at once.
    for (int kind = 0; kind < 4; ++kind) {
        AnmWriterFrame frame;
        if (!AnmWriter_Frame(SeedPicture(6 + kind, 4, kind), kind, -kind, &frame))
            return false;
        frames.push_back(frame);
    }
    // The file is taken by value, so the same four-frame image can be prefixed twice with
    // different counts.
    auto split = [](int8_t framesPerSequence, Bytes file) {
        file.insert(file.begin(), static_cast<uint8_t>(framesPerSequence));
        return file;
    };
    Bytes four = AnmWriter_File(frames);
    bool ok = DataSet_WriteFile(dir, "anm/four.anm", split(2, four));
    // Three per sequence does not divide the four frames.
    ok &= DataSet_WriteFile(dir, "anm/four_refused.anm", split(3, four));
    // Two frames with the extra list {0, 100}, and below, a single 300 x 2 frame far wider than
    // the others.
    ok &= DataSet_WriteFile(dir, "anm/spaced.anm", split(1, AnmWriter_File({frames[0], frames[1]}, {0, 100})));
    AnmWriterFrame wide;
    ok &= AnmWriter_Frame(SeedPicture(300, 2, 1), 0, 0, &wide);
    ok &= DataSet_WriteFile(dir, "anm/wide.anm", split(1, AnmWriter_File({wide})));
    return ok;
}

static bool WritePalSeeds(const std::string& dir)
{
    bool ok = DataSet_WriteFile(dir, "pal/one.555", PalWriter_Write({PictureSet_FixedPalette(1, 0)}));
    ok &= DataSet_WriteFile(dir, "pal/three.555",
                            PalWriter_Write({PictureSet_FixedPalette(2, 0), PictureSet_FixedPalette(2, 1),
                                             PictureSet_FixedPalette(2, 2)}));
    // Two palettes, then cut or zero-padded to the odd length of 777 bytes.
    Bytes odd = PalWriter_Write({PictureSet_FixedPalette(3, 0), PictureSet_FixedPalette(3, 1)});
    odd.resize(777);
    ok &= DataSet_WriteFile(dir, "pal/odd.555", odd);
    return ok;
}

// A small world with every kind of cell, and one of the largest the entry
// loads (64 cells) with an ordinary town, a port, a lair and a town of the
// other side.
static bool WriteWorldSeeds(const std::string& dir)
{
    bool ok = true;
    const WorldDescription small = {32, 32,
                              {{1, WORLD_ISLAND_RECT, 6, 8, 20, 20, 0, 0, 0},
                               {2, WORLD_ISLAND_DIAMOND, 0, 0, 0, 0, 26, 8, 3}},
                              {{"SEED", 0, 8, 8, 1, {9, 15, 2, 6}, 16, 12}},
                              {{9, 14, 13, 18}},
                              {{1, {2, 29, 24, 29}}}};
    const WorldDescription towns = {64, 64,
                              {{1, WORLD_ISLAND_RECT, 8, 8, 27, 23, 0, 0, 0},
                               {2, WORLD_ISLAND_RECT, 36, 36, 50, 50, 0, 0, 0},
                               {3, WORLD_ISLAND_DIAMOND, 0, 0, 0, 0, 52, 14, 6}},
                              {{"ALPHA", 0, 10, 8, 1, {11, 16, 2, 6}, -1, -1},
                               {"PORTO", 20, 37, 37, 2, {38, 42, 30, 34}, -1, -1},
                               {"LAIR", 24, 45, 45, 2, {52, 55, 45, 48}, -1, -1},
                               {"DELTA", 8, 16, 16, 1, {17, 22, 25, 28}, -1, -1}},
                              {{30, 34, 28, 33}},
                              {{1, {2, 61, 56, 61}}}};
    // Each world is built once and framed as five files in the order WorldFrame_Decode splits
    // them: map, old map, islands, towns, water. The pointer picks the seed's name.
    for (const WorldDescription* world : {&small, &towns}) {
        BuiltWorld built = WorldSet_Build(*world);
        WorldFrameBytes frame = WorldFrame_Encode(
            {WorldSet_MapFile(built), WorldSet_OldMapFile(built), WorldSet_IslandsFile(*world),
             WorldSet_TownsFile(*world), WorldSet_WaterFile(*world)});
        ok &= DataSet_WriteFile(dir, world == &small ? "world/small.bin" : "world/towns.bin", frame);
    }
    return ok;
}

// The data set's sea picture as stored and run-length coded, and one of the
// wrong height.
static bool WriteSeaTexSeeds(const std::string& dir)
{
    TgaPicture water = SeaSet_WaterPicture();
    bool ok = DataSet_WriteFile(dir, "seatex/water.tga", TgaWriter_Write(water, TGA_WRITE_TRUE_COLOUR));
    ok &= DataSet_WriteFile(dir, "seatex/water_rle.tga", TgaWriter_Write(water, TGA_WRITE_RLE));
    // Only the height is wrong: the pixel block is resized to width * 63 * 2 bytes, two per pixel,
    // so it still matches the picture it describes.
    water.height = 63;
    water.pixels.resize(static_cast<size_t>(water.width) * water.height * 2);
    ok &= DataSet_WriteFile(dir, "seatex/short.tga", TgaWriter_Write(water, TGA_WRITE_TRUE_COLOUR));
    return ok;
}

static bool WriteBookSeeds(const std::string& dir)
{
    // Text is stored as its characters alone, with no terminating zero.
    auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    bool ok = DataSet_WriteFile(dir, "book/blu.eng", bytes(BookSet_Briefing("BLU")));
    ok &= DataSet_WriteFile(dir, "book/gre.eng", bytes(BookSet_Briefing("GRE")));
    ok &= DataSet_WriteFile(dir, "book/logbook.txt", bytes(BookSet_Logbook()));
    return ok;
}

// The default mission files of the five colours.
static bool WriteMissionSeeds(const std::string& dir)
{
    bool ok = true;
    // Each colour's mission document is turned into text by the INI writer and stored as
    // mission/RED.sno and so on.
    for (const char* colour : {"RED", "BLUE", "GREEN", "YELLOW", "ORANGE"}) {
        std::string text = IniWriter_Text(MissionSet_MissionFile(colour));
        ok &= DataSet_WriteFile(dir, std::string("mission/") + colour + ".sno",
                                Bytes(text.begin(), text.end()));
    }
    return ok;
}

// The objective and message files of every written mission.
static bool WriteObjectiveSeeds(const std::string& dir)
{
    bool ok = true;
    // Only missions 1 and 21 of the written list give seeds. Each name starts with the mission
    // number and its code, and each mission gets a messages file under objtext and three INI files
    // under objfile: .pl, R.IA and BLA.IA.
    for (const auto& [mission, code] : MissionSet_Written()) {
        if (mission != 1 && mission != 21)
            continue;
        MissionPlan plan = MissionSet_Plan(mission, code);
        std::string stem = std::to_string(mission) + code;
        std::string text = ObjSet_Messages(plan);
        ok &= DataSet_WriteFile(dir, "objtext/" + stem + ".ENG", Bytes(text.begin(), text.end()));
        for (const auto& [name, doc] : {std::pair{".pl", ObjSet_PlayerFile(plan)},
                                        std::pair{"R.IA", ObjSet_RivalFile(plan)},
                                        std::pair{"BLA.IA", ObjSet_PirateFile(plan)}}) {
            std::string file = IniWriter_Text(doc);
            ok &= DataSet_WriteFile(dir, "objfile/" + stem + name, Bytes(file.begin(), file.end()));
        }
    }
    return ok;
}

// The default set's boat-name lists, as stored.
static bool WriteNameSeeds(const std::string& dir)
{
    bool ok = true;
    // One file per name list, named by NameWriter_FileName and passed through IniWriter_Scramble.
    for (int list = 0; list < NAMEWRITER_LISTS; ++list)
        ok &= DataSet_WriteFile(dir, std::string("names/") + NameWriter_FileName(list),
                                IniWriter_Scramble(NameWriter_Text(NameWriter_Names(list))));
    return ok;
}

// A battle seed: the Hex and Zones lengths, then the Hex, Zones and Way
// files of a terrain of the data set.
static bool WriteBattleSeeds(const std::string& dir)
{
    bool ok = true;
    // There are two terrains, the decks and the quay. Zones are derived from the cell codes, and
    // both the Zones and Way files come from those zones.
    for (bool quay : {false, true}) {
        std::vector<uint8_t> codes = BattleSet_Codes(quay);
        std::vector<int> zones = BattleSet_Zones(codes);
        Bytes hex = TerrainWriter_Hex(codes);
        Bytes zon = TerrainWriter_Zones(zones, BATTLESET_ZONES);
        Bytes way = TerrainWriter_Way(zones, BATTLESET_ZONES);
        Bytes seed;
        // Only the Hex and Zones lengths are written; the Way file is whatever follows them.
        Bytes_Put32(seed, static_cast<uint32_t>(hex.size()));
        Bytes_Put32(seed, static_cast<uint32_t>(zon.size()));
        seed.insert(seed.end(), hex.begin(), hex.end());
        seed.insert(seed.end(), zon.begin(), zon.end());
        seed.insert(seed.end(), way.begin(), way.end());
        ok &= DataSet_WriteFile(dir, quay ? "battle/quay.bin" : "battle/decks.bin", seed);
    }
    return ok;
}

// Saves the game's own writer makes over the saved-game entry's mission,
// and damaged copies of one (cut short, a bad tag, a count past its table).
static bool WriteSaveSeeds(const std::string& dir)
{
    // The mission is written under a hidden folder of dir and removed at the end;
    // create_directories throws if it cannot make that folder. A mission that fails to write or
    // start stops this family before any image is built.
    std::string root = dir + "/.save_mission";
    std::filesystem::create_directories(root);
    if (!SaveFuzz_WriteMission(root) || !SaveFuzz_StartMission(root))
        return false;
    std::vector<u8> good;
    Save_SetTitle(SAVE_QUICK_SLOT, "SEED");
    Save_BuildImage(&good);
    // start.sav is the game as the mission read left it.
    bool ok = DataSet_WriteFile(dir, "save/start.sav", Bytes(good.begin(), good.end()));
    // Before later.sav is built, stock[1] of the first boat on list 0 is set to 77, but only when
    // that list is not empty (a head of -1 means empty), and the frame counter is set to 40.
    if (BoatListHead[0] >= 0)
        BoatTable[BoatListHead[0]].stock[1] = 77;
    FrameCounter = 40;
    std::vector<u8> later;
    Save_BuildImage(&later);
    ok &= DataSet_WriteFile(dir, "save/later.sav", Bytes(later.begin(), later.end()));
    // Under way: sails set, a ball in flight and a boarding counting down,
    // so the ticks the entry plays move, fly and fight.
    i32 a = BoatListHead[1], b = BoatListHead[2];
    for (i32 s = BoatListHead[0]; s >= 0; s = BoatTable[s].next)
        BoatTable[s].sailLevel = 2;
    // The ball and the boarding need heads on both lists 1 and 2; with either list empty,
    // sailing.sav adds only the raised sails. The ball starts at boat a's head, moving 8 along x
    // with lifetime 30.
    if (a >= 0 && b >= 0) {
        CannonballRecord& ball = CannonballTable.balls[0];
        ball = {};
        ball.x = BoatTable[a].head.x;
        ball.y = BoatTable[a].head.y;
        ball.vx = 8;
        ball.lifetime = 30;
        ball.shooter = static_cast<u32>(a);
        ball.shooterNation = 1;
        CannonballTable.last = 0;
        // Like the ball, the slot is cleared before it is filled, so no earlier field lingers;
        // boats a and b are both marked with engagement 1.
        BoardingEngagement& e = EngagementTable[0];
        e = {};
        e.state = ENGAGEMENT_COUNTDOWN;
        e.mode = BOARDING_AUTOMATIC;
        e.countdown = 1;
        e.description = {2, 1, 2, 1, 1, {a}, {b}, -1};
        e.leadA = a;
        e.leadB = b;
        BoatTable[a].boatEngagement = BoatTable[b].boatEngagement = 1;
    }
    std::vector<u8> sailing;
    Save_BuildImage(&sailing);
    ok &= DataSet_WriteFile(dir, "save/sailing.sav", Bytes(sailing.begin(), sailing.end()));
    // cut.sav is the first half of start.sav, rounded down: a 1001-byte image gives 500 bytes.
    Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    ok &= DataSet_WriteFile(dir, "save/cut.sav", cut);
    // badtag.sav copies start.sav whole and changes a single byte, at offset 9.
    Bytes tag(good.begin(), good.end());
    tag[9] = 'X';
    ok &= DataSet_WriteFile(dir, "save/badtag.sav", tag);
    // The headless run is stopped and the scratch mission tree removed; the seeds written under
    // dir stay.
    SysRun_StopHeadless();
    std::filesystem::remove_all(root);
    return ok;
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    // The || chain stops at the first family that returns false, so later families are not
    // written; main then exits 1, after exiting 2 on a wrong argument count.
    if (!WriteTgaSeeds(dir) || !WriteAnmSeeds(dir) || !WritePalSeeds(dir) || !WriteBankSeeds(dir) ||
        !WriteWorldSeeds(dir) || !WriteSeaTexSeeds(dir) || !WriteBookSeeds(dir) ||
        !WriteMissionSeeds(dir) || !WriteObjectiveSeeds(dir) || !WriteNameSeeds(dir) ||
        !WriteBattleSeeds(dir) || !WriteSaveSeeds(dir)) {
        std::fprintf(stderr, "fuzzseeds: could not write the seeds in %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
