// The program's entry, its start-up and shut-down, the window and its
// procedure, and the option switches set by the command line.
#pragma once

#include "platform/syswin.h"
#include "platform/systypes.h"

// Option switches (booleans as 32-bit integers).
extern i32 WindowActive;
extern i32 PanelSliding;
extern i32 SilentErrors;
extern i32 NetworkLaunch;
extern i32 MapInMissionDir;
extern i32 DevFrameSkipAllowed;
extern i32 DevConsoleAllowed;
extern i32 AutoResolveAllowed;

// Shell globals.
extern SysInstance AppInstance;
extern SysWindow MainWindow;
extern SysBrush BlackBrush;
extern SysCursor ArrowCursor;
extern char DiscDriveLetter;
extern i32 RepaintCountdown;

// Window title, also the class name.
extern const char AppTitle[];

int WinMain(SysInstance instance, SysInstance previous, const char* commandLine, int showMode);
void App_SetDefaults();
void App_ParseCommandLine(const char* text);
int App_Init(SysInstance instance, int showMode);
int App_CreateWindow(SysInstance instance, int showMode);
int App_SetVideoMode();
void App_RestoreDisplayMode();
void App_CloseWindow();
void App_Shutdown();
i32 App_WndProc(SysWindow window, u32 message, u32 first, i32 second);
int App_PumpMessage(SysMsg* message);
