/*
 * Draws the sea's ambient animations as paletted pictures and writes them, with the palettes they
 * need, into the data tree: smoke, fire, explosions, impacts, splashes, barrels, wreckage, wakes,
 * clouds, gulls, whales, leaps, spouts and building workers. Each drawing function returns its
 * frames on a local Canvas that clips its plots and shades ellipses from centre to rim. FileOf and
 * CentredFile then pack the frames, with hot spots, into ANM bytes. Pictures drawn in the OWN
 * index block rely on WriteOwnPalettes placing each palette's own colours there, and the explosion
 * palette also carries the splash colours. AmbientSet_Generate builds every file in memory, writes
 * the palettes and then each file, and returns false if any step failed.
 */
#include "tools/ambientset.h"

#include <cmath>
#include <cstring>

#include "tools/pictureset.h"

namespace {

const double Pi = 3.14159265358979323846;

struct Shade {
    int r, g, b;
};

// Each owner's colours step along one channel from a base no other palette
// of the set uses: the generated palettes keep red and green below 20, the
// other fixed ones other blues.
std::vector<uint16_t> Own(Shade base, Shade step)
{
    // Example: Nuage1's base 21 with step 1 gives the greys (21, 21, 21), (22, 22, 22), (23, 23,
    // 23) and so on, one level per index.
    std::vector<uint16_t> colours;
    for (int i = 0; i < AMBIENTSET_OWN_COUNT; ++i)
        colours.push_back(PalWriter_Colour(base.r + step.r * i, base.g + step.g * i, base.b + step.b * i));
    return colours;
}

// A blank AnmPicture of index 0 and clear level, which Plot and Ellipse draw into. Every drawing
// function below makes a fresh one for each frame.
struct Canvas {
    AnmPicture picture;
    Canvas(int w, int h)
    {
        picture.width = w;
        picture.height = h;
        picture.index.assign(static_cast<size_t>(w) * h, 0);
        picture.level.assign(static_cast<size_t>(w) * h, ANM_PIXEL_CLEAR);
    }
    void Plot(int x, int y, int index, int level = ANM_PIXEL_FULL)
    {
        // Plots outside the picture are dropped, so shapes may run past the edge.
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            return;
        size_t at = static_cast<size_t>(y) * picture.width + x;
        picture.index[at] = static_cast<uint8_t>(index);
        picture.level[at] = static_cast<uint8_t>(level);
    }
    // A filled ellipse; the shade index runs across it from first over count colours.
    void Ellipse(double cx, double cy, double rx, double ry, int first, int count, int level = ANM_PIXEL_FULL)
    {
        if (rx <= 0 || ry <= 0)
            return;
        // The bounding box is truncated to int, and Plot drops any negative coordinates.
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
                double ex = (x - cx) / rx, ey = (y - cy) / ry;
                double d = ex * ex + ey * ey;
                if (d > 1)
                    continue;
                // The shade follows the squared normalised distance. With count 3, d = 0.5 gives
                // first + 1 and only d = 1 reaches first + 2, so the centre takes first.
                int shade = count > 1 ? static_cast<int>(d * (count - 1)) : 0;
                Plot(x, y, first + shade, level);
            }
    }
};

