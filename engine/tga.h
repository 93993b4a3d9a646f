// The TGA picture decoder: uncompressed true-colour (16 or 24 bits),
// run-length true-colour (16 bits) and colour-mapped (8-bit indices). Pixels
// always come back top-down, left to right.
#pragma once

#include "platform/systypes.h"

struct ByteReader;

enum : u32 { TGA_HEADER_SIZE = 18 };
// Larger pictures are refused as if memory could not be had: sizes come
// from the file, and no picture of the game comes near this.
enum : u64 { TGA_MAX_PIXELS = 16u * 1024u * 1024u };

enum TgaResult : int { TGA_OK = 0, TGA_CANNOT_OPEN = 2, TGA_UNSUPPORTED = 3, TGA_NO_MEMORY = -1 };
enum : u8 { TGA_COLOUR_MAPPED = 1, TGA_TRUE_COLOUR = 2, TGA_RLE_TRUE_COLOUR = 10 };
enum : u8 { TGA_RIGHT_TO_LEFT = 0x10, TGA_TOP_DOWN = 0x20 };

struct TgaHeader {
    u8 idLength;
    u8 imageType;
    u16 mapEntries;
    u8 mapEntryBits;
    u16 width;
    u16 height;
    u8 bitsPerPixel;
    u8 descriptor;
};

// depth 15: 16-bit 5-5-5 pixels as the file holds them; depth 24: 3 bytes
// red, green, blue; depth 8: index bytes.
struct TgaImage {
    u32 width;
    u32 height;
    u32 depth;
    u8* pixels;   // the caller's OurMem_Alloc block; null after a failure
};

// 0, or 2 (cannot open or read), 3 (type, depth or colour map refused; the
// record keeps the header's size), -1 (no memory, or above TGA_MAX_PIXELS).
int Tga_Load(const char* path, TgaImage* image);

// The file image in memory; bytes the file lacks decode as zeros.
int Tga_Decode(const u8* file, u32 size, TgaImage* image);
TgaHeader Tga_ReadHeader(ByteReader* reader);
int Tga_DecodeTrueColour(const TgaHeader* header, ByteReader* reader, TgaImage* image);
int Tga_DecodeRle(const TgaHeader* header, ByteReader* reader, TgaImage* image);
int Tga_DecodeColourMapped(const TgaHeader* header, ByteReader* reader, TgaImage* image);
void Tga_FixOrientation(const TgaHeader* header, TgaImage* image);
// Swaps the first and third byte of every 3-byte pixel.
void Tga_SwapRedBlue(u8* pixels, u32 byteCount);
