/*
 * Runs the title menu. MainMenu_Enter loads the background, the four item pictures and one mouse
 * zone per item, and MainMenu_Leave frees them. Each frame MainMenu_Run redraws when the redraw
 * flag is set, then takes one key and one mouse code. A left release is queued as a space key, so
 * clicks and the keyboard both reach MainMenu_Activate through MainMenu_Key. Typed letters move
 * the highlight by shortcut and advance the hidden-sequence counter, which opens the credits box.
 */
#include "interface/mainmenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/app.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/draw.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/mousezone.h"
#include "engine/path.h"
#include "engine/state.h"
#include "interface/intermission.h"
#include "interface/office.h"
#include "platform/syswin.h"
#include "sound/cdaudio.h"
#include "sound/cdmusic.h"
#include "sound/mcivideo.h"
#include "sound/sfx.h"
#include "sound/sndevent.h"

MainMenuRecord MainMenu = {};

namespace {

struct ItemPlace {
    i32 x, y;
};
// Top-left screen corner of each item's picture; the mouse zones of items 1 to 3 also start at
// these x values.
const ItemPlace ItemPlaces[MAINMENU_ITEMS] = {{80, 132}, {192, 214}, {406, 264}, {570, 220}};

const char HiddenSequence[] = "MIRTAX";
// The shortcut letters of items 0 .. 3.
const char Shortcuts[MAINMENU_ITEMS] = {'I', 'N', 'O', 'F'};

const char CreditsText[] =
    "ZIZEZEDO\n\n"
    "A naval strategy game of the age of sail.\n\n"
    "Programming, pictures, sounds and data:\n"
    "the ZIZEZEDO team.";

u16* LoadLocalised(const char* name)
{
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", Path_InDataLocalised(name));
    return Intermission_LoadScreen(path);
}

u16* LoadItem(const char* name, i32* w, i32* h)
{
    char relative[64];
    // Item pictures sit under MENU0 in a folder named by the language code; snprintf cuts a path
    // longer than 63 characters.
    std::snprintf(relative, sizeof relative, "MENU0\\%s\\%s", LanguageCode, name);
    return Office_LoadPicture(relative, w, h);
}

void Redraw()
{
    if (!MainMenu.clean || !MainMenu.working)
        return;
    // Each redraw starts from the clean background, so the old highlight vanishes without being
    // erased, and only the highlighted item's picture is drawn.
    std::copy_n(MainMenu.clean, SCREEN_WIDTH_PX * SCREEN_HEIGHT_PX, MainMenu.working);
    i32 k = MainMenu.highlighted;
    if (MainMenu.items[k])
        Draw_CopyPicture(MainMenu.items[k], MainMenu.itemWidth[k], MainMenu.itemHeight[k],
                         MainMenu.itemWidth[k], MainMenu.working, ItemPlaces[k].x,
                         ItemPlaces[k].y, SCREEN_WIDTH_PX, 0, 0);
    Blit_PresentFullScreen(MainMenu.working);
    MainMenu.redraw = 0;
}

// Returns the upper-case letter, or 0 for any other key, which MainMenu_Key reads as no letter:
// 'n' gives 'N', the shortcut of item 1.
char UpperLetter(u32 key)
{
    if (key >= 'a' && key <= 'z')
        return static_cast<char>(key - 'a' + 'A');
    return key >= 'A' && key <= 'Z' ? static_cast<char>(key) : 0;
}

i32 ShortcutItem(char letter)
{
    for (i32 k = 0; k < MAINMENU_ITEMS; ++k)
        if (Shortcuts[k] == letter)
            return k;
    return -1;
}

bool InSequence(char letter)
{
    for (const char* c = HiddenSequence; *c; ++c)
        if (*c == letter)
            return true;
    return false;
}

void Letter(char letter)
{
    i32 shortcut = ShortcutItem(letter);
    i32& s = MainMenu.sequence;
    bool expected = letter == HiddenSequence[s] || (s == 5 && letter == HiddenSequence[5]);
    // With five letters matched, the sixth opens the credits box and s stays 5, so typing that
    // letter again reopens it. The first letter always restarts the count at 1. Another letter of
    // the sequence or a shortcut out of turn resets it to 0, and other letters leave it alone.
    // Shortcuts still move the highlight: 'I' after 'M' raises s to 2 and highlights item 0.
    if (s == 5 && letter == HiddenSequence[5]) {
        SysWin_MessageBox(MainWindow, CreditsText, "CREDITS",
                          SYS_MB_OK | SYS_MB_ICONINFORMATION | SYS_MB_SYSTEMMODAL);
    } else if (letter == HiddenSequence[0]) {
        s = 1;
    } else if (expected) {
        ++s;
    } else if (InSequence(letter) || shortcut >= 0) {
        s = 0;
    }
    if (shortcut >= 0)
        MainMenu.highlighted = shortcut;
}

void PlayVideo(const char* name)
{
    // Music and effects are stopped and the effects shut down for the playback, then restarted
    // with the menu theme; the cursor is hidden meanwhile.
    CdAudio_Stop();
    Sfx_StopAll();
    Sfx_Shutdown();
    SysWin_ShowCursor(0);
    char relative[64];
    std::snprintf(relative, sizeof relative, "INTRO\\%s", name);
    MCIVideoPlayFile(Path_InRootDir(relative), 0, 0, 800, 600, MainWindow, 1);
    SysWin_ShowCursor(1);
    // The video paints over the window, so the last menu frame is presented again.
    if (MainMenu.working)
        Blit_PresentFullScreen(MainMenu.working);
    Sfx_Init();
    CdMusic_PlayMenuTheme();
}

i32 ItemOfZone(i32 zone)
{
    for (i32 k = 0; k < MAINMENU_ITEMS; ++k)
        if (zone && MainMenu.zones[k] == zone)
            return k;
    return -1;
}

}  // namespace

