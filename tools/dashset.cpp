#include "tools/dashset.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "interface/dashmotifs.h"
#include "tools/dataset.h"
#include "tools/pictureset.h"
#include "tools/tgawriter.h"

namespace {

const uint16_t KEY = 0x7C1F;
const uint16_t Reserved[] = {0x0000, 0x7FFF, 0x668B, 0x49C8, 0x7F60, 0x7F6E, 0x3526, 0x1400,
                             0x7FFA, 0x6F33, 0x7FD3, 0x3503, 0x03E0, 0x7DE0, 0x7C00, KEY};

struct Size {
    int w, h;
};

const std::map<std::string, Size>& Sizes()
{
    static const std::map<std::string, Size> sizes = [] {
        std::map<std::string, Size> s;
        auto put = [&s](std::initializer_list<const char*> names, int w, int h) {
            for (const char* n : names)
                s[n] = {w, h};
        };
        put({"BACKW1", "BACKW2", "BACKW3", "BACKW4"}, 32, 32);
        put({"W2ANGLET", "W2FRANCE", "W2PORTUG", "W2ESPAGN", "W2HOLLAN"}, 192, 170);
        put({"W1CANON", "W1ETAT", "W1CALES"}, 44, 28);
        put({"W2JAUGE"}, 106, 16);
        put({"W2NAME1", "W2NAME2"}, 192, 20);
        put({"W2ETAVOI", "W2ETACOQ", "W2ETAMOR"}, 78, 102);
        put({"W2TYPE"}, 160, 18);
        put({"W3BOAT", "W3COMPT", "W3TRSF", "W3COMM", "W3REPER", "W3ESPIO"}, 46, 40);
        put({"WGBTLON"}, 94, 22);
        put({"W2BTPAY"}, 48, 30);
        put({"W2PRICE"}, 114, 22);
        put({"W2SAROL", "W2SAROR"}, 18, 20);
        put({"W2BAROL", "W2BAROR", "W2BAR2L", "W2BAR2R"}, 32, 40);
        put({"W2CARACT"}, 166, 94);
        put({"W2COMPSR", "W2BOATDS"}, 52, 56);
        put({"W2QTYSR", "W2QTYDS"}, 56, 18);
        put({"W2ETIQUE"}, 110, 20);
        put({"W2TRSFL", "W2TRSFR"}, 44, 28);
        put({"W2TRSFh", "W2TRSFb"}, 44, 24);
        put({"W2XHOMME", "W2XCANON", "W2XMUNIT", "W2XFRET1", "W2XFRET2", "W2XFRET3", "W2XPREC1",
             "W2XPREC2", "W2XPREC3", "W2XOR", "W2XTOUT1"},
            90, 70);
        put({"W2JAUGHT", "W2JAUGBA"}, 66, 22);
        put({"SMAL_ANG", "SMAL_FRA", "SMAL_POR", "SMAL_ESP", "SMAL_HOL", "SMAL_MAR", "SMAL_PIR",
             "SMAL_VID"},
            28, 28);
        put({"W2TRBOAT", "W2TRISLE"}, 118, 60);
        put({"W4MISSI", "W4SELEC", "W4MESSA"}, 64, 29);
        put({"W2BOUL1", "W2BOUL2", "W2BOUL3", "W2BOUL4"}, 32, 24);
        put({"W2_B025", "W2_B050", "W2_B075", "W2_B100"}, 36, 28);
        put({"W2_C000", "W2_C050", "W2_C100"}, 48, 30);
        put({"W5PAYS"}, 118, 18);
        put({"W5PAYSL", "W5PAYSR"}, 22, 16);
        put({"W5VILLB", "W5VILLH"}, 22, 26);
        put({"W2VOILE1", "W2VOILE2", "W2VOILE3"}, 76, 72);
        put({"W2BCANL", "W2BCANR", "W2BCANT"}, 32, 32);
        put({"W5ACHAT", "W5VENTE"}, 94, 18);
        put({"W5BAROL", "W5BAROR"}, 30, 40);
        put({"W5PANGL", "W5PFRAN", "W5PPORT", "W5PESPA", "W5PHOLLA", "W5PMARCH", "W5PPIRA"}, 20,
            16);
        put({"W5VILLE"}, 162, 30);
        put({"W5FONDHT"}, 192, 130);
        put({"W5FONDBS"}, 192, 128);
        put({"W5MARCHA"}, 90, 76);
        put({"W2MARCHA", "W2PERSOS"}, 90, 70);
        put({"W2CANJGE", "W2JGVERT"}, 6, 62);
        put({"W5FLECHN", "W5FLECHL", "W5FLECHD"}, 16, 16);
        put({"W2ACTION"}, 94, 20);
        put({"AGRES1", "AGRES2"}, 20, 14);
        return s;
    }();
    return sizes;
}

int Channel(uint16_t c, int shift)
{
    return (c >> shift) & 31;
}

uint16_t Compose(int r, int g, int b)
{
    auto clamp = [](int v) { return v < 0 ? 0 : v > 31 ? 31 : v; };
    return Rgb555(clamp(r), clamp(g), clamp(b));
}

// A colour no page draws with: nudged by one step of blue until it is free.
uint16_t Free(uint16_t colour)
{
    while (DashSet_IsReservedColour(colour))
        colour = static_cast<uint16_t>((colour & ~31u) | ((colour + 1) & 31u));
    return colour;
}

uint16_t Shade(uint16_t c, int step)
{
    return Free(Compose(Channel(c, 10) + step, Channel(c, 5) + step, Channel(c, 0) + step));
}

// The woods and papers of the plates. The papers take the pages' dark text
// colours at 3:1 and more, the pale one even the boat type's brown; the
// woods the light ones.
const uint16_t DarkWood = Compose(11, 7, 4), MidWood = Compose(14, 9, 5), Paper = Compose(27, 24, 17),
               PalePaper = Compose(31, 30, 25);

// The button states: disabled grey, lit lighter, normal plain, pressed darker.
uint16_t Variant(uint16_t c, char suffix)
{
    int r = Channel(c, 10), g = Channel(c, 5), b = Channel(c, 0);
    switch (suffix) {
    case 'D': {
        int grey = (r + g + b) / 3;
        return Free(Compose(grey, grey, grey));
    }
    case 'L': return Free(Compose(r + 6, g + 6, b + 6));
    case 'P': return Free(Compose(r - 6, g - 6, b - 6));
    default: return Free(c);
    }
}

// ---------------------------------------------------------------------------
// The marks of the buttons and goods icons: each a small drawing in one ink,
// fitted to the box (x, y, w, h) it is given.

struct Box {
    int x, y, w, h;
    int X(double f) const { return x + static_cast<int>(f * w); }
    int Y(double f) const { return y + static_cast<int>(f * h); }
    int W(double f) const { return std::max(1, static_cast<int>(f * w)); }
    int H(double f) const { return std::max(1, static_cast<int>(f * h)); }
};

void Disc(Canvas& c, double cx, double cy, double rx, double ry, uint16_t ink)
{
    c.Ellipse(cx, cy, rx, ry, ink);
}

void Ring(Canvas& c, double cx, double cy, double rx, double ry, uint16_t ink, uint16_t inside)
{
    Disc(c, cx, cy, rx, ry, ink);
    Disc(c, cx, cy, rx * 0.6, ry * 0.6, inside);
}

// A hull under one sail.
void Ship(Canvas& c, const Box& b, uint16_t ink)
{
    for (int j = 0; j < b.H(0.25); ++j)
        c.Fill(b.X(0.05) + j, b.Y(0.7) + j, b.W(0.9) - 2 * j, 1, ink);
    c.Fill(b.X(0.48), b.Y(0.05), std::max(2, b.W(0.05)), b.H(0.65), ink);
    for (int j = 0; j < b.H(0.5); ++j)
        c.Fill(b.X(0.55), b.Y(0.1) + j, b.W(0.35) * (j + 1) / b.H(0.5), 1, ink);
}

void Cannon(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    c.Fill(b.X(0.1), b.Y(0.3), b.W(0.75), b.H(0.28), ink);       // barrel
    c.Fill(b.X(0.82), b.Y(0.25), b.W(0.08), b.H(0.38), ink);     // muzzle
    Ring(c, b.X(0.35), b.Y(0.72), b.w * 0.16, b.h * 0.22, ink, body);
}

void Barrel(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    Disc(c, b.X(0.5), b.Y(0.5), b.w * 0.3, b.h * 0.48, ink);
    for (double f : {0.3, 0.7})
        c.Fill(b.X(0.25), b.Y(f), b.W(0.5), 1, body);
}

void House(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    c.Fill(b.X(0.2), b.Y(0.45), b.W(0.6), b.H(0.5), ink);
    for (int j = 0; j < b.H(0.4); ++j) {
        int half = b.W(0.4) * (j + 1) / b.H(0.4);
        c.Fill(b.X(0.5) - half, b.Y(0.05) + j, 2 * half, 1, ink);
    }
    c.Fill(b.X(0.43), b.Y(0.65), b.W(0.14), b.H(0.3), body);   // the door
}

// Two arrows, one each way.
void Arrows(Canvas& c, const Box& b, uint16_t ink)
{
    for (int k = 0; k < 2; ++k) {
        int y = b.Y(k ? 0.7 : 0.3);
        c.Fill(b.X(0.15), y - 1, b.W(0.7), 3, ink);
        int tip = k ? b.X(0.1) : b.X(0.9);
        for (int j = 0; j < b.H(0.2); ++j)
            c.Fill(k ? tip + j : tip - j, y - j, 1, 2 * j + 1, ink);
    }
}

void Coins(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    for (int k = 0; k < 3; ++k)
        Ring(c, b.X(0.3 + 0.2 * k), b.Y(0.65 - 0.15 * k), b.w * 0.18, b.h * 0.2, ink, body);
}

void Skull(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    Disc(c, b.X(0.5), b.Y(0.42), b.w * 0.3, b.h * 0.36, ink);
    c.Fill(b.X(0.35), b.Y(0.7), b.W(0.3), b.H(0.25), ink);
    Disc(c, b.X(0.38), b.Y(0.42), b.w * 0.08, b.h * 0.1, body);
    Disc(c, b.X(0.62), b.Y(0.42), b.w * 0.08, b.h * 0.1, body);
}

void Eye(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    Disc(c, b.X(0.5), b.Y(0.5), b.w * 0.42, b.h * 0.3, ink);
    Disc(c, b.X(0.5), b.Y(0.5), b.w * 0.3, b.h * 0.2, body);
    Disc(c, b.X(0.5), b.Y(0.5), b.w * 0.12, b.h * 0.16, ink);
}

void Scroll(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    c.Fill(b.X(0.15), b.Y(0.1), b.W(0.7), b.H(0.8), ink);
    for (double f : {0.3, 0.5, 0.7})
        c.Fill(b.X(0.25), b.Y(f), b.W(0.5), 1, body);
}

// A flag on its staff: all ink (0), an empty outline where no flag flies
// (1), or the cloth's colour in an outline of ink (2).
void Flag(Canvas& c, const Box& b, uint16_t ink, uint16_t body, int look, uint16_t cloth)
{
    c.Fill(b.X(0.2), b.Y(0.05), std::max(2, b.W(0.06)), b.H(0.9), ink);
    c.Fill(b.X(0.26), b.Y(0.1), b.W(0.55), b.H(0.4), ink);
    if (look != 0)
        c.Fill(b.X(0.26) + 2, b.Y(0.1) + 2, b.W(0.55) - 4, b.H(0.4) - 4, look == 2 ? cloth : body);
}

// A low island under a palm.
void Island(Canvas& c, const Box& b, uint16_t ink)
{
    Disc(c, b.X(0.5), b.Y(0.95), b.w * 0.45, b.h * 0.3, ink);
    for (int j = 0; j < b.H(0.5); ++j)   // the trunk, leaning
        c.Fill(b.X(0.55) - j / 4, b.Y(0.2) + j, 2, 1, ink);
    for (int k = -2; k <= 2; ++k)        // the fronds
        Disc(c, b.X(0.55) + k * b.w * 0.06, b.Y(0.2) + std::abs(k) * 2, b.w * 0.08, b.h * 0.05, ink);
}

// The box turned over left to right.
void Mirror(Canvas& c, const Box& b)
{
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int k = 0; k < b.w / 2; ++k) {
            int left = b.x + k, right = b.x + b.w - 1 - k;
            uint16_t a = c.At(left, y);
            c.Set(left, y, c.At(right, y));
            c.Set(right, y, a);
        }
}

