/*
 * Checks how the battle loads its terrain grid, zones, way table, gangplanks and background from
 * the ABO.CRK section that its two sides select. Each test writes the files itself under
 * DATA\Abordage\Terrains and sets the sides and BattleSetup through Sides. It then calls
 * AboBattle_LoadTerrain or AboBattle_LoadBackground and reads the global grid, gangplank and
 * background tables. The folders with the _2 suffix are the ones the town cases read. Names
 * leading out of the data folder are refused by both loaders.
 */
#include <gtest/gtest.h>

#include <string>

#include "boarding/abobattle.h"
#include "engine/config.h"
#include "engine/ini.h"
#include "tests/boarding/battlefixture.h"
#include "tools/anmwriter.h"
#include "tools/iniwriter.h"
#include "tools/tgawriter.h"

// The terrain files and the background, on sides a test sets.
class BattleTerrainTest : public BattleGridTest {
protected:
    void SetUp() override
    {
        BattleGridTest::SetUp();
        // Paired with Config_Free in TearDown.
        ASSERT_EQ(Config_Init(), 1);
    }

    void TearDown() override
    {
        // Gangplanks and background are freed here because each test loads them several times; the
        // grid is freed by BattleGridTest.
        AboHex_FreeGangplanks();
        AboHex_FreeBackground();
        Ini_Close(&abo);
        Config_Free();
        BattleGridTest::TearDown();
    }

    void Sides(i32 localKind, i32 oppKind, i32 townFolder)
    {
        // Both sides and BattleSetup are zeroed so nothing left from a previous load in the same
        // test alters the section chosen; two boats with local category 1 against other category 2
        // read B2B1.
        SideLocal = {};
        SideOpp = {};
        SideLocal.kind = localKind;
        SideOpp.kind = oppKind;
        BattleSetup = {};
        BattleSetup.firstCategory = 1;
        BattleSetup.localCategory = 1;
        BattleSetup.otherCategory = 2;
        BattleSetup.townFolder = townFolder;
    }

    void OpenAbo(const IniDocument& doc)
    {
        ASSERT_TRUE(IniWriter_Write(root, "ABO.CRK", doc));
        Ini_Open(DataSet_HostPath(root, "ABO.CRK").c_str(), &abo);
    }

    void WriteTerrain(const std::string& folderSuffix, const std::string& name)
    {
        // All three files share the name and folder suffix, so one call writes a whole terrain;
        // the zone and way files are built for 3 zones, 0 to 2.
        Write("DATA\\Abordage\\Terrains\\Hex" + folderSuffix + "\\" + name + ".HEX",
              TerrainWriter_Hex(codes));
        Write("DATA\\Abordage\\Terrains\\Zones" + folderSuffix + "\\" + name + ".ZON",
              TerrainWriter_Zones(zones, 3));
        Write("DATA\\Abordage\\Terrains\\Way" + folderSuffix + "\\" + name + ".WAY",
              TerrainWriter_Way(zones, 3));
    }

    // A 16-bit picture of width x height in one colour, its rows from
    // keyFrom on the sea key.
    void Picture(const std::string& path, int width, int height, u16 colour, int keyFrom = 1 << 20)
    {
        TgaPicture p;
        p.width = width;
        p.height = height;
        p.bitsPerPixel = 16;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows at or past keyFrom take the sea key; the default 1 << 20 lies past any
                // height used, so by default no row is keyed.
                u16 c = y >= keyFrom ? u16{ABO_SEA_KEY} : colour;
                // Each pixel is stored low byte first.
                p.pixels.push_back(static_cast<uint8_t>(c));
                p.pixels.push_back(static_cast<uint8_t>(c >> 8));
            }
        Write("DATA\\Abordage\\Terrains\\" + path, TgaWriter_Write(p, TGA_WRITE_RLE));
    }

    IniHandle abo = {};
};

