/*
 * Tests the battle's selection, hotkey groups and enemy markers on the shared fighter grid
 * fixture. Selecting a man or marking an enemy takes a ring from the marker sprite list, so the
 * tests count that list to see rings taken and given back. Groups are built from the current
 * selection, so each group test selects men first and then stores or recalls.
 */
#include <gtest/gtest.h>

#include "boarding/abobattle.h"
#include "boarding/abogroup.h"
#include "boarding/abomark.h"
#include "boarding/abosel.h"
#include "platform/sysrun.h"
#include "tests/boarding/battlefixture.h"

namespace {

class SelectionTest : public BattleGridTest {
protected:
    // The selection, marker and group state is set up after the grid fixture's own and freed
    // before it, so each test starts with nobody selected, no groups and no markers.
    void SetUp() override
    {
        BattleGridTest::SetUp();
        AboSel_Init();
        AboMark_Init();
        AboGroup_Init();
    }
    void TearDown() override
    {
        AboMark_Free();
        AboSel_Free();
        AboGroup_Free();
        BattleGridTest::TearDown();
    }
    Fighter* F(i32 index) { return AboFighter_Get(index); }
    // Gives -1 when the marker list does not exist, so a missing list fails the count checks
    // instead of being read through a null pointer.
    i32 Markers() const { return AboLists[ABO_LIST_MARKERS] ? AboLists[ABO_LIST_MARKERS]->usedCount : -1; }
};

} // namespace

TEST_F(SelectionTest, TheSelectionKeepsItsOrderRefusesTheDeadAndHoldsTwoHundred)
{
    i32 a = Man(10, 10), b = Man(11, 10), dead = Man(12, 10, FIGHTER_DEAD);
    // A second add of a is refused with 0, and so is a dead man; the selection keeps the order of
    // adding, b before a, and each selected man holds one ring.
    EXPECT_EQ(AboSel_Add(F(b)), 1);
    EXPECT_EQ(AboSel_Add(F(a)), 1);
    EXPECT_EQ(AboSel_Add(F(a)), 0);
    EXPECT_EQ(AboSel_Add(F(dead)), 0);
    ASSERT_EQ(SelectionCount, 2);
    EXPECT_EQ(Selection[0], b);
    EXPECT_EQ(Selection[1], a);
    EXPECT_EQ(Markers(), 2);
    AboSel_Remove(F(b));
    EXPECT_EQ(AboSel_Contains(F(b)), 0);
    EXPECT_EQ(F(b)->selectionMarker, -1);
    EXPECT_EQ(Markers(), 1);
    AboSel_Clear();
    EXPECT_EQ(SelectionCount, 0);
    EXPECT_EQ(Markers(), 0);

    // 201 men: the last one is not selected.
    std::vector<i32> men;
    // Rows of 80 from row 2 put the 201 men on distinct cells; the last is refused once the
    // selection is full.
    for (i32 k = 0; k < 201; ++k)
        men.push_back(Man(k % 80, 2 + k / 80));
    for (i32 m : men)
        AboSel_Add(F(m));
    EXPECT_EQ(SelectionCount, SELECTION_MAX);
    EXPECT_EQ(AboSel_Contains(F(men.back())), 0);
    AboSel_Remove(nullptr);
    AboSel_Clear();
}

TEST_F(SelectionTest, AStoredManLeavesHisOldGroupAndARecallSkipsHim)
{
    i32 a = Man(10, 10), b = Man(11, 10), c = Man(12, 10);
    AboGroup_Store(1);   // nothing selected: nothing stored
    EXPECT_EQ(HotkeyGroups[1].count, 0);
    AboSel_Add(F(a));
    AboSel_Add(F(b));
    AboGroup_Store(1);
    EXPECT_EQ(F(a)->hotkey, 1);
    AboSel_Clear();
    AboSel_Add(F(b));
    AboSel_Add(F(c));
    // Storing b in group 3 takes him out of group 1: his place there becomes -1 and his hotkey
    // becomes 3.
    AboGroup_Store(3);
    EXPECT_EQ(HotkeyGroups[1].members[1], -1);
    EXPECT_EQ(F(b)->hotkey, 3);

    // Recalling a group ends any pending or active drag, and b, now in group 3, is skipped,
    // leaving a alone.
    DragPending = DragActive = 1;
    AboGroup_Select(1);
    EXPECT_EQ(DragPending, 0);
    EXPECT_EQ(DragActive, 0);
    ASSERT_EQ(SelectionCount, 1);
    EXPECT_EQ(Selection[0], a);
    // A dead member is skipped too, and the camera goes to the first living.
    F(b)->state = FIGHTER_DEAD;
    AboGroup_Select(3);
    ASSERT_EQ(SelectionCount, 1);
    EXPECT_EQ(Selection[0], c);
    BattleCamX = BattleCamY = 0;
    AboGroup_Centre(3);
    EXPECT_NE(BattleCamX + BattleCamY, 0);
    // An empty group leaves the selection as it is.
    AboGroup_Select(5);
    EXPECT_EQ(SelectionCount, 1);
}