// A gun facing right (0), left (1), or two back to back (2).
void Gun(Canvas& c, const Box& b, uint16_t ink, uint16_t body, int facing)
{
    if (facing == 2) {
        Box left = {b.x, b.y, b.w / 2, b.h}, right = {b.x + b.w / 2, b.y, b.w - b.w / 2, b.h};
        Gun(c, left, ink, body, 1);
        Gun(c, right, ink, body, 0);
        return;
    }
    Cannon(c, b, ink, body);
    if (facing == 1)
        Mirror(c, b);
}

void Fleet(Canvas& c, const Box& b, uint16_t ink)
{
    for (int k = 0; k < 3; ++k)
        Ship(c, {b.x + k * b.w / 3, b.y + (k == 1 ? 0 : b.h / 5), b.w / 3, b.h * 4 / 5}, ink);
}

void Man(Canvas& c, const Box& b, uint16_t ink)
{
    Disc(c, b.X(0.5), b.Y(0.28), b.w * 0.16, b.h * 0.22, ink);
    Disc(c, b.X(0.5), b.Y(0.95), b.w * 0.34, b.h * 0.4, ink);
}

void Balls(Canvas& c, const Box& b, uint16_t ink)
{
    double r = std::min(b.w, b.h) * 0.17;
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k <= row; ++k)
            Disc(c, b.X(0.5) + (k - row / 2.0) * 2.1 * r, b.Y(0.2) + row * 1.9 * r, r, r, ink);
}

