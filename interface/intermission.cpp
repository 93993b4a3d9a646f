#include "interface/intermission.h"

#include <cstdio>
#include <cstring>

#include "campaign/mission.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/config.h"
#include "engine/display.h"
#include "engine/draw.h"
#include "engine/dxddraw.h"
#include "engine/err.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/ini.h"
#include "engine/input.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/state.h"
#include "engine/text.h"
#include "interface/office.h"
#include "platform/sysclock.h"
#include "platform/syswin.h"
#include "sea/session.h"
#include "sound/cdaudio.h"
#include "sound/mcivideo.h"
#include "sound/mixer.h"
#include "sound/sfx.h"

i32 CampaignContinues = 0;

static u16* StartPicture = nullptr;
static i32 StartSecond = 0;

enum : i32 { CD_LINE = 3 };

u16* Intermission_LoadScreen(const char* path)
{
    i32 w = 0, h = 0, depth = 0;
    u16* pixels = File_LoadPictureWithDepth(path, &w, &h, &depth);
    if (pixels && w == SCREEN_WIDTH_PX && h == SCREEN_HEIGHT_PX && depth == 15) {
        Draw_RegisterBuffer(pixels, SCREEN_WIDTH_PX, SCREEN_HEIGHT_PX);
        return pixels;
    }
    if (pixels)
        OurMem_Free(&pixels, ERR_MEM_FREE);
    else
        Err_ReportDetail(ERR_OFFICE_PICTURE, path, ERR_HERE);
    return Office_AllocPixels(SCREEN_WIDTH_PX, SCREEN_HEIGHT_PX);
}

static void EmptyBothQueues()
{
    Input_EmptyQueue(&MouseQueue);
    Input_EmptyQueue(&KeyQueue);
}

// ---- Start screen

static i32 LocalSecond()
{
    SysLocalTime now = {};
    SysClock_LocalTime(&now);
    return now.second;
}

void Intermission_StartEnter()
{
    SysWin_ShowCursor(0);
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", Path_InDataLocalised("ECRANS\\START.TGA"));
    StartPicture = Intermission_LoadScreen(path);
    StartSecond = LocalSecond();
}

void Intermission_StartRun()
{
    u32 key = Input_QueueGet(&KeyQueue);
    u32 mouse = Input_QueueGet(&MouseQueue);
    // Seconds elapsed on the local clock, so a missed second cannot hold
    // the screen for another minute.
    bool timeUp = (LocalSecond() - StartSecond + 60) % 60 >= 4;
    if (timeUp || key == SYS_VK_RETURN || key == SYS_VK_SPACE || mouse == MOUSE_LEFT_DOWN) {
        EmptyBothQueues();
        State_Change(STATE_MAIN_MENU);
        return;
    }
    if (StartPicture)
        Blit_PresentFullScreen(StartPicture);
}

void Intermission_StartLeave()
{
    Office_FreePixels(&StartPicture);
    SysWin_ShowCursor(1);
}

// ---- End-of-mission screen

static const char* const TrainingPictures[4] = {"ECRANS\\Explor.TGA", "ECRANS\\CANONIER.TGA",
                                                "ECRANS\\ABORDAGE.TGA", "ECRANS\\VESPAROE.TGA"};

ResultRoute Intermission_Route(i32 mission, i32 result, i32 lastMission)
{
    ResultRoute route = {mission, -1, "ECRANS\\Perdu.TGA", 0, 0, 0};
    if (result != 1)
        return route;
    route.picture = "ECRANS\\Gagne.TGA";
    if (mission >= 31 && mission <= 35) {
        route.campaignContinues = 0;
        route.nextMission = 36;
    } else if (mission >= 21 && mission <= 24) {
        route.picture = TrainingPictures[mission - 21];
        route.tutorialPage = mission - 20;
        route.campaignContinues = mission < 24 ? 1 : 0;
        route.nextMission = mission + 1;
    } else {
        route.fadeMusic = mission == lastMission;
        route.campaignContinues = route.fadeMusic ? 0 : 1;
        route.nextMission = mission + 1;
        // only a campaign mission can complete the campaign
        route.extro = route.nextMission == lastMission + 1;
        if (route.extro)
            route.campaignContinues = 0;
    }
    return route;
}

