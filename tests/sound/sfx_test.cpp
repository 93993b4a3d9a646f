/*
 * Tests the sound-effect layer on the headless platform. Effects placed in the sea world or in a
 * battle cell play only inside set ranges of the view, banks are chosen by letter, and the alert
 * jump key moves the view and back. A failed init leaves nothing open, and the sound settings are
 * saved back to the settings file. SetUp writes three banks before each test, each test calls
 * Start and then Sfx_Init, and TearDown resets the view, alert and camera globals before the base
 * class shuts sound down.
 */
#include <gtest/gtest.h>

#include "sea/world.h"
#include <filesystem>

#include "boarding/abobattle.h"
#include "boarding/abohex.h"
#include "engine/ourmem.h"
#include "platform/sysprofile.h"
#include "sea/boattab.h"
#include "sea/view.h"
#include "sound/mixer.h"
#include "sound/sndbank.h"
#include "sound/sndevent.h"
#include "sound/volume.h"
#include "tests/sound/soundfixture.h"

namespace {

class SfxTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // Bank B holds the sample the world and effect tests play, plus 0x000800, the sample the
        // menu click test expects on channel 0.
        WriteBank('B', {ToneEntry(0x010300, 100), ToneEntry(0x000800, 100)});
        WriteBank('A', {ToneEntry(0x090100, 100)});
        // Bank N's only entry has kind 256; the init test plays it and then expects
        // ExclusiveActive to be set after an update.
        WriteBank('N', {ToneEntry(0x080300, 100, 256)});
    }

    void TearDown() override
    {
        // These are shared globals the tests move, so they are reset here so that the next test
        // starts with a fresh view, no remembered alert and the battle camera at the origin.
        ViewState = ViewStateRecord();
        LastAlert = {0, 0, -1, 0, 0, 0};
        BattleCamX = BattleCamY = 0;
        SoundTest::TearDown();
    }

    // Reads the volume stored on the channel that the most recent voice request took.
    static u32 PendingVolume() { return VoiceChannels[Voice_LastRequest()].volume; }
};

}  // namespace

TEST_F(SfxTest, WorldSoundsFadeWithDistanceFromTheView)
{
    Start();
    ASSERT_EQ(Sfx_Init(), 1);
    ViewState.scrollX = 40;
    ViewState.scrollY = 40;
    struct Case {
        i32 dx, dy;
        int played;
        u32 volume;
    };
    // The cases mark the range edges: to the right dx 15 plays and 31 does not, to the left -10
    // plays and -11 does not. The diagonal cases show which offsets get volume 100 and which get
    // 200.
    const Case cases[] = {
        {15, 0, 1, 100}, {31, 0, 0, 0}, {10, 10, 1, 200}, {0, 5, 1, 100}, {15, 5, 1, 200},
        {-10, 5, 1, 100}, {-11, 5, 0, 0}, {30, 30, 1, 100}, {19, 19, 1, 200},
    };
    for (const Case& c : cases) {
        Voice_StopAll();
        // Worked example: the view scroll is 40 cells of 32 pixels, so dx 15 gives x = 55 * 32 +
        // 16 = 1776, the centre of the cell 15 to the right.
        i32 x = (40 + c.dx) * 32 + 16, y = (40 + c.dy) * 32 + 16;
        EXPECT_EQ(Sfx_PlayAtWorld('B', 0x010300, nullptr, 0, 200, x, y), c.played) << c.dx << "," << c.dy;
        EXPECT_EQ(Voice_LastRequest(), c.played ? 30 : 29) << c.dx << "," << c.dy;
        if (c.played) {
            EXPECT_EQ(PendingVolume(), c.volume) << c.dx << "," << c.dy;
        }
    }
    // In range, but a request the voices refuse (no such bank) played nothing.
    EXPECT_EQ(Sfx_PlayAtWorld('C', 0x010300, nullptr, 0, 200, 50 * 32, 50 * 32), 0);
}

TEST_F(SfxTest, BattleSoundsPlayOnlyInsideTheBattleView)
{
    Start();
    ASSERT_EQ(Sfx_Init(), 1);
    struct Case {
        i32 cameraX, cameraY;
        int played;
    };
    // The cell's pixel, (72, 144), less the camera, within 0..608 x 0..600.
    for (Case c : {Case{0, 0, 1}, Case{72, 144, 1}, Case{73, 0, 0}, Case{0, 145, 0},
                   Case{-536, -456, 1}, Case{-537, 0, 0}, Case{0, -457, 0}}) {
        Voice_StopAll();
        BattleCamX = c.cameraX;
        BattleCamY = c.cameraY;
        // Cell (3, 4) sits at pixel (72, 144). Camera 73 moves x to -1 and fails. Camera -536 puts
        // x at 608, the last value in range, and -537 gives 609.
        EXPECT_EQ(Sfx_PlayAtBattleCell('A', 0x090100, nullptr, 0, 200, 3, 4), c.played)
            << c.cameraX << "," << c.cameraY;
    }
    BattleCamX = BattleCamY = 0;
    // The camera is back at the origin, so the cell is in view and the zero can only come from the
    // bank letter C.
    EXPECT_EQ(Sfx_PlayAtBattleCell('C', 0x090100, nullptr, 0, 200, 3, 4), 0);
}