Bytes FileOf(const std::vector<AnmPicture>& pictures, const std::vector<std::pair<int, int>>& hots)
{
    std::vector<AnmWriterFrame> frames;
    for (size_t i = 0; i < pictures.size(); ++i) {
        AnmWriterFrame frame;
        // hots must hold at least as many entries as pictures. If AnmWriter_Frame rejects any
        // frame, the whole file comes back empty, and AmbientSet_Generate then counts it as
        // failed.
        if (!AnmWriter_Frame(pictures[i], hots[i].first, hots[i].second, &frame))
            return {};
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}

// Frames centred on their hot spot.
Bytes CentredFile(const std::vector<AnmPicture>& pictures)
{
    std::vector<std::pair<int, int>> hots;
    for (const AnmPicture& p : pictures)
        hots.push_back({p.width / 2, p.height / 2});
    return FileOf(pictures, hots);
}

// OWN is the first palette index of the block that WriteOwnPalettes fills with a file's own
// colours, and OWNS is the block's length.
const int OWN = AMBIENTSET_OWN_FIRST, OWNS = AMBIENTSET_OWN_COUNT;

// Smoke and fire loops: puffs rising in turn; fire adds a core of warm
// generic shades.
std::vector<AnmPicture> Smoke(int size, int frames, bool fire, int variant)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(size, size);
        for (int k = 0; k < 3; ++k) {
            // Each of the three puffs is a third of the loop ahead of the one before. With 8
            // frames, frame 0 puts puff 1 at t = (8/3) / 8 = 0.33, and fmod wraps t back into the
            // range 0 to 1.
            double t = std::fmod((f + k * frames / 3.0) / frames, 1.0);
            // As t goes from 0 to 1, a puff rises from 0.8 to 0.2 of the size, drifts a sixth of
            // the size to the right (variant 0) or left, and grows.
            double cx = size / 2.0 + (variant ? -1 : 1) * t * size / 6, cy = size * (0.8 - 0.6 * t);
            // A puff drops from full level to level 24 once it is past 0.6 of its rise. Each puff
            // uses its own three shades, starting at 0x44, 0x55 or 0x66.
            c.Ellipse(cx, cy, size / 6.0 + t * size / 8, size / 7.0 + t * size / 10, 0x44 + 0x11 * k, 3,
                      t < 0.6 ? static_cast<int>(ANM_PIXEL_FULL) : 24);
        }
        if (fire)
            c.Ellipse(size / 2.0, size * 0.8, size / 6.0 + (f % 2), size / 8.0, 0xE8 + (f % 4), 4);
        out.push_back(c.picture);
    }
    return out;
}

// An explosion: a ball of the explosion's own colours growing, then breaking up.
std::vector<AnmPicture> Explosion(int size, int frames)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(size, size);
        // The radius grows linearly and reaches half the size in the last frame: size 40 over 12
        // frames ends at 20.
        double r = size / 2.0 * (f + 1) / frames;
        c.Ellipse(size / 2.0, size / 2.0, r, r, OWN, OWNS);
        // In the second half, a growing centre is overwritten with index 0 at level 1, opening up
        // the ball. For size 40, frame 9 of 12, r = 16.67 and the hole's radius is 16.67 x 3 / 12
        // x 2 = 8.33.
        if (f > frames / 2)
            c.Ellipse(size / 2.0, size / 2.0, r * (f - frames / 2) / frames * 2, r * (f - frames / 2) / frames * 2,
                      0, 1, 1);
        out.push_back(c.picture);
    }
    return out;
}

std::vector<AnmPicture> Impact(int size, int frames, int first)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(size, size);
        for (int ray = 0; ray < 8; ++ray) {
            // Eight rays 45 degrees apart, each a 4-pixel dash that starts f pixels out, so the
            // dashes fly outward one pixel per frame. Opposite rays share one of four colours.
            double a = ray * Pi / 4;
            for (int d = f; d < f + 4; ++d)
                c.Plot(static_cast<int>(size / 2 + std::cos(a) * d), static_cast<int>(size / 2 + std::sin(a) * d),
                       first + ray % 4);
        }
        out.push_back(c.picture);
    }
    return out;
}

// A column of water rising and falling.
std::vector<AnmPicture> Splash(int frames)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(20, 32);
        // The column's height follows half a sine that never reaches 0 at either end: with 8
        // frames, frame 3 is 14 x sin(4 pi / 9) = 13.8.
        double h = 14.0 * std::sin(Pi * (f + 1) / (frames + 1));
        // Centred h / 2 above y = 28 with radius h / 2 + 1, so its foot stays at the water line.
        // The column uses splash indices 0 to 3 and the ring below uses 4 and 5, matching the six
        // colours AmbientSet_SplashColours returns.
        c.Ellipse(10, 28 - h / 2, 3 + f % 2, h / 2 + 1, AMBIENTSET_SPLASH_FIRST, 4);
        c.Ellipse(10, 28, 8, 3, AMBIENTSET_SPLASH_FIRST + 4, 2);
        out.push_back(c.picture);
    }
    return out;
}

