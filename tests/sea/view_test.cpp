/*
 * Checks the sea view: centring the scroll within map limits, dropping the followed object when
 * centring elsewhere, ignoring bad boat slots, recentring toward the edge ahead, and choosing the
 * boat the camera follows. ViewTest forces a 128 × 128 map and a live boat in slot 0, restoring
 * the map size and slot afterwards. FollowTest builds per-nation boat lists and a selection from a
 * table of cases, runs one view call, then reads back the followed slot and FollowedNation. Both
 * TearDowns reset the shared globals, because every test reads the same ViewState, BoatTable and
 * follow state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "campaign/mission.h"
#include "engine/view.h"
#include "sea/boattab.h"
#include "sea/select.h"
#include "sea/view.h"
#include "sea/world.h"

namespace {

struct ViewTest : testing::Test {
    void SetUp() override
    {
        savedWidth = MapWidth;
        savedHeight = MapHeight;
        MapWidth = MapHeight = 128;
        ViewState = {};
        BoatTable[0] = {};
        BoatTable[0].type = 1;
        BoatTable[0].head.pick = 0x10000;
    }
    void TearDown() override
    {
        MapWidth = savedWidth;
        MapHeight = savedHeight;
        ViewState = {};
        BoatTable[0] = {};
        // BOAT_FREE_TYPE marks slot 0 free again so later tests do not see a live boat there.
        BoatTable[0].type = BOAT_FREE_TYPE;
    }
    i32 savedWidth = 0, savedHeight = 0;
};

}  // namespace

TEST_F(ViewTest, CentringStopsAtTheLimitsAndKeepsTheOffsetBetween)
{
    // Scroll counts 32-pixel cells and offset the pixel within one; the far corner, 128 × 32,
    // clamps to cell 128 − 23 with pixel 31.
    World_CenterView(320, 320);
    EXPECT_EQ(ViewState.scrollX, 2);
    EXPECT_EQ(ViewState.offsetX, 0);
    World_CenterView(128 * 32, 128 * 32);
    EXPECT_EQ(ViewState.scrollX, 128 - 23);
    EXPECT_EQ(ViewState.offsetX, 31);
    World_CenterView(320 + 50 * 32, 300);
    EXPECT_EQ(ViewState.scrollX, 50);
    EXPECT_EQ(ViewState.offsetX, 31);   // between the limits the offset stays
    EXPECT_EQ(ViewState.scrollY, 2);
    EXPECT_EQ(ViewState.offsetY, 0);
}

TEST_F(ViewTest, CentringAnywhereButTheFollowedBoatStopsFollowing)
{
    BoatTable[0].head.x = 2000;
    BoatTable[0].head.y = 2000;
    View_Follow(&BoatTable[0].head);
    EXPECT_EQ(ViewState.followed, &BoatTable[0].head);
    // Centring on the followed boat's own position keeps following; any other point clears it.
    World_CenterView(2000, 2000);
    EXPECT_EQ(ViewState.followed, &BoatTable[0].head);
    World_CenterView(1000, 2000);
    EXPECT_EQ(ViewState.followed, nullptr);
}

TEST_F(ViewTest, ShowObjectIgnoresAFreeOrMissingBoat)
{
    ViewState.scrollX = 7;
    // Slots -1 and BOAT_SLOTS lie outside the table and slot 0 is then marked free, so none of the
    // three calls may scroll.
    View_ShowObject(0, -1);
    View_ShowObject(0, BOAT_SLOTS);
    BoatTable[0].type = BOAT_FREE_TYPE;
    View_ShowObject(0, 0);
    EXPECT_EQ(ViewState.scrollX, 7);
}

TEST_F(ViewTest, EdgeRecentreJumpsOnlyTowardTheEdgeAhead)
{
    struct Case {
        i32 heading, cellX, cellY;
        bool moves;
    };
    // View at cell (40, 40); its 20 x 20 cells run to 59.
    const Case cases[] = {
        {0, 50, 42, true},  {8, 50, 42, false}, {12, 42, 50, true}, {4, 42, 50, false},
        {4, 58, 50, true},  {12, 58, 50, false}, {8, 50, 58, true}, {0, 50, 58, false},
        {0, 50, 50, false},
    };
    for (const Case& c : cases) {
        ViewState.scrollX = ViewState.scrollY = 40;
        // Boats sit at the centre of their cell, cell × 32 + 16.
        BoatTable[0].head.x = c.cellX * 32 + 16;
        BoatTable[0].head.y = c.cellY * 32 + 16;
        BoatTable[0].heading = static_cast<u8>(c.heading);
        ViewState.followed = &BoatTable[0].head;
        View_EdgeRecentre();
        bool moved = ViewState.scrollX != 40 || ViewState.scrollY != 40;
        EXPECT_EQ(moved, c.moves) << "heading " << c.heading << " at " << c.cellX << "," << c.cellY;
    }
}

namespace {

// Boats of a few nations in the table, by hand: slot, nation, seen by the
// player's nation.
struct BoatRow {
    i32 slot, nation;
    bool seen;
};

// One camera case: demonstration goes to FollowMode, call is the view function run, and
// expectFollowed is the slot expected afterwards, -1 for none.
struct FollowCase {
    const char* name;
    i32 demonstration, followedNation;
    std::vector<BoatRow> boats;
    i32 followed;                 // -1 none; a slot not among the boats is free
    void (*call)();
    i32 expectFollowed, expectNation;
    std::vector<i32> selection;   // for the toggle
    i32 current;
};

// Slot 9 is used by no case's boats, so following it follows a free slot.
enum : i32 { PLAYER = 2, FREE_SLOT = 9 };

class FollowTest : public ViewTest {
protected:
    void TearDown() override
    {
        for (i32& head : BoatListHead)
            head = -1;
        for (BoatRecord& boat : BoatTable)
            boat.type = BOAT_FREE_TYPE;
        SelectionList = {};
        FollowMode = 0;
        FollowedNation = 1;
        PlayerNation = 0;
        ViewTest::TearDown();
    }
    static void Build(const FollowCase& c)
    {
        for (i32& head : BoatListHead)
            head = -1;
        for (BoatRecord& boat : BoatTable)
            boat = {}, boat.type = BOAT_FREE_TYPE;
        // Linked last first, so each nation's list runs in the table's order.
        for (auto row = c.boats.rbegin(); row != c.boats.rend(); ++row) {
            BoatRecord& boat = BoatTable[row->slot];
            boat.type = 1;
            boat.nation = static_cast<u8>(row->nation);
            boat.head.pick = 0x10000u | static_cast<u32>(row->slot);
            boat.head.x = boat.head.y = 2000;
            // The PLAYER bit marks a boat as seen by the player's nation.
            boat.sightingMask = row->seen ? 1u << PLAYER : 0;
            boat.nationNext = BoatListHead[row->nation];
            BoatListHead[row->nation] = row->slot;
        }
        // The free slot gets a pick like a live boat, so the camera can point at its head while
        // its type stays free.
        BoatTable[FREE_SLOT].head.pick = 0x10000u | FREE_SLOT;
        SelectionList = {};
        for (i32 slot : c.selection)
            SelectionList.boats[SelectionList.count++] = &BoatTable[slot];
        SelectionList.current = c.current;
        FollowMode = c.demonstration;
        FollowedNation = c.followedNation;
        PlayerNation = PLAYER;
        ViewState.followed = c.followed >= 0 ? &BoatTable[c.followed].head : nullptr;
    }
    // Linear search of the table for the followed head; -1 when it is none of them.
    static i32 FollowedSlot()
    {
        for (i32 s = 0; s < BOAT_SLOTS; ++s)
            if (ViewState.followed == &BoatTable[s].head)
                return s;
        return -1;
    }
};

}  // namespace

TEST_F(FollowTest, TheCameraKeepsChangesOrDropsItsBoat)
{
    auto tick = [] { View_FollowTick(); };
    auto other = [] { View_FollowOtherNation(); };
    auto toggle = [] { View_ToggleFollow(); };
    // For example, in the fewest-boats case nations 4 and 5 have one boat each against nation 1's
    // two, so the lower nation 4 wins and its boat in slot 8 is followed.
    const FollowCase cases[] = {
        {"free slot, demonstration", 1, 3, {{5, 3, false}, {6, 4, false}}, FREE_SLOT, tick, 5, 3},
        {"free slot, no demonstration", 0, 3, {{5, 3, false}}, FREE_SLOT, tick, -1, 3},
        {"foreign boat seen", 0, 1, {{5, 3, true}}, 5, tick, 5, 1},
        {"foreign boat unseen", 0, 1, {{5, 3, false}}, 5, tick, -1, 1},
        {"own boat, never seen by itself", 0, 1, {{5, PLAYER, false}}, 5, tick, 5, 1},
        {"captured boat", 1, 3, {{5, 4, false}, {6, 3, false}}, 5, tick, 6, 3},
        {"fewest boats, the lower nation on a tie", 1, 3,
         {{5, 1, false}, {6, 1, false}, {7, 5, false}, {8, 4, false}}, FREE_SLOT, tick, 8, 4},
        {"the player's nation skipped", 1, 3, {{5, PLAYER, false}, {6, 1, false}, {7, 1, false}},
         FREE_SLOT, tick, 6, 1},
        {"no computer nation left", 1, 3, {{5, PLAYER, false}, {6, 8, false}}, FREE_SLOT, other,
         FREE_SLOT, 3},
        {"the followed nation first", 1, 4, {{5, 1, false}, {6, 4, false}, {7, 4, false}}, -1,
         other, 6, 4},
        {"toggle takes the dashboard's entry", 0, 1,
         {{5, PLAYER, false}, {6, PLAYER, false}, {7, PLAYER, false}}, -1, toggle, 7, 1, {5, 6, 7}, 2},
        {"toggle on a foreign selection takes its first", 0, 1, {{5, 3, true}, {6, PLAYER, false}},
         -1, toggle, 5, 1, {5, 6}, 1},
        {"toggle while following stops", 0, 1, {{5, PLAYER, false}}, 5, toggle, -1, 1, {5}, 0},
        {"toggle without a selection", 0, 1, {{5, PLAYER, false}}, -1, toggle, -1, 1},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the whole table, so no state from an earlier case carries over.
        Build(c);
        c.call();
        EXPECT_EQ(FollowedSlot(), c.expectFollowed);
        EXPECT_EQ(FollowedNation, c.expectNation);
    }
}