static void DrawCentredMessage(u16* picture, const char* text)
{
    i32 w = Text_Width(FontBook, text);
    Text_DrawTo(FontMenu, text, picture, 400 - w / 2, RESULT_TEXT_Y, SCREEN_WIDTH_PX, 0, RESULT_SHADOW_COLOUR);
    Text_DrawTo(FontMenu, text, picture, 401 - w / 2, RESULT_TEXT_Y + 1, SCREEN_WIDTH_PX, 0, RESULT_TEXT_COLOUR);
}

static void DrawTutorialPage(u16* picture, const IniHandle* texts, i32 page)
{
    char key[32], title[33], line[129];
    std::snprintf(key, sizeof key, "VS_TUTORIAL%d", page);
    Ini_GetString("BOOK", key, "Title", title, sizeof title, texts);
    i32 x = 400 - (13 * static_cast<i32>(std::strlen(title))) / 2;
    Text_DrawTo(FontBook, title, picture, x, 75, SCREEN_WIDTH_PX, 0, OFFICE_TEXT);
    for (i32 i = 1; i <= 6; ++i) {
        std::snprintf(key, sizeof key, "VS_TUTORIAL%d_L%d", page, i);
        Ini_GetString("BOOK", key, "", line, sizeof line, texts);
        i32 lx = i == 6 ? 390 : 220, ly = i == 6 ? 370 : 180 + 30 * (i - 1);
        Text_DrawTo(FontBook, line, picture, lx, ly, SCREEN_WIDTH_PX, 0, OFFICE_TEXT);
    }
}

// The CD line faded out, one step a millisecond; its level before is returned.
static i32 FadeOutMusic()
{
    i32 noted = Mixer_GetLineVolume(CD_LINE);
    for (i32 i = noted / 16; i >= 1; --i) {
        Mixer_SetLineVolume(CD_LINE, i * 16);
        Office_Wait(1);
    }
    CdAudio_Stop();
    return noted;
}

enum : i32 { QUEUED_MESSAGES_MAX = 10000 };

// While the picture loaded, or the music faded, nothing pumped: a press
// the window system queued meanwhile was made before the screen could be
// seen. It is handled (so the held flags follow it) and dropped.
static void DropInputQueuedBefore()
{
    for (i32 i = 0; i < QUEUED_MESSAGES_MAX && State_PumpMessage(); ++i) {
    }
    EmptyBothQueues();
}

// The screen waits for a press of Space or of the left button that begins
// once it is up, and ends at that press's release; emptying the game's
// queues alone would let a press still waiting in the window system's
// queue end the screen before anyone saw it. A Space held from before
// must be let go first (its repeats are no press), a button held from
// before gives no press until it is pressed again, and a release never
// reaches the next screen. A left double-click is a press of the button.
static void WaitForSpaceOrClick()
{
    DropInputQueuedBefore();
    bool spaceFree = !SysWin_GetKeyState(SYS_VK_SPACE);
    bool spacePressed = false, buttonPressed = false;
    while (!State_QuitRequested()) {
        State_PumpMessage();
        SysClock_Rest();
        bool spaceHeld = SysWin_GetKeyState(SYS_VK_SPACE) != 0;
        u32 key = Input_QueueGet(&KeyQueue);
        u32 mouse = Input_QueueGet(&MouseQueue);
        spacePressed = spacePressed || (key == SYS_VK_SPACE && spaceFree);
        spaceFree = spaceFree || !spaceHeld;
        buttonPressed = buttonPressed || mouse == MOUSE_LEFT_DOWN || mouse == MOUSE_LEFT_DOUBLE;
        if ((spacePressed && !spaceHeld) || (buttonPressed && mouse == MOUSE_LEFT_UP))
            break;
    }
}

