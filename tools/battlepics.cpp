/*
 * Draws the data set's battle pictures and writes them with their palettes. Figures, decor, rope,
 * smoke and the plank are drawn as palette indexes into a Canvas and encoded through
 * AnmWriter_Frame. Decks, shores and the swell are drawn as 16-bit colours into a Picture and
 * written as TGA files. SlotPose turns a slot, a direction and a frame into a Pose, and Figure
 * draws it with entries whose colours come from BattlePics_PersoPalette per nation and kind.
 * BattlePics_Generate writes every file and reports whether all the writes succeeded.
 */
#include "tools/battlepics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/anmwriter.h"
#include "tools/battleset.h"

// The three tables share the slot index (file name, directions, frames per direction), and a slot
// file holds directions × frames frames, 64 for index 2.
const char* const BattlePics_SlotFiles[BATTLEPICS_SLOTS] = {
    "ATTENTE1.ANM", "ATTENTE2.ANM", "MARCHE.ANM", "GARDE.ANM",   "EPEE1.ANM", "EPEE2.ANM",
    "ENJOUE.ANM",   "TIR.ANM",      "RECHARGE.ANM", "ELAN.ANM",  "SAUT.ANM",  "ATTERRIR.ANM",
};
const int BattlePics_SlotDirections[BATTLEPICS_SLOTS] = {6, 6, 8, 6, 6, 6, 12, 12, 6, 2, 2, 2};
const int BattlePics_SlotFrames[BATTLEPICS_SLOTS] = {6, 6, 8, 4, 6, 6, 3, 3, 12, 3, 3, 3};

namespace {

const double Pi = 3.14159265358979323846;
// The background colour of the deck and shore pictures, left wherever no hull, plank, ground or
// edge is drawn.
const uint16_t Key = 0x7C1F;

// Clamping each channel to 0..31 keeps derived shades, such as wood minus 8, inside the five-bit
// range.
uint16_t C(int r, int g, int b)
{
    return PalWriter_Colour(std::clamp(r, 0, 31), std::clamp(g, 0, 31), std::clamp(b, 0, 31));
}

// Cloth colours by nation index: red, blue, green, yellow, orange, white and
// the pirates' purple. No other battle picture uses them.
const int Cloth[BATTLEPICS_NATIONS][3] = {
    {29, 3, 3}, {3, 7, 29}, {3, 23, 4}, {30, 28, 1}, {31, 14, 0}, {30, 30, 29}, {13, 1, 17},
};
// Trims by kind: the named captain's gold, the captain's silver, ...
const int Trim[BATTLEPICS_KINDS][3] = {
    {31, 25, 9}, {21, 21, 23}, {17, 10, 5}, {25, 24, 19},
    {27, 5, 21}, {7, 7, 8}, {11, 19, 27}, {19, 27, 11},
};

// ---------------------------------------------------------------------------
// Drawing men and sprites into indexed pictures

struct Canvas {
    // Every pixel starts clear with index 0. Set ignores points outside the picture, so shapes may
    // run off its edges, and it writes full level unless a level is given.
    AnmPicture p;
    Canvas(int w, int h)
    {
        p.width = w;
        p.height = h;
        p.index.assign(static_cast<size_t>(w) * h, 0);
        p.level.assign(static_cast<size_t>(w) * h, ANM_PIXEL_CLEAR);
    }
    void Set(int x, int y, int index, uint8_t level = ANM_PIXEL_FULL)
    {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height)
            return;
        size_t at = static_cast<size_t>(y) * p.width + x;
        p.index[at] = static_cast<uint8_t>(index);
        p.level[at] = level;
    }
    void Rect(int x, int y, int w, int h, int index)
    {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                Set(x + i, y + j, index);
    }
    void Line(double x0, double y0, double x1, double y1, int index)
    {
        // Samples one point more than the longer axis extent and rounds each one, so the points
        // touch: (0,0) to (3,1) gives 4 steps and 5 points.
        int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int s = 0; s <= steps; ++s) {
            double t = static_cast<double>(s) / steps;
            Set(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                static_cast<int>(std::lround(y0 + (y1 - y0) * t)), index);
        }
    }
};

