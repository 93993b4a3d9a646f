/*
 * Tests the options page of the office book on the running program. A plain test checks its hit
 * zones and the mapping from a bar position to a difficulty level, then OptionsTest cases drive
 * the page as a player would. Most of them open the page with OpenFromMainMenu, send mouse codes
 * through MouseAt (which runs office frames until the queue is empty) and read back globals, mixer
 * lines, the pending voice request, and panel or screen pixels. A knob's position is checked by
 * finding the knob picture in the panel: volumes stand at 67 + value on rows 70 pixels apart, and
 * difficulty stands at 45 + a level offset.
 */
#include <gtest/gtest.h>

#include "interface/options.h"

TEST(OptionsPage, ZonesAndLevelsFollowTheCursor)
{
    struct ZoneCase {
        i32 x, y, zone;
    };
    // The bars span x 180 to 380 inclusive. Rows are about 20 pixels tall: 255–275 for the CD row,
    // then effects, voices and difficulty further down. y 300 lies between rows and hits no zone.
    const ZoneCase zones[] = {{179, 265, -1}, {180, 265, 0}, {380, 265, 0}, {381, 265, -1},
                              {200, 254, -1}, {200, 255, 0}, {200, 275, 0}, {200, 276, -1},
                              {200, 325, 1},  {200, 345, 1}, {200, 395, 2}, {200, 415, 2},
                              {200, 500, 3},  {200, 520, 3}, {200, 300, -1}};
    for (const ZoneCase& c : zones)
        EXPECT_EQ(Options_ZoneAt(c.x, c.y), c.zone) << c.x << "," << c.y;
    struct LevelCase {
        i32 v, level, offset;
    };
    // Levels split at 84 and 169, and each level has a fixed knob offset 105 pixels from the next.
    // For example, v 100 falls in 84..168, so it gives level 1 with offset 127.
    const LevelCase levels[] = {{0, 0, 22}, {83, 0, 22}, {84, 1, 127}, {100, 1, 127},
                                {168, 1, 127}, {169, 2, 232}, {200, 2, 232}};
    for (const LevelCase& c : levels) {
        i32 offset = -1;
        EXPECT_EQ(Options_LevelFromX(c.v, &offset), c.level) << c.v;
        EXPECT_EQ(offset, c.offset) << c.v;
    }
}

#include <string>

#include "engine/config.h"
#include "interface/menu.h"
#include "sound/sndbank.h"
#include "sound/sndevent.h"
#include "sound/voice.h"
#include "sound/volume.h"
#include "sound/mixer.h"
#include "tests/interface/officefixture.h"

class OptionsTest : public OfficeProgram {
protected:
    // The main menu's options item, from the panel to the screen.
    void OpenFromMainMenu()
    {
        // Panel y 262 is turned into a screen y by the panel's place at the bottom of the screen.
        MouseAt(PANEL_LEFT + 150, 262 + PANEL_BOTTOM - OfficePanelHeight, MOUSE_LEFT_UP);
        ASSERT_EQ(MenuScreen, Options_Handler);
        // Origin 1 marks a page opened from the main menu. Only that origin lets the difficulty
        // move, as DifficultyMovesOnlyFromTheMainMenuAndEscapeGoesBack shows.
        ASSERT_EQ(OptionsOrigin, 1);
    }
    static bool KnobAt(i32 row, i32 value)
    {
        // Row 0 is the CD line, row 1 the effects and row 2 the voices.
        return PanelShowsPicture("MENU1\\BOUT_VOL.TGA", 67 + value, 84 + 70 * row);
    }
    static std::string GameplayFile()
    {
        std::string path = ConfigPaths.gameplay;
        // Keeps the last 12 characters, which is the length of names such as GAMEPLA3.CRK.
        return path.substr(path.size() - 12);
    }
    static const SoundChannel* Pending()
    {
        i32 request = Voice_LastRequest();
        // Null when no voice request is pending; otherwise the channel the last request took.
        return request == VOICE_NO_REQUEST ? nullptr : &VoiceChannels[request];
    }
};

