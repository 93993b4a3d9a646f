/*
 * Checks the terrain loaders through the WorldTest fixture: tile pages read from .BG files into
 * PageTable, sections and the water name read from an INI bank, map palettes placed in fixed slots
 * and animated, old-map tiles and explored bits set by a world load, and the minimap background
 * drawn at several map widths. Each test writes its data under the fixture's root with the tools
 * writers, calls a loader, then checks the globals, the recorded error codes and the message
 * boxes. TearDown closes any bank OpenBank left open before the base fixture cleans up, so no bank
 * carries into the next test.
 */
#include <gtest/gtest.h>

#include "tests/sea/worldfixture.h"
#include "tools/bgwriter.h"
#include "tools/iniwriter.h"
#include "tools/mapwriter.h"
#include "tools/palwriter.h"

// Adds helpers that write tile files and open a terrain bank; the bank stays open in the
// TerrainBankIni global until TearDown or an explicit Ini_Close.
class TerrainTest : public WorldTest {
protected:
    // count tiles, every byte of tile i being first + i.
    void WriteTiles(const std::string& name, int count, int first = 1)
    {
        // With first left at 1, three tiles are filled with 1, 2 and 3; with first 10 and 129
        // tiles the last tile holds 138.
        std::vector<BgTile> tiles(count);
        for (int i = 0; i < count; ++i)
            tiles[i].fill(static_cast<uint8_t>(first + i));
        DataSet_WriteFile(root, "DATA\\" + name + ".BG", BgWriter_Write(tiles));
    }
    void OpenBank(const IniDocument& bank)
    {
        IniWriter_Write(root, "DATA\\CRK\\TEST.INI", bank);
        // The bank's data path is copied into the TerrainBankFile global before Ini_Open reads the
        // bank into TerrainBankIni.
        std::snprintf(TerrainBankFile, sizeof TerrainBankFile, "%s", Path_InData("CRK\\TEST.INI"));
        Ini_Open(TerrainBankFile, &TerrainBankIni);
    }
    void TearDown() override
    {
        // A test may already have closed the bank itself, as the sections test does before
        // reopening, so only an open bank is closed here.
        if (TerrainBankIni.data)
            Ini_Close(&TerrainBankIni);
        TerrainBankFile[0] = 0;
        WorldTest::TearDown();
    }
};

TEST_F(TerrainTest, PagesKeepTheirFirstTileAndSectionsNeverSpill)
{
    // Each tile of T\A goes to page start + i, so after loading at 0, page 2 holds tile 2, whose
    // every byte is 3.
    WriteTiles("T\\A", 3);
    WriteTiles("T\\BIG", 129, 10);
    World_LoadPages("T\\A", 0);
    u8* first = PageTable[2];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[1023], 3);
    World_LoadPages("T\\A", 0);   // every page already set: the block is not kept
    EXPECT_EQ(PageTable[2], first);
    // Page 4 gets tile 2 of the file, so its bytes are 3 while page 2 keeps the block from the
    // first load.
    World_LoadPages("T\\A", 2);   // page 2 clashes, 3 and 4 come from the new file
    EXPECT_EQ(PageTable[2], first);
    EXPECT_EQ(PageTable[4][0], 3);
    // 129 tiles from page 128 fill pages 128 to 255; page 255 holds tile 127, whose bytes are 10 +
    // 127, and the 129th tile is dropped.
    World_LoadPages("T\\BIG", 128);
    EXPECT_EQ(PageTable[255][0], 10 + 127);
    EXPECT_EQ(PageTable[256], nullptr);
    // One code 17 for each of the two loads that met pages already set, then ERR_WORLD_DATA for
    // the tile that would pass page 255.
    EXPECT_EQ(Codes(), (std::vector<u32>{17, 17, ERR_WORLD_DATA}));
    // Freeing only starts 0 and 128 must still empty the whole table, including pages 3 and 4 from
    // the load at start 2.
    World_FreePages(0);
    World_FreePages(128);
    for (u8* page : PageTable)
        EXPECT_EQ(page, nullptr);
}

