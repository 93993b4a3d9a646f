/*
 * Turns a TGA file into a pixel block held in a TgaImage. Tga_Load reads the whole file into
 * memory and hands it to Tga_Decode. Tga_Decode reads the 18-byte header, picks one of three
 * decoders by image type, and then either reorders the rows and columns or frees the block. Every
 * decoder checks the size, allocates, seeks past the header, the ID field and any colour map, and
 * copies or expands the pixel data. A single ByteReader is shared by all of these steps, and each
 * decoder seeks it to the position it needs.
 */
#include "engine/tga.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/file.h"
#include "engine/ourmem.h"
#include "engine/reader.h"
#include "platform/sysfile.h"

TgaHeader Tga_ReadHeader(ByteReader* reader)
{
    TgaHeader header = {};
    // The header is always read from offset 0, whatever the reader has already consumed.
    Reader_Seek(reader, 0);
    header.idLength = Reader_U8(reader);
    Reader_U8(reader);   // colour-map type: the image type says enough
    header.imageType = Reader_U8(reader);
    Reader_U16(reader);  // first colour-map entry
    header.mapEntries = Reader_U16(reader);
    header.mapEntryBits = Reader_U8(reader);
    Reader_U16(reader);  // origin x
    Reader_U16(reader);  // origin y
    header.width = Reader_U16(reader);
    header.height = Reader_U16(reader);
    header.bitsPerPixel = Reader_U8(reader);
    header.descriptor = Reader_U8(reader);
    return header;
}

// The size check comes before any allocation: width and height are the
// file's word.
static int AllocPixels(TgaImage* image, u32 bytesPerPixel)
{
    // The product is worked out in 64 bits so that a header's 65535 x 65535 (about 4.3e9) cannot
    // wrap, and it is refused here before any allocation.
    u64 pixels = static_cast<u64>(image->width) * image->height;
    if (pixels > TGA_MAX_PIXELS)
        return TGA_NO_MEMORY;
    image->pixels = static_cast<u8*>(
        OurMem_Alloc(static_cast<u32>(pixels * bytesPerPixel), ERR_MEM_ALLOC));
    return image->pixels ? TGA_OK : TGA_NO_MEMORY;
}

static u32 PixelBytes(const TgaImage* image, u32 bytesPerPixel)
{
    // Safe in 32 bits only because AllocPixels has already capped width x height.
    return image->width * image->height * bytesPerPixel;
}

static void SeekImageData(const TgaHeader* header, ByteReader* reader, u32 colourMapBytes)
{
    Reader_Seek(reader, static_cast<u64>(TGA_HEADER_SIZE) + header->idLength + colourMapBytes);
}

int Tga_DecodeTrueColour(const TgaHeader* header, ByteReader* reader, TgaImage* image)
{
    u32 bytesPerPixel;
    if (header->bitsPerPixel == 16) {
        bytesPerPixel = 2;
        // The 16-bit pixels are kept as the file stores them, which is why the depth is given as
        // 15 (5-5-5).
        image->depth = 15;
    } else if (header->bitsPerPixel == 24) {
        bytesPerPixel = 3;
        image->depth = 24;
    } else {
        return TGA_UNSUPPORTED;
    }
    int result = AllocPixels(image, bytesPerPixel);
    if (result != TGA_OK)
        return result;
    SeekImageData(header, reader, 0);
    // A file that is too short leaves the rest of the block zero, since missing bytes read as
    // zeros.
    Reader_Copy(reader, image->pixels, PixelBytes(image, bytesPerPixel));
    if (bytesPerPixel == 3)
        Tga_SwapRedBlue(image->pixels, PixelBytes(image, 3));
    return TGA_OK;
}

// A packet byte below 128 is followed by byte + 1 literal pixels, one of 128
// or more by one pixel repeated (byte AND 127) + 1 times; a packet running
// past the last pixel is cut there, and pixels the file lacks stay zero.
int Tga_DecodeRle(const TgaHeader* header, ByteReader* reader, TgaImage* image)
{
    if (header->bitsPerPixel != 16)
        return TGA_UNSUPPORTED;
    image->depth = 15;
    int result = AllocPixels(image, 2);
    if (result != TGA_OK)
        return result;
    SeekImageData(header, reader, 0);
    u32 total = image->width * image->height;
    u8* out = image->pixels;
    // Stops when every pixel is filled or when the reader runs past the file's end.
    for (u32 done = 0; done < total && !reader->overflow;) {
        u8 packet = Reader_U8(reader);
        // Example: packet 0x83 repeats the next pixel (3 + 1) = 4 times; with only 2 pixels left,
        // a 0xFF packet gives count 2.
        u32 count = std::min<u32>((packet & 127u) + 1, total - done);
        if (packet < 128) {
            // A literal packet has count x 2 bytes of pixels in the file right after the packet
            // byte.
            Reader_Copy(reader, out + done * 2, count * 2);
        } else {
            u8 pixel[2];
            Reader_Copy(reader, pixel, 2);
            for (u32 i = 0; i < count; ++i)
                std::memcpy(out + (done + i) * 2, pixel, 2);
        }
        done += count;
    }
    return TGA_OK;
}

