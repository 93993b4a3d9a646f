/*
 * Draws the platform dot font into two colour-mapped font pictures and builds the fixed .555
 * palettes, with helpers that outline indexed pictures and paint dot text into 16-bit pictures.
 * PictureSet_Generate encodes both fonts, then WriteFixedPalettes walks the file table and writes
 * each file through PalWriter_Write. Every result is folded into one flag with &=, so a failure
 * does not stop the later files.
 */
#include "tools/pictureset.h"

#include <algorithm>
#include <cstring>

#include "platform/sysdots.h"
#include "tools/boatset.h"

// The dot font the image fonts are drawn from is the platform's own.
using GlyphShape = SysDotShape;
static GlyphShape ShapeOf(int code)
{
    return SysDots_Shape(code);
}
static const auto& AccentRows = SysDotAccentRows;

// A glyph's window in a font picture. Set drops writes outside it, so scaled dots never reach a
// neighbouring cell or the margin, while Get does not clip.
struct Cell {
    TgaPicture* picture;
    int left, top, width, height;
    void Set(int x, int y, uint8_t index) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        picture->pixels[static_cast<size_t>(top + y) * picture->width + left + x] = index;
    }
    uint8_t Get(int x, int y) const
    {
        return picture->pixels[static_cast<size_t>(top + y) * picture->width + left + x];
    }
};

// The dots scaled to fill the cell below the accent rows, with a shadow to
// the lower right.
static void DrawGlyph(const Cell& cell, int code)
{
    GlyphShape shape = ShapeOf(code);
    // Only cells 18 or more pixels tall reserve three top rows for accents.
    int accentRows = cell.height >= 18 ? 3 : 0;
    // The -1 keeps the last row free for the cedilla. For 12 x 18: scaleX 2, scaleY (18 - 3 - 1) /
    // 7 = 2, left 1, dots on rows 3 to 16; for 10 x 14: scaleX 2, scaleY 1, left 0.
    int scaleX = cell.width / 5 > 0 ? cell.width / 5 : 1;
    int scaleY = (cell.height - accentRows - 1) / 7 > 0 ? (cell.height - accentRows - 1) / 7 : 1;
    int left = (cell.width - 5 * scaleX) / 2;
    auto dot = [&](int column, int row, int top) {
        for (int dy = 0; dy < scaleY; ++dy)
            for (int dx = 0; dx < scaleX; ++dx)
                cell.Set(left + column * scaleX + dx, top + row * scaleY + dy, 1);
    };
    // Bit 0x10 is the leftmost of the row's 5 columns.
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 5; ++column)
            if (shape.rows[row] & (0x10 >> column))
                dot(column, row, accentRows);
    // Accent marks take rows 0 and 1, scaled across but only one pixel tall.
    if (accentRows && shape.accent != SYS_DOT_NO_ACCENT && shape.accent != SYS_DOT_CEDILLA)
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 5; ++column)
                if (AccentRows[shape.accent][row] & (0x10 >> column))
                    for (int dx = 0; dx < scaleX; ++dx)
                        cell.Set(left + column * scaleX + dx, row, 1);
    // The cedilla is one dot under the middle column on the last row, drawn even when there are no
    // accent rows.
    if (shape.accent == SYS_DOT_CEDILLA)
        for (int dx = 0; dx < scaleX; ++dx)
            cell.Set(left + 2 * scaleX + dx, cell.height - 1, 1);
    // A clear pixel whose upper-left neighbour is a stroke becomes shadow. The test reads index 1,
    // so new shadow never spreads, and row 0 and column 0 get none.
    for (int y = cell.height - 1; y > 0; --y)
        for (int x = cell.width - 1; x > 0; --x)
            if (cell.Get(x, y) == 0 && cell.Get(x - 1, y - 1) == 1)
                cell.Set(x, y, 2);
}

