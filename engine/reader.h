// The one bounds-checked reader over a file image that every binary loader
// uses. A read past the end yields zeros and raises the overflow flag, so a
// loader checks once after a group of reads instead of before each byte.
#pragma once

#include "platform/systypes.h"

struct ByteReader {
    const u8* data;
    u32 size;
    u32 position;
    i32 overflow;   // 1 once any read or move went past the end
};

void Reader_Init(ByteReader* reader, const void* data, u32 size);

u8 Reader_U8(ByteReader* reader);
u16 Reader_U16(ByteReader* reader);
u32 Reader_U32(ByteReader* reader);
i16 Reader_I16(ByteReader* reader);
i32 Reader_I32(ByteReader* reader);

// Moves to an absolute position (64-bit, so sums of file fields cannot wrap);
// past the end the position stops at the end and overflow is raised.
int Reader_Seek(ByteReader* reader, u64 position);
int Reader_Skip(ByteReader* reader, u64 count);
u32 Reader_Remaining(const ByteReader* reader);
// Copies count bytes; what the image lacks is written as zeros and raises
// overflow. Returns the number of bytes that came from the image.
u32 Reader_Copy(ByteReader* reader, void* out, u32 count);
// The current position as a pointer when count bytes are available there,
// else null (and nothing moves).
const u8* Reader_Peek(const ByteReader* reader, u32 count);
