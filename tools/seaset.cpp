/*
 * Generates the sea files: a 16-frame wind vane and two anchors as ANM animations, and five
 * loading screens plus the water picture as TGA files. ANM pictures carry an index and a level per
 * pixel and become frames through AnmWriter_Frame. TGA pictures here are 16-bit, low byte first.
 * The vane's indices are PictureSet_MarkerPalette's entries and the anchors' are
 * PictureSet_AnchorPalette's.
 */
#include "tools/seaset.h"

#include <cmath>
#include <vector>

#include "tools/dataset.h"
#include "tools/pictureset.h"

enum { VANE_SIZE = 41, VANE_FRAMES = 16, WAIT_WIDTH = 800, WAIT_HEIGHT = 600 };

// Frame k: an arrow from the centre toward heading k (0 north, clockwise)
// and a ring round it, light on a dark outline.
AnmPicture SeaSet_VanePicture(int k)
{
    AnmPicture picture;
    picture.width = picture.height = VANE_SIZE;
    picture.index.assign(VANE_SIZE * VANE_SIZE, 0);
    picture.level.assign(VANE_SIZE * VANE_SIZE, ANM_PIXEL_CLEAR);
    auto plot = [&](int x, int y, uint8_t colour) {
        if (x < 0 || y < 0 || x >= VANE_SIZE || y >= VANE_SIZE)
            return;
        picture.index[y * VANE_SIZE + x] = colour;
        picture.level[y * VANE_SIZE + x] = ANM_PIXEL_FULL;
    };
    // Integer division makes the centre 20.0 in the 41-pixel square, so the ring's 96 samples at
    // radius 19 land within 1 to 39.
    const double centre = VANE_SIZE / 2;
    for (int a = 0; a < 96; ++a) {
        double t = a * 2 * M_PI / 96;
        plot(static_cast<int>(centre + 19 * std::sin(t)), static_cast<int>(centre - 19 * std::cos(t)),
             MARKER_VANE_RING);
    }
    double t = k * M_PI / 8;
    // Heading k is k x 22.5 degrees, and y grows downward, hence dy = -cos. Example: k 4 gives dx
    // 1, dy 0 and a 3-pixel-wide shaft running east along rows 19 to 21.
    double dx = std::sin(t), dy = -std::cos(t);
    // The shaft covers r 0 to 17. The head drawn next spans 5 pixels either side at r 12,
    // narrowing to under 2 at r 14, and the outline pass comes last so it rims the ring, shaft and
    // head.
    for (int r = 0; r <= 17; ++r)
        for (int w = -1; w <= 1; ++w)
            plot(static_cast<int>(std::lround(centre + r * dx - w * dy)),
                 static_cast<int>(std::lround(centre + r * dy + w * dx)),
                 static_cast<uint8_t>(MARKER_VANE_SHAFT + k));
    // The head: a wider bar across the tip.
    for (int w = -5; w <= 5; ++w)
        for (int r = 12; r <= 14; ++r)
            plot(static_cast<int>(std::lround(centre + r * dx - w * dy * (15 - r) / 3.0)),
                 static_cast<int>(std::lround(centre + r * dy + w * dx * (15 - r) / 3.0)),
                 static_cast<uint8_t>(MARKER_VANE_HEAD + k));
    // A dark rim, so the light vane shows on any sea.
    PictureSet_Outline(picture.index, picture.level, VANE_SIZE, VANE_SIZE, MARKER_OUTLINE, ANM_PIXEL_FULL);
    return picture;
}

