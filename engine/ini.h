// The program's own reader of its INI-format data files. A file is read
// whole when it is opened and searched afresh for every key: no index is
// built, so lookups may come in any order and each scans from the start.
#pragma once

#include "platform/systypes.h"

struct IniHandle {
    char* data;      // the whole file content, or null when it could not be read
    i32 size;        // bytes of the content
    char name[65];   // the path given to Ini_Open, cut to 64 characters
};

// The game-play tuning file of the current difficulty.
extern IniHandle GameplayIni;

// A file whose first byte has its high bit set is stored scrambled: every
// byte is restored by adding this constant (modulo 256). Writers of the
// scrambled form subtract it: every byte below 0x7F less it has the high bit
// set, so a scrambled text file announces itself by its first byte.
inline constexpr u8 INI_RESTORE_ADDEND = 0x7F;

// Longest line, section name and value the reader handles (without NUL).
enum : i32 { INI_LINE_MAX = 254, INI_BUFFER_SIZE = INI_LINE_MAX + 1 };

// A missing or unreadable file leaves data null and size 0, silently: every
// lookup then gives its default, and only the close reports.
void Ini_Open(const char* path, IniHandle* handle);
// Frees the content; a handle holding none is reported by the allocator.
void Ini_Close(IniHandle* handle);

// The value, or the default when the section or key is absent, cut to
// maximum bytes including the NUL. A null section gives the default without
// a look at the file; a null out or a maximum of 0 writes nothing.
void Ini_GetString(const char* section, const char* key, const char* fallback, char* out,
                   i32 maximum, const IniHandle* handle);
// Decimal conversion of the value (leading blanks and a sign accepted, it
// stops at the first other character, 0 when no digit), or the default.
i32 Ini_GetInt(const char* section, const char* key, i32 fallback, const IniHandle* handle);
double Ini_GetFloat(const char* section, const char* key, float fallback,
                    const IniHandle* handle);

// The scanning steps behind the lookups.
void Ini_LoadFile(const char* path, char** data, i32* size);
// Offset of the first entry line of the section, or -1.
i32 Ini_FindSection(const char* section, const char* data, i32 size);
// 0 and the value in out (cut to maximum bytes with the NUL) when the key is
// found before the section ends, else -1.
i32 Ini_GetValue(const char* key, const char* data, i32 size, i32 offset, i32 maximum,
                 char* out);
// Reads the line at *offset and moves past it; keyOut and valueOut (each
// INI_BUFFER_SIZE bytes) receive the entry when the line holds one. Returns
// 0 at the end of the section or of the data, else 1.
i32 Ini_ParseLine(char* keyOut, char* valueOut, const char* data, i32 size, i32* offset);
