#include <gtest/gtest.h>

#include <vector>

#include "tests/boarding/battlefixture.h"

using BattleDrawTest = BattleGridTest;

namespace {

std::vector<u16> Picture(i32 width, i32 height, u16 colour, i32 keyedRows = 0)
{
    std::vector<u16> pixels(static_cast<size_t>(width) * height, colour);
    for (i32 i = 0; i < width * keyedRows; ++i)
        pixels[i] = ABO_SEA_KEY;
    return pixels;
}

u16 BandAt(i32 row, i32 column)
{
    return BitMapBackground[static_cast<size_t>(row) * ABO_WORLD_WIDTH + column];
}

} // namespace

TEST_F(BattleDrawTest, TheBandPutsTheLowerShipOverTheUpperAndKeepsToTheWorld)
{
    const u16 A = 0x1111, B = 0x2222;
    std::vector<u16> upper = Picture(1920, 100, A), lower = Picture(1920, 540, B, 10);
    AboHex_BuildBackground(upper.data(), 1920, 100, 40, lower.data(), 1920, 540, 620);
    EXPECT_EQ(Draw_abo_y, 40);
    EXPECT_EQ(Draw_abo_h, 1160 - 40);
    EXPECT_EQ(BandAt(99, 5), A);
    EXPECT_EQ(BandAt(100, 5), ABO_SEA_KEY);
    EXPECT_EQ(BandAt(589, 1919), ABO_SEA_KEY);   // the lower picture's own sea
    EXPECT_EQ(BandAt(590, 1919), B);

    // The lower ship keyed over the upper one where they overlap.
    std::vector<u16> overlap = Picture(1920, 100, B, 50);
    AboHex_BuildBackground(upper.data(), 1920, 100, 0, overlap.data(), 1920, 100, 20);
    EXPECT_EQ(BandAt(60, 7), A);
    EXPECT_EQ(BandAt(70, 7), B);

    struct Case {
        const char* what;
        std::vector<u16> lower;
        i32 lowerWidth, lowerHeight, yHaut, yBas;
        i32 height;   // of the band, 0 none
    };
    const Case cases[] = {
        {"a narrow picture keeps its own rows", Picture(100, 540, B), 100, 540, 40, 620, 1120},
        {"a lower ship above the upper", Picture(1920, 540, B), 1920, 540, 40, 0, 500},
        {"rows past the world", Picture(1920, 540, B), 1920, 540, 40, 5000, 1160},
        {"no rows left", Picture(1920, 540, B), 1920, 540, 1200, 0, 0},
        {"no lower picture", {}, 0, 0, 40, 620, 0},
    };
    for (const Case& c : cases) {
        AboHex_BuildBackground(upper.data(), 1920, 100, c.yHaut, c.lower.empty() ? nullptr : c.lower.data(),
                               c.lowerWidth, c.lowerHeight, c.yBas);
        EXPECT_EQ(Draw_abo_h, c.height) << c.what;
        EXPECT_EQ(BitMapBackground != nullptr, c.height > 0) << c.what;
    }
    // The narrow one: its 100 columns of each of its rows, the rest sea.
    AboHex_BuildBackground(upper.data(), 1920, 100, 40, cases[0].lower.data(), 100, 540, 620);
    EXPECT_EQ(BandAt(600, 99), B);
    EXPECT_EQ(BandAt(600, 100), ABO_SEA_KEY);
    // Above the upper: the lower's first 40 rows are left out, the rest from row 0.
    std::vector<u16> marked = Picture(1920, 540, B);
    marked[40 * 1920] = 0x0333;
    AboHex_BuildBackground(upper.data(), 1920, 100, 40, marked.data(), 1920, 540, 0);
    EXPECT_EQ(BandAt(0, 0), 0x0333);
    AboHex_FreeBackground();
}

TEST_F(BattleDrawTest, TheBackgroundShowsTheSeaAroundAndThroughTheBand)
{
    std::vector<u16> sea(1024 * 33);
    for (size_t i = 0; i < sea.size(); ++i)
        sea[i] = static_cast<u16>(0x4000 | i);
    std::vector<u16> band = Picture(1920, 400, 0x1234);
    band[1920 * 5 + 300] = ABO_SEA_KEY;
    AboHex_BuildBackground(band.data(), 1920, 400, 200, band.data(), 1920, 400, 200);
    std::vector<u16> screen(800 * 601, 0x7777);
    Draw_abo(0, 0, sea.data(), screen.data(), BitMapBackground, 0);
    auto at = [&](i32 k, i32 i) { return screen[static_cast<size_t>(k) * 800 + i]; };
    // World row w, camera x, screen column i: read on from the row's start.
    auto seaAt = [&](i32 w, i32 x, i32 i, i32 cursor) {
        i32 start = ((w - w % 32) * 1924 + cursor + x) % 1024;
        return sea[static_cast<size_t>(w % 32) * 1024 + start + i];
    };
    EXPECT_EQ(at(0, 0), seaAt(0, 0, 0, 0));
    EXPECT_EQ(at(199, 607), seaAt(199, 0, 607, 0));
    EXPECT_EQ(at(200, 0), 0x1234);
    EXPECT_EQ(at(205, 300), seaAt(205, 0, 300, 0));   // the band's own sea
    EXPECT_EQ(at(32, 0), sea[128]);                // each band of rows 128 on
    EXPECT_EQ(at(31, 607), sea[31 * 1024 + 607]);
    EXPECT_EQ(at(0, 608), 0x7777);                 // the panel is left alone
    EXPECT_EQ(at(600, 0), 0x7777);
    // With the camera low and the drift moved: rows past the band are sea,
    // running on into the next stored row.
    Draw_abo(1312, 600, sea.data(), screen.data(), BitMapBackground, 1000);
    EXPECT_EQ(at(599, 600), seaAt(1199, 1312, 600, 1000));
    // No texture: the sea is 0.
    Draw_abo(0, 0, nullptr, screen.data(), BitMapBackground, 0);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(205, 300), 0);
    AboHex_FreeBackground();
}