struct Pose {
    // Angles count clockwise from north, so a direction's screen offset is (sin, -cos). bob and
    // fall push the figure down, and legs lifts one boot by its magnitude.
    double facing = Pi;          // 0 north, clockwise
    int legs = 0;                // the walking step: -2..2
    int bob = 0;
    double sword = -1;           // angle, below 0: none
    double gun = -1;
    bool flash = false;
    bool armsUp = false;
    int fall = 0;                // 0..3: dying
    bool big = false;
    bool leader = false;         // a captain's or governor's hat and coat
};

// Entries: 1 skin, 2 hair and outline, 3-6 cloth, 7-8 trim, 9 steel, 10 gun
// wood, 11 the flash, 12 the tall hat, 13-14 the upper garment (a man's
// shirt in his cloth, a leader's coat), 15 a leader's hat.
AnmWriterFrame Figure(const Pose& pose)
{
    // A big figure or a leader gets a hat and the 46-row picture, and the extra 6 rows that top
    // adds make room for the hat.
    const bool hat = pose.big || pose.leader;
    int w = pose.big ? 24 : BATTLEPICS_FIGURE_W, h = hat ? 46 : BATTLEPICS_FIGURE_H;
    Canvas c(w, h);
    int cx = w / 2;
    if (pose.fall >= 3) {   // lying on the deck
        c.Rect(1, h - 6, w - 8, 4, BATTLEPICS_COAT_SHADE);
        c.Rect(2, h - 5, w - 10, 1, 7);
        c.Rect(w - 7, h - 7, 5, 5, 1);
        c.Rect(w - 7, h - 7, 5, 1, 2);
    } else {
        // Each fall stage drops the body 8 rows, so upright stages 0 to 2 sink before the man lies
        // down.
        int top = pose.bob + pose.fall * 8 + (hat ? 6 : 0);
        // side runs from -1 (facing west) to 1 (facing east). back holds for facings within 60
        // degrees of north, and such a head is drawn in hair colour with no eyes.
        double side = std::sin(pose.facing);
        bool back = std::cos(pose.facing) > 0.5;
        if (pose.big) {   // a tall hat
            c.Rect(cx - 6, top - 6, 12, 2, 12);
            c.Rect(cx - 4, top - 10, 8, 5, 12);
        } else if (pose.leader) {   // a cocked hat with a band of his trim
            c.Rect(cx - 7, top - 1, 14, 2, BATTLEPICS_HAT);
            c.Rect(cx - 4, top - 5, 8, 4, BATTLEPICS_HAT);
            c.Rect(cx - 4, top - 2, 8, 1, 7);
        }
        c.Rect(cx - 4, top + 1, 8, 8, back ? 2 : 1);   // head
        c.Rect(cx - 4, top + 1, 8, 2, 2);
        if (!back) {
            c.Set(cx - 2 + static_cast<int>(side * 2), top + 4, 2);
            c.Set(cx + 1 + static_cast<int>(side * 2), top + 4, 2);
        }
        int torsoTop = top + 9, legTop = torsoTop + 15;
        // The torso half on the side he faces takes the coat colour and the other half takes the
        // shade.
        for (int y = torsoTop; y < legTop; ++y)
            for (int x = cx - 6; x < cx + 6; ++x)
                c.Set(x, y, (x < cx) == (side < 0) ? BATTLEPICS_COAT : BATTLEPICS_COAT_SHADE);
        c.Rect(cx - 6, torsoTop, 12, 2, 8);    // collar
        c.Rect(cx - 6, legTop - 3, 12, 2, 7);  // belt
        int legBottom = h - 1;
        // A positive legs value lifts the left boot by |legs| rows and a negative value lifts the
        // right boot. Both legs shift by legs×side rounded, in opposite directions, so a man
        // facing north or south shows only the lift.
        int lift = std::abs(pose.legs);
        int left = legBottom - (pose.legs > 0 ? lift : 0), right = legBottom - (pose.legs < 0 ? lift : 0);
        int stride = static_cast<int>(std::lround(pose.legs * side));
        c.Rect(cx - 5 + stride, legTop, 4, std::max(1, left - legTop + 1), 5);
        c.Rect(cx + 1 - stride, legTop, 4, std::max(1, right - legTop + 1), 6);
        c.Rect(cx - 5 + stride, left - 1, 4, 2, 2);   // boots
        c.Rect(cx + 1 - stride, right - 1, 4, 2, 2);
        if (hat) {   // the coat's skirts over the thighs, his cloth down its front
            for (int y = legTop - 3; y < legTop + 6; ++y)
                for (int x = cx - 6; x < cx + 6; ++x)
                    c.Set(x, y, (x < cx) == (side < 0) ? BATTLEPICS_COAT : BATTLEPICS_COAT_SHADE);
            c.Rect(cx - 6, legTop - 3, 12, 1, 7);   // the belt over the coat
            if (!back)
                c.Rect(cx - 1, torsoTop + 2, 2, legTop + 4 - torsoTop, 3);
        }
        // The arm starts at the shoulder on the side he faces, the right shoulder when side is 0,
        // and with no gun the hand hangs 8 rows lower.
        double sx = cx + 5 * (side >= 0 ? 1 : -1), sy = torsoTop + 2;
        if (pose.armsUp) {
            c.Line(cx - 5, sy, cx - 7, sy - 10, 1);
            c.Line(cx + 5, sy, cx + 7, sy - 10, 1);
        } else {
            double hx = sx + 2 * side, hy = sy + 8;
            // With a gun the hand sits 3 pixels along the gun's angle. The stock starts 3 pixels
            // behind the hand and the barrel reaches 13 pixels ahead, ending in a steel muzzle
            // pixel.
            if (pose.gun >= 0) {
                hx = sx + 3 * std::sin(pose.gun);
                hy = sy + 2 - 3 * std::cos(pose.gun);
            }
            c.Line(sx, sy, hx, hy, 1);
            if (pose.sword >= 0)
                c.Line(hx, hy, hx + 12 * std::sin(pose.sword), hy - 12 * std::cos(pose.sword), 9);
            if (pose.gun >= 0) {
                double ex = hx + 13 * std::sin(pose.gun), ey = hy - 13 * std::cos(pose.gun);
                c.Line(hx - 3 * std::sin(pose.gun), hy + 3 * std::cos(pose.gun), ex, ey, 10);
                c.Set(static_cast<int>(std::lround(ex)), static_cast<int>(std::lround(ey)), 9);
                if (pose.flash)
                    c.Rect(static_cast<int>(std::lround(ex)) - 1, static_cast<int>(std::lround(ey)) - 1,
                           3, 3, 11);
            }
        }
    }
    AnmWriterFrame frame;
    // The hot spot is the middle of the bottom row, under the feet.
    AnmWriter_Frame(c.p, cx, h - 1, &frame);
    return frame;
}

