// The old-style file calls the sound banks read through.
#pragma once

#include "platform/systypes.h"

enum : i32 { HFILE_READ = 0 };

i32 HFile_Open(const char* name, i32 mode);   // -1 on failure
void HFile_Close(i32 handle);
u32 HFile_Read(i32 handle, void* buffer, u32 count);   // bytes read
i64 HFile_Seek(i32 handle, i64 offset, i32 origin);     // new position, -1 on failure
