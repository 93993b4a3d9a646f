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
    u64 elapsed = backend.elapsed();
    u32 waited = static_cast<u32>(elapsed) - since;
    if (waited < period)
        backend.sleepUntil(elapsed + (period - waited));
}

u32 SysClock_WaitPeriod(u32 since, u32 period)
{
    bool early = static_cast<u32>(SysBackend_Current().elapsed()) - since < period;
    SysClock_SleepBefore(since, period);
    u32 now = SysClock_Now();
    while (now - since < period)
        now = SysClock_Now();
    // A wait that slept ends on its deadline, even when a busy machine woke
    // it a few milliseconds late: that lateness is the sleep's, not the
    // caller's, and counting the next period from it would stretch every
    // period by it. Only a wake a whole period late counts from then on.
    u32 deadline = since + period;
    return early && now - deadline < period ? deadline : now;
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