// Six directions are 60-degree steps from north, two directions are north and south, and any other
// count is even steps, so with 8 directions d = 2 is east.
double DirectionAngle(int directions, int d)
{
    if (directions == 6) {
        static const double six[6] = {0, 60, 120, 180, 240, 300};
        return six[d] * Pi / 180;
    }
    if (directions == 2)
        return d == 0 ? 0 : Pi;
    return 2 * Pi * d / directions;
}

Pose SlotPose(int slot, double angle, int f, int frames)
{
    Pose p;
    p.facing = angle;
    // t runs from 0 at the first frame to 1 at the last, and it drives each swing.
    double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0;
    switch (slot) {
    case 0: p.bob = f % 3 == 2 ? 1 : 0; break;
    case 1: p.bob = f % 2; p.sword = angle + Pi * 0.8; break;
    // Over 8 frames legs goes 0, 1, 2, 1, 0, -1, -2, -1.
    case 2: p.legs = static_cast<int>(std::lround(2 * std::sin(2 * Pi * f / frames))); break;
    // Slot 3's sword moves from 0.8π to 0.2π past the facing. Slots 4 and 5 swing it from a
    // quarter turn left of the facing to a quarter turn right. Slot 6 turns the gun from π (south)
    // to the facing.
    case 3: p.sword = angle + Pi * (0.8 - 0.6 * t); break;
    case 4:
    case 5: p.sword = angle - Pi * 0.5 + Pi * t; break;
    case 6: p.gun = angle * t + Pi * (1 - t); break;
    case 7: p.gun = angle; p.flash = f == 0; break;
    // Slot 8 steps the gun through 0, 0.1π, 0.2π and 0.3π, three times over its 12 frames.
    case 8: p.gun = Pi * 0.1 * (f % 4); break;
    // Slots 9 and up raise the arms. Slot 9 rises a row per frame. The default case (slot 11 or
    // any other) lifts the arms only in the first two frames and rises from 2 rows low to level.
    case 9: p.armsUp = true; p.bob = -f; break;
    case 10: p.armsUp = true; p.bob = f % 2; break;
    default: p.armsUp = f < 2; p.bob = 2 - f; break;
    }
    return p;
}