void Crate(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    c.Fill(b.X(0.25), b.Y(0.15), b.W(0.5), b.H(0.7), ink);
    c.Frame(b.X(0.25) + 3, b.Y(0.15) + 3, b.W(0.5) - 6, b.H(0.7) - 6, 1, body);
}

void Sack(Canvas& c, const Box& b, uint16_t ink)
{
    Disc(c, b.X(0.5), b.Y(0.6), b.w * 0.28, b.h * 0.35, ink);
    c.Fill(b.X(0.43), b.Y(0.12), b.W(0.14), b.H(0.2), ink);
}

void Leaf(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    Disc(c, b.X(0.5), b.Y(0.5), b.w * 0.18, b.h * 0.45, ink);
    c.Fill(b.X(0.5), b.Y(0.1), 1, b.H(0.8), body);
}

void Chest(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    c.Fill(b.X(0.2), b.Y(0.35), b.W(0.6), b.H(0.55), ink);
    Disc(c, b.X(0.5), b.Y(0.35), b.w * 0.3, b.h * 0.2, ink);
    c.Fill(b.X(0.46), b.Y(0.45), b.W(0.08), b.H(0.15), body);   // the lock
}

void Jar(Canvas& c, const Box& b, uint16_t ink)
{
    Disc(c, b.X(0.5), b.Y(0.6), b.w * 0.22, b.h * 0.33, ink);
    c.Fill(b.X(0.4), b.Y(0.12), b.W(0.2), b.H(0.2), ink);
}

void Ingots(Canvas& c, const Box& b, uint16_t ink, uint16_t body)
{
    for (int k = 0; k < 3; ++k) {
        int x = b.X(k == 2 ? 0.3 : 0.15 + 0.35 * k), y = b.Y(k == 2 ? 0.2 : 0.55);
        c.Fill(x, y, b.W(0.33), b.H(0.3), ink);
        c.Fill(x + 2, y + 2, b.W(0.33) - 4, 1, body);
    }
}

void Sail(Canvas& c, const Box& b, uint16_t ink, double full)
{
    c.Fill(b.X(0.5), b.Y(0.05), 2, b.H(0.9), ink);   // the mast
    c.Fill(b.X(0.15), b.Y(0.1), b.W(0.7), 2, ink);   // the yard
    if (full > 0)
        for (int j = 0; j < b.H(0.7 * full); ++j)
            c.Fill(b.X(0.2) - j / 6, b.Y(0.1) + 2 + j, b.W(0.6) + j / 3, 1, ink);
}