TEST_F(TerrainTest, SectionsLoadOnlyWhenNamedAndTakeTheirEnumPalette)
{
    WriteTiles("T\\A", 2);
    // SECTION00 is named DEFAULT and is skipped; SECTION02 and SECTION03 use a relative .. path
    // and a drive path; ENUM gives the palette numbers the sections name.
    OpenBank({
        {"WATER", {{"NAME", "seas\\blue"}}},
        {"SECTION00", {{"NAME", "DEFAULT"}, {"FILE", "T\\A"}, {"PALETTE", "P"}}},
        {"SECTION01", {{"NAME", "X"}, {"FILE", "T\\A"}, {"PALETTE", "P"}}},
        {"SECTION02", {{"NAME", "Y"}, {"FILE", "..\\T\\A"}, {"PALETTE", "Q"}}},
        {"SECTION03", {{"NAME", "Z"}, {"FILE", "C:T\\A"}, {"PALETTE", "R"}}},
        {"ENUM", {{"P", "3"}, {"Q", "15"}, {"R", "16"}}},
    });
    Terrain_LoadSections();
    EXPECT_STREQ(Terrain_GetWaterName(), "seas\\blue");
    EXPECT_EQ(TerrainSections[0].used, 0);
    // Section n's pages start at n × 128 here: section 1's second tile lands on page 129, while
    // section 2's refused path leaves page 256 empty.
    EXPECT_EQ(PageTable[0], nullptr);
    EXPECT_EQ(TerrainSections[1].used, 1);
    EXPECT_NE(PageTable[129], nullptr);
    EXPECT_EQ(Terrain_GetSectionPalette(1), 3);
    EXPECT_EQ(TerrainSections[2].used, 1);
    EXPECT_EQ(PageTable[256], nullptr);
    EXPECT_EQ(Terrain_GetSectionPalette(2), 15);
    EXPECT_EQ(Terrain_GetSectionPalette(3), 0);   // 16 would reach the land bit
    EXPECT_EQ(Terrain_GetSectionPalette(99), 0);
    // Two ERR_DATA_NAME for the .. and drive paths, then ERR_WORLD_DATA for palette 16.
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_DATA_NAME, ERR_DATA_NAME, ERR_WORLD_DATA}));
    Terrain_FreeSections();
    EXPECT_EQ(PageTable[128], nullptr);

    Ini_Close(&TerrainBankIni);
    // A water NAME of DEFAULT reads back as an empty name, the same word that keeps SECTION00
    // unloaded.
    OpenBank({{"WATER", {{"NAME", "DEFAULT"}}}});
    Terrain_LoadSections();
    EXPECT_STREQ(Terrain_GetWaterName(), "");
}

TEST_F(TerrainTest, MapPalettesTakeSlotsInFileOrder)
{
    // Each frame is flat, so entry 0 of a slot tells which frame it points at: 0x100 and 0x200 for
    // the two-frame file, 0x300 for the other.
    std::vector<Palette555> two(2), one(1);
    for (int i = 0; i < 256; ++i) {
        two[0][i] = 0x100, two[1][i] = 0x200, one[0][i] = 0x300;
    }
    DataSet_WriteFile(root, "DATA\\T\\P2.555", PalWriter_Write(two));
    DataSet_WriteFile(root, "DATA\\T\\P1.555", PalWriter_Write(one));
    std::string bank = DataSet_HostPath(root, "DATA/CRK/PAL.INI");
    // Slots follow the order of keys in the file, not their names, so Z takes slot 0 and A slot 1.
    IniWriter_Write(root, "DATA\\CRK\\PAL.INI", {{"PALETTES", {{"Z", "T\\P2"}, {"A", "T\\P1"}}}});
    Terrain_LoadMapPalettes(bank.c_str());
    EXPECT_EQ(MapPaletteCount, 2);
    EXPECT_EQ(MapPaletteTable[0].PalStart[0], 0x100);
    // Inc matches the 256 entries of one frame, and animating moves slot 0 from its first frame to
    // its second.
    EXPECT_EQ(MapPaletteTable[0].Inc, 256);
    EXPECT_EQ(MapPaletteTable[1].PalStart[0], 0x300);
    Terrain_AnimateMapPalettes();
    EXPECT_EQ(MapPaletteTable[0].PalStart[0], 0x200);

    IniSection many = {"PALETTES", {}};
    // Seventeen keys: sixteen slots fill, K1's rooted path is refused with ERR_DATA_NAME yet keeps
    // slot 1, and the seventeenth key gives ERR_WORLD_DATA.
    for (int k = 0; k < 17; ++k)
        many.entries.push_back({"K" + std::to_string(k), k == 1 ? "\\T\\P1" : "T\\P1"});
    IniWriter_Write(root, "DATA\\CRK\\PAL.INI", {many});
    Terrain_LoadMapPalettes(bank.c_str());
    EXPECT_EQ(MapPaletteCount, 16);
    EXPECT_EQ(MapPaletteTable[1].PalPtr, nullptr);   // refused, its slot kept
    EXPECT_NE(MapPaletteTable[15].PalPtr, nullptr);
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_DATA_NAME, ERR_WORLD_DATA}));

    // Without a PALETTES section nothing loads, and the slots filled by the previous load are all
    // cleared.
    IniWriter_Write(root, "DATA\\CRK\\PAL.INI", {{"OTHER", {{"A", "T\\P1"}}}});
    Terrain_LoadMapPalettes(bank.c_str());
    EXPECT_EQ(MapPaletteCount, 0);
    for (const T_PALETTE& palette : MapPaletteTable)
        EXPECT_EQ(palette.PalPtr, nullptr);
}