Bytes SlotFile(int slot, bool big, bool leader)
{
    std::vector<AnmWriterFrame> frames;
    int directions = BattlePics_SlotDirections[slot], count = BattlePics_SlotFrames[slot];
    // Frames go direction by direction, each direction's frames in order, packed back to back.
    for (int d = 0; d < directions; ++d)
        for (int f = 0; f < count; ++f) {
            Pose pose = SlotPose(slot, DirectionAngle(directions, d), f, count);
            pose.big = big;
            pose.leader = leader;
            frames.push_back(Figure(pose));
        }
    return AnmWriter_File(frames);
}

Bytes DeathFile()
{
    std::vector<AnmWriterFrame> frames;
    // Six directions of four fall stages each, and this file has no big or leader variant.
    for (int d = 0; d < 6; ++d)
        for (int f = 0; f < 4; ++f) {
            Pose pose;
            pose.facing = DirectionAngle(6, d);
            pose.fall = f;
            frames.push_back(Figure(pose));
        }
    return AnmWriter_File(frames);
}

Bytes OneFrame(const Canvas& c, int hotX, int hotY)
{
    AnmWriterFrame frame;
    AnmWriter_Frame(c.p, hotX, hotY, &frame);
    return AnmWriter_File({frame});
}

// A crate (2), a barrel (3) and a house (4), each on its cell's foot.
Bytes Decor(int code)
{
    // Code 2 is the crate, 3 is the barrel and any other value is the house.
    if (code == 2) {
        Canvas c(22, 22);
        c.Rect(0, 0, 22, 22, 2);
        c.Rect(2, 2, 18, 18, 1);
        c.Line(2, 2, 19, 19, 3);
        c.Line(19, 2, 2, 19, 3);
        return OneFrame(c, 11, 21);
    }
    if (code == 3) {
        Canvas c(18, 24);
        c.Rect(1, 0, 16, 24, 1);
        c.Rect(0, 3, 18, 18, 1);
        c.Rect(0, 5, 18, 2, 3);
        c.Rect(0, 17, 18, 2, 3);
        c.Rect(5, 0, 8, 2, 2);
        return OneFrame(c, 9, 23);
    }
    // 72 pixels make three 24-pixel cells, and hot x = 12 is the middle of the leftmost cell. Roof
    // row j lies at y = 2 + j, starts at x = 4 + j and is 64 - 2j wide.
    Canvas c(72, 72);   // three cells wide, its roof over the row behind
    c.Rect(4, 30, 64, 42, 1);
    for (int j = 0; j < 28; ++j)
        c.Rect(4 + j, 2 + j, 64 - 2 * j > 0 ? 64 - 2 * j : 1, 1, 2);
    c.Rect(0, 28, 72, 4, 3);
    c.Rect(30, 50, 12, 22, 3);
    c.Rect(12, 40, 10, 10, 4);
    c.Rect(50, 40, 10, 10, 4);
    return OneFrame(c, 12, 71);
}

