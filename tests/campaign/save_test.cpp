// Saved games in-process: a mission of the generated data set over a tiny
// map, written, checked, loaded into a fresh mission and written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boarding/aboengage.h"
#include "campaign/building.h"
#include "campaign/character.h"
#include "campaign/construction.h"
#include "campaign/gamesnapshot.h"
#include "campaign/item.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "engine/config.h"
#include "engine/view.h"
#include "interface/dash.h"
#include "sea/armada.h"
#include "sea/effect.h"
#include "engine/layer.h"
#include "sound/sndbank.h"
#include "sound/sndevent.h"
#include "sound/voice.h"
#include "sound/volume.h"
#include "sea/select.h"
#include "sea/session.h"
#include "campaign/mission.h"
#include "campaign/obj.h"
#include "campaign/objcond.h"
#include "campaign/save.h"
#include "campaign/savecheck.h"
#include "engine/app.h"
#include "engine/path.h"
#include "engine/state.h"
#include "game/app.h"
#include "interface/mapinput.h"
#include "interface/savemenu.h"
#include "platform/sysfile.h"
#include "platform/sysreport.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "sea/bgtir.h"
#include "sea/boattab.h"
#include "sea/canball.h"
#include "sea/reload.h"
#include "sea/wind.h"
#include "sea/world.h"
#include "tests/support/testkit.h"
#include "tools/iniwriter.h"
#include "tools/worldset.h"

namespace fs = std::filesystem;

namespace {

// Game-form path, with backslashes, of the mission directory the fixture fills. SetUp writes the
// map set `MIS09RED` and the files `MIS09RED.sno` and `MIS09RED.ENG` into it. `Host` and
// `DataSet_HostPath` turn such paths into host paths when a test has to touch the files directly.
const char MissionDir[] = "DATA\\MISSIONS\\MIS09\\RED\\";

// A 64 x 64 cell world with two rectangular islands and two towns. The tests depend on its size:
// chunk 0x310 must be 64*64/8 = 512 bytes and 0x320 must be 64*64*2 = 8192. Widening it to 128
// cells makes an earlier save of this mission refused.
WorldDescription TinyWorld()
{
    return {64,
            64,
            {{1, WORLD_ISLAND_RECT, 8, 8, 27, 23, 0, 0, 0},
             {2, WORLD_ISLAND_RECT, 36, 36, 50, 50, 0, 0, 0}},
            {{"ALPHA", 0, 10, 8, 1, {11, 16, 2, 6}, -1, -1},
             {"PORTO", 20, 37, 37, 2, {38, 42, 30, 34}, -1, -1}},
            {},
            {}};
}

// Centre pixel of a cell, with 32 pixels per cell: cell 4 gives 4*32+16 = 144 and cell 40 gives
// 1296.
std::string Pixel(int cell) { return std::to_string(cell * 32 + 16); }

// One boat section for the mission file, named with a single leading zero, so indexes 0 to 2 give
// `BOAT_00` to `BOAT_02`. Every boat is of type `TN0`, placed at the centre pixel of the given
// cell.
IniSection Boat(int i, const std::string& nation, int cx, int cy)
{
    return {"BOAT_0" + std::to_string(i),
            {{"NAME", "Boat" + std::to_string(i)}, {"NATION", nation}, {"TYPE", "TN0"},
             {"POSX", Pixel(cx)}, {"POSY", Pixel(cy)}}};
}

// One entry of a saved file. The id is the low 16 bits of the tag, `tagAt` is the offset of the
// 8-byte tag-and-size header, `dataAt` is `tagAt` + 8 and `size` is the byte count of the data.
struct Chunk {
    u16 id;
    u32 tagAt, dataAt, size;
};

// The chunk list of a file image.
std::vector<Chunk> ChunksOf(const std::vector<u8>& bytes)
{
    std::vector<Chunk> list;
    // The first 8 bytes are the version text ("V1.0" and four zero bytes), so the first chunk
    // header starts at offset 8.
    u32 at = 8;
    // Each step reads a 4-byte tag and a 4-byte size in host byte order, then skips header plus
    // data. The first chunk, 0x100 of 128 bytes at offset 8, puts the next header at 8+8+128 =
    // 144. A tag whose low half is 0xFFFF is the end tag, which has no size word, so the loop
    // stops there.
    while (at + 4 <= bytes.size()) {
        u32 tag;
        std::memcpy(&tag, &bytes[at], 4);
        if ((tag & 0xFFFF) == 0xFFFF)
            break;
        u32 size;
        std::memcpy(&size, &bytes[at + 4], 4);
        list.push_back({static_cast<u16>(tag & 0xFFFF), at, at + 8, size});
        at += 8 + size;
    }
    return list;
}

// First chunk with the id, or a shared zeroed `Chunk`. An absent id therefore reads as offset 0
// and size 0, which is why the long-title test asserts that the title's `dataAt` is not 0.
const Chunk& Find(const std::vector<Chunk>& list, u16 id)
{
    for (const Chunk& c : list)
        if (c.id == id)
            return c;
    static Chunk none = {};
    return none;
}

// Signed 4-byte word at any offset, read in host byte order. Going through `memcpy` avoids an
// unaligned pointer read.
i32 WordAt(const std::vector<u8>& bytes, u32 at)
{
    i32 value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

// Fixture giving each test its own copy of the game directory, a headless app in the empty state,
// and mission 9 made of the tiny world, three boats and two towns.
class SaveTest : public testing::Test {
protected:
    // The order matters: the directory is made and filled before the headless start points at it,
    // `App_Init` must succeed before any state is started, and the mission files are written last,
    // once the globals name mission 9.
    void SetUp() override
    {
        // The directory name carries the test's name, so tests never share save folders or written
        // mission files.
        root = TestKit_FreshDir(std::string("Save_") +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::copy(ZZ_GAME_DIR, root, fs::copy_options::recursive);
        TestKit_StartHeadless(root);
        App_SetDefaults();
        ASSERT_EQ(App_Init(1, 1), 1);
        State_Start(STATE_EMPTY);
        // The mission is read from the data set rather than a map in the mission directory, and is
        // not a network game. `LoadSlot` of -1 makes `State_Change` to `STATE_MISSION` start
        // fresh, while `LoadByName` sets a slot to load instead. `TearDown` puts `PlayerNation`,
        // `CurrentMission` and `MapInMissionDir` back.
        MapInMissionDir = 0;
        NetworkLaunch = 0;
        LoadSlot = -1;
        CurrentMission = 9;
        PlayerNation = 1;
        WorldDescription world = TinyWorld();
        ASSERT_TRUE(WorldSet_WriteMapSet(root, MissionDir, "MIS09RED", world, WorldSet_Build(world)));
        // `TOWNS_NUMBER` and `BOATS_NUMBER` match the sections that follow. Boats 0 and 2 are RED
        // near the lower left and boat 1 is BLUE near the top; town 0 belongs to the player's
        // nation.
        IniDocument doc = {
            {"MISSION", {{"TOWNS_NUMBER", "2"}, {"BOATS_NUMBER", "3"}}},
            {"TOWN_00", {{"NATION", "PLAYER_NATION"}}},
            {"TOWN_01", {{"NATION", "WHITE"}}},
            Boat(0, "RED", 4, 40),
            Boat(1, "BLUE", 30, 4),
            Boat(2, "RED", 6, 44),
        };
        ASSERT_TRUE(IniWriter_Write(root, std::string(MissionDir) + "MIS09RED.sno", doc));
        // The `.ENG` file is written empty.
        ASSERT_TRUE(IniWriter_Write(root, std::string(MissionDir) + "MIS09RED.ENG", {}));
        // Boxes raised while the app was starting are cleared, so each test counts only its own.
        SysWin_ClearBoxes();
    }

    // Steps come in reverse of `SetUp`: the free-space setting goes back to -1, a mission still
    // running is left through `State_Change`, the globals are restored, then the app and the
    // headless run stop.
    void TearDown() override
    {
        SysFile_FakeFreeSpace(-1);
        if (State_GetCurrent() != STATE_EMPTY)
            State_Change(STATE_EMPTY);
        PlayerNation = 0;
        CurrentMission = 1;
        MapInMissionDir = 1;
        App_Shutdown();
        SysRun_StopHeadless();
    }

    // A game path (backslashes, any case) as the host names it.
    static std::string Host(const std::string& path)
    {
        // If `SysFile_MapPath` cannot map the path into the 4096-byte buffer, the path is returned
        // unchanged.
        char out[4096];
        return SysFile_MapPath(path.c_str(), out, sizeof out) ? out : path;
    }

    // Whole file as bytes. A path that cannot be opened gives an empty vector, which the size
    // assertions of the callers then catch.
    std::vector<u8> ReadFile(const std::string& path)
    {
        std::ifstream in(Host(path), std::ios::binary);
        return std::vector<u8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Entry names of `SAVINGS` under the test root, or none if the folder does not exist yet. The
    // order follows the directory iterator, so tests only rely on a count or on a single entry.
    std::vector<std::string> Saves()
    {
        std::vector<std::string> names;
        if (fs::exists(root + "/SAVINGS"))
            for (const auto& e : fs::directory_iterator(root + "/SAVINGS"))
                names.push_back(e.path().filename().string());
        return names;
    }

    // The running mission written as a new file, which its own check must
    // accept; its bytes.
    std::vector<u8> SaveNew(const char* title)
    {
        // The title is set on the quick slot first because `Save_Write` takes it from there. The
        // report count is taken before writing, so any report the write adds fails the test and
        // its first new text is printed. The returned bytes are read back from the path the save
        // reports.
        Save_SetTitle(SAVE_QUICK_SLOT, title);
        const int reports = SysWin_ReportCount();
        EXPECT_EQ(Save_Write(SAVE_QUICK_SLOT, 1), 1);
        EXPECT_EQ(SysWin_ReportCount(), reports) << SysWin_ReportAt(reports);
        return ReadFile(Save_CurrentPath());
    }

    // Host file name, without the folder, of the last file the game saved; `LoadByName` takes this
    // form.
    std::string SavedName() { return fs::path(Host(Save_CurrentPath())).filename().string(); }

    // The game in the save file of that name loaded as the office does,
    // into an empty boat table.
    void LoadByName(const std::string& name)
    {
        // The boat table is emptied first, so whatever the load leaves in it comes from the file.
        // The name is kept for menu row 3, and `LoadSlot` 3 makes the next switch to
        // `STATE_MISSION` load that row instead of starting the mission.
        Boattab_DeleteAll();
        SaveMenu_KeepFileName(3, name.c_str());
        LoadSlot = 3;
        State_Change(STATE_MISSION);
    }

    // Host path of this test's private copy of the game directory.
    std::string root;
};

}  // namespace

TEST_F(SaveTest, WrittenFileHoldsTheTableOfChunksAndItsLandmarks)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    // `ObjTime` is set to 77 so its word can be found in the snapshot at offset 15268, the offset
    // the snapshot test gives it.
    ObjTime = 77;
    std::vector<u8> bytes = SaveNew("HARBOUR");
    ASSERT_GT(bytes.size(), 8u);
    // The file opens with the version text and four zero bytes, which `ChunksOf` skips.
    EXPECT_EQ(std::memcmp(bytes.data(), "V1.0\0\0\0\0", 8), 0);
    std::vector<Chunk> list = ChunksOf(bytes);
    // The file format: ids in order, fixed sizes (0: worked out).
    const std::pair<u16, u32> table[] = {
        {0x100, 128}, {0x1D0, 16}, {0x101, 4}, {0x110, 84744}, {0x200, 4}, {0x201, 1},
        {0xC00, 3498}, {0xC01, 240}, {0xC02, 1920}, {0xC03, 1920}, {0xC04, 10240}, {0xA02, 44},
        {0xA01, 22496}, {0xA00, 4}, {0xB02, 44}, {0xB01, 64256}, {0xB03, 4}, {0xB04, 256},
        {0xB05, 4}, {0xB10, 0}, {0x900, 4}, {0x901, 12341}, {0xB20, 4}, {0xB21, 1204},
        {0xB22, 4}, {0xB23, 2828}, {0x400, 4}, {0x310, 512}, {0x320, 8192}, {0xD00, 6976},
        {0xA11, 24}, {0xA12, 4608 * 44}, {0xA20, 4}, {0xA21, 24}, {0xA22, 32 * 245},
        {0xB31, 24}, {0xB32, 128 * 16}, {0xB33, 0}, {0x800, 4}, {0x801, 1}, {0xE01, 59136},
        {0x501, 572}, {0x502, 132}, {0xE11, 872}, {0xE12, 832},
    };
    // Every id must appear in this order and `Save_ChunkId` must list the same order. Sizes are
    // compared only where the table gives one; a size of 0 marks a chunk whose length depends on
    // the game.
    ASSERT_EQ(list.size(), std::size(table));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].id, table[i].first) << i;
        EXPECT_EQ(Save_ChunkId(static_cast<i32>(i)), table[i].first);
        if (table[i].second) {
            EXPECT_EQ(list[i].size, table[i].second) << std::hex << table[i].first;
        }
    }
    // After the last chunk comes a single 4-byte end word whose low half is 0xFFFF, so the file
    // ends 4 bytes past the last chunk's data.
    const Chunk& last = list.back();
    u32 end;
    std::memcpy(&end, &bytes[last.dataAt + last.size], 4);
    EXPECT_EQ(end, 0x4B43FFFFu);
    EXPECT_EQ(bytes.size(), last.dataAt + last.size + 4u);   // the end tag has no size

    // These cross-check the table against the 64-cell map: one bit per cell gives 512 bytes, two
    // bytes per cell give 8192.
    EXPECT_EQ(Find(list, 0x310).size, 64u * 64 / 8);
    EXPECT_EQ(Find(list, 0x320).size, 64u * 64 * 2);
    EXPECT_EQ(Find(list, 0xB01).size, 64256u);
    // 0xB10 varies in length but always holds whole 36-byte records.
    EXPECT_EQ(Find(list, 0xB10).size % 36, 0u);
    const Chunk& snap = Find(list, 0x110);
    EXPECT_EQ(snap.size, 84744u);
    // Offsets into the snapshot chunk: 15268 holds `ObjTime` (77, set above) and 74492 holds
    // `MissionTownCount`.
    EXPECT_EQ(WordAt(bytes, snap.dataAt + 15268), 77);
    EXPECT_EQ(WordAt(bytes, snap.dataAt + 74492), MissionTownCount);
    // Each town's first 25 bytes are its map record.
    const Chunk& towns = Find(list, 0xA01);
    // Town records are 703 bytes apart, which is why town 1 starts at 703. 22496 bytes hold 32
    // such records.
    EXPECT_EQ(WordAt(bytes, towns.dataAt), TownTable[0].x);
    EXPECT_EQ(std::memcmp(&bytes[towns.dataAt + 703], &TownTable[1], 25), 0);
    // The title chunk holds the title as a NUL-terminated string.
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[Find(list, 0x100).dataAt]), "HARBOUR");
    EXPECT_EQ(Saves().size(), 1u);
    // File names start with four characters made from the title, so "HARBOUR" gives "HARB".
    EXPECT_EQ(Saves()[0].substr(0, 4), "HARB");
}

