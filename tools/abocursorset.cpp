/*
 * Draws the boarding battle's six cursors and its selection and enemy markers as paletted
 * pictures, builds their palettes, and writes them into the data tree together with a patched copy
 * of the sea's cursor palette. Each cursor pixel takes index 16 x kind + frame + 1, and
 * AboCursorSet_CursorPalette fills those same entries, so a picture and its palette must change
 * together. AboCursorSet_Generate draws every frame and packs each kind into one ANM with its hot
 * spot. It then writes the three palettes, keeps going after a failed file, and returns false if
 * any file failed.
 */
#include "tools/abocursorset.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/dataset.h"
#include "tools/pictureset.h"

// Indexed by cursor kind, like the frame counts and hot spots below. Kind k is drawn by case k of
// CursorPixel, and the sixth kind, the rope, by its default case.
const char* const AboCursorSet_Files[ABOCURSOR_KINDS] = {
    "Cura_sel.ANM", "Cura_des.ANM", "Cura_sab.ANM", "Cura_pis.ANM", "Cura_int.ANM", "Cura_grp.ANM",
};
const int AboCursorSet_Frames[ABOCURSOR_KINDS] = {2, 3, 2, 2, 2, 4};
// Hot spots are (x, y) in the 24-pixel frame. The target and the crossed ring use (12, 12), the
// centre from which CursorPixel measures dx and dy.
const int AboCursorSet_Hot[ABOCURSOR_KINDS][2] = {{1, 1}, {12, 12}, {1, 1}, {1, 6}, {12, 12}, {12, 1}};

// The palette sets this outline index to a near-black. It lies above 16 x 5 + 3 + 1 = 84, the
// highest shape index, so it never collides with a shape colour.
enum { CURSOR_OUTLINE = 255 };

// Every pixel starts at index 0 and clear level, so only what is drawn afterwards shows.
static AnmPicture Blank(int width, int height)
{
    AnmPicture picture;
    picture.width = width;
    picture.height = height;
    picture.index.assign(width * height, 0);
    picture.level.assign(width * height, ANM_PIXEL_CLEAR);
    return picture;
}

// Compares squared distances, so no square root is taken. Both bounds are inclusive: inner 6 and
// outer 8 keep d from 36 to 64.
static bool Ring(int dx, int dy, int inner, int outer)
{
    int d = dx * dx + dy * dy;
    return d >= inner * inner && d <= outer * outer;
}

// Whether pixel (x, y) belongs to frame `frame` of the cursor's shape.
static bool CursorPixel(int kind, int frame, int x, int y)
{
    int dx = x - 12, dy = y - 12, ax = std::abs(dx), ay = std::abs(dy);
    switch (kind) {
    case 0:   // an arrow pointing up and left
        // A triangle under the diagonal x = y, cut off by x + y <= 17 + frame, so frame 1 reaches
        // one diagonal row further than frame 0.
        return x >= 1 && y >= 1 && x <= y && x + y <= 17 + frame;
    case 1:   // a target whose ring pulses
        // Frame f widens the ring to radii 6 + f to 8 + f, while the small cross at the centre
        // stays the same.
        return Ring(dx, dy, 6 + frame, 8 + frame) || (ax <= 2 && ay == 0) || (ay <= 2 && ax == 0);
    case 2: {   // a sabre, its point up and left
        // along runs down the diagonal from the top left and across measures the distance off it.
        // The blade is two pixels wide and grows one pixel per frame, and the guard crosses it at
        // along 31 to 33.
        int along = x + y, across = x - y;
        bool blade = (across == 0 || across == 1) && x >= 1 && x <= 15 + frame;
        bool guard = along >= 31 && along <= 33 && std::abs(across) <= 6;
        bool grip = (across == 0 || across == 1) && x >= 17 && x <= 21;
        return blade || guard || grip;
    }
    case 3: {   // a pistol, its muzzle on the left
        bool barrel = x >= 1 && x <= 15 && y >= 5 && y <= 7;
        // The grip slants right by one pixel every three rows below y = 8.
        bool grip = y >= 8 && y <= 17 && x >= 12 + (y - 8) / 3 && x <= 16 + (y - 8) / 3;
        // The flash appears only in frame 1: a small triangle left of the muzzle, 7 rows tall at x
        // = 0 and narrowing to 1 row at x = 3.
        bool flash = frame == 1 && x <= 3 && std::abs(y - 6) <= 3 - x;
        return barrel || grip || flash;
    }
    case 4:   // a ring crossed out
        // The ring's radius grows with the frame, like the target's. The bar runs along the
        // diagonal dx = dy, three pixels thick, and is clipped to 8 pixels from the centre.
        return Ring(dx, dy, 8 + frame, 10 + frame) || (std::abs(dx - dy) <= 1 && ax <= 8 && ay <= 8);
    default: {   // a rope with a swinging hook
        // Frames 0 and 2 hang straight, frame 1 swings the hook 2 pixels right and frame 3 swings
        // it 2 pixels left, so the four frames make one swing.
        int swing = frame == 1 ? 2 : frame == 3 ? -2 : 0;
        bool rope = std::abs(x - 12) <= 0 && y >= 1 && y <= 12;
        // The hook is a ring of radius 4 to 5, centred two rows below the rope's end, and kept
        // only from y = 12 down.
        bool hook = y >= 12 && Ring(x - 12 - swing, y - 14, 4, 5);
        return rope || hook;
    }
    }
}

