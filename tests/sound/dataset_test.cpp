#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sysrun.h"
#include "sound/sndbank.h"
#include "sound/sndevent.h"
#include "tests/sound/soundfixture.h"
#include "tools/soundset.h"

namespace {

class DataSetSoundTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        std::filesystem::copy(std::string(ZZ_GAME_DIR) + "/SOUND", root + "/SOUND",
                              std::filesystem::copy_options::recursive);
        Start();
        ASSERT_EQ(Sfx_Init(), 1);
    }

    // Zero crossings of the left channel of the mix, as hertz.
    static double HeardHertz(size_t from, size_t to)
    {
        const std::vector<i16>& mix = SysSound_Recorded();
        int crossings = 0;
        for (size_t f = from + 1; f < to; ++f)
            crossings += (mix[f * 2 - 2] < 0) != (mix[f * 2] < 0) ? 1 : 0;
        return crossings / 2.0 * 44100.0 / static_cast<double>(to - from);
    }
};

}  // namespace

TEST_F(DataSetSoundTest, EveryBankFormatSoundsItsOwnTone)
{
    struct Case {
        char bank;
        size_t entry;
    };
    // Entries whose first variants cover PCM 8 and 16 bits, mono and
    // stereo, 11025 to 44100 Hz, and ADPCM mono and stereo.
    const Case cases[] = {{'B', 0}, {'B', 1}, {'B', 2}, {'B', 3}, {'B', 4},
                          {'B', 5}, {'B', 6}, {'B', 7}, {'A', 3}, {'N', 1}};
    for (const Case& c : cases) {
        std::vector<BankEntry> entries = SoundSet_Bank(c.bank);
        SoundBank* bank = c.bank == 'A' ? SoundBankA : c.bank == 'B' ? SoundBankB : SoundBankN;
        ASSERT_NE(SndBank_FindEntry(entries[c.entry].id, bank), nullptr);
        // The counter moves to 4 before the pick: variant 0 for 1 to 4 variants.
        SndBankPickCounter = 3;
        ASSERT_EQ(Sfx_Play(c.bank, entries[c.entry].id, nullptr, 0, 256), 1);
        SysSound_CatchUp();
        size_t start = SysSound_Recorded().size() / 2;
        Sfx_Update();
        SysRun_AdvanceClock(90);
        SysSound_CatchUp();
        size_t end = SysSound_Recorded().size() / 2;
        EXPECT_NEAR(HeardHertz(start + 220, end - 220), SoundSet_ToneHz(c.bank, c.entry, 0), 25.0)
            << c.bank << " " << c.entry;
        SysRun_AdvanceClock(60);
        Sfx_Update();
    }
    EXPECT_EQ(SysWin_BoxCount(), 0);
    EXPECT_EQ(SndBank_FindEntry(SndEvent_SampleId(8, 15, 0), SoundBankN)->kind, 256);
}
