/*
 * Tests the engagement panel: loading its pictures from a generated data set, drawing one side of
 * it into a test buffer, hit-testing its two buttons, and packing its picture table into a game
 * snapshot. The fixture writes a test font into the data set and makes it the main font, so drawn
 * text has known glyph widths. Drawing tests first call Blocks(), which fills the picture slots
 * with solid blocks whose colour is 100 plus the slot, so any pixel read back names the slot that
 * drew it. TearDown empties every slot and frees the font so no picture or font carries into the
 * next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "boarding/aboengage.h"
#include "boarding/abopanel.h"
#include "campaign/gamesnapshot.h"
#include "engine/blit.h"
#include "engine/font.h"
#include "engine/psliste.h"
#include "engine/text.h"
#include "platform/syswin.h"
#include "tests/boarding/boardingfixture.h"
#include "tests/engine/testfont.h"
#include "tests/support/testkit.h"
#include "tools/abopanelset.h"
#include "tools/dashset.h"

namespace {

// Each slot a solid block of its own colour: 100 + slot.
u16 SlotColour(i32 slot)
{
    // Colours run from 100 to 122, all nonzero, so a fresh buffer's 0 never reads as a slot.
    return static_cast<u16>(100 + slot);
}

class EngagementPanelTest : public BoardingTest {
protected:
    // Owns the pixels each filled slot points into; the table only borrows them, and TearDown
    // empties the table.
    std::vector<std::vector<u16>> blocks = std::vector<std::vector<u16>>(ENGAGEMENT_PANEL_PICTURES);
    FontFile* font = nullptr;

    void SetUp() override
    {
        BoardingTest::SetUp();
        // The font is written into the data set and loaded back, then made FontMain so the panel's
        // text uses its glyphs.
        DataSet_WriteFile(root, "TEST.F32", FontWriter_Write(TestFont()));
        font = Font_Load(DataSet_HostPath(root, "TEST.F32").c_str());
        ASSERT_NE(font, nullptr);
        FontMain = font;
    }

    void TearDown() override
    {
        FontMain = nullptr;
        Text_Free(font);
        for (EngagementPanelPicture& p : EngagementPanelPictures)
            p = {};
        BoardingTest::TearDown();
    }

    void Block(i32 slot, i32 w, i32 h)
    {
        // The pointer is taken after assign, so it points at the resized storage; the table entry
        // lists height before width.
        blocks[slot].assign(static_cast<size_t>(w * h), SlotColour(slot));
        EngagementPanelPictures[slot] = {blocks[slot].data(), h, w};
    }

    // Background 186 x 100, buttons 56 x 30, tokens 14 x 18, flags 20 x 16.
    void Blocks()
    {
        // Slots 7 and 8 are left empty here, as loading the data set also leaves them.
        Block(0, 186, 100);
        for (i32 s = 1; s <= 6; ++s)
            Block(s, 56, 30);
        for (i32 s = 9; s <= 15; ++s)
            Block(s, 14, 18);
        for (i32 s = 16; s <= 22; ++s)
            Block(s, 20, 16);
    }
};

} // namespace

TEST_F(EngagementPanelTest, LoadingTakesTheDataSetsPicturesOnceAndReportsAMissingOne)
{
    ASSERT_TRUE(AboPanelSet_Generate(root));
    ASSERT_TRUE(DashSet_Generate(root));
    AboPanel_ClearPictures();
    i32 boxes = SysWin_BoxCount();
    AboPanel_LoadPictures();
    // An unchanged box count means loading reported no missing picture.
    EXPECT_EQ(SysWin_BoxCount(), boxes) << TestKit_BoxText(boxes);
    EXPECT_EQ(EngagementPanelPictures[0].width, ABOPANELSET_FOND_W);
    EXPECT_EQ(EngagementPanelPictures[0].height, ABOPANELSET_FOND_H);
    EXPECT_EQ(EngagementPanelPictures[5].width, ABOPANELSET_BUTTON_W);
    EXPECT_EQ(EngagementPanelPictures[15].width, ABOPANELSET_TOKEN_W);
    for (i32 s : {7, 8})
        EXPECT_EQ(EngagementPanelPictures[s].pixels, nullptr);
    std::vector<u16*> first;
    for (const EngagementPanelPicture& p : EngagementPanelPictures)
        first.push_back(p.pixels);
    for (i32 s = 16; s <= 22; ++s)
        EXPECT_NE(first[s], nullptr) << s;

    // A second load keeps the slots it finds filled.
    AboPanel_LoadPictures();
    // Pointers compare equal only if no filled slot was reloaded or freed.
    for (i32 s = 0; s < ENGAGEMENT_PANEL_PICTURES; ++s)
        EXPECT_EQ(EngagementPanelPictures[s].pixels, first[s]) << s;
    AboPanel_FreePictures();
    for (const EngagementPanelPicture& p : EngagementPanelPictures)
        EXPECT_EQ(p.pixels, nullptr);

    // Deleting this one file must leave only slot 4 empty and give exactly one report, while its
    // neighbour slot 6 still loads.
    std::remove(DataSet_HostPath(root, "DATA\\F_Board\\wabtcoml.TGA").c_str());
    AboPanel_LoadPictures();
    ASSERT_EQ(SysWin_BoxCount(), boxes + 1);
    const char* title = nullptr;
    const char* text = nullptr;
    u32 style = 0;
    SysWin_BoxAt(boxes, &title, &text, &style);
    EXPECT_STREQ(title, "Abordage : Loading Error");
    EXPECT_NE(std::string(text).find("Abordage Sprite "), std::string::npos);
    EXPECT_NE(std::string(text).find("wabtcoml.TGA not found."), std::string::npos);
    // The report must be system modal whatever other style bits it carries.
    EXPECT_EQ(style & SYS_MB_SYSTEMMODAL, u32(SYS_MB_SYSTEMMODAL));
    EXPECT_EQ(EngagementPanelPictures[4].pixels, nullptr);
    EXPECT_NE(EngagementPanelPictures[6].pixels, nullptr);
    AboPanel_FreePictures();
}

TEST_F(EngagementPanelTest, TokensShowTheBalanceAndTheButtonsFollowStateAndMode)
{
    Blocks();
    TestBuffer view(640, 640);
    const i32 X = 200, Y = 50;
    // Nation A 2 (tokens slot 10), nation B 4 (tokens slot 12, flag slot 19).
    for (auto [percent, tokensOfA] : {std::pair{95, 9}, {5, 0}, {100, 10}, {50, 5}}) {
        AboPanel_DrawSide(X, Y, 3, ENGAGEMENT_COUNTDOWN, BOARDING_AUTOMATIC, percent, view.data(),
                          2, 4, "");
        // Token i is 14 pixels wide at a 16-pixel pitch from X + 8, so X + 8 + 16 * i + 7 is its
        // middle column.
        for (i32 i = 0; i < 10; ++i)
            EXPECT_EQ(view.At(X + 8 + 16 * i + 7, Y + 23 + 9), SlotColour(i < tokensOfA ? 10 : 12))
                << "percent " << percent << " token " << i;
        EXPECT_EQ(view.At(X + 154, Y + 3), SlotColour(19));
        EXPECT_EQ(view.At(X + 1, Y + 95), SlotColour(0));
    }

    struct Case {
        i32 state, mode, tactical, automatic;   // slots, 0 nothing drawn
    };
    const Case cases[] = {
        {ENGAGEMENT_COUNTDOWN, BOARDING_AUTOMATIC, 1, 6},
        {ENGAGEMENT_COUNTDOWN, BOARDING_TACTICAL, 5, 2},
        {ENGAGEMENT_ROUNDS, BOARDING_AUTOMATIC, 1, 6},
        {ENGAGEMENT_ROUNDS, BOARDING_TACTICAL, 1, 6},
        {ENGAGEMENT_FREE, BOARDING_AUTOMATIC, 0, 0},
        {ENGAGEMENT_TACTICAL, BOARDING_TACTICAL, 0, 0},
        {ENGAGEMENT_OUTCOME, BOARDING_AUTOMATIC, 0, 0},
    };
    // A fresh buffer for each case, so a button left from an earlier case cannot pass.
    for (const Case& c : cases) {
        TestBuffer fresh(640, 640);
        AboPanel_DrawSide(X, Y, 3, c.state, c.mode, 50, fresh.data(), 2, 4, "");
        auto colour = [](i32 slot) { return slot ? SlotColour(slot) : u16(0); };
        // The two reads are the tactical button's top-left at (X + 56, Y + 60) and its
        // bottom-right at (X + 111, Y + 89), 56 by 30.
        EXPECT_EQ(fresh.At(X + 56, Y + 60), colour(c.tactical)) << c.state << " " << c.mode;
        EXPECT_EQ(fresh.At(X + 56 + 55, Y + 89), colour(c.tactical)) << c.state << " " << c.mode;
        EXPECT_EQ(fresh.At(X + 128, Y + 60), colour(c.automatic)) << c.state << " " << c.mode;
        // In these cases the background is drawn exactly where the buttons are: in the countdown
        // and rounds states.
        EXPECT_EQ(fresh.At(X, Y), c.tactical ? SlotColour(0) : u16(0));
    }
}

TEST_F(EngagementPanelTest, TheCountAndTheNameAreWrittenAndALongNameIsCut)
{
    Blocks();
    TestBuffer view(640, 640);
    const i32 X = 100, Y = 100;
    const u16 ink = ENGAGEMENT_PANEL_TEXT_COLOUR;
    // Twenty W of 10 pixels: cut to 14, 140 pixels, centred in the 146.
    AboPanel_DrawSide(X, Y, 7, ENGAGEMENT_COUNTDOWN, BOARDING_AUTOMATIC, 50, view.data(), 1, 2,
                      "WWWWWWWWWWWWWWWWWWWW");
    // Fourteen W of 10 pixels make 140; (146 - 140) / 2 = 3, so the run starts at X + 6 + 3 = X +
    // 9 and ends at X + 148.
    EXPECT_EQ(view.Runs(Y + 8, ink), std::to_string(X + 9) + "-" + std::to_string(X + 148));
    // "07": two 4-pixel glyphs from x + 19.
    EXPECT_EQ(view.Runs(Y + 73, ink), std::to_string(X + 19) + "-" + std::to_string(X + 26));

    TestBuffer again(640, 640);
    AboPanel_DrawSide(X, Y, 12, ENGAGEMENT_COUNTDOWN, BOARDING_AUTOMATIC, 50, again.data(), 1, 2,
                      "AB");
    // "AB" is two 4-pixel glyphs, 8 pixels; (146 - 8) / 2 = 69, so the run is X + 75 to X + 82.
    EXPECT_EQ(again.Runs(Y + 8, ink), std::to_string(X + 6 + 69) + "-" + std::to_string(X + 82));
    // 12 needs no leading zero, yet takes the same two glyph places as "07".
    EXPECT_EQ(again.Runs(Y + 73, ink), std::to_string(X + 19) + "-" + std::to_string(X + 26));
}

TEST_F(EngagementPanelTest, APanelPartlyOffTheBufferWritesNothingOutsideIt)
{
    Blocks();
    // Positions: off the left edge, over the bottom-right corner, off both top and left, and the
    // panel's origin on the last pixel.
    for (auto [x, y] : {std::pair{-100, 10}, {560, 600}, {-185, -50}, {639, 639}}) {
        TestBuffer view(640, 640);
        AboPanel_DrawSide(x, y, 3, ENGAGEMENT_COUNTDOWN, BOARDING_TACTICAL, 70, view.data(), 1, 7,
                          "A LONG NAME");
        EXPECT_TRUE(view.GuardUntouched()) << x << "," << y;
        // Nothing wrapped onto the other side of the rows it crossed.
        for (i32 row = 0; row < 640; ++row)
            for (i32 col = 0; col < 640; ++col) {
                // The panel covers 186 by 100 from (x, y); anything nonzero outside it was drawn
                // past a clipped edge.
                bool inside = col >= x && col < x + 186 && row >= y && row < y + 100;
                if (!inside && view.At(col, row) != 0) {
                    ADD_FAILURE() << "(" << col << "," << row << ") written for a panel at " << x
                                  << "," << y;
                    return;
                }
            }
    }
}

TEST_F(EngagementPanelTest, TheButtonsAreHitOnTheShownPanelBoundsIncluded)
{
    Blocks();
    BoardingEngagement& e = EngagementTable[3];
    e.state = ENGAGEMENT_COUNTDOWN;
    e.panelX = 300;
    e.panelY = 32;
    e.panelShown = 1;
    struct Case {
        i32 x, y, tactical, automatic;
    };
    // With the panel at (300, 32), the tactical button is hit on x 356 to 412 and y 92 to 122,
    // both bounds included; the automatic one starts at x 428.
    const Case cases[] = {
        {356, 92, 1, 0},  {412, 122, 1, 0}, {355, 92, 0, 0}, {413, 100, 0, 0},
        {356, 123, 0, 0}, {428, 92, 0, 1},  {484, 122, 0, 1}, {485, 100, 0, 0},
        {300, 32, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AboPanel_HitTactical(c.x, c.y, 3), c.tactical) << c.x << "," << c.y;
        EXPECT_EQ(AboPanel_HitAuto(c.x, c.y, 3), c.automatic) << c.x << "," << c.y;
    }
    e.panelShown = 0;
    // A hidden panel answers no hit even on the button.
    EXPECT_EQ(AboPanel_HitTactical(356, 92, 3), 0);
    e.panelShown = 1;
    // Indexes outside the table, and slot 4, left untouched here, give no hit.
    for (i32 bad : {-1, i32(ENGAGEMENT_SLOTS), 4})
        EXPECT_EQ(AboPanel_HitAuto(428, 92, bad), 0);
    // The engagement table is shared, so the slot is reset for later tests.
    e = {};
}

TEST_F(EngagementPanelTest, TheNameDrawnIsNoLongerThanTheBoatsNameField)
{
    // A saved game's name may fill its field without a terminator: the
    // boat's label that follows is not drawn with it.
    Blocks();
    TestBuffer view(640, 640);
    u16* keptView = ViewBuffer;
    // The engagement draws its panel into ViewBuffer, so the test buffer is swapped in and the
    // kept one restored at the end.
    ViewBuffer = view.data();
    i32 own = Boat(PLAYER, 10);
    BoatTable[own].head.pick |= SPRITE_DRAWN;
    i32 enemy = Boat(ENEMY, 10);
    // The name field is filled to its last byte with no terminator, and the label placed after it.
    std::memset(BoatTable[enemy].name, 'A', sizeof BoatTable[enemy].name);
    std::snprintf(BoatTable[enemy].shortLabel, sizeof BoatTable[enemy].shortLabel, "LBL");
    AboEngage_BoatBoardsBoat(own, enemy);
    AboEngage_Update();
    i32 index = 0;
    while (index < ENGAGEMENT_SLOTS && !AboEngage_IsActive(index))
        ++index;
    ASSERT_LT(index, ENGAGEMENT_SLOTS);
    const BoardingEngagement& e = EngagementTable[index];
    ASSERT_EQ(e.panelShown, 1);
    // Fifteen 4-pixel letters, centred in the name line.
    i32 width = 4 * static_cast<i32>(sizeof BoatTable[enemy].name);
    // For fifteen letters: width 60, (146 - 60) / 2 = 43, so the run starts at panelX + 49.
    i32 left = e.panelX + 6 + (146 - width) / 2;
    EXPECT_EQ(view.Runs(e.panelY + 8, ENGAGEMENT_PANEL_TEXT_COLOUR),
              std::to_string(left) + "-" + std::to_string(left + width - 1));
    ViewBuffer = keptView;
}

TEST_F(EngagementPanelTest, TheSnapshotKeepsTheTableAsHeightAndWidthAfterAnEmptyPixelsWord)
{
    Blocks();
    // Filled with 0xEE so any byte packing skipped stands out against the zeros expected.
    std::vector<u8> block(GAME_SNAPSHOT_BYTES, 0xEE);
    GameSnapshot_Pack(block.data());
    auto word = [&](u32 at) {
        u32 v = 0;
        std::memcpy(&v, &block[at], 4);
        return v;
    };
    EXPECT_EQ(ENGAGEMENT_PANEL_PACKED_BYTES, i32(SNAP_BATTLE_WORDS - SNAP_PANEL_PICTURES));
    for (i32 slot = 0; slot < ENGAGEMENT_PANEL_PICTURES; ++slot) {
        // Each slot packs into 12 bytes: an empty pixels word, then height, then width.
        u32 at = SNAP_PANEL_PICTURES + 12 * u32(slot);
        EXPECT_EQ(word(at), 0u) << slot;
        EXPECT_EQ(word(at + 4), u32(EngagementPanelPictures[slot].height)) << slot;
        EXPECT_EQ(word(at + 8), u32(EngagementPanelPictures[slot].width)) << slot;
    }
    // Slot 0, the 186 by 100 background, is packed as height 100 then width 186.
    EXPECT_EQ(word(SNAP_PANEL_PICTURES + 4), 100u);
    EXPECT_EQ(word(SNAP_PANEL_PICTURES + 8), 186u);
    // Unpacking leaves the program's own table alone.
    u16* pixels = EngagementPanelPictures[0].pixels;
    // The panel's packed bytes are overwritten before unpacking, so a table rebuilt from them
    // would show.
    std::fill(block.begin() + SNAP_PANEL_PICTURES, block.begin() + SNAP_BATTLE_WORDS, 0x5A);
    GameSnapshot_Unpack(block.data());
    EXPECT_EQ(EngagementPanelPictures[0].pixels, pixels);
    EXPECT_EQ(EngagementPanelPictures[0].width, 186);
}

TEST_F(EngagementPanelTest, PicturesAreLoadedTheBackgroundFirstThenEachButtonsStates)
{
    // Nothing in the data: the reports come in the loading order.
    AboPanel_ClearPictures();
    i32 boxes = SysWin_BoxCount();
    AboPanel_LoadPictures();
    // The background, then buttons 1, 3, 5, then 2, 4, 6, then slots 9 to 22; slots 7 and 8 are
    // never reported.
    const i32 order[] = {0, 1, 3, 5, 2, 4, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    ASSERT_EQ(SysWin_BoxCount(), boxes + i32(std::size(order)));
    for (i32 k = 0; k < i32(std::size(order)); ++k) {
        const char* title = nullptr;
        const char* text = nullptr;
        u32 style = 0;
        SysWin_BoxAt(boxes + k, &title, &text, &style);
        std::string name = EngagementPanelPictureNames[order[k]];
        // Only the part after the first backslash is looked for in the report's text.
        name = name.substr(name.find('\\') + 1);
        EXPECT_NE(std::string(text).find(name), std::string::npos) << k << ": " << text;
    }
}
