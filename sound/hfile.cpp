/*
 * Maps the handle calls of the sound banks onto the platform's file handles; close, read and seek
 * treat a negative handle as no file.
 */
#include "sound/hfile.h"

#include "platform/sysfile.h"

// The mode is ignored: files open read-only and must exist.
i32 HFile_Open(const char* name, i32)
{
    return SysFile_CreateHandle(name, SYS_FILE_READ, SYS_FILE_OPEN_EXISTING);
}

void HFile_Close(i32 handle)
{
    if (handle >= 0)
        SysFile_CloseHandle(handle);
}

u32 HFile_Read(i32 handle, void* buffer, u32 count)
{
    u32 done = 0;
    // A failed read returns 0 whatever count the platform gave back.
    if (handle < 0 || !buffer || !SysFile_ReadHandle(handle, buffer, count, &done))
        return 0;
    return done;
}

i64 HFile_Seek(i32 handle, i64 offset, i32 origin)
{
    if (handle < 0)
        return -1;
    return SysFile_SeekHandle(handle, offset, static_cast<u32>(origin));
}
