/*
 * Creates secondary buffers and releases a slot's buffer, reporting device failures through
 * Err_Report under this file's tag.
 */
#include "sound/dsbuff.h"

#include "engine/err.h"
#include "sound/dsinit.h"
#include "sound/voice.h"

SysSoundBuffer DsBuff_Create(i32 channels, i32 rate, i32 bits, u32 bytes)
{
    if (!DsObjectOpen)
        return 0;
    SysSoundBuffer buffer = 0;
    u32 code = SysSound_CreateBuffer(channels, rate, bits, bytes, &buffer);
    if (code != SYS_DS_OK) {
        Err_Report(code, 58, "DSBUFF");
        return 0;
    }
    return buffer;
}

void DsBuff_Release(BufferSlot* slot)
{
    if (!slot || !slot->buffer)
        return;
    u32 code = SysSound_Release(slot->buffer);
    if (code != SYS_DS_OK)
        Err_Report(code, 16, "DSBUFF");
    // Cleared even when the release fails, so the slot is not released a second time.
    slot->buffer = 0;
}