TEST_F(SaveTest, LoadedGameSavesTheSameBytes)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    // A stock value the mission would not set is put on the first boat, to see that the load
    // restores boat records from the file.
    BoatTable[BoatListHead[0]].stock[1] = 4321;
    std::vector<u8> first = SaveNew("TIDE");
    std::string name = fs::path(Host(Save_CurrentPath())).filename().string();
    // The mission is left before loading, as the menu would do, so the load starts from the empty
    // state.
    State_Change(STATE_EMPTY);
    LoadByName(name);
    ASSERT_EQ(MissionMapMissing, 0);
    EXPECT_EQ(BoatTable[BoatListHead[0]].stock[1], 4321);
    std::vector<u8> image;
    // `Save_BuildImage` builds the same image `Save_Write` would write, without touching the disk.
    Save_BuildImage(&image);
    ASSERT_EQ(image.size(), first.size());
    // With the total sizes equal, chunk i of both images is taken as the same chunk, and only its
    // data is compared; each failing chunk is printed by id in hex.
    std::vector<Chunk> a = ChunksOf(first), b = ChunksOf(image);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(std::equal(first.begin() + a[i].dataAt, first.begin() + a[i].dataAt + a[i].size,
                               image.begin() + b[i].dataAt))
            << std::hex << a[i].id;
}

// Every mission numbers its boats from the start, a loaded one too; a boat
// built after the load must still not take the serial of a saved boat, which
// an armada entry or a queued shot may hold.
TEST_F(SaveTest, ABoatBuiltAfterALoadTakesASerialNoSavedBoatHolds)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    std::vector<u32> saved;
    // Walks list 0 from `BoatListHead[0]` along `next` until a negative slot, collecting each
    // boat's `head.owner`, the serial the test compares against. The mission file places exactly
    // three boats.
    for (i32 s = BoatListHead[0]; s >= 0; s = BoatTable[s].next)
        saved.push_back(BoatTable[s].head.owner);
    ASSERT_EQ(saved.size(), 3u);
    SaveNew("SERIALS");
    std::string name = SavedName();
    State_Change(STATE_EMPTY);
    LoadByName(name);
    ASSERT_EQ(MissionMapMissing, 0);
    // The boat is made after the load, when the serial counter has started again from the
    // beginning. Its serial must still differ from every serial the saved boats kept.
    i32 built = Boattab_Create(0, 200, 200, 0x10000u | 7, 0, 1, 2, "BUILT");
    ASSERT_GE(built, 0);
    for (u32 serial : saved)
        EXPECT_NE(BoatTable[built].head.owner, serial);
}

