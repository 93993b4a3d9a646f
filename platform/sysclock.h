// The millisecond clock and local time.
#pragma once

#include "platform/systypes.h"

// Milliseconds since the platform started; 32 bits, wraps.
// Headless: virtual time that advances by 1 ms at every call.
u32 SysClock_Now();

struct SysLocalTime {
    u16 year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
// Headless: a fixed date (2000-01-01 00:00) plus the virtual time.
void SysClock_LocalTime(SysLocalTime* out);
