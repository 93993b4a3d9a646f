/*
 * Checks the palette slots. A .555 file of 256-colour palettes is loaded into PaletteTable, or
 * into MapPaletteTable for slot numbers with bit 7 set. Each slot holds the block, a start that
 * Pal_Animate steps by Inc colours, and an end. Palettes writes distinct, numbered colours, and
 * each test checks Codes and LeakedBlocks after freeing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/config.h"
#include "engine/file.h"
#include "engine/pal.h"
#include "tests/engine/loaderfixture.h"
#include "tools/palwriter.h"
#include "tools/pictureset.h"
#include "tests/support/testkit.h"

class PalTest : public LoaderTest {
protected:
    void TearDown() override
    {
        // Both tables are freed directly, since a failing test can leave blocks that its own
        // Pal_Free never reached.
        for (T_PALETTE& palette : PaletteTable)
            if (palette.PalPtr)
                OurMem_Free(&palette.PalPtr, ERR_MEM_FREE);
        for (T_PALETTE& palette : MapPaletteTable)
            if (palette.PalPtr)
                OurMem_Free(&palette.PalPtr, ERR_MEM_FREE);
        LoaderTest::TearDown();
    }

    // Writes bytes as name.555 and returns the path without the extension.
    std::string WritePalette(const std::string& name, const Bytes& bytes)
    {
        // The loaders are given this path without its extension, and Pal_Load still finds the .555
        // file.
        Write(name + ".555", bytes);
        return DataSet_HostPath(root, name);
    }
};

// count palettes; colour i of palette p is p x 256 + i + 1.
static Bytes Palettes(int count)
{
    std::vector<Palette555> palettes(count);
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < 256; ++i)
            palettes[p][i] = static_cast<u16>(p * 256 + i + 1);
    return PalWriter_Write(palettes);
}

static ptrdiff_t StartOffsetBytes(const T_PALETTE& palette)
{
    // PalStart and PalPtr point to 16-bit colours, so the difference is doubled to give bytes.
    return (palette.PalStart - palette.PalPtr) * 2;
}

TEST_F(PalTest, StepsCycleThroughWholePalettesOnly)
{
    struct Case {
        u32 bytes;
        u16 inc;
        std::vector<ptrdiff_t> starts;   // PalStart after 0, 1, 2, 3 steps
    };
    // 512 bytes are one palette, so Inc is 0. 1536 bytes hold three palettes, stepped 0, 512, 1024
    // and back to 0, and 1600 bytes also hold three whole ones and wrap the same way. 513 and 1000
    // bytes get Inc 256 yet never leave the first palette, because the next one is short.
    const Case cases[] = {
        {512, 0, {0, 0, 0, 0}},
        {513, 256, {0, 0, 0, 0}},
        {1536, 256, {0, 512, 1024, 0}},
        {1000, 256, {0, 0, 0, 0}},   // the second palette lacks colours: never started
        {1600, 256, {0, 512, 1024, 0}},
    };
    for (const Case& c : cases) {
        Bytes bytes = Palettes(4);
        bytes.resize(c.bytes);
        Pal_Load(3, WritePalette("p" + std::to_string(c.bytes), bytes).c_str());
        const T_PALETTE& palette = PaletteTable[3];
        ASSERT_NE(palette.PalPtr, nullptr);
        EXPECT_EQ(palette.Inc, c.inc) << c.bytes;
        // PalEnd marks the file's size rounded down to whole colours, so 513 bytes end at 512.
        EXPECT_EQ((palette.PalEnd - palette.PalPtr) * 2, c.bytes & ~1u) << c.bytes;
        for (ptrdiff_t start : c.starts) {
            EXPECT_EQ(StartOffsetBytes(palette), start) << c.bytes;
            Pal_Animate(3);
        }
        Pal_Free(3);
        // Nothing is left pointing into the freed block, and stepping leaves the slot alone.
        Pal_Animate(3);
        EXPECT_EQ(PaletteTable[3].PalPtr, nullptr);
        EXPECT_EQ(PaletteTable[3].PalStart, nullptr);
        EXPECT_EQ(PaletteTable[3].PalEnd, nullptr);
        EXPECT_EQ(PaletteTable[3].Inc, 0);
    }
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(PalTest, ShortFilesArePaddedToAWholePalette)
{
    Bytes bytes = Palettes(1);
    bytes.resize(100);
    Pal_Load(4, WritePalette("short", bytes).c_str());
    const T_PALETTE& palette = PaletteTable[4];
    ASSERT_NE(palette.PalPtr, nullptr);
    // 100 bytes are 50 colours, so PalEnd stands at 50 and the slot does not animate.
    EXPECT_EQ(palette.PalEnd - palette.PalPtr, 50);
    EXPECT_EQ(palette.Inc, 0);
    // Colour 49 of palette 0 is 49 + 1.
    EXPECT_EQ(palette.PalStart[49], 50);
    EXPECT_EQ(palette.PalStart[255], 0);   // inside the block: sanitizers would see otherwise
    // The brightened copy of slot 4 keeps its 50 colours and its zero tail.
    Pal_MakeBrighter(8, 4);
    EXPECT_EQ(PaletteTable[8].PalEnd - PaletteTable[8].PalPtr, 50);
    EXPECT_EQ(PaletteTable[8].PalStart[255], 0);
}

TEST_F(PalTest, BrighteningMultipliesChannelsAndClearsTheTopBit)
{
    struct Case {
        u16 colour, brighter;
    };
    // Each channel is raised and held at 31: 3 becomes 5, 18 becomes 30, and 20 reaches 31. 0x8000
    // loses its top bit and becomes 0.
    for (const Case& c : {Case{0x7FFF, 0x7FFF}, Case{0x1508, 0x21AD}, Case{0x8000, 0},
                          Case{0x0001, 0x0001}, Case{0x0C63, 0x14A5}, Case{0x4A52, 0x7BDE}, Case{0x5294, 0x7FFF}})
        EXPECT_EQ(Pal_BrighterColour(c.colour), c.brighter) << std::hex << c.colour;

    // The copy runs from the palette in use to the end, and does not animate.
    Pal_Load(6, WritePalette("boats", Palettes(2)).c_str());
    // One step moves the start to the second palette, whose first colour is 257.
    Pal_Animate(6);
    Pal_MakeBrighter(8, 6);
    const T_PALETTE& bright = PaletteTable[8];
    ASSERT_NE(bright.PalPtr, nullptr);
    EXPECT_EQ(bright.Inc, 0);
    EXPECT_EQ(bright.PalEnd - bright.PalStart, 256);
    // The first copied colour is the brightened 257, colour 0 of palette 1.
    EXPECT_EQ(bright.PalStart[0], Pal_BrighterColour(257));
}

TEST_F(PalTest, SlotsWithBitSevenAreMapPalettes)
{
    std::string path = WritePalette("map", Palettes(1));
    // Slot 130 has bit 7 set, so it lands in MapPaletteTable[2] and PaletteTable[2] stays empty.
    Pal_Load(130, path.c_str());
    EXPECT_NE(MapPaletteTable[2].PalPtr, nullptr);
    EXPECT_EQ(PaletteTable[2].PalPtr, nullptr);
    EXPECT_EQ(MapPaletteTable[2].PalStart[0], 1);
    Pal_Free(130);
    EXPECT_EQ(MapPaletteTable[2].PalPtr, nullptr);
    // Slot 144 is map slot 16 and slot 29 is ordinary slot 29; Pal_Slot finds neither.
    EXPECT_EQ(Pal_Slot(144), nullptr);
    EXPECT_EQ(Pal_Slot(29), nullptr);
    Pal_Load(144, path.c_str());   // names no slot: nothing happens

    Pal_Load(5, (root + "/absent").c_str());
    EXPECT_EQ(PaletteTable[5].PalPtr, nullptr);
    EXPECT_EQ(PaletteTable[5].PalStart, nullptr);
    Pal_Free(5);
    // The missing file reports ERR_FILE_OPEN, and freeing its empty slot reports ERR_MEM_FREE.
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_FILE_OPEN, ERR_MEM_FREE}));
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(PalTest, RecordsReadExactlyTheirPath)
{
    std::string path = Write("marker.pal", Palettes(1));
    // The path is given with its .pal extension and read as it stands; its last colour is 256.
    T_PALETTE* record = Pal_LoadRecord(path.c_str());
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->PalPtr, nullptr);
    EXPECT_EQ(record->PalStart[255], 256);
    Pal_FreeRecord(&record);
    EXPECT_EQ(record, nullptr);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(PalTest, GeneratedFixedPalettesLoadAndFreeInFull)
{
    ASSERT_TRUE(PictureSet_Generate(root));
    ASSERT_EQ(Config_Init(), 1);
    i32 live = OurMem_LiveBlocks();
    Pal_LoadAll();
    EXPECT_TRUE(Codes().empty());
    for (i32 slot = 0; slot < PALETTE_SLOTS; ++slot) {
        // These five slots get no file from the generated set, and slots 16 and 19 step by whole
        // palettes.
        bool empty = slot == 2 || slot == 5 || slot == 12 || slot == 23 || slot == 28;
        EXPECT_EQ(PaletteTable[slot].PalPtr == nullptr, empty) << slot;
        if (!empty) {
            EXPECT_NE(PaletteTable[slot].PalStart[0], 0) << slot;
            EXPECT_EQ(PaletteTable[slot].Inc, slot == 19 || slot == 16 ? 256 : 0) << slot;
        }
    }
    // Each slot holds the colours the generator wrote into the file of that
    // slot's name; every file has its own, so a slot given another file shows.
    struct SlotFile {
        i32 slot;
        const char* name;
    };
    const SlotFile files[] = {
        {0, "Fow\\Vc_mer0"},     {1, "Cursors\\curseurs"}, {3, "sink"},
        {4, "Bar_Pal"},          {6, "Bateaux\\allskiff"}, {7, "Bateaux\\allsails"},
        {10, "wake"},            {11, "Expl1"},             {13, "Edifices\\Batim"},
        {14, "BarGame1"},        {15, "selectgp"},          {16, "Cursors\\select"},
        {17, "Alerts\\Alertes"}, {18, "tonn"},              {19, "ani_mer"},
        {20, "Nuage1"},          {21, "Ani_Ter\\Mouil"},    {22, "Glou"},
        {24, "Bateaux\\coq_nb"}, {25, "Bateaux\\voil_nb"},  {26, "Board\\intf"},
        {27, "new_wake"},
    };
    auto written = [&](const char* name) {
        std::string bytes =
            TestKit_ReadFile(DataSet_HostPath(root, std::string("DATA\\") + name + ".555"));
        std::vector<u16> colours(bytes.size() / 2);
        std::memcpy(colours.data(), bytes.data(), colours.size() * 2);
        return colours;
    };
    auto held = [](i32 slot) {
        const T_PALETTE& palette = PaletteTable[slot];
        return std::vector<u16>(palette.PalPtr, palette.PalEnd);
    };
    for (const SlotFile& file : files) {
        std::vector<u16> colours = written(file.name);
        EXPECT_EQ(held(file.slot), colours) << file.slot << " " << file.name;
        // Slots 6 and 7 have brightened copies in slots 8 and 9.
        if (file.slot == 6 || file.slot == 7) {
            for (u16& colour : colours)
                colour = Pal_BrighterColour(colour);
            EXPECT_EQ(held(file.slot + 2), colours) << "the brightened copy of " << file.name;
        }
    }
    std::set<u16> firstColours;
    for (const SlotFile& file : files)
        firstColours.insert(PaletteTable[file.slot].PalStart[0]);
    // All the first colours differ, so no two slots were given the same file.
    EXPECT_EQ(firstColours.size(), std::size(files));
    u16 first = PaletteTable[19].PalStart[0];
    Pal_Animate(19);
    // Slot 19 animates, so one step shows a different first colour.
    EXPECT_NE(PaletteTable[19].PalStart[0], first);
    Pal_FreeAll();
    // Pal_FreeAll returns every block that Pal_LoadAll took.
    EXPECT_EQ(OurMem_LiveBlocks(), live);
    EXPECT_TRUE(Codes().empty());
    Config_Free();
}
