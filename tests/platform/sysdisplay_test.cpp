/*
 * Drives the headless display through the calls a game makes: create, exclusive mode, an 800 x 600
 * 16-bit mode and a primary surface, then lock, draw through the pitch and unlock. Tests check
 * both the 555 and 565 layouts in the PNG the display writes, read back with stb_image. They also
 * cover the error codes with no primary, injected faults, lost surfaces, and the frame log that
 * counts presents when drawing is grouped into frames. TearDown stops the headless run after each
 * test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/sysdisplay.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

// A failed ASSERT here returns only from this helper; the calling test carries on.
void StartWithFormat(int pixelFormat)
{
    SysRunOptions options;
    options.pixelFormat = pixelFormat;
    ASSERT_TRUE(SysRun_StartHeadless(options));
    ASSERT_EQ(SysDisplay_Create(), SYS_DD_OK);
    ASSERT_EQ(SysDisplay_SetExclusive(1), SYS_DD_OK);
    ASSERT_EQ(SysDisplay_SetMode(800, 600, 16), SYS_DD_OK);
    ASSERT_EQ(SysDisplay_CreatePrimary(), SYS_DD_OK);
}

// The offset is y * pitch + x * 2, so rows must be stepped by pitch, not width; memcpy stores the
// u16 without an aligned access.
void PutPixel(const SysSurfaceLock& lock, int x, int y, u16 value)
{
    std::memcpy(lock.pixels + y * lock.pitch + x * 2, &value, 2);
}

class DisplayTest : public testing::Test {
protected:
    void TearDown() override { SysRun_StopHeadless(); }
};

}  // namespace

// Pure red, pure green, white and one mid-level red, in each layout, must
// come out of the PNG as 8-bit values by bit replication.
TEST_F(DisplayTest, BothLayoutsLockWithTheirMaskAndWideRowsAndWriteExactPng)
{
    struct Case {
        int format;
        u32 redMask;
        u16 red, green, white, midRed;
    };
    // Red fills bits 10-14 in 555 and bits 11-15 in 565; midRed puts 16 in the five-bit red field
    // of each layout.
    const Case cases[] = {
        {555, 0x7C00, 0x7C00, 0x03E0, 0x7FFF, 0x10 << 10},
        {565, 0xF800, 0xF800, 0x07E0, 0xFFFF, 0x10 << 11},
    };
    fs::path dir = fs::path(ZZ_TEST_OUT) / "platform" / "display";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        StartWithFormat(c.format);
        SysSurfaceLock lock = {};
        ASSERT_EQ(SysDisplay_Lock(&lock), SYS_DD_OK);
        // 1664 bytes a row is 64 more than 800 x 2, so code that steps rows by width * 2 would
        // drift.
        EXPECT_EQ(lock.pitch, 1664);
        EXPECT_EQ(lock.redMask, c.redMask);
        PutPixel(lock, 0, 0, c.red);
        PutPixel(lock, 1, 0, c.green);
        PutPixel(lock, 799, 599, c.white);
        PutPixel(lock, 0, 1, c.midRed);
        EXPECT_EQ(SysDisplay_Unlock(), SYS_DD_OK);

        std::string png = (dir / ("screen" + std::to_string(c.format) + ".png")).string();
        ASSERT_TRUE(SysDisplay_WritePng(png.c_str()));
        int width = 0, height = 0, channels = 0;
        unsigned char* rgb = stbi_load(png.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(rgb, nullptr);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
        auto at = [&](int x, int y) {
            const unsigned char* p = rgb + (y * 800 + x) * 3;
            return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
        };
        EXPECT_EQ(at(0, 0), "255,0,0") << c.format;
        EXPECT_EQ(at(1, 0), "0,255,0") << c.format;
        EXPECT_EQ(at(799, 599), "255,255,255") << c.format;
        // Red 16 is 10000 in five bits; appending its top three bits gives 10000100, which is 132.
        EXPECT_EQ(at(0, 1), "132,0,0") << c.format;
        // A pixel never written comes back black.
        EXPECT_EQ(at(2, 0), "0,0,0") << c.format;
        stbi_image_free(rgb);
    }
}

TEST_F(DisplayTest, LockWithoutPrimaryFailsWithoutTouchingTheRecord)
{
    ASSERT_TRUE(SysRun_StartHeadless(SysRunOptions()));
    EXPECT_EQ(SysDisplay_ScreenPixels(nullptr, nullptr), nullptr);
    SysSurfaceLock lock;
    // Filling with 0xAB lets the memcmp below see any byte the failed lock writes.
    std::memset(&lock, 0xAB, sizeof lock);
    SysSurfaceLock untouched = lock;
    EXPECT_EQ(SysDisplay_Lock(&lock), SYS_DDERR_INVALIDOBJECT);
    EXPECT_EQ(std::memcmp(&lock, &untouched, sizeof lock), 0);
    EXPECT_EQ(SysDisplay_Unlock(), SYS_DDERR_NOTLOCKED);
    EXPECT_EQ(SysDisplay_WritePng((fs::path(ZZ_TEST_OUT) / "none.png").c_str()), 0);
}

TEST_F(DisplayTest, FaultsApplyOnceLostSurfacesRestoreAndReleaseKeepsTheScreen)
{
    StartWithFormat(555);
    SysSurfaceLock lock = {};
    // The injected fault answers the next lock only; the lock after it succeeds.
    SysDisplay_InjectFault(SYS_DISPLAY_OP_LOCK, SYS_DDERR_WASSTILLDRAWING);
    EXPECT_EQ(SysDisplay_Lock(&lock), SYS_DDERR_WASSTILLDRAWING);
    ASSERT_EQ(SysDisplay_Lock(&lock), SYS_DD_OK);
    PutPixel(lock, 5, 5, 0x1234);
    // Locks do not nest: a second lock while one is held is refused.
    EXPECT_EQ(SysDisplay_Lock(&lock), SYS_DDERR_SURFACEBUSY);
    ASSERT_EQ(SysDisplay_Unlock(), SYS_DD_OK);
    EXPECT_EQ(SysDisplay_Unlock(), SYS_DDERR_NOTLOCKED);

    // While lost, locks fail until Restore clears the state.
    SysDisplay_SetLost(1);
    EXPECT_TRUE(SysDisplay_IsLost());
    EXPECT_EQ(SysDisplay_Lock(&lock), SYS_DDERR_SURFACELOST);
    EXPECT_EQ(SysDisplay_Restore(), SYS_DD_OK);
    EXPECT_FALSE(SysDisplay_IsLost());

    SysDisplay_ReleasePrimary();
    SysDisplay_Release();
    EXPECT_FALSE(SysDisplay_HasPrimary());
    i32 pitch = 0;
    // The last screen outlives the released display; byte offset 5 * pitch + 10 is pixel (5, 5).
    const u8* pixels = SysDisplay_ScreenPixels(&pitch, nullptr);
    ASSERT_NE(pixels, nullptr);
    u16 value = 0;
    std::memcpy(&value, pixels + 5 * pitch + 10, 2);
    EXPECT_EQ(value, 0x1234);
}

// The frame log lists every present. Unlocks inside a frame present
// nothing until its end, which presents once (nested frames at the
// outermost end); a frame whose parts were all skipped presents nothing;
// a message peek inside a frame shows what is held.
TEST_F(DisplayTest, AFrameDrawnInPartsIsPresentedOnceAtItsEnd)
{
    StartWithFormat(555);
    fs::path dir = fs::path(ZZ_TEST_OUT) / "platform" / "display";
    fs::create_directories(dir);
    const std::string log = (dir / "frames.txt").string();
    SysDisplay_KeepFrameLog(1);
    // Counts the non-empty lines of the log, one per present since logging began, so the counts
    // below are running totals.
    auto presents = [&]() {
        EXPECT_TRUE(SysDisplay_WriteFrameLog(log.c_str()));
        int lines = 0;
        for (const std::string& line : TestKit_ReadLines(log))
            lines += line.empty() ? 0 : 1;
        return lines;
    };
    // A lock and unlock, which presents at once outside any frame.
    auto part = []() {
        SysSurfaceLock lock = {};
        ASSERT_EQ(SysDisplay_Lock(&lock), SYS_DD_OK);
        ASSERT_EQ(SysDisplay_Unlock(), SYS_DD_OK);
    };
    part();
    EXPECT_EQ(presents(), 1);
    SysDisplay_BeginFrame();
    part();
    part();
    SysDisplay_BeginFrame();
    part();
    SysDisplay_EndFrame();
    EXPECT_EQ(presents(), 1);
    SysDisplay_EndFrame();
    EXPECT_EQ(presents(), 2);
    SysDisplay_BeginFrame();
    SysDisplay_EndFrame();
    SysDisplay_EndFrame();   // one end too many changes nothing
    part();
    EXPECT_EQ(presents(), 3);
    SysDisplay_BeginFrame();
    part();
    SysMsg message = {};
    SysWin_PeekMessage(&message);
    EXPECT_EQ(presents(), 4);
    // The peek already showed what was held, and this end adds no present.
    SysDisplay_EndFrame();
    EXPECT_EQ(presents(), 4);
    SysDisplay_KeepFrameLog(0);
}
