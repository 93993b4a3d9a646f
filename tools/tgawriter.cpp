/*
 * Builds a TGA file in memory. TgaWriter_Write first asks Fits whether the depth, sizes, pixel
 * count and field lengths suit the chosen type, and returns an empty buffer if they do not.
 * Otherwise PutHeader writes the 18 header bytes, the id and, for the mapped type, the colour map.
 * StoredPixels then reorders the top-down, left-to-right pixels into the order the descriptor bits
 * name, and for the run-length type PutRlePackets packs them.
 */
#include "tools/tgawriter.h"

#include <algorithm>

static bool Fits(const TgaPicture& picture, TgaWriterType type, const TgaLayout& layout)
{
    int bits = picture.bitsPerPixel;
    // Colour-mapped takes only 8 bits, true-colour takes 16 or 24, and the remaining type
    // (run-length) takes only 16.
    bool depthOk = type == TGA_WRITE_COLOUR_MAPPED ? bits == 8
                   : type == TGA_WRITE_TRUE_COLOUR ? bits == 16 || bits == 24
                                                   : bits == 16;
    // For example, an 8 by 60 picture of 16 bits needs exactly 8*60*2 = 960 bytes, no more and no
    // fewer.
    size_t pixelBytes = static_cast<size_t>(picture.width) * picture.height * (bits / 8);
    // The id length is a one-byte header field and the map length a 16-bit one, which is where the
    // limits of 255 and 65535 come from.
    return depthOk && picture.width >= 0 && picture.height >= 0 && picture.width <= 65535 &&
           picture.height <= 65535 && picture.pixels.size() == pixelBytes &&
           layout.id.size() <= 255 && picture.colourMap.size() <= 65535;
}

static void PutHeader(Bytes& out, const TgaPicture& picture, TgaWriterType type,
                      const TgaLayout& layout)
{
    bool mapped = type == TGA_WRITE_COLOUR_MAPPED;
    Bytes_Put8(out, static_cast<uint32_t>(layout.id.size()));
    // The colour-map type is 1 only for the mapped type; the image type byte is the enum value
    // itself (1, 2 or 10).
    Bytes_Put8(out, mapped ? 1 : 0);
    Bytes_Put8(out, type);
    // The first map entry is 0, and the entry size is 24 bits only when a map is present.
    Bytes_Put16(out, 0);
    Bytes_Put16(out, mapped ? static_cast<uint32_t>(picture.colourMap.size()) : 0);
    Bytes_Put8(out, mapped ? 24 : 0);
    // The x and y origins are zero.
    Bytes_Put16(out, 0);
    Bytes_Put16(out, 0);
    Bytes_Put16(out, static_cast<uint32_t>(picture.width));
    Bytes_Put16(out, static_cast<uint32_t>(picture.height));
    Bytes_Put8(out, static_cast<uint32_t>(picture.bitsPerPixel));
    // Only the two order bits are set; the low four attribute bits stay zero.
    Bytes_Put8(out, (layout.topDown ? 0x20 : 0) | (layout.rightToLeft ? 0x10 : 0));
    Bytes_PutText(out, layout.id);
    if (mapped)
        for (uint32_t colour : picture.colourMap) {
            Bytes_Put8(out, colour);         // blue
            Bytes_Put8(out, colour >> 8);    // green
            Bytes_Put8(out, colour >> 16);   // red
        }
}

// The pixels in the order the descriptor says they are stored, 24-bit ones
// as blue, green, red.
static Bytes StoredPixels(const TgaPicture& picture, const TgaLayout& layout)
{
    size_t bytesPerPixel = static_cast<size_t>(picture.bitsPerPixel / 8);
    Bytes stored;
    stored.reserve(picture.pixels.size());
    for (int i = 0; i < picture.height; ++i) {
        // With bottom-up storage of a 60-row picture, stored row i=0 comes from source row 59.
        int row = layout.topDown ? i : picture.height - 1 - i;
        for (int j = 0; j < picture.width; ++j) {
            int column = layout.rightToLeft ? picture.width - 1 - j : j;
            const uint8_t* pixel =
                &picture.pixels[(static_cast<size_t>(row) * picture.width + column) * bytesPerPixel];
            // 24-bit source pixels are red, green, blue and are swapped to the file's blue, green,
            // red; 8- and 16-bit pixels are copied unchanged.
            if (bytesPerPixel == 3)
                stored.insert(stored.end(), {pixel[2], pixel[1], pixel[0]});
            else
                stored.insert(stored.end(), pixel, pixel + bytesPerPixel);
        }
    }
    return stored;
}

static uint16_t PixelAt(const Bytes& pixels, size_t index)
{
    // Reads 16-bit pixel number index as a little-endian word; PutRlePackets relies on Fits having
    // allowed only 16 bits for that type.
    return static_cast<uint16_t>(pixels[index * 2] | pixels[index * 2 + 1] << 8);
}

// Runs of two or more equal pixels become repeat packets, the rest literal
// packets; both hold at most 128 pixels.
static void PutRlePackets(Bytes& out, const Bytes& pixels)
{
    size_t count = pixels.size() / 2;
    for (size_t at = 0; at < count;) {
        size_t same = 1;
        while (at + same < count && same < 128 && PixelAt(pixels, at + same) == PixelAt(pixels, at))
            ++same;
        if (same >= 2) {
            // The high bit marks a repeat packet and the low seven bits hold the count minus one,
            // so a run of 5 gives 0x84 followed by the one pixel.
            Bytes_Put8(out, 0x80 | static_cast<uint32_t>(same - 1));
            Bytes_Put16(out, PixelAt(pixels, at));
            at += same;
            continue;
        }
        size_t literal = 1;
        // A literal grows until the next two pixels are equal (a run starts there), 128 is reached
        // or the pixels end. For A B C C this gives literal A B (header 0x01), then a repeat of C
        // (header 0x81).
        while (at + literal < count && literal < 128 &&
               !(at + literal + 1 < count &&
                 PixelAt(pixels, at + literal) == PixelAt(pixels, at + literal + 1)))
            ++literal;
        Bytes_Put8(out, static_cast<uint32_t>(literal - 1));
        out.insert(out.end(), pixels.begin() + at * 2, pixels.begin() + (at + literal) * 2);
        at += literal;
    }
}

Bytes TgaWriter_Write(const TgaPicture& picture, TgaWriterType type, const TgaLayout& layout)
{
    // An empty result is the only failure signal callers get.
    if (!Fits(picture, type, layout))
        return {};
    Bytes out;
    PutHeader(out, picture, type, layout);
    Bytes stored = StoredPixels(picture, layout);
    if (type == TGA_WRITE_RLE)
        PutRlePackets(out, stored);
    else
        out.insert(out.end(), stored.begin(), stored.end());
    return out;
}