// The shot kinds: a ball, two chained, a burning one and a scatter.
void Shot(Canvas& c, const Box& b, uint16_t ink, int kind)
{
    double r = std::min(b.w, b.h) * 0.2;
    switch (kind) {
    case 0: Disc(c, b.X(0.5), b.Y(0.5), r * 1.4, r * 1.4, ink); break;
    case 1:
        Disc(c, b.X(0.25), b.Y(0.5), r, r, ink);
        Disc(c, b.X(0.75), b.Y(0.5), r, r, ink);
        c.Fill(b.X(0.25), b.Y(0.5) - 1, b.W(0.5), 2, ink);
        break;
    case 2:
        Disc(c, b.X(0.45), b.Y(0.58), r * 1.2, r * 1.2, ink);
        for (int k = 0; k < 4; ++k)
            c.Fill(b.X(0.6) + k, b.Y(0.15) + k, 2, 2, ink);   // the fuse
        break;
    default:
        for (int k = 0; k < 6; ++k)
            Disc(c, b.X(0.2 + 0.12 * k), b.Y(k % 2 ? 0.35 : 0.65), r * 0.6, r * 0.6, ink);
        break;
    }
}

// An arrow pointing 0 left, 1 right, 2 up or 3 down.
void Arrow(Canvas& c, const Box& b, uint16_t ink, int direction)
{
    bool across = direction < 2;
    int length = across ? b.w : b.h, breadth = across ? b.h : b.w;
    for (int k = 0; k < length; ++k) {
        int t = direction == 0 || direction == 2 ? k : length - 1 - k;   // from the tip
        int half = t < length / 2 ? breadth * t / length : breadth / 6;
        for (int j = -half; j <= half; ++j) {
            int along = (across ? b.x : b.y) + k, side = (across ? b.y + b.h / 2 : b.x + b.w / 2) + j;
            if (across)
                c.Set(along, side, ink);
            else
                c.Set(side, along, ink);
        }
    }
}

enum MarkKind : int {
    MARK_CANNON, MARK_SHIP, MARK_BARREL, MARK_HOUSE, MARK_ARROWS, MARK_COINS, MARK_SKULL, MARK_EYE,
    MARK_SCROLL, MARK_FLEET, MARK_FLAG, MARK_MAN, MARK_BALLS, MARK_CRATE, MARK_SACK, MARK_LEAF,
    MARK_CHEST, MARK_JAR, MARK_INGOTS, MARK_SAIL, MARK_SHOT, MARK_ARROW, MARK_ISLAND, MARK_WORD,
};

struct Mark {
    const char* name;
    MarkKind kind;
    const char* word;   // written under the drawing, or alone for MARK_WORD
    int variant;        // the shot kind, the sail's fill in quarters, a gun's facing, a flag's look;
                        // a word: 1 for small letters only
    uint16_t colour = 0;   // a flag's cloth
};

