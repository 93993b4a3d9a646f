// The developer console's parsing, history and commands, and the debug
// overlay's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "boarding/aboengage.h"
#include "campaign/nation.h"
#include "engine/cursor.h"
#include "engine/input.h"
#include "engine/view.h"
#include "interface/cheat.h"
#include "interface/console.h"
#include "sea/fow.h"
#include "sea/select.h"
#include "tests/sea/motionfixture.h"

namespace {

// Collects the console history in stored order, oldest first, keeping only slots whose first
// character is not zero. Empty slots are skipped so the tests can count the lines that were really
// printed.
std::vector<std::string> History()
{
    std::vector<std::string> lines;
    for (const auto& line : CheatConsole.history)
        if (line[0])
            lines.push_back(line);
    return lines;
}

// Each test starts on an empty loaded map with the commands set up again and the cheat flags,
// build counter, hovered pick, scroll, cursor, game-over state and nation table reset.
// DisplaySwitches is saved here and restored in TearDown, because SEE ALL MAP and SEA FROZEN
// change it.
class CheatTest : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        LoadMap({});
        Cheat_InitCommands();
        CheatFlags = {};
        CheatConsole.buildCounter = 0;
        // Reset before every test so that a pick left by an earlier test does not aim the commands
        // at a boat.
        HoverPickId = 0xFFFFFFFFu;
        View_ClearScroll();
        InputState.cursorX = InputState.cursorY = 0;
        savedSwitches = DisplaySwitches;
        GameOverState = {};
        std::memset(NationTable, 0, sizeof NationTable);
    }
    void TearDown() override
    {
        DisplaySwitches = savedSwitches;
        HoverPickId = 0;
        CheatFlags = {};
        ConsoleMapAct = 0;
        GameOverState = {};
        MotionTest::TearDown();
    }
    // Builds a pick id by OR-ing BOAT_ID_KIND with the slot number, so the commands that act on
    // the hovered boat aim at that slot.
    void Hover(i32 slot) { HoverPickId = BOAT_ID_KIND | static_cast<u32>(slot); }
    // The last line printed.
    static std::string Last() { return CheatConsole.history[CHEAT_HISTORY_LINES - 1]; }
    DisplaySwitchSet savedSwitches = {};
};

// Cheat_SplitParams cuts the name off in place at the first '(' and keeps any blank before it, as
// in "BB ". It drops the blanks around each comma-separated parameter and keeps at most 8
// parameters. It cuts a parameter to 31 characters, so 40 digits become "0123456789" three times
// plus "0". It reads only the first group of brackets, so "X(1)(2)" gives only "1".
TEST(CheatSplit, NamesAndParameters)
{
    struct Row {
        const char* line;
        const char* name;
        std::vector<std::string> params;
    };
    const Row rows[] = {
        {"SEE ALL MAP", "SEE ALL MAP", {}},
        {"BB(3)", "BB", {"3"}},
        {"BB ( 3 , x )", "BB ", {"3", "x"}},
        {"GO(1,2,3,4,5,6,7,8,9,10,11,12)", "GO", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"P(0123456789012345678901234567890123456789)", "P", {"0123456789012345678901234567890"}},
        {"X(1)(2)", "X", {"1"}},
    };
    for (const Row& r : rows) {
        // The split writes a terminator into the line, so each row is copied into a writable
        // buffer first.
        char line[CHEAT_TEXT_SIZE + 1];
        std::snprintf(line, sizeof line, "%s", r.line);
        Cheat_SplitParams(line);
        EXPECT_STREQ(line, r.name);
        std::vector<std::string> got(CheatConsole.params, CheatConsole.params + CheatConsole.paramCount);
        EXPECT_EQ(got, r.params) << r.line;
    }
}

// Names match without regard to case or trailing blanks, so the second SCENARIC INFO toggles the
// flag back off. An empty line sets the exit flag just as "exit" does. GTPTIME(0) prints only its
// range message and no "- OK." line. A missing parameter prints its own message instead.
TEST_F(CheatTest, ExecuteMatchesNamesIgnoringCaseAndTrailingBlanks)
{
    Cheat_Execute("scenaric info");
    EXPECT_EQ(CheatFlags.scenaric, 1);
    EXPECT_EQ(Last(), "- OK.");
    Cheat_Execute("SCENARIC INFO   ");
    EXPECT_EQ(CheatFlags.scenaric, 0);
    Cheat_Execute("NO SUCH THING");
    EXPECT_EQ(Last(), "- UNKNOWN COMMAND!");
    // The empty line just below must be seen to set the flag itself, so the flag is cleared first.
    CheatConsole.exit = 0;
    Cheat_Execute("");
    EXPECT_EQ(CheatConsole.exit, 1) << "Enter on an empty line closes the console";
    CheatConsole.exit = 0;
    Cheat_Execute("exit");
    EXPECT_EQ(CheatConsole.exit, 1);
    Cheat_Execute("GTPTIME(0)");
    EXPECT_EQ(Last(), "Temps de recodage GOTOPOINT superieur a 1") << "status -1 prints nothing more";
    Cheat_Execute("GTPTIME(5)");
    EXPECT_EQ(Last(), "- OK.");
    EXPECT_EQ(CheatFlags.gotoPointTime, 5);
    Cheat_Execute("GTPTIME");
    EXPECT_EQ(Last(), "- NOT ENOUGH PARAMETERS.");
}