// Every frame's hot spot is the square's centre, (20, 20); one failed frame empties the whole
// file.
static Bytes VaneFile()
{
    std::vector<AnmWriterFrame> frames;
    for (int k = 0; k < VANE_FRAMES; ++k) {
        AnmWriterFrame frame;
        if (!AnmWriter_Frame(SeaSet_VanePicture(k), VANE_SIZE / 2, VANE_SIZE / 2, &frame))
            return {};
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}

static uint16_t Rgb555(int r, int g, int b)
{
    // Clamps each channel to 0 to 31, unlike PalWriter_Colour's mask: 35 gives 31 here but 3
    // there.
    auto clamp = [](int v) { return v < 0 ? 0 : v > 31 ? 31 : v; };
    return static_cast<uint16_t>(clamp(r) << 10 | clamp(g) << 5 | clamp(b));
}

// A sky over a sea of waves, each picture in its own tones, with a dark
// band behind the loading text, which the game writes in a light tan.
static TgaPicture WaitPicture(int look)
{
    static const int tones[5][3] = {{6, 12, 20}, {20, 8, 4}, {4, 16, 8}, {16, 14, 4}, {10, 6, 18}};
    const int* tone = tones[look];
    TgaPicture picture;
    picture.width = WAIT_WIDTH;
    picture.height = WAIT_HEIGHT;
    picture.bitsPerPixel = 16;
    picture.pixels.resize(WAIT_WIDTH * WAIT_HEIGHT * 2);
    for (int y = 0; y < WAIT_HEIGHT; ++y) {
        for (int x = 0; x < WAIT_WIDTH; ++x) {
            // Sky rows 0 to 299 brighten downward with shade y / 30, from 0 to 9. Sea rows darken
            // from 10 by one per 40 rows, plus a 0 or 1 checker of 40 x 12 blocks; blue takes the
            // whole shade, red and green half. Example: y 420, x 50 gives 10 - 3 + 0 = 7.
            int shade = y < 300 ? y / 30 : 10 - (y - 300) / 40 + ((x / 40 + y / 12) % 2);
            uint16_t pixel = Rgb555(tone[0] + shade / 2, tone[1] + shade / 2, tone[2] + shade);
            if (y >= 550 && y <= 595)
                pixel = Rgb555(4, 3, 2);
            picture.pixels[(y * WAIT_WIDTH + x) * 2] = static_cast<uint8_t>(pixel);
            picture.pixels[(y * WAIT_WIDTH + x) * 2 + 1] = static_cast<uint8_t>(pixel >> 8);
        }
    }
    return picture;
}

// ---------------------------------------------------------------------------
// The sea picture

// Three crossing swells, each whole over 128 columns and 32 rows: -1 to 1.
static double Swell(double x, double y)
{
    // The weights 0.55 + 0.3 + 0.15 sum to 1, so the value stays within -1 to 1, and every term
    // repeats each 128 columns and 32 rows.
    const double turn = 2 * M_PI;
    return 0.55 * std::sin(turn * (x / 128 + y / 32)) + 0.3 * std::sin(turn * (2 * x / 128 - y / 32)) +
           0.15 * std::sin(turn * (3 * x / 128 + 2 * y / 32));
}

// There is no bounds check: callers keep x and y inside a 16-bit picture.
static void PutPixel(TgaPicture* picture, int x, int y, uint16_t pixel)
{
    size_t at = (static_cast<size_t>(y) * picture->width + x) * 2;
    picture->pixels[at] = static_cast<uint8_t>(pixel);
    picture->pixels[at + 1] = static_cast<uint8_t>(pixel >> 8);
}

TgaPicture SeaSet_WaterPicture()
{
    TgaPicture picture;
    picture.width = SEA_PICTURE_WIDTH;
    // Two stacked blocks of SEA_PICTURE_KEY_ROWS rows each: A on top, and the lighter B below.
    picture.height = 2 * SEA_PICTURE_KEY_ROWS;
    picture.bitsPerPixel = 16;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height * 2);
    for (int y = 0; y < SEA_PICTURE_KEY_ROWS; ++y)
        for (int x = 0; x < SEA_PICTURE_WIDTH; ++x) {
            double a = Swell(x, y);
            double b = Swell(x + 40, y + 10);   // B: the same waves moved on
            // As a goes from -1 to 1, A spans (1, 5, 11) to (5, 13, 23); B at b 1 is (7, 17, 25).
            PutPixel(&picture, x, y,
                     Rgb555(static_cast<int>(std::lround(3 + 2 * a)), static_cast<int>(std::lround(9 + 4 * a)),
                            static_cast<int>(std::lround(17 + 6 * a))));
            PutPixel(&picture, x, y + SEA_PICTURE_KEY_ROWS,
                     Rgb555(static_cast<int>(std::lround(5 + 2 * b)), static_cast<int>(std::lround(13 + 4 * b)),
                            static_cast<int>(std::lround(20 + 5 * b))));
        }
    return picture;
}

// ---------------------------------------------------------------------------
// The anchors

struct AnchorCanvas {
    AnmPicture* picture;
    // Marks the pixel opaque; points off the picture are dropped.
    void Plot(int x, int y, int index) const
    {
        if (x < 0 || y < 0 || x >= picture->width || y >= picture->height)
            return;
        size_t at = static_cast<size_t>(y) * picture->width + x;
        picture->index[at] = static_cast<uint8_t>(index);
        picture->level[at] = ANM_PIXEL_FULL;
    }
    // Iron lit from the left: lighter toward the left of each stroke.
    void Iron(int x, int y, int centre) const
    {
        // Integer division truncates toward zero. Example with centre 11: x 7 gives 7, x 11 gives
        // 5, x 15 gives 3; higher ramp indices are the brighter iron of the anchor palette.
        int shade = 5 - (x - centre) / 2;
        shade = shade < 0 ? 0 : shade > ANCHOR_IRON_COUNT - 1 ? ANCHOR_IRON_COUNT - 1 : shade;
        Plot(x, y, ANCHOR_IRON_FIRST + shade);
    }
};