static i32 PlayerLastMission()
{
    return PlayerNation >= 1 && PlayerNation <= 5 ? LastMissionTable[PlayerNation - 1] : 0;
}

void Intermission_ResultRun()
{
    Sfx_StopAll();
    IniHandle texts = {};
    Ini_Open(LanguageFilePath ? LanguageFilePath : "", &texts);
    ResultRoute route = Intermission_Route(CurrentMission, MissionResult, PlayerLastMission());
    i32 noted = -1;
    if (route.fadeMusic)
        noted = FadeOutMusic();
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", Path_InData(route.picture));
    u16* picture = Intermission_LoadScreen(path);
    CurrentMission = route.nextMission;
    if (route.campaignContinues >= 0)
        CampaignContinues = route.campaignContinues;
    if (picture) {
        if (MissionResult != 1)
            DrawCentredMessage(picture, TextTable[VS_MISSIONFAILED]);
        else if (route.tutorialPage)
            DrawTutorialPage(picture, &texts, route.tutorialPage);
        else
            DrawCentredMessage(picture, TextTable[VS_MISSIONACCOMPLISHED]);
        Blit_PresentFullScreen(picture);
        Office_FreePixels(&picture);
    }
    if (texts.data)
        Ini_Close(&texts);
    WaitForSpaceOrClick();
    EmptyBothQueues();
    if (route.extro) {
        CampaignContinues = 0;
        Sfx_Shutdown();
        MCIVideoPlayFile(Path_InRootDir("INTRO\\Extro_fr.avi"), 0, 0, 800, 600, MainWindow, 1);
        Sfx_Init();
        if (noted >= 0)
            Mixer_SetLineVolume(CD_LINE, noted);
    }
    State_EndNested();
}

void Intermission_ResultLeave()
{
    SysWin_ShowCursor(1);
}

// ---- Closing transition

enum : i32 { SQUARE_COLUMNS = 16, SQUARE_ROWS = 12, SQUARE_SIDE = 50, SQUARE_STEPS = 82 };

i32 Intermission_SquareStart(i32 pattern, i32 tile)
{
    i32 column = tile % SQUARE_COLUMNS, row = tile / SQUARE_COLUMNS;
    if (pattern == 1)
        return row % 2 == 0 ? 52 + 2 * column : 82 - 2 * column;
    i32 dx = column < 8 ? 7 - column : column - 8;
    i32 dy = row < 6 ? 5 - row : row - 6;
    return 54 + 4 * (dx > dy ? dx : dy);
}

void Intermission_CloseSquares(i32 pattern)
{
    i32 counters[SQUARE_COLUMNS * SQUARE_ROWS];
    for (i32 t = 0; t < SQUARE_COLUMNS * SQUARE_ROWS; ++t)
        counters[t] = Intermission_SquareStart(pattern, t);
    static const u16 Colours[2] = {0, 0};
    i32 limit = (DisplaySurface.pitchPixels > 0 ? DisplaySurface.pitchPixels : 800) / 16;
    for (i32 step = 0; step < SQUARE_STEPS; ++step) {
        for (i32 t = 0; t < SQUARE_COLUMNS * SQUARE_ROWS; ++t) {
            if (counters[t] > 4)
                --counters[t];
            i32 c = counters[t];
            if (c > limit)
                continue;
            i32 side = 2 * c - SQUARE_SIDE;
            i32 x = (t % SQUARE_COLUMNS) * SQUARE_SIDE + (SQUARE_SIDE - side) / 2;
            i32 y = (t / SQUARE_COLUMNS) * SQUARE_SIDE + (SQUARE_SIDE - side) / 2;
            DisplayBorder(x, y, side, side, Colours);
        }
        volatile u32 product = 1;
        for (i32 i = 0; i < 2 * 65535; ++i)
            product = product * 3u;
    }
}
