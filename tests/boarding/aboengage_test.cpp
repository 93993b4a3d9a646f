/*
 * Tests the boarding engagement table. Each test builds boats with the fixture, opens engagements
 * through AboEngage_BoatBoardsBoat, AboEngage_BoatAssaultsTown or AboEngage_Open, then drives them
 * with AboEngage_Update and clock steps, checking EngagementTable records, boat flags, holds and
 * the selection. An engagement starts in ENGAGEMENT_COUNTDOWN and leaves it for
 * ENGAGEMENT_TACTICAL or ENGAGEMENT_ROUNDS. BoardingMode, AutoResolveAllowed, HoverPickId,
 * InputState, BattleEngIdx and GameOverState are globals shared with the code under test. Tests
 * therefore clear engagements and boats with AboEngage_ResetAll and Boattab_DeleteAll between
 * cases, and put the input globals back at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "boarding/abodeploy.h"
#include "boarding/aboengage.h"
#include "boarding/abopanel.h"
#include "campaign/character.h"
#include "engine/app.h"
#include "engine/cursor.h"
#include "engine/input.h"
#include "engine/psliste.h"
#include "engine/ssliste.h"
#include "platform/sysrun.h"
#include "sea/boatsprite.h"
#include "tests/boarding/boardingfixture.h"

using EngagementTest = BoardingTest;

// Table-driven check of AboEngage_ModeFor, which picks the mode from the boarding setting, the
// player's side, whether that side carries the captain, the /B switch and the current mode.
TEST_F(EngagementTest, ModeRuleByBoardingModeSideCaptainAndSwitch)
{
    // playerSide 0 builds a fight between two other nations; mode is the expected result given
    // current.
    struct Case {
        i32 boardingMode;
        i32 playerSide;   // 'A', 'B' or 0
        bool captain;     // the player's side carries the captain
        i32 autoResolve;  // /B
        i32 current;
        i32 mode;
    };
    // Read across, for example: setting 0 with the captain on the player's side turns 1 into 2,
    // unless /B is on. Setting 1 with the captain turns 2 into 1. Setting 2 gives 2 when the
    // player takes part and 1 when he does not.
    const Case cases[] = {
        {0, 'A', false, 0, 1, 1}, {0, 'A', true, 0, 1, 2}, {0, 'B', true, 0, 1, 2},
        {0, 'A', true, 1, 1, 1},  {0, 0, false, 0, 2, 2},  {0, 'A', false, 0, 2, 2},
        {1, 'A', true, 0, 2, 1},  {2, 'B', false, 0, 1, 2}, {2, 0, false, 0, 1, 1},
        {2, 'A', false, 1, 1, 2},
    };
    for (const Case& c : cases) {
        // The fifth argument is 1 exactly when the case puts the captain on the player's side. The
        // third boat always gets 1, yet case {2, 0, ...} still expects 1.
        i32 own = Boat(PLAYER, 10, 10, 10, c.captain ? 1 : 0);
        i32 enemy = Boat(ENEMY, 10);
        i32 third = Boat(THIRD, 10, 10, 10, 1);
        EngagementDescription d = {2, ENEMY, THIRD, 1, 1, {enemy}, {third}, -1};
        // Only a case with a player side replaces the default third-party fight with one naming
        // the player's boat on that side.
        if (c.playerSide == 'A')
            d = {2, PLAYER, ENEMY, 1, 1, {own}, {enemy}, -1};
        else if (c.playerSide == 'B')
            d = {2, ENEMY, PLAYER, 1, 1, {enemy}, {own}, -1};
        BoardingMode = c.boardingMode;
        AutoResolveAllowed = c.autoResolve;
        EXPECT_EQ(AboEngage_ModeFor(&d, c.current), c.mode)
            << "mode " << c.boardingMode << " side " << c.playerSide << " captain " << c.captain
            << " /B " << c.autoResolve;
        // Clearing the boat table gives the next case's Boat calls the same empty table.
        Boattab_DeleteAll();
    }
}

TEST_F(EngagementTest, ThePanelsButtonsChooseTheFightUnlessTheCaptainOrTheModeDecides)
{
    // Buttons of 56 x 30 on a panel at (300, 32): tactical at (356, 92),
    // automatic at (428, 92).
    std::vector<u16> button(56 * 30, 0x1234);
    // Images 1 and 2 share one buffer and give both buttons the 56 x 30 size used for the hit
    // tests. The vector must outlive every click below.
    EngagementPanelPictures[1] = {button.data(), 30, 56};
    EngagementPanelPictures[2] = {button.data(), 30, 56};
    struct Case {
        bool captain;
        i32 boardingMode, state, startMode;
        i32 x;        // the click, on row 100
        i32 mode;     // afterwards
    };
    // With the panel at (300, 32), tactical spans x 356..411 and automatic spans x 428..483, both
    // over rows 92..121. So x 360 hits tactical, 430 hits automatic and 420 falls in the gap
    // between them. A captain aboard, setting 1 or the rounds state each leave the mode as it was.
    const Case cases[] = {
        {false, 0, ENGAGEMENT_COUNTDOWN, BOARDING_AUTOMATIC, 360, BOARDING_TACTICAL},
        {false, 0, ENGAGEMENT_COUNTDOWN, BOARDING_TACTICAL, 430, BOARDING_AUTOMATIC},
        {false, 0, ENGAGEMENT_COUNTDOWN, BOARDING_AUTOMATIC, 430, BOARDING_AUTOMATIC},
        {false, 0, ENGAGEMENT_COUNTDOWN, BOARDING_TACTICAL, 360, BOARDING_TACTICAL},
        {true, 0, ENGAGEMENT_COUNTDOWN, BOARDING_TACTICAL, 430, BOARDING_TACTICAL},
        {false, 1, ENGAGEMENT_COUNTDOWN, BOARDING_AUTOMATIC, 360, BOARDING_AUTOMATIC},
        {false, 0, ENGAGEMENT_ROUNDS, BOARDING_AUTOMATIC, 360, BOARDING_AUTOMATIC},
        {false, 0, ENGAGEMENT_COUNTDOWN, BOARDING_AUTOMATIC, 420, BOARDING_AUTOMATIC},
    };
    for (const Case& c : cases) {
        AboEngage_BoatBoardsBoat(Boat(PLAYER, 40, 10, 10, c.captain ? 1 : 0), Boat(ENEMY, 20));
        BoardingEngagement& e = EngagementTable[0];
        ASSERT_EQ(AboEngage_IsActive(0), 1);
        e.state = c.state;
        e.mode = c.startMode;
        // The panel is placed by hand so that the button positions in the comment above hold,
        // whatever layout the update would give.
        e.panelX = 300;
        e.panelY = 32;
        e.panelShown = 1;
        BoardingMode = c.boardingMode;
        // The hover pick names the engagement kind, with zero in the bits below the shift.
        HoverPickId = u32{PICK_ENGAGEMENT} << PICK_KIND_SHIFT;
        InputState.cursorX = c.x;
        InputState.cursorY = 100;
        AboEngage_OnMarkerClick();
        EXPECT_EQ(e.mode, c.mode) << "captain " << c.captain << " mode " << c.boardingMode
                                  << " state " << c.state << " from " << c.startMode << " x " << c.x;
        AboEngage_ResetAll();
        Boattab_DeleteAll();
    }
    // Clears the hover and the cursor so later tests do not start over a panel.
    HoverPickId = 0;
    InputState = {};
}

TEST_F(EngagementTest, AGrappleHoldsBothBoatsLeadsWithThePlayersAndCountsDown)
{
    i32 enemy = Boat(ENEMY, 20);
    i32 own = Boat(PLAYER, 40, 11, 10, 1);
    // The boat is selected first, so the test can check that being held takes it out of the
    // selection.
    Select_Add(&BoatTable[own]);
    // The enemy grapples: the player's boat still leads the panel.
    AboEngage_BoatBoardsBoat(enemy, own);
    const BoardingEngagement& e = EngagementTable[0];
    ASSERT_EQ(e.state, ENGAGEMENT_COUNTDOWN);
    EXPECT_EQ(e.countdown, ENGAGEMENT_BOAT_COUNTDOWN);
    // The captain is aboard: the battle decides.
    EXPECT_EQ(e.mode, BOARDING_TACTICAL);
    EXPECT_EQ(e.description.nationA, ENEMY);
    EXPECT_EQ(e.leadA, own);
    EXPECT_EQ(e.leadB, enemy);
    // Integer division gives 4100 / 62 = 66.
    EXPECT_EQ(e.percent, 41 * 100 / (41 + 21));
    for (i32 slot : {own, enemy}) {
        EXPECT_EQ(BoatTable[slot].boatEngagement, 1);
        EXPECT_EQ(BoatTable[slot].townEngagement, 0);
        EXPECT_TRUE(Held(slot));
    }
    EXPECT_EQ(SelectionList.count, 0);
    EXPECT_EQ(BoatTable[own].selectable, 0u);
    EXPECT_EQ(AboEngage_PlayerInvolved(), 1);
    EXPECT_EQ(AboEngage_SideNation(0, 1), PLAYER);
    EXPECT_EQ(AboEngage_TownOf(0), -1);
    EXPECT_EQ(AboEngage_TownOf(1), -1);

    // One step a second at most, however long the wait.
    SysRun_AdvanceClock(990);
    AboEngage_Update();
    EXPECT_EQ(e.countdown, 7);
    SysRun_AdvanceClock(5000);
    AboEngage_Update();
    EXPECT_EQ(e.countdown, 6);
    // A refresh keeps the countdown.
    i32 second = Boat(PLAYER, 10);
    // A second player boat boarding the same enemy joins engagement 0 rather than opening a new
    // one.
    AboEngage_BoatBoardsBoat(second, enemy);
    EXPECT_EQ(e.description.total, 3);
    EXPECT_EQ(e.countdown, 6);
    EXPECT_EQ(BoatTable[second].boatEngagement, 1);
    // Six more one-second steps run the countdown from 6 to its end.
    for (i32 k = 0; k < 6; ++k) {
        SysRun_AdvanceClock(1000);
        AboEngage_Update();
    }
    // The captain aboard: the countdown hands the fight to the battle.
    EXPECT_EQ(e.state, ENGAGEMENT_TACTICAL);
    EXPECT_EQ(AboEngage_IsResolving(0), 1);
    EXPECT_EQ(AboEngage_CanJoin(0), 0);

    // Without him it ends in rounds at sea.
    AboEngage_ResetAll();
    Boattab_DeleteAll();
    // No captain argument this time, so the mode starts automatic. Seven steps from the fresh
    // countdown end it in rounds.
    AboEngage_BoatBoardsBoat(Boat(ENEMY, 20), Boat(PLAYER, 40));
    ASSERT_EQ(e.mode, BOARDING_AUTOMATIC);
    for (i32 k = 0; k < 7; ++k) {
        SysRun_AdvanceClock(1000);
        AboEngage_Update();
    }
    EXPECT_EQ(e.state, ENGAGEMENT_ROUNDS);
}

TEST_F(EngagementTest, ATownAssaultTakesTheDockedDefendersAndCountsTwenty)
{
    // Two enemy boats docked at the assaulted town make up the defence.
    i32 defenders[2] = {DockedBoat(ENEMY, 30, TOWN_HELD), DockedBoat(ENEMY, 30, TOWN_HELD)};
    DockedBoat(ENEMY, 30, TOWN_LAIR);   // another town's: stays out
    i32 own = DockedBoat(PLAYER, 50, TOWN_HELD);
    AboEngage_BoatAssaultsTown(own);
    const BoardingEngagement& e = EngagementTable[0];
    ASSERT_EQ(e.state, ENGAGEMENT_COUNTDOWN);
    EXPECT_EQ(e.countdown, ENGAGEMENT_TOWN_COUNTDOWN);
    EXPECT_EQ(e.description.total, 3);
    EXPECT_EQ(e.leadB, -1);
    EXPECT_EQ(AboEngage_TownOf(0), TOWN_HELD);
    for (i32 slot : {own, defenders[0], defenders[1]}) {
        EXPECT_EQ(BoatTable[slot].townEngagement, 1);
        EXPECT_EQ(BoatTable[slot].boatEngagement, 0);
        EXPECT_TRUE(Held(slot));
    }
    // Another of the player's boats arriving joins; a third nation's is refused.
    EXPECT_EQ(AboEngage_JoinTownAssault(DockedBoat(PLAYER, 10, TOWN_HELD)), 1);
    EXPECT_EQ(e.description.countA, 2);
    // A third nation's boat finds no assault it may join and gets -2.
    EXPECT_EQ(AboEngage_FindTownAssault(DockedBoat(THIRD, 10, TOWN_HELD)), -2);
    // Sinking the defending boats leaves the town to fight on.
    Boattab_Delete(defenders[0]);
    Boattab_Delete(defenders[1]);
    AboEngage_Update();
    EXPECT_EQ(e.state, ENGAGEMENT_COUNTDOWN);
    EXPECT_EQ(e.description.countB, 0);
    EXPECT_TRUE(Held(own));
}

TEST_F(EngagementTest, TwelveBoatsAtMostAndAFullTableHoldsNobody)
{
    i32 enemy = Boat(ENEMY, 10);
    i32 first = Boat(PLAYER, 10);
    // One player boat plus ten more, all against the same enemy, make the twelve-boat limit.
    AboEngage_BoatBoardsBoat(first, enemy);
    for (i32 k = 0; k < 10; ++k)
        AboEngage_BoatBoardsBoat(Boat(PLAYER, 10), enemy);
    ASSERT_EQ(EngagementTable[0].description.total, 12);
    i32 late = Boat(PLAYER, 10);
    // The call with a thirteenth boat answers 1. The boarding that follows still leaves total at
    // 12 and the boat unheld.
    EXPECT_EQ(AboEngage_AddBoat(0, late, 1), 1);
    AboEngage_BoatBoardsBoat(late, enemy);
    EXPECT_EQ(EngagementTable[0].description.total, 12);
    EXPECT_EQ(BoatTable[late].boatEngagement, 0);
    EXPECT_FALSE(Held(late));

    // Marking every free record busy leaves no room for a new engagement.
    for (BoardingEngagement& record : EngagementTable)
        if (record.state == ENGAGEMENT_FREE)
            record.state = ENGAGEMENT_COUNTDOWN;
    i32 own = Boat(PLAYER, 10);
    Select_Add(&BoatTable[own]);
    // With no record to open, the boarding changes nothing: the boat stays selectable and
    // selected.
    AboEngage_BoatBoardsBoat(own, Boat(THIRD, 10));
    EXPECT_FALSE(Held(own));
    EXPECT_EQ(BoatTable[own].selectable, 1u);
    EXPECT_EQ(SelectionList.count, 1);
    // The failed town assault leaves the town with its owner.
    AboEngage_BoatAssaultsTown(DockedBoat(PLAYER, 10, TOWN_HELD));
    EXPECT_EQ(TownTable[TOWN_HELD].owner, ENEMY);
}

TEST_F(EngagementTest, AFreedOrReusedSlotLeavesAndAnEmptiedSideReleasesTheOther)
{
    i32 own = Boat(PLAYER, 40);
    i32 enemy = Boat(ENEMY, 20);
    i32 gone = Boat(ENEMY, 20);
    AboEngage_BoatBoardsBoat(own, enemy);
    // The second enemy boards the player's boat and becomes the second boat of side B.
    AboEngage_BoatBoardsBoat(gone, own);
    ASSERT_EQ(EngagementTable[0].description.countB, 2);
    Boattab_Delete(gone);
    i32 newcomer = Boat(THIRD, 5);
    // The new third-nation boat reuses the deleted boat's slot. The update must notice the slot
    // now holds a different boat, drop it from side B and not hold it.
    ASSERT_EQ(newcomer, gone);   // the freed slot, taken before the update
    AboEngage_Update();
    EXPECT_EQ(EngagementTable[0].description.countB, 1);
    EXPECT_EQ(BoatTable[newcomer].nation, THIRD);
    EXPECT_FALSE(Held(newcomer));

    // Deleting the last boat of side B ends the engagement and releases the player's boat, which
    // becomes selectable again.
    Boattab_Delete(enemy);
    AboEngage_Update();
    EXPECT_EQ(AboEngage_IsActive(0), 0);
    EXPECT_EQ(BoatTable[own].boatEngagement, 0);
    EXPECT_FALSE(Held(own));
    EXPECT_EQ(BoatTable[own].selectable, 1u);
}

TEST_F(EngagementTest, TheTacticalRequestRaisesTheFlagUnlessTheMissionIsOver)
{
    AboEngage_BoatBoardsBoat(Boat(PLAYER, 40), Boat(ENEMY, 20));
    struct Case {
        // raised is the expected start flag. BattleEngIdx is expected to be 0 in every case.
        i32 objectivesEnded, endCode, raised;
    } cases[] = {
        {0, END_NONE, 1},
        {1, END_NONE, 0},
        // The flagship or the whole fleet lost sets only the end code.
        {0, END_LOST, 0},
        {0, END_WON, 0},
    };
    for (const Case& c : cases) {
        // Each case starts with the flag down and no battle engagement, so the update alone sets
        // both.
        BoardingStartFlag = 0;
        BattleEngIdx = -1;
        GameOverState.objectivesEnded = c.objectivesEnded;
        GameOverState.endCode = c.endCode;
        EngagementTable[0].state = ENGAGEMENT_TACTICAL;
        AboEngage_Update();
        EXPECT_EQ(BattleEngIdx, 0);
        EXPECT_EQ(BoardingStartFlag, c.raised) << c.objectivesEnded << " " << c.endCode;
    }
    // Clearing the game-over state and the flag leaves the tactical engagement still waiting,
    // which is the wait screen of kind 1.
    Session_ResetGameOver();
    BoardingStartFlag = 0;
    EXPECT_EQ(AboEngage_WaitScreenKind(), 1);
}

TEST_F(EngagementTest, APlayersHeldBoatCannotBeSelectedUntilItsRelease)
{
    i32 own = Boat(PLAYER, 40);
    // A drawn sprite makes the boat clickable, so only the hold can keep Boat_OnClick from
    // selecting it.
    BoatTable[own].head.pick |= SPRITE_DRAWN;
    AboEngage_BoatBoardsBoat(own, Boat(ENEMY, 20));
    BoatRecord* boat = &BoatTable[own];
    HoverIndex = own;
    Boat_OnClick();
    Select_AllOwn();
    // Group 1 is given a mask holding just this boat's bit. The group recall is then refused while
    // the boat is held and allowed after its release.
    SelectionGroups.masks[1][1] = 1u << own;
    Select_RecallGroup(1);
    EXPECT_FALSE(Select_IsSelected(boat));
    AboEngage_ReleaseBoat(own, 1);
    Select_RecallGroup(1);
    EXPECT_TRUE(Select_IsSelected(boat));
    Select_ClearGroups();
}

TEST_F(EngagementTest, PanelsStackInColumnsAndOnesOffTheBufferAreNeitherShownNorHit)
{
    // A loaded background of 100 x 100: the panels take its size.
    std::vector<u16> background(100 * 100, 0x1234);
    // The 100 x 100 background sets each panel's size.
    EngagementPanelPictures[0] = {background.data(), 100, 100};
    // One engagement per slot fills the whole table, more than the screen can show.
    for (i32 k = 0; k < ENGAGEMENT_SLOTS; ++k) {
        i32 own = Boat(PLAYER, 10);
        BoatTable[own].head.pick |= SPRITE_DRAWN;
        AboEngage_BoatBoardsBoat(own, Boat(ENEMY, 10));
    }
    ASSERT_EQ(AboEngage_IsActive(ENGAGEMENT_SLOTS - 1), 1);
    AboEngage_Update();
    // Five panels a column: 32 + 6 x 100 would reach 608.
    const struct { i32 index, x, y, shown; } cases[] = {
        {0, 473, 32, 1}, {4, 473, 432, 1}, {5, 373, 32, 1}, {29, -27, 432, 1}, {30, 0, 0, 0}, {31, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const BoardingEngagement& e = EngagementTable[c.index];
        EXPECT_EQ(e.panelShown, c.shown) << c.index;
        if (c.shown) {
            EXPECT_EQ(e.panelX, c.x) << c.index;
            EXPECT_EQ(e.panelY, c.y) << c.index;
        }
    }
    // The point (480, 140) lies in panel 1, which spans x 473..572 and y 132..231. x 600 is past
    // every panel in the first column.
    InputState.cursorX = 480;
    InputState.cursorY = 140;
    EXPECT_EQ(AboEngage_PanelAtMouse(), 1);
    InputState.cursorX = 600;
    EXPECT_EQ(AboEngage_PanelAtMouse(), -1);
    // A boat no longer drawn hides its panel, and the next one moves up.
    BoatTable[EngagementTable[1].leadA].head.pick &= ~SPRITE_DRAWN;
    InputState.cursorX = 480;
    AboEngage_Update();
    EXPECT_EQ(EngagementTable[1].panelShown, 0);
    EXPECT_EQ(AboEngage_PanelAtMouse(), 2);
    InputState = {};
}

TEST_F(EngagementTest, TheSavedRecordKeepsEveryFieldInItsBytes)
{
    AboEngage_BoatBoardsBoat(Boat(PLAYER, 40, 10, 10, 1), Boat(ENEMY, 20));
    BoardingEngagement& e = EngagementTable[0];
    e.panelShown = 1;
    e.stalledRounds = 9;
    u8 bytes[EngagementSerialisedBytes + 1];
    // A guard byte past the record shows that packing writes no more than
    // EngagementSerialisedBytes.
    bytes[EngagementSerialisedBytes] = 0xA5;
    AboEngage_PackRecord(&e, bytes);
    EXPECT_EQ(bytes[EngagementSerialisedBytes], 0xA5);
    EXPECT_EQ(bytes[16], e.sideA.nation);   // side A follows the four words
    BoardingEngagement back;
    AboEngage_UnpackRecord(bytes, &back);
    u8 again[EngagementSerialisedBytes];
    AboEngage_PackRecord(&back, again);
    // Repacking the unpacked copy must give the same bytes, so every field survives the round
    // trip.
    EXPECT_EQ(std::memcmp(bytes, again, EngagementSerialisedBytes), 0);
    EXPECT_EQ(back.sideB.crew, e.sideB.crew);
    EXPECT_EQ(back.sideA.ledByNamedCaptain, 1u);
    EXPECT_EQ(back.description.boatsB[0], e.description.boatsB[0]);
    EXPECT_EQ(back.state, ENGAGEMENT_COUNTDOWN);
    EXPECT_EQ(back.stalledRounds, 9);
}

// A famous pirate leader aboard any boat of side A, or of side B when no
// town fights, leads the pirates: the first such boat in the side's order.
TEST_F(EngagementTest, AFamousPirateAboardAnyBoatOfTheSideLeadsIt)
{
    // Two characters of type 1 and nation 8, the pirates' nation used below.
    const char* names[2] = {"Bess Varne", "Hsiu Marel"};
    for (i32 i = 0; i < 2; ++i) {
        std::snprintf(CharacterTable[i].name, sizeof CharacterTable[i].name, "%s", names[i]);
        CharacterTable[i].type = 1;
        CharacterTable[i].nation = 8;
    }
    i32 own = Boat(PLAYER, 20), pirate1 = Boat(8, 20, 40, 40), pirate2 = Boat(8, 20, 60, 60);
    EngagementDescription d = {3, PLAYER, 8, 1, 2, {own}, {pirate1, pirate2}, -1};
    // AboBattle_SpecialCharacter reads the battle engagement through BattleEngIdx, which is set
    // here to the opened record.
    BattleEngIdx = AboEngage_Open(&d, -1);
    ASSERT_GE(BattleEngIdx, 0);
    // No qualifying character aboard gives 0. Otherwise the result is the side-B boat's position,
    // counting from 1.
    EXPECT_EQ(AboBattle_SpecialCharacter(), 0);
    Character_PushFront(1, &BoatTable[pirate2].characterHead);
    EXPECT_EQ(AboBattle_SpecialCharacter(), 2);   // on the second boat of B
    Character_PushFront(0, &BoatTable[pirate1].characterHead);
    EXPECT_EQ(AboBattle_SpecialCharacter(), 1);   // the first boat comes first
    // Clearing the battle index keeps later tests from reading this engagement.
    BattleEngIdx = -1;
}
