// The program's host entry: platform options, back-end choice, the headless
// harness (virtual clock, scripted input, recorded boxes, screen in memory).
//
//   zizezedo [platform options] [game switches]
//     --headless            no window or devices; virtual clock
//     --root DIR            program directory (default: the executable's)
//     --script FILE         timed input events, one per line: "<ms> <verb> <args>"
//     --until MS            end the run after MS of (virtual) time
//     --screenshot FILE     write the screen as a PNG at the stop request
//                           (or when the run ends, if none came)
//     --boxes FILE          write every message box as one UTF-8 line
//     --pixel-format 555|565
//     --sound-out FILE      write the headless mix as a WAV file when the run ends
//     --media-log FILE      write a line per sound, mixer, music and video call
//     --frame-log FILE      write the host time of every presented frame
//     --window              a resizable window instead of the full desktop;
//                           its close button stops the run in order
//     --state-dump FILE     the game's state at the stop request, as text
//     --live                (headless) after the script, more events come on
//                           standard input, with "look MS DUMP [PNG]" lines:
//                           at MS the game's state is written to DUMP (and
//                           the screen to PNG), "looked MS" is answered on
//                           standard output and the run waits for more
//                           lines; "stop" (or the end of input) ends it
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
    std::string frameLogPath;
    bool keepMediaLog = false; // the lines in memory without a file (tests)
    bool window = false;       // SDL: a resizable window, not the full desktop
    std::string stateDumpPath; // written by the game's stop handler
    bool live = false;         // --live: events and looks from standard input
    std::string commandLine;   // the game's switches
    int boardingMode = -1;     // --boarding-mode 0, 1 or 2; -1 not given
};

// Parses argv into options; returns 0 and sets error on a bad option.
int SysRun_ParseOptions(int argc, char** argv, SysRunOptions* out, std::string* error);
// Full run: parse, start the back-end, call entry, write the outputs.
// Returns the process exit code.
int SysRun_Main(int argc, char** argv, SysEntry entry);

// The game connects its quit here; the harness calls it at every peek from
// the stop time on (--until, SIGINT, SIGTERM, or the close button under
// --window). At the first of them, before the handler runs, held mouse
// buttons are released and the screenshot is taken, so the picture shows
// what was on the screen at that moment.
void SysRun_SetStopHandler(void (*handler)());
// The game connects its state dump here for the looks of a --live run.
void SysRun_SetLookHandler(int (*writeDump)(const char* hostPath));
// Called at every peek before the input is taken: a look of a --live run
// that is due is written and answered, and the next lines are read.
void SysRun_LiveLook(u64 now);
// The folder that a --root folder must hold (matched ignoring case; null:
// none); a root without it, or one that is no folder, is refused with one
// line on standard error and exit code 2 before anything starts.
void SysRun_SetRootMustHold(const char* folder);
// Asks for the ordered stop from now on, as a signal does.
void SysRun_RequestStop();
// 1 from the stop time on (a video's wait ends on it too).
int SysRun_StopDue(u64 now);
// The one line on standard error for an output that could not be written.
void SysRun_WarnOutput(const char* what, const char* hostPath);
// One line on standard error: the program's prefix, then the text.
void SysRun_Warn(const char* text);
// A whole host file from bytes; 1 or 0.
int SysRun_WriteHostFile(const char* hostPath, const std::string& bytes);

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