// A mission on a larger map, played at sea, then one on a smaller map:
// nothing of the larger map's towns is left, neither past the smaller map's
// count nor in what a port or a lair never places, and none of its boats is
// still reloading, so the smaller map's save passes the check and loads.
TEST_F(SaveTest, AfterALargerMapTheSmallerMapsSaveLoads)
{
    // Mission 8 on a 128 x 128 map with three towns far beyond the 64-cell edge. Town 0 is given a
    // drydock, a lighthouse and a fortress, so it leaves building positions behind.
    const char bigDir[] = "DATA\\MISSIONS\\MIS08\\RED\\";
    WorldDescription big = {128,
                            128,
                            {{1, WORLD_ISLAND_RECT, 80, 80, 120, 118, 0, 0, 0}},
                            {{"FARHOLD", 0, 90, 84, 1, {91, 96, 76, 79}, 104, 84},
                             {"FARPORT", 8, 96, 108, 1, {97, 102, 120, 123}, -1, -1},
                             {"FARDEN", 24, 110, 95, 1, {122, 125, 95, 98}, -1, -1}},
                            {},
                            {}};
    ASSERT_TRUE(WorldSet_WriteMapSet(root, bigDir, "MIS08RED", big, WorldSet_Build(big)));
    IniDocument doc = {
        {"MISSION", {{"TOWNS_NUMBER", "3"}, {"BOATS_NUMBER", "1"}}},
        {"TOWN_00", {{"NATION", "PLAYER_NATION"}, {"DRYDOCK", "1"}, {"LIGHTHOUSE", "2"}, {"FORTRESS", "1"}}},
        {"TOWN_01", {{"NATION", "BLUE"}, {"DRYDOCK", "1"}}},
        {"TOWN_02", {{"NATION", "BLACK_1"}}},
        Boat(0, "RED", 60, 60),
    };
    ASSERT_TRUE(IniWriter_Write(root, std::string(bigDir) + "MIS08RED.sno", doc));
    ASSERT_TRUE(IniWriter_Write(root, std::string(bigDir) + "MIS08RED.ENG", {}));
    // Starts the current mission, then enters and leaves the sea game once, which is what places
    // the towns' flags, posts and buildings. An `ASSERT` inside the lambda only returns from the
    // lambda.
    auto atSea = [] {
        State_Change(STATE_MISSION);
        ASSERT_EQ(MissionMapMissing, 0);
        Session_Enter();   // the towns' flags, posts and buildings are placed
        Session_Leave();
    };
    CurrentMission = 8;
    atSea();
    State_Change(STATE_EMPTY);
    // Pixel edge of the 64-cell map plus the save's position margin, 64*32 = 2048 plus
    // `SAVE_POSITION_MARGIN`. Town 1's post and town 0's fortress must lie past it, so a save that
    // kept them would fail its position check.
    const i32 smallEdge = 64 * 32 + SAVE_POSITION_MARGIN;
    ASSERT_GT(TownTable[1].postPos.x, smallEdge);
    ASSERT_GT(TownTable[0].buildings[BUILDING_FORTRESS].head.x, smallEdge);

    // A slot still listed as reloading when the next mission starts, one
    // that its boats leave free: the start empties the list, whatever was
    // left in it.
    ReloadList.slots[0] = BOAT_SLOTS - 1;
    ReloadList.last = 0;

    CurrentMission = 9;
    atSea();
    // Mission 9 has two towns. Slot 2 must have lost the larger map's third town, including its
    // drydock level, and the small map's port must have no post left from the larger map's town 1.
    ASSERT_EQ(MapTownCount, 2);
    EXPECT_EQ(TownTable[1].postPos.x, 0) << "a port places no post";
    EXPECT_EQ(TownTable[2].name[0], 0) << "the larger map's third town";
    EXPECT_EQ(TownTable[2].buildings[BUILDING_DRYDOCK].level, -1);
    EXPECT_EQ(ReloadList.last, -1) << "the larger map's boat still reloading";
    std::vector<u8> bytes = SaveNew("AFTER");
    // The save is checked directly first; if the check fails, the field it names is printed.
    EXPECT_EQ(Save_CheckBytes(bytes.data(), static_cast<u32>(bytes.size()), nullptr), 1)
        << Save_LastBadField();
    std::string name = fs::path(Host(Save_CurrentPath())).filename().string();
    State_Change(STATE_EMPTY);
    LoadByName(name);
    // A refused load leaves `MissionMapMissing` set, and `Save_LastBadField` names the field that
    // caused it.
    EXPECT_EQ(MissionMapMissing, 0) << "the save was refused";
    EXPECT_EQ(Save_LastBadField(), nullptr);
}

// Saves along a game at sea, every 100 ticks: each, loaded into a fresh
// mission, saves again the same bytes (the dashboard's words and the fade
// levels too, as no sea game has been entered since).
TEST_F(SaveTest, SavesAlongAGameLoadAndSaveTheSameBytesAtTheirTick)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    Session_Enter();
    // Frames run with drawing and pacing off while the 300 ticks pass, and are switched back on
    // before leaving the sea game.
    DisplaySwitches.drawAndPace = 0;
    std::vector<std::pair<std::string, std::vector<u8>>> saves;
    // Saves at ticks 100, 200 and 300, titled T100, T200 and T300. Each file name is kept with the
    // bytes written at that tick.
    for (i32 tick = 1; tick <= 300; ++tick) {
        Session_Frame();
        if (tick % 100 == 0) {
            std::vector<u8> bytes = SaveNew(("T" + std::to_string(tick)).c_str());
            saves.emplace_back(fs::path(Host(Save_CurrentPath())).filename().string(), bytes);
        }
    }
    DisplaySwitches.drawAndPace = 1;
    Session_Leave();
    State_Change(STATE_EMPTY);
    ASSERT_EQ(saves.size(), 3u);
    // Each file is loaded into a fresh mission (`LoadByName` empties the boat table), imaged, and
    // left before the next load. Its chunks' data must match the bytes written at the save's own
    // tick.
    for (const auto& [name, first] : saves) {
        SCOPED_TRACE(name);
        LoadByName(name);
        ASSERT_EQ(MissionMapMissing, 0);
        std::vector<u8> image;
        Save_BuildImage(&image);
        State_Change(STATE_EMPTY);
        ASSERT_EQ(image.size(), first.size());
        std::vector<Chunk> a = ChunksOf(first), b = ChunksOf(image);
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(std::memcmp(first.data() + a[i].dataAt, image.data() + b[i].dataAt, a[i].size), 0)
                << std::hex << a[i].id;
    }
}

TEST_F(SaveTest, DamagedFilesAreRefusedWholeAndAnOtherSnapshotSizeOnlyWarns)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    const i32 boat = BoatListHead[0];
    // Two characters are pushed onto the first boat's list, so character 1 heads it with character
    // 0 behind. One item is put in town 1's list, so the character and item chunks hold links that
    // the damage below can break.
    std::strcpy(CharacterTable[0].name, "ANA");
    std::strcpy(CharacterTable[1].name, "BEL");
    Character_PushFront(0, &BoatTable[boat].characterHead);
    Character_PushFront(1, &BoatTable[boat].characterHead);
    std::strcpy(ItemTable[0].name, "MAP");
    Item_PushFront(0, reinterpret_cast<u32*>(&TownTable[1].itemHead));
    std::vector<u8> good = SaveNew("GOOD");
    // The undamaged file must pass, so each refusal below comes from its one change alone.
    ASSERT_EQ(Save_CheckBytes(good.data(), static_cast<u32>(good.size()), nullptr), 1);
    std::vector<Chunk> list = ChunksOf(good);
    auto refused = [&](std::vector<u8> bytes) {
        return Save_CheckBytes(bytes.data(), static_cast<u32>(bytes.size()), nullptr) == 0;
    };
    // Returns a copy of the good file with one 4-byte word replaced, leaving `good` untouched for
    // the next case.
    auto withWord = [&](u32 at, i32 value) {
        std::vector<u8> bytes = good;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    // For every chunk, a file cut just before its header and one cut halfway through its data must
    // both be refused.
    for (const Chunk& c : list) {
        EXPECT_TRUE(refused(std::vector<u8>(good.begin(), good.begin() + c.tagAt))) << c.id;
        EXPECT_TRUE(refused(std::vector<u8>(good.begin(), good.begin() + c.dataAt + c.size / 2)));
    }
    std::vector<u8> v2 = good;
    // The version text becomes "V2.0", which is refused.
    v2[1] = '2';
    EXPECT_TRUE(refused(v2));
    const Chunk& title = Find(list, 0x100);
    // The title chunk's size field set one below its fixed 128.
    EXPECT_TRUE(refused(withWord(title.tagAt + 4, 127)));           // a fixed size - 1
    EXPECT_TRUE(refused(withWord(title.tagAt, 0x4B420100)));        // a bad tag
    const Chunk& count = Find(list, 0xB03);
    // Chunk 0xB03's count set to 65, larger than the table it counts.
    EXPECT_TRUE(refused(withWord(count.dataAt, 65)));               // a count past its table
    const Chunk& heads = Find(list, 0xB02);
    i32 firstBoat = WordAt(good, heads.dataAt);
    ASSERT_GE(firstBoat, 0);
    const Chunk& boats = Find(list, 0xB01);
    // Boat records are 1004 bytes apart, and 64256 bytes hold 64 of them. The word at offset 20 of
    // the first boat's record is set to the boat's own slot, so its list leads back to itself.
    EXPECT_TRUE(refused(withWord(boats.dataAt + firstBoat * 1004 + 20, firstBoat)));   // a cycle
    EXPECT_TRUE(refused(withWord(Find(list, 0xB05).dataAt, 63)));   // a free slot followed
    // The date chunk removed, duplicated, or swapped ahead of the title: the check refuses a chunk
    // that is missing, repeated or out of order.
    const Chunk& date = Find(list, 0x1D0);
    std::vector<u8> missing(good.begin(), good.begin() + date.tagAt);
    missing.insert(missing.end(), good.begin() + date.dataAt + date.size, good.end());
    EXPECT_TRUE(refused(missing));
    std::vector<u8> doubled(good.begin(), good.begin() + date.dataAt + date.size);
    doubled.insert(doubled.end(), good.begin() + date.tagAt, good.end());
    EXPECT_TRUE(refused(doubled));
    std::vector<u8> swapped(good.begin(), good.begin() + title.tagAt);
    swapped.insert(swapped.end(), good.begin() + date.tagAt, good.begin() + date.dataAt + date.size);
    swapped.insert(swapped.end(), good.begin() + title.tagAt, good.begin() + date.tagAt);
    swapped.insert(swapped.end(), good.begin() + date.dataAt + date.size, good.end());
    EXPECT_TRUE(refused(swapped));
    // A single byte after the end tag is refused, so a file must end exactly at the end word.
    std::vector<u8> extra = good;
    extra.push_back(0);
    EXPECT_TRUE(refused(extra));

    // Counts of the snapshot and the character and item lists (character 1
    // heads the first boat's list, then character 0; item 0 is the town's).
    const u32 snapshot = Find(list, 0x110).dataAt;
    const u32 characters = Find(list, 0xE11).dataAt, items = Find(list, 0xE12).dataAt;
    struct Damage {
        u32 at;
        i32 value;
        const char* what;
    } damages[] = {
        {snapshot + SNAP_ARMADAS + 3 * 855 + 41, 17, "an armada of 17 boats"},
        {snapshot + SNAP_ARMADAS + 15 * 855 + 41, -2, "an armada count below none"},
        {snapshot + SNAP_PARTNER_COUNT, 65, "65 partners"},
        {snapshot + SNAP_PARTNER_COUNT, -1, "a negative partner count"},
        {snapshot + SNAP_DASHBOARD, 13, "dashboard mode 13"},
        {characters + 0 * 109 + 73, 109, "a character list cycle"},
        {characters + 1 * 109 + 73, 50, "a link not on a record"},
        {characters + 1 * 109 + 73, 8 * 109, "a link past the table"},
        {items + 0 * 104 + 76, 0x10000 + 63, "an item held by a free boat slot"},
        {items + 0 * 104 + 76, 0x20000 + 2, "an item held by a town off the map"},
        {characters + 5 * 109 + 81, 0x30000 + 1, "an unknown holder kind"},
    };
    for (const Damage& d : damages)
        EXPECT_TRUE(refused(withWord(d.at, d.value))) << d.what;
    // The upper bounds are accepted: an armada of 16 boats once its nation byte names nation 1,
    // and 64 partners, where 65 is refused.
    std::vector<u8> sixteen = withWord(snapshot + SNAP_ARMADAS + 3 * 855 + 41, 16);
    sixteen[snapshot + SNAP_ARMADAS + 3 * 855 + 32] = 1;   // a squadron names its nation
    EXPECT_FALSE(refused(sixteen));
    EXPECT_FALSE(refused(withWord(snapshot + SNAP_PARTNER_COUNT, 64)));

    SaveImage image;
    // A different snapshot size in chunk 0x101, 80000 where 84744 was written, still passes but
    // sets `formatWarning` in the image.
    std::vector<u8> other = withWord(Find(list, 0x101).dataAt, 80000);
    EXPECT_EQ(Save_CheckBytes(other.data(), static_cast<u32>(other.size()), &image), 1);
    EXPECT_EQ(image.formatWarning, 1);

    // Through the file: one report naming it with the code.
    std::string bad = root + "/SAVINGS/BAD.SAV";
    std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(v2.data()), v2.size());
    SysWin_ClearBoxes();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Save_Check(bad.c_str(), &image), 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("zizezedo: the saved game " + bad + " is refused: layout\n"), std::string::npos) << said;
    ASSERT_EQ(TestKit_Boxes().size(), 1u);
    EXPECT_NE(TestKit_Boxes()[0].find("10000020"), std::string::npos);
    EXPECT_NE(TestKit_Boxes()[0].find("BAD.SAV"), std::string::npos);
}

