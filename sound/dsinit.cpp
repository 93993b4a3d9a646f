/*
 * Owns the one sound device: DsInit_Open creates it and sets the primary format, DsInit_Close
 * releases it, and DsObjectOpen tells the buffer code whether one exists.
 */
#include "sound/dsinit.h"

#include "engine/err.h"
#include "platform/syssound.h"

i32 DsObjectOpen = 0;

int DsInit_Open(SysWindow window)
{
    // A second open returns 0 without touching the open device.
    if (DsObjectOpen)
        return 0;
    u32 code = SysSound_CreateDevice(window);
    if (code != SYS_DS_OK) {
        Err_Report(code, 72, "DSINIT");
        return 0;
    }
    SysSound_SetPrimaryFormat(2, 22050, 16);
    DsObjectOpen = 1;
    return 1;
}

void DsInit_Close()
{
    if (!DsObjectOpen)
        return;
    SysSound_ReleaseDevice();
    DsObjectOpen = 0;
}