// After 35 prints only the last 30 lines remain, so "0" to "4" have been pushed out. DCL prints a
// list in which "SEE ALL MAP" ends up 28 lines above the closing "- OK.".
TEST_F(CheatTest, TheHistoryKeepsTheLastThirtyLines)
{
    for (i32 i = 0; i < 35; ++i)
        Cheat_PrintLine(std::to_string(i).c_str());
    std::vector<std::string> lines = History();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), "34");
    Cheat_Execute("DCL");
    EXPECT_EQ(std::string(CheatConsole.history[CHEAT_HISTORY_LINES - 29]), "SEE ALL MAP");
    EXPECT_EQ(Last(), "- OK.");
}

// BB builds a boat of the given type at the cursor's point for the player's nation. The boat's
// name is "BB " followed by the build counter, which SetUp resets to 0, so the two builds are
// named "BB 0" and "BB 1". An unbuildable type prints "IMPOSSIBLE BUILD!" and then "- OK.". Types
// above or below the range print the range message.
TEST_F(CheatTest, BuildsNumberTheirBoatsAndCheckTheType)
{
    InputState.cursorX = 300;
    InputState.cursorY = 200;
    Cheat_Execute("BB");
    EXPECT_EQ(Last(), "- NOT ENOUGH PARAMETERS.");
    BoatTypes[1].buildable = 0;
    Cheat_Execute("BB(1)");
    EXPECT_EQ(std::string(CheatConsole.history[CHEAT_HISTORY_LINES - 2]), "IMPOSSIBLE BUILD!");
    EXPECT_EQ(Last(), "- OK.");
    BoatTypes[1].buildable = 1;
    Cheat_Execute("BB(1)");
    Cheat_Execute("BB(1)");
    std::vector<std::string> names;
    // Every slot is scanned because Boattab_Boat returns null for an empty slot. The names are
    // then sorted so the check does not depend on which slots the builds took.
    for (i32 s = 0; s < BOAT_SLOTS; ++s)
        if (const BoatRecord* b = Boattab_Boat(s)) {
            names.push_back(b->name);
            EXPECT_EQ(b->nation, PlayerNation);
            EXPECT_EQ(b->type, 1);
            EXPECT_EQ(b->head.x, 300);
            EXPECT_EQ(b->head.y, 200);
        }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BB 0", "BB 1"}));
    Cheat_Execute("BB(99)");
    EXPECT_EQ(Last(), "Type entre 0 & " + std::to_string(BoatTypeCount));
    Cheat_Execute("BB(-1)");
    EXPECT_EQ(Last(), "Type entre 0 & " + std::to_string(BoatTypeCount));
}

