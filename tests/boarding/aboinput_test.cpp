/*
 * Drives the battle's mouse handling and overlay drawing through their global state and checks the
 * effects. BattleInputTest places men with the fixture's Make, gives them pictures of a chosen
 * size and hot spot, moves the mouse by setting InputState in view coordinates (world pixel minus
 * camera), and calls the AboInput entry points in the order a real press takes: press, drag
 * update, release. The checks read back the cursor kind and sprite, drag flags, selection, orders,
 * markers and sound requests. BattleOverlayTest adds an 800 x 600 buffer filled with a marker
 * colour and a small font of solid glyphs, so drawn pixels can be counted.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "boarding/abogroup.h"
#include "boarding/aboinput.h"
#include "boarding/abomark.h"
#include "boarding/abomsgbox.h"
#include "boarding/abosel.h"
#include "engine/blit.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/text.h"
#include "platform/sysrand.h"
#include "sound/sndbank.h"
#include "sound/sndevent.h"
#include "sound/voice.h"
#include "tests/boarding/battlemenfixture.h"
#include "tests/sound/soundfixture.h"
#include "tools/abocursorset.h"
#include "tools/fontwriter.h"

namespace {

// The player's men (nation 0) against nation 1 on the fixture's decks, with
// the battle's cursors and markers from the data set's writer.
class BattleInputTest : public BattleMenTest {
protected:
    // Loads the cursor set, the cross's animation and the selection, marker and group modules
    // before the cursor sprite and move marker are made from them, then zeroes the camera, drag
    // flags and mouse, which are globals kept from test to test.
    void SetUp() override
    {
        BattleMenTest::SetUp();
        Fill(0, 0, 5, 1, 1);   // a corner of deck at the battlefield's top
        Load();
        LoadAbo();
        ASSERT_TRUE(AboCursorSet_Generate(root));
        Write("DATA\\Cursors\\Cur_Crx.ANM", MenAnimation(3));
        AboSel_Init();
        AboMark_Init();
        AboGroup_Init();
        AboInput_LoadCursors();
        AboInput_CreateCursorSprite();
        AboInput_LoadMoveMarker();
        BattleCamX = BattleCamY = 0;
        DragPending = DragActive = 0;
        InputState.cursorX = InputState.cursorY = 0;
    }

    // Frees roughly in the reverse order of SetUp and zeroes the globals again so the next test
    // starts from the same state.
    void TearDown() override
    {
        DragPending = DragActive = 0;
        BattleCamX = BattleCamY = 0;
        AboInput_FreeMoveMarker();
        AboMark_Free();
        AboSel_Free();
        AboGroup_Free();
        AboInput_FreeCursorSprite();
        AboInput_FreeCursors();
        BattleMenTest::TearDown();
    }

    static void Pixel(i32 column, i32 row, i32* x, i32* y) { AboHex_CellToPixel(column, row, x, y); }

    // The mouse at a man's feet, in the view.
    static void MouseOn(i32 f)
    {
        // The feet's world pixel minus the camera is where the mouse sits in the view.
        i32 x, y;
        Pixel(At(f)->column, At(f)->row, &x, &y);
        InputState.cursorX = x - BattleCamX;
        InputState.cursorY = y - BattleCamY;
    }

    static void MouseOnCell(i32 column, i32 row)
    {
        i32 x, y;
        Pixel(column, row, &x, &y);
        InputState.cursorX = x - BattleCamX;
        InputState.cursorY = y - BattleCamY + 8;   // inside the cell's hexagon
    }

    // A press and a release where the mouse is.
    static void Click()
    {
        AboInput_HandleMouse(MOUSE_LEFT_DOWN);
        AboInput_UpdateDrag();
        AboInput_HandleMouse(MOUSE_LEFT_UP);
    }

    // The cursor is the first used record of the cursor list; null when the list is missing or
    // holds nothing.
    static BattleSprite* CursorEntry()
    {
        RecordPool* list = AboLists[ABO_LIST_CURSOR];
        return list && list->usedHead >= 0 ? AboLay_Sprite(ABO_LIST_CURSOR, list->usedHead) : nullptr;
    }

    // Position of frame in the linked list starting at first, or -1 when it is not on it.
    static i32 FrameOf(const AnmFrame* first, const AnmFrame* frame)
    {
        for (i32 n = 0; first; first = first->next, ++n)
            if (first == frame)
                return n;
        return -1;
    }

    static void Select(std::initializer_list<i32> men)
    {
        AboSel_Clear();
        for (i32 f : men)
            AboSel_Add(At(f));
    }

    // A picture of the given size and hot spot for the man.
    AnmFrame* Picture(i32 f, u32 width, u32 height, i32 hotX, i32 hotY)
    {
        // Frames live in a deque because push_back on it leaves earlier elements where they are,
        // so the pointers handed to sprites stay valid as more pictures are added.
        pictures.push_back({});
        AnmFrame& frame = pictures.back();
        frame.width = width;
        frame.height = height;
        frame.hotX = hotX;
        frame.hotY = hotY;
        AboLay_Sprite(1, At(f)->sprite)->frame = &frame;
        return &frame;
    }

    std::deque<AnmFrame> pictures;
};

}   // namespace

TEST_F(BattleInputTest, TheManUnderAPointIsLookedForSouthFirstThenTheCellThenItsNeighbours)
{
    const i32 column = 21, row = 13;
    // Nine men on the centre and its eight neighbours in this order, each with a picture covering
    // the point; killing each one after it is found exposes the next, so the search must follow
    // this order exactly.
    const i32 dirs[9] = {HEX_S, -1, HEX_N, HEX_SW, HEX_W, HEX_NW, HEX_SE, HEX_E, HEX_NE};
    i32 centre = AboHex_CellIndex(column, row);
    std::vector<i32> men;
    for (i32 dir : dirs) {
        i32 cell = dir < 0 ? centre : AboHex_Step(centre, dir);
        i32 f = Make(cell % HEX_COLUMNS, cell / HEX_COLUMNS, 0);
        Picture(f, 200, 200, 100, 100);   // every picture holds the point
        men.push_back(f);
    }
    i32 x, y;
    Pixel(column, row, &x, &y);
    for (i32 f : men) {
        EXPECT_EQ(AboInput_FighterAt(x, y, centre), f);
        At(f)->state = FIGHTER_DEAD;   // the dead are not under the mouse
    }
    EXPECT_EQ(AboInput_FighterAt(x, y, centre), -1);
    // With every man dead nothing is found, and a cell of -1 finds nobody either.
    EXPECT_EQ(AboInput_FighterAt(x, y, -1), -1);
}

TEST_F(BattleInputTest, APictureHoldsThePointsFromItsHotSpotOverItsSizeBoundsIncluded)
{
    i32 f = Make(21, 13, 0), x, y;
    // Frame 10 wide and 20 high with hot spot (4, 15): the picture spans x - 4 to x + 6 and y - 15
    // to y + 5 with both ends included, so one pixel beyond any side misses.
    Picture(f, 10, 20, 4, 15);
    Pixel(21, 13, &x, &y);
    i32 cell = AboHex_CellIndex(21, 13);
    struct Case {
        i32 dx, dy, hit;
    } cases[] = {{-4, -15, 1}, {6, 5, 1}, {-5, 0, 0}, {7, 0, 0}, {0, -16, 0}, {0, 6, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(AboInput_FighterAt(x + c.dx, y + c.dy, cell), c.hit ? f : -1) << c.dx << "," << c.dy;
}

TEST_F(BattleInputTest, TheCursorTellsWhatAClickWouldDo)
{
    i32 mine = Make(14, 12, 0), other = Make(16, 12, 0), enemy = Make(22, 12, 1);
    for (i32 f : {mine, other, enemy})
        Picture(f, 20, 30, 10, 25);
    AboJump_Activate(0);
    ASSERT_GE(HexCells[AboHex_CellIndex(20, 16)].jumpPoint, 0);
    // The cases walk the cursor rules: with nobody selected it selects; over an enemy one man with
    // shots gets the pistol, and one without shots or two men get the sabre; over one's own man it
    // selects; over a rope, a blocked cell or a free cell it shows jump, forbidden or destination.
    struct Case {
        const char* what;
        std::vector<i32> selected;
        i32 shots;
        i32 column, row;   // -1: over the enemy
        i32 cursor;
    } cases[] = {
        {"nobody selected, over an enemy", {}, 3, -1, 0, CURSOR_SELECT},
        {"one man with shots, over an enemy", {mine}, 3, -1, 0, CURSOR_PISTOL},
        {"one man without shots", {mine}, 0, -1, 0, CURSOR_SABRE},
        {"two men with shots", {mine, other}, 3, -1, 0, CURSOR_SABRE},
        {"over one of his own", {mine}, 3, 16, 12, CURSOR_SELECT},
        {"over a rope", {mine}, 3, 20, 16, CURSOR_JUMP},
        {"over a blocked cell", {mine}, 3, 20, 18, CURSOR_FORBIDDEN},
        {"over a free cell", {mine}, 3, 24, 15, CURSOR_DESTINATION},
        {"nobody selected, over a free cell", {}, 3, 24, 15, CURSOR_SELECT},
    };
    for (const Case& c : cases) {
        AboSel_Clear();
        for (i32 f : c.selected) {
            At(f)->shots = c.shots;
            AboSel_Add(At(f));
        }
        if (c.column < 0)
            MouseOn(enemy);
        else if (c.column == 16)
            MouseOn(other);
        else
            MouseOnCell(c.column, c.row);
        AboInput_UpdateCursor();
        EXPECT_EQ(CursorKind, c.cursor) << c.what;
        // The cursor sprite follows the mouse in view coordinates whatever its kind.
        BattleSprite* entry = CursorEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->x, InputState.cursorX);
        EXPECT_EQ(entry->y, InputState.cursorY);
    }
    // While a band is drawn the cursor selects.
    DragActive = 1;
    MouseOn(enemy);
    AboInput_UpdateCursor();
    EXPECT_EQ(CursorKind, CURSOR_SELECT);
}

TEST_F(BattleInputTest, TheSameCursorAdvancesAFrameAndANewOneShowsItsFirst)
{
    MouseOnCell(24, 15);
    // The cursor sprite is made in SetUp with the select animation's first frame; each update with
    // an unchanged kind advances one frame.
    BattleSprite* entry = CursorEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->frame, CursorAnims[CURSOR_SELECT]);
    AboInput_UpdateCursor();
    EXPECT_EQ(FrameOf(CursorAnims[CURSOR_SELECT], entry->frame), 1);
    AboInput_UpdateCursor();   // two frames: back to the first
    EXPECT_EQ(FrameOf(CursorAnims[CURSOR_SELECT], entry->frame), 0);
    i32 mine = Make(14, 12, 0);
    AboSel_Add(At(mine));
    // Selecting a man turns the cursor over the free cell to destination, which restarts at that
    // animation's first frame.
    AboInput_UpdateCursor();
    EXPECT_EQ(CursorKind, CURSOR_DESTINATION);
    EXPECT_EQ(entry->frame, CursorAnims[CURSOR_DESTINATION]);
    AboInput_UpdateCursor();
    EXPECT_EQ(FrameOf(CursorAnims[CURSOR_DESTINATION], entry->frame), 1);
    // Off the grid the cursor keeps its kind and goes on animating.
    BattleCamY = 1200 - 600;
    InputState.cursorY = 599;
    InputState.cursorX = 300;
    // The mouse now lies at world y 599 + 700 = 1299, and the update keeps the kind and only
    // advances the frame.
    BattleCamY = 700;
    AboInput_UpdateCursor();
    EXPECT_EQ(CursorKind, CURSOR_DESTINATION);
    EXPECT_EQ(FrameOf(CursorAnims[CURSOR_DESTINATION], entry->frame), 2);
    BattleCamY = 0;

    // Under a message box: select inside, forbidden outside.
    AboMsgRecord box = {};
    // The box's right edge at x 300 still counts as inside; at 301 the cursor turns forbidden,
    // restarts that animation and moves to the mouse.
    Region_Make(&box.box, 100, 100, 300, 200);
    InputState.cursorX = 300;
    InputState.cursorY = 200;
    AboInput_UpdateCursorInBox(&box);
    EXPECT_EQ(CursorKind, CURSOR_SELECT);
    InputState.cursorX = 301;
    AboInput_UpdateCursorInBox(&box);
    EXPECT_EQ(CursorKind, CURSOR_FORBIDDEN);
    EXPECT_EQ(entry->frame, CursorAnims[CURSOR_FORBIDDEN]);
    EXPECT_EQ(entry->x, 301);
}

TEST_F(BattleInputTest, APressOnTheViewsBorderScrollsAndDoesNothingElse)
{
    // A press on the view's border columns 0 and 607 or rows 0 and 599 moves the camera by 800
    // across or 600 up or down and starts no drag, a corner doing both; any other press leaves the
    // camera and sets a pending drag. x 608 still starts a drag, 609 does nothing.
    struct Case {
        i32 x, y, camX, camY, pending;
    } cases[] = {{0, 300, 200, 400, 0},     {607, 300, 1800, 400, 0},  {300, 0, 1000, -200, 0},
                 {300, 599, 1000, 1000, 0}, {0, 599, 200, 1000, 0},    {300, 300, 1000, 400, 1},
                 {1, 598, 1000, 400, 1},    {608, 300, 1000, 400, 1},  {609, 300, 1000, 400, 0}};
    for (const Case& c : cases) {
        BattleCamX = 1000;
        BattleCamY = 400;
        DragPending = 0;
        AboInput_LeftDown(c.x, c.y);
        EXPECT_EQ(BattleCamX, c.camX) << c.x << "," << c.y;
        EXPECT_EQ(BattleCamY, c.camY) << c.x << "," << c.y;
        EXPECT_EQ(DragPending, c.pending) << c.x << "," << c.y;
        if (c.pending) {
            // The drag start is stored in world coordinates, the camera (1000, 400) plus the
            // press.
            EXPECT_EQ(DragStartX, 1000 + c.x);
            EXPECT_EQ(DragStartY, 400 + c.y);
        }
    }
}

TEST_F(BattleInputTest, ADragOpensAtElevenPixelsAndEndsAtTheBorderAsARelease)
{
    i32 a = Make(14, 12, 0), b = Make(13, 11, 0);
    Make(16, 12, 0);
    Make(15, 12, 1);
    BattleCamX = 100;
    BattleCamY = 100;
    InputState.cursorX = 200;
    InputState.cursorY = 200;
    AboInput_LeftDown(200, 200);
    struct Case {
        i32 x, y, active;
    } cases[] = {{210, 210, 0}, {190, 190, 0}, {211, 200, 1}, {200, 189, 1}, {205, 205, 0}};
    for (const Case& c : cases) {
        InputState.cursorX = c.x;
        InputState.cursorY = c.y;
        AboInput_UpdateDrag();
        EXPECT_EQ(DragActive, c.active) << c.x << "," << c.y;
        EXPECT_EQ(DragPending, 1);
    }
    // Dragged up and left to the view's border: released there, the men in
    // the band selected.
    DragStartY = 500;   // from (300, 500) in the world
    // The release in the world is (250 + 100, 0 + 100) = (350, 100), so the band runs x 300 to 350
    // and y 100 to 500; (14, 12) at x 336 and (13, 11) at x 312 fall inside, while (15, 12) at 360
    // and (16, 12) at 384 lie right of it.
    InputState.cursorX = 250;
    InputState.cursorY = 0;
    AboInput_UpdateDrag();
    EXPECT_EQ(DragPending, 0);
    EXPECT_EQ(DragActive, 0);
    ASSERT_EQ(SelectionCount, 2);
    EXPECT_TRUE(AboSel_Contains(At(a)) && AboSel_Contains(At(b)));
    // Nothing happens without a press.
    AboInput_UpdateDrag();
    AboInput_LeftUp(250, 0);
    EXPECT_EQ(SelectionCount, 2);
}

TEST_F(BattleInputTest, ABandUnderElevenPixelsIsAClick)
{
    i32 a = Make(14, 12, 0);
    Make(16, 12, 0);
    Picture(a, 20, 30, 10, 25);
    MouseOn(a);
    AboInput_LeftDown(InputState.cursorX, InputState.cursorY);
    // Ten pixels each way stays under the 11 that opens a band, so the release acts as a click on
    // the man under the mouse.
    InputState.cursorX += 10;
    InputState.cursorY -= 10;
    AboInput_UpdateDrag();
    EXPECT_EQ(DragActive, 0);
    AboInput_LeftUp(InputState.cursorX, InputState.cursorY);
    ASSERT_EQ(SelectionCount, 1);
    EXPECT_EQ(Selection[0], a);
}

TEST_F(BattleInputTest, AClickSelectsOneOfHisMenAndNothingHappensOnTheManAloneSelected)
{
    i32 a = Make(14, 12, 0), b = Make(16, 12, 0), locked = Make(18, 12, 0), enemy = Make(22, 12, 1);
    // With selectable 0 this man is passed over by the click below, which keeps the earlier
    // selection.
    At(locked)->selectable = 0;
    AboMark_Enemy(At(enemy), 0);
    MouseOn(a);
    Click();
    ASSERT_EQ(SelectionCount, 1);
    EXPECT_EQ(Selection[0], a);
    EXPECT_EQ(InspectedEnemy, -1);   // a new selection drops the inspection
    i32 marker = At(a)->selectionMarker;
    AboMark_Enemy(At(enemy), 0);
    Click();   // already alone selected: nothing at all, the inspection kept
    EXPECT_EQ(SelectionCount, 1);
    EXPECT_EQ(At(a)->selectionMarker, marker);
    EXPECT_EQ(InspectedEnemy, enemy);
    MouseOn(locked);
    Click();
    ASSERT_EQ(SelectionCount, 1);
    EXPECT_EQ(Selection[0], a);
    // One of two selected: he alone.
    Select({a, b});
    MouseOn(b);
    Click();
    ASSERT_EQ(SelectionCount, 1);
    EXPECT_EQ(Selection[0], b);
    // An enemy clicked with nobody selected is inspected.
    AboInput_RightDown();
    EXPECT_EQ(SelectionCount, 0);
    MouseOn(enemy);
    Click();
    EXPECT_EQ(InspectedEnemy, enemy);
    EXPECT_EQ(At(enemy)->order, ORDER_NONE);
    AboInput_RightDown();
    EXPECT_EQ(InspectedEnemy, -1);
}

TEST_F(BattleInputTest, AClickOnAnEnemyOrdersTheSelectionToAttackItAndItBlinks)
{
    i32 a = Make(14, 12, 0), b = Make(16, 12, 0), enemy = Make(22, 12, 1);
    // Leftover move state is planted on both men so the checks show an attack order resets each
    // field.
    for (i32 f : {a, b}) {
        Fighter* m = At(f);
        m->savedOrder = ORDER_MOVE;
        m->targetJump = 0;
        m->pathLength = 4;
        m->autoOrder = 1;
        m->retries = 7;
    }
    Select({a, b});
    MouseOn(enemy);
    Click();
    for (i32 f : {a, b}) {
        const Fighter* m = At(f);
        EXPECT_EQ(m->order, ORDER_ATTACK);
        EXPECT_EQ(m->target, enemy);
        EXPECT_EQ(m->targetColumn, 22);
        EXPECT_EQ(m->targetRow, 12);
        EXPECT_EQ(m->savedOrder, ORDER_NONE);
        EXPECT_EQ(m->replanAttack, 1);
        EXPECT_EQ(m->targetJump, -1);
        EXPECT_EQ(m->retries, -1);
        EXPECT_EQ(m->pathLength, 0);
        EXPECT_EQ(m->autoOrder, 0);
    }
    // The target is set to blink with a count of 10 and its sprite gets the palette that
    // AboFighter_LookPalette returns.
    EXPECT_EQ(At(enemy)->blink, 10);
    EXPECT_EQ(AboLay_Sprite(1, At(enemy)->sprite)->palette, AboFighter_LookPalette(3, 1, 1));
    EXPECT_EQ(SelectionCount, 2);
}

TEST_F(BattleInputTest, AClickOnAFreeCellOrARopeMovesTheSelectionThereWithTheCross)
{
    i32 a = Make(14, 12, 0), b = Make(16, 12, 0);
    AboJump_Activate(0);
    i32 rope = HexCells[AboHex_CellIndex(20, 16)].jumpPoint;
    ASSERT_GE(rope, 0);
    Select({a, b});
    RecordPool* crosses = AboLists[ABO_LIST_MOVE_MARKER];
    // The move marker list counts the crosses shown; one order adds one, and a second order moves
    // that cross rather than adding another.
    i32 before = crosses->usedCount;
    MouseOnCell(24, 15);
    Click();
    for (i32 f : {a, b}) {
        const Fighter* m = At(f);
        EXPECT_EQ(m->order, ORDER_MOVE);
        EXPECT_EQ(m->orderColumn, 24);
        EXPECT_EQ(m->orderRow, 15);
        EXPECT_EQ(m->savedOrder, ORDER_NONE);
        EXPECT_EQ(m->replanMove, 1);
        EXPECT_EQ(m->targetJump, -1);
        EXPECT_EQ(m->retries, -1);
        EXPECT_EQ(m->pathLength, 0);
    }
    EXPECT_EQ(crosses->usedCount, before + 1);
    // On a rope cell the order also sets each man's target jump to that cell's jump point.
    MouseOnCell(20, 16);
    Click();
    EXPECT_EQ(At(a)->targetJump, rope);
    EXPECT_EQ(At(b)->orderRow, 16);
    EXPECT_EQ(crosses->usedCount, before + 1);   // the one cross moved
    // A blocked cell gives no order.
    At(a)->order = ORDER_NONE;
    MouseOnCell(20, 18);
    Click();
    EXPECT_EQ(At(a)->order, ORDER_NONE);
}

TEST_F(BattleInputTest, TheCrossShowsEachFrameOnceAndGoes)
{
    RecordPool* crosses = AboLists[ABO_LIST_MOVE_MARKER];
    i32 before = crosses->usedCount;
    // The cross appears with its first frame and each step shows the next; the step after the
    // third frame removes it, and stepping with none shown changes nothing.
    AboInput_ShowMoveMarker(500, 400);
    ASSERT_EQ(crosses->usedCount, before + 1);
    AboInput_StepMoveMarker();
    AboInput_StepMoveMarker();   // the third and last frame shown
    EXPECT_EQ(crosses->usedCount, before + 1);
    AboInput_StepMoveMarker();
    EXPECT_EQ(crosses->usedCount, before);
    AboInput_StepMoveMarker();
    EXPECT_EQ(crosses->usedCount, before);
}

TEST_F(BattleInputTest, ADoubleClickOnNothingSelectsTheMenInViewAndOnAManHisKind)
{
    // The fourth argument of Make sets the kind the second double click matches; the locked man,
    // the enemy and the man at (38, 22), whose x is 608 or more, must not be taken.
    i32 sailor = Make(14, 12, 0, 3), officer = Make(16, 12, 0, 1), sailor2 = Make(18, 14, 0, 3);
    i32 corner = Make(2, 0, 0, 3);   // his point lies above the view's top
    i32 locked = Make(20, 14, 0, 3), enemy = Make(22, 12, 1, 3), far = Make(38, 22, 0, 3);
    At(locked)->selectable = 0;
    for (i32 f : {sailor, officer, enemy})
        Picture(f, 20, 30, 10, 25);
    BattleCamX = 0;
    BattleCamY = 0;
    i32 x, y;
    Pixel(38, 22, &x, &y);
    ASSERT_GE(x, 608);   // out of view
    // Both drag flags are set so the check shows a double click ends any band.
    DragPending = DragActive = 1;
    MouseOnCell(22, 15);
    // On an empty cell the double click takes each selectable man of side 0 whose point lies in
    // the view, ordered row by row from the top; the corner man's point is above the view, so he
    // is left out.
    AboInput_DoubleClick(InputState.cursorX, InputState.cursorY);
    EXPECT_EQ(DragPending, 0);
    EXPECT_EQ(DragActive, 0);
    ASSERT_EQ(SelectionCount, 3);
    EXPECT_EQ(Selection[0], sailor);   // row by row from the top
    EXPECT_EQ(Selection[1], officer);
    EXPECT_EQ(Selection[2], sailor2);
    EXPECT_FALSE(AboSel_Contains(At(corner)) || AboSel_Contains(At(far)));
    MouseOn(sailor);
    // On a man it takes his kind among men whose cells are in view, the corner man included, while
    // the officer, the locked man and the far man stay out.
    AboInput_DoubleClick(InputState.cursorX, InputState.cursorY);
    ASSERT_EQ(SelectionCount, 3);   // by cells alone: the corner man too
    EXPECT_EQ(Selection[0], corner);
    EXPECT_EQ(Selection[1], sailor);
    EXPECT_EQ(Selection[2], sailor2);
    MouseOn(enemy);
    // On an enemy the double click leaves the three selected.
    AboInput_DoubleClick(InputState.cursorX, InputState.cursorY);
    EXPECT_EQ(SelectionCount, 3);
}

TEST_F(BattleInputTest, ABandTestsEachMansPointSixPixelsAboveHisFeet)
{
    // A band whose edge meets y - 6 takes him, one stopping at y - 7 misses, one starting at x + 1
    // misses, and a flat band along y - 6 from x - 5 to x + 5 takes him; corners come in either
    // order.
    i32 a = Make(14, 12, 0), x, y;
    Pixel(14, 12, &x, &y);
    struct Case {
        i32 x1, y1, x2, y2, selected;
    } cases[] = {{x, y - 6, x - 30, y - 40, 1}, {x - 30, y - 40, x, y - 7, 0},
                 {x + 1, y, x + 30, y - 40, 0}, {x - 5, y - 6, x + 5, y - 6, 1}};
    for (const Case& c : cases) {
        AboSel_Clear();
        AboInput_SelectRect(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(AboSel_Contains(At(a)), c.selected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    // A band holding nobody keeps the selection.
    AboSel_Add(At(a));
    // The band from (0, 0) to (20, 20) holds nobody and keeps the man already selected.
    AboInput_SelectRect(0, 0, 20, 20);
    EXPECT_EQ(SelectionCount, 1);
}

// A band that takes men answers as a click on one does: the effect nine
// times in ten, the voice otherwise; a band holding nobody is silent.
TEST_F(BattleInputTest, ABandThatTakesMenAnswersWithTheEffectOrNowAndThenTheVoice)
{
    // The effect sits alone in bank B and the voice alone in bank A, so the channel's bank and
    // sample tell which one answered.
    const u32 effect = SndEvent_SampleId(9, 15, 0), voice = SndEvent_SampleId(0, 4, 0);
    ASSERT_TRUE(SoundWriter_Write(root, "SOUND\\B", {ToneEntry(effect, 10)}));
    ASSERT_TRUE(SoundWriter_Write(root, "SOUND\\A", {ToneEntry(voice, 10)}));
    ASSERT_EQ(SndBank_Open(Path_InSound("B"), SoundBankB), 1);
    ASSERT_EQ(SndBank_Open(Path_InSound("A"), SoundBankA), 1);
    i32 a = Make(14, 12, 0), x, y;
    Pixel(14, 12, &x, &y);
    // A fixed random state makes the effect-or-voice choice repeat from run to run; 60 bands must
    // give more than 45 effects and at least one voice.
    SysRand_SetState(12345);
    i32 effects = 0, voices = 0;
    const i32 bands = 60;
    for (i32 n = 0; n < bands; ++n) {
        Voice_ClearAll();
        AboSel_Clear();
        AboInput_SelectRect(x - 20, y - 30, x + 20, y);
        ASSERT_TRUE(AboSel_Contains(At(a)));
        ASSERT_EQ(Voice_LastRequest(), VOICE_FIRST_REQUEST) << "one answer a band";
        const SoundChannel& c = VoiceChannels[VOICE_FIRST_REQUEST];
        effects += c.bank == SoundBankB && c.sampleId == effect;
        voices += c.bank == SoundBankA && c.sampleId == voice;
    }
    EXPECT_EQ(effects + voices, bands);
    EXPECT_GT(effects, bands * 3 / 4);
    EXPECT_GT(voices, 0);
    Voice_ClearAll();
    AboInput_SelectRect(0, 0, 20, 20);
    EXPECT_EQ(Voice_LastRequest(), VOICE_NO_REQUEST);
    SndBank_Close(SoundBankA);
    SndBank_Close(SoundBankB);
}

TEST_F(BattleInputTest, OneMouseCodeIsHandledAndOthersAreNot)
{
    i32 a = Make(14, 12, 0);
    MouseOn(a);
    // Moves, right releases and an unknown code return 0 and start nothing; left press, left
    // release, right press and double click return 1, the release selecting the man under the
    // mouse, the right press clearing, the double click selecting again.
    EXPECT_EQ(AboInput_HandleMouse(MOUSE_MOVED), 0);
    EXPECT_EQ(AboInput_HandleMouse(MOUSE_RIGHT_UP), 0);
    EXPECT_EQ(AboInput_HandleMouse(0), 0);
    EXPECT_EQ(DragPending, 0);
    EXPECT_EQ(AboInput_HandleMouse(MOUSE_LEFT_DOWN), 1);
    EXPECT_EQ(DragPending, 1);
    EXPECT_EQ(AboInput_HandleMouse(MOUSE_LEFT_UP), 1);
    EXPECT_EQ(SelectionCount, 1);
    EXPECT_EQ(AboInput_HandleMouse(MOUSE_RIGHT_DOWN), 1);
    EXPECT_EQ(SelectionCount, 0);
    EXPECT_EQ(AboInput_HandleMouse(MOUSE_LEFT_DOUBLE), 1);
    EXPECT_EQ(SelectionCount, 1);
}

namespace {

// The overlays drawn into the battle's 800 x 600 buffer, the group digits
// in a small font of solid glyphs.
class BattleOverlayTest : public BattleInputTest {
protected:
    void SetUp() override
    {
        BattleInputTest::SetUp();
        ASSERT_EQ(Blit_AllocBattleBuffer(), 1);
        // Glyphs for codes 32 to 90, each 5 wide and 8 high; every row of a non-space glyph is
        // 0xF8000000, its top five bits set, so each is a solid block of 40 pixels and the space
        // is empty.
        FontWriterFont solid;
        solid.height = 8;
        for (int code = 32; code < 91; ++code) {
            FontWriterGlyph glyph;
            glyph.width = 5;
            glyph.rows.assign(8, code == 32 ? 0u : 0xF8000000u);
            solid.glyphs.push_back(glyph);
        }
        // The small font is swapped in here and restored in TearDown so other tests keep the one
        // they had.
        saved = FontSmall;
        FontSmall = Font_Load(Write("DATA\\small.fnt", FontWriter_Write(solid)).c_str());
        ASSERT_NE(FontSmall, nullptr);
        Clear();
    }

    void TearDown() override
    {
        Text_Free(FontSmall);
        FontSmall = saved;
        Blit_FreeViewBuffer();
        BattleInputTest::TearDown();
    }

    static void Clear()
    {
        // Filling with Mark lets any pixel still equal to it count as not drawn.
        for (i32 k = 0; k < 800 * 600; ++k)
            ViewBuffer[k] = Mark;
    }
    static u16 At(i32 x, i32 y) { return ViewBuffer[static_cast<size_t>(y) * 800 + x]; }
    // At here reads the buffer and hides the fixture's At, so men are reached through Man.
    static Fighter* Man(i32 f) { return BattleMenTest::At(f); }
    static const BattleSprite* SpriteOf(i32 f) { return AboLay_Sprite(1, Man(f)->sprite); }

    // Counts pixels of the colour in the inclusive box (x0, y0) to (x1, y1).
    static i32 Count(u16 colour, i32 x0, i32 y0, i32 x1, i32 y1)
    {
        i32 n = 0;
        for (i32 y = y0; y <= y1; ++y)
            for (i32 x = x0; x <= x1; ++x)
                n += At(x, y) == colour ? 1 : 0;
        return n;
    }

    static constexpr u16 Mark = 0x0421;
    FontFile* saved = nullptr;
};

}   // namespace

TEST_F(BattleOverlayTest, TheHealthBarIsCutInThirdsAndNineteenPixelsLongAtMost)
{
    i32 f = Make(14, 12, 0);
    AboSel_Add(Man(f));
    const BattleSprite* s = SpriteOf(f);
    // The bar's two rows start 9 left of and 37 above the sprite's point.
    const i32 x = s->x - 9, y = s->y - 37;
    struct Case {
        i32 pdv, hp;
        u16 colour;
        i32 length;
    } cases[] = {{12, 12, HEALTH_GREEN, 19}, {12, 24, HEALTH_GREEN, 19}, {12, 8, HEALTH_GREEN, 12},
                 {12, 7, HEALTH_YELLOW, 11}, {12, 4, HEALTH_YELLOW, 6},  {12, 3, HEALTH_RED, 4},
                 {12, 0, HEALTH_RED, 0},     {12, -5, HEALTH_RED, 0},    {0, 1, HEALTH_GREEN, 19},
                 {0, 0, HEALTH_RED, 0},      {-3, 2, HEALTH_GREEN, 19}};
    // Length is 19 * hp / pdv with the fraction dropped, at most 19: 8 of 12 gives 12, 7 gives 11,
    // 3 gives 4. Green holds down to two thirds, yellow to one third, red below; hp of 0 or less
    // draws nothing, and a pdv of 0 or less with hp left draws a full green bar. The kind's pdv is
    // put back afterwards.
    const i32 pdv = FighterKinds[3].pdv;
    for (const Case& c : cases) {
        Clear();
        FighterKinds[3].pdv = c.pdv;
        Man(f)->hp = c.hp;
        AboSel_DrawOverlays();
        for (i32 row = y; row < y + 2; ++row) {
            EXPECT_EQ(Count(c.colour, x, row, x + 18, row), c.length) << c.pdv << " " << c.hp;
            // Pixel 19 of each row and the rows just above and below stay untouched.
            EXPECT_EQ(At(x + 19, row), Mark);
            if (c.length > 0) {
                EXPECT_EQ(At(x, row), c.colour);
            }
        }
        EXPECT_EQ(At(x, y + 2), Mark);
        EXPECT_EQ(At(x, y - 1), Mark);
    }
    FighterKinds[3].pdv = pdv;
}

TEST_F(BattleOverlayTest, TheMarkerShowsTheShotsLeftAndTheGroupDigitOnlyWhollyInView)
{
    i32 f = Make(14, 12, 0);
    AboSel_Add(Man(f));
    Man(f)->hotkey = 3;
    // The marker's frame is the shot count held to 6 at most, and it sits on the man's sprite
    // point.
    for (i32 shots : {0, 2, 6, 9}) {
        Man(f)->shots = shots;
        AboSel_DrawOverlays();
        const BattleSprite* marker = AboLay_Sprite(ABO_LIST_MARKERS, Man(f)->selectionMarker);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->frame, Anm_FrameAt(SelectionMarkerAnim, shots < 6 ? shots : 6)) << shots;
        EXPECT_EQ(marker->x, SpriteOf(f)->x);
        EXPECT_EQ(marker->y, SpriteOf(f)->y);
    }
    const u16 ring = MarkerPalette[ABOMARKER_RING];
    const BattleSprite* s = SpriteOf(f);
    EXPECT_GT(Count(ring, s->x - 16, s->y - 14, s->x + 15, s->y + 7), 20);
    // The digit: a solid glyph five wide and eight high.
    i32 dx = s->x - 6, dy = s->y - 32;
    // The digit's box starts 6 left of and 32 above the point, so all 5 x 8 = 40 pixels are drawn.
    EXPECT_EQ(Count(GROUP_DIGIT_COLOUR, dx, dy, dx + 4, dy + 7), 40);
    // A man whose digit would cross the view's top shows none.
    Clear();
    // With the camera at s->y - 31 the digit's top row would land at view y -1, so it is dropped
    // whole; at s->y - 32 it starts at row 0 and all 40 pixels show.
    BattleCamY = s->y - 31;
    AboSel_DrawOverlays();
    EXPECT_EQ(Count(GROUP_DIGIT_COLOUR, 0, 0, 607, 599), 0);
    BattleCamY = s->y - 32;
    AboSel_DrawOverlays();
    EXPECT_EQ(Count(GROUP_DIGIT_COLOUR, 0, 0, 607, 599), 40);
}

TEST_F(BattleOverlayTest, OverlaysAtTheViewsEdgeWriteNothingBeyondIt)
{
    i32 f = Make(14, 12, 0);
    AboSel_Add(Man(f));
    Man(f)->hotkey = 7;
    const BattleSprite* s = SpriteOf(f);
    // The bar runs from x 601 and y -1: 7 pixels of one row in the view;
    // the digit at x 604 would end past 607.
    BattleCamX = s->x - 9 - 601;
    BattleCamY = s->y - 37 + 1;
    AboSel_DrawOverlays();
    EXPECT_EQ(Count(HEALTH_GREEN, 0, 0, 799, 599), 7);
    // Every pixel of the 192 columns from 608 to 799 stays Mark on each row, so nothing is drawn
    // past the view.
    EXPECT_EQ(Count(Mark, 608, 0, 799, 599), 192 * 600);
    EXPECT_EQ(Count(GROUP_DIGIT_COLOUR, 0, 0, 799, 599), 0);
    // Left of the view.
    Clear();
    // The bar starts 5 left of the view, so 14 of its 19 pixels show on each of its two rows.
    BattleCamX = s->x - 9 + 5;
    BattleCamY = 0;
    AboSel_DrawOverlays();
    EXPECT_EQ(Count(HEALTH_GREEN, 0, 0, 799, 599), 2 * 14);
}

TEST_F(BattleOverlayTest, EnemiesInspectedOrHitShowTheirRingAndHealthTillTheMarkIsOld)
{
    i32 inspected = Make(14, 12, 1), hit = Make(18, 12, 1);
    // Going by the checks, a second argument of 0 inspects the enemy and 1 marks him hit with a
    // hit marker that ages out; the hit man's 3 hp draws a red bar.
    AboMark_Enemy(Man(inspected), 0);
    AboMark_Enemy(Man(hit), 1);
    Man(hit)->hp = 3;
    AboMark_DrawOverlays();
    const u16 ring = MarkerPalette[ABOMARKER_ENEMY];
    for (i32 f : {inspected, hit}) {
        const BattleSprite* s = SpriteOf(f);
        const BattleSprite* marker = AboLay_Sprite(ABO_LIST_MARKERS, Man(f)->enemyMarker);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->frame, EnemyMarkerAnim);
        EXPECT_GT(Count(ring, s->x - 16, s->y - 14, s->x + 15, s->y + 7), 20);
        EXPECT_EQ(At(s->x - 9, s->y - 37), f == hit ? HEALTH_RED : HEALTH_GREEN);
    }
    // Aging the hit marker past HIT_MARKER_MS makes the next draw drop it and free the man's enemy
    // marker; only the inspected man's full green bar, 19 pixels on 2 rows, remains.
    HitMarkers[0].time -= HIT_MARKER_MS + 1;
    Clear();
    AboMark_DrawOverlays();
    EXPECT_EQ(HitMarkerCount, 0);
    EXPECT_EQ(Man(hit)->enemyMarker, -1);
    EXPECT_EQ(Count(HEALTH_RED, 0, 0, 607, 599), 0);
    EXPECT_EQ(Count(HEALTH_GREEN, 0, 0, 607, 599), 2 * 19);
}

TEST_F(BattleOverlayTest, TheSixCursorsHaveTheirOwnShapesAndColoursAndPointAtTheirHotSpot)
{
    std::set<u16> seen;
    // Each cursor kind's frames are 24 x 24, its frame count and hot spot match what the cursor
    // set writer made, and drawn at (100, 100) its hot spot pixel is set in a colour no earlier
    // kind used.
    for (i32 kind = 0; kind < CURSOR_KINDS; ++kind) {
        i32 frames = 0;
        for (const AnmFrame* f = CursorAnims[kind]; f; f = f->next) {
            ++frames;
            EXPECT_EQ(f->width, 24u);
            EXPECT_EQ(f->height, 24u);
        }
        EXPECT_EQ(frames, AboCursorSet_Frames[kind]) << kind;
        ASSERT_NE(CursorAnims[kind], nullptr);
        EXPECT_EQ(CursorAnims[kind]->hotX, AboCursorSet_Hot[kind][0]);
        EXPECT_EQ(CursorAnims[kind]->hotY, AboCursorSet_Hot[kind][1]);
        Clear();
        BattleSprite entry = {};
        entry.x = 100;
        entry.y = 100;
        entry.frame = CursorAnims[kind];
        entry.palette = AboPal_Get("Cura.555");
        ASSERT_EQ(AboLay_DrawSprite(&entry, 0), 1);
        u16 point = At(100, 100);
        EXPECT_NE(point, Mark) << kind;   // the point is drawn
        EXPECT_TRUE(seen.insert(point).second) << kind;
    }
    EXPECT_NE(SelectionMarkerAnim, nullptr);
    // The selection marker's last frame is index 6, and frames 5 and 6 differ.
    EXPECT_EQ(Anm_FrameAt(SelectionMarkerAnim, 6)->next, nullptr);
    EXPECT_NE(Anm_FrameAt(SelectionMarkerAnim, 5), Anm_FrameAt(SelectionMarkerAnim, 6));
    EXPECT_NE(EnemyMarkerAnim, nullptr);
    EXPECT_NE(MarkerPalette[ABOMARKER_RING], MarkerPalette[ABOMARKER_ENEMY]);
}