// A barrel bobbing, in the barrel's own colours.
std::vector<AnmPicture> Barrel(int frames)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(16, 16);
        // The barrel sits one pixel lower in frames where f % 4 is 2 or 3.
        c.Ellipse(8, 8 + (f % 4 < 2 ? 0 : 1), 5, 6, OWN, OWNS);
        out.push_back(c.picture);
    }
    return out;
}

// Planks drifting apart, or the hull going down.
std::vector<AnmPicture> Wreck(bool hull, int frames)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(48, 48);
        if (hull) {
            // The hull flattens from a height of 11 to just over 1. Because f / 2 is an integer
            // division, its width shrinks from 18 in steps of two frames.
            double h = 10.0 * (frames - f) / frames + 1;
            c.Ellipse(24, 30, 16.0 * (frames - f / 2) / frames + 2, h, 0x60, 4);
        } else {
            for (int k = 0; k < 5; ++k) {
                // Plank k moves sideways from the centre by (k - 2) x (4 + f / 4). Vertically,
                // planks 1 and 4 stay on row 24, and the others move 3 + f / 6 rows up or down, in
                // whole steps every six frames.
                int x = 24 + static_cast<int>((k - 2) * (4 + f / 4.0)), y = 24 + (k % 3 - 1) * (3 + f / 6);
                for (int i = 0; i < 6; ++i)
                    c.Plot(x + i - 3, y + (k & 1 ? i / 3 : 0), 0x62 + k % 3);
            }
        }
        out.push_back(c.picture);
    }
    return out;
}

// A worker at his task: the tool moves up and down.
std::vector<AnmPicture> Worker(int tool)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < 4; ++f) {
        Canvas c(16, 24);
        c.Ellipse(8, 4, 2, 2, 0x90, 1);
        for (int y = 7; y < 18; ++y)
            c.Plot(8, y, 0x91 + tool);
        for (int y = 18; y < 24; ++y) {
            c.Plot(7, y, 0x92);
            c.Plot(9, y, 0x92);
        }
        // The tool rises and falls through rows 8, 10, 12 and 10 over the four frames.
        int ty = 8 + (f < 2 ? f : 4 - f) * 2;
        for (int x = 9; x < 15; ++x)
            c.Plot(x, ty + (tool & 1) * (x - 9) / 3, 0x94 + tool);
        out.push_back(c.picture);
    }
    return out;
}

std::vector<AnmPicture> Cloud(int width)
{
    // A single frame, half as tall as it is wide. AmbientSet_Generate gives it the top left (0, 0)
    // as hot spot, not its centre.
    int height = width / 2;
    Canvas c(width, height);
    c.Ellipse(width * 0.5, height * 0.55, width * 0.45, height * 0.4, OWN, OWNS);
    // The two lobes use only the first half of the own shades and are drawn over the main body.
    c.Ellipse(width * 0.3, height * 0.45, width * 0.22, height * 0.3, OWN, OWNS / 2);
    c.Ellipse(width * 0.68, height * 0.4, width * 0.2, height * 0.32, OWN, OWNS / 2);
    return {c.picture};
}

// A gull seen from above flying along (dx, dy): a body and two wings
// beating from raised to lowered over four frames and back.
std::vector<AnmPicture> Gull(int dx, int dy)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < 6; ++f) {
        Canvas c(24, 24);
        // beat runs 0, 1, 2, 3, 2, 1, so frame 5 leads back into frame 0, and the span goes 10, 8,
        // 6, 4, 6, 8.
        int beat = f < 3 ? f : 6 - f;
        double span = 10 - beat * 2;
        for (int i = -static_cast<int>(span); i <= static_cast<int>(span); ++i) {
            // back grows with the distance from the body and with the beat. Flying east (dx = 1)
            // in frame 0, i = -10 gives back = 5 and the pixel (7, 2).
            int back = (i < 0 ? -i : i) / 2 + beat;
            // Perpendicular to the flight: the wings; back along it: the sweep.
            int x = 12 + (dy != 0 ? i : -dx * back), y = 12 + (dx != 0 ? i : -dy * back);
            c.Plot(x, y, OWN + 2 + (i & 1));
            // A second pixel of index OWN + 4 sits beside each wing pixel, one step along the
            // flight axis, to thicken the wing.
            c.Plot(x + (dy != 0 ? 0 : 1), y + (dx != 0 ? 0 : 1), OWN + 4);
        }
        // The body is drawn last, over the roots of the wings, and stretched to a radius of 4
        // along the flight axis.
        c.Ellipse(12, 12, dx != 0 ? 4 : 2, dy != 0 ? 4 : 2, OWN, 2);
        out.push_back(c.picture);
    }
    return out;
}

