// FFmpeg's libraries opened at run time.
#include "platform/sysffmpeg.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

#define SYS_SONAME(name, major) "lib" name ".so." #major
// The outer macro expands the major-version macro before the inner one turns it into text. That
// way the soname carries the header's number, not the macro's name.
#define SYS_SONAME_OF(name, major) SYS_SONAME(name, major)

enum Library { AVUTIL, AVCODEC, AVFORMAT, SWRESAMPLE, SWSCALE, LIBRARY_COUNT };

// In the order they depend on each other.
const char* const SoNames[LIBRARY_COUNT] = {
    SYS_SONAME_OF("avutil", LIBAVUTIL_VERSION_MAJOR),
    SYS_SONAME_OF("avcodec", LIBAVCODEC_VERSION_MAJOR),
    SYS_SONAME_OF("avformat", LIBAVFORMAT_VERSION_MAJOR),
    SYS_SONAME_OF("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    SYS_SONAME_OF("swscale", LIBSWSCALE_VERSION_MAJOR),
};

enum LoadState { UNTRIED, LOADED, FAILED };

// UNTRIED until the first SysFfmpeg_Get. FAILED stays until SysFfmpeg_SetMissing(0) resets it.
LoadState State = UNTRIED;
bool ForcedMissing = false;
bool FailureSaid = false;
void* Handles[LIBRARY_COUNT] = {};
SysFfmpeg Functions = {};

void SayMissing(const char* what)
{
    if (FailureSaid)
        return;
    // FailureSaid is never cleared, so the message appears once per run, even across retries.
    FailureSaid = true;
    std::fprintf(stderr,
                 "zizezedo: FFmpeg's libraries cannot be opened (%s); videos and music tracks "
                 "the program cannot read itself count as missing\n",
                 what);
}

bool OpenLibraries()
{
    for (int i = 0; i < LIBRARY_COUNT; ++i) {
        // Handles opened by an earlier failed attempt are kept, and only the missing ones are
        // retried. RTLD_LOCAL keeps their symbols out of the global namespace.
        if (!Handles[i])
            Handles[i] = dlopen(SoNames[i], RTLD_NOW | RTLD_LOCAL);
        if (!Handles[i]) {
            SayMissing(SoNames[i]);
            return false;
        }
    }
    return true;
}

bool FindFunctions()
{
    SysFfmpeg found = {};
    bool ok = true;
#define SYS_FFMPEG_FIND(library, name)                                              \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(Handles[library], #name)); \
    if (!found.name && ok) {                                                        \
        SayMissing(#name);                                                          \
        ok = false;                                                                 \
    }
    // Only the first missing function is named. Functions is filled only when every pointer was
    // found, so it never holds a partial set.
    SYS_FFMPEG_FUNCTIONS(SYS_FFMPEG_FIND)
#undef SYS_FFMPEG_FIND
    if (ok)
        Functions = found;
    return ok;
}

}  // namespace

const SysFfmpeg* SysFfmpeg_Get()
{
    // The test switch is checked before the load state, so even loaded libraries count as absent
    // while it is on.
    if (ForcedMissing)
        return nullptr;
    if (State == UNTRIED) {
        State = OpenLibraries() && FindFunctions() ? LOADED : FAILED;
        // A bad file is our caller's business, not the console's.
        if (State == LOADED)
            Functions.av_log_set_level(AV_LOG_QUIET);
    }
    return State == LOADED ? &Functions : nullptr;
}

void SysFfmpeg_SetMissing(int missing)
{
    ForcedMissing = missing != 0;
    if (!ForcedMissing && State == FAILED)
        State = UNTRIED;
}
