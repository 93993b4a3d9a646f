/*
 * Draws the message window's 16-bit pictures and writes each as a true-colour TGA under the
 * DATA\PARCHMNT folder, then builds the eight alert icons, each as MESSAGESET_ICON_FRAMES palette
 * frames packed into one ANM file under DATA\Alerts. MessageSet_Generate drives the whole run. The
 * strip, the buttons and the check mark are drawn on Canvas objects, with KEY marking the keyed
 * pixels. The icons are AnmPicture grids whose shapes come from InBody and BodyEdge, and
 * MessageSet_AlertIcon adds the lit quarter that changes from frame to frame.
 */
#include "tools/messageset.h"

#include <cstdlib>
#include <vector>

#include "tools/dataset.h"
#include "tools/tgawriter.h"

namespace {

// The colour painted into the pixels that are to stay keyed: the check mark's background and the
// strip's cut corners.
const uint16_t KEY = 0x7C1F;
const int SIDE = MESSAGESET_ICON_SIDE;
// One file name per animation number 0 to 7; MessageSet_Generate indexes this table with anim.
const char* const IconNames[8] = {"AL_NAVI", "AL_STOP", "AL_VILL", "AL_ABOR",
                                  "AL_BATA", "AL_MUTI", "AL_ESPI", "AL_VESP"};

// Whether pixel (x, y) lies in the body of animation anim; every body
// covers the middle 12 x 12 pixels (6 to 17).
bool InBody(int anim, int x, int y)
{
    // Doubling puts the centre at 11.5 in whole numbers, so dx and dy run over the odd values -23
    // to 23. For example, x = 6 gives dx = -11.
    int dx = 2 * x - 23, dy = 2 * y - 23;   // twice the distance from the centre
    int ax = std::abs(dx), ay = std::abs(dy);
    bool middle = x >= 6 && x <= 17 && y >= 6 && y <= 17;
    switch (anim) {
    // The thresholds are compared in doubled units. For example, 21 * 21 is a disc of radius 10.5
    // pixels around the centre.
    case 0: return dx * dx + dy * dy <= 21 * 21;                        // sailing: a disc
    case 1: return x >= 3 && x <= 20 && y >= 3 && y <= 20;              // stopped: a square
    // The house is a body over rows 10 to 21 with a roof above it. The roof's half-width grows
    // with y: at y = 5, ax may reach 8.
    case 2: return (x >= 4 && x <= 19 && y >= 10 && y <= 21) ||         // town: a house
                   (y >= 2 && y < 10 && ax <= 2 * (y - 1));
    // |ax - ay| <= 3 keeps the two diagonals, and the middle square is added so the body rule
    // holds.
    case 3: return middle || std::abs(ax - ay) <= 3;                    // boarding: a cross
    case 4: return ax + ay <= 25;                                       // under fire: a diamond
    case 5: return ax <= 12 || ay <= 12;                                // mutiny: a plus
    // Here dy counts four times as much as dx, which flattens the ellipse vertically; the middle
    // square is added as well.
    case 6: return dx * dx + 4 * dy * dy <= 23 * 23 || middle;          // spotted: an eye
    // The three limits cut the corners off a 22 x 22 square to make an octagon.
    default: return ax + ay <= 32 && ax <= 21 && ay <= 21;              // captain: an octagon
    }
}

// A body pixel is on the edge when any of its eight neighbours lies outside the icon or outside
// the body. A pixel in the icon's border rows or columns is therefore always an edge.
bool BodyEdge(int anim, int x, int y)
{
    // The loop also checks the pixel itself. That is harmless, because MessageSet_AlertIcon only
    // asks about pixels already inside the body.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int nx = x + i, ny = y + j;
            if (nx < 0 || ny < 0 || nx >= SIDE || ny >= SIDE || !InBody(anim, nx, ny))
                return true;
        }
    return false;
}

Canvas CheckMark()
{
    // The canvas starts entirely keyed, so only the two strokes are opaque.
    Canvas c(16, 16, KEY);
    // The short stroke runs down to the right in 2 x 2 blocks from (2, 8) to (6, 12), and the long
    // stroke climbs from (6, 11) to (13, 4).
    for (int i = 0; i < 5; ++i)
        c.Fill(2 + i, 8 + i, 2, 2, Rgb555(4, 14, 4));
    for (int i = 0; i < 8; ++i)
        c.Fill(6 + i, 11 - i, 2, 2, Rgb555(4, 14, 4));
    return c;
}

// The status strip: a band of parchment with rounded (keyed) corners.
Canvas Strip()
{
    Canvas c(496, 32, Rgb555(28, 25, 18));
    c.Frame(0, 0, 496, 32, 1, Rgb555(17, 12, 7));
    // Each corner loses a small triangle of 3, 2 and 1 pixels on its first three rows, which gives
    // the rounded look.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3 - j; ++i) {
            c.Set(i, j, KEY), c.Set(495 - i, j, KEY);
            c.Set(i, 31 - j, KEY), c.Set(495 - i, 31 - j, KEY);
        }
    return c;
}

