/*
 * Tests the fighters' state machine on a battle grid built by the fixture. Men are placed with
 * Make, given orders, and advanced with Ticks. Some tests call a state's think or animate from
 * FighterStateTable directly to step one state in isolation. Together they cover walking, strokes,
 * the choice between sword and gun, automatic defence, the per-tick path search budget, retries
 * while waiting, shouts, death, rope swings and regeneration. Men are deleted at the end of each
 * case so cells and counters start clean for the next.
 */
#include <gtest/gtest.h>

#include "boarding/abojump.h"
#include "platform/sysclock.h"
#include "tests/boarding/battlemenfixture.h"

using FighterStateTest = BattleMenTest;

// The walk lasts the walking animation's frames and ends exactly on the new
// cell's pixel, even when the steps of a shorter walk fall short of it.
TEST_F(FighterStateTest, AWalkTakesTheNextCellAtOnceAndEndsOnItsPixelWhateverItsLength)
{
    struct Case {
        i32 framesPerDirection, toColumn, toRow;
    } cases[] = {{8, 20, 26}, {8, 21, 24}, {6, 20, 26}, {6, 21, 24}};
    for (const Case& k : cases) {
        // The walk animation is rewritten with eight direction blocks of the case's frame count
        // before the look is reloaded.
        Write("DATA\\Abordage\\Persos\\W8.ANM", MenAnimation(8 * k.framesPerDirection));
        LoadAbo();
        i32 m = Make(20, 25, 0);
        MoveOrder(m, k.toColumn, k.toRow);
        i32 x0, y0, x1, y1;
        AboHex_CellToPixel(20, 25, &x0, &y0);
        AboHex_CellToPixel(k.toColumn, k.toRow, &x1, &y1);
        Ticks(1);
        EXPECT_EQ(At(m)->state, FS_WALK);
        // The first tick moves the man into the target cell at once, while his sprite still shows
        // at the starting pixel.
        EXPECT_EQ(HexCells[Cell(20, 25)].occupant, -1);
        EXPECT_EQ(HexCells[Cell(k.toColumn, k.toRow)].occupant, m);
        const BattleSprite* s = AboLay_Sprite(1, At(m)->sprite);
        EXPECT_EQ(s->y, y0);
        // After all but the last frame he is still walking and not yet at the target pixel; the
        // last tick puts him exactly on it.
        Ticks(k.framesPerDirection - 1);
        EXPECT_EQ(At(m)->state, FS_WALK) << k.framesPerDirection;
        EXPECT_NE(s->y, y1);
        Ticks(1);
        EXPECT_EQ(s->x, x1) << k.framesPerDirection << " to " << k.toColumn << "," << k.toRow;
        EXPECT_EQ(s->y, y1) << k.framesPerDirection << " to " << k.toColumn << "," << k.toRow;
        EXPECT_EQ(At(m)->state, FS_IDLE);
        EXPECT_EQ(At(m)->order, ORDER_NONE);
        AboFighter_Delete(m);
    }
}

TEST_F(FighterStateTest, TheHittingStrokeHurtsWhoeverStandsInFrontWhenItEnds)
{
    LoadAbo();
    i32 a = Make(20, 24, 0);
    i32 b = Make(20, 25, 1);
    At(a)->facing = HEX_S;
    // The man faces south toward b at (20, 25) and starts the hitting stroke.
    AboFighter_EnterState(a, FS_STROKE_HIT);
    // The enemy steps away and a friend steps in before the stroke ends.
    AboFighter_Delete(b);
    // A friend of the striker now stands where the enemy was.
    i32 c = Make(20, 25, 0);
    // animate returns non-zero until the stroke's animation ends, and think then applies the hit.
    while (FighterStateTable[FS_STROKE_HIT].animate(a)) {
    }
    FighterStateTable[FS_STROKE_HIT].think(a);
    // The hit lands on whoever stands in front at the end, friend or foe, taking 3 of his 12 hit
    // points.
    EXPECT_EQ(At(c)->hp, 12 - 3);
}

TEST_F(FighterStateTest, AnAttackerWithShotsUsesTheSwordNextToHisTargetAndTheGunFurtherOff)
{
    // PORTEE1ARME2 gives the gun a reach of 4.
    LoadAbo({{"MATELOT", {{"NB", "2"}, {"PDV", "12"}, {"PORTEE1ARME2", "4"}}}});
    struct Case {
        i32 column, row, state;
    } cases[] = {{20, 25, FS_GUARD_UP}, {20, 27, FS_AIM}};
    for (const Case& k : cases) {
        i32 a = Make(20, 24, 0);
        i32 t = Make(k.column, k.row, 1);
        ASSERT_EQ(At(a)->shots, 2);
        At(a)->order = ORDER_ATTACK;
        At(a)->target = t;
        At(a)->targetColumn = k.column;
        At(a)->targetRow = k.row;
        FighterStateTable[FS_IDLE].think(a);
        EXPECT_EQ(At(a)->state, k.state) << k.row;
        AboFighter_Delete(a);
        AboFighter_Delete(t);
    }
}