TEST_F(CheatTest, CommandsOnTheWorld)
{
    i32 mine = NewBoat(100, 100, 0, 1);
    i32 theirs = NewBoat(400, 400, 0, 2);
    i32 pirate = NewBoat(600, 600, 0, 7);

    // The commands from here to YOU ARE MINE all act on the hovered boat: gold set to CHEAT_GOLD,
    // hull and sails set to 4, the player's bit set in sightingMask, nation 7, and then the
    // player's nation with shown set to 1.
    Hover(theirs);
    Cheat_Execute("I AM RICH");
    EXPECT_EQ(BoatTable[theirs].stock[GOODS_GOLD], CHEAT_GOLD);
    Cheat_Execute("I AM ILL");
    EXPECT_EQ(BoatTable[theirs].hull, 4);
    EXPECT_EQ(BoatTable[theirs].sails, 4);
    Cheat_Execute("SPY ON YOU");
    EXPECT_NE(BoatTable[theirs].sightingMask & (1u << PlayerNation), 0u);
    Cheat_Execute("YOU ARE PIRATE");
    EXPECT_EQ(BoatTable[theirs].nation, 7);
    Cheat_Execute("YOU ARE MINE");
    EXPECT_EQ(BoatTable[theirs].nation, PlayerNation);
    EXPECT_EQ(BoatTable[theirs].shown, 1u);

    // TELEPORT ME moves the first selected boat to the cursor's point.
    SelectionList.boats[0] = &BoatTable[mine];
    SelectionList.count = 1;
    InputState.cursorX = 320;
    InputState.cursorY = 96;
    Cheat_Execute("TELEPORT ME");
    EXPECT_EQ(BoatTable[mine].head.x, 320);
    EXPECT_EQ(BoatTable[mine].position.y, 96.0f);
    SelectionList.count = 0;
    Cheat_Execute("TELEPORT ME");
    EXPECT_EQ(BoatTable[mine].head.x, 320) << "no selection: nothing";

    // The test takes a reputation of 95 to 99.
    NationTable[PlayerNation].reputation = 95;
    Cheat_Execute("REPUT+");
    EXPECT_EQ(NationTable[PlayerNation].reputation, 99);

    DisplaySwitches.fogOfWar = 1;
    Cheat_Execute("SEE ALL MAP");
    EXPECT_EQ(DisplaySwitches.fogOfWar, 0);
    // Cell (7, 5) is read at index row times MapWidth plus column.
    EXPECT_NE(MapGrid[5 * MapWidth + 7] & CELL_EXPLORED, 0u);

    i32 seaAnimation = DisplaySwitches.seaAnimation;
    Cheat_Execute("SEA FROZEN");
    EXPECT_NE(DisplaySwitches.seaAnimation, seaAnimation);
    Cheat_Execute("MAPACT INFO");
    EXPECT_EQ(ConsoleMapAct, 1);
    Cheat_Execute("CC INFO");
    // After CCI INFO turns one flag off, CC INFO leaves all three at 0. So it does not flip each
    // flag on its own, which would leave a sum of 1.
    EXPECT_EQ(CheatFlags.ccd + CheatFlags.cci + CheatFlags.ccw, 3);
    Cheat_Execute("CCI INFO");
    Cheat_Execute("CC INFO");
    EXPECT_EQ(CheatFlags.ccd + CheatFlags.cci + CheatFlags.ccw, 0);

    Hover(pirate);
    Cheat_Execute("BOOM");
    EXPECT_EQ(Boattab_Boat(pirate), nullptr);
    // The pick still names the removed slot, and the command only prints "- OK.".
    Cheat_Execute("I AM RICH");
    EXPECT_EQ(Last(), "- OK.") << "a pick whose boat is gone changes nothing";

    i32 other = NewBoat(700, 200, 0, 3);
    // Only boats that are not the player's are removed. The boat that YOU ARE MINE handed over
    // stays.
    Cheat_Execute("ARMAGGEDON");
    EXPECT_EQ(Boattab_Boat(other), nullptr);
    EXPECT_NE(Boattab_Boat(mine), nullptr);
    EXPECT_NE(Boattab_Boat(theirs), nullptr) << "it became the player's";

    Cheat_Execute("NIRVANA");
    EXPECT_EQ(GameOverState.objectivesEnded, 1);
    EXPECT_EQ(GameOverState.objectivesFailed, 0);
}

// ---------------------------------------------------------------------------
// The overlay

struct OverlayText {
    i32 x, y;
    std::string text;
};
// SetUp points ConsoleOverlayLine at Capture, so the overlay's lines are recorded with their
// positions instead of being drawn.
std::vector<OverlayText> Captured;
void Capture(i32 x, i32 y, const char* text) { Captured.push_back({x, y, text}); }

// Allocates the visibility map, which the scenaric lines report. TearDown restores the real draw
// function and clears EngagementTable, which the board test writes to.
class OverlayTest : public CheatTest {
protected:
    void SetUp() override
    {
        CheatTest::SetUp();
        Fow_AllocVisibilityMap();
        Captured.clear();
        ConsoleOverlayLine = Capture;
    }
    void TearDown() override
    {
        ConsoleOverlayLine = Console_DrawOverlayLine;
        Fow_FreeVisibilityMap();
        std::memset(EngagementTable, 0, sizeof EngagementTable);
        CheatTest::TearDown();
    }
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const OverlayText& t : Captured)
            texts.push_back(t.text);
        return texts;
    }
};

