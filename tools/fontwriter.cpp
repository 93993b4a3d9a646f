/*
 * Serialises a font: a 20-byte header, then one width byte per glyph, then each glyph's rows in
 * code order.
 */
#include "tools/fontwriter.h"

static const size_t FontHeaderSize = 20;

static void PutBigEndian16(Bytes& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value >> 8);
    out[at + 1] = static_cast<uint8_t>(value);
}

Bytes FontWriter_Write(const FontWriterFont& font)
{
    size_t count = font.glyphs.size();
    size_t rowBytes = font.wideRows ? 4 : 1;
    size_t widthsOffset = FontHeaderSize;
    size_t rowsOffset = widthsOffset + count;
    size_t size = rowsOffset + count * static_cast<size_t>(font.height) * rowBytes;
    // For example, a wide font of 224 glyphs and 12 rows has its rows at 244 and a size of 244 +
    // 224 × 12 × 4 = 10996, which passes these checks.
    if (font.height < 0 || font.height > 255 || font.firstCode < 0 ||
        font.firstCode + count > 256 || rowsOffset > 0xFFFF || size > 0xFFFF)
        return {};
    Bytes out(FontHeaderSize, 0);
    const char* magic = font.wideRows ? "FN32" : "FNT8";
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(magic[i]);
    // Header bytes not set here stay zero.
    out[9] = static_cast<uint8_t>(font.height);
    out[10] = static_cast<uint8_t>(font.firstCode);
    PutBigEndian16(out, 14, static_cast<uint32_t>(widthsOffset));
    PutBigEndian16(out, 18, static_cast<uint32_t>(rowsOffset));
    for (const FontWriterGlyph& glyph : font.glyphs)
        Bytes_Put8(out, glyph.width);
    for (const FontWriterGlyph& glyph : font.glyphs) {
        for (int row = 0; row < font.height; ++row) {
            // Rows beyond the glyph's own are written blank, and extra rows beyond height are
            // dropped.
            uint32_t mask = static_cast<size_t>(row) < glyph.rows.size() ? glyph.rows[row] : 0;
            if (font.wideRows)
                Bytes_Put32(out, mask);
            else
                Bytes_Put8(out, mask >> 24);
        }
    }
    return out;
}