TEST_F(BattleTerrainTest, TheSectionsFilesLoadInTheirFolderWithTheirGangplanks)
{
    // First terrain, in the unsuffixed folders: rows 2 to 16 walkable, zone 1 up to column 40 and
    // zone 2 from 41.
    Fill(8, 2, 71, 16, 1);
    Zone(8, 2, 40, 16, 1);
    Zone(41, 2, 71, 16, 2);
    WriteTerrain("", "DECKS");
    // Second terrain, same names under _2: the upper band blocked and rows 20 to 30 walkable in
    // zone 2, so the walkable row tells which folder was read.
    Fill(8, 2, 71, 16, 0);
    Fill(8, 20, 71, 30, 1);
    Zone(8, 2, 71, 16, 0);
    Zone(8, 20, 71, 30, 2);
    WriteTerrain("_2", "DECKS");
    AnmPicture plank;
    plank.width = plank.height = 2;
    plank.index.assign(4, 1);
    plank.level.assign(4, ANM_PIXEL_FULL);
    AnmWriterFrame frame;
    ASSERT_TRUE(AnmWriter_Frame(plank, 1, 1, &frame));
    Write("DATA\\Abordage\\Terrains\\Planche.anm", AnmWriter_File({frame}));
    Write("DATA\\Abordage\\Palette\\Planche.555", Bytes(512, 7));
    // Of the five BOARD pairs only the first and fifth are complete and inside the world, so two
    // gangplanks are expected; a missing Y, an x of 1920 and a y of -1 are each refused.
    OpenAbo({{"B2B1", {{"MAP", "DECKS.HEX"}, {"ZONES", "DECKS.ZON"}, {"WAY", "DECKS.WAY"},
                       {"BOARDX1", "960"}, {"BOARDY1", "100"},
                       {"BOARDX2", "500"},                          // no BOARDY2
                       {"BOARDX3", "1920"}, {"BOARDY3", "100"},     // off the world
                       {"BOARDX4", "200"}, {"BOARDY4", "-1"},
                       {"BOARDX5", "1100"}, {"BOARDY5", "300"}}},
             {"V1B1", {{"MAP", "DECKS.HEX"}, {"ZONES", "DECKS.ZON"}, {"WAY", "DECKS.WAY"}}},
             {"P1B1", {{"MAP", "..\\..\\ZIZEZEDO.INI"}}}});
    Sides(SIDE_BOAT, SIDE_BOAT, 1);   // boats never use the town folders
    AboBattle_LoadTerrain(&abo);
    EXPECT_EQ(HexCells[Cell(20, 10)].walkable, 1);
    EXPECT_EQ(HexCells[Cell(20, 25)].walkable, 0);
    EXPECT_EQ(ZoneCount, 3);
    ASSERT_NE(WayTable, nullptr);
    ASSERT_EQ(GangplankCount, 2);
    // The first gangplank stands in zone 1 and the second in zone 2, and each zone records the
    // index of its gangplank.
    EXPECT_EQ(GangplankZones[0], 1);
    EXPECT_EQ(GangplankZones[1], 2);
    EXPECT_EQ(BattleZones[1].gangplank, 0);
    EXPECT_EQ(BattleZones[2].gangplank, 1);
    // Each gangplank adds a sprite to list 0, the first at the x of BOARDX1.
    EXPECT_EQ(AboLists[0]->usedCount, 2);
    EXPECT_EQ(AboLay_Sprite(0, 0)->x, 960);

    // A local town with townFolder 1 reads the same file names from the _2 folders, as the
    // walkable band moving to rows 20 to 30 shows; its section has no BOARD keys, and the earlier
    // gangplanks are gone.
    Sides(SIDE_TOWN, SIDE_BOAT, 1);
    AboBattle_LoadTerrain(&abo);
    EXPECT_EQ(HexCells[Cell(20, 10)].walkable, 0);
    EXPECT_EQ(HexCells[Cell(20, 25)].walkable, 1);
    EXPECT_EQ(GangplankCount, 0);
    EXPECT_TRUE(Codes().empty());

    // A name leaving the data folder is refused: the default, which is not
    // there, leaves every cell blocked.
    Sides(SIDE_BOAT, SIDE_LAIR, 0);
    // The walkable cell of the town load is blocked again, so nothing of the previous grid
    // survives a refused load; Codes() is no longer empty.
    AboBattle_LoadTerrain(&abo);
    EXPECT_EQ(HexCells[Cell(20, 25)].walkable, 0);
    EXPECT_FALSE(Codes().empty());
}