// Example: codes 48 to 90 at 10 x 14 give 43 cells and a picture 1 + 43 x 11 = 474 wide and 16
// high.
TgaPicture PictureSet_FontPicture(int first, int last, int glyphWidth, int glyphHeight)
{
    const int margin = 1;
    int count = last - first + 1;
    TgaPicture picture;
    picture.width = margin + count * (glyphWidth + margin);
    picture.height = glyphHeight + 2 * margin;
    picture.bitsPerPixel = 8;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
    // Entries match DrawGlyph's indices: 0 background, 1 stroke, 2 shadow.
    picture.colourMap = {0x000000, 0xF0E0B0, 0x503010};
    for (int i = 0; i < count; ++i) {
        Cell cell = {&picture, margin + i * (glyphWidth + margin), margin, glyphWidth, glyphHeight};
        DrawGlyph(cell, first + i);
    }
    return picture;
}

// 256 distinct colours, none black: red and green walk a 16 x 16 grid, blue
// tells the files apart; palette p of a file is the first rotated by 16 p.
Palette555 PictureSet_FixedPalette(int seed, int p)
{
    Palette555 palette;
    for (int i = 0; i < 256; ++i) {
        // k visits 0 to 255 once, so each red and green pair (4 to 19) occurs once; blue is 1 to
        // 31. Example: seed 3, p 1, i 0 give k 16 and (5, 4, 4).
        int k = (i + 16 * p) % 256;
        palette[i] = PalWriter_Colour(4 + (k >> 4), 4 + (k & 15), 1 + seed % 31);
    }
    return palette;
}

// The old chart's colours: light paper, brown ink and tan land, every red
// from 24 up. No other palette of the set and no sea picture uses such a
// red, so the old chart is recognisable on screen.
Palette555 PictureSet_ParchmentPalette()
{
    Palette555 palette;
    // 64 to 127 is the darkest band, 128 to 191 the middle one, and the rest the lightest.
    // Example: i 70 gives k 6 and (24, 16, 8).
    for (int i = 0; i < 256; ++i) {
        int k = i % 64;
        if (i >= 64 && i < 128)
            palette[i] = PalWriter_Colour(24 + k % 3, 14 + k % 4, 6 + k % 4);
        else if (i >= 128 && i < 192)
            palette[i] = PalWriter_Colour(27 + k % 3, 21 + k % 4, 12 + k % 4);
        else
            palette[i] = PalWriter_Colour(30 + k % 2, 26 + k % 4, 18 + k % 5);
    }
    return palette;
}

Palette555 PictureSet_AnchorPalette()
{
    Palette555 palette;
    for (int i = 0; i < 256; ++i) {
        int k = i % 12;
        palette[i] = PalWriter_Colour(8 + k, 8 + k, 10 + k);   // dark iron
    }
    // Indices 1 to 8 override the dim cycle with a ramp from (9, 9, 11) to (23, 23, 25), and 9 to
    // 16 with rope from (11, 7, 2) to (18, 14, 9).
    for (int k = 0; k < ANCHOR_IRON_COUNT; ++k)
        palette[ANCHOR_IRON_FIRST + k] = PalWriter_Colour(9 + 2 * k, 9 + 2 * k, 11 + 2 * k);
    for (int k = 0; k < ANCHOR_ROPE_COUNT; ++k)
        palette[ANCHOR_ROPE_FIRST + k] = PalWriter_Colour(11 + k, 7 + k, 2 + k);
    return palette;
}

Palette555 PictureSet_MarkerPalette()
{
    // Starting from a fixed palette keeps the indices left untouched distinct from one another.
    Palette555 palette = PictureSet_FixedPalette(10, 0);
    static const int Groups[10][3] = {{31, 31, 8},  {8, 31, 31},  {31, 12, 31}, {31, 22, 8},
                                      {18, 31, 12}, {31, 31, 31}, {31, 18, 22}, {18, 24, 31},
                                      {31, 26, 14}, {31, 16, 14}};
    for (int g = 0; g < 10; ++g)
        palette[MARKER_GROUP_FIRST + g] = PalWriter_Colour(Groups[g][0], Groups[g][1], Groups[g][2]);
    palette[MARKER_OUTLINE] = PalWriter_Colour(2, 2, 3);
    palette[MARKER_VANE_RING] = PalWriter_Colour(29, 29, 25);
    // Each of the 16 vane frames gets its own shaft index and head index, all sharing two colours.
    for (int k = 0; k < 16; ++k) {
        palette[MARKER_VANE_SHAFT + k] = PalWriter_Colour(31, 30, 18);
        palette[MARKER_VANE_HEAD + k] = PalWriter_Colour(31, 20, 10);
    }
    return palette;
}

