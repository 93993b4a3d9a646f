/*
 * Exercises the motif slots in MotifTable: 16-bit pictures are loaded from TGA files written into
 * the fixture's directory, or lent from memory. They are then drawn, tiled or centred into test
 * buffers whose guards show any write outside. TearDown frees every slot and zeroes the table and
 * colour key. Reports are read back through Codes, and leaks through LeakedBlocks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/motif.h"
#include "engine/ourmem.h"
#include "tests/engine/loaderfixture.h"
#include "tests/engine/testfont.h"
#include "tools/tgawriter.h"

// A motif whose pixels tell their place: 1 + row x width + column.
static std::vector<u16> NumberedMotif(int width, int height)
{
    std::vector<u16> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<u16>(1 + i);
    return pixels;
}

class MotifTest : public LoaderTest {
protected:
    void TearDown() override
    {
        // Every slot is freed, empty ones too, and then the table and colour key are zeroed, so
        // the next test starts from empty slots.
        for (i32 slot = 0; slot < MOTIF_SLOTS; ++slot)
            Motif_Free(slot);
        std::memset(MotifTable, 0, sizeof MotifTable);
        MotifColourKey = 0;
        LoaderTest::TearDown();
    }

    std::string WriteTga(const std::string& name, const std::vector<u16>& pixels, int width,
                         int height, int bits = 16)
    {
        TgaPicture picture;
        picture.width = width;
        picture.height = height;
        picture.bitsPerPixel = bits;
        // Each pixel is written low byte first. An 8-bit picture keeps only the low byte and gets
        // a 256-entry colour map.
        for (u16 p : pixels) {
            picture.pixels.push_back(static_cast<u8>(p));
            if (bits == 16)
                picture.pixels.push_back(static_cast<u8>(p >> 8));
        }
        if (bits == 8)
            picture.colourMap.assign(256, 0x102030);
        TgaLayout layout;
        // Top-down rows put pixel 1 at the picture's top-left, which the centring test reads back.
        layout.topDown = true;
        return Write(name, TgaWriter_Write(picture, bits == 8 ? TGA_WRITE_COLOUR_MAPPED : TGA_WRITE_TRUE_COLOUR, layout));
    }
};

// Every pixel of the buffer: the motif inside the tiled area (from its own
// top-left corner), zero elsewhere.
static void ExpectTiled(const TestBuffer& buffer, int x0, int y0, int w, int h)
{
    // Inside the area, the expected value repeats the 10 x 10 numbered motif from (x0, y0). At (x0
    // + 13, y0 + 4) it is 1 + 4 x 10 + 3 = 44.
    int wrong = 0;
    for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) {
            bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
            u16 expected = inside ? static_cast<u16>(1 + ((y - y0) % 10) * 10 + (x - x0) % 10) : 0;
            wrong += buffer.At(x, y) != expected;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(buffer.GuardUntouched());
}

TEST_F(MotifTest, TilingTenByTenOverTwentyFiveByFifteen)
{
    std::vector<u16> motif = NumberedMotif(10, 10);
    Motif_LoadExisting(7, 0, motif.data(), 10, 10);
    {
        TestBuffer buffer(40, 20);
        // Twenty-five columns take two whole copies and half of a third; fifteen rows take one and
        // a half.
        Motif_Tile(7, buffer.data(), 3, 2, 25, 15, 40);
        ExpectTiled(buffer, 3, 2, 25, 15);
    }
    {
        // The same through a fill value, and clipped where it leaves the buffer.
        TestBuffer buffer(40, 20);
        // FILL_MOTIF combined with slot 7 as the fill value tiles that motif. The 25 x 15 box at
        // (30, 12) is cut to 10 x 8 by the 40 x 20 buffer.
        Draw_FillRect(buffer.data(), 30, 12, 25, 15, static_cast<i32>(FILL_MOTIF | 7), 40);
        ExpectTiled(buffer, 30, 12, 10, 8);
    }
}

TEST_F(MotifTest, KeyedMotifsKeepTheKeyOfTheirLoad)
{
    std::vector<u16> motif = {0x7C1F, 1, 2, 0x7C1F};
    // The key in force at load time decides which pixels are skipped; changing it afterwards does
    // not reach this slot.
    MotifColourKey = 0x7C1F;
    Motif_LoadExisting(4, MOTIF_KEYED, motif.data(), 2, 2);
    MotifColourKey = 1;
    TestBuffer buffer(4, 2);
    std::fill(buffer.pixels.begin(), buffer.pixels.begin() + 8, 9);
    // Drawn at column 1 of a 4-wide buffer, the keyed corners keep the 9 beneath them, and pixels
    // 1 and 2 land at (2, 0) and (1, 1).
    Motif_Draw(4, buffer.data(), 1, 0, 4);
    EXPECT_EQ((std::vector<u16>(buffer.pixels.begin(), buffer.pixels.begin() + 8)),
              (std::vector<u16>{9, 9, 1, 9, 9, 2, 9, 9}));
}

TEST_F(MotifTest, CentringALargerMotifStartsLeftOfAndAboveTheBox)
{
    std::vector<u16> motif = NumberedMotif(10, 10);
    std::string path = WriteTga("motif.tga", motif, 10, 10);
    Motif_Load(3, MOTIF_SOURCE_FILE, path.c_str());
    ASSERT_NE(Motif_GetPixels(3), nullptr);
    EXPECT_EQ(Motif_GetWidth(3), 10);
    EXPECT_EQ(std::string(Motif_GetName(3)), path);
    TestBuffer buffer(40, 20);
    // Box 5 x 3 at (5, 5): x = 5 + floor(-5 / 2), y = 5 + floor(-7 / 2).
    Motif_DrawCentred(3, buffer.data(), 5, 5, 5, 3, 40);
    EXPECT_EQ(buffer.At(2, 1), 1);
    // Pixel 100, the motif's bottom-right, lands 9 to the right of and 9 below pixel 1.
    EXPECT_EQ(buffer.At(11, 10), 100);
    EXPECT_EQ(buffer.At(1, 1), 0);
    EXPECT_EQ(buffer.At(2, 0), 0);
    // Only pictures loaded here are centred.
    Motif_LoadExisting(5, 0, motif.data(), 10, 10);
    TestBuffer other(40, 20);
    Motif_DrawCentred(5, other.data(), 5, 5, 5, 3, 40);
    EXPECT_EQ(other.Runs(5, 1) + other.Runs(1, 1), "");
    Motif_Free(3);
    EXPECT_EQ(Motif_GetPixels(3), nullptr);
    // Motif_Free returned the loaded block.
    EXPECT_EQ(LeakedBlocks(), 0);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MotifTest, Slot255IsRefusedWithItsBoxAndNoSlotChanges)
{
    std::vector<u8> before(reinterpret_cast<u8*>(MotifTable),
                           reinterpret_cast<u8*>(MotifTable) + sizeof MotifTable);
    u16 pixel = 5;
    Motif_Load(255, 0, "anything.tga");
    Motif_LoadExisting(300, 0, &pixel, 1, 1);
    // Each refused slot, 255 and 300, shows the same box title and text.
    EXPECT_EQ(TestKit_Boxes(), (std::vector<std::string>{"Erreur!|TABLEAU DE MOTIFS TROP PETIT!\n",
                                                         "Erreur!|TABLEAU DE MOTIFS TROP PETIT!\n"}));
    EXPECT_EQ(std::memcmp(before.data(), MotifTable, sizeof MotifTable), 0);
}

TEST_F(MotifTest, SlotsWithoutAPictureDrawNothingAndNamesAreCut)
{
    TestBuffer buffer(16, 16);
    Motif_Draw(9, buffer.data(), 0, 0, 16);
    Motif_Tile(9, buffer.data(), 0, 0, 16, 16, 16);
    Draw_FillRect(buffer.data(), 0, 0, 16, 16, static_cast<i32>(FILL_MOTIF | 254), 16);
    // A picture that is missing, or not of 16-bit pixels, leaves the slot without one.
    Motif_Load(10, 0, DataSet_HostPath(root, "missing.tga").c_str());
    Motif_Load(11, 0, WriteTga("indexed.tga", {1, 2, 3, 4}, 2, 2, 8).c_str());
    EXPECT_EQ(Motif_GetPixels(10), nullptr);
    EXPECT_EQ(Motif_GetPixels(11), nullptr);
    // The 8-bit picture is refused with ERR_PICTURE_NOT_16BIT, the last report raised.
    EXPECT_EQ(Codes().back(), ERR_PICTURE_NOT_16BIT);
    Motif_Draw(11, buffer.data(), 0, 0, 16);
    EXPECT_EQ(buffer.Runs(0, 0), "0-15");
    EXPECT_EQ(LeakedBlocks(), 0);

    std::string longName(300, 'n');
    Motif_Load(12, 7, longName.c_str());   // a source that loads nothing
    // Names longer than 255 characters are cut to their first 255.
    EXPECT_EQ(std::string(Motif_GetName(12)), longName.substr(0, 255));
    u16 pixels[6] = {};
    Motif_LoadExisting(13, MOTIF_KEYED, pixels, 3, 2);
    char expected[64];
    // A lent picture is named by its pointer, width and height, formatted as "%p %i %i".
    std::snprintf(expected, sizeof expected, "%p %i %i", static_cast<void*>(pixels), 3, 2);
    EXPECT_EQ(std::string(Motif_GetName(13)), expected);
    // Lending adds MOTIF_SOURCE_EXISTING to the flags passed.
    EXPECT_EQ(MotifTable[13].flags, MOTIF_KEYED | MOTIF_SOURCE_EXISTING);
    EXPECT_EQ(Motif_GetHeight(13), 2);
}

// A load that brings no picture leaves none behind from the slot's last
// load; only source 2, whose picture a text cannot give, is reported.
TEST_F(MotifTest, ALoadWithoutAPictureClearsTheSlotsOldOne)
{
    std::vector<u16> motif = NumberedMotif(4, 4);
    std::string path = WriteTga("old.tga", motif, 4, 4);
    struct Case {
        const char* what;
        bool fromFile;   // the old picture: loaded here, or lent
        u32 source;
        std::vector<u32> codes;
    };
    const Case cases[] = {
        {"a lent picture, then source 2 through text", false, MOTIF_SOURCE_EXISTING,
         {ERR_MOTIF_PICTURE_FROM_TEXT}},
        {"a loaded picture, then source 2 through text", true, MOTIF_SOURCE_EXISTING,
         {ERR_MOTIF_PICTURE_FROM_TEXT}},
        {"a lent picture, then a source that loads nothing", false, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes from the previous case are cleared, so Codes shows only this case's reports.
        SysWin_ClearBoxes();
        if (c.fromFile)
            Motif_Load(6, MOTIF_SOURCE_FILE, path.c_str());
        else
            Motif_LoadExisting(6, 0, motif.data(), 4, 4);
        ASSERT_NE(Motif_GetPixels(6), nullptr);
        // The text has the shape of a lent picture's name, yet no pixels come from it: the name is
        // kept and the slot's old picture is gone.
        Motif_Load(6, c.source, "0x1234 4 4");
        EXPECT_EQ(std::string(Motif_GetName(6)), "0x1234 4 4");
        EXPECT_EQ(Motif_GetPixels(6), nullptr);
        EXPECT_EQ(Motif_GetWidth(6), 0);
        EXPECT_EQ(Motif_GetHeight(6), 0);
        TestBuffer buffer(8, 8);
        Motif_Draw(6, buffer.data(), 0, 0, 8);
        Motif_Tile(6, buffer.data(), 0, 0, 8, 8, 8);
        EXPECT_EQ(buffer.Runs(0, 0) + buffer.Runs(3, 0), "0-70-7");
        EXPECT_EQ(Codes(), c.codes);
        // An old picture loaded from file is freed by the reload, so no block is left over.
        EXPECT_EQ(LeakedBlocks(), 0);
    }
}
