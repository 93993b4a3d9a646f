/*
 * Brings the program up and down and hands the engine its call-ups. WinMain resets the dump flag
 * and the defaults, stops when a previous instance handle is given, parses the command line and
 * runs App_Init. It then starts the mission state for a network launch, or the start screen
 * otherwise, and runs the state loop. After the loop it leaves the current state, saves the volume
 * settings and runs App_Shutdown. App_InstallCallUps fills the engine's CallUps table with
 * subsystem functions and with small adapters over the selection, the boat table and the town
 * table.
 */
#include "game/app.h"

#include <cstdio>

#include "boarding/aboengage.h"
#include "campaign/mission.h"
#include "campaign/reput.h"
#include "campaign/town.h"
#include "campaign/trade.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/callup.h"
#include "engine/config.h"
#include "engine/font.h"
#include "engine/ini.h"
#include "engine/lang.h"
#include "engine/path.h"
#include "engine/state.h"
#include "engine/text.h"
#include "engine/util.h"
#include "game/statedump.h"
#include "game/states.h"
#include "game/worldframe.h"
#include "interface/dash.h"
#include "interface/intermission.h"
#include "interface/mapinput.h"
#include "interface/minimap.h"
#include "interface/msgwin.h"
#include "interface/office.h"
#include "platform/sysclock.h"
#include "platform/sysrand.h"
#include "platform/sysrun.h"
#include "platform/syswin.h"
#include "sea/boatmove.h"
#include "sea/orderhandler.h"
#include "sea/boattab.h"
#include "sea/boattype.h"
#include "sea/fow.h"
#include "sea/order.h"
#include "sea/select.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/world.h"
#include "sound/cdaudio.h"
#include "sound/cdmusic.h"
#include "sound/mcivideo.h"
#include "sound/mixer.h"
#include "sound/sfx.h"
#include "sound/volume.h"

// The disc probe tests E first, then every drive from A to Z; the letter
// of the last root tested is kept.
static void ProbeDiscDrive()
{
    // Three characters and the terminator; the loop rewrites only the first byte.
    char root[4] = "E:\\";
    if (Path_ProbeDiscDrive(root)) {
        DiscDriveLetter = 'E';
        return;
    }
    // The loop tests E again as its fifth letter, and when no drive answers, DiscDriveLetter ends
    // as 'Z'.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        root[0] = letter;
        DiscDriveLetter = letter;
        if (Path_ProbeDiscDrive(root))
            return;
    }
}

static void PlayStartupVideo(const char* name)
{
    char path[PATH_BUFFER_SIZE];
    // snprintf cuts a longer path to PATH_BUFFER_SIZE - 1 characters instead of writing past the
    // buffer.
    std::snprintf(path, sizeof path, "%s", Path_InRootDir(name));
    MCIVideoPlayFile(path, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MainWindow, 1);
}

static ImageFont* CutImageFont(const char* name, i32 first, i32 last, i32 flag)
{
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", Path_InData(name));
    return Font_CutFromImage(path, first, last, flag, 1);
}

static void LoadFonts()
{
    FontMain = Font_Load(Path_InData("VESP1.F32"));
    FontSecond = Font_Load(Path_InData("VESP2.F32"));
    FontMenu = Font_Load(Path_InData("VESP3.F32"));
    FontBook = Font_Load(Path_InData("BOOK.F32"));
    FontSmall = Font_Load(Path_InData("VSMALL.FNT"));
}

int App_Init(SysInstance instance, int showMode)
{
    // Seeding from the clock gives each run a different random sequence.
    SysRand_Seed(SysClock_Now());
    BoardingModeAtStart = SysRun_Options().boardingMode;
    Config_Init();
    SysWin_ShowCursor(0);
    // On failure it returns 0 at once, and WinMain then exits without running the state loop or
    // App_Shutdown.
    if (!App_CreateWindow(instance, showMode))
        return 0;
    Lang_Load();
    ProbeDiscDrive();
    Terrain_ClearPageTable();
    Blit_AllocViewBuffer();
    Util_BuildTables();
    BoatType_LoadAll();
    Trade_LoadPrices();
    AboEngage_LoadTables();
    CdAudio_Open();
    PlayStartupVideo("INTRO\\QUARLEND.AVI");
    ImageFontCaps = CutImageFont("FONT.TGA", 48, 90, 1);
    ImageFontBig = CutImageFont("FONTBIGB.TGA", 32, 224, 241);
    LoadFonts();
    // With no gameplay file configured, Ini_Open gets an empty path; the file is open only while
    // sail speeds are read and the order handlers installed.
    Ini_Open(ConfigPaths.gameplay ? ConfigPaths.gameplay : "", &GameplayIni);
    BoatMove_LoadSailSpeed();
    OrderHandler_Install();
    Ini_Close(&GameplayIni);
    Mixer_Open();
    Volume_LoadSettings();
    Mixer_SetLineVolume(0, 42597);
    Mixer_SetLineVolume(1, 42597);
    // CdVolume is only meaningful here because Volume_LoadSettings has just filled it.
    Mixer_SetLineVolume(3, CdVolume);
    PlayStartupVideo("INTRO\\ZIZEZEDO.AVI");
    Sfx_Init();
    App_LoadArrowCursor();
    // The cursor, hidden since the start of App_Init, is shown only once the arrow cursor is
    // loaded.
    SysWin_ShowCursor(1);
    return 1;
}

static void FreeFonts()
{
    Text_Free(FontSmall);
    Text_Free(FontBook);
    Text_Free(FontMenu);
    Text_Free(FontSecond);
    Text_Free(FontMain);
    // Nulling the pointers keeps later reads from reaching freed fonts.
    FontSmall = FontBook = FontMenu = FontSecond = FontMain = nullptr;
}

