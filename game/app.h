// The program's entry and its two bracketing sequences: the start-up that
// brings up configuration, window, display, texts, fonts, sound and the
// tables every subsystem relies on, and the shut-down that takes them down
// again in a fixed order.
#pragma once

#include "platform/systypes.h"

int WinMain(SysInstance instance, SysInstance previous, const char* commandLine, int showMode);
// 1 when the program is up, 0 when the window or the display could not be made.
int App_Init(SysInstance instance, int showMode);
void App_Shutdown();
// The harness's stop request (--until, SIGINT, SIGTERM, a window close):
// the first writes the state dump before anything unwinds; each asks the
// game to quit, as its own quit choices do.
// The state dump a look of a --live run asks for; 1 once written.
int App_WriteStateDump(const char* hostPath);
void App_OnStopRequest();
// Fills the engine's call-up table with the subsystems' work; the host
// entry does it before it runs WinMain.
void App_InstallCallUps();
