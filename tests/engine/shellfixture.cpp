/*
 * Pumps messages until the clock passes a deadline, comparing by signed difference so wraparound
 * still ends the wait.
 */
#include "tests/engine/shellfixture.h"

#include "platform/sysclock.h"

void ShellTest::PumpFor(u32 ms)
{
    SysMsg message = {};
    u32 end = SysClock_Now() + ms;
    while (static_cast<i32>(SysClock_Now() - end) < 0)
        App_PumpMessage(&message);
}
