/*
 * Tests how the map cursor picks its picture from the cell and the object under the mouse, and how
 * the panel cursor is drawn straight into a locked 16-bit surface. CursorTest replaces the game
 * callbacks in CallUps with stubs that return fields of the file-level Game record. It links two
 * animation frames per cursor id and works out the shown cursor from the frame the display entry
 * points at. PanelCursorTest instead points DisplaySurface at a vector and checks its pixels
 * directly. Both fixtures put back or clear the globals they change in TearDown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/blit.h"
#include "engine/callup.h"
#include "engine/cursor.h"
#include "engine/dxddraw.h"
#include "engine/input.h"
#include "sea/view.h"
#include "tests/engine/spritefixture.h"

// What the game answers the cursor, set by each test.
static struct {
    // Each field is returned unchanged by the stub of the matching name; SetUp zeroes them all and
    // then sets only standing.
    u32 cell;
    i32 selected, seenCurrent, own, fight, ball, frame, standing;
} Game;

static i32 Selected() { return Game.selected; }
static i32 SeenCurrent() { return Game.seenCurrent; }
static u32 Cell() { return Game.cell; }
// Stubs that take a boat or town argument ignore it, so every boat or town asked about gets the
// same answer.
static i32 Own(i32) { return Game.own; }
static i32 Fight(i32) { return Game.fight; }
static i32 Ball() { return Game.ball; }
static i32 Frame() { return Game.frame; }
static i32 Standing(i32) { return Game.standing; }
// The drag box reads as closed by default; one test swaps in a lambda that reports it open.
static i32 NoDrag() { return 0; }

class CursorTest : public SpriteTest {
protected:
    // Frame 0's next points to frame 1, while frame 1's next stays null from the zero
    // initialisation; the animation checks rely on that null to see the wrap back to frame 0.
    AnmFrame frames[CURSOR_IDS][2] = {};
    DisplayEntry entry = {};
    // Copy of the callback table taken when the fixture is built, before SetUp overwrites its
    // entries, and put back in TearDown.
    CallUpTable saved = CallUps;

    void SetUp() override
    {
        SpriteTest::SetUp();
        Game = {};
        Game.standing = TOWN_AT_PEACE;
        CallUps.selectedCount = Selected;
        CallUps.currentSeenByPlayer = SeenCurrent;
        CallUps.cellUnderMouse = Cell;
        CallUps.boatIsPlayers = Own;
        CallUps.firstSelectedFightState = Fight;
        CallUps.firstSelectedBallKind = Ball;
        CallUps.frameCounter = Frame;
        CallUps.townStanding = Standing;
        CallUps.dragBoxOpen = NoDrag;
        for (i32 id = 0; id < CURSOR_IDS; ++id) {
            frames[id][0].next = &frames[id][1];
            frames[id][1].previous = &frames[id][0];
            CursorSet.anims[id] = &frames[id][0];
        }
        CursorSet.entry = &entry;
        // Starts every test from the select cursor with an empty hover cache, so no earlier test's
        // hover state carries over.
        Cursor_Set(CURSOR_SELECT);
        Cursor_ResetHoverCache();
        // The mouse sits at (100,100), the same screen point that Under paints its pick at.
        InputState.cursorX = 100;
        InputState.cursorY = 100;
    }
    void TearDown() override
    {
        CallUps = saved;
        CursorSet = {};
        SpriteTest::TearDown();
    }
    i32 Shown() const
    {
        // Finds the cursor id from the address of the entry's current frame; -1 means the frame
        // belongs to none of the fixture's tables.
        for (i32 id = 0; id < CURSOR_IDS; ++id)
            if (entry.frame == &frames[id][0] || entry.frame == &frames[id][1])
                return id;
        return -1;
    }
    // Adds the view offset to the mouse position, so the pick lands where the hover lookup under
    // the cursor reads it.
    void Under(u32 pick) { SsListe_Paint(100 + ViewState.offsetX, 100 + ViewState.offsetY, 1, pick); }
};

TEST_F(CursorTest, CellCodesAsTheyShow)
{
    struct Case {
        u32 kind;
        i32 standing;
        i32 cursor;
    } cases[] = {
        {0x04000000, TOWN_AT_PEACE, CURSOR_SAIL},      {0x06000000, TOWN_AT_PEACE, CURSOR_SAIL},
        {0x12000000, TOWN_AT_PEACE, CURSOR_ANCHOR},    {0x1E000000, TOWN_PLAYERS, CURSOR_ANCHOR},
        {0x14000000, TOWN_AT_PEACE, CURSOR_SELECT},    {0x0A000000, TOWN_AT_WAR, CURSOR_BOARD},
        {0x0C000000, TOWN_AT_WAR_HIDDEN, CURSOR_FORBIDDEN},
        // A town id beyond the map's towns names none.
        {0x1E000000, TOWN_NOT_ON_MAP, CURSOR_FORBIDDEN},
        {0x02000000, TOWN_AT_PEACE, CURSOR_FORBIDDEN}, {0x0E000000, TOWN_PLAYERS, CURSOR_FORBIDDEN},
        {0x00000000, TOWN_AT_PEACE, CURSOR_FORBIDDEN},
    };
    // The same code 0x1E000000 gives the anchor for a player town but forbidden for a town not on
    // the map, so the town's standing decides and not the code alone.
    for (const Case& c : cases) {
        Game.standing = c.standing;
        EXPECT_EQ(Cursor_ForCellCode(c.kind, 3), c.cursor) << std::hex << c.kind;
    }
}

TEST_F(CursorTest, LeavingUnexploredCellsResetsTheHover)
{
    Game.selected = 1;
    Game.cell = 0x04000000;   // unexplored water
    Cursor_UpdateHover();
    EXPECT_EQ(HoverLastCellKind, HOVER_UNEXPLORED);
    EXPECT_EQ(Shown(), CURSOR_SAIL);
    Game.cell = 0x80000000u | 0x02000000;   // explored island
    Cursor_UpdateHover();
    // The first update after leaving only clears the cache: the pick id becomes all ones, the cell
    // kind none, and the sail picture stays.
    EXPECT_EQ(HoverPickId, 0xFFFFFFFFu);
    EXPECT_EQ(HoverLastCellKind, HOVER_NONE);
    Cursor_UpdateHover();   // the next frame reads the cell
    EXPECT_EQ(Shown(), CURSOR_FORBIDDEN);
}

TEST_F(CursorTest, NothingSelectedAlwaysSelects)
{
    // With no boat selected, the select cursor wins over both this water cell and the boat painted
    // below; HoverIndex still takes the pick's low part, 5.
    Game.cell = 0x80000000u | 0x04000000;
    Cursor_UpdateHover();
    EXPECT_EQ(Shown(), CURSOR_SELECT);
    Under(PICK_BOAT << PICK_KIND_SHIFT | 5);
    Cursor_UpdateHover();
    EXPECT_EQ(Shown(), CURSOR_SELECT);
    EXPECT_EQ(HoverIndex, 5);
}

TEST_F(CursorTest, EnemyBoatFiresThenBoards)
{
    Game.fight = FIGHT_STATE_NOT_FIGHTING;
    Game.selected = 1;
    Game.ball = 2;
    Game.cell = 0x80000000u | 0x04000000;
    Under(PICK_BOAT << PICK_KIND_SHIFT | 7);
    Cursor_UpdateHover();
    // With one idle boat selected and ball kind 2, the cursor id is 3; HoverClass is 1 for this
    // boat pick, against 2 for the building in a later test.
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(HoverClass, 1);
    // The same object next frame keeps its animation where it is.
    Game.frame = 1;
    // Odd frame counter 1 on an unchanged pick moves from frame 0 to frame 1. The second update
    // finds frame 1's next null and goes back to frame 0.
    Cursor_UpdateHover();
    EXPECT_EQ(entry.frame, &frames[3][1]);
    Cursor_UpdateHover();
    EXPECT_EQ(entry.frame, &frames[3][0]);   // the last frame starts the animation again

    Game.fight = FIGHT_STATE_FIGHTING;
    // Resetting the hover cache makes the next update choose the cursor afresh for the same pick,
    // now that the fight state has changed.
    Cursor_ResetHoverCache();
    Cursor_UpdateHover();
    EXPECT_EQ(Shown(), CURSOR_BOARD);

    // Several selected fire plainly; an own boat or a foreign one under inspection selects.
    Game.fight = FIGHT_STATE_NOT_FIGHTING;
    Game.selected = 3;
    Cursor_ResetHoverCache();
    Cursor_UpdateHover();
    EXPECT_EQ(Shown(), CURSOR_FIRE);
    Game.own = 1;
    Cursor_ResetHoverCache();
    Cursor_UpdateHover();
    EXPECT_EQ(Shown(), CURSOR_SELECT);
}

// The panel cursor on a surface of our own: 800 x 600 at 1600 bytes a row.
class PanelCursorTest : public testing::Test {
protected:
    // The fill 0x1111 marks untouched pixels. 800 pixels of 2 bytes give the 1600-byte pitch set
    // in SetUp.
    std::vector<u16> surface = std::vector<u16>(800 * 600, 0x1111);
    // The first pixel is the transparent key and the second is 0x7FFF, so column 0 shows keying
    // and column 1 shows copying.
    std::vector<u16> picture = std::vector<u16>(32 * 24, 0x7C1F);
    DisplaySurfaceRecord saved = DisplaySurface;
    void SetUp() override
    {
        picture[0] = PANEL_CURSOR_CLEAR;
        picture[1] = 0x7FFF;
        CursorSet.panelPixels = picture.data();
        CursorSet.panelWidth = 32;
        CursorSet.panelHeight = 24;
        DisplaySurface.lockedPixels = reinterpret_cast<u8*>(surface.data());
        DisplaySurface.pitchBytes = 1600;
    }
    void TearDown() override
    {
        DisplaySurface = saved;
        CursorSet = {};
    }
    // Reads pixel (x, y) of the 800-wide surface.
    u16 At(i32 x, i32 y) const { return surface[y * 800 + x]; }
};

TEST_F(PanelCursorTest, ClippedAtTheRightEdgeKeyedAndIn565)
{
    InputState.cursorX = 790;
    InputState.cursorY = 590;
    // At x=790 only 800-790 = 10 columns fit, and at y=590 only 10 rows, so the drawn width and
    // height are both clipped to 10.
    Cursor_DrawPanelCursor555();
    EXPECT_EQ(CursorSet.panelDrawnWidth, 10);
    EXPECT_EQ(CursorSet.panelDrawnHeight, 10);
    EXPECT_EQ(At(790, 590), 0x1111);   // transparent
    EXPECT_EQ(At(791, 590), 0x7FFF);
    EXPECT_EQ(At(799, 599), 0x7C1F);

    InputState.cursorX = 700;
    InputState.cursorY = 100;
    // The 565 draw converts each copied pixel as x + (x & 0x7FE0): 0x7FFF becomes 0xFFDF, and
    // 0x7C1F becomes 0xF81F.
    Cursor_DrawPanelCursor565();
    EXPECT_EQ(At(701, 100), 0x7FFF + (0x7FFF & 0x7FE0));
    EXPECT_EQ(At(702, 100), static_cast<u16>(0x7C1F + (0x7C1F & 0x7FE0)));
    // The 32-wide picture drawn at x=700 covers columns 700 to 731, so column 732 keeps the fill.
    EXPECT_EQ(At(732, 100), 0x1111);
}

TEST_F(PanelCursorTest, FollowsTheMouseOverThePanelOnly)
{
    PanelCursorX = PANEL_X;
    InputState.cursorX = 600;
    InputState.cursorY = 50;
    Cursor_UpdatePanelCursor555();
    EXPECT_EQ(At(601, 50), 0x1111);   // over the map: nothing drawn
    InputState.cursorX = 650;
    // Over the panel, the mouse x is stored in PanelCursorX and the picture is drawn there; moving
    // back left resets it to PANEL_X.
    Cursor_UpdatePanelCursor555();
    EXPECT_EQ(PanelCursorX, 650);
    EXPECT_EQ(At(651, 50), 0x7FFF);
    InputState.cursorX = 500;
    Cursor_UpdatePanelCursor555();
    EXPECT_EQ(PanelCursorX, PANEL_X);
}

// Past the right edge only 800 - x columns were drawn, and only they come back.
TEST_F(PanelCursorTest, RestoresOnlyWhatWasDrawnAtTheEdge)
{
    // A panel backing buffer of 0x2222 replaces PanelBuffer, so restored pixels can be told apart
    // from both the surface fill and the picture.
    std::vector<u16> panel(PANEL_WIDTH * PANEL_HEIGHT, 0x2222);
    u16* savedPanel = PanelBuffer;
    i32 saved555 = ScreenIs555;
    PanelBuffer = panel.data();
    ScreenIs555 = 1;
    PanelCursorX = PANEL_X;
    InputState.cursorX = 790;
    InputState.cursorY = 40;
    Cursor_UpdatePanelCursor555();
    EXPECT_EQ(At(791, 40), 0x7FFF);
    InputState.cursorX = 700;
    // Moving from 790 to 700 restores the old 10 columns from PanelBuffer, down to row 40+23 = 63
    // for the 24-row picture, then draws at 700.
    Cursor_UpdatePanelCursor555();
    EXPECT_EQ(At(791, 40), 0x2222);
    EXPECT_EQ(At(799, 63), 0x2222);
    EXPECT_EQ(At(789, 40), 0x1111);   // left of the old picture: never drawn
    EXPECT_EQ(At(701, 40), 0x7FFF);
    PanelBuffer = savedPanel;
    ScreenIs555 = saved555;
}

TEST_F(CursorTest, BuildingsTellTheirGroundOtherObjectsSelect)
{
    Game.selected = 1;
    Game.standing = TOWN_PLAYERS;
    // The cell carries town 4 in the bits from 17 up, and the standing stub makes that town the
    // player's, which gives the anchor.
    Game.cell = 0x80000000u | 0x0A000000 | (4u << 17);   // a drydock of town 4
    Under(PICK_BUILDING << PICK_KIND_SHIFT | 4);
    Cursor_UpdateHover();
    EXPECT_EQ(Shown(), CURSOR_ANCHOR);
    EXPECT_EQ(HoverClass, 2);
    for (u32 kind : {PICK_ALERT, PICK_ENGAGEMENT, PICK_MESSAGE_WINDOW}) {
        // Set to sail first so that a select result must come from the update and not from a
        // leftover cursor.
        Cursor_Set(CURSOR_SAIL);
        Under(kind << PICK_KIND_SHIFT);
        Cursor_UpdateHover();
        EXPECT_EQ(Shown(), CURSOR_SELECT) << kind;
    }
}

TEST_F(CursorTest, AnimatesOnOddFramesOnlyAndNotWhileABoxIsDrawn)
{
    Game.cell = 0x80000000u | 0x04000000;
    Game.frame = 2;
    // Even counter 2 keeps frame 0; odd counter 3 moves to frame 1.
    Cursor_UpdateHover();
    EXPECT_EQ(entry.frame, &frames[CURSOR_SELECT][0]);
    Game.frame = 3;
    Cursor_UpdateHover();
    EXPECT_EQ(entry.frame, &frames[CURSOR_SELECT][1]);

    // With the box open the picture stays whatever lies under the mouse.
    CallUps.dragBoxOpen = [] { return 1; };
    Game.selected = 1;
    Game.frame = 4;
    Cursor_ResetHoverCache();
    Cursor_UpdateHover();
    EXPECT_EQ(Shown(), CURSOR_SELECT);
}
