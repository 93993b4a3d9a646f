#include "tools/frontset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "tools/dataset.h"
#include "tools/iniwriter.h"
#include "tools/pictureset.h"

void Canvas::Fill(int x, int y, int w, int h, uint16_t c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, c);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, uint16_t c)
{
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
            double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                Set(x, y, c);
        }
}

void Canvas::Frame(int x, int y, int w, int h, int t, uint16_t c)
{
    Fill(x, y, w, t, c);
    Fill(x, y + h - t, w, t, c);
    Fill(x, y, t, h, c);
    Fill(x + w - t, y, t, h, c);
}

TgaPicture Canvas::Picture() const
{
    TgaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = 16;
    picture.pixels.resize(pixels.size() * 2);
    for (size_t i = 0; i < pixels.size(); ++i) {
        picture.pixels[2 * i] = static_cast<uint8_t>(pixels[i]);
        picture.pixels[2 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    }
    return picture;
}

void Canvas::TextAt(int x, int y, const std::string& text, int scale, uint16_t c)
{
    TgaPicture picture = Picture();
    PictureSet_PaintText(picture, x, y, text, scale, c);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint16_t>(picture.pixels[2 * i] | (picture.pixels[2 * i + 1] << 8));
}

void Canvas::Text(int cx, int y, const std::string& text, int scale, uint16_t c)
{
    TextAt(cx - PictureSet_TextWidth(text, scale) / 2, y, text, scale, c);
}

void Canvas::Paste(const Canvas& other, int x, int y)
{
    for (int j = 0; j < other.height; ++j)
        for (int i = 0; i < other.width; ++i)
            Set(x + i, y + j, other.At(i, j));
}

Canvas Canvas::Cut(int x, int y, int w, int h) const
{
    Canvas out(w, h, 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width && y + j < height)
                out.Set(i, j, At(x + i, y + j));
    return out;
}

namespace {

const uint16_t KEY = 0x7C1F;   // the pictures' colour key

// Each folder is written in one spelling only, so the case-blind lookup of
// the game never has two folders to choose from.
std::map<std::string, std::string> FolderSpellings;

bool SpellingAgrees(const std::string& relative)
{
    std::string folder = relative.substr(0, relative.rfind('\\'));
    std::string lower = folder;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto found = FolderSpellings.emplace(lower, folder);
    return found.first->second == folder;
}

bool Write(const std::string& root, const std::string& relative, const Canvas& canvas)
{
    if (!SpellingAgrees(relative))
        return false;
    Bytes file = TgaWriter_Write(canvas.Picture(), TGA_WRITE_TRUE_COLOUR);
    return !file.empty() && DataSet_WriteFile(root, relative, file);
}

// Vertical blend from top colour to bottom colour.
void Gradient(Canvas& c, int y0, int y1, int r0, int g0, int b0, int r1, int g1, int b1)
{
    for (int y = y0; y < y1; ++y) {
        int t = y - y0, n = std::max(1, y1 - y0 - 1);
        uint16_t colour = Rgb555(r0 + (r1 - r0) * t / n, g0 + (g1 - g0) * t / n,
                                 b0 + (b1 - b0) * t / n);
        c.Fill(0, y, c.width, 1, colour);
    }
}

// A small ship under sail, hull width w at (x, y) of its waterline.
void Ship(Canvas& c, int x, int y, int w, uint16_t hull, uint16_t sail)
{
    for (int j = 0; j < w / 5; ++j)
        c.Fill(x + j, y + j, w - 2 * j, 1, hull);
    c.Fill(x + w / 2, y - w, 2, w, hull);
    for (int j = 0; j < w * 3 / 4; ++j)
        c.Fill(x + w / 2 + 3, y - w + 4 + j, j / 2 + 2, 1, sail);
    for (int j = 0; j < w * 3 / 4; ++j)
        c.Fill(x + w / 2 - 2 - j / 3, y - w + 8 + j, j / 3 + 1, 1, sail);
}

// ---- Start screen and main menu

Canvas StartScreen()
{
    Canvas c(800, 600, 0);
    Gradient(c, 0, 330, 6, 10, 20, 18, 22, 28);
    Gradient(c, 330, 600, 2, 8, 16, 1, 4, 10);
    for (int i = 0; i < 40; ++i)
        c.Fill((i * 97) % 800, 340 + (i * 53) % 250, 30 + i % 20, 2, Rgb555(6, 14, 22));
    Ship(c, 520, 330, 90, Rgb555(8, 5, 2), Rgb555(28, 27, 24));
    Ship(c, 180, 345, 50, Rgb555(6, 4, 2), Rgb555(24, 23, 21));
    c.Text(400, 90, "ZIZEZEDO", 10, Rgb555(3, 3, 6));
    c.Text(396, 86, "ZIZEZEDO", 10, Rgb555(31, 26, 12));
    c.Text(400, 180, "CAPTAINS OF THE WINDWARD SEA", 3, Rgb555(28, 28, 26));
    c.Text(400, 520, "PRESS SPACE", 4, Rgb555(31, 31, 31));
    return c;
}

struct MenuItem {
    int x, y, w;
    const char* label;
    const char* key;
    uint16_t lit;
};
const MenuItem MenuItems[4] = {
    {80, 132, 100, "INTRO", "I", Rgb555(31, 24, 8)},
    {192, 214, 180, "PLAY", "N", Rgb555(12, 28, 12)},
    {406, 264, 140, "CREDITS", "O", Rgb555(10, 22, 31)},
    {570, 220, 200, "QUIT", "F", Rgb555(31, 12, 10)},
};

void PaintItem(Canvas& c, int x, int y, const MenuItem& item, uint16_t plate, uint16_t ink)
{
    c.Fill(x, y, item.w, 60, plate);
    c.Frame(x, y, item.w, 60, 2, ink);
    c.Text(x + item.w / 2, y + 8, item.label, 3, ink);
    c.Text(x + item.w / 2, y + 38, item.key, 2, ink);
}

Canvas MainMenuScreen()
{
    Canvas c(800, 600, 0);
    Gradient(c, 0, 600, 4, 8, 14, 10, 7, 4);
    c.Text(400, 30, "ZIZEZEDO", 7, Rgb555(30, 25, 12));
    Ship(c, 350, 520, 110, Rgb555(7, 4, 2), Rgb555(26, 25, 22));
    for (const MenuItem& item : MenuItems)
        PaintItem(c, item.x, item.y, item, Rgb555(9, 6, 3), Rgb555(26, 22, 14));
    return c;
}

Canvas MenuItemLit(const MenuItem& item)
{
    Canvas c(item.w, 60, 0);
    PaintItem(c, 0, 0, item, item.lit, Rgb555(2, 2, 2));
    return c;
}

// ---- Result screens: light pictures with a title band above the texts

struct ResultLook {
    const char* name;
    const char* title;
    int r, g, b;
};
// The trainings 21 to 24 teach sailing, trading, battle at sea and boarding:
// their pictures carry those titles in that order.
const ResultLook ResultLooks[] = {
    {"Gagne", "VICTORY", 30, 28, 20},   {"Perdu", "DEFEAT", 24, 24, 27},
    {"Explor", "EXPLORER", 24, 30, 22}, {"CANONIER", "MERCHANT", 31, 26, 22},
    {"ABORDAGE", "GUNNER", 28, 24, 30}, {"VESPAROE", "BOARDING", 23, 28, 31},
};

// The frame under the title, and the scene drawn in it. The trainings'
// screens keep theirs empty: their lesson is written there. A scene is
// painted on its own canvas, the frame's inside, so nothing spills over.
enum : int { SCENE_X = 152, SCENE_Y = 152, SCENE_W = 496, SCENE_H = 256, SCENE_SEA = 150 };

int Clamped(int v)
{
    return v < 0 ? 0 : v > 31 ? 31 : v;
}

uint16_t Tone(int r, int g, int b)
{
    return Rgb555(Clamped(r), Clamped(g), Clamped(b));
}

// A sky from its top colour to the horizon's over a sea darkening toward
// the front, with crests.
void SkyAndSea(Canvas& c, const int top[3], const int horizon[3], const int sea[3], uint16_t crest)
{
    for (int y = 0; y < SCENE_SEA; ++y) {
        int t = y * 16 / SCENE_SEA;
        c.Fill(0, y, SCENE_W, 1,
               Tone(top[0] + (horizon[0] - top[0]) * t / 16, top[1] + (horizon[1] - top[1]) * t / 16,
                    top[2] + (horizon[2] - top[2]) * t / 16));
    }
    for (int y = SCENE_SEA; y < SCENE_H; ++y) {
        int dark = (y - SCENE_SEA) / 20;
        c.Fill(0, y, SCENE_W, 1, Tone(sea[0] - dark, sea[1] - dark, sea[2] - dark));
    }
    for (int i = 0; i < 60; ++i) {   // the crests, longer toward the front
        int y = SCENE_SEA + 4 + (i * 37) % (SCENE_H - SCENE_SEA - 6);
        int length = 6 + (y - SCENE_SEA) / 6;
        c.Fill((i * 151) % (SCENE_W - length), y, length, 1, crest);
    }
}

// A ship seen from abeam under full sail: a hull with its gun ports, three
// masts each with three square sails swelling in the wind, and pennants.
void ShipUnderSail(Canvas& c, int x, int waterline, int length)
{
    const uint16_t hull = Tone(9, 5, 2), stripe = Tone(26, 20, 6), port = Tone(2, 1, 1),
                   sail = Tone(30, 30, 27), shade = Tone(24, 24, 21), spar = Tone(6, 4, 2);
    const int depth = length / 6;
    for (int j = 0; j < depth; ++j)   // the hull, its bow rising to the right
        c.Fill(x + j * 2, waterline - depth + j, length - j * 3, 1, hull);
    c.Fill(x + length - 4, waterline - depth - 8, 4, 8, hull);   // the forecastle
    c.Fill(x - 2, waterline - depth - 10, 20, 10, hull);          // the poop
    c.Fill(x + 4, waterline - depth + 3, length - 14, 2, stripe);
    for (int k = x + 12; k < x + length - 16; k += 12)
        c.Fill(k, waterline - depth + 6, 4, 3, port);
    const int heights[3] = {length * 3 / 4, length * 7 / 8, length * 2 / 3};
    for (int m = 0; m < 3; ++m) {
        int mx = x + length * (m + 1) / 4, top = waterline - depth - heights[m];
        c.Fill(mx, top, 2, heights[m], spar);
        for (int tier = 0; tier < 3; ++tier) {   // the courses, topsails and topgallants
            int tierTop = top + 6 + tier * heights[m] / 4, tierH = heights[m] / 4 - 4;
            int half = length / 9 - tier * 3;
            c.Fill(mx - half - 2, tierTop - 2, 2 * half + 6, 2, spar);   // the yard
            for (int j = 0; j < tierH; ++j) {
                int swell = j * (tierH - j) / (tierH * 2 + 1) + j / 6;
                c.Fill(mx - half + swell, tierTop + j, 2 * half + 2, 1, j % 5 == 4 ? shade : sail);
            }
        }
        for (int k = 0; k < 10; ++k)   // the pennant streaming ahead
            c.Fill(mx + 2 + k * 2, top + k / 3, 2, 3 - k / 4, Tone(28, 4, 4));
    }
    for (int k = 0; k < 5; ++k)        // the wake
        c.Fill(x - 30 - k * 14, waterline + 1 + k % 2, 12, 1, Tone(26, 28, 30));
}

// A harbour on the left: a hill, houses under red roofs, a fort's tower
// flying its flag, and the stone mole the ship comes home to.
void Harbour(Canvas& c)
{
    const int ground = SCENE_SEA;
    for (int x = 0; x < 190; ++x) {   // the hill
        int rise = 70 - x * x / 520;
        c.Fill(x, ground - rise, 1, rise, Tone(9, 15, 6));
    }
    for (int k = 0; k < 6; ++k) {
        int hx = 14 + k * 24, hy = ground - 22 - (k % 3) * 6;
        c.Fill(hx, hy, 18, 14, Tone(27, 25, 20));
        for (int j = 0; j < 8; ++j)
            c.Fill(hx - 2 + j, hy - 8 + j, 22 - 2 * j, 1, Tone(22, 6, 3));
        c.Fill(hx + 7, hy + 6, 4, 8, Tone(8, 5, 2));
    }
    c.Fill(150, ground - 64, 22, 64, Tone(18, 17, 15));   // the tower
    for (int k = 0; k < 4; ++k)
        c.Fill(150 + k * 6, ground - 70, 4, 6, Tone(18, 17, 15));
    c.Fill(160, ground - 92, 2, 22, Tone(6, 4, 2));
    c.Fill(162, ground - 92, 16, 10, Tone(4, 8, 26));
    c.Fill(0, ground, 230, 10, Tone(16, 15, 13));          // the mole
    c.Fill(0, ground + 10, 230, 2, Tone(8, 8, 7));
}

// Victory: the ship comes home under full sail on a fair day.
void VictoryScene(Canvas& c)
{
    const int top[3] = {10, 17, 29}, horizon[3] = {25, 27, 30}, sea[3] = {6, 15, 25};
    SkyAndSea(c, top, horizon, sea, Tone(18, 25, 30));
    c.Ellipse(420, 46, 22, 22, Tone(31, 29, 17));   // the sun
    for (int k = 0; k < 3; ++k)                      // fair clouds
        c.Ellipse(250 + k * 34, 30 + (k % 2) * 8, 26, 9, Tone(30, 30, 30));
    Harbour(c);
    ShipUnderSail(c, 250, SCENE_SEA + 40, 150);
}

// A point of a hull lying at angle tilt (its bow, u > 0, raised): u along
// the hull from its middle, v down from its deck.
struct HullPoint {
    double x, y;
};
HullPoint OnHull(double cx, double waterline, double tilt, double u, double v)
{
    return {cx + u * std::cos(tilt) + v * std::sin(tilt), waterline - u * std::sin(tilt) + v * std::cos(tilt)};
}

// Defeat: under a storm the wreck goes down by the stern, her bow raised,
// the stump of her mast, a torn sail, fire and smoke on her deck, her planks
// and a barrel adrift and the rings where her stern went under.
void DefeatScene(Canvas& c)
{
    const int top[3] = {4, 4, 7}, horizon[3] = {11, 11, 13}, sea[3] = {4, 7, 12};
    SkyAndSea(c, top, horizon, sea, Tone(9, 12, 16));
    for (int k = 0; k < 6; ++k)   // storm clouds
        c.Ellipse(40 + k * 84, 24 + (k % 3) * 10, 56, 16, Tone(8, 8, 10));
    for (int k = 0; k < 32; ++k)  // the lightning, zigzagging down
        c.Fill(92 + (k / 4 % 2 ? 4 - k % 4 : k % 4) * 2, 28 + k * 3, 2, 3, Tone(29, 29, 22));
    const double cx = 290, waterline = SCENE_SEA + 18, tilt = 0.36;
    const uint16_t hull = Tone(9, 5, 2), under = Tone(4, 7, 12), deck = Tone(15, 10, 5);
    for (double u = -125; u <= 125; u += 0.5)
        for (double v = 0; v <= 30 - std::abs(u) / 7; v += 0.5) {
            HullPoint p = OnHull(cx, waterline, tilt, u, v);
            bool wet = p.y >= waterline;
            c.Set(static_cast<int>(p.x), static_cast<int>(p.y), wet ? under : v < 2 ? deck : hull);
        }
    // The mast's stump on the raised deck, a broken topmast hanging from it.
    HullPoint foot = OnHull(cx, waterline, tilt, 35, 0);
    for (int k = 0; k < 64; ++k)
        c.Fill(static_cast<int>(foot.x - k * std::sin(tilt)), static_cast<int>(foot.y - k * std::cos(tilt)), 4, 1,
               Tone(6, 4, 2));
    HullPoint head = {foot.x - 64 * std::sin(tilt), foot.y - 64 * std::cos(tilt)};
    for (int k = 0; k < 40; ++k)
        c.Fill(static_cast<int>(head.x + k), static_cast<int>(head.y + k * 0.7), 3, 2, Tone(6, 4, 2));
    for (int j = 0; j < 26; ++j)   // the torn sail, ragged at its foot
        c.Fill(static_cast<int>(head.x) + 3 + j / 3, static_cast<int>(head.y) + 6 + j, 24 - j / 2 + (j % 3) * 3, 1,
               Tone(21, 20, 17));
    // Fire on the deck by the bow, and its smoke blown aloft.
    HullPoint fire = OnHull(cx, waterline, tilt, 85, -2);
    for (int k = 0; k < 6; ++k)
        c.Ellipse(fire.x - 8 - k * 10, fire.y - 16 - k * 16, 10 + k * 3, 7 + k * 2, Tone(12 + k, 12 + k, 13 + k));
    c.Ellipse(fire.x, fire.y - 6, 9, 8, Tone(30, 14, 2));
    c.Ellipse(fire.x, fire.y - 8, 4, 4, Tone(31, 27, 6));
    for (int k = 0; k < 4; ++k)    // the planks adrift
        c.Fill(80 + k * 50, SCENE_SEA + 40 + (k % 2) * 14, 24, 3, Tone(13, 8, 3));
    c.Ellipse(440, SCENE_SEA + 50, 8, 6, Tone(15, 9, 4));   // a barrel
    HullPoint stern = OnHull(cx, waterline, tilt, -10, 0);
    for (int k = 0; k < 3; ++k)    // the rings where the stern went under
        c.Frame(static_cast<int>(stern.x) - 40 - k * 12, static_cast<int>(waterline) - 2 - k, 80 + k * 24,
                3 + 2 * k, 1, Tone(12, 15, 19));
}

Canvas ResultScreen(const ResultLook& look, void (*scene)(Canvas&))
{
    Canvas c(800, 600, Rgb555(look.r, look.g, look.b));
    uint16_t band = Rgb555(look.r - 8, look.g - 8, look.b - 8);
    c.Fill(0, 0, 800, 56, band);
    c.Fill(0, 540, 800, 60, band);
    c.Text(400, 14, look.title, 4, Rgb555(31, 31, 31));
    c.Frame(150, 150, 500, 260, 2, Rgb555(look.r - 4, look.g - 4, look.b - 4));
    if (scene) {
        Canvas inside(SCENE_W, SCENE_H, 0);
        scene(inside);
        c.Paste(inside, SCENE_X, SCENE_Y);
    }
    // A small ship in the bottom band, its mast clear of the result's words above.
    Ship(c, 368, 596, 64, Rgb555(look.r - 14, look.g - 14, look.b - 14), Rgb555(31, 31, 31));
    return c;
}

// ---- Office

const uint16_t Wood = Rgb555(14, 8, 4);
// The book's pages are a pale parchment: the book's text, the menus' labels
// and the options' rows, all dark, stand 3:1 and more on it.
const uint16_t PageParchment = Rgb555(28, 24, 16);

// Beside the first row of the saved-games page, where the row for a new
// save stands when the page holds nothing else: a quill dipped in its
// inkwell, the sign of a page to write on. It lies at the right end of the
// row, clear of the titles and of the text of every other page.
void Quill(Canvas& c)
{
    const int x = FRONTSET_QUILL_X, y = FRONTSET_QUILL_Y;
    const uint16_t ink = Rgb555(3, 3, 6), glass = Rgb555(9, 10, 13), shaft = Rgb555(8, 5, 2),
                   vane = Rgb555(15, 11, 7);
    c.Fill(x + 14, y + 24, 16, 10, glass);   // the inkwell
    c.Fill(x + 17, y + 21, 10, 3, ink);
    c.Fill(x + 15, y + 33, 14, 1, ink);
    for (int k = 0; k < 25; ++k) {           // the feather, its vanes each side of the shaft
        int px = x + 22 - k * 3 / 4, py = y + 24 - k;
        int half = k < 6 ? 0 : k < 20 ? 3 : 2;
        c.Fill(px - half, py, 2 * half + 1, 1, vane);
        c.Set(px, py, shaft);
    }
}

}  // namespace

Canvas FrontSet_Desk()
{
    Canvas c(800, 600, Wood);
    for (int y = 0; y < 550; y += 7)
        c.Fill(0, y, 800, 1, Rgb555(12, 7, 3));
    for (int y = 3; y < 550; y += 23)
        c.Fill((y * 37) % 600, y, 180, 1, Rgb555(16, 10, 5));
    c.Fill(0, 550, 800, 50, Rgb555(2, 1, 1));
    c.Fill(0, 548, 800, 2, Rgb555(8, 5, 2));
    return c;
}

Canvas FrontSet_Book()
{
    Canvas c(392, 480, PageParchment);
    // the page stack at the left and a border round the page
    for (int x = 0; x < 24; ++x)
        c.Fill(x, 0, 1, 480, x % 3 == 0 ? Rgb555(19, 15, 9) : Rgb555(24, 20, 13));
    c.Frame(24, 0, 368, 480, 2, Rgb555(16, 11, 6));
    c.Frame(30, 6, 356, 468, 1, Rgb555(22, 18, 11));
    Quill(c);
    return c;
}

namespace {

Canvas InGameDesk()
{
    Canvas c(640, 520, Rgb555(10, 9, 8));
    for (int y = 0; y < 520; y += 9)
        c.Fill(0, y, 640, 1, Rgb555(8, 7, 6));
    c.Frame(0, 0, 640, 520, 3, Rgb555(5, 4, 3));
    return c;
}

Canvas Ornament(const char* name, int shape)
{
    Canvas c(240, 200, Rgb555(12, 7, 3));
    c.Frame(0, 0, 240, 200, 3, Rgb555(8, 5, 2));
    uint16_t ink = Rgb555(26, 22, 14);
    switch (shape) {
    case 0:   // chart
        c.Fill(30, 30, 180, 120, Rgb555(27, 24, 17));
        for (int i = 0; i < 6; ++i)
            c.Fill(40 + i * 28, 50 + (i * 17) % 60, 20, 12, Rgb555(12, 20, 10));
        break;
    case 1:   // sextant
        for (int i = 0; i < 90; ++i)
            c.Fill(120 - i, 40 + i, 3, 3, ink), c.Fill(120 + i, 40 + i, 3, 3, ink);
        c.Fill(30, 130, 183, 4, ink);
        break;
    case 2:   // flags
        c.Fill(40, 40, 70, 45, Rgb555(28, 4, 4));
        c.Fill(130, 40, 70, 45, Rgb555(4, 8, 28));
        c.Fill(40, 100, 70, 45, Rgb555(28, 26, 4));
        c.Fill(130, 100, 70, 45, Rgb555(4, 22, 8));
        break;
    case 3:   // orders
        c.Fill(50, 25, 140, 130, Rgb555(29, 27, 21));
        for (int i = 0; i < 7; ++i)
            c.Fill(62, 40 + i * 15, 116, 2, Rgb555(10, 8, 6));
        c.Fill(150, 125, 24, 24, Rgb555(24, 2, 2));
        break;
    default:  // hourglass
        for (int i = 0; i < 55; ++i) {
            int half = 55 - i;
            c.Fill(120 - half, 30 + i, 2 * half, 1, Rgb555(27, 23, 12));
            c.Fill(120 - i - 1, 90 + i, 2 * i + 2, 1, Rgb555(27, 23, 12));
        }
        c.Fill(60, 26, 120, 5, ink);
        c.Fill(60, 146, 120, 5, ink);
        break;
    }
    c.Text(120, 172, name, 2, ink);
    return c;
}

Canvas SmallOrnament(const char* name)
{
    Canvas c(120, 24, Rgb555(9, 6, 3));
    c.Text(60, 5, name, 2, Rgb555(26, 22, 14));
    return c;
}

// The turning page: a shaded curl.
Canvas PageEdge()
{
    Canvas c(344, 364, 0);
    for (int x = 0; x < 344; ++x) {
        int shade = 12 + (x % 24) / 3;
        c.Fill(x, 0, 1, 364, Rgb555(std::min(31, shade + 8), shade + 3, shade - 2));
    }
    return c;
}

Canvas ReturnButton(uint16_t plate, uint16_t ink)
{
    Canvas c(110, 40, plate);
    c.Frame(0, 0, 110, 40, 2, ink);
    c.Text(55, 13, "RETURN", 2, ink);
    return c;
}

// ---- Nation page

struct NationLook {
    const char* code;
    int r, g, b;
};
const NationLook Nations[5] = {
    {"An", 28, 4, 4}, {"Fr", 4, 8, 28}, {"Po", 4, 22, 8}, {"Es", 28, 26, 4}, {"Ho", 31, 16, 2},
};

Canvas Flag(const NationLook& n, int pattern)
{
    uint16_t colour = Rgb555(n.r, n.g, n.b), white = Rgb555(31, 31, 31);
    Canvas c(120, 80, colour);
    switch (pattern) {
    case 0: c.Fill(50, 0, 20, 80, white), c.Fill(0, 30, 120, 20, white); break;
    case 1: c.Fill(0, 0, 40, 80, white); break;
    case 2: c.Fill(40, 20, 40, 40, white); break;
    case 3: c.Fill(0, 27, 120, 26, white); break;
    default: c.Fill(0, 0, 120, 26, white), c.Fill(0, 54, 120, 26, Rgb555(2, 2, 2)); break;
    }
    c.Frame(0, 0, 120, 80, 2, Rgb555(4, 3, 2));
    return c;
}

Canvas Captain(const NationLook& n)
{
    Canvas c(80, 100, Rgb555(20, 15, 9));
    uint16_t coat = Rgb555(n.r, n.g, n.b);
    c.Fill(15, 55, 50, 45, coat);                      // coat
    c.Fill(28, 28, 24, 26, Rgb555(29, 22, 17));        // face
    c.Fill(18, 18, 44, 10, Rgb555(3, 3, 3));           // hat
    c.Fill(30, 8, 20, 12, Rgb555(3, 3, 3));
    c.Fill(34, 36, 4, 3, Rgb555(2, 2, 2)), c.Fill(43, 36, 4, 3, Rgb555(2, 2, 2));
    c.Frame(0, 0, 80, 100, 2, Rgb555(8, 5, 2));
    return c;
}

Canvas Plate(int w, int h, uint16_t fill, uint16_t border)
{
    Canvas c(w, h, fill);
    c.Frame(0, 0, w, h, 2, border);
    return c;
}

// ---- Page bar arrows (40 x 28)

enum ArrowKind { ARROW_BACK, ARROW_FORWARD, ARROW_VALIDATE };

void PaintArrow(Canvas& c, int x0, int y0, ArrowKind kind, uint16_t plate, uint16_t ink)
{
    c.Fill(x0, y0, 40, 28, plate);
    c.Frame(x0, y0, 40, 28, 1, ink);
    if (kind == ARROW_VALIDATE) {
        for (int i = 0; i < 8; ++i)
            c.Fill(x0 + 9 + i, y0 + 12 + i, 3, 3, ink);
        for (int i = 0; i < 14; ++i)
            c.Fill(x0 + 17 + i, y0 + 19 - i, 3, 3, ink);
        return;
    }
    for (int i = 0; i < 10; ++i) {
        int x = kind == ARROW_BACK ? x0 + 10 + i : x0 + 29 - i;
        c.Fill(x, y0 + 14 - i, 1, 2 * i + 1, ink);
    }
    c.Fill(kind == ARROW_BACK ? x0 + 20 : x0 + 10, y0 + 10, 10, 9, ink);
}

Canvas Arrow(ArrowKind kind, bool lit, bool dimmed)
{
    Canvas c(40, 28, 0);
    uint16_t plate = lit ? Rgb555(31, 26, 15) : dimmed ? Rgb555(16, 14, 12) : Rgb555(20, 14, 8);
    uint16_t ink = dimmed ? Rgb555(11, 10, 9) : Rgb555(5, 3, 1);
    PaintArrow(c, 0, 0, kind, plate, ink);
    return c;
}

Canvas Bar()
{
    Canvas c(80, 100, Rgb555(12, 8, 4));
    c.Frame(0, 0, 80, 100, 1, Rgb555(6, 4, 2));
    PaintArrow(c, 0, 0, ARROW_BACK, Rgb555(20, 14, 8), Rgb555(5, 3, 1));
    PaintArrow(c, 0, 72, ARROW_FORWARD, Rgb555(20, 14, 8), Rgb555(5, 3, 1));
    PaintArrow(c, 40, 35, ARROW_VALIDATE, Rgb555(20, 14, 8), Rgb555(5, 3, 1));
    return c;
}

// The parchment of the message box, its corners keyed away.
Canvas Parchment()
{
    Canvas c(480, 160, Rgb555(29, 26, 19));
    for (int y = 0; y < 160; y += 5)
        c.Fill(0, y, 480, 1, Rgb555(28, 24, 17));
    c.Frame(4, 4, 472, 152, 2, Rgb555(18, 13, 8));
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6 - j; ++i) {
            c.Set(i, j, KEY), c.Set(479 - i, j, KEY);
            c.Set(i, 159 - j, KEY), c.Set(479 - i, 159 - j, KEY);
        }
    return c;
}

IniDocument CustomMissionsFile()
{
    return {
        {"MIS31", {{"NOM", "The green coast"}, {"GREEN", "1"}}},
        {"MIS32", {{"NOM", "Two crowns"}, {"RED", "1"}, {"BLUE", "1"}}},
        {"MIS33", {{"NOM", "Gold and oranges"}, {"YELLOW", "1"}, {"ORANGE", "1"}}},
        {"MIS34",
         {{"NOM", "Every flag at sea"},
          {"RED", "1"},
          {"BLUE", "1"},
          {"GREEN", "1"},
          {"YELLOW", "1"},
          {"ORANGE", "1"}}},
        {"MIS35", {{"NOM", "The lone lily"}, {"BLUE", "1"}}},
    };
}

const char* const OrnamentNames[5] = {"CHART", "SEXTANT", "FLAGS", "ORDERS", "HOURGLASS"};

}  // namespace

