// Files for the game: its backslash, any-case paths mapped onto the host,
// handle access with the old system's last-error numbers, and searches.
#include "platform/sysfile.h"
#include "platform/systext.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysrun.h"

namespace {

struct FindRecord {
    bool used = false;
    std::vector<SysFindData> entries;
    size_t next = 0;
};

enum : size_t { MAX_OPEN_FILES = 64, MAX_OPEN_FINDS = 16, HOST_PATH_SIZE = 4096 };

}  // namespace

// Handle n lives in slot n - 1, so 0 and negative handles are never valid. Descriptor 0 is real,
// so free slots hold -1 and the table is prepared before any use.
static int OpenFiles[MAX_OPEN_FILES];   // host descriptors, -1 when free
static bool OpenFilesReady = false;
static FindRecord Finds[MAX_OPEN_FINDS];
static u32 LastError = SYS_ERROR_SUCCESS;
static i64 FakedFreeSpace = -1;   // tests: -1 asks the volume

static void PrepareFileTable()
{
    if (OpenFilesReady)
        return;
    for (int& fd : OpenFiles)
        fd = -1;
    OpenFilesReady = true;
}

void SysFile_ResetState()
{
    PrepareFileTable();
    // Closes every descriptor still open and drops all searches, so every handle from before the
    // reset becomes invalid.
    for (int& fd : OpenFiles) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    for (FindRecord& find : Finds)
        find = FindRecord();
    LastError = SYS_ERROR_SUCCESS;
    FakedFreeSpace = -1;
}

u32 SysFile_LastError()
{
    return LastError;
}

void SysFile_SetLastError(u32 code)
{
    LastError = code;
}

// ---- Path mapping ----

