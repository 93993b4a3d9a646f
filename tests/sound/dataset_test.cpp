/*
 * Plays the shipped sound data set through the recorded mixer. The fixture copies the game's SOUND
 * folder into the test root, then runs Start and Sfx_Init. One test plays one entry of each bank
 * format and measures the pitch heard. One checks that every sample id the game asks for exists in
 * its bank, and one checks that the objectives' verdict is queued from the announcements bank.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sysrun.h"
#include "sea/session.h"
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
        // The copy comes first so that the sound files are in place under root when Start and
        // Sfx_Init run.
        std::filesystem::copy(std::string(ZZ_GAME_DIR) + "/SOUND", root + "/SOUND",
                              std::filesystem::copy_options::recursive);
        Start();
        ASSERT_EQ(Sfx_Init(), 1);
    }

    // Zero crossings of the left channel of the mix, as hertz.
    static double HeardHertz(size_t from, size_t to)
    {
        // The recording holds interleaved stereo frames, left at even indexes, at 44100 frames per
        // second.
        const std::vector<i16>& mix = SysSound_Recorded();
        int crossings = 0;
        for (size_t f = from + 1; f < to; ++f)
            crossings += (mix[f * 2 - 2] < 0) != (mix[f * 2] < 0) ? 1 : 0;
        // Two crossings make one cycle: a 440 Hz tone over 4410 frames crosses 880 times, and 880
        // / 2 * 44100 / 4410 = 440.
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
        // Bank letters A, B and N select SoundBankA, SoundBankB and SoundBankN.
        SoundBank* bank = c.bank == 'A' ? SoundBankA : c.bank == 'B' ? SoundBankB : SoundBankN;
        ASSERT_NE(SndBank_FindEntry(entries[c.entry].id, bank), nullptr);
        // The counter moves to 4 before the pick: variant 0 for 1 to 4 variants.
        SndBankPickCounter = 3;
        ASSERT_EQ(Sfx_Play(c.bank, entries[c.entry].id, nullptr, 0, 256), 1);
        SysSound_CatchUp();
        // Counts frames, so the stereo sample count is halved to index the way HeardHertz does.
        size_t start = SysSound_Recorded().size() / 2;
        Sfx_Update();
        SysRun_AdvanceClock(90);
        SysSound_CatchUp();
        size_t end = SysSound_Recorded().size() / 2;
        // Skipping 220 frames at each end leaves out the onset and the tail; the tone must come
        // within 25 Hz of its generated pitch.
        EXPECT_NEAR(HeardHertz(start + 220, end - 220), SoundSet_ToneHz(c.bank, c.entry, 0), 25.0)
            << c.bank << " " << c.entry;
        // More clock time and an update let this sound finish before the next case starts.
        SysRun_AdvanceClock(60);
        Sfx_Update();
    }
    EXPECT_EQ(SysWin_BoxCount(), 0);
    // The announcement at (8, 15, 0) has kind 256 in bank N.
    EXPECT_EQ(SndBank_FindEntry(SndEvent_SampleId(8, 15, 0), SoundBankN)->kind, 256);
}

// Every sample the game asks for, by bank: the rule book of what plays
// where, written out by hand so that a sample left out of a generated bank
// shows here rather than as a silent event in play.
TEST_F(DataSetSoundTest, EverySampleTheGamePlaysIsInItsBank)
{
    struct Sample {
        char bank;
        int a, b, c;
        const char* event;
    };
    // Each row gives a bank, the three numbers SndEvent_SampleId turns into an id, and the event,
    // which is used only in the failure message.
    const Sample samples[] = {
        // Effects: the interface and the menus.
        {'B', 0, 1, 0, "click"},
        {'B', 0, 2, 0, "stepping through a list"},
        {'B', 0, 4, 0, "panel slide, message window page"},
        {'B', 0, 5, 0, "nothing to do"},
        {'B', 0, 6, 0, "no further item"},
        {'B', 0, 7, 0, "menu item under the cursor"},
        {'B', 0, 8, 0, "menu click"},
        {'B', 0, 9, 0, "menu choice"},
        {'B', 0, 10, 0, "message window scrolled up"},
        {'B', 1, 0, 0, "a selected boat idle at sea"},
        {'B', 1, 1, 0, "coins; the effects volume set"},
        {'B', 1, 2, 0, "a selected boat under way"},
        {'B', 1, 3, 0, "an order acknowledged"},
        // Effects: the sea.
        {'B', 2, 0, 0, "a cannon or a fort gun fired"},
        {'B', 2, 1, 0, "crockery fired"},
        {'B', 3, 0, 0, "a ball falling in open sea"},
        {'B', 3, 1, 0, "a ball striking ground"},
        {'B', 3, 2, 0, "a ball striking a boat"},
        {'B', 4, 0, 0, "an engagement panel opened"},
        {'B', 4, 1, 0, "an engagement's way of fighting chosen"},
        {'B', 4, 2, 0, "an engagement settled"},
        {'B', 4, 3, 0, "grappling"},
        {'B', 6, 1, 0, "a new ship's hull finished"},
        {'B', 6, 2, 0, "a new ship leaving the dock"},
        {'B', 7, 0, 0, "a selected boat idle at a town; battle ambience"},
        {'B', 7, 1, 0, "battle ambience"},
        {'B', 8, 0, 0, "the wind turning clockwise"},
        {'B', 8, 1, 0, "the wind turning anticlockwise"},
        {'B', 8, 2, 0, "battle ambience"},
        {'B', 8, 4, 0, "sails reaching half; battle ambience"},
        {'B', 8, 5, 0, "a whale surfacing"},
        {'B', 8, 6, 0, "a gull's cry"},
        {'B', 8, 8, 0, "a hull creaking in a turn"},
        {'B', 8, 9, 0, "a hull creaking in a turn"},
        {'B', 8, 10, 0, "the wind holding; battle ambience"},
        // Effects: the boarding battle's men.
        {'B', 9, 0, 0, "a leader's shot"},
        {'B', 9, 1, 0, "swords clashing"},
        {'B', 9, 2, 0, "swords clashing"},
        {'B', 9, 3, 0, "a clash with a pirate"},
        {'B', 9, 4, 0, "a governor's clash"},
        {'B', 9, 5, 0, "a governor against a pirate"},
        {'B', 9, 6, 0, "a stroke into the air"},
        {'B', 9, 7, 0, "a man taking a rope"},
        {'B', 9, 8, 0, "a man swinging across"},
        {'B', 9, 9, 0, "a man hurt"},
        {'B', 9, 10, 0, "a man falling"},
        {'B', 9, 11, 0, "a shot"},
        {'B', 9, 12, 0, "a man landing"},
        {'B', 9, 13, 0, "a man hurt"},
        {'B', 9, 14, 0, "a move order answered"},
        {'B', 9, 15, 0, "men picked out answering"},
        // Voices: the boarding battle.
        {'A', 0, 1, 0, "a man hurt"},
        {'A', 0, 2, 0, "a man hurt"},
        {'A', 0, 4, 0, "men picked out answering"},
        {'A', 2, 1, 0, "a man hurt"},
        {'A', 2, 2, 0, "a man hurt"},
        {'A', 3, 5, 0, "a shout"},
        {'A', 3, 6, 0, "a shout"},
        {'A', 3, 7, 0, "the battle begins"},
        {'A', 3, 8, 0, "the battle begins"},
        {'A', 3, 9, 0, "the battle begins"},
        // Announcements.
        {'N', 8, 0, 0, "the objectives failed"},
        {'N', 8, 1, 0, "the objectives met"},
        {'N', 8, 3, 0, "the game saved"},
        {'N', 8, 5, 0, "a town of the player taken"},
        {'N', 8, 6, 0, "a building repaired"},
        {'N', 8, 8, 0, "a building raised a level"},
        {'N', 8, 10, 0, "a new message; the voices volume set"},
        {'N', 8, 12, 0, "a new objective"},
        {'N', 8, 13, 0, "a boarding lost"},
        {'N', 8, 14, 0, "a boat of the player sunk"},
        {'N', 8, 15, 0, "a target lost from sight"},
        {'N', 8, 19, 0, "cannonballs needed"},
        {'N', 8, 22, 0, "hull repair needed"},
        {'N', 8, 23, 0, "sails needed"},
        {'N', 8, 24, 0, "cannons needed"},
        {'N', 8, 25, 0, "men needed"},
        {'N', 8, 31, 0, "the player grapples"},
        {'N', 8, 32, 0, "a boarding won"},
        {'N', 8, 33, 0, "a town taken by the player"},
        {'N', 8, 34, 0, "a ship launched or bought"},
        {'N', 8, 35, 0, "a lair of the player taken"},
        {'N', 8, 38, 0, "a boat sunk by the player"},
        {'N', 8, 42, 0, "a lair first seen"},
        {'N', 8, 43, 0, "a lair taken by the player"},
        {'N', 8, 45, 0, "a trading port first seen"},
        {'N', 8, 47, 0, "the player grappled"},
        {'N', 8, 54, 0, "an orange town first seen"},
        {'N', 8, 55, 0, "a blue town first seen"},
        {'N', 8, 56, 0, "a yellow town first seen"},
        {'N', 8, 57, 0, "a red town first seen"},
        {'N', 8, 58, 0, "a green town first seen"},
        {'N', 8, 59, 0, "a lair of the player boarded"},
        {'N', 8, 61, 0, "a town of the player attacked"},
        {'N', 8, 62, 0, "a town of the player attacked by its attack group"},
        {'N', 8, 63, 0, "a fortress of the player destroyed"},
        {'N', 8, 64, 0, "a lighthouse of the player destroyed"},
        {'N', 8, 65, 0, "a drydock of the player destroyed"},
        {'N', 8, 72, 0, "a boat of the player under fire"},
        {'N', 8, 73, 0, "a boat of the player under fire"},
    };
    for (const Sample& s : samples) {
        SoundBank* bank = s.bank == 'A' ? SoundBankA : s.bank == 'B' ? SoundBankB : SoundBankN;
        // A missing sample fails here with its event named, rather than playing nothing.
        EXPECT_NE(SndBank_FindEntry(SndEvent_SampleId(s.a, s.b, s.c), bank), nullptr)
            << "bank " << s.bank << " lacks (" << s.a << "," << s.b << "," << s.c << "): " << s.event;
    }
}

// The objectives' verdict is announced, not spoken by a man: it comes from
// the announcements bank, whatever the voices bank holds under that number.
TEST_F(DataSetSoundTest, TheObjectivesVerdictComesFromTheAnnouncements)
{
    // The global switch is saved here and restored at the end.
    i32 keptSwitch = GameOverSwitch;
    GameOverSwitch = 0;   // no fleet here: only the objectives decide
    for (i32 failed : {0, 1}) {
        // Each pass starts from a reset state so that the watcher decides again.
        Session_ResetGameOver();
        GameOverState.objectivesEnded = 1;
        GameOverState.objectivesFailed = failed;
        Session_WatchGameOver();
        // The last voice request gives the channel of the queued announcement, whose bank and
        // sample are checked.
        i32 k = Voice_LastRequest();
        ASSERT_NE(k, VOICE_NO_REQUEST);
        EXPECT_EQ(VoiceChannels[k].bank, SoundBankN) << failed;
        // Failure gives sample (8, 0, 0) and success gives (8, 1, 0).
        EXPECT_EQ(VoiceChannels[k].sampleId, SndEvent_SampleId(8, failed ? 0 : 1, 0));
        // Lets the sound system take the request before the next pass.
        Sfx_Update();
    }
    Session_ResetGameOver();
    GameOverSwitch = keptSwitch;
}
