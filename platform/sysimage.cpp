// Cursors and icons from files in the old cursor and icon formats, kept as
// decoded RGBA images behind small handles.
//
// File layout (little-endian): a directory (reserved 0, type 1 icon or 2
// cursor, count), count 16-byte entries (width, height, colours, reserved,
// planes or hot-spot x, bit count or hot-spot y, byte size, offset), and
// at each offset a 40-byte bitmap header (height doubled) followed by the
// pixels: 1-bit with a 2-colour table, XOR rows then AND rows; or 32-bit
// BGRA then an AND mask. Rows run bottom-up, padded to 4 bytes.
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/sysfile.h"
#include "platform/syswin.h"

namespace {

// Every read of the file goes through here; a read past the end fails and
// poisons the reader.
struct ByteReader {
    const u8* data;
    size_t size;
    size_t position;
    bool failed;
};

enum : u32 {
    FILE_TYPE_ICON = 1, FILE_TYPE_CURSOR = 2, DIRECTORY_SIZE = 6, ENTRY_SIZE = 16,
    BITMAP_HEADER_SIZE = 40, MAX_SIDE = 256,
};

struct DirectoryEntry {
    u32 width, height;
    u32 hotX, hotY;
    u32 byteSize, offset;
};

struct BitmapHeader {
    i32 width, height;      // height already halved
    u32 bitCount;
    u32 coloursUsed;
};

const SysIcon DefaultIconHandle = 1;

}  // namespace

static ByteReader ReaderAt(const u8* data, size_t size, size_t position)
{
    ByteReader reader = {data, size, position, position > size};
    return reader;
}

static bool CanRead(ByteReader* reader, size_t count)
{
    if (reader->failed || count > reader->size - reader->position) {
        reader->failed = true;
        return false;
    }
    return true;
}

static u32 ReadU8(ByteReader* reader)
{
    if (!CanRead(reader, 1))
        return 0;
    return reader->data[reader->position++];
}

static u32 ReadU16(ByteReader* reader)
{
    u32 low = ReadU8(reader);
    return low | (ReadU8(reader) << 8);
}

static u32 ReadU32(ByteReader* reader)
{
    u32 low = ReadU16(reader);
    return low | (ReadU16(reader) << 16);
}

static const u8* ReadBlock(ByteReader* reader, size_t count)
{
    if (!CanRead(reader, count))
        return nullptr;
    const u8* block = reader->data + reader->position;
    reader->position += count;
    return block;
}

static std::vector<SysImage> Images;   // handle h is Images[h - 1]
// The host file each image came from ("" for the built-in icon), so a file
// loaded again gives back its first handle, as shared loads did.
static std::vector<std::string> Sources;

static SysImage MakeDefaultIcon()
{
    // A plain 32 x 32 sail: white triangle on a dark blue square.
    SysImage image;
    image.width = image.height = 32;
    image.hotX = image.hotY = 16;
    image.rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            u8* p = &image.rgba[(y * 32 + x) * 4];
            bool sail = y >= 4 && y < 28 && x >= 8 && x - 8 <= (y - 4);
            p[0] = sail ? 240 : 16;
            p[1] = sail ? 240 : 32;
            p[2] = sail ? 240 : 96;
            p[3] = 255;
        }
    }
    return image;
}

void SysImage_ResetState()
{
    Images.clear();
    Images.push_back(MakeDefaultIcon());
    Sources.assign(1, std::string());
}

const SysImage* SysImage_Find(i32 handle)
{
    if (Images.empty())
        SysImage_ResetState();
    if (handle < 1 || static_cast<size_t>(handle) > Images.size())
        return nullptr;
    return &Images[static_cast<size_t>(handle) - 1];
}

SysIcon SysWin_DefaultIcon()
{
    if (Images.empty())
        SysImage_ResetState();
    return DefaultIconHandle;
}

static bool ReadEntry(ByteReader* reader, u32 type, DirectoryEntry* out)
{
    u32 width = ReadU8(reader);
    u32 height = ReadU8(reader);
    ReadU8(reader);   // colour count
    ReadU8(reader);   // reserved
    u32 planesOrHotX = ReadU16(reader);
    u32 bitsOrHotY = ReadU16(reader);
    out->byteSize = ReadU32(reader);
    out->offset = ReadU32(reader);
    out->width = width ? width : MAX_SIDE;
    out->height = height ? height : MAX_SIDE;
    out->hotX = type == FILE_TYPE_CURSOR ? planesOrHotX : out->width / 2;
    out->hotY = type == FILE_TYPE_CURSOR ? bitsOrHotY : out->height / 2;
    return !reader->failed;
}

static bool ReadBitmapHeader(ByteReader* reader, BitmapHeader* out)
{
    u32 headerSize = ReadU32(reader);
    i32 width = static_cast<i32>(ReadU32(reader));
    i32 doubledHeight = static_cast<i32>(ReadU32(reader));
    u32 planes = ReadU16(reader);
    out->bitCount = ReadU16(reader);
    u32 compression = ReadU32(reader);
    ReadU32(reader);   // image size
    ReadU32(reader);   // horizontal resolution
    ReadU32(reader);   // vertical resolution
    out->coloursUsed = ReadU32(reader);
    ReadU32(reader);   // important colours
    if (reader->failed || headerSize != BITMAP_HEADER_SIZE || planes != 1 || compression != 0)
        return false;
    if (width < 1 || width > static_cast<i32>(MAX_SIDE) || doubledHeight < 2 ||
        doubledHeight > static_cast<i32>(2 * MAX_SIDE) || doubledHeight % 2 != 0)
        return false;
    out->width = width;
    out->height = doubledHeight / 2;
    return out->bitCount == 1 || out->bitCount == 32;
}

