// The millisecond clock and local time.
#pragma once

#include "platform/systypes.h"

// Milliseconds since the platform started; 32 bits, wraps.
// Headless: virtual time that advances by 1 ms at every call.
u32 SysClock_Now();

// A wait for the clock to pass since + period sleeps through all but the
// last SYS_SLEEP_MARGIN_MS of it here, so the caller's own reading loop
// still ends the wait on time without spinning a core. The clock is not
// read (on the headless clock: not advanced); nothing is slept when less
// than the margin is left.
enum : u32 { SYS_SLEEP_MARGIN_MS = 2 };
void SysClock_SleepBefore(u32 since, u32 period);
// One millisecond's rest for a loop that waits on input alone.
void SysClock_Rest();

struct SysLocalTime {
    u16 year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
// Headless: a fixed date (2000-01-01 00:00) plus the virtual time.
void SysClock_LocalTime(SysLocalTime* out);