TEST_F(TerrainTest, OldMapTilesInLoadOrderAndTheExploredBitsFromTheSwitch)
{
    WorldDescription world = {128, 128, {}, {}, {}, {}};
    BuiltWorld built = WorldSet_Build(world);
    // With the old map switch on, Load clears these bits again (cell (5, 5) reads unexplored);
    // with it off they stay.
    for (u32& cell : built.cells)
        cell |= CELL_EXPLORED;
    built.oldCells[0] = 0 << 7 | 96;      // tile 96 reads as tile 5
    built.oldCells[1] = 1u << 7 | 3;      // coast tile 3 follows the 8 sea tiles
    built.oldCells[2] = 4u << 7 | 2;      // land tiles follow the 12 coast tiles
    built.oldCells[3] = 7u << 7 | 0;      // a section the bank does not load
    built.oldCells[128] = 4u << 7;        // a minimap pixel of plain land
    WriteWorld(world, built);
    ASSERT_EQ(Load(), 1);
    const u16* image = MiniMapState.image;   // the map's own minimap
    ASSERT_NE(image, nullptr);
    // 8 sea, 12 coast and 4 land tiles make 24, so coast tile 3 is 8 + 3 = 11 and land tile 2 is
    // 20 + 2 = 22.
    EXPECT_EQ(OldMapTileCount, 24);
    EXPECT_EQ(OldMapCells[0], 5);
    EXPECT_EQ(OldMapCells[1], 11);
    EXPECT_EQ(OldMapCells[2], 22);
    EXPECT_EQ(OldMapCells[3], 0);
    EXPECT_EQ(OldMapCells[4] & OLDMAP_FOG_BORDER, 0);
    EXPECT_EQ(image[0], OLDMAP_WATER_COLOUR);
    EXPECT_EQ(image[1], OLDMAP_LAND_COLOUR);   // the coast section is not water
    EXPECT_EQ(image[128], OLDMAP_PLAIN_LAND);
    EXPECT_EQ(CellAt(5, 5) & CELL_EXPLORED, 0u);
    ASSERT_NE(VisibilityMap, nullptr);
    ASSERT_NE(FowMaskSet, nullptr);
    // Masks take 1024 bytes each, so mask 1 starts at index 1024.
    EXPECT_EQ(FowMaskSet[0], 1);                              // mask 0 has no fog
    EXPECT_EQ(FowMaskSet[1024], 0);                           // mask 1: the top-left corner
    EXPECT_EQ(FowMaskSet[1024 + 31], 1);

    DisplaySwitches.oldMap = 0;
    ASSERT_EQ(Load(), 1);
    EXPECT_NE(CellAt(5, 5) & CELL_EXPLORED, 0u);
    EXPECT_EQ(BoxCount(), 0);
}

TEST_F(TerrainTest, OldBankWithMoreThan128TilesStopsThere)
{
    // BIG.CRK loads T\MANY twice; 100 tiles from section 0 put section 1's tile 27 at index 127,
    // the last of 128, and tile 28 at index 128, past the end.
    WriteTiles("T\\MANY", 100);
    IniWriter_Write(root, "DATA\\CRK\\BANKS.CRK", {{"BANK00", {{"FILE", "CARAIBE"}}},
                                                 {"BANK01", {{"FILE", "BIG"}}}});
    IniWriter_Write(root, "DATA\\CRK\\BIG.CRK", {{"SECTION00", {{"FILE", "T\\MANY"}}},
                                               {"SECTION01", {{"FILE", "T\\MANY"}}}});
    WorldDescription world = {32, 32, {}, {}, {}, {}};
    BuiltWorld built = WorldSet_Build(world);
    built.oldCells[0] = 1u << 7 | 27;   // the 128th tile
    built.oldCells[1] = 1u << 7 | 28;   // not kept
    WriteWorld(world, built);
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(OldMapTileCount, 128);
    EXPECT_EQ(OldMapCells[0], 127);
    EXPECT_EQ(OldMapCells[1], 0);
    // Tile 27 of T\MANY was filled with 28, so the kept last tile starts with 28.
    EXPECT_EQ(OldMapTiles[127 * 1024], 28);
    EXPECT_EQ(Codes(), std::vector<u32>{ERR_WORLD_DATA});
}

