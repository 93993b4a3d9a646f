/*
 * Checks the TGA decoder on pictures built with TgaWriter_Write from a TgaPicture and an optional
 * TgaLayout. Files go either through Tga_Load after the fixture writes them to disk, or straight
 * to Tga_Decode from memory. Each result is compared on its code, its width, height and depth, and
 * its pixel bytes, which come back top row first and left to right. TgaTest::Load copies the
 * pixels out and frees the decoder's block, so each leak check covers the decoder alone.
 * File_LoadPicture, which passes the block on to its caller, is checked last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/tga.h"
#include "tests/engine/loaderfixture.h"
#include "tools/tgawriter.h"

class TgaTest : public LoaderTest {
protected:
    // Loads bytes written as a file; the pixels are copied out and freed.
    int Load(const Bytes& file, TgaImage* image, std::vector<u8>* pixels = nullptr)
    {
        std::string path = Write("picture.tga", file);
        int result = Tga_Load(path.c_str(), image);
        if (image->pixels) {
            // Bytes per pixel follow the reported depth: 3 at 24 bits, 2 at 15 (the depth given
            // for 16-bit files), and 1 for 8-bit indices. A 3 by 2 picture at 24 bits is 18 bytes.
            u32 bytes = image->width * image->height * (image->depth == 24 ? 3 : image->depth == 15 ? 2 : 1);
            if (pixels)
                pixels->assign(image->pixels, image->pixels + bytes);
            // Freed even when the caller wants no copy, so no test leaves the decoder's block
            // live.
            OurMem_Free(&image->pixels, ERR_MEM_FREE);
        }
        return result;
    }
};

// Only 8-bit pictures get a colour map, of three entries. The pixel bytes are taken as given.
static TgaPicture Picture(int width, int height, int bits, std::vector<u8> pixels)
{
    TgaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = bits;
    picture.pixels = std::move(pixels);
    if (bits == 8)
        picture.colourMap = {0x102030, 0x405060, 0x708090};
    return picture;
}

// Lays out each word low byte first, so 0x7C00 becomes 00 7C, the order the 16-bit pixels are
// written in.
static std::vector<u8> Words(std::initializer_list<u16> words)
{
    std::vector<u8> bytes;
    for (u16 word : words) {
        bytes.push_back(static_cast<u8>(word));
        bytes.push_back(static_cast<u8>(word >> 8));
    }
    return bytes;
}

TEST_F(TgaTest, BottomUpTrueColourComesBackTopDownInRedGreenBlue)
{
    std::vector<u8> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Bytes file = TgaWriter_Write(Picture(3, 2, 24, rgb), TGA_WRITE_TRUE_COLOUR);
    // As stored: the bottom row first, each pixel blue, green, red.
    EXPECT_EQ(std::vector<u8>(file.begin() + 18, file.begin() + 21), (std::vector<u8>{3, 2, 1}));
    TgaImage image;
    std::vector<u8> pixels;
    ASSERT_EQ(Load(file, &image, &pixels), TGA_OK);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.depth, 24u);
    // Decoding undoes both the row order and the byte order.
    EXPECT_EQ(pixels, rgb);
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(TgaTest, RunLengthPacketsRepeatCopyAndStopAtTheLastPixel)
{
    std::vector<u8> pixels = Words({0x7C00, 0x7C00, 0x7C00, 0x7C00, 0x1234, 0x0421});
    Bytes file = TgaWriter_Write(Picture(6, 1, 16, pixels), TGA_WRITE_RLE);
    // 0x83 has its high bit set: one pixel, 0x7C00, repeated 3 + 1 = 4 times. 0x01 starts a
    // literal run of 1 + 1 = 2 pixels copied as they stand.
    EXPECT_EQ(Bytes(file.begin() + 18, file.end()),
              (Bytes{0x83, 0x00, 0x7C, 0x01, 0x34, 0x12, 0x21, 0x04}));
    TgaImage image;
    std::vector<u8> decoded;
    ASSERT_EQ(Load(file, &image, &decoded), TGA_OK);
    // A 16-bit file is reported with depth 15.
    EXPECT_EQ(image.depth, 15u);
    EXPECT_EQ(decoded, pixels);

    // A repeat of 6 and a literal of 3 for a picture of 4 pixels: both cut.
    for (Bytes packets : {Bytes{0x85, 0x00, 0x7C}, Bytes{0x02, 1, 0, 2, 0, 3, 0, 0x82, 9, 9}}) {
        // Only the header of a 4-pixel picture is kept; the packets are replaced. 0x85 repeats one
        // pixel 6 times. In the second set, the literal run of 3 leaves room for just one pixel of
        // the following 3-pixel repeat of 0x0909. Both give back 8 bytes, that is 4 pixels.
        Bytes cut = TgaWriter_Write(Picture(4, 1, 16, Words({0, 0, 0, 0})), TGA_WRITE_RLE);
        cut.resize(18);
        cut.insert(cut.end(), packets.begin(), packets.end());
        ASSERT_EQ(Load(cut, &image, &decoded), TGA_OK);
        EXPECT_EQ(decoded.size(), 8u);
        if (packets[0] == 0x85) {
            EXPECT_EQ(decoded, Words({0x7C00, 0x7C00, 0x7C00, 0x7C00}));
        } else {
            EXPECT_EQ(decoded, Words({1, 2, 3, 0x0909}));
        }
    }
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(TgaTest, OrientationBitsAreUndone)
{
    // 3 x 2 index picture, rows top-down: 0 1 2 / 3 4 5.
    const std::vector<u8> topDown = {0, 1, 2, 3, 4, 5};
    struct Case {
        bool topDown, rightToLeft;
        int height;
    };
    // Every mix of top-down and mirrored rows, single-row pictures included, at 8 and at 16 bits,
    // must decode to the same top-down, left-to-right bytes.
    for (const Case& c : {Case{true, false, 2}, Case{false, false, 2}, Case{true, true, 2},
                          Case{false, true, 2}, Case{false, false, 1}, Case{false, true, 1}}) {
        TgaLayout layout;
        layout.topDown = c.topDown;
        layout.rightToLeft = c.rightToLeft;
        std::vector<u8> wanted(topDown.begin(), topDown.begin() + 3 * c.height);
        for (int bits : {8, 16}) {
            std::vector<u8> pixels = wanted;
            // The high byte 0x40 + v differs from the low byte v, so a swap inside a pixel would
            // show.
            if (bits == 16) {
                pixels.clear();
                for (u8 v : wanted)
                    pixels.insert(pixels.end(), {v, static_cast<u8>(0x40 + v)});
            }
            Bytes file = TgaWriter_Write(Picture(3, c.height, bits, pixels),
                                         bits == 8 ? TGA_WRITE_COLOUR_MAPPED : TGA_WRITE_TRUE_COLOUR,
                                         layout);
            TgaImage image;
            std::vector<u8> decoded;
            ASSERT_EQ(Load(file, &image, &decoded), TGA_OK);
            EXPECT_EQ(decoded, pixels) << "top-down " << c.topDown << " mirrored " << c.rightToLeft
                                       << " height " << c.height << " bits " << bits;
        }
    }
    // Bit 5 set and bit 4 clear: the bytes as stored.
    TgaLayout stored;
    stored.topDown = true;
    Bytes file = TgaWriter_Write(Picture(3, 2, 8, topDown), TGA_WRITE_COLOUR_MAPPED, stored);
    EXPECT_EQ(file[17], 0x20);
    EXPECT_EQ(Bytes(file.end() - 6, file.end()), Bytes(topDown.begin(), topDown.end()));
}

TEST_F(TgaTest, ColourMappedDataStartsAfterIdAndColourMap)
{
    TgaLayout layout;
    layout.topDown = true;
    layout.id = "harbour";
    Bytes file = TgaWriter_Write(Picture(2, 2, 8, {2, 0, 1, 2}), TGA_WRITE_COLOUR_MAPPED, layout);
    // 18 header bytes, a 7-byte id, 3 map entries of 3 bytes each and 4 indices make 38 bytes.
    // Reading the right indices shows that the id and the map were skipped.
    ASSERT_EQ(file.size(), 18u + 7 + 3 * 3 + 4);
    TgaImage image;
    std::vector<u8> pixels;
    ASSERT_EQ(Load(file, &image, &pixels), TGA_OK);
    EXPECT_EQ(image.depth, 8u);
    EXPECT_EQ(pixels, (std::vector<u8>{2, 0, 1, 2}));
}

TEST_F(TgaTest, RefusedTypesAndDepthsKeepTheHeaderSize)
{
    Bytes base = TgaWriter_Write(Picture(5, 4, 8, std::vector<u8>(20, 1)), TGA_WRITE_COLOUR_MAPPED);
    struct Case {
        const char* what;
        u8 type, bits, mapBits;
    };
    // Each case rewrites a valid 5 by 4 colour-mapped file: byte 2 is the image type, byte 16 the
    // pixel depth and byte 7 the map entry size. All are refused, yet width and height are still
    // read from the header.
    const Case cases[] = {
        {"grey-scale", 3, 8, 24},          {"32-bit true colour", 2, 32, 0},
        {"24-bit run length", 10, 24, 0},  {"16-bit colour map", 1, 8, 16},
        {"16-bit colour-mapped", 1, 16, 24},
    };
    for (const Case& c : cases) {
        Bytes file = base;
        file[2] = c.type;
        file[16] = c.bits;
        file[7] = c.mapBits;
        TgaImage image;
        EXPECT_EQ(Load(file, &image), TGA_UNSUPPORTED) << c.what;
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 5u);
        EXPECT_EQ(image.height, 4u);
    }
    TgaImage image;
    // A missing file gets its own code and leaves width and height at 0.
    EXPECT_EQ(Tga_Load((root + "/none.tga").c_str(), &image), TGA_CANNOT_OPEN);
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.height, 0u);
    EXPECT_TRUE(Codes().empty());   // the decoder reports nothing itself
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(TgaTest, TruncatedFilesDecodeWithZerosForWhatIsMissing)
{
    // Bytes 1 to 36 fill a 4 by 3 picture, so a misplaced byte would show.
    std::vector<u8> rgb(4 * 3 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<u8>(i + 1);
    std::vector<u8> words = Words({7, 7, 7, 7, 1, 2, 3, 4, 9, 9, 5, 6});
    const Bytes files[] = {
        TgaWriter_Write(Picture(4, 3, 24, rgb), TGA_WRITE_TRUE_COLOUR),
        TgaWriter_Write(Picture(4, 3, 16, words), TGA_WRITE_RLE),
        TgaWriter_Write(Picture(4, 3, 8, std::vector<u8>(12, 2)), TGA_WRITE_COLOUR_MAPPED),
    };
    // Every prefix of each file, from empty to whole, goes to Tga_Decode, and any block it returns
    // is freed.
    for (const Bytes& whole : files)
        for (size_t length = 0; length <= whole.size(); ++length) {
            TgaImage image;
            int result = Tga_Decode(whole.data(), static_cast<u32>(length), &image);
            EXPECT_EQ(result, length < 17 ? TGA_UNSUPPORTED : TGA_OK) << length;   // byte 16: depth
            if (image.pixels)
                OurMem_Free(&image.pixels, ERR_MEM_FREE);
        }
    // The last pixel of a 24-bit picture lacking its last two bytes.
    Bytes cut = files[0];
    cut.resize(cut.size() - 2);
    TgaImage image;
    ASSERT_EQ(Tga_Decode(cut.data(), static_cast<u32>(cut.size()), &image), TGA_OK);
    // Stored bottom-up, so the file's last pixel is the top row's last one;
    // of its blue, green, red only blue is left.
    EXPECT_EQ(image.pixels[9], 0);
    EXPECT_EQ(image.pixels[10], 0);
    EXPECT_EQ(image.pixels[11], rgb[11]);
    OurMem_Free(&image.pixels, ERR_MEM_FREE);
    EXPECT_EQ(LeakedBlocks(), 0);
}

TEST_F(TgaTest, HugeHeaderIsRefusedBeforeAnyAllocation)
{
    // Width and height, at bytes 12 to 15, are both set to 60000. Each type then gets the depth
    // its valid files use, so only the size can cause the refusal. The width is still reported as
    // read.
    Bytes file = TgaWriter_Write(Picture(1, 1, 24, {1, 2, 3}), TGA_WRITE_TRUE_COLOUR);
    file[12] = 0x60;   // 60000 = 0xEA60
    file[13] = 0xEA;
    file[14] = 0x60;
    file[15] = 0xEA;
    for (u8 type : {TGA_TRUE_COLOUR, TGA_RLE_TRUE_COLOUR, TGA_COLOUR_MAPPED}) {
        file[2] = type;
        file[16] = type == TGA_TRUE_COLOUR ? 24 : type == TGA_RLE_TRUE_COLOUR ? 16 : 8;
        file[7] = type == TGA_COLOUR_MAPPED ? 24 : 0;
        TgaImage image;
        EXPECT_EQ(Tga_Decode(file.data(), static_cast<u32>(file.size()), &image), TGA_NO_MEMORY);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 60000u);
        EXPECT_EQ(LeakedBlocks(), 0);
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(TgaTest, LoadPictureGivesTheBlockAndItsSize)
{
    std::string path = Write("p.tga", TgaWriter_Write(Picture(2, 3, 16, Words({1, 2, 3, 4, 5, 6})),
                                                      TGA_WRITE_TRUE_COLOUR));
    i32 width = 0, height = 0;
    // Returns the 16-bit pixel block and writes the size; the caller frees the block.
    u16* pixels = File_LoadPicture(path.c_str(), &width, &height);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(pixels[0], 1);
    EXPECT_EQ(pixels[5], 6);
    OurMem_Free(&pixels, ERR_MEM_FREE);
    Bytes refused = TgaWriter_Write(Picture(2, 3, 16, Words({1, 2, 3, 4, 5, 6})), TGA_WRITE_TRUE_COLOUR);
    // Type 3 is one of the refused types, so null comes back. Width and height are not reset
    // before this call, so their checks hold whether or not it writes them.
    refused[2] = 3;
    path = Write("q.tga", refused);
    EXPECT_EQ(File_LoadPicture(path.c_str(), &width, &height), nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(LeakedBlocks(), 0);
}
