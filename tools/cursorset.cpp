/*
 * Draws the cursor pictures and writes the cursor files. There are the animated map cursors from
 * the MapCursors table, the panel cursor as a 16-bit TGA, the click marker built from shapes 9 and
 * 8, the ten-frame selection ring and the group-number dots. Each picture starts from Blank, so
 * pixels left undrawn stay clear. CursorSet_Generate writes every file even after one fails and
 * reports whether all succeeded.
 */
#include "tools/cursorset.h"

#include <cstdlib>
#include <vector>

#include "tools/dataset.h"
#include "tools/pictureset.h"
#include "tools/tgawriter.h"

// The table's position is the shape number drawn by CursorSet_Picture. Entry 7 has no name, so no
// file is written for it.
static const struct {
    const char* name;
    int frames;
} MapCursors[] = {
    {"Cur_Sele", 2}, {"Cur_Fir1", 3}, {"Cur_Fir2", 3}, {"Cur_Fir3", 3}, {"Cur_Fir4", 3},
    {"Cur_Ancr", 2}, {"Cur_Forb", 2}, {nullptr, 0},    {"Cur_Dest", 4}, {"Cur_ab", 4},
};

static AnmPicture Blank(int size)
{
    AnmPicture picture;
    picture.width = picture.height = size;
    picture.index.assign(size * size, 0);
    picture.level.assign(size * size, ANM_PIXEL_CLEAR);
    return picture;
}

// Each shape is drawn by its own rule in colour 16 x shape + frame + 1, and
// the frames pulse by one pixel, so a screenshot tells every one apart.
AnmPicture CursorSet_Picture(int shape, int frame)
{
    // The radius alternates between 8 and 9 on even and odd frames, which gives the one-pixel
    // pulse.
    const int n = CURSORSET_SIZE, c = n / 2, r = 8 + frame % 2;
    AnmPicture picture = Blank(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            int dx = x - c, dy = y - c, ax = std::abs(dx), ay = std::abs(dy);
            bool on = false;
            switch (shape) {
            // The arrow is drawn from the picture's corner rather than its centre, which is why
            // CursorSet_Generate gives shape 0 the hot spot (0, 0).
            case 0: on = x + y < r + 6 && (x < 3 || y < 3 || x == y); break;    // arrow
            case 5: on = (ax < 2 && ay < r) || (dy > r - 3 && dy < r && ax < r); break;
            case 6: on = (ax + ay < r + 2 && ax + ay > r - 2) || ax == ay; break;
            case 8: on = ax + ay <= r && (ax + ay) % 3 != 1; break;             // diamond
            case 9: on = (ax == ay || ax + 1 == ay) && ax < r; break;           // cross
            default:                                                            // fire 1 to 4
                // This draws a two-pixel ring plus a horizontal bar whose half-length grows with
                // the shape number. Shape 4, for example, lights pixels with ax < 8.
                on = (ax * ax + ay * ay <= r * r && ax * ax + ay * ay >= (r - 2) * (r - 2)) ||
                     (ay == 0 && ax < shape * 2);
            }
            if (on) {
                // The largest value is 16 x 9 + 3 + 1 = 148, so it still fits in a byte.
                picture.index[y * n + x] = static_cast<uint8_t>(16 * shape + frame + 1);
                picture.level[y * n + x] = ANM_PIXEL_FULL;
            }
        }
    }
    return picture;
}

// 16-bit, 0x03E0 around a white-edged red arrow.
static TgaPicture PanelPicture()
{
    const int n = CURSORSET_INTF_SIZE;
    TgaPicture picture;
    picture.width = picture.height = n;
    picture.bitsPerPixel = 16;
    picture.pixels.resize(n * n * 2);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint16_t pixel = 0x03E0;
            // This is the triangle below the diagonal, cut off where x + y reaches 42. Its left
            // edge and diagonal are white.
            if (x <= y && x + y < 2 * n - 6)
                pixel = (x == 0 || x == y) ? 0x7FFF : 0x7C00;
            // The 16-bit pixel is stored low byte first.
            picture.pixels[(y * n + x) * 2] = static_cast<uint8_t>(pixel);
            picture.pixels[(y * n + x) * 2 + 1] = static_cast<uint8_t>(pixel >> 8);
        }
    return picture;
}