TEST_F(FighterStateTest, AnIdleLocalManDefendsNearbyButDropsADefenceThatNeedsALongWalk)
{
    LoadAbo({{"MATELOT", {{"GUARD_RAY", "7"}, {"PDV", "12"}, {"NB", "0"}}}});
    // Close by: he sets off; far (a path of five cells or more): he stays.
    for (auto [row, walks] : {std::pair{23, true}, std::pair{28, false}}) {
        // Each pass places the defender at row 21 and an enemy on guard 2 or 7 rows away, both
        // inside GUARD_RAY 7.
        i32 d = Make(20, 21, 0);
        i32 e = Make(20, row, 1);
        AboFighter_EnterState(e, FS_GUARD_UP);
        FighterStateTable[FS_IDLE].think(d);   // takes the enemy as his target
        EXPECT_EQ(At(d)->order, ORDER_ATTACK);
        EXPECT_EQ(At(d)->autoOrder, 1);
        FighterStateTable[FS_IDLE].think(d);   // and goes for him
        EXPECT_EQ(At(d)->state == FS_WALK, walks) << row;
        if (!walks) {
            EXPECT_EQ(At(d)->order, ORDER_NONE);
            EXPECT_EQ(At(d)->row, 21);
        }
        AboFighter_Delete(d);
        AboFighter_Delete(e);
    }
}

TEST_F(FighterStateTest, TenPlanATickAndTheOthersWaitATickAndTryAgain)
{
    LoadAbo();
    // Thirty men, one per column from 10 to 39, are each ordered five rows down.
    for (i32 c = 10; c < 40; ++c)
        MoveOrder(Make(c, 22, 0), c, 27);
    auto walking = [] {
        i32 n = 0;
        for (i32 i = 0; i < 30; ++i)
            n += AboFighter_Get(i)->state == FS_WALK ? 1 : 0;
        return n;
    };
    Ticks(1);
    EXPECT_EQ(walking(), 10);
    // Only ten path searches run in a tick; the other twenty stay waiting and try again on the
    // next one.
    EXPECT_EQ(PathSearchesThisTick, 10);
    Ticks(1);
    EXPECT_EQ(walking(), 20);
}

TEST_F(FighterStateTest, AWaitingManGivesUpAfterHisRetriesButNeverOnTheWayToARope)
{
    LoadAbo();
    struct Case {
        i32 pathLeft;   // cells after the next
        i32 targetJump;
        i32 waitsToGiveUp;   // the wait after the last retry; 0: never
    } cases[] = {{10, -1, 31}, {3, -1, 6}, {10, 0, 0}};
    for (const Case& k : cases) {
        i32 m = Make(20, 24, 0);
        Fighter* f = At(m);
        ASSERT_TRUE(AboPath_Reserve(f, 20));
        f->pathLength = k.pathLeft + 1;
        f->pathIndex = 0;
        f->targetJump = k.targetJump;
        i32 gaveUp = 0;
        // The order is renewed before each wait, so giving up shows as the order and saved order
        // both cleared at once. Any other wait must set the wait to 9.
        for (i32 w = 1; w <= 40 && !gaveUp; ++w) {
            f->order = ORDER_MOVE;
            f->savedOrder = 0;
            AboFighter_Wait(m, 9);
            if (f->order == ORDER_NONE && f->savedOrder == 0)
                gaveUp = w;
            else
                EXPECT_EQ(f->wait, 9);
        }
        EXPECT_EQ(gaveUp, k.waitsToGiveUp) << k.pathLeft << " " << k.targetJump;
        EXPECT_EQ(f->state, FS_IDLE);
        AboFighter_Delete(m);
    }
}

TEST_F(FighterStateTest, TheLeadersVictoryShoutComesAtMostOnceInSevenSeconds)
{
    LoadAbo({{"MATELOT", {{"PDV", "1"}, {"NB", "0"}}}});
    // This man is made the local side's leader, so his kills may raise the shout.
    i32 leader = Make(30, 27, 0, 3, 2);
    SideLocal.leader = leader;
    u32 now = SysClock_Now();
    // The last shout was 1000 ms ago, so twenty kills in a row add none.
    LastShoutTime = now - 1000;
    for (i32 i = 0; i < 20; ++i) {
        i32 v = Make(10 + i, 12, 1);
        // Each victim has 1 hit point, so 5 damage kills him.
        AboFighter_Damage(v, 5, leader);
    }
    EXPECT_EQ(LastShoutTime, now - 1000);
    // Moving the last shout 8000 ms back permits one, which updates LastShoutTime.
    LastShoutTime = SysClock_Now() - 8000;
    for (i32 i = 0; i < 20; ++i)
        AboFighter_Damage(Make(10 + i, 14, 1), 5, leader);
    EXPECT_GE(LastShoutTime, now);
}