TEST_F(SaveTest, NamesKeepOnlyLettersAndTitlesStopAt127)
{
    struct Row {
        const char* title;
        const char* stem;
    } rows[] = {{"1 Port", "__Po"}, {"A\\B|x", "A_B_"}, {"", "____"}, {"\xE9t\xE9s", "_t_s"}};
    for (const Row& row : rows) {
        char name[64];
        Save_NameFromTitle(row.title, 0x1a2b, name, sizeof name);
        EXPECT_EQ(std::string(name), std::string(row.stem) + "1a2b.SAV") << row.title;
    }
    // A 200-character title is cut to 127 characters plus the NUL, filling the title chunk's 128
    // bytes.
    std::string longTitle(200, 'x');
    Save_SetTitle(0, longTitle.c_str());
    State_Change(STATE_MISSION);
    std::vector<u8> bytes = SaveNew(longTitle.c_str());
    std::vector<Chunk> list = ChunksOf(bytes);
    Chunk title = Find(list, 0x100);
    ASSERT_NE(title.dataAt, 0u);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(&bytes[title.dataAt])), 127u);
}

TEST_F(SaveTest, LowDiskSpaceAndAFailedReplaceLeaveTheFilesAsTheyWere)
{
    State_Change(STATE_MISSION);
    // Free space is set to 3999 KiB, so the save fails: no file appears and exactly one report is
    // raised. The -1 call before the next save lets the later write succeed.
    SysFile_FakeFreeSpace(3999 * 1024);
    Save_SetTitle(SAVE_QUICK_SLOT, "LOW");
    EXPECT_EQ(Save_Write(SAVE_QUICK_SLOT, 1), 0);
    EXPECT_TRUE(Saves().empty());
    ASSERT_EQ(TestKit_ReportTexts().size(), 1u);   // the fixture's small map also costs the minimap's box
    SysFile_FakeFreeSpace(-1);

    SaveNew("KEEP");
    std::string kept = Host(Save_CurrentPath());
    ASSERT_TRUE(fs::exists(kept));
    Save_SetTitle(SAVE_QUICK_SLOT, "NEXT");
    // Replacing the quick slot's file writes the new game and removes the old file, leaving a
    // single save whose header reads back the new title and a 14-character date.
    EXPECT_EQ(Save_Replace(SAVE_QUICK_SLOT, 1), 1);
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(Saves().size(), 1u);
    char title[128] = {}, date[16] = {};
    EXPECT_EQ(Save_ReadHeader(Save_CurrentPath(), title, date, nullptr), 1);
    EXPECT_STREQ(title, "NEXT");
    EXPECT_EQ(std::strlen(date), 14u);
    EXPECT_EQ(SaveMenu_CountSaves(), 1);
}

// Neither a replace that cannot write nor an overwrite whose new file cannot
// be made touches the game already on disk.
TEST_F(SaveTest, AFailedReplaceOrOverwriteKeepsTheOldFileWhole)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    // The first save's bytes, path and the saved-games count are kept, so both failures below can
    // be checked against them.
    const std::vector<u8> old = SaveNew("KEEP");
    const std::string kept = Save_CurrentPath();
    const i32 count = SavedGamesCount;
    // With free space at 3999 KiB the replace must fail, leaving the old file byte for byte and
    // the count as it was.
    SysFile_FakeFreeSpace(3999 * 1024);
    Save_SetTitle(SAVE_QUICK_SLOT, "NEXT");
    EXPECT_EQ(Save_Replace(SAVE_QUICK_SLOT, 1), 0);
    SysFile_FakeFreeSpace(-1);
    EXPECT_EQ(ReadFile(kept), old);
    EXPECT_EQ(Saves().size(), 1u);
    EXPECT_EQ(SavedGamesCount, count);

    // The row's file rewritten in place: its temporary name is taken.
    const std::string name = fs::path(Host(kept)).filename().string();
    std::string temp = Host(kept);
    temp.replace(temp.size() - 4, 4, ".TMP");
    fs::create_directory(temp);
    SaveMenu_KeepFileName(5, name.c_str());
    Save_SetTitle(5, "OVER");
    EXPECT_EQ(Save_Replace(5, 0), 0);
    EXPECT_EQ(ReadFile(kept), old);
    EXPECT_EQ(SavedGamesCount, count);
}

// A saved game whose mission has gone, or whose mission's map is now of
// another size, cannot be loaded into it.
TEST_F(SaveTest, ASaveOfAMissingMissionOrOfAMapOfAnotherSizeIsRefused)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    const std::vector<u8> good = SaveNew("HERE");
    // The same good bytes are checked each time; only the files on disk change between the checks.
    auto refused = [&]() { return Save_CheckBytes(good.data(), static_cast<u32>(good.size()), nullptr) == 0; };
    ASSERT_FALSE(refused());
    const std::string sno = DataSet_HostPath(root, std::string(MissionDir) + "MIS09RED.sno");
    const std::string moved = sno + ".away";
    // With the mission file renamed away, the save is refused. Renamed back, it is accepted again.
    fs::rename(sno, moved);
    EXPECT_TRUE(refused()) << "no mission file";
    fs::rename(moved, sno);
    ASSERT_FALSE(refused());
    WorldDescription wider = TinyWorld();
    wider.width = 128;
    // Rewriting the map set 128 cells wide makes the same save refused.
    ASSERT_TRUE(WorldSet_WriteMapSet(root, MissionDir, "MIS09RED", wider, WorldSet_Build(wider)));
    EXPECT_TRUE(refused()) << "a map of 128 x 64 cells";
}

// A quick save at sea tells the player by the alert voice, which the
// effects volume does not silence.
TEST_F(SaveTest, ASaveAtSeaIsAnnouncedInTheAlertVoiceWithTheEffectsSilent)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    // The effects volume is 0 and the voice volume 200; both are restored at the end.
    const i32 effects = SfxVolume, voices = VoiceVolume;
    SfxVolume = 0;
    VoiceVolume = 200;
    Voice_ClearAll();
    SaveNew("HAIL");
    bool announced = false;
    // Scans the requested voice channels up to the last request, staying inside `VOICE_CHANNELS`.
    // One must be pending in bank `SoundBankN` with the alert sample at volume 200, the voice
    // volume, so the zero effects volume does not apply to it.
    for (i32 k = VOICE_FIRST_REQUEST; k <= Voice_LastRequest() && k < VOICE_CHANNELS; ++k) {
        const SoundChannel& c = VoiceChannels[k];
        announced |= c.state == CHANNEL_PENDING && c.bank == SoundBankN &&
                     c.sampleId == SndEvent_SampleId(8, 3, 0) && c.volume == 200u;
    }
    EXPECT_TRUE(announced);
    Voice_ClearAll();
    SfxVolume = effects;
    VoiceVolume = voices;
}