static size_t RowBytes(i32 width, u32 bits)
{
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

static bool BitAt(const u8* rows, size_t stride, i32 height, i32 x, i32 y)
{
    const u8* row = rows + static_cast<size_t>(height - 1 - y) * stride;
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

static bool DecodeMonochrome(ByteReader* reader, const BitmapHeader& header, SysImage* out)
{
    if (header.coloursUsed > 2)
        return false;
    const u8* table = ReadBlock(reader, 8);
    size_t stride = RowBytes(header.width, 1);
    const u8* xorRows = ReadBlock(reader, stride * header.height);
    const u8* andRows = ReadBlock(reader, stride * header.height);
    if (!table || !xorRows || !andRows)
        return false;
    for (i32 y = 0; y < header.height; ++y) {
        for (i32 x = 0; x < header.width; ++x) {
            bool transparent = BitAt(andRows, stride, header.height, x, y);
            bool bit = BitAt(xorRows, stride, header.height, x, y);
            u8* p = &out->rgba[(static_cast<size_t>(y) * header.width + x) * 4];
            // AND set with XOR set inverts the screen; no host shows that
            // reliably, so it is drawn black.
            const u8* colour = table + (bit ? 4 : 0);
            bool invert = transparent && bit;
            p[0] = invert ? 0 : colour[2];
            p[1] = invert ? 0 : colour[1];
            p[2] = invert ? 0 : colour[0];
            p[3] = transparent && !bit ? 0 : 255;
        }
    }
    return true;
}

static bool DecodeTrueColour(ByteReader* reader, const BitmapHeader& header, SysImage* out)
{
    size_t colourStride = static_cast<size_t>(header.width) * 4;
    size_t maskStride = RowBytes(header.width, 1);
    const u8* colourRows = ReadBlock(reader, colourStride * header.height);
    const u8* andRows = ReadBlock(reader, maskStride * header.height);
    if (!colourRows || !andRows)
        return false;
    bool anyAlpha = false;
    for (size_t i = 3; i < colourStride * header.height; i += 4)
        anyAlpha = anyAlpha || colourRows[i] != 0;
    for (i32 y = 0; y < header.height; ++y) {
        const u8* row = colourRows + static_cast<size_t>(header.height - 1 - y) * colourStride;
        for (i32 x = 0; x < header.width; ++x) {
            const u8* source = row + static_cast<size_t>(x) * 4;
            u8* p = &out->rgba[(static_cast<size_t>(y) * header.width + x) * 4];
            p[0] = source[2];
            p[1] = source[1];
            p[2] = source[0];
            bool masked = BitAt(andRows, maskStride, header.height, x, y);
            p[3] = anyAlpha ? source[3] : (masked ? 0 : 255);
        }
    }
    return true;
}

int SysImage_Decode(const u8* data, size_t size, SysImage* out)
{
    ByteReader reader = ReaderAt(data, size, 0);
    u32 reserved = ReadU16(&reader);
    u32 type = ReadU16(&reader);
    u32 count = ReadU16(&reader);
    if (reader.failed || reserved != 0 || (type != FILE_TYPE_ICON && type != FILE_TYPE_CURSOR) ||
        count == 0)
        return 0;
    // The first image is the one used (the game's files hold one).
    DirectoryEntry entry = {};
    if (!ReadEntry(&reader, type, &entry))
        return 0;
    if (!CanRead(&reader, static_cast<size_t>(count - 1) * ENTRY_SIZE))
        return 0;
    ByteReader image = ReaderAt(data, size, entry.offset);
    BitmapHeader header = {};
    if (image.failed || !ReadBitmapHeader(&image, &header))
        return 0;
    SysImage decoded;
    decoded.width = header.width;
    decoded.height = header.height;
    decoded.hotX = static_cast<i32>(entry.hotX < static_cast<u32>(header.width) ? entry.hotX : 0);
    decoded.hotY = static_cast<i32>(entry.hotY < static_cast<u32>(header.height) ? entry.hotY : 0);
    decoded.rgba.resize(static_cast<size_t>(header.width) * header.height * 4);
    bool ok = header.bitCount == 1 ? DecodeMonochrome(&image, header, &decoded)
                                   : DecodeTrueColour(&image, header, &decoded);
    if (!ok)
        return 0;
    *out = std::move(decoded);
    return 1;
}

static i32 LoadImageFile(const char* path)
{
    char hostPath[4096];
    if (!path || !SysFile_MapPath(path, hostPath, sizeof hostPath))
        return 0;
    if (Images.empty())
        SysImage_ResetState();
    for (size_t i = 1; i < Sources.size(); ++i) {
        if (Sources[i] == hostPath)
            return static_cast<i32>(i + 1);
    }
    std::vector<u8> bytes;
    SysImage image;
    if (!SysFile_ReadHostFile(hostPath, &bytes) ||
        !SysImage_Decode(bytes.data(), bytes.size(), &image))
        return 0;
    Images.push_back(std::move(image));
    Sources.push_back(hostPath);
    return static_cast<i32>(Images.size());
}

SysCursor SysWin_LoadCursorFile(const char* path)
{
    return LoadImageFile(path);
}

SysIcon SysWin_LoadIconFile(const char* path)
{
    return LoadImageFile(path);
}

int SysWin_ImageInfo(i32 handle, i32* width, i32* height, i32* hotX, i32* hotY)
{
    const SysImage* image = SysImage_Find(handle);
    if (!image)
        return 0;
    if (width)
        *width = image->width;
    if (height)
        *height = image->height;
    if (hotX)
        *hotX = image->hotX;
    if (hotY)
        *hotY = image->hotY;
    return 1;
}
