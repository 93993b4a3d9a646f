#include "engine/path.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/err.h"
#include "engine/file.h"
#include "engine/lang.h"
#include "engine/ourmem.h"
#include "platform/sysfile.h"

DataDirSet DataDirs = {};
char PathBuffer[PATH_BUFFER_SIZE] = {};
i32 InstallPathTooLong = 0;

int Path_DirectoryOf(const char* modulePath, char* out, u32 outSize)
{
    const char* cut = std::strrchr(modulePath, '\\');
    if (!cut)
        cut = std::strrchr(modulePath, '/');
    if (!cut)
        return 0;
    size_t length = static_cast<size_t>(cut - modulePath) + 1;
    if (length >= outSize)
        return 0;
    std::memcpy(out, modulePath, length);
    out[length] = 0;
    return 1;
}

// Formats into a fixed buffer; a result that does not fit leaves the buffer
// empty and is reported with the name concerned, so no caller ever opens a
// cut path.
static int FormatPath(char* out, u32 outSize, const char* name, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(out, outSize, format, args);
    va_end(args);
    if (length >= 0 && static_cast<u32>(length) < outSize)
        return 1;
    out[0] = 0;
    Err_ReportDetail(ERR_FILE_BAD_PATH, name, ERR_HERE);
    return 0;
}

// A directory that was never built gives no path at all rather than one
// relative to wherever the program was started.
static bool DirKnown(const char* dir, const char* name)
{
    if (dir && *dir)
        return true;
    PathBuffer[0] = 0;
    Err_ReportDetail(ERR_FILE_BAD_PATH, name, ERR_HERE);
    return false;
}

// An install path too long for the game's paths: said once, here. Every
// path built from it is empty from now on, and the reports that would
// follow (one per file the game looks for) are not shown.
static void ReportTooLong(const char* directory)
{
    Err_ReportDetail(ERR_FILE_BAD_PATH, directory, ERR_HERE);
    InstallPathTooLong = 1;
}

int Path_Init()
{
    char** blocks[] = {&DataDirs.program, &DataDirs.data, &DataDirs.savings,
                       &DataDirs.book, &DataDirs.sound, &DataDirs.root};
    for (char** block : blocks)
        *block = static_cast<char*>(OurMem_Alloc(DATA_DIR_SIZE, ERR_MEM_ALLOC));
    for (char** block : blocks)
        if (!*block)
            return 0;
    InstallPathTooLong = 0;
    char modulePath[1024];
    if (!SysFile_ModulePath(modulePath, sizeof modulePath) ||
        !Path_DirectoryOf(modulePath, DataDirs.program, DATA_DIR_SIZE)) {
        DataDirs.program[0] = 0;
        ReportTooLong(modulePath);
        return 0;
    }
    const char* program = DataDirs.program;
    if (std::strlen(program) + PATH_NAME_ROOM > PATH_BUFFER_SIZE)
        ReportTooLong(program);   // the paths that still fit are built all the same
    int ok = FormatPath(DataDirs.data, DATA_DIR_SIZE, "DATA", "%sDATA\\", program);
    ok &= FormatPath(DataDirs.savings, DATA_DIR_SIZE, "SAVINGS", "%sSAVINGS\\", program);
    ok &= FormatPath(DataDirs.book, DATA_DIR_SIZE, "BOOK", "%sBOOK\\", program);
    ok &= FormatPath(DataDirs.sound, DATA_DIR_SIZE, "SOUND", "%sSOUND\\", program);
    std::strcpy(DataDirs.root, program);
    return ok;
}

void Path_Free()
{
    char** blocks[] = {&DataDirs.program, &DataDirs.data, &DataDirs.savings,
                       &DataDirs.book, &DataDirs.sound, &DataDirs.root};
    for (char** block : blocks)
        if (*block)
            OurMem_Free(block, ERR_MEM_FREE);
}

static const char* BuildPath(const char* dir, const char* name)
{
    if (DirKnown(dir, name))
        FormatPath(PathBuffer, PATH_BUFFER_SIZE, name, "%s%s", dir, name);
    return PathBuffer;
}

const char* Path_InExeDir(const char* name) { return BuildPath(DataDirs.program, name); }
const char* Path_InData(const char* name) { return BuildPath(DataDirs.data, name); }
const char* Path_InRootDir(const char* name) { return BuildPath(DataDirs.root, name); }
const char* Path_InBook(const char* name) { return BuildPath(DataDirs.book, name); }
const char* Path_InSound(const char* name) { return BuildPath(DataDirs.sound, name); }

const char* Path_InSoundLocalised(const char* name)
{
    if (DirKnown(DataDirs.sound, name))
        FormatPath(PathBuffer, PATH_BUFFER_SIZE, name, "%s%s\\%s", DataDirs.sound, LanguageCode,
                   name);
    return PathBuffer;
}

const char* Path_InDataLocalised(const char* relativePath)
{
    const char* cut = std::strrchr(relativePath, '\\');
    int dirLength = cut ? static_cast<int>(cut - relativePath) + 1 : 0;
    const char* fileName = relativePath + dirLength;
    if (DirKnown(DataDirs.data, relativePath))
        FormatPath(PathBuffer, PATH_BUFFER_SIZE, relativePath, "%s%.*s%s\\%s", DataDirs.data,
                   dirLength, relativePath, LanguageCode, fileName);
    return PathBuffer;
}

int Path_ProbeDiscDrive(const char* root)
{
    if (SysFile_DriveType(root) != SYS_DRIVE_CDROM)
        return 0;
    char probe[PATH_BUFFER_SIZE];
    if (!FormatPath(probe, sizeof probe, root, "%sQUARLEND.ICO", root))
        return 0;
    return File_Exists(probe);
}

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A ".." part anywhere, between separators or at either end.
static bool HasParentPart(const char* name)
{
    for (const char* at = name; *at; ++at) {
        bool starts = at == name || IsSeparator(at[-1]);
        if (starts && at[0] == '.' && at[1] == '.' && (at[2] == 0 || IsSeparator(at[2])))
            return true;
    }
    return false;
}

int Path_CheckDataName(const char* name)
{
    if (!name)
        return 0;
    if (!IsSeparator(name[0]) && !std::strchr(name, ':') && !HasParentPart(name))
        return 1;
    Err_ReportDetail(ERR_DATA_NAME, name, ERR_HERE);
    return 0;
}