// A repair under way when the game is saved. Its worker's effect belongs to
// the program that saved: loaded, the repair shows its worker again, an
// effect that now holds the old handle outlives the repair's end, and the
// saves of one state are the same bytes whatever handle the worker got.
TEST_F(SaveTest, ARepairsWorkerComesBackAfterALoadAndTouchesNoOtherEffect)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    Session_Enter();
    DisplaySwitches.drawAndPace = 0;
    // Town 0's house is given level 0 and zero health, then its repair starts. `workLeft` must
    // exceed 10 so the repair is still running when the game is saved.
    BuildingRecord* house = &TownTable[0].buildings[BUILDING_HOUSE];
    house->level = 0;
    Building_UpdateStats(house);
    house->health = 0;
    Building_StartRepair(house);
    ASSERT_GT(house->workLeft, 10);
    // Three frames give the repair its worker effect, whose handle must be live before the save.
    for (i32 tick = 0; tick < 3; ++tick)
        Session_Frame();
    const i32 handle = house->workEffect;
    ASSERT_NE(Effect_Record(handle), nullptr);
    std::vector<u8> first = SaveNew("WORK");
    std::string name = fs::path(Host(Save_CurrentPath())).filename().string();
    Session_Leave();
    State_Change(STATE_EMPTY);
    LoadByName(name);
    ASSERT_EQ(MissionMapMissing, 0);
    // Effects of the loaded game take the handles up to the worker's old one.
    DisplayEntry* plane = nullptr;
    i32 capacity = 0;
    Layer_GetArray(CONSTRUCTION_PLANE, &plane, &capacity);
    i32 unrelated = -1;
    // Effects are made in the construction plane until one gets the worker's old handle, or until
    // the pool's size in tries is used up. The assert needs the old handle taken by an effect
    // unrelated to the repair.
    for (i32 k = 0; k < EFFECT_POOL_SIZE && unrelated != handle; ++k)
        unrelated = Effect_Create(plane, CONSTRUCTION_PLANE, nullptr, nullptr, 64, 64,
                                  Effect_WorkerAnim(EFFECT_WORKER_SAW), nullptr, 0, 0, 0, nullptr, 0);
    ASSERT_EQ(unrelated, handle);
    Session_Enter();
    // The house is looked up again after the load, and its worker must exist under a different
    // handle and show the soldier animation.
    house = &TownTable[0].buildings[BUILDING_HOUSE];
    const EffectRecord* worker = Effect_Record(house->workEffect);
    EXPECT_NE(worker, nullptr) << "no worker after the load";
    EXPECT_NE(house->workEffect, handle);
    EXPECT_TRUE(worker && worker->firstFrame == Effect_WorkerAnim(EFFECT_WORKER_SOLDIER))
        << "the house's repair shows its soldier";
    // The town chunk saved after the load must equal the first save's, even though the worker's
    // handle differs, so that handle does not reach the saved bytes.
    std::vector<u8> again;
    Save_BuildImage(&again);
    const Chunk saved = Find(ChunksOf(first), 0xA01);
    const Chunk resaved = Find(ChunksOf(again), 0xA01);
    ASSERT_EQ(saved.size, resaved.size);
    EXPECT_EQ(std::memcmp(first.data() + saved.dataAt, again.data() + resaved.dataAt, saved.size), 0);

    // Frames run until the repair ends (`state` 0), bounded by the work left plus 10. The
    // unrelated effect holding the old handle must survive the repair's end.
    for (i32 tick = 0; tick < house->workLeft + 10 && house->state != 0; ++tick)
        Session_Frame();
    EXPECT_EQ(house->state, 0);
    EXPECT_NE(Effect_Record(unrelated), nullptr) << "the repair's end killed another effect";
    DisplaySwitches.drawAndPace = 1;
    Session_Leave();
}

// An older save holds the saving program's own effect handle in each
// building's worker word: loaded, every one reads as none.
TEST_F(SaveTest, AnOlderSavesRawWorkerHandlesLoadAsNone)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    std::vector<u8> bytes = SaveNew("OLDER");
    // Where each building's handle lies in a saved town.
    TownRecord marked = {};
    for (i32 k = 0; k < BUILDING_KINDS; ++k)
        marked.buildings[k].workEffect = 0x5A5A5A50 + k;
    std::vector<u8> packed(TOWN_SAVED_BYTES);
    Town_PackRecord(&marked, packed.data());
    const Chunk towns = Find(ChunksOf(bytes), 0xA01);
    i32 written = 0;
    for (u32 at = 0; at + 4 <= TOWN_SAVED_BYTES; ++at) {
        i32 word = WordAt(packed, at);
        if ((word & ~3) != 0x5A5A5A50)
            continue;
        for (i32 t = 0; t < TOWN_SLOTS; ++t) {
            // The marked words become 3 to 6 in every town's record. The load must treat them as
            // the saving program's handles and read each one back as -1.
            i32 handle = 3 + (word & 3);   // handles of effects of the saving program
            std::memcpy(&bytes[towns.dataAt + t * TOWN_SAVED_BYTES + at], &handle, 4);
        }
        ++written;
    }
    ASSERT_EQ(written, BUILDING_KINDS);
    // The edited image is written under the name that is then loaded, directly into `SAVINGS`.
    const std::string path = root + "/SAVINGS/OLDER.SAV";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    State_Change(STATE_EMPTY);
    LoadByName("OLDER.SAV");
    ASSERT_EQ(MissionMapMissing, 0);
    for (i32 t = 0; t < TOWN_SLOTS; ++t)
        for (const BuildingRecord& b : TownTable[t].buildings)
            EXPECT_EQ(b.workEffect, -1) << "town " << t << " building " << b.kind;
}

// Each variable is set to its marker, then packed into a block pre-filled with 0xEE, so an
// unwritten offset would show 0xEE. The variables are zeroed, the block is unpacked, and each
// marker must come back. Original values are restored at the end.
TEST(GameSnapshotTest, EachPieceLiesAtItsOffsetAndComesBack)
{
    struct Row {
        i32* variable;
        u32 offset;
        i32 marker;
    } rows[] = {
        {&DifficultyLevel, 4, 2},
        {&ArmadaBoatReserve, 1560, 11},
        {&GameOverState.countdown, 1564, 12},
        {&GameOverState.objectivesFailed, 1576, 13},
        {&ObjTime, 15268, 14},
        {&ReputSettings.aggressionPerAct[0], 74408, 15},
        {&ReputSettings.chanceFor2Groups, 74432, 16},
        {&ReputSettings.warPoint, 74448, 17},
        {&ReputSettings.reputForgetTime, 74488, 18},
        {&MissionTownCount, 74492, 19},
        {&BoardingStartFlag, 74496, 1},
        {&BattleEngIdx, 75740, 21},
        {&IslandTable[1].y, 75752 + 27 + 4, 22},
        {&IslandCount, 83528, 23},
        {&MAXCTUREPAIRE[0], 83540, 24},
        {&MAXCTUTOWN[9], 83628, 25},
        {&TownProduction.period, 83648, 26},
        {&DashMode, 83936, 3},
        {&BoatFreeHead, 84644, 28},
        {&ReputSettings.maxPathfindersPerFrame, 84648, 29},
        {&ViewState.scrollX, 84652, 30},
        {&ViewState.scrollY, 84656, 31},
        {&SelectionGroups.clearBeforeRecall, 84740, 32},
    };
    std::vector<i32> kept;
    for (const Row& row : rows) {
        kept.push_back(*row.variable);
        *row.variable = row.marker;
    }
    // Selection masks are packed from 84660 as rows of two 4-byte words, so group 9's second mask
    // is at 84660+9*8+4.
    SelectionGroups.masks[9][1] = 0xABCD;
    std::vector<u8> block(GAME_SNAPSHOT_BYTES, 0xEE);
    GameSnapshot_Pack(block.data());
    for (const Row& row : rows) {
        i32 value;
        std::memcpy(&value, &block[row.offset], 4);
        EXPECT_EQ(value, row.marker) << row.offset;
        *row.variable = 0;
    }
    u32 mask;
    std::memcpy(&mask, &block[84660 + 9 * 8 + 4], 4);
    EXPECT_EQ(mask, 0xABCDu);
    // Packing leaves zero where the panel pictures lie, not the 0xEE fill. Overwriting the bytes
    // from `SNAP_PANEL_PICTURES` up to `SNAP_BATTLE_WORDS` must not stop the listed variables from
    // coming back.
    EXPECT_EQ(block[SNAP_PANEL_PICTURES], 0);   // the panel pictures are never written
    std::fill(block.begin() + SNAP_PANEL_PICTURES, block.begin() + SNAP_BATTLE_WORDS, 0x5A);
    GameSnapshot_Unpack(block.data());
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(*rows[i].variable, rows[i].marker) << rows[i].offset;
        *rows[i].variable = kept[i];
    }
    SelectionGroups.masks[9][1] = 0;
}