static char LowerAscii(char c)
{
    // ASCII letters only; every other byte, UTF-8 included, must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

static bool NameExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The entry of dir whose name matches name ignoring case; the smallest in
// byte order when several do, so runs are reproducible.
static bool FindEntryIgnoringCase(const std::string& dir, const std::string& name,
                                  std::string* found)
{
    // An empty dir means the current directory. If both README.TXT and ReadMe.txt match
    // readme.txt, README.TXT is returned as the smaller in byte order.
    DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
    if (!stream)
        return false;
    bool any = false;
    while (struct dirent* entry = readdir(stream)) {
        if (!SysText_SameIgnoringCase(entry->d_name, name.c_str()))
            continue;
        if (!any || std::strcmp(entry->d_name, found->c_str()) < 0)
            *found = entry->d_name;
        any = true;
    }
    closedir(stream);
    return any;
}

static std::string MapToHost(const char* path)
{
    std::string input(path);
    // Data\Maps\Town.MAP, where the host has data/maps/town.map, becomes data/maps/town.map. If no
    // maps folder exists, the result is data/Maps/Town.MAP, kept as given from the miss on.
    std::replace(input.begin(), input.end(), '\\', '/');
    std::string result = !input.empty() && input[0] == '/' ? "/" : "";
    bool parentExists = true;
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('/', start);
        if (end == std::string::npos)
            end = input.size();
        std::string part = input.substr(start, end - start);
        start = end + 1;
        // Empty parts from doubled or trailing slashes are skipped; a trailing slash is put back
        // after the loop.
        if (part.empty())
            continue;
        if (!result.empty() && result.back() != '/')
            result += '/';
        std::string candidate = result + part;
        bool special = part == "." || part == "..";
        // An exact match is used as it is, so the directory is scanned only when the case differs;
        // '.' and '..' are never looked up.
        if (parentExists && !special && !NameExists(candidate)) {
            std::string found;
            if (FindEntryIgnoringCase(result, part, &found))
                part = found;
            else
                parentExists = false;   // nothing below a miss can be found
        }
        result += part;
    }
    if (!input.empty() && input.back() == '/' && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

int SysFile_MapPath(const char* path, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    out[0] = 0;
    if (!path)
        return 0;
    std::string host = MapToHost(path);
    // When out is too small the result is 0, with out left as an empty string.
    if (host.size() + 1 > outSize)
        return 0;
    std::memcpy(out, host.c_str(), host.size() + 1);
    return 1;
}

// ---- Errors ----

static bool ParentExists(const char* hostPath)
{
    std::string path(hostPath);
    size_t slash = path.find_last_of('/');
    // A bare name lies in the current directory, which is taken to exist.
    if (slash == std::string::npos)
        return true;
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info;
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

static u32 ErrorFromErrno(int code, const char* hostPath)
{
    switch (code) {
    case ENOENT:
        // A missing file is told apart from a missing folder: a parent that is absent or not a
        // directory gives the path error.
        return hostPath && !ParentExists(hostPath) ? SYS_ERROR_PATH_NOT_FOUND
                                                   : SYS_ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG: return SYS_ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return SYS_ERROR_TOO_MANY_OPEN;
    case ENOSPC:
    case EDQUOT: return SYS_ERROR_DISK_FULL;
    case EBADF: return SYS_ERROR_INVALID_HANDLE;
    case EEXIST: return SYS_ERROR_FILE_EXISTS;
    // Every other errno, e.g. EACCES, EPERM or EISDIR, reads as access denied.
    default: return SYS_ERROR_ACCESS_DENIED;
    }
}

// ---- Whole files ----

FILE* SysFile_Open(const char* path, const char* mode)
{
    char host[HOST_PATH_SIZE];
    if (!mode || !SysFile_MapPath(path, host, sizeof host)) {
        LastError = SYS_ERROR_PATH_NOT_FOUND;
        return nullptr;
    }
    struct stat info;
    // Directories are refused before fopen, so a folder never opens as a stream.
    if (stat(host, &info) == 0 && S_ISDIR(info.st_mode)) {
        LastError = SYS_ERROR_ACCESS_DENIED;   // a folder is not a file
        return nullptr;
    }
    FILE* file = std::fopen(host, mode);
    if (!file)
        LastError = ErrorFromErrno(errno, host);
    return file;
}

int SysFile_ReadHostFile(const char* hostPath, std::vector<u8>* out)
{
    // If the open fails, out is untouched. A read error returns 0 and leaves what was read so far
    // in out.
    FILE* file = std::fopen(hostPath, "rb");
    if (!file)
        return 0;
    out->clear();
    u8 chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out->insert(out->end(), chunk, chunk + got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok ? 1 : 0;
}

// ---- Handles ----

static int DescriptorOf(SysFileHandle file)
{
    PrepareFileTable();
    // Handle 0, handle 65 and a closed handle all set the invalid-handle error.
    if (file < 1 || static_cast<size_t>(file) > MAX_OPEN_FILES || OpenFiles[file - 1] < 0) {
        LastError = SYS_ERROR_INVALID_HANDLE;
        return -1;
    }
    return OpenFiles[file - 1];
}

static int OpenFlags(u32 access, u32 disposition)
{
    int flags = (access & SYS_FILE_WRITE) ? ((access & SYS_FILE_READ) ? O_RDWR : O_WRONLY)
                                          : O_RDONLY;
    // Any other disposition adds no flags, so the file must already exist.
    if (disposition == SYS_FILE_CREATE_ALWAYS)
        flags |= O_CREAT | O_TRUNC;
    else if (disposition == SYS_FILE_CREATE_NEW)
        flags |= O_CREAT | O_EXCL;
    else if (disposition == SYS_FILE_OPEN_ALWAYS)
        flags |= O_CREAT;
    // O_CLOEXEC keeps these descriptors from programs started with exec.
    return flags | O_CLOEXEC;
}

SysFileHandle SysFile_CreateHandle(const char* path, u32 access, u32 disposition)
{
    PrepareFileTable();
    char host[HOST_PATH_SIZE];
    if (!SysFile_MapPath(path, host, sizeof host)) {
        LastError = SYS_ERROR_PATH_NOT_FOUND;
        return -1;
    }
    size_t slot = 0;
    // The free slot is found before opening, so a full table never leaves a descriptor open.
    while (slot < MAX_OPEN_FILES && OpenFiles[slot] >= 0)
        ++slot;
    if (slot == MAX_OPEN_FILES) {
        LastError = SYS_ERROR_TOO_MANY_OPEN;
        return -1;
    }
    // 0644 applies only when the file is created, and the process umask still narrows it.
    int fd = open(host, OpenFlags(access, disposition), 0644);
    if (fd < 0) {
        LastError = ErrorFromErrno(errno, host);
        return -1;
    }
    struct stat info;
    // Opening a directory read-only succeeds, so a directory is caught here and its descriptor
    // closed.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        LastError = SYS_ERROR_ACCESS_DENIED;
        return -1;
    }
    OpenFiles[slot] = fd;
    LastError = SYS_ERROR_SUCCESS;
    return static_cast<SysFileHandle>(slot + 1);
}

// Reading at the end succeeds with fewer bytes done, as the old call did.
int SysFile_ReadHandle(SysFileHandle file, void* buffer, u32 size, u32* done)
{
    if (done)
        *done = 0;
    int fd = DescriptorOf(file);
    if (fd < 0 || (!buffer && size > 0))
        return 0;
    u32 total = 0;
    // Short reads loop until size bytes or the end, and EINTR retries. Asking for 100 bytes with
    // 40 left returns 1 with done = 40.
    while (total < size) {
        ssize_t got = read(fd, static_cast<u8*>(buffer) + total, size - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            LastError = ErrorFromErrno(errno, nullptr);
            return 0;
        }
        if (got == 0)
            break;
        total += static_cast<u32>(got);
    }
    if (done)
        *done = total;
    return 1;
}

int SysFile_WriteHandle(SysFileHandle file, const void* buffer, u32 size, u32* done)
{
    if (done)
        *done = 0;
    int fd = DescriptorOf(file);
    if (fd < 0 || (!buffer && size > 0))
        return 0;
    u32 total = 0;
    while (total < size) {
        ssize_t put = write(fd, static_cast<const u8*>(buffer) + total, size - total);
        if (put < 0 && errno == EINTR)
            continue;
        // A write that moves 0 bytes counts as a full disk. done still reports the bytes written
        // before the failure.
        if (put <= 0) {
            LastError = put < 0 ? ErrorFromErrno(errno, nullptr) : SYS_ERROR_DISK_FULL;
            if (done)
                *done = total;
            return 0;
        }
        total += static_cast<u32>(put);
    }
    if (done)
        *done = total;
    return 1;
}

i64 SysFile_SeekHandle(SysFileHandle file, i64 offset, u32 whence)
{
    int fd = DescriptorOf(file);
    if (fd < 0)
        return -1;
    // whence indexes this table directly; values past SYS_SEEK_END are refused below.
    static const int Whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (whence > SYS_SEEK_END) {
        LastError = SYS_ERROR_ACCESS_DENIED;
        return -1;
    }
    off_t position = lseek(fd, static_cast<off_t>(offset), Whence[whence]);
    if (position < 0) {
        LastError = ErrorFromErrno(errno, nullptr);
        return -1;
    }
    return position;
}

i64 SysFile_SizeOfHandle(SysFileHandle file)
{
    int fd = DescriptorOf(file);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0)
        return -1;
    return info.st_size;
}

int SysFile_CloseHandle(SysFileHandle file)
{
    int fd = DescriptorOf(file);
    if (fd < 0)
        return 0;
    // The slot is freed before close, so the handle is gone even when close reports an error.
    OpenFiles[file - 1] = -1;
    return close(fd) == 0 ? 1 : 0;
}

// ---- Search ----

static bool MatchesPattern(const char* name, const char* pattern)
{
    // Iterative match with backtracking to the last "*".
    const char* star = nullptr;
    // '*c' against 'acbc' first matches c at the second letter. It is then left with 'bc' and no
    // pattern, so it retries one letter later each time until the last c matches.
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && LowerAscii(*pattern) == LowerAscii(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end match nothing, so 'abc*' matches 'abc'.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

static std::vector<SysFindData> ListMatches(const std::string& hostDir, const std::string& pattern)
{
    std::vector<SysFindData> found;
    DIR* stream = opendir(hostDir.empty() ? "." : hostDir.c_str());
    if (!stream)
        return found;
    // "*.*" meant every name, with or without a dot.
    std::string wanted = pattern == "*.*" ? "*" : pattern;
    while (struct dirent* entry = readdir(stream)) {
        size_t length = std::strlen(entry->d_name);
        // Names too long for SysFindData::name with its terminator are skipped, not cut.
        if (length >= sizeof(SysFindData::name) || !MatchesPattern(entry->d_name, wanted.c_str()))
            continue;
        std::string full = (hostDir.empty() ? std::string(".") : hostDir) + "/" + entry->d_name;
        struct stat info;
        // stat follows links, so a link to a file is listed; folders and other non-regular entries
        // are not.
        if (stat(full.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        SysFindData data = {};
        std::memcpy(data.name, entry->d_name, length + 1);
        data.size = static_cast<u64>(info.st_size);
        data.writeTime = static_cast<i64>(info.st_mtime);
        found.push_back(data);
    }
    closedir(stream);
    // Sorted by bytes, so the result does not depend on the order the directory returns.
    std::sort(found.begin(), found.end(), [](const SysFindData& a, const SysFindData& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    return found;
}

SysFindHandle SysFile_FindFirst(const char* pattern, SysFindData* out)
{
    if (!pattern || !out) {
        LastError = SYS_ERROR_FILE_NOT_FOUND;
        return -1;
    }
    std::string text(pattern);
    std::replace(text.begin(), text.end(), '\\', '/');
    size_t slash = text.find_last_of('/');
    // The directory keeps its trailing slash: Save\*.sav splits into Save/ and *.sav. A pattern
    // with no slash searches the current directory without mapping.
    std::string dir = slash == std::string::npos ? "" : text.substr(0, slash + 1);
    std::string namePattern = slash == std::string::npos ? text : text.substr(slash + 1);
    char hostDir[HOST_PATH_SIZE] = "";
    if (!dir.empty() && !SysFile_MapPath(dir.c_str(), hostDir, sizeof hostDir)) {
        LastError = SYS_ERROR_PATH_NOT_FOUND;
        return -1;
    }
    size_t slot = 0;
    while (slot < MAX_OPEN_FINDS && Finds[slot].used)
        ++slot;
    // The listing runs even when every slot is taken, so an empty result reports file-not-found
    // ahead of too-many-open.
    std::vector<SysFindData> entries = ListMatches(hostDir, namePattern);
    if (entries.empty() || slot == MAX_OPEN_FINDS) {
        LastError = entries.empty() ? SYS_ERROR_FILE_NOT_FOUND : SYS_ERROR_TOO_MANY_OPEN;
        return -1;
    }
    Finds[slot].used = true;
    Finds[slot].entries = std::move(entries);
    // Entry 0 is handed out now, so FindNext starts at 1.
    Finds[slot].next = 1;
    *out = Finds[slot].entries[0];
    LastError = SYS_ERROR_SUCCESS;
    return static_cast<SysFindHandle>(slot + 1);
}

static FindRecord* FindOf(SysFindHandle find)
{
    if (find < 1 || static_cast<size_t>(find) > MAX_OPEN_FINDS || !Finds[find - 1].used)
        return nullptr;
    return &Finds[find - 1];
}

int SysFile_FindNext(SysFindHandle find, SysFindData* out)
{
    FindRecord* record = FindOf(find);
    if (!record || !out) {
        LastError = SYS_ERROR_INVALID_HANDLE;
        return 0;
    }
    // Past the last entry the record stays in use until SysFile_FindClose frees it.
    if (record->next >= record->entries.size()) {
        LastError = SYS_ERROR_NO_MORE_FILES;
        return 0;
    }
    *out = record->entries[record->next++];
    return 1;
}

void SysFile_FindClose(SysFindHandle find)
{
    if (FindRecord* record = FindOf(find))
        *record = FindRecord();
}

// ---- Volumes and the program's paths ----

int SysFile_Delete(const char* path)
{
    char host[HOST_PATH_SIZE];
    if (!SysFile_MapPath(path, host, sizeof host)) {
        LastError = SYS_ERROR_PATH_NOT_FOUND;
        return 0;
    }
    if (unlink(host) != 0) {
        LastError = ErrorFromErrno(errno, host);
        return 0;
    }
    return 1;
}

int SysFile_Rename(const char* from, const char* to)
{
    char hostFrom[HOST_PATH_SIZE], hostTo[HOST_PATH_SIZE];
    if (!SysFile_MapPath(from, hostFrom, sizeof hostFrom) ||
        !SysFile_MapPath(to, hostTo, sizeof hostTo)) {
        LastError = SYS_ERROR_PATH_NOT_FOUND;
        return 0;
    }
    if (rename(hostFrom, hostTo) != 0) {
        // The source path decides between the missing-file and missing-path errors.
        LastError = ErrorFromErrno(errno, hostFrom);
        return 0;
    }
    return 1;
}

int SysFile_MakeDir(const char* path)
{
    char host[HOST_PATH_SIZE];
    if (!SysFile_MapPath(path, host, sizeof host)) {
        LastError = SYS_ERROR_PATH_NOT_FOUND;
        return 0;
    }
    struct stat info;
    // An existing folder counts as made. An existing file returns 0 and leaves the last error as
    // it was.
    if (stat(host, &info) == 0)
        return S_ISDIR(info.st_mode) ? 1 : 0;
    if (mkdir(host, 0755) != 0) {
        LastError = ErrorFromErrno(errno, host);
        return 0;
    }
    return 1;
}

void SysFile_FakeFreeSpace(i64 bytes) { FakedFreeSpace = bytes; }

// "E:\", "e:" and "C:/..." name drives of the old system, none of which
// exist here.
static bool IsDriveLetterPath(const char* path)
{
    char c = LowerAscii(path[0]);
    return c >= 'a' && c <= 'z' && path[1] == ':';
}

u64 SysFile_FreeSpace(const char* path)
{
    // A faked value of 0 or more wins over everything, drive-letter paths included.
    if (FakedFreeSpace >= 0)
        return static_cast<u64>(FakedFreeSpace);
    if (path && IsDriveLetterPath(path))
        return 0;
    char host[HOST_PATH_SIZE];
    if (!SysFile_MapPath(path && *path ? path : ".", host, sizeof host))
        return 0;
    // A path that does not exist yet is on the volume of its nearest
    // existing parent.
    std::string probe(host);
    for (;;) {
        struct statvfs info;
        if (statvfs(probe.empty() ? "." : probe.c_str(), &info) == 0)
            return static_cast<u64>(info.f_bavail) * info.f_frsize;
        if (probe.empty() || probe == "/")
            return 0;
        size_t slash = probe.find_last_of('/');
        // For saves/new/a.sav, not yet created, the probes go saves/new/a.sav, saves/new, saves,
        // then an empty path that asks '.'. An absolute path stops at '/'.
        probe = slash == std::string::npos ? "" : slash == 0 ? "/" : probe.substr(0, slash);
    }
}

SysDriveType SysFile_DriveType(const char* root)
{
    // A null root is treated as a fixed drive.
    if (!root)
        return SYS_DRIVE_FIXED;
    if (IsDriveLetterPath(root))
        return SYS_DRIVE_NO_ROOT;
    char host[HOST_PATH_SIZE];
    struct stat info;
    if (!SysFile_MapPath(root, host, sizeof host) || stat(host, &info) != 0 ||
        !S_ISDIR(info.st_mode))
        return SYS_DRIVE_NO_ROOT;
    return SYS_DRIVE_FIXED;
}

static int CopyOut(const std::string& text, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return 0;
    out[0] = 0;
    // Empty text also gives 0, so 0 always means nothing usable, with out emptied.
    if (text.empty() || text.size() + 1 > outSize)
        return 0;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

static std::string ExecutableDir()
{
    char link[HOST_PATH_SIZE];
    // readlink does not terminate the text, so the returned length is used instead.
    ssize_t length = readlink("/proc/self/exe", link, sizeof link - 1);
    if (length <= 0)
        return std::string();
    std::string path(link, static_cast<size_t>(length));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

int SysFile_ExecutableDir(char* out, size_t outSize)
{
    return CopyOut(ExecutableDir(), out, outSize);
}

int SysFile_ModulePath(char* out, size_t outSize)
{
    // The run's root option comes first, then the executable's directory; the program's file name
    // is appended to either.
    std::string dir = SysRun_Options().root;
    if (dir.empty())
        dir = ExecutableDir();
    if (dir.empty())
        return CopyOut(std::string(), out, outSize);
    return CopyOut(dir + "/zizezedo", out, outSize);
}

int SysFile_CurrentDir(char* out, size_t outSize)
{
    char buffer[HOST_PATH_SIZE];
    // getcwd fails when the path does not fit the buffer; the result is then 0 with out emptied.
    if (!getcwd(buffer, sizeof buffer))
        return CopyOut(std::string(), out, outSize);
    return CopyOut(buffer, out, outSize);
}