TEST_F(OptionsTest, SlidersStoreTheVolumesAndReleasesPlayTheirTests)
{
    // The stored value stays 256 until the slider is touched, as the check at 197 shows.
    SfxVolume = 256;   // past the bar: its knob stays at the bar's end
    VoiceVolume = 50;
    Mixer_SetLineVolume(3, 10 << 8);
    OpenFromMainMenu();
    EXPECT_TRUE(KnobAt(1, 200));
    EXPECT_TRUE(KnobAt(2, 50));
    EXPECT_TRUE(KnobAt(0, 10));
    EXPECT_EQ(SfxVolume, 256);

    // Effects to the far right: 200, shown at once, the test effect at 200.
    MouseAt(380, 335, MOUSE_LEFT_DOWN);
    // The press alone sets the value: x 380 is the bar's right end, 380 - 180 = 200.
    EXPECT_EQ(SfxVolume, 200);
    EXPECT_TRUE(KnobAt(1, 200));
    MouseAt(380, 335, MOUSE_LEFT_UP);
    ASSERT_NE(Pending(), nullptr);
    EXPECT_EQ(Pending()->sampleId, SndEvent_SampleId(1, 1, 0));
    EXPECT_EQ(Pending()->bank, SoundBankB);
    EXPECT_EQ(Pending()->volume, 200u);

    // CD at x 280: the line at 100 << 8, its knob at 100.
    MouseAt(280, 265, MOUSE_LEFT_DOWN);
    MouseAt(280, 265, MOUSE_LEFT_UP);
    EXPECT_EQ(Mixer_GetLineVolume(3), 25600);
    EXPECT_TRUE(KnobAt(0, 100));

    // Voices: the announcement (8, 10, 0) with no place, the last alert kept.
    SndEvent_RememberAlert(320, 640, 3);
    MouseAt(230, 405, MOUSE_LEFT_DOWN);
    // x 230 gives 50, the value already held, so the press changes nothing.
    EXPECT_EQ(VoiceVolume, 50);
    EXPECT_TRUE(KnobAt(2, 50));
    MouseAt(230, 405, MOUSE_LEFT_UP);
    ASSERT_NE(Pending(), nullptr);
    EXPECT_EQ(Pending()->sampleId, SndEvent_SampleId(8, 10, 0));
    EXPECT_EQ(Pending()->bank, SoundBankN);
    EXPECT_EQ(Pending()->volume, 50u);
    // Playing the announcement leaves the alert remembered at 216 untouched.
    EXPECT_EQ(LastAlert.x, 320);
    EXPECT_EQ(LastAlert.y, 640);
    EXPECT_EQ(LastAlert.boat, 3);
}

TEST_F(OptionsTest, DraggingFollowsTheButtonUntilAPressOutsideTheRows)
{
    OpenFromMainMenu();
    MouseAt(200, 265, MOUSE_LEFT_DOWN);
    // MouseAt only queues codes and moves the cursor, so the held button is set in InputState by
    // hand for the move to count as a drag.
    InputState.leftHeld = 1;
    MouseAt(250, 265, MOUSE_MOVED);
    // x 250 gives 70.
    EXPECT_EQ(Mixer_GetLineVolume(3), 70 << 8);
    EXPECT_TRUE(KnobAt(0, 70));
    // A press between the rows stops the drag: moves then change nothing.
    MouseAt(200, 300, MOUSE_LEFT_DOWN);
    EXPECT_EQ(OptionsDragging, 0);
    MouseAt(300, 265, MOUSE_MOVED);
    EXPECT_EQ(Mixer_GetLineVolume(3), 70 << 8);
    InputState.leftHeld = 0;
}

TEST_F(OptionsTest, DifficultyMovesOnlyFromTheMainMenuAndEscapeGoesBack)
{
    OpenFromMainMenu();
    EXPECT_EQ(OptionsLevel, 1);
    struct Step {
        i32 x, level;
        const char* file;
    } steps[] = {{380, 2, "GAMEPLA3.CRK"}, {280, 1, "GAMEPLA2.CRK"}, {180, 0, "GAMEPLAY.CRK"}};
    for (const Step& s : steps) {
        MouseAt(s.x, 510, MOUSE_LEFT_DOWN);
        MouseAt(s.x, 510, MOUSE_LEFT_UP);
        EXPECT_EQ(OptionsLevel, s.level) << s.x;
        EXPECT_EQ(GameplayFile(), s.file) << s.x;
        EXPECT_TRUE(PanelShowsPicture("MENU1\\BOUT_VOL.TGA", 45 + (s.level == 0 ? 22 : s.level == 1 ? 127 : 232), 329));
    }
    PressKey(SYS_VK_ESCAPE);
    EXPECT_EQ(MenuScreen, Menu_MainHandler);

    // From the in-game menu the slider stays where it is.
    Menu_CloseMain();
    // Origin 0 with Options_Load opens the page as if from the in-game menu.
    OptionsOrigin = 0;
    Options_Load();
    MouseAt(380, 510, MOUSE_LEFT_DOWN);
    MouseAt(380, 510, MOUSE_LEFT_UP);
    EXPECT_EQ(OptionsLevel, 0);
    EXPECT_EQ(GameplayFile(), "GAMEPLAY.CRK");
    EXPECT_TRUE(PanelShowsPicture("MENU1\\BOUT_VOL.TGA", 45 + 22, 329));
    PressKey(SYS_VK_ESCAPE);
    EXPECT_EQ(MenuScreen, Menu_PauseHandler);
    Menu_ClosePause();
    // Puts back the level 1 the test started with.
    Config_SetDifficulty(1);
    OptionsLevel = 1;
}