TEST(GameSnapshotTest, DashboardWordsLieInTheirRowsAndComeBack)
{
    // The six dashboard and partner records are copied first and restored at the end, since other
    // tests see these globals.
    const DashFrameStateRecord frame = DashFrameState;
    const DashTradeStateRecord trade = DashTrade;
    const DashRepeatStateRecord repeat = DashRepeat;
    const DashHoldStateRecord hold = DashHold;
    const DashMarketStateRecord market = DashMarket;
    const PartnerListRecord partners = PartnerList;
    // Distinct values for every word, so each offset below proves which field it holds.
    DashFrameState = {41, 42, 43, 44, 45, 46, 47, 48, 49, 50};
    for (i32 g = 0; g < 10; ++g) {
        DashTrade.boatSide[g] = 100 + g;
        DashTrade.townSide[g] = 200 + g;
    }
    DashTrade.subMode = 1;
    DashTrade.unitPrice = 301;
    DashTrade.pending = 305;
    DashRepeat.held = 61;
    DashHold.aboard[17].value = 62;
    DashMarket.spyPrice = 63;
    PartnerList.chosen = 64;
    PartnerList.count = 2;
    PartnerList.slots[0] = 7;
    PartnerList.slots[63] = 9;
    std::vector<u8> block(GAME_SNAPSHOT_BYTES, 0xEE);
    GameSnapshot_Pack(block.data());
    auto word = [&](u32 at) {
        i32 value;
        std::memcpy(&value, &block[at], 4);
        return value;
    };
    struct Row {
        u32 offset;
        i32 value;
    } rows[] = {
        {83940, 41},  {83960, 46},          // the previous mode, then five frame words
        {83964, 100}, {83964 + 36, 109},    // the first trade row: the boat's side
        {84012, 202}, {84016, 0},           // the town's side runs on; a hole
        {84020, 203}, {84044, 209},         // the second row ends the town's side
        {84048, 1},   {84052, 301}, {84064, 305}, {84068, 0}, {84072, 0},
        {84076, 61},                        // the auto-repeat opens the page records
        {84076 + 4 * (5 + 14 + 7 + 1) + 4 + 17 * 8 + 4, 62},
        {84356, 63},  {84360, 64},          // the market's spy price, the chosen partner
        {84364, 2},   {84368, 7},  {84368 + 63 * 4, 9},
    };
    for (const Row& row : rows)
        EXPECT_EQ(word(row.offset), row.value) << row.offset;
    // The fixed frames' button numbers name live widgets: not kept.
    DashFrameState = {};
    DashTrade = {};
    DashRepeat = {};
    DashHold = {};
    DashMarket = {};
    PartnerList = {};
    // After clearing and unpacking, the previous mode and tooltip button return but the top
    // frame's first button stays 0. Packing again must then give the block byte for byte.
    GameSnapshot_Unpack(block.data());
    EXPECT_EQ(DashFrameState.previousMode, 41);
    EXPECT_EQ(DashFrameState.tooltipButton, 46);
    EXPECT_EQ(DashFrameState.topFirstButton, 0);
    EXPECT_EQ(DashTrade.townSide[9], 209);
    EXPECT_EQ(DashTrade.pending, 305);
    EXPECT_EQ(DashHold.aboard[17].value, 62);
    EXPECT_EQ(PartnerList.chosen, 64);
    EXPECT_EQ(PartnerList.slots[63], 9);
    std::vector<u8> again(GAME_SNAPSHOT_BYTES, 0);
    GameSnapshot_Pack(again.data());
    EXPECT_EQ(again, block);

    // A partner count the list cannot hold reads as none.
    i32 bad = 65;
    // A partner count of 65 is larger than the list holds and unpacks as 0.
    std::memcpy(&block[84364], &bad, 4);
    GameSnapshot_Unpack(block.data());
    EXPECT_EQ(PartnerList.count, 0);

    DashFrameState = frame;
    DashTrade = trade;
    DashRepeat = repeat;
    DashHold = hold;
    DashMarket = market;
    PartnerList = partners;
}

// Fields the game could never have written, each alone in a file the game
// made: the load refuses the file with one report naming it and leaves the
// running game as it was; values at the edge of their range still load.
TEST_F(SaveTest, AbsurdFieldsAreRefusedWithOneReportAndNothingApplied)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    std::vector<u8> good = SaveNew("GOOD");
    std::vector<Chunk> list = ChunksOf(good);
    // The first boat's slot is the first word of chunk 0xB02, which the engagement and ball edits
    // use as their boat. `townAt` points at town 1 and `engagementAt` at engagement record 5.
    const i32 boat = WordAt(good, Find(list, 0xB02).dataAt);
    ASSERT_GE(boat, 0);
    const u32 boatAt = Find(list, 0xB01).dataAt + boat * BOAT_SAVED_RECORD_SIZE;
    const u32 townAt = Find(list, 0xA01).dataAt + TOWN_SAVED_BYTES;   // town 1
    const u32 snapshot = Find(list, 0x110).dataAt;
    const u32 engagementAt = Find(list, 0xD00).dataAt + 5 * EngagementSerialisedBytes;
    typedef void (*Edit)(std::vector<u8>* bytes, u32 at, i32 boat);
    struct Damage {
        const char* what;
        const char* field;   // null: an edge value that loads
        u32 at;
        Edit edit;
    };
    // Each edit unpacks the saved record, changes one field and packs it back, so every other
    // field stays as the game wrote it.
    static auto boatEdit = [](std::vector<u8>* bytes, u32 at, void (*edit)(BoatRecord*)) {
        BoatRecord b;
        Boattab_UnpackRecord(bytes->data() + at, &b);
        edit(&b);
        Boattab_PackRecord(&b, bytes->data() + at);
    };
    static auto townEdit = [](std::vector<u8>* bytes, u32 at, void (*edit)(TownRecord*)) {
        TownRecord t;
        Town_UnpackRecord(bytes->data() + at, &t);
        edit(&t);
        Town_PackRecord(&t, bytes->data() + at);
    };
    static auto word = [](std::vector<u8>* bytes, u32 at, i32 value) {
        std::memcpy(bytes->data() + at, &value, 4);
    };
    // One ball in flight, of the running game's first boat.
    static auto ball = [](std::vector<u8>* bytes, u32 at, i32 boat, u8 kind) {
        // The word in chunk 0x900 is set to 0, and the ball's record goes at the start of the next
        // chunk's data, 4 bytes of data plus 8 of header further on.
        word(bytes, at, 0);
        CannonballRecord r = {};
        r.x = r.y = 100;
        r.vx = 2;
        r.lifetime = 40;
        r.shooter = static_cast<u32>(boat);
        r.kind = kind;
        Canball_PackRecord(&r, bytes->data() + at + 4 + 8);   // past the table's tag and size
    };
    // An engagement of the running game's first boat against itself.
    static auto engagement = [](std::vector<u8>* bytes, u32 at, i32 boat, void (*edit)(BoardingEngagement*)) {
        // The engagement is written in its countdown, in automatic mode, with the first boat
        // leading side A and no lead on side B. Each case's edit then changes one part.
        BoardingEngagement e = {};
        e.state = ENGAGEMENT_COUNTDOWN;
        e.mode = BOARDING_AUTOMATIC;
        e.countdown = 7;
        e.description = {1, 1, 2, 1, 0, {boat}, {}, -1};
        e.leadA = boat;
        e.leadB = -1;
        edit(&e);
        AboEngage_PackRecord(&e, bytes->data() + at);
    };
    const Damage damages[] = {
        {"a boat far off the map", "boat position x", boatAt,
         [](std::vector<u8>* b, u32 at, i32) { boatEdit(b, at, [](BoatRecord* r) { r->position.x = -67108865.0f; }); }},
        {"a boat at NaN", "boat position y", boatAt,
         [](std::vector<u8>* b, u32 at, i32) { boatEdit(b, at, [](BoatRecord* r) { r->position.y = std::nanf(""); }); }},
        {"a boat heading 200", "boat heading", boatAt,
         [](std::vector<u8>* b, u32 at, i32) { boatEdit(b, at, [](BoatRecord* r) { r->heading = 200; }); }},
        {"a boat of armada 16", "boat armada", boatAt,
         [](std::vector<u8>* b, u32 at, i32) { boatEdit(b, at, [](BoatRecord* r) { r->armada = ARMADA_RECORDS; }); }},
        {"a town's x of 0x7FFFFFFF", "town x", townAt,
         [](std::vector<u8>* b, u32 at, i32) { townEdit(b, at, [](TownRecord* t) { t->x = 0x7FFFFFFF; }); }},
        {"a harbour 0x7FFFFFFF wide", "town harbour width", townAt,
         [](std::vector<u8>* b, u32 at, i32) { townEdit(b, at, [](TownRecord* t) { t->harbourW = 0x7FFFFFFF; }); }},
        {"a view scrolled to 0x7FFFFFFF", "view scroll x", snapshot + SNAP_SCROLL,
         [](std::vector<u8>* b, u32 at, i32) { word(b, at, 0x7FFFFFFF); }},
        {"an armada at x 0x7FFFFFFF", "armada x", snapshot + SNAP_ARMADAS + 33,
         [](std::vector<u8>* b, u32 at, i32) { word(b, at, 0x7FFFFFFF); }},
        {"a squadron to come of nation 0xFF", "armada nation", snapshot + SNAP_ARMADAS + 41,
         [](std::vector<u8>* b, u32 at, i32) {
             // The count word is set to 4 and the record's nation byte, 9 bytes before the count,
             // to 0xFF.
             word(b, at, 4);
             (*b)[at - 9] = 0xFF;   // the nation byte before x, y and the count
         }},
        {"a boat free list of none", "boat free list", snapshot + SNAP_PANEL_WORDS + 20,
         [](std::vector<u8>* b, u32 at, i32) { word(b, at, -1); }},
        {"an engagement of mode -1", "engagement mode", engagementAt,
         [](std::vector<u8>* b, u32 at, i32 s) { engagement(b, at, s, [](BoardingEngagement* e) { e->mode = -1; }); }},
        {"an engagement of 0x7FFFFFFF boats", "engagement side A count", engagementAt,
         [](std::vector<u8>* b, u32 at, i32 s) {
             engagement(b, at, s, [](BoardingEngagement* e) { e->description.countA = e->description.total = 0x7FFFFFFF; });
         }},
        {"one boat eleven times on a side", "engagement boats", engagementAt,
         [](std::vector<u8>* b, u32 at, i32 s) {
             engagement(b, at, s, [](BoardingEngagement* e) {
                 e->description.countA = e->description.total = 11;
                 for (i32 k = 1; k < 11; ++k)
                     e->description.boatsA[k] = e->description.boatsA[0];
             });
         }},
        {"a ball of no kind", "ball kind", Find(list, 0x900).dataAt,
         [](std::vector<u8>* b, u32 at, i32 s) { ball(b, at, s, BALL_KINDS); }},
        {"a wind past its strongest", "wind strength", Find(list, 0x800).dataAt,
         [](std::vector<u8>* b, u32 at, i32) { word(b, at, WIND_MAX_STRENGTH + 1); }},
        {"a ball of the last kind", nullptr, Find(list, 0x900).dataAt,
         [](std::vector<u8>* b, u32 at, i32 s) { ball(b, at, s, BALL_KINDS - 1); }},
        {"a wind at its strongest", nullptr, Find(list, 0x800).dataAt,
         [](std::vector<u8>* b, u32 at, i32) { word(b, at, WIND_MAX_STRENGTH); }},
        {"a boat at the map's last pixel, heading 15", nullptr, boatAt,
         [](std::vector<u8>* b, u32 at, i32) {
             boatEdit(b, at, [](BoatRecord* r) {
                 // The edge cases mirror the refusals: x at the last map pixel with heading 15
                 // passes where heading 200 is refused, the last ball kind passes where
                 // `BALL_KINDS` is refused, and `WIND_MAX_STRENGTH` passes where one more is
                 // refused.
                 r->position.x = static_cast<float>(MapPixelWidth - 1);
                 r->heading = 15;
             });
         }},
        {"a shot queued from a gun left of the hull", nullptr, Find(list, 0xB22).dataAt,
         [](std::vector<u8>* b, u32 at, i32 s) {
             // The queue word is set to 0 and the shot is copied into the following chunk's data,
             // past 0xB22's word and the next header.
             word(b, at, 0);
             ShotQueueEntry shot = {static_cast<u32>(s), 0, 255, -13, 7, 8, 2};
             std::memcpy(b->data() + at + 8 + 4, &shot, sizeof shot);   // past the queue's tag and size
         }},
        {"a live engagement of the first boat", nullptr, engagementAt,
         [](std::vector<u8>* b, u32 at, i32 s) { engagement(b, at, s, [](BoardingEngagement*) {}); }},
    };
    // The frame counter word, out of range and at its last legal value.
    const u32 frameAt = Find(list, 0x400).dataAt;

    // Boat and town tables, frame counter and scroll are copied before any load, so each refused
    // load can be shown to change none of them.
    std::vector<u8> boatsBefore(sizeof BoatTable), townsBefore(sizeof TownTable);
    std::memcpy(boatsBefore.data(), BoatTable, sizeof BoatTable);
    std::memcpy(townsBefore.data(), TownTable, sizeof TownTable);
    const i32 frameBefore = FrameCounter, scrollBefore = ViewState.scrollX;
    // Every case writes the damaged bytes to the same file, points menu row 4 at it and clears the
    // boxes, so the counts below cover one load only.
    auto load = [&](const std::vector<u8>& bytes) {
        std::string path = root + "/SAVINGS/DAMAGED.SAV";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        SaveMenu_KeepFileName(4, "DAMAGED.SAV");
        SysWin_ClearBoxes();
        return Save_Load(4);
    };
    // A refused load must print exactly one stderr line, starting with the program prefix and
    // naming the file and field. It must also set `Save_LastBadField` to that field, raise one box
    // naming the file, and leave the running game's tables, frame counter and scroll untouched.
    auto refusedAlone = [&](const std::vector<u8>& bytes, const char* field) {
        SCOPED_TRACE(field);
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(bytes), 0);
        // The box names the file; standard error says which field, once.
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("zizezedo: the saved game ", 0), 0u) << said;
        EXPECT_NE(said.find("DAMAGED.SAV is refused: " + std::string(field) + "\n"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        ASSERT_NE(Save_LastBadField(), nullptr);
        EXPECT_STREQ(Save_LastBadField(), field);
        ASSERT_EQ(TestKit_Boxes().size(), 1u);
        EXPECT_NE(TestKit_Boxes()[0].find("DAMAGED.SAV"), std::string::npos);
        EXPECT_EQ(std::memcmp(boatsBefore.data(), BoatTable, sizeof BoatTable), 0);
        EXPECT_EQ(std::memcmp(townsBefore.data(), TownTable, sizeof TownTable), 0);
        EXPECT_EQ(FrameCounter, frameBefore);
        EXPECT_EQ(ViewState.scrollX, scrollBefore);
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<u8> bytes = good;
        d.edit(&bytes, d.at, boat);
        // Edge values are only checked with `Save_CheckBytes`, not loaded, and must leave no bad
        // field behind.
        if (d.field) {
            refusedAlone(bytes, d.field);
        } else {
            EXPECT_EQ(Save_CheckBytes(bytes.data(), static_cast<u32>(bytes.size()), nullptr), 1);
            EXPECT_EQ(Save_LastBadField(), nullptr);
        }
    }
    std::vector<u8> bytes = good;
    // A frame counter of 0x7FFFFFFF is refused while `SAVE_COUNTER_LIMIT` - 1 passes, so the limit
    // itself is the first value refused.
    word(&bytes, frameAt, 0x7FFFFFFF);
    refusedAlone(bytes, "frame counter");
    word(&bytes, frameAt, SAVE_COUNTER_LIMIT - 1);
    EXPECT_EQ(Save_CheckBytes(bytes.data(), static_cast<u32>(bytes.size()), nullptr), 1);
}