int Tga_DecodeColourMapped(const TgaHeader* header, ByteReader* reader, TgaImage* image)
{
    // Only 8-bit indices: the orientation pass steps by the depth, and the
    // block holds one byte a pixel.
    if (header->mapEntryBits != 24 || header->bitsPerPixel != 8)
        return TGA_UNSUPPORTED;
    image->depth = header->bitsPerPixel;
    int result = AllocPixels(image, 1);
    if (result != TGA_OK)
        return result;
    // Skips the colour map at 3 bytes per entry; the image keeps only the index bytes, not the
    // map.
    SeekImageData(header, reader, 3u * header->mapEntries);
    Reader_Copy(reader, image->pixels, PixelBytes(image, 1));
    return TGA_OK;
}

static u32 BytesPerPixelOfDepth(u32 depth)
{
    // Depth 24 is 3 bytes a pixel, 15 is 2, and 8 is 1.
    return depth == 24 ? 3 : depth == 15 ? 2 : 1;
}

static void MirrorRow(u8* row, u32 width, u32 bytesPerPixel)
{
    // The caller has checked that width is at least 1, so width - 1 does not wrap; each swap
    // exchanges the whole of one pixel's bytes.
    for (u32 left = 0, right = width - 1; left < right; ++left, --right)
        std::swap_ranges(row + left * bytesPerPixel, row + (left + 1) * bytesPerPixel,
                         row + right * bytesPerPixel);
}

void Tga_FixOrientation(const TgaHeader* header, TgaImage* image)
{
    if (!image->pixels || image->width == 0 || image->height == 0)
        return;
    u32 bytesPerPixel = BytesPerPixelOfDepth(image->depth);
    u32 rowBytes = image->width * bytesPerPixel;
    if (header->descriptor & TGA_RIGHT_TO_LEFT)
        for (u32 row = 0; row < image->height; ++row)
            MirrorRow(image->pixels + row * rowBytes, image->width, bytesPerPixel);
    // A clear top-down bit means the rows are stored bottom first. Example: height 5 swaps rows 0
    // and 4, then 1 and 3, and row 2 stays where it is.
    if (!(header->descriptor & TGA_TOP_DOWN))
        for (u32 row = 0; row < image->height / 2; ++row) {
            u8* top = image->pixels + row * rowBytes;
            u8* bottom = image->pixels + (image->height - 1 - row) * rowBytes;
            std::swap_ranges(top, top + rowBytes, bottom);
        }
}

void Tga_SwapRedBlue(u8* pixels, u32 byteCount)
{
    // Stops before a trailing group of fewer than 3 bytes.
    for (u32 i = 0; i + 2 < byteCount; i += 3)
        std::swap(pixels[i], pixels[i + 2]);
}

int Tga_Decode(const u8* file, u32 size, TgaImage* image)
{
    *image = {};
    ByteReader reader;
    Reader_Init(&reader, file, size);
    TgaHeader header = Tga_ReadHeader(&reader);
    // The size is stored before decoding, so a refused picture still reports the header's width
    // and height.
    image->width = header.width;
    image->height = header.height;
    int result;
    switch (header.imageType) {
    case TGA_TRUE_COLOUR: result = Tga_DecodeTrueColour(&header, &reader, image); break;
    case TGA_RLE_TRUE_COLOUR: result = Tga_DecodeRle(&header, &reader, image); break;
    case TGA_COLOUR_MAPPED: result = Tga_DecodeColourMapped(&header, &reader, image); break;
    default: result = TGA_UNSUPPORTED; break;
    }
    if (result == TGA_OK)
        Tga_FixOrientation(&header, image);
    else if (image->pixels)
        OurMem_Free(&image->pixels, ERR_MEM_FREE);
    return result;
}

// The whole file in a zero-filled block one byte larger than the file.
static int ReadWholeFile(const char* path, u8** block, u32* size)
{
    FILE* file = SysFile_Open(path, "rb");
    if (!file)
        return TGA_CANNOT_OPEN;
    i64 length = -1;
    int noMemory = 0;
    *block = File_ReadOpen(file, &length, &noMemory);
    // The stream is closed whether or not the read succeeded.
    std::fclose(file);
    if (!*block)
        return noMemory ? TGA_NO_MEMORY : TGA_CANNOT_OPEN;
    *size = static_cast<u32>(length);
    return TGA_OK;
}

int Tga_Load(const char* path, TgaImage* image)
{
    *image = {};
    u8* file = nullptr;
    u32 size = 0;
    int result = ReadWholeFile(path, &file, &size);
    if (result != TGA_OK)
        return result;
    result = Tga_Decode(file, size, image);
    // The file block is freed whatever the decode returned; the image owns its own pixel block.
    OurMem_Free(&file, ERR_MEM_FREE);
    return result;
}
