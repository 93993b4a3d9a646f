// Screenshots of the dashboard checked against the data set's own pictures.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ourmem.h"
#include "engine/tga.h"
#include "tests/e2e/e2erun.h"
#include "tests/support/dumpread.h"
#include "tests/support/testkit.h"

namespace panelshot {

enum : int { PANEL_LEFT = 608, MINIMAP_LEFT = 642, MINIMAP_TOP = 414, MINIMAP_SIDE = 128 };
enum : u16 { KEY = 0x7C1F };

struct Picture {
    int width = 0, height = 0;
    std::vector<u16> pixels;
};

inline std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The host path of a "/"-separated path under root, each part matched
// whatever its case; empty when a part is missing.
inline std::string FindCaseBlind(const std::string& root, const std::string& relative)
{
    std::filesystem::path at = root;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos
                                                                             : slash - start);
        bool found = false;
        if (std::filesystem::is_directory(at))
            for (const auto& entry : std::filesystem::directory_iterator(at))
                if (Lower(entry.path().filename().string()) == Lower(part)) {
                    at = entry.path();
                    found = true;
                    break;
                }
        if (!found)
            return "";
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return at.string();
}

// A 15-bit picture of the data set, top row first; empty when missing.
inline Picture LoadPicture(const std::string& dir, const std::string& relative)
{
    Picture picture;
    std::string path = FindCaseBlind(dir, relative);
    TgaImage image = {};
    if (path.empty() || Tga_Load(path.c_str(), &image) != 0 || image.depth != 15 || !image.pixels)
        return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    const u16* p = reinterpret_cast<const u16*>(image.pixels);
    picture.pixels.assign(p, p + picture.width * picture.height);
    OurMem_Free(&image.pixels, 0);
    return picture;
}

inline Picture Board(const std::string& dir, const std::string& name)
{
    return LoadPicture(dir, "DATA/Board/" + name + ".TGA");
}

// The screenshot's pixel back in 5-5-5 (the writer widens each channel).
inline u16 ShotPixel(const TestImage& image, int x, int y)
{
    const unsigned char* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
    return static_cast<u16>((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
}

// The picture's pixels that differ at (x, y) of the screen; a keyed
// picture's key pixels are not compared. -1 when the picture is missing.
inline int Mismatches(const TestImage& image, int x, int y, const Picture& picture,
                      bool keyed = false)
{
    if (picture.pixels.empty())
        return -1;
    int differing = 0;
    for (int row = 0; row < picture.height; ++row)
        for (int col = 0; col < picture.width; ++col) {
            u16 want = picture.pixels[static_cast<size_t>(row) * picture.width + col];
            if (keyed && want == KEY)
                continue;
            int sx = x + col, sy = y + row;
            if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height ||
                ShotPixel(image, sx, sy) != (want & 0x7FFF))
                ++differing;
        }
    return differing;
}

inline bool Shows(const TestImage& image, int x, int y, const Picture& picture, bool keyed = false)
{
    return Mismatches(image, x, y, picture, keyed) == 0;
}

inline int Count(const TestImage& image, int x, int y, int w, int h, u16 colour)
{
    int n = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            n += ShotPixel(image, col, row) == colour;
    return n;
}

inline TestImage Shot(const std::string& dir, const std::string& name, const std::string& script,
                      const std::string& arguments)
{
    std::string png = dir + "/" + name + ".png";
    TestImage image;
    int code = RunInside(dir, "--script " + WriteScript(dir, script) + " --screenshot " + png + " " +
                                  arguments);
    EXPECT_EQ(code, 0) << name;
    EXPECT_TRUE(TestKit_ReadPng(png, &image)) << name;
    if (image.rgb.empty()) {
        image.width = 800;
        image.height = 600;
        image.rgb.assign(800 * 600 * 3, 0);
    }
    return image;
}


// Anywhere in the panel's page and site rows.
inline bool ShownInPanel(const TestImage& image, const Picture& picture, bool keyed = false)
{
    if (picture.pixels.empty())
        return false;
    int probe = 0;   // the first pixel a keyed copy draws
    while (keyed && probe + 1 < static_cast<int>(picture.pixels.size()) && picture.pixels[probe] == KEY)
        ++probe;
    int px = probe % picture.width, py = probe / picture.width;
    for (int y = 62; y + picture.height <= 366; ++y)
        for (int x = PANEL_LEFT; x + picture.width <= 800; ++x)
            if (ShotPixel(image, x + px, y + py) == (picture.pixels[probe] & 0x7FFF) &&
                Shows(image, x, y, picture, keyed))
                return true;
    return false;
}

struct Boat {
    int slot, nation, x, y;
    std::string name;
};

struct Start {
    std::vector<Boat> boats;
    int scrollX = 0, scrollY = 0;
};

inline Start ReadStart(const std::string& dump)
{
    Start start;
    for (const DumpRecord& f : DumpRead_Lines(dump, "boat"))
        start.boats.push_back({f.Int("SLOT"), f.Int("NATION"), f.Int("X"), f.Int("Y"), f["NAME"]});
    for (const DumpRecord& f : DumpRead_Lines(dump, "view")) {
        start.scrollX = f.Int("SCROLLX");
        start.scrollY = f.Int("SCROLLY");
    }
    return start;
}

// The player's boat nearest the middle of the first view.
inline Boat ViewBoat(const Start& start)
{
    Boat best = {-1, 0, 0, 0, ""};
    long bestDistance = -1;
    for (const Boat& b : start.boats) {
        if (b.nation != 2)
            continue;
        long dx = b.x - start.scrollX * 32 - 304, dy = b.y - start.scrollY * 32 - 300;
        if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = b;
        }
    }
    return best;
}

// The panel finds its buttons where the cursor stood at the last frame
// (about 73 ms apart): the cursor comes to the button 200 ms before the
// click, and the next event should wait as long.
inline std::string ClickAt(int ms, int x, int y)
{
    std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(ms - 200) + " move " + at + std::to_string(ms) + " click " + at;
}

}  // namespace panelshot