Bytes Rope(bool usable)
{
    Canvas c(28, 20);
    // The usable rope draws entries 1 to 3 and the other rope draws entries 4 to 6, and
    // Sprite31.555 defines six entries.
    int base = usable ? 1 : 4;
    for (int ring = 0; ring < 3; ++ring)
        for (int a = 0; a < 64; ++a) {
            double t = 2 * Pi * a / 64;
            c.Set(static_cast<int>(std::lround(14 + (12 - 3 * ring) * std::cos(t))),
                  static_cast<int>(std::lround(10 + (8 - 2 * ring) * std::sin(t))), base + ring);
        }
    // The hanging line runs from the coil's centre up past the top edge, where Set keeps only rows
    // 0 to 10.
    c.Line(14, 10, 14, -10, base);
    return OneFrame(c, 14, 10);
}

// Twelve directions of five growing puffs. Each is a solid disc of at least
// 19 pixels across with a half-mixed rim, so that it shows on the deck and the
// sea alike: the battle draws mixed pixels at half the weight the sea does.
Bytes Smoke()
{
    std::vector<AnmWriterFrame> frames;
    for (int d = 0; d < 12; ++d)
        for (int f = 0; f < 5; ++f) {
            Canvas c(BATTLEPICS_SMOKE_SIZE, BATTLEPICS_SMOKE_SIZE);
            const int centre = BATTLEPICS_SMOKE_SIZE / 2;
            // The puff sits 6 + 3f pixels from the centre along the direction. Its core radius
            // stays fixed while its mixed-level rim widens by 2 per frame, and the three greys
            // alternate along diagonals, shifting each frame.
            double a = 2 * Pi * d / 12;
            double px = centre + (6 + 3 * f) * std::sin(a), py = centre - (6 + 3 * f) * std::cos(a);
            int rim = BATTLEPICS_SMOKE_CORE + 2 * f, core = BATTLEPICS_SMOKE_CORE;
            for (int y = 0; y < BATTLEPICS_SMOKE_SIZE; ++y)
                for (int x = 0; x < BATTLEPICS_SMOKE_SIZE; ++x) {
                    double d2 = (x - px) * (x - px) + (y - py) * (y - py);
                    if (d2 <= core * core)
                        c.Set(x, y, 1 + (x + y + f) % 3);
                    else if (d2 <= rim * rim)
                        c.Set(x, y, 1 + (x + y + f) % 3, 32);
                }
            // The gun's muzzle is some 20 pixels above the man's cell.
            AnmWriterFrame frame;
            AnmWriter_Frame(c.p, centre, centre + 20, &frame);
            frames.push_back(frame);
        }
    return AnmWriter_File(frames);
}

// A plank across the bridge, its hot spot at its middle.
Bytes Plank()
{
    // The planks fill columns 4 to 91, with seam columns at 4, 26, 48 and 70, and full-width
    // crossbars lie on rows 8, 38, 68 and 98.
    Canvas c(96, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 4; x < 92; ++x)
            c.Set(x, y, x % 22 == 4 ? 2 : 1);
    for (int y = 8; y < 128; y += 30)
        c.Rect(0, y, 96, 4, 3);
    return OneFrame(c, 48, 64);
}

// Places the colours from entry 1 on, and entry 0, which clear canvas pixels carry, stays zero.
Palette555 Ramp(std::initializer_list<uint16_t> colours)
{
    Palette555 p{};
    int i = 1;
    for (uint16_t colour : colours)
        p[static_cast<size_t>(i++)] = colour;
    return p;
}

// ---------------------------------------------------------------------------
// The pictures

struct Picture {
    TgaPicture tga;
    // Two bytes per pixel, low byte first, with rows stored in y order.
    Picture(int w, int h, uint16_t fill)
    {
        tga.width = w;
        tga.height = h;
        tga.bitsPerPixel = 16;
        tga.pixels.resize(static_cast<size_t>(w) * h * 2);
        Rect(0, 0, w, h, fill);
    }
    void Set(int x, int y, uint16_t colour)
    {
        if (x < 0 || y < 0 || x >= tga.width || y >= tga.height)
            return;
        size_t at = (static_cast<size_t>(y) * tga.width + x) * 2;
        tga.pixels[at] = static_cast<uint8_t>(colour);
        tga.pixels[at + 1] = static_cast<uint8_t>(colour >> 8);
    }
    void Rect(int x, int y, int w, int h, uint16_t colour)
    {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                Set(x + i, y + j, colour);
    }
};

