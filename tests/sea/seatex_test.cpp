// The animated sea: blending the key frames into phases, the drift and the
// phase steps, the tick's order, and loading the sea picture.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app.h"
#include "engine/config.h"
#include "engine/ourmem.h"
#include "engine/pal.h"
#include "engine/tga.h"
#include "sea/seatex.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "tests/engine/loaderfixture.h"
#include "tools/seaset.h"
#include "tools/tgawriter.h"

namespace {

// Packs three 5-bit channels into a 555 colour with red in bits 10-14, green in 5-9 and blue in
// 0-4, so Rgb(1, 2, 3) is 0x0443; a channel above 31 is not masked and would spill into the next
// one.
u16 Rgb(u32 r, u32 g, u32 b) { return static_cast<u16>(r << 10 | g << 5 | b); }

class SeaTexTest : public LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        // SeaTex_Load uses a non-empty TerrainWaterName in place of the asked name, so it is
        // cleared here and in TearDown to keep each test on the file it names.
        ASSERT_EQ(Config_Init(), 1);
        TerrainWaterName[0] = 0;
        SysWin_ClearBoxes();
    }
    void TearDown() override
    {
        // The texture and the phase state are released before LeakedBlocks is checked, so a test
        // that ends with a texture loaded is not counted as leaking.
        SeaTex_Free();
        SeaTex_ResetPhase();
        TerrainWaterName[0] = 0;
        Config_Free();
        EXPECT_EQ(LeakedBlocks(), 0);
        LoaderTest::TearDown();
    }

    // A 16-bit picture of width x height whose every pixel is colour.
    void WritePicture(const std::string& name, int width, int height, u16 colour, int bits = 16)
    {
        TgaPicture picture;
        picture.width = width;
        picture.height = height;
        picture.bitsPerPixel = bits;
        // Each pixel is written low byte first, bits / 8 bytes per pixel; at 24 bits the third
        // byte is colour >> 16, which is always 0 for a u16.
        for (int i = 0; i < width * height; ++i)
            for (int k = 0; k < bits / 8; ++k)
                picture.pixels.push_back(static_cast<u8>(colour >> (8 * k)));
        Write("DATA/" + name, TgaWriter_Write(picture, TGA_WRITE_TRUE_COLOUR));
    }
};

}  // namespace

// The source is two 1024 x 32 key frames, a in rows 0-31 and b in rows 32-63, with pixel i taking
// case i % 3; e.g. red 31 against 0 gives phase 0 = 31 * 28 / 32 = 27 and phase 6 = 31 * 4 / 32 =
// 3.
TEST(SeaPhases, PhasesBlendTheKeyFramesInSevenStepsAndRepeatTheirFirstRow)
{
    struct Case {
        u16 a, b, phase0, phase6;
    };
    // Per channel: phase 0 = (28a + 4b) / 32, phase 6 = (4a + 28b) / 32.
    const Case cases[] = {
        {Rgb(31, 31, 31), Rgb(0, 0, 0), Rgb(27, 27, 27), Rgb(3, 3, 3)},
        {Rgb(0, 10, 31), Rgb(31, 20, 1), Rgb(3, 11, 27), Rgb(27, 18, 4)},
        {Rgb(5, 5, 5), Rgb(5, 5, 5), Rgb(5, 5, 5), Rgb(5, 5, 5)},
    };
    // Every phase pixel starts as 0xFFFF, so any pixel ExpandPhases leaves unwritten fails the
    // comparison.
    std::vector<u16> source(1024 * 64), phases(SEA_PHASES * SEA_PHASE_PIXELS, 0xFFFF);
    for (size_t i = 0; i < 1024 * 32; ++i) {
        const Case& test = cases[i % 3];
        source[i] = test.a;
        source[1024 * 32 + i] = test.b;
    }
    ExpandPhases(source.data(), phases.data());
    // A stride of 97 is not a multiple of 3, so the samples visit all three cases across the
    // frame.
    for (size_t i = 0; i < 1024 * 32; i += 97) {
        const Case& test = cases[i % 3];
        ASSERT_EQ(phases[i], test.phase0) << i;
        ASSERT_EQ(phases[6 * SEA_PHASE_PIXELS + i], test.phase6) << i;
    }
    // Phase 3 is the even mix: level 16.
    EXPECT_EQ(phases[3 * SEA_PHASE_PIXELS + 1], Rgb(15, 15, 16));
    // Each phase carries 33 rows: row 32, at 32 * 1024, must equal row 0 of the same phase.
    for (i32 k = 0; k < SEA_PHASES; ++k)
        for (i32 x = 0; x < 1024; ++x)
            ASSERT_EQ(phases[k * SEA_PHASE_PIXELS + 32 * 1024 + x], phases[k * SEA_PHASE_PIXELS + x]);
}

