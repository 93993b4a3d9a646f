// Settings files through profile strings, with the old system's semantics:
// sections and keys case-insensitive, surrounding quotes stripped, a missing
// file gives the defaults, a write creates the file.
#pragma once

#include "platform/systypes.h"

// Copies the value (or the default) into out, cut to outSize - 1 characters;
// returns the number of characters copied. A null key lists the section's
// key names in file order, each ended by a NUL, the list by a second NUL;
// a null section lists the section names the same way.
u32 SysProfile_GetString(const char* section, const char* key, const char* fallback,
                         char* out, u32 outSize, const char* file);
// The leading decimal number of the value (sign allowed), else the default.
i32 SysProfile_GetInt(const char* section, const char* key, i32 fallback, const char* file);
// Writes or replaces a value; a null value deletes the key, a null key the
// section. Returns 1 or 0.
int SysProfile_WriteString(const char* section, const char* key, const char* value,
                           const char* file);