TEST_F(TerrainTest, MissingOldMapOrMasksShowOneBoxAndLeaveTheFogBlocks)
{
    WorldDescription world = {32, 32, {}, {}, {}, {}};
    WriteWorld(world, WorldSet_Build(world));
    // The old map file is removed, yet Load still succeeds with one box, zeroed old cells,
    // explored bits kept and no error code.
    std::string old = OldPath();
    std::remove(old.c_str());
    DisplaySwitches.oldMap = 0;
    ASSERT_EQ(Load(), 1);
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(TestKit_Boxes()[0], "Erreur Fichier|Pas trouv\xE9 " + old);
    ASSERT_NE(OldMapCells, nullptr);
    EXPECT_EQ(OldMapCells[31 * 32 + 31], 0);
    ASSERT_NE(VisibilityMap, nullptr);
    EXPECT_NE(CellAt(3, 3) & CELL_EXPLORED, 0u);
    EXPECT_TRUE(Codes().empty());

    // A saved game's visibility words are kept; a short mask file is missing.
    WriteWorld(world, WorldSet_Build(world));
    // Hiding the pointer from World_Free keeps the buffer alive; restoring it stands for a saved
    // game's visibility words, which Load must keep by pointer and content.
    u16* saved = VisibilityMap;
    VisibilityMap = nullptr;
    World_Free();
    VisibilityMap = saved;
    VisibilityMap[40] = 0x123;
    // 16383 bytes is one short of 16 × 1024, which the test expects to count as a missing mask
    // file.
    DataSet_WriteFile(root, "DATA\\Fow\\fow_msk.bg", Bytes(16383, 1));
    // Clearing the boxes from the first load lets the count below cover only this one.
    SysWin_ClearBoxes();
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(VisibilityMap, saved);
    EXPECT_EQ(VisibilityMap[40], 0x123);
    EXPECT_EQ(FowMaskSet, nullptr);
    // The 32-wide map also gets no minimap, with its own box.
    ASSERT_EQ(BoxCount(), 2);
    // The two boxes may come in either order, so their texts are joined and searched.
    std::string texts = TestKit_BoxText(0) + "|" + TestKit_BoxText(1);
    EXPECT_NE(texts.find(std::string("Pas trouv\xE9 ") + Path_InData("Fow\\fow_msk.bg")),
              std::string::npos);
    EXPECT_NE(texts.find("Taille de carte non conforme !"), std::string::npos);
}

TEST_F(TerrainTest, MiniMapBackgroundByWidth)
{
    // Section colours for the minimap; section 0 of the zeroed cells gives 0x1111.
    OldMapSectionColour[0] = 0x1111;
    OldMapSectionColour[1] = 0x2222;
    OldMapSectionColour[3] = 0x3333;
    struct Case { int width, height; };
    for (Case c : {Case{128, 600}, Case{256, 256}, Case{512, 300}}) {
        std::vector<u32> cells(c.width * c.height, 0);
        // Cells per minimap pixel side: 1, 2 and 4 for widths 128, 256 and 512.
        int block = c.width / 128;
        // Pixel (1, 0): its top-left cell section 1, all others section 3.
        for (int y = 0; y < block; ++y)
            for (int x = block; x < 2 * block; ++x)
                cells[y * c.width + x] = 3u << 7;
        cells[block] = 1u << 7;
        // The land cell sits on pixel (2, 1)'s top row, right column, which for widths 256 and 512
        // is not the cell sampled for colour.
        cells[block * c.width + 2 * block + block - 1] = 4u << 7;   // pixel (2, 1): plain land
        // The 64 extra words of 0xDEAD catch any write past the MINIMAP_SIZE × MINIMAP_SIZE image.
        std::vector<u16> image(MINIMAP_SIZE * MINIMAP_SIZE + 64, 0xDEAD);
        Terrain_DrawMiniMapBackground(cells.data(), c.width, c.height, image.data());
        u16 expected = block == 2 ? 0x3333 : 0x2222;   // bottom-right of 2 x 2, else top-left
        EXPECT_EQ(image[1], expected) << c.width;
        EXPECT_EQ(image[0], 0x1111) << c.width;
        EXPECT_EQ(image[MINIMAP_SIZE + 2], OLDMAP_PLAIN_LAND) << c.width;
        // Rows drawn are height / block up to MINIMAP_SIZE; for 512 × 300 that is 300 / 4 = 75.
        int rows = std::min<int>(MINIMAP_SIZE, c.height / block);
        EXPECT_EQ(image[(rows - 1) * MINIMAP_SIZE + 127], 0x1111) << c.width;
        if (rows < MINIMAP_SIZE) {
            EXPECT_EQ(image[rows * MINIMAP_SIZE], 0xDEAD) << c.width;
        }
        EXPECT_EQ(image[MINIMAP_SIZE * MINIMAP_SIZE], 0xDEAD) << c.width;
    }
    std::vector<u16> image(MINIMAP_SIZE * MINIMAP_SIZE, 0xDEAD);
    std::vector<u32> cells(200 * 40, 0);
    // A 200-wide map has no minimap, and the image is left untouched.
    Terrain_DrawMiniMapBackground(cells.data(), 200, 40, image.data());   // no minimap
    EXPECT_EQ(image[0], 0xDEAD);
}