// Every button a strip or a page lines up with others, and every goods icon.
const Mark Marks[] = {
    {"W1CANON", MARK_CANNON, nullptr, 0},  {"W1ETAT", MARK_SHIP, nullptr, 0},
    {"W1CALES", MARK_BARREL, nullptr, 0},  {"W3BOAT", MARK_SHIP, nullptr, 0},
    {"W3COMPT", MARK_HOUSE, nullptr, 0},   {"W3TRSF", MARK_ARROWS, nullptr, 0},
    {"W3COMM", MARK_COINS, nullptr, 0},    {"W3REPER", MARK_SKULL, nullptr, 0},
    {"W3ESPIO", MARK_EYE, nullptr, 0},     {"W4MISSI", MARK_SCROLL, nullptr, 0},
    {"W4SELEC", MARK_FLEET, nullptr, 0},   {"W4MESSA", MARK_FLAG, nullptr, 0},
    {"W2XHOMME", MARK_MAN, "Men", 0},      {"W2XCANON", MARK_CANNON, "Guns", 0},
    {"W2XMUNIT", MARK_BALLS, "Balls", 0},  {"W2XFRET1", MARK_CRATE, "Goods", 0},
    {"W2XFRET2", MARK_SACK, "Sugar", 0},   {"W2XFRET3", MARK_LEAF, "Tobacco", 0},
    {"W2XPREC1", MARK_CHEST, "Precious", 0}, {"W2XPREC2", MARK_JAR, "Spices", 0},
    {"W2XPREC3", MARK_INGOTS, "Silver", 0}, {"W2XOR", MARK_COINS, "Gold", 0},
    {"W2XTOUT1", MARK_WORD, "All", 0},
    {"W2BOUL1", MARK_SHOT, nullptr, 0},    {"W2BOUL2", MARK_SHOT, nullptr, 1},
    {"W2BOUL3", MARK_SHOT, nullptr, 2},    {"W2BOUL4", MARK_SHOT, nullptr, 3},
    {"W2_B025", MARK_WORD, "25%", 0},      {"W2_B050", MARK_WORD, "50%", 0},
    {"W2_B075", MARK_WORD, "75%", 0},      {"W2_B100", MARK_WORD, "100%", 0},
    {"W2_C000", MARK_SAIL, nullptr, 0},    {"W2_C050", MARK_SAIL, nullptr, 2},
    {"W2_C100", MARK_SAIL, nullptr, 4},
    {"W2SAROL", MARK_ARROW, nullptr, 0},  {"W2SAROR", MARK_ARROW, nullptr, 1},
    {"W2BAROL", MARK_ARROW, nullptr, 0},  {"W2BAROR", MARK_ARROW, nullptr, 1},
    {"W2BAR2L", MARK_ARROW, nullptr, 0},  {"W2BAR2R", MARK_ARROW, nullptr, 1},
    {"W5BAROL", MARK_ARROW, nullptr, 0},  {"W5BAROR", MARK_ARROW, nullptr, 1},
    {"W5PAYSL", MARK_ARROW, nullptr, 0},  {"W5PAYSR", MARK_ARROW, nullptr, 1},
    {"W5VILLH", MARK_ARROW, nullptr, 2},  {"W5VILLB", MARK_ARROW, nullptr, 3},
    {"W2TRSFL", MARK_ARROW, nullptr, 0},  {"W2TRSFR", MARK_ARROW, nullptr, 1},
    {"W2TRSFh", MARK_ARROW, nullptr, 2},  {"W2TRSFb", MARK_ARROW, nullptr, 3},
    {"W2ETAVOI", MARK_SAIL, nullptr, 4},  {"W2ETACOQ", MARK_SHIP, nullptr, 0},
    {"W2ETAMOR", MARK_MAN, nullptr, 0},
    {"W2BTPAY", MARK_WORD, "Pay", 0},
    // The towns list writes its sort buttons' words itself.
    {"W5ACHAT", MARK_WORD, "", 0},        {"W5VENTE", MARK_WORD, "", 0},
    {"W2BCANL", MARK_CANNON, nullptr, 1}, {"W2BCANR", MARK_CANNON, nullptr, 0},
    {"W2BCANT", MARK_CANNON, nullptr, 2},
    {"W2VOILE1", MARK_SAIL, nullptr, 1},  {"W2VOILE2", MARK_SAIL, nullptr, 2},
    {"W2VOILE3", MARK_SAIL, nullptr, 4},
    {"W5FLECHN", MARK_ARROW, nullptr, 1}, {"W5FLECHL", MARK_ARROW, nullptr, 1},
    {"W5FLECHD", MARK_ARROW, nullptr, 1},
    {"AGRES1", MARK_SKULL, nullptr, 0},   {"AGRES2", MARK_SKULL, nullptr, 0},
    {"W2TRBOAT", MARK_SHIP, nullptr, 0},  {"W2TRISLE", MARK_ISLAND, nullptr, 0},
    {"W5MARCHA", MARK_CRATE, "Goods", 0},
    {"SMAL_ANG", MARK_FLAG, nullptr, 2, Compose(28, 4, 4)},
    {"SMAL_FRA", MARK_FLAG, nullptr, 2, Compose(4, 8, 28)},
    {"SMAL_POR", MARK_FLAG, nullptr, 2, Compose(4, 22, 6)},
    {"SMAL_ESP", MARK_FLAG, nullptr, 2, Compose(29, 27, 3)},
    {"SMAL_HOL", MARK_FLAG, nullptr, 2, Compose(30, 15, 2)},
    {"SMAL_MAR", MARK_FLAG, nullptr, 2, Compose(29, 29, 27)},
    {"SMAL_PIR", MARK_FLAG, nullptr, 0},  {"SMAL_VID", MARK_FLAG, nullptr, 1},
    // The towns button and the page tabs share this one, their words written
    // by the panel: a plain body.
    {"WGBTLON", MARK_WORD, "", 0},
};

const Mark* MarkOf(const std::string& base)
{
    for (const Mark& m : Marks)
        if (base == m.name)
            return &m;
    return nullptr;
}

void DrawMark(Canvas& c, const Mark& m, const Box& b, uint16_t ink, uint16_t body)
{
    switch (m.kind) {
    case MARK_CANNON: Gun(c, b, ink, body, m.variant); break;
    case MARK_SHIP: Ship(c, b, ink); break;
    case MARK_BARREL: Barrel(c, b, ink, body); break;
    case MARK_HOUSE: House(c, b, ink, body); break;
    case MARK_ARROWS: Arrows(c, b, ink); break;
    case MARK_COINS: Coins(c, b, ink, body); break;
    case MARK_SKULL: Skull(c, b, ink, body); break;
    case MARK_EYE: Eye(c, b, ink, body); break;
    case MARK_SCROLL: Scroll(c, b, ink, body); break;
    case MARK_FLEET: Fleet(c, b, ink); break;
    case MARK_FLAG: Flag(c, b, ink, body, m.variant, Free(m.colour)); break;
    case MARK_MAN: Man(c, b, ink); break;
    case MARK_BALLS: Balls(c, b, ink); break;
    case MARK_CRATE: Crate(c, b, ink, body); break;
    case MARK_SACK: Sack(c, b, ink); break;
    case MARK_LEAF: Leaf(c, b, ink, body); break;
    case MARK_CHEST: Chest(c, b, ink, body); break;
    case MARK_JAR: Jar(c, b, ink); break;
    case MARK_INGOTS: Ingots(c, b, ink, body); break;
    case MARK_SAIL: Sail(c, b, ink, m.variant / 4.0); break;
    case MARK_SHOT: Shot(c, b, ink, m.variant); break;
    case MARK_ARROW: Arrow(c, b, ink, m.variant); break;
    case MARK_ISLAND: Island(c, b, ink); break;
    case MARK_WORD: break;
    }
}

// The buttons the panel writes a word or a count on, in white, black or
// gold: a body of a middle shade that all three stand out from, lit and
// pressed by a step of their shade only (the lit one in a gold rim), so the
// word reads in every look.
const char* const LabelledButtons[] = {"WGBTLON", "W5ACHAT", "W5VENTE", "W4MISSI", "W4MESSA"};