// With every flag off nothing is drawn. The frame count is printed at (200, 20) with a trailing
// blank.
TEST_F(OverlayTest, NothingWithTheFlagsOffAndTheFrameCountWithFrames)
{
    Console_DrawDebugOverlay();
    EXPECT_TRUE(Captured.empty());
    CheatFlags.frames = 1;
    FrameCounter = 1234;
    Console_DrawDebugOverlay();
    ASSERT_EQ(Captured.size(), 1u);
    EXPECT_EQ(Captured[0].text, "Frames : 1234 ");
    EXPECT_EQ(Captured[0].x, 200);
    EXPECT_EQ(Captured[0].y, 20);
}

// Over open sea the scenaric flag gives three lines. Over the player's own boat it gives five,
// with the name in capitals. Over another nation's boat, further lines show the scenario number,
// the action's index in it, and the current action.
TEST_F(OverlayTest, ScenaricLinesOverSeaAndOverBoats)
{
    CheatFlags.scenaric = 1;
    InputState.cursorX = 70;
    InputState.cursorY = 40;
    Console_DrawDebugOverlay();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"World Pos.: (70, 40).", "Visibility value: 0", "Is Visible: 0"}));
    EXPECT_EQ(Captured[2].y, 40);

    i32 mine = NewBoat(100, 100, 0, 1);
    std::snprintf(BoatTable[mine].name, sizeof BoatTable[mine].name, "%s", "Swift");
    Hover(mine);
    Captured.clear();
    Console_DrawDebugOverlay();
    EXPECT_EQ(Texts().size(), 5u) << "the player's boat: no scenario lines";
    EXPECT_EQ(Texts()[4], "Nom: SWIFT.");

    i32 theirs = NewBoat(300, 300, 0, 2);
    Order_ClearStack(theirs);
    Order_PushBehaviour(theirs, 10, 5, 4);
    Order_AppendSimple(theirs, 9, 100, 0);
    BoatTable[theirs].scenario = 3;
    Hover(theirs);
    Captured.clear();
    Console_DrawDebugOverlay();
    std::vector<std::string> t = Texts();
    ASSERT_GE(t.size(), 8u);
    EXPECT_EQ(t[5], "Scenario: 3.");
    EXPECT_EQ(t[6], "Numero Action dans Scenario: 0.");
    EXPECT_EQ(t[7], "Action courante: WAIT (0) (0).");
}

// The behaviour pushed with 6 and 9 shows as BAG type FIRE with priority 9. The appended order's
// last value, 7, shows in the current action. The technic block ends with an "AGR : " line at y
// 100.
TEST_F(OverlayTest, TechnicAndBoardLines)
{
    i32 theirs = NewBoat(300, 300, 0, 2);
    std::snprintf(BoatTable[theirs].name, sizeof BoatTable[theirs].name, "%s", "Raider");
    BoatTable[theirs].stock[GOODS_MEN] = 25;
    Order_ClearStack(theirs);
    Order_PushBehaviour(theirs, 6, 9, 4);
    Order_AppendSimple(theirs, 10, 50, 7);
    Hover(theirs);
    CheatFlags.technic = 1;
    Console_DrawDebugOverlay();
    std::vector<std::string> t = Texts();
    ASSERT_GE(t.size(), 9u);
    EXPECT_EQ(t[0], "Bateau numero " + std::to_string(theirs) + ":");
    EXPECT_EQ(t[3], "BAG Type: FIRE.");
    EXPECT_EQ(t[4], "BAG Priority: 9.");
    EXPECT_EQ(t[6], "Action courante: FIRE (7) (0).");
    EXPECT_EQ(Captured.back().y, 100);
    EXPECT_EQ(Captured.back().text.rfind("AGR : ", 0), 0u);

    CheatFlags.technic = 0;
    // The board flag prints the name line at y 70, the two engagement marks, and then the side-A
    // boats and both crews of the engagement in slot 1.
    CheatFlags.board = 1;
    BoatTable[theirs].townEngagement = 2;
    EngagementTable[1].description.countA = 1;
    EngagementTable[1].description.boatsA[0] = theirs;
    EngagementTable[1].sideA.crew = 25;
    EngagementTable[1].sideB.crew = 40;
    Captured.clear();
    Console_DrawDebugOverlay();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"num : " + std::to_string(theirs) + " Nom: RAIDER.", "IndAboBoat: 0.",
                                                 "IndAboTown: 2.", "RAIDER 25", "A: 25 B: 40"}));
    EXPECT_EQ(Captured[0].y, 70);
    // With the boat mark past the table, only the name and the two mark lines remain, although the
    // town mark is still 2.
    BoatTable[theirs].boatEngagement = ENGAGEMENT_SLOTS + 1;
    Captured.clear();
    Console_DrawDebugOverlay();
    EXPECT_EQ(Texts().size(), 3u) << "a mark past the table names no engagement";
}

}  // namespace