// The game checks the image it writes: a field of its own out of range is
// told, by name, on standard error and in the box log, without a box, and
// the file is written all the same.
TEST_F(SaveTest, AWrittenGameItsOwnCheckRefusesIsReportedByFieldAndStillWritten)
{
    State_Change(STATE_MISSION);
    ASSERT_EQ(MissionMapMissing, 0);
    // A clean save runs first, and only then is the first boat given heading 200, the value the
    // load test refuses.
    SaveNew("CLEAN");
    BoatTable[BoatListHead[0]].heading = 200;
    const int boxes = SysWin_BoxCount();
    Save_SetTitle(SAVE_QUICK_SLOT, "CROOKED");
    testing::internal::CaptureStderr();
    const i32 written = Save_Write(SAVE_QUICK_SLOT, 1);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, 1);
    EXPECT_GT(ReadFile(Save_CurrentPath()).size(), 8u);
    EXPECT_EQ(SysWin_BoxCount(), boxes);
    // Exactly one report, naming the field, is raised and no box: the file is still written with
    // more than its 8 header bytes.
    ASSERT_EQ(SysWin_ReportCount(), 1);
    const std::string report = SysWin_ReportAt(0);
    EXPECT_NE(report.find("boat heading"), std::string::npos) << report;
    EXPECT_NE(errors.find("zizezedo: report: " + report + "\n"), std::string::npos) << errors;
    const std::string log = root + "/boxes.txt";
    // The report also goes to the box log, as its last line: a tab, the report text, a tab, then
    // "report".
    ASSERT_EQ(SysRun_WriteBoxLog(log.c_str()), 1);
    const std::vector<std::string> lines = TestKit_ReadLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\t" + report + "\treport");
}

namespace {

// Mission 1 of the generated data set, its end switched off.
class SaveMissionOneTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        // The base `SetUp` still writes mission 9's files, but `CurrentMission` 1 makes the next
        // mission start use mission 1.
        CurrentMission = 1;
    }
    void TearDown() override
    {
        // Drawing and the game-over switch are turned back on before the base teardown, since
        // tests here turn them off.
        DisplaySwitches.drawAndPace = 1;
        GameOverSwitch = 1;
        SaveTest::TearDown();
    }

    void StartSea()
    {
        State_Change(STATE_MISSION);
        ASSERT_EQ(MissionMapMissing, 0);
        // The game-over switch is set off after the mission starts and before the sea game is
        // entered.
        GameOverSwitch = 0;
        Session_Enter();
    }

    // Two boats of one nation grappling a boat of another: the engagement
    // in its countdown, and the second boat of side A.
    void OpenBoarding(i32* engagement, i32* second)
    {
        // Live boats grouped by nation, with index 0 left for boats of no nation. The first nation
        // from 1 with two boats gives side A, and the first boat of any other nation is boarded by
        // both.
        std::vector<i32> byNation[BOAT_NATIONS + 1];
        for (i32 s = 0; s < BOAT_SLOTS; ++s)
            if (const BoatRecord* boat = Boattab_Boat(s))
                byNation[boat->nation].push_back(s);
        i32 a = -1, b = -1, c = -1;
        for (i32 n = 1; n <= BOAT_NATIONS && a < 0; ++n)
            if (byNation[n].size() >= 2) {
                a = byNation[n][0];
                b = byNation[n][1];
            }
        ASSERT_GE(a, 0);
        for (i32 n = 1; n <= BOAT_NATIONS && c < 0; ++n)
            if (n != BoatTable[a].nation && !byNation[n].empty())
                c = byNation[n][0];
        ASSERT_GE(c, 0);
        AboEngage_BoatBoardsBoat(a, c);
        AboEngage_BoatBoardsBoat(b, c);
        *engagement = BoatTable[a].boatEngagement - 1;
        ASSERT_GE(*engagement, 0);
        ASSERT_EQ(EngagementTable[*engagement].state, ENGAGEMENT_COUNTDOWN);
        // Three boats take part, two on side A and one on side B.
        ASSERT_EQ(EngagementTable[*engagement].description.total, 3);
        *second = b;
    }

    bool Lists(i32 engagement, i32 slot)
    {
        const EngagementDescription& d = EngagementTable[engagement].description;
        // True if the slot appears in the used part of either side's list.
        return std::count(d.boatsA, d.boatsA + d.countA, slot) + std::count(d.boatsB, d.boatsB + d.countB, slot) > 0;
    }

    // Sunk as a ball sinks it.
    static void Sink(i32 slot)
    {
        // The hull is set to zero and the damage path runs as it does for a ball. Afterwards
        // `Boattab_Boat` must no longer return the slot.
        BoatTable[slot].hull = 0;
        Boat_AfterDamage(slot);
        ASSERT_EQ(Boattab_Boat(slot), nullptr);
    }

    // Saved, left and loaded again into the sea game.
    void SaveAndLoad(const char* title)
    {
        SaveNew(title);
        const std::string name = SavedName();
        Session_Leave();
        State_Change(STATE_EMPTY);
        LoadByName(name);
        // The game-over switch is set off again after the load; a refused load prints
        // `Save_LastRefusal`.
        ASSERT_EQ(MissionMapMissing, 0) << Save_LastRefusal();
        GameOverSwitch = 0;
    }
};

}  // namespace