template <size_t N>
bool Among(const char* name, const char* const (&names)[N])
{
    for (const char* n : names)
        if (std::string(name) == n)
            return true;
    return false;
}

uint16_t LabelledBody(char suffix)
{
    const int r = 18, g = 13, b = 7;
    int step = suffix == 'L' ? 1 : suffix == 'P' ? -2 : 0;
    return Free(Compose(r + step, g + step, b + step));
}

// The boat page's state pictures: the page draws a gauge and a figure in
// its name colour over their last rows, so those rows are a plate of dark
// wood under the drawing.
const char* const StatePictures[] = {"W2ETAVOI", "W2ETACOQ", "W2ETAMOR"};
const int StateFooterRows = 22;

// A plain body of the state's shade with a rim, the mark in dark ink (grey
// when disabled), a word under it on the goods icons.
Canvas MarkedPicture(const Mark& m, int w, int h, char suffix, bool keyed)
{
    const bool labelled = Among(m.name, LabelledButtons);
    uint16_t body = labelled ? LabelledBody(suffix) : Variant(Compose(24, 19, 12), suffix);
    uint16_t ink = suffix == 'D' ? Free(Compose(7, 7, 7)) : Free(Compose(4, 3, 2));
    uint16_t rim = labelled && suffix == 'L' ? Free(Compose(26, 20, 6)) : Variant(Compose(12, 8, 4), suffix);
    Canvas canvas(w, h, body);
    if (keyed) {
        double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double dx = (x - cx) / (w / 2.0), dy = (y - cy) / (h / 2.0);
                double d = dx * dx + dy * dy;
                canvas.Set(x, y, d > 1.0 ? KEY : d > 0.85 ? rim : body);
            }
    } else if (w > 4 && h > 4) {
        canvas.Frame(0, 0, w, h, 1, rim);
    }
    const bool word = m.word != nullptr;
    // Large letters where the word fits them, unless its buttons' words must
    // match one another.
    int scale = m.kind == MARK_WORD && m.variant == 0 && h >= 28 && PictureSet_TextWidth(m.word, 2) <= w - 6 ? 2 : 1;
    int wordH = word ? 7 * scale + 2 : 0;
    if (m.kind == MARK_WORD) {
        canvas.Text(w / 2, (h - 7 * scale) / 2, m.word, scale, ink);
        return canvas;
    }
    Box box = {w / 5, h / 8, w - 2 * (w / 5), h - h / 8 - h / 10 - wordH};
    if (!keyed)
        box = {3, 3, w - 6, h - 6 - wordH};
    if (Among(m.name, StatePictures)) {
        box.h = h - StateFooterRows - 5;
        canvas.Paste(DashSet_Plate(w, StateFooterRows, DarkWood, Shade(DarkWood, -6)), 0, h - StateFooterRows);
    }
    DrawMark(canvas, m, box, ink, body);
    if (word) {   // on a band of the body, clear of the drawing
        int top = h - h / 10 - wordH + 1;
        for (int y = top - 1; y < top + 8; ++y)
            for (int x = 0; x < w; ++x)
                if (canvas.At(x, y) == ink)
                    canvas.Set(x, y, body);
        canvas.Text(w / 2, top, m.word, 1, ink);
    }
    return canvas;
}

// ---------------------------------------------------------------------------
// The plates the pages write on and the tiles behind them: planks of wood
// (or a sheet of parchment) with a grain along their length, a dark rim and a
// light inner edge. The tiles have no rim, only the seams of their planks, so
// they join when laid side by side.

enum PlateLook : int { PLATE_WOOD, PLATE_PARCHMENT, PLATE_LIT, PLATE_TILE };

struct Plate {
    const char* name;
    PlateLook look;
    uint16_t wood;
};

const Plate Plates[] = {
    {"BACKW1", PLATE_TILE, Compose(13, 9, 5)},   {"BACKW2", PLATE_TILE, Compose(10, 7, 4)},
    {"BACKW3", PLATE_TILE, Compose(13, 9, 5)},   {"BACKW4", PLATE_TILE, Compose(11, 8, 5)},
    {"W2JAUGE", PLATE_WOOD, DarkWood},           {"W2NAME1", PLATE_WOOD, DarkWood},
    {"W2NAME2", PLATE_WOOD, DarkWood},           {"W2TYPE", PLATE_PARCHMENT, PalePaper},
    {"W2PRICE", PLATE_WOOD, DarkWood},           {"W2CARACT", PLATE_PARCHMENT, Paper},
    {"W2COMPSR", PLATE_LIT, MidWood},            {"W2BOATDS", PLATE_WOOD, MidWood},
    {"W2QTYSR", PLATE_LIT, DarkWood},            {"W2QTYDS", PLATE_WOOD, DarkWood},
    {"W2ETIQUE", PLATE_PARCHMENT, Paper},        {"W2JAUGHT", PLATE_WOOD, DarkWood},
    {"W2JAUGBA", PLATE_WOOD, DarkWood},          {"W5PAYS", PLATE_WOOD, DarkWood},
    {"W5VILLE", PLATE_WOOD, DarkWood},           {"W5FONDHT", PLATE_WOOD, MidWood},
    {"W5FONDBS", PLATE_WOOD, MidWood},           {"W2MARCHA", PLATE_WOOD, MidWood},
    {"W2PERSOS", PLATE_WOOD, MidWood},           {"W2CANJGE", PLATE_WOOD, DarkWood},
    {"W2JGVERT", PLATE_WOOD, DarkWood},          {"W2ACTION", PLATE_WOOD, DarkWood},
};

