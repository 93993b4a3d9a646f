/*
 * Tests the boat table's slot bookkeeping through the shared fixture, which supplies Create, Codes
 * and a fresh table for each test. Every slot sits either on the free list or on the all-boats
 * list, and each live boat also sits on its nation's list. ExpectPartition checks that rule after
 * each change. The tests also cover what creation, deletion and capture do to a boat's fields, how
 * short labels and damage classes are derived, how the update walk copes with a boat deleted while
 * the walk runs, and how a record packs into its saved form and back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>

#include "tests/sea/boatfixture.h"

// Every slot is on exactly one of the free list and the all-boats list,
// each live boat on its nation's list, and type 255 marks the free ones.
static void ExpectPartition()
{
    std::set<i32> free, live, byNation;
    // The step bound stops each walk after BOAT_SLOTS + 1 nodes, so a cycle in the links ends the
    // loop instead of hanging; the counts checked below then fail.
    for (i32 s = BoatFreeHead, steps = 0; s != -1 && steps <= BOAT_SLOTS; s = BoatTable[s].next, ++steps)
        free.insert(s);
    for (i32 s = BoatListHead[0], prev = -1, steps = 0; s != -1 && steps <= BOAT_SLOTS;
         prev = s, s = BoatTable[s].next, ++steps) {
        // The all-boats list is doubly linked, so each node's prev must name the node walked just
        // before it, and -1 for the head.
        ASSERT_EQ(BoatTable[s].prev, prev);
        live.insert(s);
    }
    // Nation lists run through nationNext and start at index 1, because head 0 is the all-boats
    // list.
    for (i32 n = 1; n <= BOAT_NATIONS; ++n)
        for (i32 s = BoatListHead[n], steps = 0; s != -1 && steps <= BOAT_SLOTS;
             s = BoatTable[s].nationNext, ++steps) {
            ASSERT_EQ(BoatTable[s].nation, n);
            byNation.insert(s);
        }
    // With the type check below, this rules out a slot that sits on both lists or on neither.
    ASSERT_EQ(free.size() + live.size(), size_t{BOAT_SLOTS});
    ASSERT_EQ(live, byNation);
    for (i32 s = 0; s < BOAT_SLOTS; ++s) {
        ASSERT_EQ(BoatTable[s].type == BOAT_FREE_TYPE, free.count(s) == 1) << s;
        if (live.count(s)) {
            // The low 24 bits of a live boat's pick id are the kind ORed with its own slot number.
            ASSERT_EQ(BoatTable[s].head.pick & 0xFFFFFF, BOAT_ID_KIND | u32(s));
        }
    }
}

TEST_F(BoatTableTest, SeededCreateDeleteAndCaptureKeepTheListsAPartition)
{
    ExpectPartition();
    // A fixed seed makes the 2000 random steps repeat exactly from run to run.
    std::mt19937 random(12);
    for (i32 step = 0; step < 2000; ++step) {
        i32 action = static_cast<i32>(random() % 3);
        std::vector<i32> live;
        for (i32 s = 0; s < BOAT_SLOTS; ++s)
            if (BoatTable[s].type != BOAT_FREE_TYPE)
                live.push_back(s);
        // A create is forced when nothing is live, so a delete or a capture never indexes an empty
        // vector.
        if (action == 0 || live.empty()) {
            i32 slot = Create(1 + static_cast<i32>(random() % 10), "SEEDED",
                              static_cast<i32>(random() % BOATSET_TYPES));
            EXPECT_EQ(slot == -1, live.size() == BOAT_SLOTS);
        } else if (action == 1) {
            Boattab_Delete(live[random() % live.size()]);
        } else {
            Boattab_ChangeNation(live[random() % live.size()], 1 + static_cast<i32>(random() % 10));
        }
        ExpectPartition();
        // A failed ASSERT inside the helper only returns from the helper, so the loop has to stop
        // here itself.
        if (HasFatalFailure())
            return;
    }
    // The per-type live counters must sum to the number of occupied slots after any mix of
    // creates, deletes and captures.
    u32 counted = 0;
    for (i32 t = 0; t < BoatTypeCount; ++t)
        counted += BoatTypes[t].liveCount;
    i32 live = 0;
    for (const BoatRecord& boat : BoatTable)
        live += boat.type != BOAT_FREE_TYPE;
    EXPECT_EQ(counted, u32(live));
}

TEST_F(BoatTableTest, CreateSetsItsFieldsAndRefusesWhatNamesNothing)
{
    u32 serial = BoatSerialCounter;
    i32 first = Create(2, "SANTIAGO");
    i32 second = Create(1, "OWN");
    // A fresh table hands out the lowest free slot first.
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 1);
    const BoatRecord& a = BoatTable[first];
    const BoatRecord& b = BoatTable[second];
    EXPECT_EQ(a.rockDirection, 1u);
    EXPECT_EQ(b.rockDirection, 0u);
    EXPECT_GE(a.rockPhase, 0);
    EXPECT_LT(a.rockPhase, 2);
    // Each create takes the next BoatSerialCounter value as the owner, so two creates differ by 1.
    EXPECT_EQ(a.head.owner, serial);
    EXPECT_EQ(b.head.owner, serial + 1);
    EXPECT_STREQ(a.shortLabel, "SNTO");
    EXPECT_EQ(a.hull, 60);
    EXPECT_EQ(a.sailSetting, 2);
    EXPECT_EQ(a.sailLevel, 0);
    EXPECT_EQ(a.supplyThreshold, 1);
    EXPECT_EQ(b.supplyThreshold, 0);
    EXPECT_EQ(a.autoFight[0], 1u);
    EXPECT_EQ(b.autoFight[1], 0u);
    EXPECT_EQ(a.morale, 100);
    // Creation pushes the new boat at the head, so the later boat leads the list.
    EXPECT_EQ(BoatListHead[0], second);
    EXPECT_EQ(BoatTypes[0].liveCount, 2u);
    // Amplitude beyond 2 would read the next heading's frames.
    i32 rough = Boattab_Create(0, 0, 0, BOAT_ID_KIND, 0, 3, 7, "ROUGH");
    EXPECT_EQ(BoatTable[rough].rockAmplitude, 2);
    EXPECT_TRUE(Codes().empty());

    // A type one past the last one, and nations 0 and 11, are refused with -1; each refusal
    // records ERR_BOAT_BAD_ARGUMENT.
    EXPECT_EQ(Boattab_Create(BOATSET_TYPES, 0, 0, BOAT_ID_KIND, 0, 2, 2, "X"), -1);
    EXPECT_EQ(Boattab_Create(0, 0, 0, BOAT_ID_KIND, 0, 0, 2, "X"), -1);
    EXPECT_EQ(Boattab_Create(0, 0, 0, BOAT_ID_KIND, 0, 11, 2, "X"), -1);
    EXPECT_EQ(Codes(), (std::vector<u32>{ERR_BOAT_BAD_ARGUMENT, ERR_BOAT_BAD_ARGUMENT,
                                         ERR_BOAT_BAD_ARGUMENT}));
    // The table is filled until Create fails, and the last code recorded must then be the
    // full-table error.
    while (Create(4) != -1) {
    }
    EXPECT_EQ(Codes().back(), ERR_BOAT_TABLE_FULL);
}

TEST_F(BoatTableTest, DeletingHandsTheSlotOutNextAndKeepsWhatTheReportReads)
{
    i32 older = Create(2);
    i32 newer = Create(8, "PIRATE", 0, 100, 200);
    EXPECT_EQ(BoatTable[newer].flagship, 1u);   // every pirate boat
    EXPECT_EQ(BoatTable[older].flagship, 0u);
    BoatTable[newer].lastAttacker = 1;
    // The freed slot keeps its nation, position, flag and last attacker, so a damage report can
    // still read them afterwards.
    Boattab_Delete(newer);
    EXPECT_EQ(BoatListHead[0], older);
    EXPECT_EQ(BoatListHead[8], -1);
    EXPECT_EQ(BoatTable[newer].nation, 8);
    EXPECT_EQ(BoatTable[newer].head.x, 100);
    EXPECT_EQ(BoatTable[newer].flagship, 1u);
    EXPECT_EQ(BoatTable[newer].lastAttacker, 1);
    Boat_ReportDamage(newer);
    EXPECT_EQ(BoatTable[newer].lastAttacker, -1);
    // The slot freed last is the next one handed out.
    EXPECT_EQ(Create(3), newer);
    Boattab_Delete(older);
    Boattab_Delete(newer);
    EXPECT_EQ(BoatListHead[0], -1);
    // Free and out-of-range slots are left alone.
    Boattab_Delete(newer);
    Boattab_Delete(-1);
    Boattab_ChangeNation(64, 1);
    Boattab_LinkNation(0, 11);
    ExpectPartition();
}

TEST_F(BoatTableTest, CaptureIntoThePlayersNationLeavesOneGuard)
{
    // Three behaviours are pushed at rising priorities; capture into nation 1 replaces them all
    // with one free behaviour that guards the point where the boat lay.
    i32 slot = Create(3, "PRIZE", 1, 640, 480);
    Order_PushBehaviour(slot, BEHAVIOUR_FREE, PRIORITY_FREE, 2);
    Order_PushBehaviour(slot, BEHAVIOUR_FLEE, PRIORITY_OWN_DECISION, 1);
    Order_PushBehaviour(slot, BEHAVIOUR_PLAYER, PRIORITY_PLAYER, 2);
    Boattab_ChangeNation(slot, 1);
    const BoatRecord& boat = BoatTable[slot];
    EXPECT_EQ(boat.nation, 1);
    EXPECT_EQ(BoatListHead[1], slot);
    EXPECT_EQ(BoatListHead[3], -1);
    ASSERT_EQ(boat.behaviourCount, 1);
    EXPECT_EQ(boat.behaviours[0].kind, BEHAVIOUR_FREE);
    ASSERT_EQ(boat.behaviours[0].orderCount, 1u);
    const BoatOrder& guard = Order_OrdersOf(&boat.behaviours[0])[0];
    EXPECT_EQ(guard.kind, ORDER_GUARD);
    EXPECT_EQ(guard.target, 640);
    EXPECT_EQ(guard.targetY, 480);
    EXPECT_EQ(boat.supplyThreshold, 0);
    EXPECT_EQ(boat.shown, 1u);
    EXPECT_EQ(boat.autoFight[0], 0u);
}

TEST_F(BoatTableTest, ShortLabelsAndDamageClasses)
{
    struct Label {
        const char* name;
        char label[5];
    };
    const Label labels[] = {
        {"ABC", {'A', 'B', 'C', 0, 0}},      {"SANTIAGO", {'S', 'N', 'T', 'O', 0}},
        {"ROSAS", {'R', 'S', 'A', 'S', 0}},  {"OAAAX", {'O', 'X', 'X', 'X', 0}},
        {"FLOR", {'F', 'L', 'O', 'R', 0}},   {"ARIAE", {'A', 'R', 0, 'E', 0}},
        {"AEIOU", {'A', 'E', 'O', 'U', 0}},  // no consonant: second and before-last
    };
    // Each name is copied with its last byte left zero, and it is wiped after each case so a short
    // name does not keep the tail of a longer one.
    BoatRecord boat = {};
    for (const Label& test : labels) {
        std::strncpy(boat.name, test.name, sizeof boat.name - 1);
        Boattab_MakeShortLabel(&boat);
        // All five bytes are compared, so an inner zero and the terminator are checked as well.
        EXPECT_EQ(std::memcmp(boat.shortLabel, test.label, 5), 0) << test.name;
        std::memset(boat.name, 0, sizeof boat.name);
    }

    struct Damage {
        i32 hull, sails;
        u32 damageClass;
    };
    // With a full hull of 100, a hull of 24 gives class 2, hulls of 25 to 30 give 1 and 50 gives
    // 0; sails at 49 also give 1.
    const Damage damages[] = {
        {30, 100, 1}, {24, 100, 2}, {25, 100, 1}, {50, 100, 0}, {100, 49, 1}, {100, 100, 0},
    };
    boat.type = 2;   // PVCOQUE 100
    for (const Damage& test : damages) {
        boat.hull = test.hull;
        boat.sails = test.sails;
        Boat_UpdateDamageClass(&boat);
        EXPECT_EQ(boat.damageClass, test.damageClass) << test.hull << " " << test.sails;
    }
}

// Holds the slot of each boat whose WAIT order is started, in the order of the walk.
static std::vector<i32> Dispatched;
static void CountDispatch(BoatRecord* boat, BoatOrder*)
{
    Dispatched.push_back(Boattab_SlotOf(boat));
}

TEST_F(BoatTableTest, UpdateAllRunsEveryLiveBoatAndStopsAtOneFreedMeanwhile)
{
    // On a fresh table these take slots 0, 1 and 2, so b is slot 1 and c is slot 2.
    i32 a = Create(2), b = Create(2), c = Create(2);   // list order c, b, a
    for (i32 slot : {a, b, c}) {
        Order_PushBehaviour(slot, BEHAVIOUR_FREE, PRIORITY_FREE, 1);
        BoatOrder wait = {ORDER_WAIT, ORDER_UNTIL_FINISHED};
        Order_Append(slot, &wait);
    }
    // The finished handler returns 0, so c's wait never ends; when it runs for c, it deletes b,
    // the next boat in the walk, and the walk must stop there instead of entering the freed slot.
    OrderHandlerTable.start[ORDER_WAIT] = CountDispatch;
    OrderHandlerTable.finished[ORDER_WAIT] = [](BoatRecord* boat) {
        if (Boattab_SlotOf(boat) == 2)
            Boattab_Delete(1);   // the next boat of the walk
        return 0;
    };
    Dispatched.clear();
    Boattab_UpdateAll();
    EXPECT_EQ(Dispatched, (std::vector<i32>{c}));
    Dispatched.clear();
    Boattab_UpdateAll();   // c starts no more (its WAIT runs on); a is next after c now
    EXPECT_EQ(Dispatched, (std::vector<i32>{a}));
    Boattab_DeleteAll();
    // Updating an empty table must reach no handler.
    Boattab_UpdateAll();
}

TEST_F(BoatTableTest, SavedFormPacksTheFieldsInOrderAndBack)
{
    i32 slot = Create(5, "PACKED", 2, 1234, 567);
    BoatRecord& boat = BoatTable[slot];
    boat.waypoints[23] = {1.5f, -2.5f};
    boat.alternativeGoal = {7.0f, 8.0f};
    boat.workBlockSize = 77;
    u8 bytes[BOAT_SAVED_RECORD_SIZE + 1];
    // The sentinel byte past the saved size shows that packing never writes beyond it.
    bytes[BOAT_SAVED_RECORD_SIZE] = 0xAB;
    Boattab_PackRecord(&boat, bytes);
    EXPECT_EQ(bytes[BOAT_SAVED_RECORD_SIZE], 0xAB);
    i32 x;
    // memcpy reads the first field without relying on the buffer's alignment; the x position comes
    // first.
    std::memcpy(&x, bytes, 4);
    EXPECT_EQ(x, 1234);
    EXPECT_EQ(std::memcmp(bytes + 28, "PACKED", 6), 0);   // after the header and the links
    EXPECT_EQ(bytes[48], 2);                              // the type, then no padding
    // The bytes between the packed fields and the saved size must be zero.
    for (u32 i = BOAT_RECORD_PACKED_BYTES; i < BOAT_SAVED_RECORD_SIZE; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    BoatRecord back;
    Boattab_UnpackRecord(bytes, &back);
    // The fields set above to values unlike their defaults must come back unchanged after the
    // round trip.
    EXPECT_EQ(std::memcmp(&back.head, &boat.head, sizeof boat.head), 0);
    EXPECT_EQ(back.waypoints[23].y, -2.5f);
    EXPECT_EQ(back.alternativeGoal.x, 7.0f);
    EXPECT_EQ(back.workBlockSize, 77u);
    EXPECT_EQ(back.nation, 5);
}