const int DeckWood[3][3] = {{20, 12, 5}, {16, 9, 6}, {24, 16, 8}};

// The deck covers the cells where men stand as both the upper ship (at
// world row 40) and the lower one (at world row 620); its hull ends in a bow
// on the right.
TgaPicture Ship(int category)
{
    // Categories 1 to 3 pick wood rows 0 to 2, and category 4 would wrap back to row 0.
    const int* wood = DeckWood[(category - 1) % 3];
    Picture p(1920, 540, Key);
    uint16_t hull = C(wood[0] / 2, wood[1] / 2, wood[2] / 2);
    // The deck spans cells BATTLESET_DECK_LEFT to BATTLESET_DECK_RIGHT, each 24 pixels wide, plus
    // one cell on each side. The hull reaches 12 pixels beyond that over rows 4 to 535.
    int left = BATTLESET_DECK_LEFT * 24 - 24, right = (BATTLESET_DECK_RIGHT + 1) * 24 + 24;
    p.Rect(left - 12, 4, right - left + 24, 532, hull);
    // Rows 4 + j and 535 - j each get a strip (266 - j) / 3 pixels wide past the hull's right end,
    // 88 pixels on the outermost rows and none in the middle.
    for (int j = 0; j < 266; ++j)   // the bow
        p.Rect(right + 12, 4 + j, (266 - j) / 3, 1, hull), p.Rect(right + 12, 535 - j, (266 - j) / 3, 1, hull);
    // Planks are 16 rows tall, with butt seams every 160 pixels shifted 40 pixels per plank row.
    for (int y = 12; y < 528; ++y)
        for (int x = left; x < right; ++x) {
            bool seam = y % 16 == 0 || (x + (y / 16) * 40) % 160 == 0;
            p.Set(x, y, seam ? C(wood[0] - 6, wood[1] - 4, wood[2] - 2) : C(wood[0], wood[1], wood[2]));
        }
    for (int x = left - 8; x < right + 8; x += 96)   // the rails' posts
        p.Rect(x, 4, 6, 8, C(wood[0] - 8, wood[1] - 6, wood[2] - 3));
    return p.tga;
}

// A stone quay (or a lair's sand and palisade) over the upper half.
TgaPicture Shore(const int ground[3], const int edge[3])
{
    Picture p(1920, 540, Key);
    // Blocks are 24 rows by 40 pixels with each course offset by 20. The edge band fills rows 524
    // to 535, and rows 536 to 539 keep the key colour.
    for (int y = 0; y < 524; ++y)
        for (int x = 0; x < 1920; ++x) {
            bool seam = y % 24 == 0 || (x + (y / 24) * 20) % 40 == 0;
            p.Set(x, y, seam ? C(ground[0] - 4, ground[1] - 4, ground[2] - 4) : C(ground[0], ground[1], ground[2]));
        }
    p.Rect(0, 524, 1920, 12, C(edge[0], edge[1], edge[2]));
    return p.tga;
}

bool WriteTga(const std::string& root, const std::string& relative, const TgaPicture& picture,
              TgaWriterType type)
{
    Bytes file = TgaWriter_Write(picture, type);
    return !file.empty() && DataSet_WriteFile(root, relative, file);
}

} // namespace

bool BattlePics_IsLeaderKind(int kind)
{
    return kind == 0 || kind == 1 || kind == 4;
}

std::string BattlePics_GroupFile(int group, int slot)
{
    // The special group is tested first, a leader kind gets the C files and any other group gets
    // the plain names. An out-of-range slot is clamped into the table.
    const char* prefix = group == BATTLEPICS_SPECIAL_GROUP ? "B" : BattlePics_IsLeaderKind(group) ? "C" : "";
    return prefix + std::string(BattlePics_SlotFiles[std::clamp(slot, 0, BATTLEPICS_SLOTS - 1)]);
}