// A drag of the difficulty knob applies the level it shows on any release,
// also one above, below or beside the bar.
TEST_F(OptionsTest, ADifficultyDragAppliesTheLevelShownWhereverItEnds)
{
    OpenFromMainMenu();
    struct Case {
        i32 pressX, releaseX, releaseY, level;
        const char* file;
    } cases[] = {{380, 380, 480, 2, "GAMEPLA3.CRK"}, {180, 180, 560, 0, "GAMEPLAY.CRK"},
                 {380, 600, 510, 2, "GAMEPLA3.CRK"}, {280, 280, 510, 1, "GAMEPLA2.CRK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseY);
        // Going back to level 1 first makes each case's change visible in the file name.
        MouseAt(280, 510, MOUSE_LEFT_DOWN);   // from the middle each time
        MouseAt(280, 510, MOUSE_LEFT_UP);
        ASSERT_EQ(GameplayFile(), "GAMEPLA2.CRK");
        MouseAt(c.pressX, 510, MOUSE_LEFT_DOWN);
        InputState.leftHeld = 1;
        MouseAt(c.releaseX, c.releaseY, MOUSE_MOVED);
        InputState.leftHeld = 0;
        MouseAt(c.releaseX, c.releaseY, MOUSE_LEFT_UP);
        EXPECT_EQ(OptionsLevel, c.level);
        EXPECT_EQ(GameplayFile(), c.file);
    }
}

// Going back takes RETURN away: the main menu has none, and the desk shows
// under where it stood.
TEST_F(OptionsTest, BackLeavesTheDeskWhereReturnStood)
{
    OpenFromMainMenu();
    // Slot 239 is the RETURN motif.
    ASSERT_TRUE(ScreenShowsMotif(239, RETURN_X, RETURN_Y));
    PressKey(SYS_VK_ESCAPE);
    ASSERT_EQ(MenuScreen, Menu_MainHandler);
    i32 w = 0, h = 0, depth = 0;
    u16* desk = File_LoadPictureWithDepth(Path_InData("MENU1\\BUROFON1.TGA"), &w, &h, &depth);
    ASSERT_NE(desk, nullptr);
    // The desk picture is centred on the 800 x 600 screen, so screen pixels map into it by
    // subtracting left and top.
    i32 left = (800 - w) / 2, top = (600 - h) / 2, wrong = 0;
    for (i32 y = RETURN_Y; y < RETURN_Y + Motif_GetHeight(239); ++y)
        for (i32 x = RETURN_X; x < RETURN_X + Motif_GetWidth(239); ++x)
            wrong += TestKit_ScreenPixel(x, y) != desk[(y - top) * w + (x - left)];
    OurMem_Free(&desk, ERR_MEM_FREE);
    EXPECT_EQ(wrong, 0);
}

// Every place a knob can stand, the volumes' ends and the three levels, lies
// wholly on its bar.
TEST_F(OptionsTest, EveryKnobPlaceLiesOnItsBar)
{
    i32 barW = 0, barH = 0, knobW = 0, knobH = 0;
    u16* bar = File_LoadPicture(Path_InData("MENU1\\REGL_VOL.TGA"), &barW, &barH);
    u16* knob = File_LoadPicture(Path_InData("MENU1\\BOUT_VOL.TGA"), &knobW, &knobH);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(knob, nullptr);
    const i32 barLeft = 50;
    // The two volume ends and the three difficulty offsets are every knob place the page uses.
    for (i32 left : {67 + 0, 67 + OPTIONS_VOLUME_MAX, 45 + 22, 45 + 127, 45 + 232}) {
        EXPECT_GE(left, barLeft) << left;
        EXPECT_LE(left + knobW, barLeft + barW) << "a knob at " << left << " passes the bar's end";
    }
    OurMem_Free(&bar, ERR_MEM_FREE);
    OurMem_Free(&knob, ERR_MEM_FREE);
}
