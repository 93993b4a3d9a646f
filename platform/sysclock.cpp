#include "platform/sysclock.h"

#include <ctime>

#include "platform/backend.h"

u32 SysClock_Now()
{
    return SysBackend_Current().now();
}

void SysClock_SleepBefore(u32 since, u32 period)
{
    const SysBackend& backend = SysBackend_Current();
    u32 waited = static_cast<u32>(backend.elapsed()) - since;
    if (waited < period && period - waited > SYS_SLEEP_MARGIN_MS)
        backend.sleepMs(period - waited - SYS_SLEEP_MARGIN_MS);
}

void SysClock_Rest()
{
    SysBackend_Current().sleepMs(1);
}

void SysClock_LocalTime(SysLocalTime* out)
{
    if (out)
        SysBackend_Current().localTime(out);
}

void SysClock_FromParts(const struct tm& parts, u32 milliseconds, SysLocalTime* out)
{
    out->year = static_cast<u16>(parts.tm_year + 1900);
    out->month = static_cast<u16>(parts.tm_mon + 1);
    out->dayOfWeek = static_cast<u16>(parts.tm_wday);
    out->day = static_cast<u16>(parts.tm_mday);
    out->hour = static_cast<u16>(parts.tm_hour);
    out->minute = static_cast<u16>(parts.tm_min);
    out->second = static_cast<u16>(parts.tm_sec);
    out->milliseconds = static_cast<u16>(milliseconds);
}