TEST_F(FighterStateTest, AKilledManCountsOnHisSideAndIsRemovedAfterTheDeathAnimation)
{
    LoadAbo();
    SideOpp.alive = 2;
    SideOpp.officers = 1;
    SideOpp.sailors = 1;
    // This man counts among the opposing officers, as the officer count's fall shows.
    i32 o = Make(20, 12, 1, 2, 1);
    Make(25, 12, 1);
    AboFighter_Damage(o, 20, -1);
    EXPECT_EQ(At(o)->state, FS_DEAD);
    EXPECT_EQ(At(o)->hp, 0);
    EXPECT_EQ(SideOpp.alive, 1);
    EXPECT_EQ(SideOpp.officers, 0);
    EXPECT_EQ(SideOpp.sailors, 1);
    AboFighter_Damage(o, 20, -1);   // the dead take nothing more
    EXPECT_EQ(SideOpp.alive, 1);
    EXPECT_EQ(LiveFighters, 2);
    // Four ticks match the four death frames; after them the man leaves the pool and his cell.
    Ticks(4);   // Mort.ANM plays its first four frames
    EXPECT_EQ(LiveFighters, 1);
    EXPECT_EQ(HexCells[Cell(20, 12)].occupant, -1);
}

// A swing from either deck: the flying man starts 64 pixels beyond his rope
// toward the other deck, lands there and steps off the landing cell.
TEST_F(FighterStateTest, ASwingStartsFliesAndLandsOnTheOtherDeckThenStepsOff)
{
    LoadAbo();
    ASSERT_EQ(JumpPointCount, 1);
    // The fixture's rope 0 runs down from the upper deck, and this new rope 1 at (30, 21) runs up.
    ASSERT_EQ(AboJump_Create(30, 21), 1);   // a rope up from the lower deck
    struct Case {
        i32 rope, column, row, landingColumn, landingRow, startDy;
    } cases[] = {{0, 20, 16, 20, 22, 64}, {1, 30, 21, 30, 15, -64}};
    for (const Case& k : cases) {
        AboJump_Activate(k.rope);
        AboJump_Update(k.rope);
        ASSERT_EQ(JumpPoints[k.rope].usable, 1) << k.rope;
        i32 landing = JumpPoints[k.rope].landing;
        EXPECT_EQ(landing, Cell(k.landingColumn, k.landingRow));
        i32 m = Make(k.column, k.row, 0);
        At(m)->targetJump = k.rope;
        i32 ropeX, ropeY;
        AboHex_CellToPixel(k.column, k.row, &ropeX, &ropeY);
        std::vector<i32> seen;
        // Records each new state as it is entered, stopping once he walks again or after 60 ticks.
        for (i32 t = 0; t < 60 && (seen.empty() || seen.back() != FS_WALK); ++t) {
            Ticks(1);
            bool entered = seen.empty() || seen.back() != At(m)->state;
            if (entered)
                seen.push_back(At(m)->state);
            if (At(m)->state != FS_SWING)
                continue;
            // While he flies, the landing cell is marked unwalkable for him and his rope cell is
            // empty.
            EXPECT_EQ(HexCells[landing].walkable, 0);   // held for him
            EXPECT_EQ(HexCells[Cell(k.column, k.row)].occupant, -1);
            if (entered) {
                const BattleSprite* flying = AboLay_Sprite(3, At(m)->flyingSprite);
                ASSERT_NE(flying, nullptr);
                EXPECT_EQ(flying->x, ropeX) << k.rope;
                EXPECT_EQ(flying->y, ropeY + k.startDy) << k.rope;
            }
        }
        EXPECT_EQ(seen, (std::vector<i32>{FS_SWING_START, FS_SWING, FS_LANDING, FS_WALK}))
            << k.rope;
        // After landing, the cell is walkable again, the flying sprite is gone and he stands one
        // cell from the landing cell.
        EXPECT_EQ(HexCells[landing].walkable, 1);
        EXPECT_EQ(At(m)->flyingSprite, -1);
        EXPECT_EQ(AboHex_Distance(landing, Cell(At(m)->column, At(m)->row)), 1);
        AboFighter_Delete(m);
    }
}

TEST_F(FighterStateTest, TheLocalCaptainRegainsHitPointsUpToHisMaximum)
{
    // Every third tick adds 2 hit points.
    LoadAbo({{"REGEN", {{"NB_FRAMES", "3"}, {"REGEN_HP", "2"}}}});
    i32 c = Make(30, 27, 0, 0, 2);
    SideLocal.leader = c;
    // The captain starts at 9 hit points. Three ticks bring him to 11, and three more reach the
    // maximum of 12 rather than 13.
    At(c)->hp = 9;
    RegenCounter = 0;
    Ticks(3);
    EXPECT_EQ(At(c)->hp, 11);
    Ticks(3);
    EXPECT_EQ(At(c)->hp, 12);
}