TEST_F(BattleTerrainTest, TheLowerPictureCoversTheUpperButWhereItIsSea)
{
    // Upper pictures of 1920 x 100 in both folders, told apart by colour, and a 1920 x 80 lower
    // picture keyed to sea from its row 20.
    Picture("BitMap\\UP.TGA", 1920, 100, 0x1111);
    Picture("BitMap_2\\UP.TGA", 1920, 100, 0x2222);
    Picture("BitMap\\LOW.TGA", 1920, 80, 0x3333, 20);   // sea from its row 20
    // Other category 2 gives the upper picture at Y_HAUT 40, local category 1 the lower at Y_BAS
    // 100.
    OpenAbo({{"CAT2", {{"Y_HAUT", "40"}, {"SPRITE", "UP.TGA"}}},
             {"CAT1", {{"Y_BAS", "100"}, {"SPRITE", "LOW.TGA"}}},
             {"VILLE", {{"Y_HAUT", "40"}, {"SPRITE", "UP.TGA"}}},
             {"REPAIRE PIRATE", {{"Y_HAUT", "40"}, {"SPRITE", "..\\UP.TGA"}}}});
    Sides(SIDE_BOAT, SIDE_BOAT, 1);
    AboBattle_LoadBackground(&abo);
    EXPECT_EQ(Draw_abo_y, 40);
    // The band runs from the upper top, 40, to the lower picture's bottom, 100 + 80 = 180: 140
    // rows, world rows 40 to 179.
    EXPECT_EQ(Draw_abo_h, 100 + 80 - 40);
    ASSERT_NE(BitMapBackground, nullptr);
    auto at = [](i32 worldRow, i32 x) {
        // Background rows start at Draw_abo_y and are ABO_WORLD_WIDTH pixels each.
        return BitMapBackground[static_cast<size_t>(worldRow - Draw_abo_y) * ABO_WORLD_WIDTH + x];
    };
    EXPECT_EQ(at(40, 5), 0x1111);
    EXPECT_EQ(at(100, 5), 0x3333);    // the lower picture from Y_BAS
    // Row 119, last column: the lower picture's row 19, its last unkeyed row, still covers the
    // full width.
    EXPECT_EQ(at(119, 1919), 0x3333);
    // Row 120 is the lower picture's row 20, its first keyed row; the upper picture covers rows 40
    // to 139, so it shows there.
    EXPECT_EQ(at(120, 5), 0x1111);    // its sea lets the upper show through
    // Row 179 lies below the upper picture and is keyed in the lower, so only the sea key remains.
    EXPECT_EQ(at(179, 5), ABO_SEA_KEY);

    // A town's upper picture comes from its own folder.
    Sides(SIDE_BOAT, SIDE_TOWN, 1);
    // VILLE names the same UP.TGA, found under BitMap_2 because townFolder is 1.
    AboBattle_LoadBackground(&abo);
    EXPECT_EQ(at(40, 5), 0x2222);

    // A refused name gives no upper picture; the lower one still shows.
    Sides(SIDE_BOAT, SIDE_LAIR, 0);
    AboBattle_LoadBackground(&abo);
    EXPECT_EQ(at(40, 5), ABO_SEA_KEY);
    EXPECT_EQ(at(100, 5), 0x3333);
}
