// The saved-game packers of the record tables: each field little-endian in
// its order without padding, links and handles in their saved form, and a
// pack, clear, unpack and pack again giving the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "campaign/building.h"
#include "campaign/character.h"
#include "campaign/construction.h"
#include "campaign/holder.h"
#include "campaign/item.h"
#include "campaign/obj.h"
#include "interface/msgwin.h"
#include "sea/armada.h"

namespace {

// Copies four bytes through memcpy so unaligned offsets such as 33 inside an armada record can be
// read; the bytes are taken in host order.
i32 WordAt(const std::vector<u8>& bytes, size_t at)
{
    i32 w;
    std::memcpy(&w, &bytes[at], 4);
    return w;
}

void PutWord(std::vector<u8>& bytes, size_t at, i32 w) { std::memcpy(&bytes[at], &w, 4); }

// Every table these packers touch, put back after each test.
class SavePackTest : public ::testing::Test {
protected:
    // Snapshots every global table and queue the packers write, so that TearDown can copy them
    // back and no test sees another test's data.
    void SetUp() override
    {
        std::memcpy(&objectives, ObjectiveTable, sizeof objectives);
        std::memcpy(characters, CharacterTable, sizeof characters);
        std::memcpy(items, ItemTable, sizeof items);
        std::memcpy(armadas, ArmadaTable, sizeof armadas);
        std::memcpy(slots, ConstructionSlots, sizeof slots);
        objectiveQueue = ObjectiveMessages;
        infoQueue = InfoMessages;
    }
    void TearDown() override
    {
        std::memcpy(ObjectiveTable, &objectives, sizeof objectives);
        std::memcpy(CharacterTable, characters, sizeof characters);
        std::memcpy(ItemTable, items, sizeof items);
        std::memcpy(ArmadaTable, armadas, sizeof armadas);
        std::memcpy(ConstructionSlots, slots, sizeof slots);
        ObjectiveMessages = objectiveQueue;
        InfoMessages = infoQueue;
    }

