/*
 * Tests sound banks opened from a .HED index and a .SND data file: what a damaged index does, how
 * entries are found and variants picked, and which variants yield playback buffers. Files come
 * from SoundWriter_Bank, and several tests then patch index fields in place with Put32. TearDown
 * closes every bank and the sound device.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ourmem.h"
#include "sound/dsinit.h"
#include "sound/sndbank.h"
#include "sound/voice.h"
#include "tests/sound/soundfixture.h"

namespace {

class BankTest : public SoundTest {
protected:
    std::string Write(const std::string& name, const Bytes& hed, const Bytes& snd)
    {
        std::string path = root + "/" + name;
        TestKit_WriteFile(path + ".HED", std::string(hed.begin(), hed.end()));
        TestKit_WriteFile(path + ".SND", std::string(snd.begin(), snd.end()));
        return path;
    }

    std::string WriteBankFiles(const std::string& name, const std::vector<BankEntry>& entries)
    {
        BankFiles files = SoundWriter_Bank(entries);
        return Write(name, files.hed, files.snd);
    }

    void TearDown() override
    {
        for (SoundBank& bank : SoundBanks)
            SndBank_Close(&bank);
        DsInit_Close();
        SoundTest::TearDown();
    }

    // Stores the value little-endian at the given byte offset.
    static void Put32(Bytes& bytes, size_t at, u32 value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<u8>(value >> (8 * i));
    }
};

// A zero count still leaves one variant, the same as a count of one.
BankEntry Variants(u32 id, int count)
{
    BankEntry entry = ToneEntry(id, 10);
    entry.variants.resize(count ? count : 1, entry.variants[0]);
    if (count == 0)
        entry.variants.resize(1);
    return entry;
}

}  // namespace

TEST_F(BankTest, DamagedIndexesAreRefusedWithNothingKept)
{
    Start();
    BankFiles good = SoundWriter_Bank({ToneEntry(1, 10), ToneEntry(2, 10)});
    // Live block count before any open; every refused open below must return to it.
    i32 blocks = OurMem_LiveBlocks();

    Bytes wrongMagic = good.hed;
    wrongMagic[0] = 'D', wrongMagic[1] = 'C', wrongMagic[2] = 'B', wrongMagic[3] = 'A';
    Bytes blobPastFile = good.hed;
    // The word at offset 4 gives the blob size, and this value is far larger than the file.
    Put32(blobPastFile, 4, 0x7FFFFFF0u);   // no allocation of that size is tried
    Bytes tableLeavesBlob = good.hed;
    // Byte 12 holds the entry count.
    tableLeavesBlob[12] = 200;             // 200 entries in a blob of two
    Bytes shortFile(good.hed.begin(), good.hed.begin() + 10);

    for (const Bytes* hed : {&wrongMagic, &blobPastFile, &tableLeavesBlob, &shortFile}) {
        std::string path = Write("BAD", *hed, good.snd);
        EXPECT_EQ(SndBank_Open(path.c_str(), SoundBankB), 0);
        EXPECT_EQ(SoundBankB->state, 0);
        EXPECT_EQ(OurMem_LiveBlocks(), blocks);
    }
    // A missing bank is refused without a message box.
    EXPECT_EQ(SndBank_Open((root + "/MISSING").c_str(), SoundBankB), 0);
    EXPECT_EQ(SysWin_BoxCount(), 0);

    std::string path = Write("GOOD", good.hed, good.snd);
    ASSERT_EQ(SndBank_Open(path.c_str(), SoundBankB), 1);
    // Opening a bank that is already open fails, and closing one that is already closed returns 0.
    EXPECT_EQ(SndBank_Open(path.c_str(), SoundBankB), 0);   // already open
    EXPECT_NE(SndBank_FindEntry(2, SoundBankB), nullptr);
    EXPECT_EQ(SndBank_FindEntry(3, SoundBankB), nullptr);
    EXPECT_EQ(SndBank_Close(SoundBankB), 1);
    EXPECT_EQ(SndBank_Close(SoundBankB), 0);
    EXPECT_EQ(OurMem_LiveBlocks(), blocks);
}

TEST_F(BankTest, AnEntryWhoseVariantsLeaveTheBlobIsMissing)
{
    Start();
    BankFiles files = SoundWriter_Bank({ToneEntry(7, 10), ToneEntry(8, 10), ToneEntry(7, 10)});
    // The index is a 16-byte header followed by 12-byte entries; offset 8 within the first entry
    // holds its variant offset.
    Put32(files.hed, 16 + 8, 0xFFFFFFF0u);   // the first entry 7 points far away
    std::string path = Write("BANK", files.hed, files.snd);
    ASSERT_EQ(SndBank_Open(path.c_str(), SoundBankB), 1);
    const SoundIndexEntry* entry = SndBank_FindEntry(7, SoundBankB);
    ASSERT_NE(entry, nullptr);
    // The lookup skips the damaged first entry 7 and returns the third entry, the second one with
    // id 7.
    EXPECT_EQ(entry, reinterpret_cast<const SoundIndexEntry*>(SoundBankB->blob) + 2);
}

TEST_F(BankTest, PicksFollowOneCounterForAllBanks)
{
    Start();
    std::string one = WriteBankFiles("ONE", {Variants(0, 0), Variants(1, 1), Variants(3, 3)});
    std::string two = WriteBankFiles("TWO", {Variants(4, 4)});
    ASSERT_EQ(SndBank_Open(one.c_str(), SoundBankB), 1);
    ASSERT_EQ(SndBank_Open(two.c_str(), SoundBankA), 1);
    auto pickIndex = [](u32 id, SoundBank* bank) {
        const SoundIndexEntry* entry = SndBank_FindEntry(id, bank);
        const SoundVariant* variant = SndBank_PickVariant(entry, bank);
        // The variant's index is its distance from the entry's variant table, counted in variants.
        return static_cast<int>((reinterpret_cast<const u8*>(variant) - bank->blob -
                                 entry->variantOffset) / sizeof(SoundVariant));
    };
    auto picks = [&](u32 id, SoundBank* bank) {
        std::set<int> seen;
        for (int i = 0; i < 8; ++i)
            seen.insert(pickIndex(id, bank));
        return seen;
    };
    EXPECT_EQ(picks(0, SoundBankB), std::set<int>{0});
    EXPECT_EQ(picks(1, SoundBankB), std::set<int>{0});
    // The counter is ANDed with count - 1, here 2, so only 0 and 2 come out.
    EXPECT_EQ(picks(3, SoundBankB), (std::set<int>{0, 2}));   // the AND never gives variant 1
    // One counter for every bank, moved before it picks.
    SndBankPickCounter = 0;
    std::vector<int> cycle;
    for (int i = 0; i < 4; ++i)
        cycle.push_back(pickIndex(4, SoundBankA));
    EXPECT_EQ(cycle, (std::vector<int>{1, 2, 3, 0}));
    pickIndex(1, SoundBankB);
    EXPECT_EQ(pickIndex(4, SoundBankA), 2);
    EXPECT_EQ(SndBankPickCounter, 6u);
}

TEST_F(BankTest, BuffersAreMadeOnlyForPlayableVariantsInsideTheData)
{
    Start();
    ASSERT_EQ(DsInit_Open(1), 1);
    BankEntry odd = ToneEntry(2, 10);
    // Format 2 is not playable, so no buffer may be made for it.
    odd.variants[0].format = 2;
    BankEntry big;   // ADPCM stored data well past the old 80000-byte scratch
    big.id = 3;
    BankVariant adpcm;
    adpcm.format = 4;
    adpcm.blockSize = 1024;
    adpcm.samples = MediaWriter_Tone(300.0, 22050, 250000, 1, 10000);
    big.variants.push_back(adpcm);
    BankFiles files = SoundWriter_Bank({ToneEntry(1, 10), odd, big, ToneEntry(4, 10)});
    // Entry 4's data runs past the end of the .SND file.
    Put32(files.hed, 16 + 4 * 12 + 3 * 16 + 4, 0x100000u);
    std::string path = Write("BANK", files.hed, files.snd);
    ASSERT_EQ(SndBank_Open(path.c_str(), SoundBankB), 1);
    AdpcmScratch = static_cast<u8*>(OurMem_Alloc(ADPCM_SCRATCH_SIZE, ERR_MEM_ALLOC));
    AdpcmScratchSize = ADPCM_SCRATCH_SIZE;

    auto make = [](u32 id) {
        const SoundIndexEntry* entry = SndBank_FindEntry(id, SoundBankB);
        return Voice_CreateBufferForSample(SndBank_PickVariant(entry, SoundBankB), SoundBankB);
    };
    EXPECT_NE(make(1), 0);
    EXPECT_EQ(make(2), 0);
    EXPECT_EQ(make(4), 0);
    SysSoundBuffer buffer = make(3);
    ASSERT_NE(buffer, 0);
    u8* data = nullptr;
    u32 bytes = 0;
    ASSERT_EQ(SysSound_Lock(buffer, &data, &bytes), SYS_DS_OK);
    u32 stored = static_cast<u32>(SoundWriter_EncodeAdpcm(adpcm.samples, 1, 1024).size());
    // The buffer holds four bytes for each stored byte, which is the decoded size.
    EXPECT_EQ(bytes, 4 * stored);
    // The whole sound decoded, the rest of the buffer silent.
    const i16* samples = reinterpret_cast<const i16*>(data);
    int late = 0;
    for (u32 i = 240000; i < 250000; ++i)
        late = std::max(late, std::abs(samples[i]));
    EXPECT_GT(late, 5000);
    // Past the 250000 decoded samples the buffer must be silent.
    for (u32 i = 251000; i < bytes / 2; ++i)
        ASSERT_EQ(samples[i], 0) << i;
    SysSound_Unlock(buffer);
    // The scratch must end up larger than 80000 bytes.
    EXPECT_GT(AdpcmScratchSize, 80000u);
    OurMem_Free(&AdpcmScratch, ERR_MEM_FREE);
    AdpcmScratchSize = 0;
    EXPECT_EQ(SysWin_BoxCount(), 0);
}