void PictureSet_Outline(std::vector<uint8_t>& index, std::vector<uint8_t>& level, int width,
                        int height, uint8_t outline, uint8_t full)
{
    // Drawn is captured before any change, so outline pixels added in this pass do not count as
    // drawn and the ring stays one pixel wide. A lone full pixel gets its eight neighbours
    // outlined, no more.
    std::vector<uint8_t> drawn(level.size());
    for (size_t i = 0; i < level.size(); ++i)
        drawn[i] = level[i] == full;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t at = static_cast<size_t>(y) * width + x;
            if (drawn[at])
                continue;
            bool beside = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    beside |= nx >= 0 && ny >= 0 && nx < width && ny < height &&
                              drawn[static_cast<size_t>(ny) * width + nx];
                }
            if (beside) {
                index[at] = outline;
                level[at] = full;
            }
        }
}

Palette555 PictureSet_AlertPalette()
{
    Palette555 palette;
    // Indices 0 to 175 hold 11 nations' 16 sail colours; for example, i 37 is nation 2, shade 5.
    // The rest cycle through 8 dim blue-grey tones.
    for (int i = 0; i < 256; ++i)
        palette[i] = i < 16 * 11 ? BoatSet_SailColour(i / 16, i % 16)
                                 : PalWriter_Colour(4 + i % 8, 6 + i % 8, 8 + i % 8);
    // No icon draws colour 0: a shade of its own tells this file from the
    // sails' palette.
    palette[0] = PalWriter_Colour(9, 9, 12);
    return palette;
}

Palette555 PictureSet_BuildingPalette()
{
    Palette555 palette;
    // Within each 24-index frame only the first 12 indices are overwritten, so the other 12 keep
    // this grey.
    for (int i = 0; i < 256; ++i)
        palette[i] = PalWriter_Colour(12, 12, 12);
    // Per base, per frame: a colour at shade 0, every shade a step lighter.
    // No channel leads the others by much: flags and sails keep the strong
    // colours of the map.
    struct Family {
        int r, g, b;
    };
    static const Family Families[2][4] = {
        // Drydock and lighthouse: grey stone, sandstone, brick, charred.
        {{12, 12, 14}, {20, 17, 14}, {18, 12, 12}, {3, 3, 3}},
        // House and fortress: whitewash, buff, slate, charred.
        {{22, 21, 18}, {22, 18, 16}, {10, 12, 16}, {5, 4, 3}},
    };
    const int bases[2] = {20, 120};
    for (int kind = 0; kind < 2; ++kind)
        for (int frame = 0; frame < 4; ++frame)
            for (int shade = 0; shade < 12; ++shade) {
                const Family& f = Families[kind][frame];
                // Each shade adds shade / 2 to every channel, capped at 31. House whitewash at
                // shade 11 is index 131, (27, 26, 23).
                auto channel = [&](int c) { return std::min(31, c + shade / 2); };
                palette[bases[kind] + frame * 24 + shade] = PalWriter_Colour(channel(f.r), channel(f.g), channel(f.b));
            }
    // The scaffolds' timber.
    for (int i = 0; i < 8; ++i)
        palette[200 + i] = PalWriter_Colour(16 - i / 2, 12 - i / 2, 9 - i / 2);
    return palette;
}

// The name below DATA without extension, and the palette count used when BoatSet_Palette has none
// for it.
struct FixedPaletteFile {
    const char* name;
    int palettes;
};