// A whale's back: along x (horizontal) or y; the tail flicks as it swims.
std::vector<AnmPicture> Whale(bool horizontal, int direction, int frames)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        int w = horizontal ? 76 : 32, h = horizontal ? 32 : 76;
        Canvas c(w, h);
        if (horizontal) {
            c.Ellipse(38, 16, 28, 10, OWN, OWNS);
            // The tail lies on the side opposite direction: direction -1 puts it at 68 and
            // direction 1 at 8. It shifts by -2, -1, 0, 1 in a four-frame cycle.
            int tail = 38 - direction * 30;
            c.Ellipse(tail, 16 + (f % 4 - 2), 6, 8, OWN + 3, 3);
        } else {
            c.Ellipse(16, 38, 10, 28, OWN, OWNS);
            int tail = 38 - direction * 30;
            c.Ellipse(16 + (f % 4 - 2), tail, 8, 6, OWN + 3, 3);
        }
        out.push_back(c.picture);
    }
    return out;
}

// A body rising from the water in an arc and falling back.
std::vector<AnmPicture> Leap(int direction, int frames, int length)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(80, 64);
        // t is the middle of each frame's time slice, so no frame sits exactly on the water. With
        // 12 frames, frame 5 has t = 0.458, which puts the body at y = 56 - 40 x sin(0.458 pi) =
        // 16.3 and x = 40 - 2.5 x direction.
        double t = (f + 0.5) / frames;
        double x = 40 + direction * (t - 0.5) * 60, y = 56 - std::sin(Pi * t) * 40;
        c.Ellipse(x, y, length / 2.0, length / 5.0, OWN, OWNS);
        // The splash under the body shrinks from 14 to 2 pixels wide as t goes from 0 to 1.
        c.Ellipse(40 + direction * (t - 0.5) * 60, 58, 12 * (1 - t) + 2, 3, OWN + 6, 3);
        out.push_back(c.picture);
    }
    return out;
}

std::vector<AnmPicture> Spout(int frames)
{
    std::vector<AnmPicture> out;
    for (int f = 0; f < frames; ++f) {
        Canvas c(32, 48);
        double h = 40.0 * std::sin(Pi * (f + 1) / (frames + 1));
        // The spout grows wider as it rises, keeps its foot fixed at y = 46, and uses the shades
        // from OWN + 5.
        c.Ellipse(16, 46 - h / 2, 3 + h / 12, h / 2 + 1, OWN + 5, 5);
        out.push_back(c.picture);
    }
    return out;
}

} // namespace

std::vector<uint16_t> AmbientSet_OwnColours(const std::string& palette)
{
    if (palette == "Nuage1")
        return Own({21, 21, 21}, {1, 1, 1});   // greys to white
    if (palette == "ani_mer")
        return Own({20, 23, 31}, {1, 0, 0});   // whale blue-greys
    if (palette == "new_wake")
        return Own({22, 31, 29}, {1, 0, 0});   // foam
    if (palette == "Expl1")
        return Own({31, 20, 2}, {0, 1, 0});    // fire
    if (palette == "tonn")
        return Own({20, 14, 3}, {1, 0, 0});    // wood
    // Other names get no colours, and WriteOwnPalettes then leaves the fixed palette unchanged.
    return {};
}

// Foam and the sea picture's lighter blues: thrown-up sea water, never the
// greens of the explosions' fixed block.
std::vector<uint16_t> AmbientSet_SplashColours()
{
    return {PalWriter_Colour(24, 29, 31), PalWriter_Colour(16, 24, 30), PalWriter_Colour(9, 18, 27),
            PalWriter_Colour(7, 17, 25),  PalWriter_Colour(12, 20, 28), PalWriter_Colour(5, 13, 23)};
}