TEST(SeaPhases, DriftAndPhaseStepAsTheSeaBreathes)
{
    // Traced from 1: one step gives 0, the next wraps to 1024 rather than 1023, then counts down
    // to 1023.
    SeaDrift = 1;
    std::vector<i32> drifts;
    for (int i = 0; i < 3; ++i) {
        SeaTex_StepDrift();
        drifts.push_back(SeaDrift);
    }
    EXPECT_EQ(drifts, (std::vector<i32>{0, 1024, 1023}));

    std::vector<u16> block(SEA_PHASES * SEA_PHASE_PIXELS);
    const u16* first = block.data();
    // The fields are current, first, last (phase 6) and a forward flag of 1, so stepping starts
    // upward from phase 0.
    SeaPhase = {first, first, first + 6 * SEA_PHASE_PIXELS, 1};
    std::vector<long> seen;
    for (int i = 0; i < 15; ++i) {
        SeaTex_StepPhase();
        seen.push_back((SeaPhase.current - first) / SEA_PHASE_PIXELS);
    }
    // The phase walks up and down between 0 and 6, and each end is shown for two steps while the
    // direction turns.
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1, 0, 0, 1}));
    SeaPhase = {};
}

// The map palettes step on even ticks, before the drift and the phase; with
// either switch off nothing moves.
TEST(SeaPhases, TheTickStepsPalettesOnEvenFramesAndNothingWithASwitchOff)
{
    std::vector<u16> colours(512);
    std::vector<u16> block(SEA_PHASES * SEA_PHASE_PIXELS);
    MapPaletteCount = 1;
    // An entry of 512 colours whose start moves 256 per step, so one step puts PalStart at colours
    // + 256.
    MapPaletteTable[0] = {colours.data(), colours.data(), colours.data() + 512, 256};
    SeaPhase = {block.data(), block.data(), block.data() + 6 * SEA_PHASE_PIXELS, 1};
    // Drift 512 is far from the wrap, so each step shows as a plain decrement.
    SeaDrift = 512;
    const i32 savedFrame = FrameCounter;

    // An odd frame leaves the palettes alone, while the drift and the phase still step.
    FrameCounter = 3;
    SeaTex_Update();
    EXPECT_EQ(MapPaletteTable[0].PalStart, colours.data());
    EXPECT_EQ(SeaDrift, 511);
    EXPECT_EQ(SeaPhase.current, block.data() + SEA_PHASE_PIXELS);
    FrameCounter = 4;
    SeaTex_Update();
    EXPECT_EQ(MapPaletteTable[0].PalStart, colours.data() + 256);
    EXPECT_EQ(SeaDrift, 510);

    // Each switch is turned off alone on even frame 6, when the palette would otherwise step; all
    // three values stay where frame 4 left them, with the phase at 2.
    for (i32* swtch : {&DisplaySwitches.seaAnimation, &DisplaySwitches.drawAndPace}) {
        *swtch = 0;
        FrameCounter = 6;
        SeaTex_Update();
        *swtch = 1;
        EXPECT_EQ(MapPaletteTable[0].PalStart, colours.data() + 256);
        EXPECT_EQ(SeaDrift, 510);
        EXPECT_EQ(SeaPhase.current, block.data() + 2 * SEA_PHASE_PIXELS);
    }
    // FrameCounter, the palette table and SeaPhase are globals shared with other tests, so they
    // are put back.
    FrameCounter = savedFrame;
    MapPaletteTable[0] = {};
    MapPaletteCount = 0;
    SeaPhase = {};
}