// A ring round the boat with four bars (indices 1 to 4) under it; frames
// base to base + 4 of each heading half differ in the ring's colour.
static AnmPicture MarkerPicture(int frame)
{
    const int n = 40, c = n / 2;
    AnmPicture picture = Blank(n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int d = (x - c) * (x - c) + (y - c) * (y - c);
            uint8_t colour = 0;
            // The ring lies between radius 16 and 18, in colour 8 to 17 for frames 0 to 9.
            if (d <= 18 * 18 && d >= 16 * 16)
                colour = static_cast<uint8_t>(8 + frame);
            // Bars sit on rows 32, 34, 36 and 38, in colours 1 to 4. They are drawn after the
            // ring, so they cover it where the two meet.
            if (y >= n - 8 && y < n && x >= 4 && x < n - 4 && (y - (n - 8)) % 2 == 0)
                colour = static_cast<uint8_t>(1 + (y - (n - 8)) / 2);
            if (colour) {
                picture.index[y * n + x] = colour;
                picture.level[y * n + x] = ANM_PIXEL_FULL;
            }
        }
    return picture;
}

// Group g's digit shown as g + 1 dots, in the group's own light colour on
// a dark outline.
AnmPicture CursorSet_GroupPicture(int frame)
{
    AnmPicture picture = Blank(12);
    int group = frame % 10;
    for (int dot = 0; dot <= group; ++dot) {
        // Dots run four to a row, three pixels apart. Frames 10 to 19 shift every dot down one
        // row. For group 9, dot 9 lands at x = 3, y = 8 + frame / 10.
        int x = dot % 4 * 3, y = dot / 4 * 4 + frame / 10;
        for (int k = 0; k < 4; ++k) {
            int at = (y + k / 2) * 12 + x + k % 2;
            picture.index[at] = static_cast<uint8_t>(MARKER_GROUP_FIRST + group);
            picture.level[at] = ANM_PIXEL_FULL;
        }
    }
    // The outline is drawn after all dots are placed, so it wraps the whole group.
    PictureSet_Outline(picture.index, picture.level, 12, 12, MARKER_OUTLINE, ANM_PIXEL_FULL);
    return picture;
}

bool CursorSet_Generate(const std::string& root)
{
    bool ok = true;
    const int hot = CURSORSET_SIZE / 2;
    for (int shape = 0; shape < 10; ++shape) {
        if (!MapCursors[shape].name)
            continue;
        std::vector<AnmPicture> pictures;
        for (int frame = 0; frame < MapCursors[shape].frames; ++frame)
            pictures.push_back(CursorSet_Picture(shape, frame));
        // Every shape except the arrow takes its hot spot at the picture's centre, (12, 12).
        Bytes file = AnmWriter_PicturesFile(pictures, shape == 0 ? 0 : hot, shape == 0 ? 0 : hot);
        ok &= !file.empty() && DataSet_WriteFile(root, std::string("DATA\\Cursors\\") +
                                                           MapCursors[shape].name + ".Anm", file);
    }
    Bytes panel = TgaWriter_Write(PanelPicture(), TGA_WRITE_TRUE_COLOUR);
    ok &= !panel.empty() && DataSet_WriteFile(root, "DATA\\Cursors\\Cur_Intf.TGA", panel);
    // Frames 0 and 1 of shape 9 come first, then frames 0 and 1 of shape 8, all centred.
    Bytes marker = AnmWriter_PicturesFile({CursorSet_Picture(9, 0), CursorSet_Picture(9, 1),
                                  CursorSet_Picture(8, 0), CursorSet_Picture(8, 1)},
                                 hot, hot);
    ok &= !marker.empty() && DataSet_WriteFile(root, "DATA\\Cursors\\Cur_Crx.Anm", marker);
    std::vector<AnmPicture> select;
    for (int frame = 0; frame < 10; ++frame)
        select.push_back(MarkerPicture(frame));
    // The hot spot (20, 20) is the centre of the 40-pixel ring.
    Bytes selectFile = AnmWriter_PicturesFile(select, 20, 20);
    ok &= !selectFile.empty() && DataSet_WriteFile(root, "DATA\\Cursors\\Select.anm", selectFile);
    std::vector<AnmPicture> groups;
    for (int frame = 0; frame < CURSORSET_GROUP_FRAMES; ++frame)
        groups.push_back(CursorSet_GroupPicture(frame));
    Bytes groupsFile = AnmWriter_PicturesFile(groups, -14, 20);
    ok &= !groupsFile.empty() && DataSet_WriteFile(root, "DATA\\Cursors\\Groups.anm", groupsFile);
    return ok;
}