void Arrow(Canvas& c, int tipY, int direction, uint16_t ink)
{
    // A triangle 9 wide pointing up (direction -1) or down (+1).
    for (int row = 0; row < 5; ++row) {
        // Row 0 is the tip. Each later row is one step further away from the tip, against the
        // pointing direction.
        int y = tipY - direction * row;
        // The row is 2 * row + 1 wide and starts at 9 - row, so every row is centred on column 9.
        // The base (row 4) covers columns 5 to 13.
        c.Fill(9 - row, y, 2 * row + 1, 1, ink);
    }
}

} // namespace

AnmPicture MessageSet_AlertIcon(int anim, int frame)
{
    AnmPicture p;
    p.width = p.height = SIDE;
    // Pixels outside the body keep index 0 at ANM_PIXEL_CLEAR level.
    p.index.assign(SIDE * SIDE, 0);
    p.level.assign(SIDE * SIDE, ANM_PIXEL_CLEAR);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            if (!InBody(anim, x, y))
                continue;
            size_t at = static_cast<size_t>(y) * SIDE + x;
            // Index 2 for outline pixels and 11 for the inside.
            p.index[at] = static_cast<uint8_t>(BodyEdge(anim, x, y) ? 2 : 11);
            p.level[at] = ANM_PIXEL_FULL;
        }
    // Each frame lights its own quarter of the middle: the frames step round.
    int mx = 8 + (frame % 2) * 4, my = 8 + (frame / 2 % 2) * 4;
    // The square always lies within the middle 6 to 17, which every body covers, so these pixels
    // are already at ANM_PIXEL_FULL and only their index changes.
    for (int y = my; y < my + 4; ++y)
        for (int x = mx; x < mx + 4; ++x)
            p.index[static_cast<size_t>(y) * SIDE + x] = 15;
    return p;
}

Canvas MessageSet_Button(int kind, int variant)
{
    // P, N and L: pressed, normal and lit shades of the same face.
    static const uint16_t Faces[3] = {Rgb555(18, 14, 9), Rgb555(24, 20, 13), Rgb555(29, 26, 18)};
    const uint16_t ink = Rgb555(6, 3, 1);
    // variant % 3 keeps any variant number inside the three shades.
    Canvas c(MESSAGESET_BUTTON_SIDE, MESSAGESET_BUTTON_SIDE, Faces[variant % 3]);
    c.Frame(0, 0, 18, 18, 1, Rgb555(12, 8, 4));
    switch (kind) {
    // Kinds 0 and 1 are single arrows with a stem (rows 10 to 13 under the up arrow, rows 4 to 7
    // over the down arrow). Kinds 2 and 3 stack two arrows six rows apart.
    case 0: Arrow(c, 5, -1, ink); c.Fill(8, 10, 3, 4, ink); break;
    case 1: Arrow(c, 12, 1, ink); c.Fill(8, 4, 3, 4, ink); break;
    case 2: Arrow(c, 3, -1, ink); Arrow(c, 9, -1, ink); break;
    case 3: Arrow(c, 8, 1, ink); Arrow(c, 14, 1, ink); break;
    default:
        // Any other kind draws the close cross as two 2-pixel-wide diagonals from row 3 to row 14.
        for (int i = 3; i < 15; ++i) {
            c.Fill(i, i, 2, 1, ink);
            c.Fill(16 - i, i, 2, 1, ink);
        }
        break;
    }
    return c;
}

bool MessageSet_Generate(const std::string& root)
{
    // A TGA that comes out empty counts as a failed write, the same as a failed file write.
    auto write = [&](const std::string& relative, const Canvas& canvas) {
        Bytes file = TgaWriter_Write(canvas.Picture(), TGA_WRITE_TRUE_COLOUR);
        return !file.empty() && DataSet_WriteFile(root, relative, file);
    };
    // ok is combined with &= so that every file is still attempted after one of them fails.
    bool ok = write("DATA\\PARCHMNT\\MESSAGE.TGA", Strip());
    static const char* const Buttons[5] = {"WMPAGUP", "WMPAGDO", "WMSCRUP", "WMSCRDO", "WMCLOSE"};
    static const char Variants[3] = {'P', 'N', 'L'};
    for (int kind = 0; kind < 5; ++kind)
        for (int v = 0; v < 3; ++v)
            ok &= write(std::string("DATA\\PARCHMNT\\") + Buttons[kind] + Variants[v] + ".TGA",
                        MessageSet_Button(kind, v));
    ok &= write("DATA\\PARCHMNT\\WMCOCHE.TGA", CheckMark());
    for (int anim = 0; anim < 8; ++anim) {
        std::vector<AnmWriterFrame> frames;
        for (int f = 0; f < MESSAGESET_ICON_FRAMES; ++f) {
            AnmWriterFrame frame;
            // A frame that cannot be built stops the whole run at once, unlike a failed file
            // write.
            if (!AnmWriter_Frame(MessageSet_AlertIcon(anim, f), 0, 0, &frame))
                return false;
            frames.push_back(frame);
        }
        Bytes file = AnmWriter_File(frames);
        ok &= !file.empty() &&
              DataSet_WriteFile(root, std::string("DATA\\Alerts\\") + IconNames[anim] + ".ANM", file);
    }
    return ok;
}
