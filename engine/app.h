// The program shell: the option switches and the command line that sets
// them, the window and its procedure. The entry, start-up and shut-down,
// which bring every subsystem up and down, are in game/app.
#pragma once

#include "platform/syswin.h"
#include "platform/systypes.h"

// Option switches (booleans as 32-bit integers).
extern i32 WindowActive;
extern i32 PanelSliding;
extern i32 SilentErrors;
extern i32 NetworkLaunch;
extern char NetworkColour;   // the /R letter: the nation of the mission started
extern i32 MapInMissionDir;
extern i32 DevFrameSkipAllowed;
extern i32 DevConsoleAllowed;
extern i32 AutoResolveAllowed;

// The sea game's six display switches, all on at program start; the command
// line turns the fog of war and the old map off. Kept by the sea game.
struct DisplaySwitchSet {
    i32 drawAndPace;
    i32 ambient;
    i32 clouds;
    i32 seaAnimation;
    i32 fogOfWar;
    i32 oldMap;
};

extern DisplaySwitchSet DisplaySwitches;
extern i32 MissionResult;   // 0 none, 1 won, 2 lost; kept by the sea game

// Shell globals.
extern SysInstance AppInstance;
extern SysWindow MainWindow;
extern SysBrush BlackBrush;
extern SysCursor ArrowCursor;
extern char DiscDriveLetter;
extern i32 RepaintCountdown;

// Window title, also the class name.
extern const char AppTitle[];

void App_SetDefaults();
void App_ParseCommandLine(const char* text);
int App_CreateWindow(SysInstance instance, int showMode);
int App_SetVideoMode();
void App_RestoreDisplayMode();
void App_CloseWindow();
// Start-up and every re-activation: the arrow becomes the class cursor and
// the current one.
void App_LoadArrowCursor();
i32 App_WndProc(SysWindow window, u32 message, u32 first, i32 second);
int App_PumpMessage(SysMsg* message);
