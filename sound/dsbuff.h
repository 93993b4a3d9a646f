// Secondary buffers: made for a format, released from their slot.
#pragma once

#include "platform/syssound.h"

struct BufferSlot;

// Null without a sound object (unreported) or when refused (reported).
SysSoundBuffer DsBuff_Create(i32 channels, i32 rate, i32 bits, u32 bytes);
void DsBuff_Release(BufferSlot* slot);
