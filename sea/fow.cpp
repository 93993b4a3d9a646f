#include "sea/fow.h"

#include <cstdio>

#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "platform/syswin.h"
#include "sea/terrain.h"
#include "sea/world.h"

u16* VisibilityMap = nullptr;
u8* FowMaskSet = nullptr;

void Fow_AllocVisibilityMap()
{
    if (VisibilityMap || !MapGrid)
        return;
    u32 cells = static_cast<u32>(MapWidth) * static_cast<u32>(MapHeight);
    VisibilityMap = static_cast<u16*>(OurMem_Alloc(cells * 2, ERR_MEM_ALLOC));
}

void Fow_FreeVisibilityMap()
{
    if (VisibilityMap)
        OurMem_Free(&VisibilityMap, ERR_MEM_FREE);
}

void Fow_LoadBorderMasks()
{
    Fow_FreeBorderMasks();
    char path[PATH_BUFFER_SIZE];
    std::snprintf(path, sizeof path, "%s", Path_InData("Fow\\fow_msk.bg"));
    FowMaskSet = Terrain_ReadAtLeast(path, FOW_MASK_SET_BYTES);
}

void Fow_FreeBorderMasks()
{
    if (FowMaskSet)
        OurMem_Free(&FowMaskSet, ERR_MEM_FREE);
}

i32 Fow_StepFadeLevel(SpritePos*)
{
    // not yet built
    return 30;
}

int Fow_IsPixelVisible(i32, i32)
{
    // not yet built
    return 1;
}