const Plate* PlateOf(const std::string& base)
{
    for (const Plate& p : Plates)
        if (base == p.name)
            return &p;
    return nullptr;
}

// One line of grain every few rows, along the longer side.
void Grain(Canvas& c, uint16_t grain)
{
    bool across = c.width >= c.height;
    int length = across ? c.width : c.height, breadth = across ? c.height : c.width;
    for (int line = 5; line < breadth - 3; line += 7)
        for (int k = (line * 7) % 11; k < length; ++k)
            if ((k + line * 3) % 37 < 30) {   // broken here and there, as grain is
                if (across)
                    c.Set(k, line, grain);
                else
                    c.Set(line, k, grain);
            }
}

Canvas Tile(int w, int h, uint16_t wood)
{
    Canvas canvas(w, h, wood);
    uint16_t seam = Shade(wood, -5), grain = Shade(wood, -2);
    for (int y = 0; y < h; ++y) {
        int plank = y / 16;
        if (y % 16 == 0)
            canvas.Fill(0, y, w, 1, seam);
        else
            canvas.Set(plank % 2 ? w * 3 / 4 : w / 3, y, seam);   // where two planks butt
        if (y % 16 == 8)
            canvas.Fill(2, y, w - 8, 1, grain);
    }
    return canvas;
}

Canvas PlatePicture(const Plate& p, int w, int h, char suffix, bool keyed)
{
    if (p.look == PLATE_TILE)
        return Tile(w, h, p.wood);
    uint16_t body = Variant(p.wood, suffix);
    uint16_t rim = p.look == PLATE_LIT ? Free(Compose(26, 20, 6)) : Shade(body, p.look == PLATE_PARCHMENT ? -9 : -6);
    Canvas canvas = DashSet_Plate(w, h, body, rim);
    if (keyed) {   // an oval board on the key colour
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!DashSet_InOval(x, y, w, h, 1.0))
                    canvas.Set(x, y, KEY);
                else if (!DashSet_InOval(x, y, w, h, DASHSET_OVAL_RIM))
                    canvas.Set(x, y, rim);
            }
    }
    return canvas;
}

// The pirates' emblem on their flag, drawn dot by dot for the flag's 20 x
// 16 pixels: a skull with its eyes, nose and teeth over two crossed bones
// with knobbed ends.
const char* const PirateEmblemRows[] = {
    "                    ",
    "       ######       ",
    "      ########      ",
    "     ##########     ",
    "     ##  ##  ##     ",
    "     ##  ##  ##     ",
    "     ##### ####     ",
    "      ########      ",
    "       # ## #       ",
    "  ##            ##  ",
    "  ####        ####  ",
    "     ###    ###     ",
    "       ######       ",
    "     ###    ###     ",
    "  ####        ####  ",
    "  ##            ##  ",
};

void PirateEmblem(Canvas& c, uint16_t bone)
{
    const int rows = static_cast<int>(sizeof PirateEmblemRows / sizeof PirateEmblemRows[0]);
    const int columns = static_cast<int>(std::string(PirateEmblemRows[0]).size());
    int left = (c.width - columns) / 2, top = (c.height - rows) / 2;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (PirateEmblemRows[y][x] == '#')
                c.Set(left + x, top + y, bone);
}

// A nation's flag, filling its picture: its cloth with a cross of a colour
// that stands out from it, in a thin dark edge; the pirates' black with a
// skull.
Canvas NationFlag(const std::string& base, int w, int h)
{
    static const std::map<std::string, uint16_t> Cloths = {
        {"W5PANGL", Compose(28, 4, 4)},   {"W5PFRAN", Compose(4, 8, 28)},  {"W5PPORT", Compose(4, 22, 6)},
        {"W5PESPA", Compose(29, 27, 3)},  {"W5PHOLLA", Compose(30, 15, 2)}, {"W5PMARCH", Compose(28, 28, 26)},
        {"W5PPIRA", Compose(3, 3, 3)}};
    auto found = Cloths.find(base);
    uint16_t cloth = Free(found == Cloths.end() ? Compose(16, 16, 16) : found->second);
    int bright = Channel(cloth, 10) * 2 + Channel(cloth, 5) * 7 + Channel(cloth, 0);
    uint16_t cross = bright > 140 ? Free(Compose(3, 4, 12)) : Free(Compose(30, 30, 28));
    Canvas canvas(w, h, cloth);
    if (base == "W5PPIRA") {
        PirateEmblem(canvas, cross);
    } else {
        canvas.Fill(0, h / 2 - 1, w, 3, cross);
        canvas.Fill(w / 3 - 1, 0, 3, h, cross);
    }
    canvas.Frame(0, 0, w, h, 1, Free(Compose(5, 4, 3)));
    return canvas;
}

// The nation's picture of the panel with no boat selected: a plain board of
// planks in a frame, the nation's colours on a pennant in its middle.
Canvas NationPanel(const std::string& name, int w, int h)
{
    static const std::map<std::string, uint16_t> Pennants = {
        {"W2ANGLET", Compose(28, 4, 4)}, {"W2FRANCE", Compose(4, 8, 28)}, {"W2PORTUG", Compose(4, 22, 6)},
        {"W2ESPAGN", Compose(29, 27, 3)}, {"W2HOLLAN", Compose(30, 15, 2)}};
    uint16_t wood = Free(Compose(17, 11, 6)), seam = Free(Compose(14, 9, 5)), rim = Free(Compose(9, 6, 3));
    Canvas canvas(w, h, wood);
    for (int y = 0; y < h; y += 17)
        canvas.Fill(0, y, w, 1, seam);
    canvas.Frame(0, 0, w, h, 4, rim);
    auto found = Pennants.find(name);
    uint16_t pennant = Free(found == Pennants.end() ? Compose(20, 20, 20) : found->second);
    int px = w / 2 - 30, py = h / 2 - 30;
    canvas.Fill(px - 3, py - 6, 3, 66, rim);   // the staff
    for (int j = 0; j < 40; ++j)
        canvas.Fill(px, py + j, 64 - std::abs(j - 20), 1, pennant);
    return canvas;
}

}  // namespace