TEST_F(SeaTexTest, TheDataSetsPictureLoadsIntoSevenPhasesAtDrift512)
{
    TgaPicture water = SeaSet_WaterPicture();
    Write("DATA/water.TGA", TgaWriter_Write(water, TGA_WRITE_TRUE_COLOUR));
    SeaTex_Load("water.TGA", 0);
    ASSERT_NE(SeaTexture, nullptr);
    EXPECT_EQ(SeaPhase.current, SeaTexture);
    EXPECT_EQ(SeaPhase.first, SeaTexture);
    EXPECT_EQ(SeaPhase.last, SeaTexture + 6 * SEA_PHASE_PIXELS);
    EXPECT_EQ(SeaPhase.forward, 1);
    EXPECT_EQ(SeaDrift, 512);
    // Reads the little-endian 16-bit pixel (x, y) from the written picture, whose rows are 1024
    // pixels wide.
    auto key = [&](int x, int y) {
        size_t at = (static_cast<size_t>(y) * 1024 + x) * 2;
        return static_cast<u16>(water.pixels[at] | water.pixels[at + 1] << 8);
    };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 1024; ++x)
            ASSERT_LT(key(x, y) >> 10, 24) << x << "," << y;   // never the old chart's reds
    // Row 41 is row 9 of key frame b, so a and b are the same spot in both frames, and phase 0 of
    // it must be the 28 : 4 blend of each channel.
    u16 a = key(700, 9), b = key(700, 41);
    EXPECT_NE(a, b);   // the key frames differ
    u16 expected = Rgb((((a >> 10) & 31) * 28 + ((b >> 10) & 31) * 4) / 32,
                       (((a >> 5) & 31) * 28 + ((b >> 5) & 31) * 4) / 32,
                       ((a & 31) * 28 + (b & 31) * 4) / 32);
    EXPECT_EQ(SeaTexture[9 * 1024 + 700], expected);
    // Loading again over a held texture frees it first.
    i32 held = OurMem_LiveBlocks();
    // The live block count stays the same only if the old texture is freed before or as the new
    // one is allocated.
    SeaTex_Load("water.TGA", 0);
    EXPECT_EQ(OurMem_LiveBlocks(), held);
    SeaTex_Free();
    EXPECT_EQ(SeaTexture, nullptr);
    EXPECT_EQ(SeaPhase.current, nullptr);
    // A well-shaped picture reports no error code.
    EXPECT_TRUE(Codes().empty());
}

// With the second argument 0 the name in TerrainWaterName wins; with 1 the name passed in is
// loaded.
TEST_F(SeaTexTest, TheBanksSeaPictureIsTakenUnlessTheNameIsKept)
{
    WritePicture("water.TGA", 1024, 64, Rgb(1, 2, 3));
    WritePicture("Mer\\Tropic.TGA", 1024, 64, Rgb(9, 9, 9));
    std::snprintf(TerrainWaterName, sizeof TerrainWaterName, "Mer\\Tropic.TGA");
    SeaTex_Load("water.TGA", 0);
    ASSERT_NE(SeaTexture, nullptr);
    EXPECT_EQ(SeaTexture[0], Rgb(9, 9, 9));
    SeaTex_Load("water.TGA", 1);
    ASSERT_NE(SeaTexture, nullptr);
    EXPECT_EQ(SeaTexture[0], Rgb(1, 2, 3));
}

TEST_F(SeaTexTest, APictureOfTheWrongShapeIsRefusedAndAMissingOneLeavesNoTexture)
{
    struct Case {
        int width, height, bits;
    };
    // One row short, half the width and 24 bits each fail the shape check; each is reported as
    // ERR_SEA_PICTURE with a box naming the file and TARGA FILE.
    for (const Case& test : {Case{1024, 63, 16}, Case{512, 64, 16}, Case{1024, 64, 24}}) {
        SCOPED_TRACE(testing::Message() << test.width << "x" << test.height << "x" << test.bits);
        // Boxes are cleared for each case, so TestKit_BoxText(0) is always this case's message.
        SysWin_ClearBoxes();
        WritePicture("odd.TGA", test.width, test.height, Rgb(1, 1, 1), test.bits);
        SeaTex_Load("odd.TGA", 1);
        EXPECT_EQ(SeaTexture, nullptr);
        EXPECT_EQ(SeaPhase.current, nullptr);
        EXPECT_EQ(Codes(), std::vector<u32>{ERR_SEA_PICTURE});
        EXPECT_NE(TestKit_BoxText(0).find("odd.TGA"), std::string::npos);
        EXPECT_NE(TestKit_BoxText(0).find("TARGA FILE"), std::string::npos);
    }
    SysWin_ClearBoxes();
    WritePicture("water.TGA", 1024, 64, Rgb(1, 2, 3));
    SeaTex_Load("water.TGA", 1);
    SeaTex_Load("absent.TGA", 1);   // the held texture goes; none replaces it
    EXPECT_EQ(SeaTexture, nullptr);
    // A missing file opens no message box, unlike a picture of the wrong shape.
    EXPECT_EQ(SysWin_BoxCount(), 0);
}