void MainMenu_Enter()
{
    CdMusic_PlayMenuTheme();
    MainMenu.clean = LoadLocalised("MENU0\\MASTMENU.TGA");
    MainMenu.working = Office_AllocPixels(SCREEN_WIDTH_PX, SCREEN_HEIGHT_PX);
    char name[20];
    for (i32 k = 0; k < MAINMENU_ITEMS; ++k) {
        std::snprintf(name, sizeof name, "MASTSP%02d.TGA", k);
        MainMenu.items[k] = LoadItem(name, &MainMenu.itemWidth[k], &MainMenu.itemHeight[k]);
    }
    for (i32 k = 0; k < MAINMENU_ITEMS; ++k) {
        // Every zone spans the full screen height. The first is widened to the left edge and the
        // last to the right edge; the others cover only their picture's columns.
        i32 x1 = k == 0 ? 0 : ItemPlaces[k].x;
        i32 x2 = k == 3 ? 800 : ItemPlaces[k].x + MainMenu.itemWidth[k];
        MainMenu.zones[k] = MouseZone_Add(x1, 0, x2, 599);
    }
    MainMenu.highlighted = 0;
    MainMenu.sequence = 0;
    MainMenu.redraw = 1;
}

void MainMenu_Key(u32 key)
{
    if (key == SYS_VK_SPACE) {
        MainMenu_Activate(MainMenu.highlighted);
    } else if (key == SYS_VK_LEFT) {
        // The arrows stop at items 0 and 3 instead of wrapping.
        MainMenu.highlighted = std::max(0, MainMenu.highlighted - 1);
        MainMenu.redraw = 1;
    } else if (key == SYS_VK_RIGHT) {
        MainMenu.highlighted = std::min(MAINMENU_ITEMS - 1, MainMenu.highlighted + 1);
        MainMenu.redraw = 1;
    } else if (char letter = UpperLetter(key)) {
        Letter(letter);
    }
}

void MainMenu_Mouse(u32 code)
{
    if (code == MOUSE_LEFT_DOWN) {
        SndEvent_PlayMenuClickNow();
    } else if (code == MOUSE_LEFT_UP) {
        Input_QueuePut(&KeyQueue, SYS_VK_SPACE);
    } else if (code == MOUSE_MOVED) {
        // The highlight changes, with the hover sound, only on entering another item's zone;
        // leaving all zones keeps the last highlight.
        i32 k = ItemOfZone(MouseZone_HitTest(InputState.cursorX, InputState.cursorY));
        if (k >= 0 && k != MainMenu.highlighted) {
            MainMenu.highlighted = k;
            MainMenu.redraw = 1;
            SndEvent_PlayMenuHoverNow();
        }
    }
}

void MainMenu_Run()
{
    if (MainMenu.redraw)
        Redraw();
    if (u32 key = Input_QueueGet(&KeyQueue)) {
        MainMenu_Key(key);
        // An activation may have switched to the office or quit; the mouse queue is then left
        // unread.
        if (State_GetCurrent() != STATE_MAIN_MENU)
            return;
    }
    if (u32 code = Input_QueueGet(&MouseQueue))
        MainMenu_Mouse(code);
}

void MainMenu_Activate(i32 item)
{
    switch (item) {
    case 0:
        PlayVideo(IntroVideoName);
        break;
    case 1:
        State_Change(STATE_OFFICE);
        break;
    case 2:
        PlayVideo("CRED_FR.AVI");
        break;
    case 3:
        State_Quit();
        break;
    default:
        break;
    }
}

void MainMenu_Leave()
{
    // Zones are removed from item 3 down, each only while its id equals the current zone count,
    // that is, while it is still the last zone added.
    for (i32 k = MAINMENU_ITEMS - 1; k >= 0; --k)
        if (MainMenu.zones[k] && MainMenu.zones[k] == MouseZones.count)
            MouseZone_RemoveLast();
    for (i32 k = 0; k < MAINMENU_ITEMS; ++k) {
        MainMenu.zones[k] = 0;
        Office_FreePixels(&MainMenu.items[k]);
    }
    Office_FreePixels(&MainMenu.clean);
    Office_FreePixels(&MainMenu.working);
}
