// SDL2 opened at run time, by the soname of the headers the platform is
// built with.
#include "platform/syssdllib.h"

#include <dlfcn.h>

namespace {

// Two steps, so a macro argument is expanded before it is made a string; here the literal 0 gives
// "libSDL2-2.0.so.0".
#define SYS_SONAME(major) "libSDL2-2.0.so." #major
#define SYS_SONAME_OF(major) SYS_SONAME(major)

enum LoadState { UNTRIED, LOADED, FAILED };

LoadState State = UNTRIED;
SysSdlLib Functions = {};

bool Load()
{
    // RTLD_NOW resolves symbols at open; one missing function fails the whole load and leaves
    // Functions empty.
    void* library = dlopen(SYS_SONAME_OF(0), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    SysSdlLib found = {};
#define SYS_SDL_FIND(name)                                                          \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name));    \
    if (!found.name)                                                                \
        return false;
    SYS_SDL_FUNCTIONS(SYS_SDL_FIND)
#undef SYS_SDL_FIND
    Functions = found;
    return true;
}

}  // namespace

const SysSdlLib* SysSdlLib_Get()
{
    // The first call decides, and a failed load is remembered and not retried.
    if (State == UNTRIED)
        State = Load() ? LOADED : FAILED;
    return State == LOADED ? &Functions : nullptr;
}