// A boat sunk in an engagement's countdown leaves its free slot listed
// until the engagement's next update, which runs in a drawn frame: a save
// made before it is accepted, and the loaded game drops the slot at its
// first drawn frame, however long drawing was off before.
TEST_F(SaveMissionOneTest, ABoatSunkInABoardingsCountdownSavesAndIsDroppedAtTheNextDrawnFrame)
{
    // Run twice. With drawing on, the save follows the sinking at once; with drawing off, five
    // undrawn frames pass first and the slot must still be listed.
    for (const bool drawing : {true, false}) {
        SCOPED_TRACE(drawing ? "drawing on" : "drawing off");
        StartSea();
        i32 engagement = -1, sunk = -1;
        OpenBoarding(&engagement, &sunk);
        DisplaySwitches.drawAndPace = drawing ? 1 : 0;
        Sink(sunk);
        for (i32 tick = 0; tick < (drawing ? 0 : 5); ++tick)
            Session_Frame();
        ASSERT_TRUE(Lists(engagement, sunk));
        SaveAndLoad(drawing ? "DRAWN" : "UNDRAWN");
        // The loaded engagement is active and still lists the sunk slot, as saved.
        ASSERT_TRUE(AboEngage_IsActive(engagement));
        EXPECT_TRUE(Lists(engagement, sunk)) << "loaded as saved";
        Session_Enter();
        // With drawing off, five more frames after the load must still keep the slot.
        if (!drawing) {
            for (i32 tick = 0; tick < 5; ++tick)
                Session_Frame();
            EXPECT_TRUE(Lists(engagement, sunk)) << "kept while nothing is drawn";
        }
        DisplaySwitches.drawAndPace = 1;
        // One drawn frame drops the slot: the engagement stays active and its total falls from 3
        // to 2.
        Session_Frame();
        EXPECT_FALSE(Lists(engagement, sunk));
        EXPECT_TRUE(AboEngage_IsActive(engagement));
        EXPECT_EQ(EngagementTable[engagement].description.total, 2);
        Session_Leave();
        State_Change(STATE_EMPTY);
    }
}

// Values a player's own mission file may hold: the game plays them, saves
// them and loads its save again.
TEST_F(SaveTest, ValuesAMissionFileMayHoldAreSavedAndLoadedAgain)
{
    typedef std::vector<std::pair<std::string, std::string>> Keys;
    struct Case {
        const char* what;
        Keys mission;          // further [MISSION] keys
        IniDocument sections;  // further sections
        const char* objectives;
        // Pointer to a `ConfigPathSet` member. The case writes its content to the file that member
        // names, replacing the data set's file. That file stays for the cases after it, so those
        // three cases come last.
        char* ConfigPathSet::*file;   // a data file written instead of the data set's
        const char* content;
        Keys firstTown;        // further keys of the player's town
    };
    const Keys blueSails = {{"BOATS_SCENARI_NUMBER", "1"}};
    const Case cases[] = {
        {"an armada of a nation that is none", {},
         {{"ARMADA_00", {{"NAME", "GHOSTS"}, {"NATION", "NOWHERE"}, {"NUMBER", "2"}, {"BOATTYPE", "TN0,TN0"}}}},
         nullptr, nullptr, nullptr},
        {"an armada far off the map, with all the gold there is", {},
         {{"ARMADA_00", {{"NAME", "FAR"}, {"NATION", "BLUE"}, {"NUMBER", "1"}, {"POSX", "2147483647"},
                         {"POSY", "-2147483648"}, {"CTU_GOLD", "2147483647"}}}},
         nullptr, nullptr, nullptr},
        {"a road to a point far off the map and to a town that is none",
         {{"ROADS_NUMBER", "1"}, {"BOATS_SCENARI_NUMBER", "1"}},
         {{"ROAD_00", {{"POINTS", "2"}, {"POINT_0000", "PSET 99999 99999999999"}, {"POINT_0001", "TOWN 99999999999"}}},
          {"BOAT_SCENARIO_00", {{"ORDERS_NUMBER", "1"}, {"ORDER_00", "FOLLOW_ROAD"}, {"VALUE_000", "0"}}}},
         nullptr, nullptr, nullptr},
        {"a scenario's point off the map", blueSails,
         {{"BOAT_SCENARIO_00",
           {{"ORDERS_NUMBER", "1"}, {"ORDER_00", "GOTO_POINT"}, {"VALUE_000", "32767"}, {"VALUE_001", "-32768"}}}},
         nullptr, nullptr, nullptr},
        {"an objective's time of the largest number", {}, {},
         "[OBJ_00]\r\nPRTY=PRIMARY\r\nACTIVATION=ALWAYS_TRUE,-1,-1,-1\r\n"
         "REALIZATION=TIME_OUT,2147483647,-2147483648,-1\r\nREWARD=NO_REWARD,-1,-1,-1\r\n", nullptr, nullptr},
        // Last: the cases after these play with their files.
        {"game-play settings of the largest numbers", {}, {}, nullptr, &ConfigPathSet::gameplay,
         "[MANAGE]\r\nOBJ_TIME=2147483647\r\n"
         "[NATIONBLUE]\r\nGOLD_ON_NEW_BOAT=2147483647\r\nMULTIPLY_MEN=-2147483648\r\n"
         "ATTACK_FREQUENCY=2147483647\r\nBUILDINGS_HEALTH_MOD=1e30\r\nTACTICS_RATIO=nan\r\n"
         "[AGRESSIV]\r\nDECREASETIME=2147483647\r\nFORGETTIME=-2147483648\r\nWAR_POINT=2147483647\r\n"
         "AG_BOAT_SUNK=2147483647\r\n"
         "[REPUTATION]\r\nDECREASETIME=2147483647\r\nREP_BOAT_SUNK=-2147483648\r\n"
         "[BOARDING]\r\nMAX_NB_OF_PATHFINDERS_PER_FRAME=-5\r\nCHANCE_FOR_2_GROUPS=2147483647\r\n"},
        {"town settings of the largest numbers", {}, {}, nullptr, &ConfigPathSet::towns,
         "[HOUSE]\r\nMENNUMBER_fLEVEL=2147483647,2147483647,2147483647\r\n"
         "[MAXCTUTOWN]\r\nCTU_GOLD=2147483647\r\n"},
        // Every building of the player's town, its health multiplied past
        // what a save keeps.
        {"a health modifier of a billion for the nations that own towns", {}, {}, nullptr,
         &ConfigPathSet::gameplay,
         "[NATIONRED]\r\nBUILDINGS_HEALTH_MOD=1e9\r\n[NATIONWHITE]\r\nBUILDINGS_HEALTH_MOD=1e9\r\n",
         {{"DRYDOCK", "3"}, {"LIGHTHOUSE", "3"}, {"FORTRESS", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the fixture's own mission and adds its keys. `doc[1]` is
        // `TOWN_00`, the player's town, which gets `firstTown`'s keys.
        Keys mission = {{"TOWNS_NUMBER", "2"}, {"BOATS_NUMBER", "3"}};
        mission.insert(mission.end(), c.mission.begin(), c.mission.end());
        IniDocument doc = {{"MISSION", mission},
                           {"TOWN_00", {{"NATION", "PLAYER_NATION"}}},
                           {"TOWN_01", {{"NATION", "WHITE"}}},
                           Boat(0, "RED", 4, 40),
                           Boat(1, "BLUE", 30, 4),
                           Boat(2, "RED", 6, 44)};
        doc[1].entries.insert(doc[1].entries.end(), c.firstTown.begin(), c.firstTown.end());
        doc.insert(doc.end(), c.sections.begin(), c.sections.end());
        ASSERT_TRUE(IniWriter_Write(root, std::string(MissionDir) + "MIS09RED.sno", doc));
        // The objectives file is written every time, empty when the case has none, so no case
        // inherits an earlier case's objectives.
        TestKit_WriteFile(DataSet_HostPath(root, std::string(MissionDir) + "MIS09RED.pl"),
                          c.objectives ? c.objectives : "");
        if (c.file)
            TestKit_WriteFile(Host(ConfigPaths.*c.file), c.content);
        // `LoadSlot` goes back to -1 because the previous case's load left it at 3, and the
        // mission must start from the files, not from that save.
        LoadSlot = -1;
        State_Change(STATE_MISSION);
        ASSERT_EQ(MissionMapMissing, 0);
        // Forty undrawn frames let the game play the values. An armada from entry 0 is then
        // created before the save.
        Session_Enter();
        DisplaySwitches.drawAndPace = 0;
        for (i32 tick = 0; tick < 40; ++tick)
            Session_Frame();
        DisplaySwitches.drawAndPace = 1;
        ObjCond_CreateArmada(0);
        SaveNew("VALUES");
        const std::string name = SavedName();
        Session_Leave();
        State_Change(STATE_EMPTY);
        LoadByName(name);
        // The save must load again; a refusal prints its reason.
        EXPECT_EQ(MissionMapMissing, 0) << Save_LastRefusal();
        State_Change(STATE_EMPTY);
    }
}
