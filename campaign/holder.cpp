#include "campaign/holder.h"

u32 Holder_FromHead(const u32*)
{
    // not yet built
    return HOLDER_NONE;
}

u32* Holder_Head(u32, i32)
{
    // not yet built
    return nullptr;
}