    ObjectiveRecord objectives[OBJ_NATIONS][OBJ_PER_NATION];
    CharacterRecord characters[CHARACTER_RECORDS];
    ItemRecord items[ITEM_RECORDS];
    ArmadaRecord armadas[ARMADA_RECORDS];
    ConstructionSlot slots[CONSTRUCTION_SLOTS];
    ObjectiveMessageQueue objectiveQueue;
    InfoMessageQueue infoQueue;
};

// Record r gets the values r*100 up to r*100+20, one per field, so each saved word shows which
// record and field it came from.
TEST_F(SavePackTest, ObjectivesAreTwentyOneWordsInFieldOrderAndComeBack)
{
    for (i32 n = 0; n < OBJ_NATIONS; ++n)
        for (i32 o = 0; o < OBJ_PER_NATION; ++o) {
            ObjectiveRecord& r = ObjectiveTable[n][o];
            i32 v = (n * OBJ_PER_NATION + o) * 100;
            i32* fields[] = {&r.index, &r.name, &r.priority, &r.finished, &r.succeeded,
                             &r.realization[0], &r.realization[1], &r.realization[2],
                             &r.realizationCode, &r.realizationMessage, &r.active,
                             &r.activation[0], &r.activation[1], &r.activation[2],
                             &r.activationCode, &r.activationMessage, &r.reward,
                             &r.rewardParam[0], &r.rewardParam[1], &r.rewardParam[2],
                             &r.failureMessage};
            static_assert(sizeof fields / sizeof fields[0] == 21);
            for (i32* f : fields)
                *f = v++;
        }
    std::vector<u8> first(sizeof ObjectiveTable), second(sizeof ObjectiveTable);
    // The saved form must be exactly as large as the table in memory: 704 records of 21 four-byte
    // words make 59136 bytes.
    ASSERT_EQ(first.size(), 59136u);
    Obj_PackAll(first.data());
    for (size_t w = 0; w < first.size() / 4; ++w) {
        size_t record = w / 21, field = w % 21;
        // Word w must come from record w/21, field w%21; for example, word 43 is record 2, field
        // 1, and holds 201.
        ASSERT_EQ(WordAt(first, w * 4), static_cast<i32>(record * 100 + field)) << w;
    }
    // Zeroing the table first means every value checked after the unpack must have come from the
    // bytes.
    std::memset(ObjectiveTable, 0, sizeof ObjectiveTable);
    Obj_UnpackAll(first.data());
    // Nation 10, objective 63 is record 10*64+63 = 703, and failureMessage is field 20, so it
    // holds 70320.
    EXPECT_EQ(ObjectiveTable[10][63].failureMessage, (10 * 64 + 63) * 100 + 20);
    Obj_PackAll(second.data());
    EXPECT_EQ(first, second);
}

// One table of 8 records, linked 1 <-> 3, held by boat 5 / town 2 / nobody.
template <class Record> void LinkOneAndThree(Record* table, u32 holder)
{
    // In memory a link holds the record number plus one, and 0 means no link, so next = 4 below
    // points at record 3 and prev = 2 points at record 1.
    std::memset(table, 0, sizeof(Record) * 8);
    for (i32 i = 0; i < 8; ++i) {
        table[i].index = 10 + i;
        table[i].state = i & 1;
        std::snprintf(table[i].name, sizeof table[i].name, "Name%d", i);
        std::memset(table[i].stamp, 'S', sizeof table[i].stamp);   // unterminated
    }
    table[1].next = 4;
    table[3].prev = 2;
    table[1].holder = table[3].holder = holder;
}

struct HeldTable {
    const char* what;
    // For characters, next sits at 73, after the 64-byte name, two four-byte words and one byte;
    // for items it sits at 68.
    u32 recordBytes, nextAt;   // saved record size; offset of next (prev, holder follow)
    void (*fill)(u32 holder);
    void (*pack)(u8*);
    void (*unpack)(const u8*);
    u32 (*link)(i32 record, i32 next);   // the record's next (0) or prev (1) in memory
};

const HeldTable HeldTables[] = {
    {"characters", 109, 64 + 4 + 4 + 1, [](u32 h) { LinkOneAndThree(CharacterTable, h); },
     Character_PackTable, Character_UnpackTable,
     [](i32 r, i32 n) { return n == 0 ? CharacterTable[r].next : CharacterTable[r].prev; }},
    {"items", 104, 64 + 4, [](u32 h) { LinkOneAndThree(ItemTable, h); }, Item_PackTable,
     Item_UnpackTable, [](i32 r, i32 n) { return n == 0 ? ItemTable[r].next : ItemTable[r].prev; }},
};

TEST_F(SavePackTest, CharactersAndItemsKeepLinksAsByteOffsetsAndHoldersAsCodes)
{
    for (const HeldTable& t : HeldTables) {
        SCOPED_TRACE(t.what);
        // The holder code should be saved unchanged for a boat, a town and no holder alike.
        for (u32 holder : {HOLDER_BOAT + 5, HOLDER_TOWN + 2, u32{HOLDER_NONE}}) {
            t.fill(holder);
            std::vector<u8> first(8 * t.recordBytes), second(first.size());
            t.pack(first.data());
            auto next = [&](i32 r) { return WordAt(first, r * t.recordBytes + t.nextAt); };
            auto prev = [&](i32 r) { return WordAt(first, r * t.recordBytes + t.nextAt + 4); };
            // A link is saved as the byte offset of the record it points to: record 3 starts at
            // 3*109 = 327 in the character table. A missing link is saved as -1.
            EXPECT_EQ(next(1), static_cast<i32>(3 * t.recordBytes));
            EXPECT_EQ(prev(3), static_cast<i32>(t.recordBytes));
            EXPECT_EQ(prev(1), -1);
            EXPECT_EQ(next(7), -1);
            // The holder word follows prev, eight bytes after next.
            EXPECT_EQ(WordAt(first, 3 * t.recordBytes + t.nextAt + 8), static_cast<i32>(holder));
            EXPECT_EQ(WordAt(first, 7 * t.recordBytes + 64), 17);   // index after the name
            EXPECT_EQ(WordAt(first, 8 * t.recordBytes - 4), 1);      // state last
            // A table of zeros links everything to record 0 first.
            std::vector<u8> cleared(first.size(), 0);
            // After this unpack every in-memory link is 1, pointing at record 0, so the next
            // unpack has to overwrite each one for the checks below to pass.
            t.unpack(cleared.data());
            t.unpack(first.data());
            EXPECT_EQ(t.link(1, 0), 4u);
            EXPECT_EQ(t.link(3, 1), 2u);
            // Record 0's saved next is -1, so its link must go back to 0 and not stay at the 1
            // left by the zeros.
            EXPECT_EQ(t.link(0, 0), 0u);
            t.pack(second.data());
            // The unterminated picture name comes back terminated.
            first[t.recordBytes - 5] = 0;
            for (i32 r = 1; r < 8; ++r)
                first[(r + 1) * t.recordBytes - 5] = 0;
            EXPECT_EQ(first, second);
        }
    }
}

TEST_F(SavePackTest, LinksOffTheTableOrBetweenRecordsReadAsNone)
{
    for (const HeldTable& t : HeldTables) {
        SCOPED_TRACE(t.what);
        t.fill(HOLDER_BOAT + 1);
        std::vector<u8> bytes(8 * t.recordBytes);
        t.pack(bytes.data());
        // These are an offset inside record 0, an offset one byte short of record 1, one record
        // past the end, a huge value and a negative value other than -1.
        const i32 bad[] = {1, static_cast<i32>(t.recordBytes) - 1, static_cast<i32>(8 * t.recordBytes),
                           0x7FFFFFFF, -2};
        for (i32 i = 0; i < 5; ++i)
            PutWord(bytes, i * t.recordBytes + t.nextAt, bad[i]);
        // Record 7 starts at 7*recordBytes and is the last valid target, so this prev must come
        // back as 8.
        PutWord(bytes, 6 * t.recordBytes + t.nextAt + 4, static_cast<i32>(7 * t.recordBytes));
        t.unpack(bytes.data());
        for (i32 i = 0; i < 5; ++i)
            EXPECT_EQ(t.link(i, 0), 0u) << bad[i];
        EXPECT_EQ(t.link(6, 1), 8u);   // the last record is still a record
    }
}

TEST_F(SavePackTest, ArmadasFillEightHundredFiftyFiveBytesAndComeBack)
{
    std::memset(ArmadaTable, 0, sizeof ArmadaTable);
    for (i32 a = 0; a < ARMADA_RECORDS; ++a) {
        ArmadaRecord& r = ArmadaTable[a];
        std::snprintf(r.name, sizeof r.name, "ARMADA_%02d", a);
        r.nation = static_cast<u8>(a + 1);
        r.x = 1000 + a;
        r.y = 2000 + a;
        r.number = a % 17;
        for (i32 k = 0; k < ARMADA_BOATS; ++k) {
            std::snprintf(r.boatNames[k], sizeof r.boatNames[k], "B%d_%d", a, k);
            r.boatTypes[k] = k;
            r.boatSlots[k] = 40 + k;
            r.boatSerials[k] = a * 100 + k;
            r.boatFlags[k] = k & 1;
        }
        r.character = 3;
        r.item = 4;
        r.scenario = -1;
        r.seuil = 77;
        r.sailMax = 12;
        for (i32 g = 0; g < ARMADA_PERCENT_GOODS; ++g)
            r.percent[g] = static_cast<u8>(10 + g);
        r.hullPercent = 90;
        r.sailsPercent = 80;
        r.gold = 5000 + a;
    }
    // The unpack must end this name with a zero in its last byte.
    std::memset(ArmadaTable[2].boatNames[5], 'N', ARMADA_NAME_SIZE);   // unterminated
    // The 0xEE fill shows any byte the packer leaves unwritten.
    std::vector<u8> first(size_t{ARMADA_RECORDS} * ARMADA_SAVED_BYTES, 0xEE), second(first.size());
    Armada_PackAll(first.data());
    const size_t rec = 3 * ARMADA_SAVED_BYTES;
    EXPECT_STREQ(reinterpret_cast<const char*>(&first[rec]), "ARMADA_03");
    // A record starts with a 32-byte name, then a one-byte nation; x begins at byte 33, y at 37
    // and number at 41, and the 16 boat names of 32 bytes each follow at 45.
    EXPECT_EQ(first[rec + 32], 4);                                  // nation, then x unaligned
    EXPECT_EQ(WordAt(first, rec + 33), 1003);
    EXPECT_EQ(WordAt(first, rec + 41), 3);                          // number
    // The 16 types, 16 slots and 16 serials are four-byte words, so each array takes 64 bytes.
    const size_t types = rec + 45 + ARMADA_BOATS * ARMADA_NAME_SIZE;
    EXPECT_EQ(WordAt(first, types + 4 * 15), 15);
    EXPECT_EQ(WordAt(first, types + 64 + 4 * 2), 42);               // slots
    EXPECT_EQ(WordAt(first, types + 128 + 4), 301);                 // serials
    // The tail holds three four-byte words, the one-byte seuil, then sailMax, the nine one-byte
    // percents at 17 to 25, the hull and sail words, gold at 34 and 16 four-byte flags from 38,
    // ending at 102.
    const size_t tail = types + 192;
    EXPECT_EQ(WordAt(first, tail), 3);                              // character, item, scenario
    EXPECT_EQ(first[tail + 12], 77);                                // seuil, then sailMax
    EXPECT_EQ(WordAt(first, tail + 13), 12);
    EXPECT_EQ(first[tail + 17 + 8], 18);                            // the last percent
    EXPECT_EQ(WordAt(first, tail + 34), 5003);                      // gold
    EXPECT_EQ(WordAt(first, tail + 38 + 4), 1);                     // the second flag
    // 45 + 512 + 192 + 102 = 851, the number of bytes the fields fill.
    EXPECT_EQ(tail + 38 + 64, rec + 851);
    // The packer zeroes everything past byte 851 in the saved record, even though the buffer
    // started as 0xEE.
    for (size_t i = 851; i < ARMADA_SAVED_BYTES; ++i)
        EXPECT_EQ(first[rec + i], 0) << i;

    // Filling the table with 0x5A shows any field the unpack fails to write.
    std::memset(ArmadaTable, 0x5A, sizeof ArmadaTable);
    Armada_UnpackAll(first.data());
    EXPECT_EQ(ArmadaTable[2].boatNames[5][ARMADA_NAME_SIZE - 1], 0);
    EXPECT_EQ(ArmadaTable[15].gold, 5015);
    Armada_PackAll(second.data());
    // The unterminated boat name, record 2, name 5, was saved as 32 'N's, so its last byte is
    // cleared here to match what the repack writes.
    first[2 * ARMADA_SAVED_BYTES + 45 + 5 * ARMADA_NAME_SIZE + ARMADA_NAME_SIZE - 1] = 0;
    EXPECT_EQ(first, second);
}

TEST_F(SavePackTest, ConstructionSlotsKeepTheirWorkAndMarkASiteAsOne)
{
    // Each slot is steps, progress and workSite; every third slot has no site, and the others hold
    // 40 plus their index.
    for (i32 i = 0; i < CONSTRUCTION_SLOTS; ++i)
        ConstructionSlots[i] = {static_cast<u32>(i), 0.5f * static_cast<float>(i), i % 3 == 0 ? 0u : static_cast<u32>(40 + i)};
    std::vector<u8> first(4 + CONSTRUCTION_SLOTS * 12, 0xEE), second(first.size());
    Construction_PackSlots(first.data());
    // The saved slots begin after a leading four-byte word and take 12 bytes each.
    EXPECT_EQ(WordAt(first, 0), 0);
    EXPECT_EQ(WordAt(first, 4 + 12 * 7), 7);
    float progress;
    std::memcpy(&progress, &first[4 + 12 * 7 + 4], 4);
    EXPECT_EQ(progress, 3.5f);
    // Slot 7's site of 47 is saved as 1, while slot 6, which has no site, is saved as 0.
    EXPECT_EQ(WordAt(first, 4 + 12 * 7 + 8), 1);
    EXPECT_EQ(WordAt(first, 4 + 12 * 6 + 8), 0);

    // Read as unsigned, -1 is larger than any step count, so the unpack clamps it to
    // CONSTRUCTION_MAX_STEPS.
    PutWord(first, 4 + 12 * 9, -1);   // a step count no work reaches
    PutWord(first, 4 + 12 * 10 + 8, 99);
    // Clearing the slots before the unpack means the checked values must come from the bytes.
    Construction_ClearSlots();
    Construction_UnpackSlots(first.data());
    EXPECT_EQ(ConstructionSlots[9].steps, CONSTRUCTION_MAX_STEPS);
    EXPECT_EQ(ConstructionSlots[10].workSite, 1u);
    EXPECT_EQ(ConstructionSlots[127].steps, 127u);
    Construction_PackSlots(second.data());
    // The saved bytes get the clamped values so that the comparison with the repack holds.
    PutWord(first, 4 + 12 * 9, static_cast<i32>(CONSTRUCTION_MAX_STEPS));
    PutWord(first, 4 + 12 * 10 + 8, 1);
    EXPECT_EQ(first, second);
}

TEST_F(SavePackTest, MessageQueuesComeBackWithoutTheShownAtOnceText)
{
    for (i32 k = 0; k < MSG_OBJECTIVE_CAPACITY; ++k)
        ObjectiveMessages.entries[k] = {k, k % 3};
    for (i32 k = 0; k < MSG_INFO_CAPACITY; ++k)
        InfoMessages.entries[k] = {50 + k, 1};
    ObjectiveMessages.state = {5, 120, 3, 1, {0, 40, -1, -1, -1}, 1, 1, 0, 2};
    InfoMessages.state = {10, 7, 9, 0, {-1, -1, -1, -1, -1}, 0, 0, 0, 1};
    ObjectiveMessages.freeText = 12;
    ObjectiveMessages.pending = 1;
    // The 0xEE fill shows that the free text and the pending flag are written as zero and not left
    // alone.
    std::vector<u8> objective(572, 0xEE), info(132, 0xEE), objective2(572), info2(132);
    MsgWin_PackQueues(objective.data(), info.data());
    EXPECT_EQ(WordAt(objective, 8 * 63), 63);
    // The 64 entries of 8 bytes fill 512 bytes. The state that follows holds count, one word,
    // current at 8, one word, five continuations at 16 to 35, scroll at 36 and three more words,
    // making 52 bytes.
    EXPECT_EQ(WordAt(objective, 512), 5);         // count after the entries
    EXPECT_EQ(WordAt(objective, 512 + 20), 40);   // the second continuation
    EXPECT_EQ(WordAt(objective, 564), 0);         // the free text and pending flag
    EXPECT_EQ(WordAt(objective, 568), 0);
    // The info queue has 10 entries, so its state starts at 80, and 80 + 52 = 132 bytes; it saves
    // no free text or pending flag.
    EXPECT_EQ(WordAt(info, 80 + 8), 9);

    MsgWin_Reset();
    MsgWin_UnpackQueues(objective.data(), info.data());
    EXPECT_EQ(ObjectiveMessages.state.current, 3);
    // The pending flag was saved as 0, so it comes back as 0 instead of the 1 set before packing.
    EXPECT_EQ(ObjectiveMessages.pending, 0);
    MsgWin_PackQueues(objective2.data(), info2.data());
    EXPECT_EQ(objective, objective2);
    EXPECT_EQ(info, info2);

    // Counts, shown entries and pages a file made up stay inside the queue.
    struct Case { i32 count, current, scroll, wantCount, wantCurrent, wantScroll; };
    // A count below 0 or above 64 becomes 0. With four entries, a current of 64 or -7 becomes 3,
    // and a scroll of -1 or 6 becomes 0. With 64 entries, current 63 and scroll 5 are kept.
    const Case cases[] = {{-3, 0, 0, 0, 0, 0},  {65, 2, 0, 0, 2, 0},  {4, 64, 0, 4, 3, 0},
                          {4, -7, 0, 4, 3, 0},  {4, 1, -1, 4, 1, 0}, {4, 1, 6, 4, 1, 0},
                          {64, 63, 5, 64, 63, 5}, {0, -1, 0, 0, -1, 0}};
    // Each case overwrites only the count, current and scroll words, so every other saved byte
    // stays the same from one case to the next.
    for (const Case& c : cases) {
        PutWord(objective, 512, c.count);
        PutWord(objective, 512 + 8, c.current);
        PutWord(objective, 512 + 36, c.scroll);
        MsgWin_UnpackQueues(objective.data(), info.data());
        EXPECT_EQ(ObjectiveMessages.state.count, c.wantCount) << c.count;
        EXPECT_EQ(ObjectiveMessages.state.current, c.wantCurrent) << c.current;
        EXPECT_EQ(ObjectiveMessages.state.scroll, c.wantScroll) << c.scroll;
    }
    // 11 is more than the info queue's 10 entries, so its count comes back as 0.
    PutWord(info, 80, 11);
    MsgWin_UnpackQueues(objective.data(), info.data());
    EXPECT_EQ(InfoMessages.state.count, 0);
}

}   // namespace