uint16_t BattlePics_Cloth(int nation, int shade)
{
    const int* c = Cloth[std::clamp(nation, 0, BATTLEPICS_NATIONS - 1)];
    // Shades 0 to 3 scale the cloth to 100, 85, 70 and 55 percent, rounding down, so red at shade
    // 3 gives C(15, 1, 1).
    static const int scale[4] = {100, 85, 70, 55};
    int s = scale[std::clamp(shade, 0, 3)];
    return C(c[0] * s / 100, c[1] * s / 100, c[2] * s / 100);
}

Palette555 BattlePics_PersoPalette(int nation, int kind)
{
    const int* t = Trim[std::clamp(kind, 0, BATTLEPICS_KINDS - 1)];
    Palette555 p{};
    // The entries follow Figure's list and entry 0 stays zero. The dark trim is three quarters of
    // the trim, so gold (31, 25, 9) gives (23, 18, 6).
    p[1] = C(27, 20, 15);
    p[2] = C(6, 4, 2);
    for (int s = 0; s < 4; ++s)
        p[static_cast<size_t>(BATTLEPICS_CLOTH_FIRST + s)] = BattlePics_Cloth(nation, s);
    p[7] = C(t[0], t[1], t[2]);
    p[8] = C(t[0] * 3 / 4, t[1] * 3 / 4, t[2] * 3 / 4);
    p[9] = C(22, 23, 25);
    p[10] = C(12, 7, 3);
    p[11] = C(31, 31, 18);
    p[12] = C(3, 3, 4);
    // A leader's dark coat and black hat stand out among his men's bright
    // cloth; a man's shirt is his cloth.
    bool leader = BattlePics_IsLeaderKind(kind);
    p[BATTLEPICS_COAT] = leader ? C(6, 5, 13) : BattlePics_Cloth(nation, 0);
    p[BATTLEPICS_COAT_SHADE] = leader ? C(4, 3, 10) : BattlePics_Cloth(nation, 1);
    p[BATTLEPICS_HAT] = C(2, 2, 2);
    return p;
}

// Light greys: no deck, sea or man of the battle is so pale.
uint16_t BattlePics_Smoke(int shade)
{
    // Shades are clamped to 0..2, and shade 1 gives C(26, 26, 27).
    static const int grey[3] = {29, 26, 23};
    int g = grey[std::clamp(shade, 0, 2)];
    return C(g, g, g + 1);
}

uint16_t BattlePics_DeckWood(int category)
{
    const int* wood = DeckWood[(category - 1) % 3];
    return C(wood[0], wood[1], wood[2]);
}

TgaPicture BattlePics_Ship(int category)
{
    return Ship(category);
}

// Two key frames of teal swell, 1024 x 32 each.
TgaPicture BattlePics_Water()
{
    // Two 32-row key frames are stacked in a 1024 × 64 picture. a stays within 0 to 1, so red runs
    // 2-4, green 11-16 and blue 13-18. The second frame shifts the diagonal wave by a quarter
    // cycle and the slow wave by a tenth.
    Picture p(1024, 64, 0);
    for (int k = 0; k < 2; ++k)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 1024; ++x) {
                double a = 0.5 + 0.5 * std::sin(2 * Pi * (x / 128.0 + y / 32.0 + k * 0.25)) *
                                     std::cos(2 * Pi * (x / 256.0 - k * 0.1));
                p.Set(x, y + 32 * k, C(2 + static_cast<int>(2 * a), 11 + static_cast<int>(5 * a),
                                       13 + static_cast<int>(5 * a)));
            }
    return p.tga;
}

