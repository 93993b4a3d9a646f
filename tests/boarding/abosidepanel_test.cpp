/*
 * Tests the boarding side panel: the balance of tokens between the two sides, the texts and
 * pictures each side shows, where they are drawn, and the message boxes' buttons. Most tests point
 * the view at an 800 by 600 test buffer, fill picture slots with plain blocks of one colour each,
 * then read pixels back, so a colour found at a spot tells which picture or text was drawn there.
 * The globals the panel reads, the two sides, the engagement index, the balance offset and any
 * text table entry a test replaces, are saved and put back so later tests see them unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "boarding/abobattle.h"
#include "boarding/aboengage.h"
#include "boarding/abomsgbox.h"
#include "boarding/abopanel.h"
#include "engine/blit.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/text.h"
#include "tests/boarding/battleentryfixture.h"
#include "tests/boarding/boardingfixture.h"
#include "tests/engine/testfont.h"
#include "tools/abopanelset.h"
#include "tools/battlepics.h"
#include "tools/battleset.h"
#include "tools/tgawriter.h"

namespace {

class SidePanelTest : public BoardingTest {
protected:
    std::vector<std::vector<u16>> blocks = std::vector<std::vector<u16>>(BATTLE_PICTURE_SLOTS);
    FontFile* font = nullptr;
    TestBuffer* screen = nullptr;
    // These copies are taken when the fixture is built, before any test changes the sides, and
    // TearDown writes them back.
    BattleSide keptLocal = SideLocal, keptOpp = SideOpp;
    i32 keptEngagement = BattleEngIdx;

    void SetUp() override
    {
        BoardingTest::SetUp();
        // The test font is written into the data set and loaded from there; as the main font it
        // draws panel texts four pixels a character, widths the placement checks rely on.
        DataSet_WriteFile(root, "TEST.F32", FontWriter_Write(TestFont()));
        font = Font_Load(DataSet_HostPath(root, "TEST.F32").c_str());
        ASSERT_NE(font, nullptr);
        FontMain = font;
        screen = new TestBuffer(800, 600);
        ViewBuffer = screen->data();
    }

    void TearDown() override
    {
        // The slots point into this fixture's blocks, so they are emptied before the blocks go
        // away with the fixture.
        for (BattlePicture& p : BattlePictureSlots)
            p = {};
        ViewBuffer = nullptr;
        delete screen;
        FontMain = nullptr;
        Text_Free(font);
        SideLocal = keptLocal;
        SideOpp = keptOpp;
        BattleEngIdx = keptEngagement;
        BalanceOffset = 0;
        BoardingTest::TearDown();
    }

    void Block(i32 slot, i32 w, i32 h, u16 colour)
    {
        blocks[slot].assign(static_cast<size_t>(w * h), colour);
        BattlePictureSlots[slot] = {blocks[slot].data(), w, h};
    }

    // A boat engagement of the player's boat (A) against the enemy's.
    void Engagement(i32 percent)
    {
        i32 own = Boat(PLAYER, 12);
        std::snprintf(BoatTable[own].name, sizeof BoatTable[own].name, "OURS");
        i32 enemy = Boat(ENEMY, 4);
        std::snprintf(BoatTable[enemy].name, sizeof BoatTable[enemy].name, "THEIRS");
        BoardingEngagement& e = EngagementTable[0];
        e.state = ENGAGEMENT_TACTICAL;
        e.leadA = own;
        e.leadB = enemy;
        // A town of -1 leaves the engagement without a town, so the opponent's name comes from its
        // boat.
        e.description.town = -1;
        // With the player's boat as leadA this percent is the local estimate; with the leads
        // swapped the local estimate becomes 100 minus it, 40 for 60.
        e.percent = percent;
        BattleEngIdx = 0;
    }
};

} // namespace

TEST_F(SidePanelTest, TheBalanceStartsAtTheEstimateAndMovesWithTheMenAlive)
{
    Engagement(60);
    SideLocal.alive = 12;
    SideOpp.alive = 4;
    // The offset is the estimate less the share of men alive: 12 of 16 is 75, and 60 - 75 = -15;
    // tokens are share plus offset in tens, so 75 - 15 = 60 gives 6.
    AboPanel_ComputeBalanceOffset();
    EXPECT_EQ(BalanceOffset, -15);
    EXPECT_EQ(AboPanel_BalanceTokens(), 6);
    SideOpp.alive = 2;
    EXPECT_EQ(AboPanel_BalanceTokens(), 7);   // 1200 / 14 - 15 = 70
    // Held to 0..10 tokens, none when nobody is alive.
    SideOpp.alive = 0;
    // With no opponent alive the share is 100, and 100 - 15 = 85 gives 8; an offset of 50 would
    // make 15 tokens, held to 10.
    EXPECT_EQ(AboPanel_BalanceTokens(), 8);
    BalanceOffset = 50;
    EXPECT_EQ(AboPanel_BalanceTokens(), 10);
    SideLocal.alive = 0;
    EXPECT_EQ(AboPanel_BalanceTokens(), 0);
    BalanceOffset = -200;
    SideLocal.alive = 3;
    SideOpp.alive = 3;
    EXPECT_EQ(AboPanel_BalanceTokens(), 0);

    // The estimate is the first boat's side's: the opponent's first boat
    // gives the player the rest.
    std::swap(EngagementTable[0].leadA, EngagementTable[0].leadB);
    EXPECT_EQ(AboPanel_LocalEstimate(), 40);
    SideLocal.alive = SideOpp.alive = 0;
    // With nobody alive the offset comes out at -10, the estimate 40 less an even share of 50.
    AboPanel_ComputeBalanceOffset();
    EXPECT_EQ(BalanceOffset, -10);

    // Drawn: local tokens then the opponent's, each width + 2 apart.
    Block(1, 14, 18, 0x1111);
    Block(2, 14, 18, 0x2222);
    SideLocal.alive = 7;
    SideOpp.alive = 3;
    BalanceOffset = 0;
    // Sampling 3 pixels into each 16-pixel step on row 290, inside the 18-row token, finds 7 local
    // tokens then 3 of the opponent's.
    AboPanel_Balance(625, 284);
    for (i32 i = 0; i < 10; ++i)
        EXPECT_EQ(screen->At(625 + 16 * i + 3, 290), i < 7 ? 0x1111 : 0x2222) << i;
}

TEST_F(SidePanelTest, SideTextsComeFromTheLeadersKindAndAreCut)
{
    Engagement(50);
    std::snprintf(NationTable[PLAYER].captainName, sizeof NationTable[PLAYER].captainName,
                  "DRAKE");
    char* keptTitle = TextTable[VS_GOVERNOR];
    // The title is 38 characters long; the opponent's title text keeps only its first 29.
    char longTitle[] = "A GOVERNOR OF A VERY LONG TITLE INDEED";
    TextTable[VS_GOVERNOR] = longTitle;
    // Leader kind 0 takes the nation's captain name, kind 4 the governor title and, below, kind 1
    // the captain title from the text table.
    SideLocal.leaderKind = 0;
    SideOpp.leaderKind = 4;
    AboPanel_SideTexts();
    EXPECT_STREQ(SideTexts[SIDE_TEXT_LOCAL_NAME].text, "OURS");
    EXPECT_STREQ(SideTexts[SIDE_TEXT_OPP_NAME].text, "THEIRS");
    EXPECT_STREQ(SideTexts[SIDE_TEXT_LOCAL_TITLE].text, "DRAKE");
    EXPECT_EQ(std::string(SideTexts[SIDE_TEXT_OPP_TITLE].text), std::string(longTitle, 29));
    EXPECT_EQ(SideTexts[SIDE_TEXT_OPP_NAME].colour, 0x668B);
    EXPECT_EQ(SideTexts[SIDE_TEXT_OPP_TITLE].colour, 0x7F6E);
    SideOpp.leaderKind = 1;
    AboPanel_SideTexts();
    EXPECT_STREQ(SideTexts[SIDE_TEXT_OPP_TITLE].text, TextTable[VS_CAPTAIN]);
    TextTable[VS_GOVERNOR] = keptTitle;
}

TEST_F(SidePanelTest, SideTextsReadNoFurtherThanTheNameFields)
{
    // A saved game's names may fill their fields without a terminator: the
    // field that follows is not part of the name.
    Engagement(50);
    BoardingEngagement& e = EngagementTable[0];
    BoatRecord& own = BoatTable[e.leadA];
    std::memset(own.name, 'B', sizeof own.name);
    // Short strings go into the other fields so that any text taken from them would differ from
    // the run of letters expected.
    std::snprintf(own.shortLabel, sizeof own.shortLabel, "LBL");
    NationRecord& nation = NationTable[PLAYER];
    char keptCaptain[sizeof nation.captainName];
    std::memcpy(keptCaptain, nation.captainName, sizeof keptCaptain);
    std::memset(nation.captainName, 'C', sizeof nation.captainName);
    TownRecord& town = TownTable[TOWN_HELD];
    char keptName[sizeof town.name], keptLocal[sizeof town.localName];
    std::memcpy(keptName, town.name, sizeof keptName);
    std::memcpy(keptLocal, town.localName, sizeof keptLocal);
    std::memset(town.name, 'T', sizeof town.name);
    std::snprintf(town.localName, sizeof town.localName, "LOCAL");
    // With a town set on the engagement the opponent's name is taken from the town's name field.
    e.description.town = TOWN_HELD;
    SideLocal.leaderKind = 0;
    SideOpp.leaderKind = 1;
    AboPanel_SideTexts();
    EXPECT_EQ(std::string(SideTexts[SIDE_TEXT_LOCAL_NAME].text), std::string(sizeof own.name, 'B'));
    EXPECT_EQ(std::string(SideTexts[SIDE_TEXT_LOCAL_TITLE].text),
              std::string(sizeof nation.captainName, 'C'));
    EXPECT_EQ(std::string(SideTexts[SIDE_TEXT_OPP_NAME].text), std::string(sizeof town.name, 'T'));
    std::memcpy(nation.captainName, keptCaptain, sizeof keptCaptain);
    std::memcpy(town.name, keptName, sizeof keptName);
    std::memcpy(town.localName, keptLocal, sizeof keptLocal);
}

TEST_F(SidePanelTest, PicturesComeByNationLeaderAndTerrainAndAPirateWithoutCharacterIsTheHarbourOne)
{
    // Each picture is a 16-bit true-colour TGA of its own width, so the width found in a slot
    // tells which file was loaded into it.
    auto picture = [&](const std::string& name, int w, int h) {
        TgaPicture p;
        p.width = w;
        p.height = h;
        p.bitsPerPixel = 16;
        p.pixels.assign(size_t(w * h) * 2, 0x11);
        DataSet_WriteFile(root, "DATA\\" + name, TgaWriter_Write(p, TGA_WRITE_TRUE_COLOUR));
    };
    picture("Board\\W2XHPirN.TGA", 7, 5);
    picture("Board\\W2XCapFn.TGA", 8, 5);
    picture("Abordage\\Interf\\WBSOLDVF.TGA", 9, 5);
    picture("Abordage\\Interf\\WBLIEUBB.TGA", 10, 5);
    picture("F_Board\\Waperspi.TGA", 11, 5);
    // The local side is a town of nation 1 with a leader of kind 1, the opponent nation 6 with a
    // leader of kind 0; the slots checked below are those these choices fill.
    SideLocal = {};
    SideLocal.kind = 1;   // a town
    SideLocal.nation = 1;
    SideLocal.leaderKind = 1;
    SideOpp = {};
    SideOpp.nation = 6;
    SideOpp.leaderKind = 0;
    AboPanel_ClearSlots();
    // The count of shown boxes is taken first, so any box raised for the missing pictures would
    // show as a difference.
    i32 boxes = SysWin_BoxCount();
    AboPanel_LoadSidePictures();
    AboPanel_LoadMessagePictures();
    EXPECT_EQ(BattlePictureSlots[3].width, 8);
    EXPECT_EQ(BattlePictureSlots[4].width, 7);
    EXPECT_EQ(BattlePictureSlots[5].width, 9);
    EXPECT_EQ(BattlePictureSlots[8].width, 10);
    EXPECT_EQ(BattlePictureSlots[2].width, 11);
    // Missing pictures leave their slots empty, and no box is shown for them.
    EXPECT_EQ(BattlePictureSlots[0].pixels, nullptr);
    EXPECT_EQ(BattlePictureSlots[BATTLE_PICTURE_BOX].pixels, nullptr);
    EXPECT_EQ(SysWin_BoxCount(), boxes) << TestKit_BoxText(boxes);
    AboPanel_FreeSlots();
    for (const BattlePicture& p : BattlePictureSlots)
        EXPECT_EQ(p.pixels, nullptr);
}

TEST_F(SidePanelTest, PicturesLargerThanTheirPlaceWriteNothingOutsideTheScreen)
{
    Block(0, 300, 700, 0x1234);
    Block(BATTLE_PICTURE_FRAME, 700, 600, 0x4321);
    SideLocal = {};
    SideOpp = {};
    SideLocal.leader = SideOpp.leader = -1;
    AboPanel_Draw();
    // The frame, 700 wide and drawn from x -92, ends at x 607 and, drawn last, covers the top left
    // corner; slot 0's block, taller than the screen, is cut at the bottom yet still reaches (799,
    // 599).
    AboPanel_DrawPictureKeyed(BATTLE_PICTURE_FRAME, 608 - 700, 0);
    EXPECT_TRUE(screen->GuardUntouched());
    EXPECT_EQ(screen->At(799, 599), 0x1234);
    EXPECT_EQ(screen->At(0, 0), 0x4321);
    EXPECT_EQ(screen->At(607, 599), 0x4321);
}

TEST_F(SidePanelTest, AButtonActsOnlyWhenPressedAndReleasedOverIt)
{
    Block(BATTLE_PICTURE_BOX, 386, 160, 0x0101);
    Block(BATTLE_PICTURE_BUTTON, 120, 32, 0x0202);
    Block(BATTLE_PICTURE_PRESSED, 120, 32, 0x0303);
    Block(BATTLE_PICTURE_LIT, 120, 32, 0x0404);
    AboMsgBox_SetupTwo(&AboMsgTwo, VS_BOARDINGQUIT, VS_NO, VS_YES);
    const AboMsgButton& first = AboMsgTwo.button[0];
    const AboMsgButton& second = AboMsgTwo.button[1];
    // The first button's left is 30 in from 304 - 193 = 111, at 141, and its top is at 407 - 80 =
    // 327.
    ASSERT_EQ(first.region.xmin, 304 - 193 + 30);
    ASSERT_EQ(first.region.ymin, 407 - 80);
    auto at = [](i32 x, i32 y) {
        InputState.cursorX = x;
        InputState.cursorY = y;
    };
    // Press on the first, move off, release elsewhere: nothing.
    at(first.region.xmin + 5, first.region.ymin + 5);
    EXPECT_EQ(AboMsgBox_UpdateButtons(&AboMsgTwo, MOUSE_LEFT_DOWN), 0);
    EXPECT_EQ(first.state, MSGBOX_BUTTON_PRESSED);
    EXPECT_EQ(first.pressedDown, 1);
    at(10, 10);
    // With no event, moving off the pressed button sets it back to normal but keeps pressedDown
    // until a release; releasing over the second clears it and only lights the second, returning
    // 0.
    EXPECT_EQ(AboMsgBox_UpdateButtons(&AboMsgTwo, 0), 0);
    EXPECT_EQ(first.state, MSGBOX_BUTTON_NORMAL);
    at(second.region.xmin + 5, second.region.ymin + 5);
    EXPECT_EQ(AboMsgBox_UpdateButtons(&AboMsgTwo, MOUSE_LEFT_UP), 0);
    EXPECT_EQ(first.pressedDown, 0);
    EXPECT_EQ(second.state, MSGBOX_BUTTON_LIT);
    // Pressed and released over the second: it acts.
    EXPECT_EQ(AboMsgBox_UpdateButtons(&AboMsgTwo, MOUSE_LEFT_DOWN), 0);
    EXPECT_EQ(AboMsgBox_UpdateButtons(&AboMsgTwo, 0), 0);
    EXPECT_EQ(second.state, MSGBOX_BUTTON_PRESSED);
    AboMsgBox_DrawTwo(&AboMsgTwo);
    EXPECT_EQ(screen->At(second.region.xmin, second.region.ymin), 0x0303);
    EXPECT_EQ(screen->At(first.region.xmin, first.region.ymin), 0x0202);
    EXPECT_EQ(screen->At(AboMsgTwo.box.xmin, AboMsgTwo.box.ymin), 0x0101);
    // This press and release are both over the second button, so the release returns 2; InputState
    // is global and is reset after.
    EXPECT_EQ(AboMsgBox_UpdateButtons(&AboMsgTwo, MOUSE_LEFT_UP), 2);
    InputState = {};
}

namespace {

// The battle entered on the data set's files.
class SidePanelEntryTest : public BattleEntryTest {};

} // namespace

TEST_F(SidePanelEntryTest, TheFirstDrawingShowsTheEstimateWhateverTheLastBattleLeft)
{
    // Offsets far past either end are left in BalanceOffset before entering, and the first drawing
    // must still show LocalEstimate / 10 local tokens.
    for (i32 stale : {-200, 200}) {
        BalanceOffset = stale;
        AboBattle_Enter();
        const BattlePicture& local = BattlePictureSlots[1];
        const BattlePicture& opp = BattlePictureSlots[2];
        ASSERT_NE(local.pixels, nullptr);
        ASSERT_NE(opp.pixels, nullptr);
        const i32 px = 7, py = 9;
        // The pixel at (7, 9) of each token picture must differ between the sides, so each drawn
        // token can be told apart by it.
        u16 localInk = local.pixels[py * local.width + px], oppInk = opp.pixels[py * opp.width + px];
        ASSERT_NE(localInk, oppInk);
        i32 expected = AboPanel_LocalEstimate() / 10, shown = 0, x = 625;
        for (i32 i = 0; i < 10; ++i) {
            u16 ink = ViewBuffer[(284 + py) * BATTLE_PANEL_PITCH + x + px];
            EXPECT_TRUE(ink == localInk || ink == oppInk) << i;
            shown += ink == localInk;
            // Tokens may differ in width, so x moves on by the width of the token just read plus
            // the 2-pixel gap.
            x += (ink == localInk ? local.width : opp.width) + 2;
        }
        EXPECT_EQ(shown, expected) << "after an offset of " << stale;
        AboBattle_Leave();
    }
}

TEST_F(SidePanelTest, EachSideHasItsPlacesAndTheLocalBoatSideIsBelow)
{
    // Portraits, sailors and officers of each side in colours of their own.
    for (i32 slot = 3; slot <= 8; ++slot)
        Block(slot, 20, 20, static_cast<u16>(0x0300 + slot));
    Engagement(50);
    std::snprintf(NationTable[PLAYER].captainName, sizeof NationTable[PLAYER].captainName, "AB");
    SideLocal = {};
    SideOpp = {};
    SideLocal.leader = SideOpp.leader = -1;
    SideOpp.leaderKind = 0;
    SideLocal.leaderKind = 0;
    SideLocal.sailors = 7;
    SideOpp.officers = 3;
    const i32 h = TEST_FONT_HEIGHT;
    // For a boat the local side takes the bottom places, for a town the top ones; the screen is
    // cleared each pass so pixels from the last do not count.
    for (i32 localKind : {SIDE_BOAT, SIDE_TOWN}) {
        screen->pixels.assign(screen->pixels.size(), 0);
        SideLocal.kind = localKind;
        AboPanel_SideTexts();
        AboPanel_Draw();
        bool localBelow = localKind == SIDE_BOAT;
        struct Place {
            i32 portraitY, crewY, nameY, titleY, countY;
        };
        const Place top = {25, 181, 10, 138, 241}, bottom = {470, 339, 451, 584, 399};
        for (i32 local : {1, 0}) {
            // The local side uses slots 3, 5 and 7 and the opponent the slot after each, which is
            // why the opponent's colours are one more.
            const Place& at = (local == 1) == localBelow ? bottom : top;
            i32 offset = local ? 0 : 1;
            std::string side = local ? "local " : "opponent ";
            EXPECT_EQ(screen->At(659, at.portraitY), 0x0303 + offset) << side << localKind;
            // The pixels just left of and above each picture are 0, which pins its top left corner
            // exactly.
            EXPECT_EQ(screen->At(658, at.portraitY), 0) << side << localKind;
            EXPECT_EQ(screen->At(659, at.portraitY - 1), 0) << side << localKind;
            EXPECT_EQ(screen->At(630, at.crewY), 0x0305 + offset) << side << localKind;
            EXPECT_EQ(screen->At(731, at.crewY), 0x0307 + offset) << side << localKind;
            EXPECT_EQ(screen->At(629, at.crewY), 0) << side << localKind;
            // Texts centred on their x, half the font's height above their y.
            const char* name = local ? "OURS" : "THEIRS";
            // At four pixels a character a name w wide centred on x 703 starts at 703 - w / 2; for
            // "OURS" that is 695 to 710.
            i32 w = 4 * static_cast<i32>(std::strlen(name));
            EXPECT_EQ(screen->Runs(at.nameY - h / 2, 0x668B),
                      std::to_string(703 - w / 2) + "-" + std::to_string(703 - w / 2 + w - 1))
                << side << localKind;
            // The empty row above shows the text's top is exactly half the font's height above
            // nameY.
            EXPECT_EQ(screen->Runs(at.nameY - h / 2 - 1, 0x668B), "") << side << localKind;
            if (local) {
                EXPECT_EQ(screen->Runs(at.titleY - h / 2, 0x7F6E), "701-708") << localKind;
                // "7" sailors at 653, "0" officers at 754.
                EXPECT_EQ(screen->Runs(at.countY - h / 2, 0x668B), "651-654 752-755") << localKind;
            }
        }
    }
}

TEST_F(SidePanelTest, AButtonsTextSinksWhenPressed)
{
    Block(BATTLE_PICTURE_BOX, 386, 160, 0x0101);
    Block(BATTLE_PICTURE_BUTTON, 120, 32, 0x0202);
    Block(BATTLE_PICTURE_PRESSED, 120, 32, 0x0303);
    Block(BATTLE_PICTURE_LIT, 120, 32, 0x0404);
    char* kept = TextTable[VS_OK];
    char label[] = "AB";
    TextTable[VS_OK] = label;
    AboMsgBox_SetupOne(&AboMsgOne, -1, VS_OK);
    AboMsgButton& b = AboMsgOne.button[0];
    // The single button is centred in the box at 111 + 385 / 2 - 60 = 243, and the 8-pixel label
    // "AB" starts 60 - 4 in so that it sits in the middle.
    EXPECT_EQ(b.region.xmin, 111 + 385 / 2 - 60);
    EXPECT_EQ(b.region.ymin, 407 - 80);
    EXPECT_EQ(b.textX, b.region.xmin + 60 - 4);
    EXPECT_EQ(b.textY, b.region.ymin + 16 - TEST_FONT_HEIGHT / 2);
    // The bounding box of a colour inside the button.
    auto box = [&](u16 colour) {
        i32 x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
        for (i32 y = b.region.ymin; y <= b.region.ymax; ++y)
            for (i32 x = b.region.xmin; x <= b.region.xmax; ++x)
                if (screen->At(x, y) == colour) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        // Offsets are taken from the text's place, so each case reads as a shift of the label.
        return std::to_string(x0 - b.textX) + "," + std::to_string(y0 - b.textY) + " " +
               std::to_string(x1 - b.textX) + "," + std::to_string(y1 - b.textY);
    };
    struct Case {
        i32 state;
        u16 picture;
        const char* white;
        const char* black;   // the shadow, offsets from the text's place
    };
    // Normal and lit draw the white text at its place with the black shadow one pixel right and
    // down; pressed moves both one pixel left and one down.
    const Case cases[] = {
        {MSGBOX_BUTTON_NORMAL, 0x0202, "0,0 7,3", "1,1 8,4"},
        {MSGBOX_BUTTON_LIT, 0x0404, "0,0 7,3", "1,1 8,4"},
        {MSGBOX_BUTTON_PRESSED, 0x0303, "-1,1 6,4", "0,2 7,5"},
    };
    for (const Case& c : cases) {
        b.state = c.state;
        AboMsgBox_DrawOne(&AboMsgOne);
        EXPECT_EQ(screen->At(b.region.xmin, b.region.ymin), c.picture) << c.state;
        EXPECT_EQ(box(0x7FFF), c.white) << c.state;
        EXPECT_EQ(box(0x0000), c.black) << c.state;
    }
    TextTable[VS_OK] = kept;
}