AnmPicture AmbientSet_WakePicture(int heading, int frame, int* hotX, int* hotY)
{
    // Half the canvas is the trail's length plus 8, with the hot spot at the centre. Anything that
    // falls outside is dropped by Plot.
    const int size = 2 * AMBIENTSET_WAKE_LENGTH + 16;
    Canvas c(size, size);
    // The heading counts sixteenths of a turn. Heading 4 (east) gives b = (-1, 0), so the trail
    // runs to the left of the hot spot, with y growing downwards.
    double a = heading * Pi / 8;
    // Behind the boat: opposite its heading (0 north, clockwise).
    double bx = -std::sin(a), by = std::cos(a);
    double width = 2.0 + frame * 0.6;
    // Frames 0 to 2 are at full level. From frame 3, at level 23, the level drops by 3 per frame.
    int level = frame < 3 ? static_cast<int>(ANM_PIXEL_FULL) : 32 - 3 * frame;
    // The trail starts 6 pixels behind the hot spot and grows one pixel longer each frame.
    for (int d = 6; d <= AMBIENTSET_WAKE_LENGTH + frame; ++d) {
        double spread = width + d / 8.0;
        for (int s = -static_cast<int>(spread); s <= static_cast<int>(spread); ++s) {
            // Inner points are kept only where (d + s) % 3 is 0, so one pixel in three shows
            // between the outer arms.
            if (s > -spread + 1 && s < spread - 1 && (d + s) % 3 != 0)
                continue;   // the two arms of the trail and some foam between
            // s runs across the trail, perpendicular to b.
            int x = static_cast<int>(size / 2 + bx * d - by * s), y = static_cast<int>(size / 2 + by * d + bx * s);
            // Adding frame shifts the colour cycle by one index each frame, so the foam pattern
            // moves along the trail.
            c.Plot(x, y, OWN + (d + s + frame) % OWNS, level);
        }
    }
    *hotX = size / 2;
    *hotY = size / 2;
    return c.picture;
}

static Bytes WakeFile()
{
    std::vector<AnmPicture> pictures;
    std::vector<std::pair<int, int>> hots;
    // Pictures are stored heading by heading: heading h, frame f is picture h x
    // AMBIENTSET_WAKE_FRAMES + f.
    for (int h = 0; h < AMBIENTSET_WAKE_SEQUENCES; ++h)
        for (int f = 0; f < AMBIENTSET_WAKE_FRAMES; ++f) {
            int hx = 0, hy = 0;
            pictures.push_back(AmbientSet_WakePicture(h, f, &hx, &hy));
            hots.push_back({hx, hy});
        }
    return FileOf(pictures, hots);
}

static bool WriteOwnPalettes(const std::string& root)
{
    static const struct {
        const char* name;
        int palettes;
        int seed;
    } Files[] = {{"Nuage1", 1, 15}, {"ani_mer", 4, 14}, {"new_wake", 1, 21}, {"Expl1", 1, 7}, {"tonn", 1, 13}};
    bool ok = true;
    for (const auto& file : Files) {
        std::vector<Palette555> palettes;
        std::vector<uint16_t> own = AmbientSet_OwnColours(file.name);
        for (int p = 0; p < file.palettes; ++p) {
            Palette555 palette = PictureSet_FixedPalette(file.seed, p);
            for (size_t i = 0; i < own.size(); ++i)
                palette[AMBIENTSET_OWN_FIRST + i] = own[i];
            // Only Expl1 also gets the splash colours at AMBIENTSET_SPLASH_FIRST, the block that
            // Splash draws in.
            if (std::string(file.name) == "Expl1") {
                std::vector<uint16_t> splash = AmbientSet_SplashColours();
                for (size_t i = 0; i < splash.size(); ++i)
                    palette[AMBIENTSET_SPLASH_FIRST + i] = splash[i];
            }
            palettes.push_back(palette);
        }
        // A failed write clears ok, but the remaining palette files are still written.
        ok &= DataSet_WriteFile(root, std::string("DATA\\") + file.name + ".555", PalWriter_Write(palettes));
    }
    return ok;
}

