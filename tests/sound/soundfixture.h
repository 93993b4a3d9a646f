// The sound system brought up in-process on the headless platform, over a
// program directory of the test's own banks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/config.h"
#include "engine/lang.h"
#include "platform/syssound.h"
#include "sound/sfx.h"
#include "sound/voice.h"
#include "tests/support/testkit.h"
#include "tools/mediawriter.h"
#include "tools/soundwriter.h"

class SoundTest : public testing::Test {
protected:
    // Every bank letter gets the entries given for it (an empty bank otherwise).
    void WriteBank(char letter, const std::vector<BankEntry>& entries)
    {
        std::string name = letter == 'B' ? "SOUND\\B" : std::string("SOUND\\ENG\\") + letter;
        ASSERT_TRUE(SoundWriter_Write(root, name, entries));
    }

    void Start(const std::string& script = "")
    {
        TestKit_StartHeadless(root, script);
        SysSound_SetRecording(1);
        Config_Init();
        std::strcpy(LanguageCode, "ENG");
        MainWindow = 1;
    }

    void SetUp() override
    {
        root = TestKit_FreshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    void TearDown() override
    {
        Sfx_Shutdown();
        Config_Free();
        LanguageCode[0] = 0;
        MainWindow = 0;
        MasterVolume = VOICE_VOLUME_MAX;
        SysRun_StopHeadless();
    }

    // The media log lines of one device, without the time column.
    static std::vector<std::string> Calls(const std::string& device)
    {
        std::vector<std::string> out;
        for (const std::string& line : SysMedia_LogLines()) {
            size_t tab = line.find('\t');
            std::string rest = line.substr(tab + 1);
            if (rest.compare(0, device.size() + 1, device + "\t") == 0)
                out.push_back(rest.substr(device.size() + 1));
        }
        return out;
    }

    static int CountCalls(const std::string& device, const std::string& prefix)
    {
        int count = 0;
        for (const std::string& call : Calls(device))
            count += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
        return count;
    }

    std::string root;
};

// A one-variant entry: PCM 16-bit mono 22050 Hz tone of ms milliseconds.
inline BankEntry ToneEntry(u32 id, int ms, u16 kind = 0, int bits = 16)
{
    BankEntry entry;
    entry.id = id;
    entry.kind = kind;
    BankVariant variant;
    variant.bits = bits;
    variant.samples = MediaWriter_Tone(440.0, 22050, 22050 * ms / 1000, 1);
    entry.variants.push_back(variant);
    return entry;
}
