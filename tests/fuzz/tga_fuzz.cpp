// libFuzzer entry: any bytes as a TGA file image. The decoder must neither
// read past the image nor write past the pixel block it returns. Pictures
// above about a million pixels are skipped: an 18-byte header can ask for
// 48 MB, and zero-filling those would be all the entry does (the unit
// tests cover the big ones).
#include <cstddef>
#include <cstdint>

#include "engine/app.h"
#include "engine/ourmem.h"
#include "engine/tga.h"

static const u64 MaxPixels = 1u << 20;

static bool TooBig(const uint8_t* data, size_t size)
{
    if (size < 16)
        return false;
    u64 width = data[12] | data[13] << 8;
    u64 height = data[14] | data[15] << 8;
    return width * height > MaxPixels;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (TooBig(data, size))
        return 0;
    SilentErrors = 1;
    TgaImage image;
    int result = Tga_Decode(data, static_cast<u32>(size), &image);
    if (result != TGA_OK) {
        if (image.pixels)
            __builtin_trap();
        return 0;
    }
    u32 bytesPerPixel = image.depth == 24 ? 3 : image.depth == 15 ? 2 : 1;
    u64 bytes = static_cast<u64>(image.width) * image.height * bytesPerPixel;
    // Every byte of the block is read, so a block shorter than the picture
    // shows up as an overrun.
    volatile u8 sum = 0;
    for (u64 i = 0; i < bytes; ++i)
        sum = sum + image.pixels[i];
    OurMem_Free(&image.pixels, ERR_MEM_FREE);
    return 0;
}
