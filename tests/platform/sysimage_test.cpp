/*
 * Builds .cur and .ico files byte by byte and checks four things: that the platform decodes them
 * to RGBA, loads them as cursor and icon handles from game-style paths, returns the same handle
 * for the same file in any case, and rejects every cut or bad field. FileBuilder appends
 * little-endian values. Start writes the 6-byte directory, one 16-byte entry and the 40-byte
 * bitmap header; the makers add palette, pixels and masks; Finish patches the entry's byte size
 * last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"

namespace fs = std::filesystem;

namespace {

struct FileBuilder {
    std::vector<u8> bytes;
    void Byte(u32 v) { bytes.push_back(static_cast<u8>(v)); }
    // Words and longs go out low byte first; Byte keeps only the low 8 bits.
    void Word(u32 v) { Byte(v & 0xFF); Byte(v >> 8); }
    void Long(u32 v) { Word(v & 0xFFFF); Word(v >> 16); }
};

// Directory, one entry and the bitmap header; pixels follow.
FileBuilder Start(u32 type, u32 width, u32 height, u32 hotOrPlanes, u32 hotOrBits, u32 bits)
{
    FileBuilder f;
    f.Word(0);
    f.Word(type);
    f.Word(1);
    f.Byte(width);
    f.Byte(height);
    // The colour count is 2 for the 1-bit palette and 0 otherwise.
    f.Byte(bits == 1 ? 2 : 0);
    f.Byte(0);
    // For a cursor (type 2) these two words are the hot spot; for an icon they are the planes and
    // the bit count.
    f.Word(hotOrPlanes);
    f.Word(hotOrBits);
    f.Long(0);    // byte size, patched below
    f.Long(22);   // offset
    f.Long(40);
    f.Long(width);
    // The stored height is doubled because the colour image and the AND mask are stacked.
    f.Long(height * 2);
    f.Word(1);
    f.Word(bits);
    f.Long(0);
    f.Long(0);
    f.Long(0);
    f.Long(0);
    f.Long(bits == 1 ? 2 : 0);
    f.Long(0);
    return f;
}

// The size is everything after the 22-byte directory and entry, written little-endian into bytes
// 14-17: 40 + 8 + 128 + 128 = 304 for the cursor.
void Finish(FileBuilder* f)
{
    u32 size = static_cast<u32>(f->bytes.size() - 22);
    for (int i = 0; i < 4; ++i)
        f->bytes[14 + i] = static_cast<u8>(size >> (8 * i));
}

// 32 x 32, hot spot (5, 7): top-left white, its right neighbour black,
// everything else transparent.
std::vector<u8> MonochromeCursor()
{
    FileBuilder f = Start(2, 32, 32, 5, 7, 1);
    f.Long(0x00000000);   // black
    f.Long(0x00FFFFFF);   // white
    for (int row = 0; row < 32; ++row)   // XOR, bottom-up
        f.Long(row == 31 ? 0x80 : 0);    // first byte's top bit: x = 0
    for (int row = 0; row < 32; ++row)   // AND
        f.Long(row == 31 ? 0xFFFFFF3Fu : 0xFFFFFFFFu);
    Finish(&f);
    return f.bytes;
}

// 16 x 16 with alpha: top-left opaque (R 0x30, G 0x20, B 0x10), bottom-right
// half transparent (1, 2, 3), the rest clear.
std::vector<u8> TrueColourIcon()
{
    FileBuilder f = Start(1, 16, 16, 1, 32, 32);
    for (int row = 0; row < 16; ++row) {
        int y = 15 - row;
        for (int x = 0; x < 16; ++x) {
            if (x == 0 && y == 0)
                f.Long(0xFF302010u);
            else if (x == 15 && y == 15)
                f.Long(0x80010203u);
            else
                f.Long(0);
        }
    }
    // A 16-pixel AND row is 2 bytes padded to 4; all of it is zero, so alpha alone decides.
    for (int row = 0; row < 16; ++row)
        f.Long(0);
    Finish(&f);
    return f.bytes;
}

std::string Rgba(const SysImage* image, int x, int y)
{
    const u8* p = &image->rgba[(y * image->width + x) * 4];
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", p[0], p[1], p[2], p[3]);
    return text;
}

class ImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
        dir = fs::path(ZZ_TEST_OUT) / "platform" / "images";
        fs::create_directories(dir);
    }
    void TearDown() override { SysRun_StopHeadless(); }
    // Returns the directory, not the file, so callers append a game-style name in any case.
    std::string Write(const char* name, const std::vector<u8>& bytes)
    {
        std::ofstream((dir / name).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return dir.string();
    }
    fs::path dir;
};

// Decodes a copy of exactly size bytes, so any read past it is caught.
int DecodePrefix(const std::vector<u8>& bytes, size_t size)
{
    std::unique_ptr<u8[]> copy(new u8[size]);
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(size), copy.get());
    SysImage image;
    return SysImage_Decode(copy.get(), size, &image);
}

}  // namespace

TEST_F(ImageTest, MonochromeCursorRoundTrips)
{
    std::string base = Write("Arrow.Cur", MonochromeCursor());
    SysCursor cursor = SysWin_LoadCursorFile((base + "\\ARROW.CUR").c_str());
    ASSERT_NE(cursor, 0);
    i32 width = 0, height = 0, hotX = 0, hotY = 0;
    ASSERT_TRUE(SysWin_ImageInfo(cursor, &width, &height, &hotX, &hotY));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(hotX, 5);
    EXPECT_EQ(hotY, 7);
    const SysImage* image = SysImage_Find(cursor);
    EXPECT_EQ(Rgba(image, 0, 0), "255,255,255,255");
    EXPECT_EQ(Rgba(image, 1, 0), "0,0,0,255");
    EXPECT_EQ(Rgba(image, 2, 0), "0,0,0,0");
    EXPECT_EQ(Rgba(image, 0, 31), "0,0,0,0");

    SysWin_SetCursor(cursor);
    EXPECT_EQ(SysWin_CurrentCursor(), cursor);

    // Every re-activation loads the arrow again: the same file, any case,
    // gives back the same handle instead of a new image.
    EXPECT_EQ(SysWin_LoadCursorFile((base + "\\arrow.cur").c_str()), cursor);
    EXPECT_EQ(SysWin_LoadCursorFile((base + "\\ARROW.CUR").c_str()), cursor);
    EXPECT_EQ(SysImage_Find(cursor + 1), nullptr);
}

TEST_F(ImageTest, TrueColourIconRoundTripsAndAMissingIconFallsBack)
{
    std::string base = Write("game.ico", TrueColourIcon());
    SysIcon icon = SysWin_LoadIconFile((base + "\\GAME.ICO").c_str());
    ASSERT_NE(icon, 0);
    i32 width = 0, height = 0, hotX = 0, hotY = 0;
    ASSERT_TRUE(SysWin_ImageInfo(icon, &width, &height, &hotX, &hotY));
    EXPECT_EQ(width, 16);
    // The entry's words here are planes 1 and bit count 32, not a hot spot; the reported hotX is
    // 8, half the width.
    EXPECT_EQ(hotX, 8);
    const SysImage* image = SysImage_Find(icon);
    EXPECT_EQ(Rgba(image, 0, 0), "48,32,16,255");
    EXPECT_EQ(Rgba(image, 15, 15), "1,2,3,128");
    EXPECT_EQ(Rgba(image, 1, 0), "0,0,0,0");

    EXPECT_EQ(SysWin_LoadIconFile((base + "\\MISSING.ICO").c_str()), 0);
    SysWindowClass windowClass = {};
    windowClass.procedure = SysWin_DefaultProc;
    windowClass.name = "W";
    windowClass.icon = 0;
    ASSERT_TRUE(SysWin_RegisterClass(&windowClass));
    SysWindow window = SysWin_Create("W", "W", 0);
    EXPECT_EQ(SysWin_WindowIcon(window), SysWin_DefaultIcon());
    EXPECT_NE(SysWin_DefaultIcon(), 0);
}

TEST_F(ImageTest, EveryTruncationAndBadFieldGivesZero)
{
    for (const std::vector<u8>& bytes : {MonochromeCursor(), TrueColourIcon()}) {
        ASSERT_EQ(DecodePrefix(bytes, bytes.size()), 1);
        for (size_t size = 0; size < bytes.size(); ++size)
            ASSERT_EQ(DecodePrefix(bytes, size), 0) << size;
    }
    struct Patch {
        size_t at;
        u8 value;
    };
    const Patch patches[] = {
        {0, 1},      // reserved
        {2, 3},      // type
        {4, 0},      // count
        {5, 9},      // count past the file
        {21, 0x7F},  // offset past the file
        {22, 12},    // header size
        {26, 0},     // width 0
        {30, 65},    // height not doubled evenly
        {36, 8},     // bit count
        {38, 1},     // compression
        {54, 9},     // colours used
    };
    // Patches are offsets into the cursor. The header starts at 22, so width is at 26, height at
    // 30, bit count at 36, compression at 38 and colours used at 54.
    std::vector<u8> good = MonochromeCursor();
    for (const Patch& patch : patches) {
        std::vector<u8> bad = good;
        bad[patch.at] = patch.value;
        EXPECT_EQ(DecodePrefix(bad, bad.size()), 0) << patch.at;
    }
    // A file one byte short also gives no handle when loaded by path.
    std::string base = Write("cut.cur", std::vector<u8>(good.begin(), good.end() - 1));
    EXPECT_EQ(SysWin_LoadCursorFile((base + "/cut.cur").c_str()), 0);
}