bool BattlePics_Generate(const std::string& root)
{
    const std::string terrains = "DATA\\Abordage\\Terrains\\";
    // ok collects each result with &=, so later files are still written after a failure, and the
    // result is false if any write failed.
    bool ok = true;
    for (int category = 1; category <= 3; ++category)
        ok &= WriteTga(root, terrains + "BitMap\\SHIP" + std::to_string(category) + ".TGA",
                       Ship(category), TGA_WRITE_RLE);
    const int stone[3] = {23, 21, 17}, quayEdge[3] = {12, 11, 9};
    const int sand[3] = {27, 23, 13}, palisade[3] = {13, 8, 3};
    const int brick[3] = {22, 12, 9}, jungle[3] = {9, 17, 6};
    ok &= WriteTga(root, terrains + "BitMap\\TOWN.TGA", Shore(stone, quayEdge), TGA_WRITE_RLE);
    ok &= WriteTga(root, terrains + "BitMap\\LAIR.TGA", Shore(sand, palisade), TGA_WRITE_RLE);
    ok &= WriteTga(root, terrains + "BitMap_2\\TOWN.TGA", Shore(brick, quayEdge), TGA_WRITE_RLE);
    ok &= WriteTga(root, terrains + "BitMap_2\\LAIR.TGA", Shore(jungle, palisade), TGA_WRITE_RLE);
    // The swell is written uncompressed in true colour, while the other TGA files are run-length
    // coded.
    ok &= WriteTga(root, terrains + "BitMap\\WaterAb.TGA", BattlePics_Water(), TGA_WRITE_TRUE_COLOUR);
    ok &= DataSet_WriteFile(root, terrains + "Planche.anm", Plank());

    const std::string persos = "DATA\\Abordage\\Persos\\";
    // Each slot gets three files: the plain one, B with the big tall-hatted figure and C with the
    // leader's hat and coat, the prefixes BattlePics_GroupFile returns.
    for (int slot = 0; slot < BATTLEPICS_SLOTS; ++slot) {
        ok &= DataSet_WriteFile(root, persos + BattlePics_SlotFiles[slot], SlotFile(slot, false, false));
        ok &= DataSet_WriteFile(root, persos + "B" + BattlePics_SlotFiles[slot], SlotFile(slot, true, false));
        ok &= DataSet_WriteFile(root, persos + "C" + BattlePics_SlotFiles[slot], SlotFile(slot, false, true));
    }
    ok &= DataSet_WriteFile(root, persos + "Mort.ANM", DeathFile());

    const std::string sprites = "DATA\\Abordage\\Sprites\\";
    for (int code = 2; code <= 4; ++code)
        ok &= DataSet_WriteFile(root, sprites + "Sprite" + std::to_string(code) + ".ANM", Decor(code));
    ok &= DataSet_WriteFile(root, sprites + "Sprite31.ANM", Rope(true));
    ok &= DataSet_WriteFile(root, sprites + "Spr31.ANM", Rope(false));
    ok &= DataSet_WriteFile(root, sprites + "Fumee.ANM", Smoke());

    const std::string palettes = "DATA\\Abordage\\Palette\\";
    std::vector<Palette555> persoBlocks;
    // Persos.555 holds one block per nation and kind, nation-major, so nation n with kind k is
    // block n × BATTLEPICS_KINDS + k.
    for (int n = 0; n < BATTLEPICS_NATIONS; ++n)
        for (int k = 0; k < BATTLEPICS_KINDS; ++k)
            persoBlocks.push_back(BattlePics_PersoPalette(n, k));
    ok &= DataSet_WriteFile(root, palettes + "Persos.555", PalWriter_Write(persoBlocks));
    const std::vector<std::pair<const char*, Palette555>> others = {
        {"Sprite2.555", Ramp({C(10, 6, 2), C(22, 16, 7), C(14, 9, 3)})},
        {"Sprite3.555", Ramp({C(15, 8, 3), C(5, 3, 1), C(9, 9, 10)})},
        {"Sprite4.555", Ramp({C(29, 28, 25), C(21, 5, 3), C(11, 6, 2), C(8, 14, 20)})},
        {"Sprite31.555", Ramp({C(6, 26, 9), C(4, 20, 7), C(2, 14, 5), C(28, 7, 6), C(21, 5, 4),
                               C(14, 3, 2)})},
        {"Planche.555", Ramp({C(19, 13, 6), C(9, 5, 2), C(13, 13, 12)})},
        {"Fumee.555", Ramp({BattlePics_Smoke(0), BattlePics_Smoke(1), BattlePics_Smoke(2)})},
    };
    for (const auto& [name, palette] : others)
        ok &= DataSet_WriteFile(root, palettes + name, PalWriter_Write({palette}));
    return ok;
}