#include <cstring>
#include <string>

#include "boarding/abomsg.h"
#include "boarding/abosmoke.h"
#include "engine/anm.h"

TEST_F(BattleDrawTest, APuffPlaysItsDirectionOnceAndThePoolHoldsTwoHundred)
{
    // Twelve directions of three frames.
    AnmFrame* frames = Anm_AllocFrames(36);
    ASSERT_NE(frames, nullptr);
    AboSmoke_Init();
    AboSmoke_SetAnim(frames);
    ASSERT_EQ(SmokeFrames, 3);
    AboSmoke_Add(10, 10, 4);
    SmokePuff* puff = static_cast<SmokePuff*>(Pool_Record(SmokePool, SmokePool->usedHead));
    BattleSprite* sprite = AboLay_Sprite(SMOKE_LIST, puff->sprite);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->frame, &frames[12]);
    AboSmoke_Tick();
    EXPECT_EQ(sprite->frame, &frames[13]);
    AboSmoke_Tick();
    EXPECT_EQ(sprite->frame, &frames[14]);
    AboSmoke_Tick();
    EXPECT_EQ(SmokePool->usedCount, 0);
    EXPECT_EQ(AboLists[SMOKE_LIST]->usedCount, 0);
    for (int k = 0; k < 205; ++k)
        AboSmoke_Add(10, 10, k % 12);
    EXPECT_EQ(SmokePool->usedCount, SMOKE_PUFFS_MAX);
    AboSmoke_Add(10, 10, 12);   // no such direction
    AboSmoke_Free();
    EXPECT_EQ(AboLists[SMOKE_LIST]->usedCount, 0);
    AboSmoke_FreeAnim();
    Anm_Free(&frames);
}

TEST_F(BattleDrawTest, AFullListIsReportedOnceABattleHoweverManySpritesItRefuses)
{
    // The flying men's list holds 30: a hundred more are refused with one
    // report, and the next battle reports its own full list once again.
    const i32 flying = 3;
    for (i32 battle = 1; battle <= 2; ++battle) {
        ASSERT_EQ(AboLay_CreateLists(), 1);
        i32 taken = 0;
        for (i32 k = 0; k < 130; ++k)
            taken += AboLay_AddSprite(nullptr, flying, nullptr, 0, 0) >= 0 ? 1 : 0;
        EXPECT_EQ(taken, 30);
        EXPECT_EQ(Codes(), std::vector<u32>(static_cast<size_t>(battle), ERR_ABO_LIST_FULL));
    }
}

TEST_F(BattleDrawTest, AMessageTakesTheFramesTheTimerHasLeft)
{
    MessageTimer = ABO_MSG_FRAMES;
    MessageShown = 0;
    AboMsg_Post("first", nullptr);
    AboMsg_Post("second", nullptr);   // the same frame: only the second shows
    EXPECT_STREQ(MessageText, "second");
    for (int k = 0; k < 10; ++k)
        AboMsg_Tick();
    AboMsg_Post(std::string(150, 'x').c_str(), nullptr);
    EXPECT_EQ(std::strlen(MessageText), 99u);
    for (int k = 0; k < 19; ++k)
        AboMsg_Tick();
    EXPECT_EQ(MessageShown, 1);
    AboMsg_Tick();                    // thirty frames after the first post
    EXPECT_EQ(MessageShown, 0);
    EXPECT_EQ(MessageTimer, ABO_MSG_FRAMES);
    AboMsg_Tick();                    // nothing shown: the timer waits
    EXPECT_EQ(MessageTimer, ABO_MSG_FRAMES);
}

#include "boarding/abobattle.h"

TEST_F(BattleDrawTest, TheCameraCentresOnAManWithinTheWorld)
{
    const struct { i32 column, row, x, y; } cases[] = {
        {40, 19, 40 * 24 - 304, 38 * 16 - 300}, {0, 0, 0, 0}, {79, 37, 1311, 599}, {79, 0, 1311, 0},
    };
    for (const auto& c : cases) {
        Fighter f = {};
        f.column = c.column;
        f.row = c.row;
        AboLay_CentreOn(&f);
        EXPECT_EQ(BattleCamX, c.x) << c.column << "," << c.row;
        EXPECT_EQ(BattleCamY, c.y) << c.column << "," << c.row;
    }
    BattleCamX = BattleCamY = 0;
}
