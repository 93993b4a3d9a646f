/*
 * Tests rendering and presenting the world frame. Covered are sprite drawing and the pick buffer
 * by plane, the one-frame dot layer, the minimap's breathing frame and blinking boats, the panel's
 * cursor area around the minimap, the keyed edge picture, ship labels, and the copy of the view to
 * the screen in both pixel formats. The renderer reads global state, so each fixture sets those
 * globals in SetUp and resets them in TearDown, which keeps one test's values from reaching the
 * next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "campaign/mission.h"
#include "engine/app.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/ourmem.h"
#include "interface/dash.h"
#include "interface/flashlib.h"
#include "interface/minimap.h"
#include "platform/sysdisplay.h"
#include "sea/boattab.h"
#include "sea/world.h"
#include "tests/engine/shellfixture.h"
#include "tests/engine/spritefixture.h"
#include "tests/engine/testfont.h"
#include "tools/fontwriter.h"

class WorldFrameTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // Starting at offset 0 with step 1 gives the breath run 1, 2, 3, 4 that the minimap test
        // expects first.
        MiniMapBreath = {0, 1};
    }

    void TearDown() override
    {
        // The panel buffer is allocated only by the minimap test, so it is freed only when
        // present.
        if (PanelBuffer)
            OurMem_Free(&PanelBuffer, ERR_MEM_FREE);
        // The counting callback and the edge picture point at test-owned objects, so both are
        // cleared before those objects go away.
        MiniMapState.drawBoats = nullptr;
        DashEdgePicture = {};
        SpriteTest::TearDown();
    }
};

TEST_F(WorldFrameTest, PickFindsThePlaneTwoSpriteUnderOpaqueDrawsAbove)
{
    TestSprite hull, smoke, ball;
    TestSprite_Build(&hull, SolidPicture(16, 16), 0, 0, 0x0101);
    TestSprite_Build(&smoke, SolidPicture(16, 16), 0, 0, 0x0202);
    TestSprite_Build(&ball, SolidPicture(16, 16), 0, 0, 0x0303);
    // Shown whatever the fog: the player's own sprites.
    SpritePos hullPos = {0, 0, 0, 0, 33}, smokePos = {0, 0, 0, 0, 33}, ballPos = {0, 0, 0, 0, 33};
    ViewState.scrollX = 4;
    Insert(2, hull, &hullPos, 128 + 100, 100);
    Insert(3, smoke, &smokePos, 128 + 200, 200);
    Insert(6, ball, &ballPos, 128 + 108, 100);
    // Plane 2 writes its pick value into the pick buffer, while the 0xF0000 values on planes 3 and
    // 6 must never appear there.
    hullPos.pick = 0x10007;
    smokePos.pick = 0xF0000;
    ballPos.pick = 0xF0000;
    FillView(0x0842);
    Layer_RenderWorldFrame();
    EXPECT_EQ(SsListe_Pick(104, 104), 0x10007u);
    EXPECT_EQ(SsListe_Pick(112, 104), 0x10007u);   // under the plane-6 sprite
    EXPECT_EQ(ViewAt(112, 104), ball.palette[1]);
    EXPECT_EQ(SsListe_Pick(120, 104), 0u);         // the plane-6 sprite alone
    EXPECT_EQ(SsListe_Pick(204, 204), 0u);         // plane 3 drawn opaque
    EXPECT_EQ(ViewAt(204, 204), smoke.palette[1]);
    EXPECT_EQ(SsListe_Pick(99, 104), 0u);
    EXPECT_EQ(SsListe_Pick(104, 116), 0u);
    // Drawing a sprite sets SPRITE_DRAWN in its pick field.
    EXPECT_NE(hullPos.pick & SPRITE_DRAWN, 0u);
}

TEST_F(WorldFrameTest, WithDrawingAndPacingOffOnlyTheDotsAreDrawn)
{
    TestSprite hull;
    TestSprite_Build(&hull, SolidPicture(16, 16));
    SpritePos hullPos = {};
    Insert(2, hull, &hullPos, 100, 100);
    hullPos.pick = 0x10002;
    // This seeds the pick buffer with values standing for the previous frame, so the test can show
    // they are not cleared.
    SsListe_Paint(300, 300, 5, 0x10009);   // last frame's spans
    // Pixel_Add returns a negative value on failure.
    ASSERT_GE(Pixel_Add(50, 60, 0x7FFF), 0);
    DisplaySwitches.drawAndPace = 0;
    FillView(0x0842);
    Layer_RenderWorldFrame();
    EXPECT_EQ(ViewAt(50, 60), 0x7FFF);
    EXPECT_EQ(ViewAt(104, 104), 0x0842);
    EXPECT_EQ(hullPos.pick & SPRITE_DRAWN, 0u);
    EXPECT_EQ(SsListe_ValueAt(302, 300), 0x10009u);   // not reset
    EXPECT_EQ(MiniMapBreath.offset, 0);               // nor the minimap touched
}

TEST_F(WorldFrameTest, WithoutAViewBufferTheDotsStillLiveOneFrame)
{
    ASSERT_GE(Pixel_Add(50, 60, 0x7FFF), 0);
    Blit_FreeViewBuffer();
    Layer_RenderWorldFrame();
    // The dot is consumed even without a buffer to draw into.
    EXPECT_EQ(DotLastUsed, -1);
    ASSERT_EQ(Blit_AllocViewBuffer(), 1);
    FillView(0);
    Layer_RenderWorldFrame();
    // After the buffer comes back, the dot does not reappear, because it lived only one frame.
    EXPECT_EQ(ViewAt(50, 60), 0);
}

static i32 BoatPaints = 0;
// The callback has no context argument, so the count lives in a static variable.
static void CountBoatPaint(u16*)
{
    ++BoatPaints;
}

TEST_F(WorldFrameTest, MiniMapFrameBreathesAndBoatsBlinkThirtyShownFiveHidden)
{
    // 192 by 600 pixels at 2 bytes each. TearDown frees it.
    PanelBuffer = static_cast<u16*>(OurMem_Alloc(192 * 600 * 2, ERR_MEM_ALLOC));
    MiniMapState.drawBoats = CountBoatPaint;
    BoatPaints = 0;
    std::string offsets, blink;
    for (i32 frame = 1; frame <= 70; ++frame) {
        i32 before = BoatPaints;
        Layer_RenderWorldFrame();
        offsets += static_cast<char>('0' + MiniMapBreath.offset);
        blink += BoatPaints > before ? '#' : '.';
    }
    // The offset climbs 1 to 4 and falls back to 0, a period of 8 frames.
    EXPECT_EQ(offsets.substr(0, 17), "12343210123432101");
    // Shown from the start until the countdown of 30 runs out, then 5
    // hidden, 30 shown, 5 hidden.
    EXPECT_EQ(blink, std::string(29, '#') + std::string(5, '.') + std::string(30, '#') +
                         std::string(5, '.') + "#");
}

TEST_F(WorldFrameTest, PanelCursorAreaAroundTheMiniMap)
{
    struct Case {
        i32 x, y;
        i32 inside;
    };
    // The area spans x from 632 to 780 and y from 404 to 552, inclusive. Each pair tests both
    // sides of one edge.
    const Case cases[] = {
        {632, 500, 1}, {631, 500, 0}, {780, 500, 1}, {781, 500, 0},
        {700, 404, 1}, {700, 403, 0}, {700, 552, 1}, {700, 553, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Layer_PanelCursorOverMiniMap(test.x, test.y), test.inside)
            << test.x << "," << test.y;
}

TEST_F(WorldFrameTest, EdgePictureIsKeyedAtTheRightOfTheShownView)
{
    std::vector<u16> pixels = {0x1111, 0x7C1F, 0x2222, 0x3333, 0x4444, 0x5555};   // 3 x 2
    // 3 wide and 2 high. The second pixel, 0x7C1F, is the key and is not drawn.
    DashEdgePicture = {3, 2, 15, reinterpret_cast<u8*>(pixels.data())};
    ViewState.offsetX = 31;
    // The picture starts 605 pixels right of the shown view's origin and covers columns 605 to
    // 607. The columns at 604 and 608 keep the fill.
    ViewState.offsetY = 31;
    FillView(0);
    Layer_RenderWorldFrame();
    EXPECT_EQ(ViewAt(31 + 605, 31), 0x1111);
    EXPECT_EQ(ViewAt(31 + 606, 31), 0);   // the key
    EXPECT_EQ(ViewAt(31 + 607, 32), 0x5555);
    EXPECT_EQ(ViewAt(31 + 608, 31), 0);
    EXPECT_EQ(ViewAt(31 + 604, 31), 0);
}

// ---------------------------------------------------------------------------
// Ship labels

class ShipLabelTest : public WorldFrameTest {
protected:
    void SetUp() override
    {
        WorldFrameTest::SetUp();
        // Every cell is explored sea, so only the boat's own fade or drawn flag can hide it, or a
        // cell cleared by a test.
        cells.assign(40 * 40, CELL_EXPLORED | CELL_SEA_SECTION);   // open sea, no texture
        MapGrid = cells.data();
        MapWidth = MapHeight = 40;
        // Boats of nation 1 count as the player's own.
        PlayerNation = 1;
        ShipLabelMode = SHIP_LABELS_NAMES;
    }

    void TearDown() override
    {
        MapGrid = nullptr;
        MapWidth = MapHeight = 0;
        PlayerNation = 0;
        ShipLabelMode = SHIP_LABELS_NAMES;
        // The shared boat table and list head are emptied, so the world-frame test's boats do not
        // carry over.
        for (BoatRecord& boat : BoatTable)
            boat = {};
        BoatListHead[0] = -1;
        Text_Free(FontSmall);
        FontSmall = nullptr;
        WorldFrameTest::TearDown();
    }

    // Boats are drawn with fade 30 and a crew of 57. A nation-1 boat has its auto-fight flags off,
    // which gives the held, dashed label.
    static BoatRecord Boat(const char* name, u8 nation, i32 x, i32 y)
    {
        BoatRecord boat = {};
        boat.head = {x, y, 0x10000 | SPRITE_DRAWN, 0, 30};
        std::strncpy(boat.name, name, sizeof boat.name - 1);
        boat.nation = nation;
        boat.autoFight[0] = boat.autoFight[1] = nation == 1 ? 0 : 1;
        boat.stock[GOODS_MEN] = 57;
        return boat;
    }

    std::vector<MapCell> cells;
};

TEST_F(ShipLabelTest, PositionBoundsAndColourOfTheNameLine)
{
    struct Case {
        const char* what;
        const char* name;
        u8 nation;
        i32 x, y;
        const char* text;   // null: no label
        i32 labelX;
        u16 colour;
    };
    // The label's x is the boat's x + 16 - 4 × length, so "ABC" at 300 starts at 304 and "-ABC-"
    // starts at 296. Its y is 65 above the boat. The rightmost start allowed is 560 for 5 letters,
    // 520 for 6 to 15 and 480 for 16. The leftmost start is 32, and the label's y must lie between
    // 32 and 560.
    const Case cases[] = {
        {"foreign", "ABC", 2, 300, 300, "ABC", 304, 0x01FF},
        {"own, held", "ABC", 1, 300, 300, "-ABC-", 296, 0x7C00},
        {"pirate", "ABC", 8, 300, 300, "ABC", 304, 0x3DEF},
        {"5 at 560", "ABCDE", 3, 564, 300, "ABCDE", 560, 0x03E0},
        {"5 past 560", "ABCDE", 3, 565, 300, nullptr, 0, 0},
        {"6 at 520", "ABCDEF", 4, 528, 300, "ABCDEF", 520, 0x7FE0},
        {"6 past 520", "ABCDEF", 4, 529, 300, nullptr, 0, 0},
        {"15 at 520", "ABCDEFGHIJKLM", 1, 564, 300, "-ABCDEFGHIJKLM-", 520, 0x7C00},
        {"15 past 520", "ABCDEFGHIJKLM", 1, 565, 300, nullptr, 0, 0},
        {"16 at 480", "ABCDEFGHIJKLMN", 1, 528, 300, "-ABCDEFGHIJKLMN-", 480, 0x7C00},
        {"16 past 480", "ABCDEFGHIJKLMN", 1, 529, 300, nullptr, 0, 0},
        {"left bound", "ABCD", 6, 32, 300, "ABCD", 32, 0x7FFF},
        {"left of it", "ABCD", 6, 31, 300, nullptr, 0, 0},
        {"top bound", "ABCD", 6, 300, 97, "ABCD", 300, 0x7FFF},
        {"above it", "ABCD", 6, 300, 96, nullptr, 0, 0},
        {"bottom bound", "ABCD", 6, 300, 625, "ABCD", 300, 0x7FFF},
        {"below it", "ABCD", 6, 300, 626, nullptr, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        BoatRecord boat = Boat(test.name, test.nation, test.x, test.y);
        ShipLabelLine lines[2] = {};
        i32 count = Layer_ShipLabelLines(&boat, lines);
        if (!test.text) {
            EXPECT_EQ(count, 0);
            continue;
        }
        ASSERT_EQ(count, 1);
        EXPECT_STREQ(lines[0].text, test.text);
        EXPECT_EQ(lines[0].x, test.labelX);
        EXPECT_EQ(lines[0].y, test.y - 65);
        EXPECT_EQ(lines[0].colour, test.colour);
    }
}

TEST_F(ShipLabelTest, HiddenBoatsGetNoLabelAndCrewsMakeASecondLine)
{
    BoatRecord boat = Boat("ABC", 2, 300, 300);
    ShipLabelLine lines[2] = {};
    boat.head.fade = 64;   // level 0 in the low bits
    EXPECT_EQ(Layer_ShipLabelLines(&boat, lines), 0);
    boat.head.fade = 30;
    // The boat at pixel 300, 300 lies in cell (300 / 32) × 40 + 300 / 32 = 369.
    cells[(300 / 32) * 40 + 300 / 32] &= ~CELL_EXPLORED;
    EXPECT_EQ(Layer_ShipLabelLines(&boat, lines), 0);
    cells[(300 / 32) * 40 + 300 / 32] |= CELL_EXPLORED;
    boat.head.pick &= ~SPRITE_DRAWN;
    EXPECT_EQ(Layer_ShipLabelLines(&boat, lines), 0);
    boat.head.pick |= SPRITE_DRAWN;
    ShipLabelMode = SHIP_LABELS_NONE;
    EXPECT_EQ(Layer_ShipLabelLines(&boat, lines), 0);

    ShipLabelMode = SHIP_LABELS_CREWS;
    // The scroll is in 32-pixel cells, so moving the boat 64 right and 32 down gives the same name
    // position as before: 304 and 300 - 65 = 235.
    ViewState.scrollX = 2;
    ViewState.scrollY = 1;
    boat.head.x = 300 + 64;
    boat.head.y = 300 + 32;
    ASSERT_EQ(Layer_ShipLabelLines(&boat, lines), 2);
    EXPECT_EQ(lines[0].x, 304);
    EXPECT_EQ(lines[0].y, 235);
    EXPECT_STREQ(lines[1].text, "57");
    EXPECT_EQ(lines[1].x, 330);
    // The crew line sits 70 below the name line.
    EXPECT_EQ(lines[1].y, 305);
    EXPECT_EQ(lines[1].colour, 0x01FF);
    boat.head.y = 624;   // the name at y 527, the crew at 597: below the bound
    ASSERT_EQ(Layer_ShipLabelLines(&boat, lines), 1);
    EXPECT_STREQ(lines[0].text, "ABC");
}

// Through the world frame: the all-boats list walked from its head, free
// slots and boats not drawn skipped, each label a black shadow one pixel
// down-right with the text over it. The test font's letters are 4 x 4 blocks.
TEST_F(ShipLabelTest, TheWorldFrameDrawsTheLabelsOfTheBoatList)
{
    FontSmall = Font_Load(Write("VSMALL.FNT", FontWriter_Write(TestFont(false))).c_str());
    ASSERT_NE(FontSmall, nullptr);
    BoatTable[3] = Boat("AB", 2, 300, 300);   // label "AB" at (308, 235)
    BoatTable[5] = Boat("CD", 3, 400, 300);   // a free slot: "CD" would be at (408, 235)
    BoatTable[5].type = BOAT_FREE_TYPE;
    BoatTable[7] = Boat("EF", 3, 300, 400);   // not drawn: "EF" would be at (308, 335)
    BoatTable[7].head.pick &= ~SPRITE_DRAWN;
    // The list is chained 3, 5, 7 from head 3, so the walk passes the free slot and the undrawn
    // boat.
    BoatTable[3].next = 5;
    BoatTable[5].next = 7;
    BoatTable[7].next = -1;
    BoatListHead[0] = 3;
    const u16 sea = FLASH_PLAIN_SEA;   // the map pass's colour without a sea texture
    FillView(0x0842);
    Layer_RenderWorldFrame();

    struct Probe {
        i32 x, y;
        u16 colour;
    };
    // The 4-pixel letters of "AB" cover x 308 to 315 and y 235 to 238. The shadow extends that
    // area by one pixel, to column 316 and row 239.
    const Probe probes[] = {
        {308, 235, 0x01FF}, {315, 238, 0x01FF},
        {309, 236, 0x01FF},   // the text covers its shadow: the shadow came first
        {316, 236, 0},        {316, 239, 0},   {309, 239, 0},   // the shadow's edge
        {308, 239, sea},      {316, 235, sea}, {307, 235, sea}, {308, 234, sea},
        {408, 235, sea},      {411, 238, sea},   // the free slot
        {308, 335, sea},      {311, 338, sea},   // the boat not drawn
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(ViewAt(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
}

// ---------------------------------------------------------------------------
// Presentation

class PresentTest : public ShellTest {
protected:
    void TearDown() override
    {
        // The view buffer and scroll are globals, so each test releases them.
        Blit_FreeViewBuffer();
        View_ClearScroll();
        ShellTest::TearDown();
    }
};

TEST_F(PresentTest, TheShownViewStartsAtTheSubCellOffset)
{
    // In 565 format each expected pixel is converted with Pixel555To565, and in 555 format it is
    // used as is.
    for (int format : {555, 565}) {
        SCOPED_TRACE(format);
        StartShell("", format);
        ASSERT_EQ(Blit_AllocViewBuffer(), 1);
        ViewState.offsetX = 31;
        ViewState.offsetY = 31;
        ViewBuffer[0] = 0x7FFF;
        ViewBuffer[31 * 640 + 31] = 0x1234;
        ViewBuffer[(31 + 599) * 640 + 31 + 607] = 0x4321;
        EXPECT_EQ(Layer_PresentWorldFrame(), 1);
        auto shown = [&](u16 p) { return format == 555 ? p : Pixel555To565(p); };
        // Screen 0, 0 shows buffer pixel 31, 31 of the 640-wide view. The far corner, 607 and 599,
        // shows that the shown area is 608 by 600.
        EXPECT_EQ(TestKit_ScreenPixel(0, 0), shown(0x1234));
        EXPECT_EQ(TestKit_ScreenPixel(607, 599), shown(0x4321));
        EXPECT_EQ(TestKit_ScreenPixel(608, 0), 0);   // the panel is not the view's

        WindowActive = 0;
        ViewBuffer[31 * 640 + 31] = 0x0001;
        // When the window is inactive, presenting returns 0 and leaves the screen as it was.
        EXPECT_EQ(Layer_PresentWorldFrame(), 0);
        EXPECT_EQ(TestKit_ScreenPixel(0, 0), shown(0x1234));
        // Tearing down inside the loop lets the second format start from a fresh shell. The
        // fixture's own TearDown runs once more at the end.
        TearDown();
    }
}