TEST_F(SelectionTest, HitMarksLastTwoAndAHalfSecondsAndSpareTheInspectedAndTheSelected)
{
    i32 enemy = Man(20, 20), other = Man(21, 20), own = Man(22, 20);
    AboMark_Enemy(F(enemy), 0);
    EXPECT_EQ(InspectedEnemy, enemy);
    // Hitting the man being inspected gives no hit mark, nor does hitting a selected man of one's
    // own; two hits on the same man share one marker.
    AboMark_Enemy(F(enemy), 1);
    EXPECT_EQ(AboMark_HasHit(F(enemy)), 0);
    AboSel_Add(F(own));
    AboMark_Enemy(F(own), 1);
    EXPECT_EQ(AboMark_HasHit(F(own)), 0);
    AboMark_Enemy(F(other), 1);
    AboMark_Enemy(F(other), 1);
    EXPECT_EQ(HitMarkerCount, 1);
    u32 hit = HitMarkers[0].time;
    // The mark is kept at exactly its time plus HIT_MARKER_MS and dropped a millisecond later,
    // which also gives back its ring.
    AboMark_Expire(hit + HIT_MARKER_MS);
    EXPECT_EQ(AboMark_HasHit(F(other)), 1);
    AboMark_Expire(hit + HIT_MARKER_MS + 1);
    EXPECT_EQ(AboMark_HasHit(F(other)), 0);
    EXPECT_EQ(F(other)->enemyMarker, -1);
    // Inspecting another moves the inspection's marker.
    AboMark_Enemy(F(other), 0);
    EXPECT_EQ(InspectedEnemy, other);
    EXPECT_EQ(F(enemy)->enemyMarker, -1);
    AboMark_Remove(F(other));
    EXPECT_EQ(InspectedEnemy, -1);
    AboMark_Remove(nullptr);
    EXPECT_EQ(Markers(), 1);   // the selection's
}

TEST_F(SelectionTest, AManWithoutRoomForHisRingIsNeitherSelectedNorMarked)
{
    i32 a = Man(10, 10), b = Man(11, 10), enemy = Man(20, 20);
    for (i32 m : {a, b, enemy})
        F(m)->selectionMarker = F(m)->enemyMarker = -1;   // as a fielded man has them
    RecordPool* rings = AboLists[ABO_LIST_MARKERS];
    ASSERT_NE(rings, nullptr);
    std::vector<i32> filler;
    // Filler sprites take every ring but one, so a gets the last and b, the hit mark and the
    // inspection all find the list full.
    while (rings->usedCount < rings->capacity - 1)
        filler.push_back(AboLay_AddSprite(nullptr, ABO_LIST_MARKERS, nullptr, 0, 0));
    EXPECT_EQ(AboSel_Add(F(a)), 1);
    EXPECT_EQ(AboSel_Add(F(b)), 0);
    EXPECT_EQ(AboSel_Contains(F(b)), 0);
    EXPECT_EQ(F(b)->selectionMarker, -1);
    EXPECT_EQ(SelectionCount, 1);
    AboMark_Enemy(F(enemy), 1);
    EXPECT_EQ(AboMark_HasHit(F(enemy)), 0);
    EXPECT_EQ(HitMarkerCount, 0);
    AboMark_Enemy(F(enemy), 0);
    EXPECT_EQ(InspectedEnemy, -1);
    EXPECT_EQ(F(enemy)->enemyMarker, -1);
    EXPECT_EQ(rings->usedCount, rings->capacity);
    for (i32 k : filler)
        AboLay_RemoveSprite(ABO_LIST_MARKERS, k);
}

TEST_F(SelectionTest, StoringAGroupAnewTakesItsDigitFromTheMenLeftOut)
{
    i32 a = Man(10, 10), b = Man(11, 10), c = Man(12, 10);
    for (i32 m : {a, b, c})
        F(m)->hotkey = -1;   // as a fielded man has it
    AboSel_Add(F(a));
    AboSel_Add(F(b));
    AboGroup_Store(1);
    AboSel_Clear();
    AboSel_Add(F(b));
    AboGroup_Store(3);
    AboSel_Clear();
    AboSel_Add(F(c));
    // Storing group 1 again with only c takes the digit from a, who was left out, while b keeps
    // the group 3 he was moved to.
    AboGroup_Store(1);
    EXPECT_EQ(F(a)->hotkey, -1);   // no longer in any group
    EXPECT_EQ(F(b)->hotkey, 3);
    EXPECT_EQ(F(c)->hotkey, 1);
}