// An entry's position is its seed, so reordering entries changes the colours of the generic
// palettes.
static const FixedPaletteFile FixedPaletteFiles[] = {
    {"Fow\\Vc_mer0", 1},      {"Cursors\\curseurs", 1}, {"sink", 1},
    {"Bar_Pal", 1},           {"Bateaux\\allskiff", 1}, {"Bateaux\\allsails", 1},
    {"wake", 1},              {"Expl1", 1},             {"Edifices\\Batim", 1},
    {"BarGame1", 1},          {"selectgp", 1},          {"Cursors\\select", 8},
    {"Alerts\\Alertes", 1},   {"tonn", 1},              {"ani_mer", 4},
    {"Nuage1", 1},            {"Ani_Ter\\Mouil", 1},    {"Glou", 1},
    {"Bateaux\\coq_nb", 1},   {"Bateaux\\voil_nb", 1},  {"Board\\intf", 1},
    {"new_wake", 1},
};

static bool WriteFixedPalettes(const std::string& root)
{
    bool ok = true;
    int seed = 0;
    for (const FixedPaletteFile& file : FixedPaletteFiles) {
        // The boats' palettes have colours of their own, the old chart's a
        // parchment's, the anchors' iron and rope.
        std::vector<Palette555> palettes = BoatSet_Palette(file.name);
        // BoatSet_Palette wins when it is non-empty. Otherwise the name picks a specific palette,
        // repeated file.palettes times, or rotated palette p of this seed.
        if (palettes.empty())
            for (int p = 0; p < file.palettes; ++p)
                palettes.push_back(std::strcmp(file.name, "Fow\\Vc_mer0") == 0
                                       ? PictureSet_ParchmentPalette()
                                   : std::strcmp(file.name, "Ani_Ter\\Mouil") == 0
                                       ? PictureSet_AnchorPalette()
                                   : std::strcmp(file.name, "selectgp") == 0
                                       ? PictureSet_MarkerPalette()
                                   : std::strcmp(file.name, "Alerts\\Alertes") == 0
                                       ? PictureSet_AlertPalette()
                                   : std::strcmp(file.name, "Edifices\\Batim") == 0
                                       ? PictureSet_BuildingPalette()
                                       : PictureSet_FixedPalette(seed, p));
        ok &= DataSet_WriteFile(root, std::string("DATA\\") + file.name + ".555",
                                PalWriter_Write(palettes));
        // The seed advances for every entry, boat files included.
        ++seed;
    }
    return ok;
}

bool PictureSet_Generate(const std::string& root)
{
    TgaLayout bottomUp;
    TgaLayout topDown;
    topDown.topDown = true;
    Bytes caps = TgaWriter_Write(PictureSet_FontPicture(48, 90, 10, 14), TGA_WRITE_COLOUR_MAPPED,
                                 bottomUp);
    Bytes big = TgaWriter_Write(PictureSet_FontPicture(32, 224, 12, 18), TGA_WRITE_COLOUR_MAPPED,
                                topDown);
    // An empty encoding counts as failure, but the writes are still attempted.
    bool ok = !caps.empty() && !big.empty();
    ok &= DataSet_WriteFile(root, "DATA\\FONT.TGA", caps);
    ok &= DataSet_WriteFile(root, "DATA\\FONTBIGB.TGA", big);
    ok &= WriteFixedPalettes(root);
    return ok;
}

int PictureSet_TextWidth(const std::string& text, int scale)
{
    // Each glyph is 5 dots plus a 1-dot gap, minus the last gap: "AB" at scale 2 is 2 x 6 x 2 - 2
    // = 22.
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

void PictureSet_PaintText(TgaPicture& picture, int x, int y, const std::string& text, int scale,
                          uint16_t colour)
{
    auto put = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
            return;
        // The picture needs 2 bytes per pixel; colours are stored low byte first.
        size_t at = (static_cast<size_t>(py) * picture.width + px) * 2;
        picture.pixels[at] = static_cast<uint8_t>(colour);
        picture.pixels[at + 1] = static_cast<uint8_t>(colour >> 8);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // The uint8_t cast keeps codes above 127 positive. Only the 5 x 7 dots are painted, with
        // no accents and no shadow.
        GlyphShape shape = ShapeOf(static_cast<uint8_t>(text[i]));
        int left = x + static_cast<int>(i) * 6 * scale;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (shape.rows[row] & (0x10 >> column))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            put(left + column * scale + dx, y + row * scale + dy);
    }
}
