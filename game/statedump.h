// The state dump (--state-dump FILE): a text picture of the game at the
// moment a run is asked to stop, for the end-to-end runs to read.
//
// One record a line, LF-ended; the first field names the kind of line, the
// others follow, each after one TAB; integers in decimal. A text field is
// last on its line and converted as the box log converts text. Kinds come
// in a fixed order (the table in statedump.cpp); a reader skips the kinds
// it does not know, so new kinds are added without breaking the old ones.
#pragma once

#include <string>

#include "platform/systypes.h"

// One line of the dump, built field by field.
struct DumpLine {
    std::string* out;
};

DumpLine Dump_Begin(std::string* out, const char* kind);
void Dump_Int(DumpLine line, i64 value);
// The last field: at most size bytes of text (no terminator needed), then
// the end of the line. The TAB before it is written even for no text.
void Dump_Text(DumpLine line, const char* text, size_t size);
void Dump_End(DumpLine line);

// A kind of line: its writer appends all its lines (none is fine).
typedef void (*DumpWriter)(std::string* out);

// The line writers of each kind (exposed for the tests).
void StateDump_WriteFrame(std::string* out);
void StateDump_WriteBoats(std::string* out);
void StateDump_WriteTowns(std::string* out);
void StateDump_WriteEngagements(std::string* out);
// While the battle runs: battle, side, fighter and jump lines.
void StateDump_WriteBattle(std::string* out);
void StateDump_WriteItems(std::string* out);
void StateDump_WriteCharacters(std::string* out);
void StateDump_WriteArmadas(std::string* out);
void StateDump_WriteView(std::string* out);
void StateDump_WriteMission(std::string* out);
void StateDump_WriteWind(std::string* out);
void StateDump_WriteAmbient(std::string* out);
void StateDump_WriteOutcome(std::string* out);
void StateDump_WriteObjectives(std::string* out);

// 1 while a mission's world is loaded: the kinds of the mission are written.
i32 StateDump_MissionLoaded();
// Every kind's lines, in the table's order.
std::string StateDump_Compose();
// The dump into a host file: 1, or 0 after one line on standard error.
i32 StateDump_WriteFile(const char* hostPath);

// The dump --state-dump asks for, at the first call of a run only.
void StateDump_WriteOnce();
// A new run writes its dump again.
void StateDump_Reset();