TEST_F(SfxTest, BanksByLetterAndTheMenuSoundsThatStartAtOnce)
{
    Start();
    ASSERT_EQ(Sfx_Init(), 1);
    // An unknown bank letter plays nothing and makes no voice request at all.
    EXPECT_EQ(Sfx_Play('C', 0x010300, nullptr, 0, 200), 0);
    EXPECT_EQ(Voice_LastRequest(), VOICE_NO_REQUEST);
    // Effect events go to bank B on channel 30 at SfxVolume, and voice events go to bank A on
    // channel 31.
    SndEvent_PlayEffect(1, 3, 0);
    EXPECT_EQ(VoiceChannels[30].bank, SoundBankB);
    EXPECT_EQ(VoiceChannels[30].volume, u32(SfxVolume));
    SndEvent_PlayVoice(9, 1, 0);
    EXPECT_EQ(VoiceChannels[31].bank, SoundBankA);
    Voice_StopAll();
    // No update runs before the checks, so the click must be playing on channel 0 as soon as the
    // call returns.
    SndEvent_PlayMenuClickNow();
    EXPECT_EQ(VoiceChannels[0].state, CHANNEL_PLAYING);
    EXPECT_EQ(VoiceChannels[0].sampleId, 0x000800u);
}

TEST_F(SfxTest, TheJumpKeyGoesToTheLastAlertAndBack)
{
    Start();
    ASSERT_EQ(Sfx_Init(), 1);
    // The map size is a shared global, so it is saved here and restored at the end.
    i32 savedWidth = MapWidth, savedHeight = MapHeight;
    MapWidth = MapHeight = 256;
    ViewState.scrollX = 10;
    ViewState.scrollY = 20;
    SndEvent_PlayAlert(8, 3, 0, 1000, 2000, -1);
    SndEvent_PlayAlert(8, 3, 0, 3000, 4000, -1);
    SndEvent_RememberAlert(-1, 100, 3);
    EXPECT_EQ(LastAlert.x, 3000);
    EXPECT_EQ(LastAlert.y, 4000);
    SndEvent_JumpToLastAlert();
    // The jump centres the view on the remembered alert: (3000 - 320) >> 5 = 83 cells.
    EXPECT_EQ(ViewState.scrollX, (3000 - 320) >> 5);
    EXPECT_EQ(ViewState.scrollY, (4000 - 320) >> 5);
    // The centre kept for the way back is the old scroll in pixels plus 300: 10 * 32 + 300 = 620.
    EXPECT_EQ(LastAlert.keptX, 10 * 32 + 300);
    // Back to the kept centre, which the view centres 20 pixels off.
    SndEvent_JumpToLastAlert();
    // (620 - 320) >> 5 = 9 and (940 - 320) >> 5 = 19, one cell short of the starting scroll.
    EXPECT_EQ(ViewState.scrollX, (10 * 32 + 300 - 320) >> 5);
    EXPECT_EQ(ViewState.scrollY, (20 * 32 + 300 - 320) >> 5);
    EXPECT_EQ(LastAlert.jumped, 0);
    MapWidth = savedWidth;
    MapHeight = savedHeight;
}

TEST_F(SfxTest, AFailedInitClosesWhatItOpenedAndCanBeTriedAgain)
{
    // Without N's header, init fails after it has opened the banks and the device. The checks
    // below show all of these closed again.
    std::filesystem::remove(root + "/SOUND/ENG/N.HED");
    Start();
    i32 blocks = OurMem_LiveBlocks();
    EXPECT_EQ(Sfx_Init(), 0);
    EXPECT_EQ(SfxInitialised, 0);
    EXPECT_EQ(SysSound_HasDevice(), 0);
    EXPECT_EQ(SoundBankA->state, 0);
    EXPECT_EQ(SoundBankB->state, 0);
    // The same live block count before and after shows that the failed init freed every block it
    // allocated.
    EXPECT_EQ(OurMem_LiveBlocks(), blocks);
    WriteBank('N', {ToneEntry(0x080300, 100, 256)});
    EXPECT_EQ(Sfx_Init(), 1);
    EXPECT_EQ(Sfx_Init(), 0);   // already
    Sfx_Play('N', 0x080300, nullptr, 0, 200);
    Sfx_Update();
    EXPECT_EQ(ExclusiveActive, 1);
}

TEST_F(SfxTest, SoundSettingsRoundTripThroughTheMainSettingsFile)
{
    TestKit_WriteFile(root + "/ZIZEZEDO.INI",
                      "[SOUND]\nCD_VOLUME=1234\nSFX_VOLUME=300\nVOICE_VOLUME=17\n");
    Start();
    Volume_LoadSettings();
    EXPECT_EQ(CdVolume, 1234);
    EXPECT_EQ(SfxVolume, 300);   // kept as read; a channel clamps it where stored
    EXPECT_EQ(VoiceVolume, 17);
    // Without a mixer the CD volume read is written back.
    Volume_SaveSettings();
    EXPECT_EQ(SysProfile_GetInt("SOUND", "CD_VOLUME", 0, ConfigPaths.settings), 1234);
    Mixer_Open();
    Mixer_SetLineVolume(3, 5000);
    SfxVolume = 99;
    Volume_SaveSettings();
    EXPECT_EQ(SysProfile_GetInt("SOUND", "CD_VOLUME", 0, ConfigPaths.settings), 5000);
    EXPECT_EQ(SysProfile_GetInt("SOUND", "SFX_VOLUME", 0, ConfigPaths.settings), 99);
    Mixer_Close();
    // The volumes are globals, so they are put back to the values the other tests start from.
    SfxVolume = 200;
    VoiceVolume = 200;
    CdVolume = 32767;
}
