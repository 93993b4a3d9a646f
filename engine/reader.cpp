/*
 * Bounds-checked little-endian reads over an in-memory image: every read goes through Reader_Copy,
 * which keeps position within size and zero-fills whatever lies past the end, so callers check the
 * overflow flag once after a group of reads.
 */
#include "engine/reader.h"

#include <cstring>

void Reader_Init(ByteReader* reader, const void* data, u32 size)
{
    reader->data = static_cast<const u8*>(data);
    // A null image gets size 0, so every later read zero-fills and raises overflow.
    reader->size = data ? size : 0;
    reader->position = 0;
    reader->overflow = 0;
}

u32 Reader_Remaining(const ByteReader* reader)
{
    return reader->size - reader->position;
}

u32 Reader_Copy(ByteReader* reader, void* out, u32 count)
{
    u32 available = Reader_Remaining(reader);
    u32 taken = count < available ? count : available;
    if (taken)
        std::memcpy(out, reader->data + reader->position, taken);
    if (taken < count) {
        std::memset(static_cast<u8*>(out) + taken, 0, count - taken);
        reader->overflow = 1;
    }
    reader->position += taken;
    return taken;
}

u8 Reader_U8(ByteReader* reader)
{
    u8 value;
    Reader_Copy(reader, &value, 1);
    return value;
}

u16 Reader_U16(ByteReader* reader)
{
    u8 bytes[2];
    Reader_Copy(reader, bytes, 2);
    // Bytes are assembled low first, so the result does not depend on host byte order: bytes 0x34
    // 0x12 give 0x1234.
    return static_cast<u16>(bytes[0] | bytes[1] << 8);
}

u32 Reader_U32(ByteReader* reader)
{
    u8 bytes[4];
    Reader_Copy(reader, bytes, 4);
    return static_cast<u32>(bytes[0]) | static_cast<u32>(bytes[1]) << 8 |
           static_cast<u32>(bytes[2]) << 16 | static_cast<u32>(bytes[3]) << 24;
}

i16 Reader_I16(ByteReader* reader)
{
    return static_cast<i16>(Reader_U16(reader));
}

i32 Reader_I32(ByteReader* reader)
{
    return static_cast<i32>(Reader_U32(reader));
}

int Reader_Seek(ByteReader* reader, u64 position)
{
    if (position > reader->size) {
        reader->position = reader->size;
        reader->overflow = 1;
        return 0;
    }
    reader->position = static_cast<u32>(position);
    return 1;
}

int Reader_Skip(ByteReader* reader, u64 count)
{
    // The sum is formed in 64 bits, so a huge count clamps at the end instead of wrapping to an
    // earlier position.
    return Reader_Seek(reader, static_cast<u64>(reader->position) + count);
}

const u8* Reader_Peek(const ByteReader* reader, u32 count)
{
    if (count > Reader_Remaining(reader))
        return nullptr;
    return reader->data + reader->position;
}
