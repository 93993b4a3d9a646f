// The program's host entry: platform options, back-end choice, the headless
// harness (virtual clock, scripted input, recorded boxes, screen in memory).
//
//   zizezedo [platform options] [game switches]
//     --headless            no window or devices; virtual clock
//     --root DIR            program directory (default: the executable's)
//     --script FILE         timed input events, one per line: "<ms> <verb> <args>"
//     --until MS            end the run after MS of (virtual) time
//     --screenshot FILE     write the screen as a PNG when the run ends
//     --boxes FILE          write every message box as one UTF-8 line
//     --pixel-format 555|565
//     --sound-out FILE      write the headless mix as a WAV file when the run ends
//     --media-log FILE      write a line per sound, mixer, music and video call
//     --window              a resizable window instead of the full desktop
// Everything else is joined with spaces into the game's own command line.
#pragma once

#include <string>

#include "platform/systypes.h"

typedef int (*SysEntry)(SysInstance instance, SysInstance previous, const char* commandLine,
                        int showMode);

struct SysRunOptions {
    bool headless = false;
    std::string root;          // absolute, ends without a separator; empty = executable's dir
    std::string scriptPath;
    std::string scriptText;    // used when scriptPath is empty
    i64 untilMs = -1;          // -1: no limit
    std::string screenshotPath;
    std::string boxesPath;
    int pixelFormat = 555;     // 555 or 565
    std::string soundOutPath;
    std::string mediaLogPath;
    bool window = false;       // SDL: a resizable window, not the full desktop
    std::string commandLine;   // the game's switches
};

// Parses argv into options; returns 0 and sets error on a bad option.
int SysRun_ParseOptions(int argc, char** argv, SysRunOptions* out, std::string* error);
// Full run: parse, start the back-end, call entry, write the outputs.
// Returns the process exit code.
int SysRun_Main(int argc, char** argv, SysEntry entry);

// The game connects its quit here; the harness calls it at every peek from
// the stop time on (--until, SIGINT or SIGTERM), after releasing any held
// mouse button once.
void SysRun_SetStopHandler(void (*handler)());

int SysRun_IsHeadless();
const SysRunOptions& SysRun_Options();

// In-process use by tests: start a headless platform with these options
// (script, pixel format, root), and take it down again. Start resets every
// platform state (clock, queue, boxes, display, key states, cursor).
int SysRun_StartHeadless(const SysRunOptions& options);
void SysRun_StopHeadless();
// Adds script lines ("<ms> <verb> <args>") to the pending events; 0 on a
// line that does not parse.
int SysRun_AddScript(const char* text);
// Virtual time control for tests.
void SysRun_AdvanceClock(u32 ms);
// Writes the box log (one line per box) to a host file; 1 or 0.
int SysRun_WriteBoxLog(const char* hostPath);
