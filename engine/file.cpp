/*
 * Reads files into blocks from OurMem_Alloc, either whole through the C stream functions or in
 * part through the platform's file handles, and loads TGA pictures through Tga_Load. File_ReadAll
 * and File_ReadPart record the file's size in LastFileSize. They report open and read failures
 * with the path as detail and leave allocation failures to the allocator's own report. The caller
 * owns each returned block and frees it with OurMem_Free.
 */
#include "engine/file.h"

#include <cstdio>

#include "engine/err.h"
#include "engine/ourmem.h"
#include "engine/tga.h"
#include "platform/sysfile.h"
#include "platform/syswin.h"

u32 LastFileSize = 0;

int File_Exists(const char* path)
{
    // Only tests that the file opens for reading; it is closed again at once.
    FILE* file = SysFile_Open(path, "r");
    if (!file)
        return 0;
    std::fclose(file);
    return 1;
}

i64 File_SizeOfOpen(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(file);
    // A failed ftell gives -1, and so does failing to seek back, so a size is returned only with
    // the file at its start.
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return size;
}

u8* File_ReadOpen(FILE* file, i64* size, int* noMemory)
{
    *noMemory = 0;
    *size = File_SizeOfOpen(file);
    if (*size < 0 || *size > FILE_READ_LIMIT) {
        *size = -1;
        return nullptr;
    }
    // The limit keeps length + 1 within u32: at most 0x7FFFFFFF + 1 = 0x80000000.
    u32 length = static_cast<u32>(*size);
    u8* block = static_cast<u8*>(OurMem_Alloc(length + 1, ERR_MEM_ALLOC));
    if (!block) {
        *noMemory = 1;
        return nullptr;
    }
    // A short read frees the block and leaves *noMemory at 0, so callers report it as a read
    // failure.
    if (std::fread(block, 1, length, file) != length) {
        OurMem_Free(&block, ERR_MEM_FREE);
        return nullptr;
    }
    return block;
}

u8* File_ReadAll(const char* path)
{
    FILE* file = SysFile_Open(path, "rb");
    if (!file) {
        Err_ReportDetail(ERR_FILE_OPEN, path, ERR_HERE);
        return nullptr;
    }
    i64 size = -1;
    int noMemory = 0;
    u8* block = File_ReadOpen(file, &size, &noMemory);
    std::fclose(file);
    // A file that cannot be sized leaves LastFileSize at its previous value.
    if (size >= 0)
        LastFileSize = static_cast<u32>(size);
    // When noMemory is set the allocator has already reported, so no second report is made.
    if (!block && !noMemory)
        Err_ReportDetail(ERR_FILE_READ, path, ERR_HERE);
    return block;
}

// The bare box of the system's last error that a failed part read shows
// before its report (shown even when reports are silenced).
static void ShowLastErrorBox()
{
    u32 error = SysFile_LastError();
    char text[48];
    std::snprintf(text, sizeof text, "%u, %x", error, error);
    SysWin_MessageBox(0, text, nullptr, SYS_MB_OK);
}

u8* File_ReadPart(const char* path, u32 offset, u32 size)
{
    SysFileHandle file = SysFile_CreateHandle(path, SYS_FILE_READ, SYS_FILE_OPEN_EXISTING);
    if (file < 0) {
        ShowLastErrorBox();
        Err_ReportDetail(ERR_FILE_OPEN, path, ERR_HERE);
        return nullptr;
    }
    i64 whole = SysFile_SizeOfHandle(file);
    // An empty file, or one whose size is unknown, records 0.
    LastFileSize = whole > 0 ? static_cast<u32>(whole) : 0;
    u8* block = static_cast<u8*>(OurMem_Alloc(size, ERR_MEM_ALLOC));
    if (!block) {
        SysFile_CloseHandle(file);
        return nullptr;
    }
    u32 done = 0;
    bool ok = SysFile_SeekHandle(file, offset, SYS_SEEK_SET) >= 0 &&
              SysFile_ReadHandle(file, block, size, &done);
    // The box reads the system's last error before the handle is closed, so it shows the failed
    // seek or read.
    if (!ok)
        ShowLastErrorBox();
    SysFile_CloseHandle(file);
    if (!ok) {
        OurMem_Free(&block, ERR_MEM_FREE);
        Err_ReportDetail(ERR_FILE_READ, path, ERR_HERE);
        return nullptr;
    }
    return block;
}

u16* File_LoadPictureWithDepth(const char* path, i32* width, i32* height, i32* depth)
{
    TgaImage image;
    int result = Tga_Load(path, &image);
    // The three sizes are copied whether or not the load succeeded, and the pixel block passes to
    // the caller whatever its depth.
    if (width)
        *width = static_cast<i32>(image.width);
    if (height)
        *height = static_cast<i32>(image.height);
    if (depth)
        *depth = static_cast<i32>(image.depth);
    if (result != TGA_OK)
        return nullptr;
    return reinterpret_cast<u16*>(image.pixels);
}

u16* File_LoadPicture(const char* path, i32* width, i32* height)
{
    return File_LoadPictureWithDepth(path, width, height, nullptr);
}
