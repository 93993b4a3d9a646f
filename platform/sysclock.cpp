#include "platform/sysclock.h"

#include "platform/backend.h"

u32 SysClock_Now()
{
    return SysBackend_Current().now();
}

void SysClock_LocalTime(SysLocalTime* out)
{
    if (out)
        SysBackend_Current().localTime(out);
}
