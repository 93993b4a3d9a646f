// The millisecond clock and local time.
#pragma once

#include "platform/systypes.h"

// Milliseconds since the platform started; 32 bits, wraps.
// Headless: virtual time that advances by 1 ms at every call.
u32 SysClock_Now();

// A wait for the clock to pass since + period sleeps through all but the
// very end of it here, so the caller's own reading loop still ends the wait
// on time without spinning a core: the window's back-end wakes on the
// deadline itself less a fraction of a millisecond, the headless one moves
// its clock to a few milliseconds before it (so the virtual time a wait
// takes stays what it always was). The clock is not read (on the headless
// clock: not advanced); nothing is slept when the time has passed.
void SysClock_SleepBefore(u32 since, u32 period);
// The whole wait of a paced loop: asleep as above, then the clock read up
// to the deadline. Returns the time the wait ended, from which the next
// period counts: since + period when the caller came early (a wake that a
// busy machine delayed by less than a period counts as on time, so the
// pace keeps its rate); the time of the call when the caller came late,
// and of the wake when it was a period late or more, so a stall is not
// caught up. The difference is unsigned, so a clock that wraps keeps the
// pace.
u32 SysClock_WaitPeriod(u32 since, u32 period);
// One millisecond's rest for a loop that waits on input alone.
void SysClock_Rest();

struct SysLocalTime {
    u16 year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
// Headless: a fixed date (2000-01-01 00:00) plus the virtual time.
void SysClock_LocalTime(SysLocalTime* out);