Canvas FrontSet_StartScreen()
{
    return StartScreen();
}

bool FrontSet_Generate(const std::string& root)
{
    FolderSpellings.clear();
    bool ok = true;
    const std::string screens = "DATA\\Ecrans\\", menu0 = "DATA\\MENU0\\ENG\\",
                      menu1 = "DATA\\Menu1\\";
    ok &= Write(root, screens + "ENG\\START.TGA", StartScreen());
    ok &= Write(root, menu0 + "MASTMENU.TGA", MainMenuScreen());
    for (int k = 0; k < 4; ++k)
        ok &= Write(root, menu0 + "MASTSP0" + std::to_string(k) + ".TGA", MenuItemLit(MenuItems[k]));
    for (const ResultLook& look : ResultLooks) {
        std::string name = look.name;
        void (*scene)(Canvas&) = name == "Gagne" ? VictoryScene : name == "Perdu" ? DefeatScene : nullptr;
        ok &= Write(root, screens + look.name + ".TGA", ResultScreen(look, scene));
    }

    Canvas desk = FrontSet_Desk(), book = FrontSet_Book();
    ok &= Write(root, menu1 + "BUROFON1.TGA", desk);
    ok &= Write(root, menu1 + "BUROFON2.TGA", InGameDesk());
    for (int k = 0; k < 5; ++k)
        ok &= Write(root, menu1 + "BUROSP0" + std::to_string(k) + ".TGA",
                    Ornament(OrnamentNames[k], k));
    ok &= Write(root, menu1 + "BUROSP05.TGA", SmallOrnament("QUILL"));
    ok &= Write(root, menu1 + "BUROSP06.TGA", SmallOrnament("SEAL"));
    ok &= Write(root, menu1 + "BUROSP14.TGA", book);
    ok &= Write(root, menu1 + "BUROSP12.TGA", PageEdge());
    ok &= Write(root, menu1 + "BUROSP13.TGA", PageEdge());
    ok &= Write(root, menu1 + "RETOUR_N.TGA", ReturnButton(Rgb555(20, 14, 8), Rgb555(5, 3, 1)));
    ok &= Write(root, menu1 + "RETOUR_L.TGA", ReturnButton(Rgb555(31, 26, 15), Rgb555(5, 3, 1)));
    ok &= Write(root, menu1 + "RETOUR_D.TGA", ReturnButton(Rgb555(12, 8, 4), Rgb555(26, 22, 14)));

    ok &= Write(root, menu1 + "Fond_Nat.TGA", Plate(260, 160, PageParchment, Rgb555(12, 8, 4)));
    ok &= Write(root, menu1 + "Cn_nl.TGA", Plate(240, 42, Rgb555(26, 21, 13), Rgb555(12, 8, 4)));
    ok &= Write(root, menu1 + "Cn_cl.TGA", Plate(240, 42, Rgb555(27, 23, 15), Rgb555(12, 8, 4)));
    for (int n = 0; n < 5; ++n) {
        ok &= Write(root, menu1 + "Cn_" + Nations[n].code + ".TGA", Flag(Nations[n], n));
        ok &= Write(root, menu1 + "Cn_c" + Nations[n].code + ".TGA", Captain(Nations[n]));
    }
    ok &= Write(root, menu1 + "Barre.TGA", Bar());
    Canvas screen = desk;
    screen.Paste(book, 80, 60);
    ok &= Write(root, menu1 + "NoBarre.TGA", screen.Cut(470, 428, 80, 100));
    ok &= Write(root, menu1 + "Fl_UpL.TGA", Arrow(ARROW_FORWARD, true, false));
    ok &= Write(root, menu1 + "Fl_Backl.TGA", Arrow(ARROW_BACK, true, false));
    ok &= Write(root, menu1 + "Fl_UpD.TGA", Arrow(ARROW_FORWARD, false, true));
    ok &= Write(root, menu1 + "Fl_BackD.TGA", Arrow(ARROW_BACK, false, true));
    ok &= Write(root, menu1 + "Fl_VALIL.TGA", Arrow(ARROW_VALIDATE, true, false));
    ok &= Write(root, menu1 + "Fl_VALID.TGA", Arrow(ARROW_VALIDATE, false, true));
    ok &= Write(root, "DATA\\PARCHMNT\\WMFOND.TGA", Parchment());
    ok &= IniWriter_Write(root, "DATA\\CRK\\MISCUSTO.INI", CustomMissionsFile());
    return ok;
}

IniDocument FrontSet_CustomMissions()
{
    return CustomMissionsFile();
}
