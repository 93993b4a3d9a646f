// The front-end screens' pictures and files: start screen, main menu,
// result screens, the office desk, book and page pieces, the nation page,
// the page bar, the message box and the custom-missions file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/iniwriter.h"
#include "tools/tgawriter.h"

// A 16-bit 5-5-5 picture being painted.
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;

    Canvas(int w, int h, uint16_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint16_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    void Set(int x, int y, uint16_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[size_t(y) * width + x] = c;
    }
    void Fill(int x, int y, int w, int h, uint16_t c);
    void Frame(int x, int y, int w, int h, int thickness, uint16_t c);
    // The filled ellipse of centre (cx, cy) and radii rx, ry.
    void Ellipse(double cx, double cy, double rx, double ry, uint16_t c);
    // Word centred on cx, top at y.
    void Text(int cx, int y, const std::string& text, int scale, uint16_t c);
    void TextAt(int x, int y, const std::string& text, int scale, uint16_t c);
    // Copies a block of other at (sx, sy) to (x, y).
    void Paste(const Canvas& other, int x, int y);
    Canvas Cut(int x, int y, int w, int h) const;
    TgaPicture Picture() const;
};

inline uint16_t Rgb555(int r, int g, int b)
{
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// The quill beside the saved-games page's first row, in the book picture:
// its box's top-left corner and size.
enum : int { FRONTSET_QUILL_X = 324, FRONTSET_QUILL_Y = 138, FRONTSET_QUILL_W = 34, FRONTSET_QUILL_H = 34 };

// The pictures the office screen and its pages read, as painted.
Canvas FrontSet_Desk();
Canvas FrontSet_Book();
Canvas FrontSet_StartScreen();

bool FrontSet_Generate(const std::string& root);

// "CRK\MISCUSTO.INI": the open missions 31-35, their names and nations.
IniDocument FrontSet_CustomMissions();
