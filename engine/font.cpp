/*
 * Builds the two kinds of fonts. An image font is cut from an 8-bit picture of equal cells.
 * LayOutCells derives the cell size, NewImageFont allocates the font and its pixel block, and
 * CutGlyphs copies each cell and indexes it by character code, after which the picture is freed. A
 * font file is kept whole as read, with its header patched in place by Font_Load. Font_Glyph finds
 * a glyph's width and rows inside the file, and Font_GlyphRow turns one row into a 32-bit mask
 * with the leftmost pixel in bit 31.
 */
#include "engine/font.h"

#include <cstring>

#include "engine/err.h"
#include "engine/file.h"
#include "engine/ourmem.h"

ImageFont* ImageFontCaps = nullptr;
ImageFont* ImageFontBig = nullptr;
FontFile* FontMain = nullptr;
FontFile* FontSecond = nullptr;
FontFile* FontMenu = nullptr;
FontFile* FontBook = nullptr;
FontFile* FontSmall = nullptr;

struct CellLayout {
    i32 count, width, height;
};

// Glyph width = (picture width - margin) / count - margin; glyph height =
// picture height - 2 x margin.
static bool LayOutCells(i32 pictureWidth, i32 pictureHeight, i32 first, i32 last, i32 margin,
                        CellLayout* cells)
{
    // Codes must fit the 256-entry glyph table, and the sums are taken in i64 so they cannot wrap.
    // For example, a picture 100 pixels wide and 12 high holding 'A' to 'J' with margin 1 gives
    // count 10, width (100 - 1) / 10 - 1 = 8 and height 10.
    if (first < 0 || last > 255 || last < first || margin < 0)
        return false;
    cells->count = last - first + 1;
    i64 width = (static_cast<i64>(pictureWidth) - margin) / cells->count - margin;
    i64 height = static_cast<i64>(pictureHeight) - 2 * static_cast<i64>(margin);
    if (width <= 0 || height <= 0)
        return false;
    cells->width = static_cast<i32>(width);
    cells->height = static_cast<i32>(height);
    return true;
}

static void CutGlyphs(ImageFont* font, const u8* picture, i32 pictureWidth, i32 margin)
{
    u32 glyphBytes = static_cast<u32>(font->glyphWidth) * static_cast<u32>(font->glyphHeight);
    for (i32 i = 0; i < font->count; ++i) {
        u8* glyph = font->pixels + static_cast<size_t>(i) * glyphBytes;
        // Cell i starts after the left margin and i earlier cells, each followed by a margin: with
        // margin 1 and width 8, cell 2 starts at column 19. Rows start below the top margin.
        i32 left = margin + i * (font->glyphWidth + margin);
        for (i32 row = 0; row < font->glyphHeight; ++row)
            std::memcpy(glyph + static_cast<size_t>(row) * font->glyphWidth,
                        picture + static_cast<size_t>(margin + row) * pictureWidth + left,
                        static_cast<size_t>(font->glyphWidth));
        font->glyphs[font->first + i] = glyph;
    }
}

static ImageFont* NewImageFont(i32 first, i32 last, i32 flag, const CellLayout& cells)
{
    ImageFont* font = static_cast<ImageFont*>(OurMem_Alloc(sizeof(ImageFont), ERR_MEM_ALLOC));
    if (!font)
        return nullptr;
    // Computed in 64 bits, then passed to the allocator as 32 bits.
    u64 bytes = static_cast<u64>(cells.count) * cells.width * cells.height;
    font->pixels = static_cast<u8*>(OurMem_Alloc(static_cast<u32>(bytes), ERR_MEM_ALLOC));
    if (!font->pixels) {
        // The half-built font is freed, so a failure leaves nothing for the caller to release.
        OurMem_Free(&font, ERR_MEM_FREE);
        return nullptr;
    }
    font->first = static_cast<u8>(first);
    font->last = static_cast<u8>(last);
    font->count = cells.count;
    font->glyphWidth = cells.width;
    font->glyphHeight = cells.height;
    font->flag = static_cast<u8>(flag);
    return font;
}