Canvas DashSet_Plate(int w, int h, uint16_t body, uint16_t rim)
{
    Canvas canvas(w, h, body);
    Grain(canvas, Shade(body, -2));
    if (w > 6 && h > 6) {
        canvas.Frame(0, 0, w, h, 2, rim);
        canvas.Fill(2, 2, w - 4, 1, Shade(body, 3));   // the light catches the top edge
    } else if (w > 2 && h > 2) {   // a narrow gauge's groove
        canvas.Frame(0, 0, w, h, 1, rim);
    }
    return canvas;
}

Canvas DashSet_Button(int w, int h, const std::string& word, char suffix)
{
    Mark button = {"", MARK_WORD, word.c_str(), 1};
    return MarkedPicture(button, w, h, suffix, false);
}

bool DashSet_InOval(int x, int y, int w, int h, double reach)
{
    double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    double dx = (x - cx) / (w / 2.0), dy = (y - cy) / (h / 2.0);
    return dx * dx + dy * dy <= reach;
}

bool DashSet_IsReservedColour(uint16_t colour)
{
    for (uint16_t r : Reserved)
        if (colour == r)
            return true;
    return false;
}

void DashSet_Size(const std::string& base, int* width, int* height)
{
    auto found = Sizes().find(base);
    *width = found == Sizes().end() ? 0 : found->second.w;
    *height = found == Sizes().end() ? 0 : found->second.h;
}

Canvas DashSet_Picture(const std::string& base, char suffix, bool keyed)
{
    int w, h;
    DashSet_Size(base, &w, &h);
    // The list arrows are three pictures, one per look; the aggression marks
    // two, lit and unlit.
    if (base.rfind("W5FLECH", 0) == 0)
        suffix = base.back();
    else if (base == "AGRES1" || base == "AGRES2")
        suffix = base == "AGRES1" ? 'L' : 'D';
    if (const Mark* mark = MarkOf(base))
        return MarkedPicture(*mark, w, h, suffix, keyed);
    if (const Plate* plate = PlateOf(base))
        return PlatePicture(*plate, w, h, suffix, keyed);
    for (const char* flag : {"W5PANGL", "W5PFRAN", "W5PPORT", "W5PESPA", "W5PHOLLA", "W5PMARCH", "W5PPIRA"})
        if (base == flag)
            return NationFlag(base, w, h);
    for (const char* nation : DashNationPictures)
        if (base == nation)
            return NationPanel(base, w, h);
    // Any other picture is a plain plate of dark wood.
    return PlatePicture({base.c_str(), PLATE_WOOD, DarkWood}, w, h, suffix, keyed);
}

namespace {

bool Write(const std::string& root, const std::string& relative, const Canvas& canvas)
{
    Bytes file = TgaWriter_Write(canvas.Picture(), TGA_WRITE_TRUE_COLOUR);
    return !file.empty() && DataSet_WriteFile(root, relative, file);
}

Canvas EdgePicture()
{
    Canvas canvas(8, 600, KEY);
    canvas.Fill(4, 0, 4, 600, 0x2D4A);
    for (int y = 0; y < 600; y += 6)
        canvas.Set(5, y, 0x3DAE);
    return canvas;
}

// A parchment: warm body, darker rim, keyed corners.
Canvas Parchment(int w, int h)
{
    Canvas canvas(w, h, 0x6F17);
    canvas.Frame(0, 0, w, h, 2, 0x5A8E);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i <= c; ++i) {
            canvas.Set(c - i, i, KEY);
            canvas.Set(w - 1 - c + i, i, KEY);
            canvas.Set(c - i, h - 1 - i, KEY);
            canvas.Set(w - 1 - c + i, h - 1 - i, KEY);
        }
    return canvas;
}

}  // namespace

bool DashSet_Generate(const std::string& root)
{
    bool ok = true;
    const std::string board = "DATA\\Board\\", local = "DATA\\Board\\ENG\\";
    for (const char* nation : DashNationPictures)
        ok &= Write(root, board + nation + ".TGA", DashSet_Picture(nation, 0, false));
    for (const DashMotifGroup& group : DashMotifGroups) {
        const std::string folder = group.localised ? local : board;
        if (!group.suffixes[0]) {
            ok &= Write(root, folder + group.name + ".TGA",
                        DashSet_Picture(group.name, 0, group.keyed != 0));
            continue;
        }
        for (const char* s = group.suffixes; *s; ++s)
            ok &= Write(root, folder + group.name + *s + ".TGA",
                        DashSet_Picture(group.name, *s, group.keyed != 0));
    }
    ok &= Write(root, "DATA\\IntF.TGA", EdgePicture());
    ok &= Write(root, "DATA\\PARCHMNT\\Nomvilsm.tga", Parchment(126, 30));
    ok &= Write(root, "DATA\\PARCHMNT\\Nomvilbi.tga", Parchment(188, 30));
    return ok;
}
