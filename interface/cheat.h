// The developer console: a modal window over the sea game where a developer
// types commands that change the game or switch on the debug overlay's texts.
#pragma once

#include "platform/systypes.h"

enum : i32 {
    CHEAT_COMMANDS = 28,
    CHEAT_TEXT_SIZE = 80,
    CHEAT_HISTORY_LINES = 30,
    CHEAT_PARAMS = 8,
    CHEAT_PARAM_SIZE = 31,
};
// Command statuses: the result printed after a command (-1 prints nothing).
enum : i32 { CHEAT_OK = 0, CHEAT_UNKNOWN = 1, CHEAT_MISSING_PARAM = 2, CHEAT_SILENT = -1 };
enum : i32 { CHEAT_GOLD = 1000000, CHEAT_EMPTY_LINE_COMMAND = 27 };

typedef void (*CheatHandler)();
struct CheatCommandTableRecord {
    char names[CHEAT_COMMANDS][CHEAT_TEXT_SIZE];
    CheatHandler handlers[CHEAT_COMMANDS];
};
extern CheatCommandTableRecord CheatCommandTable;

struct CheatConsoleRecord {
    char history[CHEAT_HISTORY_LINES][CHEAT_TEXT_SIZE + 1];
    char params[CHEAT_PARAMS][CHEAT_PARAM_SIZE + 1];
    i32 paramCount;
    i32 status;
    i32 exit;
    i32 buildCounter;    // numbers the boats "BB" builds
};
extern CheatConsoleRecord CheatConsole;

// The debug flags; they keep their values across missions.
struct CheatFlagsRecord {
    i32 scenaric, technic, board, frames;
    i32 ccd, cci, ccw;
    i32 gotoPointTime;   // kept for the GOTOPOINT timing; nothing reads it
};
extern CheatFlagsRecord CheatFlags;

// Sea-game entry: the handlers, an empty history, the console closed.
void Cheat_InitCommands();
// Developer keys; each checks its own switches and held keys.
void Cheat_ToggleFrameSkip();
void Cheat_OpenConsole();
void Cheat_RunConsole();
void Cheat_Execute(const char* line);
// Cuts line at its first '(' (line becomes the command name) and reads at
// most 8 parameters of at most 31 characters.
void Cheat_SplitParams(char* line);
// 1 with the parameter's value (a text that is no number reads 0), or 0 with
// status 2 when it is missing.
i32 Cheat_GetIntParam(i32 index, i32* value);
void Cheat_PrintLine(const char* text);
// The map point under the cursor the console's commands use.
void Cheat_CursorPoint(i32* x, i32* y);