AnmPicture AboCursorSet_Picture(int kind, int frame)
{
    const int n = ABOCURSOR_SIZE;
    AnmPicture picture = Blank(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (CursorPixel(kind, frame, x, y)) {
                // Example: kind 2 (sabre) frame 1 gets index 34, the entry
                // AboCursorSet_CursorPalette fills for that kind and frame.
                picture.index[y * n + x] = static_cast<uint8_t>(16 * kind + frame + 1);
                picture.level[y * n + x] = ANM_PIXEL_FULL;
            }
    // Outlined only after all shape pixels are set, using index 255 at full level.
    PictureSet_Outline(picture.index, picture.level, n, n, CURSOR_OUTLINE, ANM_PIXEL_FULL);
    return picture;
}

Palette555 AboCursorSet_CursorPalette()
{
    // Select yellow, destination green, sabre red, pistol orange, forbidden
    // crimson, rope blue; each frame a little darker.
    static const int base[ABOCURSOR_KINDS][3] = {{31, 31, 8}, {8, 31, 8}, {31, 6, 6},
                                                 {31, 17, 0}, {29, 0, 15}, {8, 16, 31}};
    Palette555 palette = {};
    for (int kind = 0; kind < ABOCURSOR_KINDS; ++kind)
        for (int frame = 0; frame < 4; ++frame) {
            // Each frame is 2 steps darker per channel, floored at 0: the pistol's base (31, 17,
            // 0) becomes (29, 15, 0) in frame 1, at index 50. All four frames are filled for every
            // kind, including kinds that have fewer frames.
            auto c = [&](int v) { return v > 2 * frame ? v - 2 * frame : 0; };
            palette[16 * kind + frame + 1] =
                PalWriter_Colour(c(base[kind][0]), c(base[kind][1]), c(base[kind][2]));
        }
    palette[CURSOR_OUTLINE] = PalWriter_Colour(1, 1, 2);
    return palette;
}

Palette555 AboCursorSet_MarkerPalette()
{
    Palette555 palette = {};
    palette[ABOMARKER_RING] = PalWriter_Colour(0, 30, 30);    // cyan
    palette[ABOMARKER_SHOT] = PalWriter_Colour(31, 20, 31);   // violet
    palette[ABOMARKER_ENEMY] = PalWriter_Colour(31, 10, 0);   // orange-red
    return palette;
}

// An ellipse round the man's feet: the hot spot is its centre.
static AnmPicture MarkerRing(uint8_t colour)
{
    AnmPicture picture = Blank(ABOMARKER_W, ABOMARKER_H);
    for (int y = 0; y < ABOMARKER_H; ++y)
        for (int x = 0; x < ABOMARKER_W; ++x) {
            // Centre (16, 14) with radii 13 and 6. The band 0.7 <= d <= 1.15 of the normalised
            // squared distance leaves a ring a few pixels thick, and AboCursorSet_Generate uses
            // (16, 14) as the hot spot.
            double ex = (x - 16) / 13.0, ey = (y - 14) / 6.0, d = ex * ex + ey * ey;
            if (d >= 0.7 && d <= 1.15) {
                picture.index[y * ABOMARKER_W + x] = colour;
                picture.level[y * ABOMARKER_W + x] = ANM_PIXEL_FULL;
            }
        }
    return picture;
}

AnmPicture AboCursorSet_SelectionMarker(int shots)
{
    AnmPicture picture = MarkerRing(ABOMARKER_RING);
    // A two-by-two mark a shot left, under the ring.
    for (int k = 0; k < shots && k < ABOMARKER_SHOTS; ++k)
        for (int y = ABOMARKER_H - 2; y < ABOMARKER_H; ++y)
            for (int x = 5 + 4 * k; x < 7 + 4 * k; ++x) {
                // Mark k covers x 5 + 4k to 6 + 4k on the last two rows, so the sixth mark (k = 5)
                // ends at x 26, inside the width of 32. Counts above 6 stop at six marks and
                // negative counts draw none.
                picture.index[y * ABOMARKER_W + x] = ABOMARKER_SHOT;
                picture.level[y * ABOMARKER_W + x] = ANM_PIXEL_FULL;
            }
    return picture;
}

AnmPicture AboCursorSet_EnemyMarker()
{
    return MarkerRing(ABOMARKER_ENEMY);
}

// The sea game's cursor palette as the fixed palettes wrote it.
static Bytes SeaCursorPalette(const std::string& root)
{
    // A missing or unreadable file leaves bytes empty.
    std::ifstream in(DataSet_HostPath(root, "DATA\\Cursors\\curseurs.555"), std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fewer than 512 bytes, which is less than 256 two-byte entries, falls back to the fixed
    // palette.
    return bytes.size() >= 512 ? bytes : PalWriter_Write({PictureSet_FixedPalette(1, 0)});
}

uint16_t AboCursorSet_MoveMarkerColour()
{
    return PalWriter_Colour(20, 31, 0);
}

// The battle's copy of the sea game's cursor palette, but for the click
// marker: the sea's entries for it are brown, which is lost on a deck.
static Bytes BattleCursorPalette(const std::string& root)
{
    Bytes bytes = SeaCursorPalette(root);
    const uint16_t colour = AboCursorSet_MoveMarkerColour();
    for (int shape : {ABOCURSOR_MARKER_CROSS, ABOCURSOR_MARKER_DIAMOND})
        for (int frame = 0; frame < 2; ++frame) {
            // Entries are two bytes each, low byte first, counted from byte 0. For example, shape
            // 9 frame 1 is index 146, which sits at bytes 292 and 293.
            size_t at = static_cast<size_t>(16 * shape + frame + 1) * 2;
            bytes[at] = static_cast<uint8_t>(colour);
            bytes[at + 1] = static_cast<uint8_t>(colour >> 8);
        }
    return bytes;
}

static bool Write(const std::string& root, const std::string& name, const Bytes& file)
{
    // An empty file means the writer failed: it is reported as false and nothing is written.
    return !file.empty() && DataSet_WriteFile(root, name, file);
}

bool AboCursorSet_Generate(const std::string& root)
{
    bool ok = true;
    for (int kind = 0; kind < ABOCURSOR_KINDS; ++kind) {
        std::vector<AnmPicture> pictures;
        for (int frame = 0; frame < AboCursorSet_Frames[kind]; ++frame)
            pictures.push_back(AboCursorSet_Picture(kind, frame));
        // ok &= keeps going after a failed write, so every file is tried and the result is false
        // if any of them failed.
        ok &= Write(root, std::string("DATA\\Abordage\\Cursors\\") + AboCursorSet_Files[kind],
                    AnmWriter_PicturesFile(pictures, AboCursorSet_Hot[kind][0], AboCursorSet_Hot[kind][1]));
    }
    std::vector<AnmPicture> rings;
    // Seven frames for shots 0 to 6, so frame n shows n marks. Both marker files use the ring's
    // centre (16, 14) as their hot spot.
    for (int shots = 0; shots <= ABOMARKER_SHOTS; ++shots)
        rings.push_back(AboCursorSet_SelectionMarker(shots));
    ok &= Write(root, "DATA\\Abordage\\Interf\\Selec_AB.ANM", AnmWriter_PicturesFile(rings, 16, 14));
    ok &= Write(root, "DATA\\Abordage\\Interf\\Selec_A2.ANM",
                AnmWriter_PicturesFile({AboCursorSet_EnemyMarker()}, 16, 14));
    const std::string palettes = "DATA\\Abordage\\Palette\\";
    ok &= Write(root, palettes + "Cura.555", PalWriter_Write({AboCursorSet_CursorPalette()}));
    ok &= Write(root, palettes + "Curs_AB.555", PalWriter_Write({AboCursorSet_MarkerPalette()}));
    // Reads the sea's cursor palette from the same root and writes it back under the battle's
    // name, with the click marker's entries recoloured.
    ok &= Write(root, palettes + "Curseurs.555", BattleCursorPalette(root));
    return ok;
}