void App_Shutdown()
{
    SysWin_ShowCursor(0);
    CdMusic_Stop();
    Mixer_Close();
    Sfx_Shutdown();
    FreeFonts();
    Font_FreeImageFont(ImageFontBig);
    Font_FreeImageFont(ImageFontCaps);
    ImageFontBig = ImageFontCaps = nullptr;
    Intermission_CloseSquares(2);
    CdAudio_Close();
    Trade_FreePrices();
    BoatType_FreeAll();
    Util_FreeBlendTable();
    Blit_FreeViewBuffer();
    Lang_Free();
    Config_Free();
    // The window is closed last, after every subsystem that could still draw or play into it has
    // been released.
    App_CloseWindow();
    SysWin_ShowCursor(1);
}

int App_WriteStateDump(const char* hostPath)
{
    return StateDump_WriteFile(hostPath);
}

void App_OnStopRequest()
{
    StateDump_WriteOnce();
    State_Quit();
}

int WinMain(SysInstance instance, SysInstance previous, const char* commandLine, int showMode)
{
    StateDump_Reset();
    App_SetDefaults();
    // The dump flag and the defaults are already reset when this returns 0, but the command line
    // is never parsed.
    if (previous != 0)
        return 0;
    App_ParseCommandLine(commandLine);
    if (!App_Init(instance, showMode))
        return 0;
    // The network colour is applied after the tables are loaded and before the first state starts.
    if (NetworkLaunch)
        Mission_ApplyNetworkColour(NetworkColour);
    State_Start(NetworkLaunch ? STATE_MISSION : STATE_START_SCREEN);
    State_MainLoop();
    State_LeaveCurrent();
    // Settings are saved while the mixer is still open, before App_Shutdown closes it.
    Volume_SaveSettings();
    App_Shutdown();
    return 0;
}

// ---- The engine's calls up into the subsystems ----

static u32 CellUnderMouse()
{
    i32 x = 0, y = 0;
    // The cell coordinates written to x and y are discarded; only the returned cell is used.
    return World_CellUnderMouse(&x, &y);
}

static i32 SelectedCount() { return SelectionList.count; }

static i32 BoatIsPlayers(i32 slot)
{
    const BoatRecord* boat = Boattab_Boat(slot);
    // An empty slot, where Boattab_Boat gives null, counts as not the player's.
    return boat && boat->nation == PlayerNation;
}

static i32 FirstSelectedSlot()
{
    // -1 means no selection, which FirstSelectedFightState turns into FIGHT_STATE_NOT_FIGHTING.
    return SelectionList.count > 0 ? Boattab_SlotOf(SelectionList.boats[0]) : -1;
}

static i32 FirstSelectedFightState(i32 target)
{
    i32 slot = FirstSelectedSlot();
    return slot >= 0 ? Order_FightTargetState(slot, target) : FIGHT_STATE_NOT_FIGHTING;
}

static i32 FirstSelectedBallKind()
{
    return SelectionList.count > 0 ? SelectionList.boats[0]->ammunition : 0;
}

static i32 SeaFrameCounter() { return FrameCounter; }

static i32 TownStandingOf(i32 town)
{
    // For example, town equal to MapTownCount gives TOWN_NOT_ON_MAP; ownership is checked before
    // war, so the player's own town is never reported as at war.
    if (town < 0 || town >= MapTownCount)
        return TOWN_NOT_ON_MAP;
    const TownRecord& record = TownTable[town];
    if (record.owner == PlayerNation)
        return TOWN_PLAYERS;
    if (!Reput_AtWar(PlayerNation, record.owner))
        return TOWN_AT_PEACE;
    return record.notKnown > 0 ? TOWN_AT_WAR_HIDDEN : TOWN_AT_WAR;
}

static void LoadMapPalettes()
{
    Terrain_LoadMapPalettes(TerrainBankFile);
}

void App_InstallCallUps()
{
    CallUps.fillStateTable = States_FillTable;
    CallUps.sfxUpdate = Sfx_Update;
    CallUps.cdMusicUpdate = CdMusic_Update;
    CallUps.officeRepaint = Office_Repaint;
    CallUps.miniMapHitTest = MiniMap_HitTest;
    CallUps.engagementPanelAtMouse = AboEngage_PanelAtMouse;
    CallUps.msgWinHitTest = MsgWin_HitTest;
    // The wrapper reads TerrainBankFile when the engine calls it, not when the table is filled.
    CallUps.loadMapPalettes = LoadMapPalettes;
    CallUps.freeMapPalettes = Terrain_FreeMapPalettes;
    CallUps.fogFadeLevel = Fow_StepFadeLevel;
    CallUps.wrapPixel = World_WrapPixel;
    CallUps.renderAndPresent = Layer_RenderAndPresent;
    CallUps.dragBoxOpen = MapInput_IsDragging;
    CallUps.cellUnderMouse = CellUnderMouse;
    CallUps.selectedCount = SelectedCount;
    CallUps.currentSeenByPlayer = Select_CurrentSeenByPlayer;
    CallUps.boatIsPlayers = BoatIsPlayers;
    CallUps.firstSelectedFightState = FirstSelectedFightState;
    CallUps.firstSelectedBallKind = FirstSelectedBallKind;
    CallUps.frameCounter = SeaFrameCounter;
    CallUps.townStanding = TownStandingOf;
    CallUps.dashOnMouseMove = Dash_OnMouseMove;
}
