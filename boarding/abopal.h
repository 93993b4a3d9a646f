// The battle's palette cache: palette files of "Abordage\Palette\" read
// once a battle and shared by name, with brightened copies made on demand.
#pragma once

#include "platform/systypes.h"

enum : i32 { ABO_PAL_ENTRIES = 40, ABO_PAL_NAME = 16, ABO_PAL_BYTES = 512 };

void AboPal_Init();
// The file's palettes (256 colours of 5-5-5 each, one after the other), or
// null when it is absent, refused or shorter than one palette. With the
// cache full, the last entry's.
const u16* AboPal_Get(const char* name);
// The file's size in bytes (0 when not cached or unusable).
u32 AboPal_Size(const char* name);
const u16* AboPal_GetBright(const char* name);
void AboPal_FreeAll();