// A ring, a stock across the shank, curved arms with flukes, and a rope
// wound round the shank and hanging from the ring.
AnmPicture SeaSet_AnchorPicture(int large)
{
    AnmPicture picture;
    // Small is 15 x 21 and large is 23 x 31. The ring circles (cx, ring) with radius ring, so its
    // top touches row 0.
    picture.width = large ? 23 : 15;
    picture.height = large ? 31 : 21;
    picture.index.assign(static_cast<size_t>(picture.width) * picture.height, 0);
    picture.level.assign(picture.index.size(), ANM_PIXEL_CLEAR);
    AnchorCanvas canvas = {&picture};
    const int w = picture.width, h = picture.height, cx = w / 2;
    const int ring = large ? 3 : 2;
    const int shank = large ? 1 : 0;   // half-width
    for (int a = 0; a < 64; ++a) {
        double t = a * 2 * M_PI / 64;
        canvas.Iron(static_cast<int>(std::lround(cx + ring * std::sin(t))),
                    static_cast<int>(std::lround(ring + ring * std::cos(t))), cx);
    }
    // The stock sits a row below the ring, at 2 ring + 2, and spans w / 3 either side; the shank
    // runs from just under the ring down to row h - 2.
    int stockY = 2 * ring + 2;
    for (int x = cx - w / 3; x <= cx + w / 3; ++x)
        for (int y = stockY; y <= stockY + (large ? 1 : 0); ++y)
            canvas.Iron(x, y, cx);
    for (int y = 2 * ring + 1; y < h - 1; ++y)
        for (int x = cx - shank; x <= cx + shank; ++x)
            canvas.Iron(x, y, cx);
    // The arms: the lower half of a circle ending in flukes.
    double radius = w / 2.0 - 1.5;
    // For the small anchor, radius 6 gives armY 21 - 2 - 6 = 13, so the arc's bottom reaches row
    // 19 and its tips sit at (cx ± 6, 13).
    double armY = h - 2 - radius;
    for (int a = 0; a <= 96; ++a) {
        double t = a * M_PI / 96;
        for (double r = radius - (large ? 1.5 : 1.0); r <= radius; r += 0.5)
            canvas.Iron(static_cast<int>(std::lround(cx - r * std::cos(t))),
                        static_cast<int>(std::lround(armY + r * std::sin(t))), cx);
    }
    for (int side : {-1, 1}) {
        int tipX = cx + side * static_cast<int>(std::lround(radius));
        int tipY = static_cast<int>(std::lround(armY));
        // Each fluke is a small wedge above its tip, widening downward and reaching inward toward
        // the shank.
        for (int k = 0; k < (large ? 4 : 3); ++k)
            for (int d = -k / 2; d <= k / 2 + 1; ++d)
                canvas.Iron(tipX - side * d, tipY - (large ? 4 : 3) + k, cx);
    }
    // The rope: turns round the shank below the stock, and a loose end.
    for (int y = stockY + 3; y < stockY + 3 + (large ? 9 : 6); ++y) {
        // Drawn after the iron, so the rope covers it. The shades stay in the rope range: y % 5
        // adds at most 4, giving indices 10 to 15.
        int x = cx + static_cast<int>(std::lround((shank + 2) * std::sin(y * 1.2)));
        canvas.Plot(x, y, ANCHOR_ROPE_FIRST + 2 + (y % 5));
        canvas.Plot(x + 1, y, ANCHOR_ROPE_FIRST + 1 + (y % 5));
    }
    for (int k = 0; k < (large ? 9 : 6); ++k) {
        // The loose end steps one column right per two rows from beside the ring, in shades 13 to
        // 15.
        int x = cx + ring + 1 + k / 2;
        int y = ring + k;
        canvas.Plot(x, y, ANCHOR_ROPE_FIRST + 4 + (k % 3));
    }
    return picture;
}

// One frame, its hot spot putting the anchor's middle on the middle of the
// cell the anchor is placed on.
static Bytes AnchorFile(int large)
{
    AnmPicture picture = SeaSet_AnchorPicture(large);
    AnmWriterFrame frame;
    // The hot spot offsets are half the size minus 16: (-9, -6) for the small anchor and (-5, -1)
    // for the large one.
    if (!AnmWriter_Frame(picture, picture.width / 2 - 16, picture.height / 2 - 16, &frame))
        return {};
    return AnmWriter_File({frame});
}

bool SeaSet_Generate(const std::string& root)
{
    Bytes vane = VaneFile();
    // The vane is written only if it encoded; the later files are still attempted.
    bool ok = !vane.empty() && DataSet_WriteFile(root, "DATA\\GIROUET.ANM", vane);
    static const char* const names[] = {"Wait", "Wait1", "Wait2", "Wait3", "Wait4"};
    for (int look = 0; look < 5; ++look) {
        Bytes file = TgaWriter_Write(WaitPicture(look), TGA_WRITE_RLE);
        ok &= !file.empty() &&
              DataSet_WriteFile(root, std::string("DATA\\Ecrans\\") + names[look] + ".TGA", file);
    }
    Bytes water = TgaWriter_Write(SeaSet_WaterPicture(), TGA_WRITE_TRUE_COLOUR);
    ok &= !water.empty() && DataSet_WriteFile(root, "DATA\\water.TGA", water);
    for (int large = 0; large < 2; ++large) {
        Bytes anchor = AnchorFile(large);
        ok &= !anchor.empty() &&
              DataSet_WriteFile(root, large ? "DATA\\Ani_Ter\\Mouil2.ANM" : "DATA\\Ani_Ter\\Mouil1.ANM",
                                anchor);
    }
    return ok;
}