ImageFont* Font_CutFromImage(const char* pictureName, i32 first, i32 last, i32 flag, i32 margin)
{
    i32 width = 0, height = 0, depth = 0;
    u16* picture = File_LoadPictureWithDepth(pictureName, &width, &height, &depth);
    CellLayout cells;
    // The picture must be 8-bit because cells are copied one byte per pixel.
    if (!picture || depth != 8 || !LayOutCells(width, height, first, last, margin, &cells)) {
        Err_ReportDetail(ERR_IMAGE_FONT, pictureName, ERR_HERE);
        if (picture)
            OurMem_Free(&picture, ERR_MEM_FREE);
        return nullptr;
    }
    ImageFont* font = NewImageFont(first, last, flag, cells);
    // A failed allocation is not reported again here. The picture is freed either way, since the
    // glyphs are copies.
    if (font)
        CutGlyphs(font, reinterpret_cast<const u8*>(picture), width, margin);
    OurMem_Free(&picture, ERR_MEM_FREE);
    return font;
}

// A font that never loaded is already reported; there is nothing to free.
void Font_FreeImageFont(ImageFont* font)
{
    if (!font)
        return;
    // The pixels are freed first, while the font that holds their pointer still exists.
    OurMem_Free(&font->pixels, ERR_MEM_FREE);
    OurMem_Free(&font, ERR_MEM_FREE);
}

static bool IsWideRowMagic(const char* magic)
{
    static const char Wide[] = "FN32";
    // Compares four bytes only and folds ASCII lower case, so the magic needs no terminator.
    for (int i = 0; i < 4; ++i) {
        char c = magic[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        if (c != Wide[i])
            return false;
    }
    return true;
}

static u16 FromBigEndian(u16 stored)
{
    const u8* bytes = reinterpret_cast<const u8*>(&stored);
    // Reads the two stored bytes in memory order, so the result is the same on any host: bytes
    // 0x01 0x40 give 0x0140 = 320.
    return static_cast<u16>((bytes[0] << 8) | bytes[1]);
}

FontFile* Font_Load(const char* path)
{
    u8* block = File_ReadAll(path);
    if (!block)
        return nullptr;
    // The header is laid over the block, so a shorter file could not even be read as one.
    if (LastFileSize < sizeof(FontFile)) {
        Err_ReportDetail(ERR_FONT_FILE, path, ERR_HERE);
        OurMem_Free(&block, ERR_MEM_FREE);
        return nullptr;
    }
    FontFile* font = reinterpret_cast<FontFile*>(block);
    // Both fields are written into the block's header bytes, replacing what the file held there.
    font->fileSize = LastFileSize;
    font->format = IsWideRowMagic(font->magic) ? FONT_FORMAT_32 : FONT_FORMAT_8;
    font->widthsOffset = FromBigEndian(font->widthsOffset);
    font->rowsOffset = FromBigEndian(font->rowsOffset);
    return font;
}

static u32 RowBytes(const FontFile* font)
{
    return font->format == FONT_FORMAT_32 ? 4u : 1u;
}

int Font_Glyph(const FontFile* font, u8 code, FontGlyph* glyph)
{
    if (!font || code < font->firstCode)
        return 0;
    u32 index = static_cast<u32>(code - font->firstCode);
    u32 glyphBytes = static_cast<u32>(font->height) * RowBytes(font);
    u32 rowsStart = font->rowsOffset + index * glyphBytes;
    // Both the width byte and the whole glyph must lie inside the file. For example, height 16 in
    // FN32 gives 64 bytes a glyph; with rowsOffset 320, glyph index 2 runs from 448 to 512, so the
    // file must hold at least 512 bytes.
    if (font->widthsOffset + index >= font->fileSize || rowsStart + glyphBytes > font->fileSize)
        return 0;
    const u8* file = reinterpret_cast<const u8*>(font);
    glyph->width = file[font->widthsOffset + index];
    glyph->rows = file + rowsStart;
    return 1;
}

u32 Font_GlyphRow(const FontFile* font, const FontGlyph* glyph, i32 row)
{
    if (font->format != FONT_FORMAT_32)
        return static_cast<u32>(glyph->rows[row]) << 24;
    const u8* bytes = glyph->rows + static_cast<size_t>(row) * 4;
    // Assembled byte by byte whatever the host order. row must lie below the font's height, since
    // Font_Glyph checked only those rows.
    return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) |
           (static_cast<u32>(bytes[2]) << 16) | (static_cast<u32>(bytes[3]) << 24);
}