bool AmbientSet_Generate(const std::string& root)
{
    struct Named {
        const char* path;
        Bytes file;
    };
    // Every file is built in memory before anything is written, and a builder that failed leaves
    // an empty Bytes.
    std::vector<Named> files = {
        {"DATA\\Degat1A.ANM", CentredFile(Smoke(24, 8, false, 0))},
        {"DATA\\Degat1B.ANM", CentredFile(Smoke(32, 8, false, 1))},
        {"DATA\\Degat2A.ANM", CentredFile(Smoke(24, 8, true, 0))},
        {"DATA\\Degat2B.ANM", CentredFile(Smoke(32, 8, true, 1))},
        {"DATA\\Expl1.ANM", CentredFile(Explosion(40, 12))},
        {"DATA\\Expl2.ANM", CentredFile(Explosion(56, 14))},
        {"DATA\\Expl3.ANM", CentredFile(Explosion(72, 16))},
        {"DATA\\Impact1.ANM", CentredFile(Impact(16, 6, 0x44))},
        {"DATA\\Impact2.ANM", CentredFile(Impact(20, 6, 0xE8))},
        {"DATA\\Tir_Eau.ANM", CentredFile(Splash(8))},
        {"DATA\\Tonn.ANM", CentredFile(Barrel(8))},
        {"DATA\\DEB_FLOT.anm", CentredFile(Wreck(false, 32))},
        {"DATA\\DEB_COUL.anm", CentredFile(Wreck(true, 32))},
        {"DATA\\NEW_WAKE.ANM", WakeFile()},
        {"DATA\\Nuage1.ANM", FileOf(Cloud(96), {{0, 0}})},
        {"DATA\\Nuage2.ANM", FileOf(Cloud(144), {{0, 0}})},
        {"DATA\\Nuage3.ANM", FileOf(Cloud(192), {{0, 0}})},
        {"DATA\\Nuage4.ANM", FileOf(Cloud(256), {{0, 0}})},
        {"DATA\\Ani_Ter\\Mouet_W.ANM", CentredFile(Gull(-1, 0))},
        {"DATA\\Ani_Ter\\Mouet_E.ANM", CentredFile(Gull(1, 0))},
        {"DATA\\Ani_Ter\\Mouet_N.ANM", CentredFile(Gull(0, -1))},
        {"DATA\\Ani_Ter\\Mouet_S.ANM", CentredFile(Gull(0, 1))},
        {"DATA\\BAL1A.ANM", CentredFile(Whale(true, -1, 8))},
        {"DATA\\BAL1B.ANM", CentredFile(Whale(true, 1, 8))},
        {"DATA\\BAL1C.ANM", CentredFile(Whale(false, -1, 8))},
        {"DATA\\BAL1D.ANM", CentredFile(Whale(false, 1, 8))},
        {"DATA\\BalSautG.ANM", CentredFile(Leap(-1, 12, 64))},
        {"DATA\\BalSautD.ANM", CentredFile(Leap(1, 12, 64))},
        {"DATA\\Dauph_G.ANM", CentredFile(Leap(-1, 12, 36))},
        {"DATA\\Dauph_D.ANM", CentredFile(Leap(1, 12, 36))},
        {"DATA\\Bal1AJet.ANM", CentredFile(Whale(true, -1, 10))},
        {"DATA\\Bal1BJet.ANM", CentredFile(Whale(true, 1, 10))},
        {"DATA\\JetA.ANM", CentredFile(Spout(10))},
        {"DATA\\JetB.ANM", CentredFile(Spout(12))},
        {"DATA\\EDIFICES\\O_Scie.ANM", CentredFile(Worker(0))},
        {"DATA\\EDIFICES\\O_Truel.ANM", CentredFile(Worker(1))},
        {"DATA\\EDIFICES\\O_Marto.ANM", CentredFile(Worker(2))},
        {"DATA\\EDIFICES\\O_Sold.ANM", CentredFile(Worker(3))},
    };
    // The palettes are written first, then each picture file. An empty file counts as a failure
    // and is not written.
    bool ok = WriteOwnPalettes(root);
    for (const Named& n : files)
        ok &= !n.file.empty() && DataSet_WriteFile(root, n.path, n.file);
    return ok;
}
