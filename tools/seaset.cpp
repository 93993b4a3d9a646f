#include "tools/seaset.h"

#include <cmath>
#include <vector>

#include "tools/anmwriter.h"
#include "tools/dataset.h"
#include "tools/tgawriter.h"

enum { VANE_SIZE = 41, VANE_FRAMES = 16, WAIT_WIDTH = 800, WAIT_HEIGHT = 600 };

// Frame k: an arrow from the centre toward heading k (0 north, clockwise),
// a ring round it and a tick at north, in colours the frame's own.
static AnmPicture VanePicture(int k)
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
    const double centre = VANE_SIZE / 2;
    for (int a = 0; a < 96; ++a) {
        double t = a * 2 * M_PI / 96;
        plot(static_cast<int>(centre + 19 * std::sin(t)), static_cast<int>(centre - 19 * std::cos(t)),
             40);
    }
    double t = k * M_PI / 8;
    double dx = std::sin(t), dy = -std::cos(t);
    for (int r = 0; r <= 17; ++r)
        for (int w = -1; w <= 1; ++w)
            plot(static_cast<int>(std::lround(centre + r * dx - w * dy)),
                 static_cast<int>(std::lround(centre + r * dy + w * dx)),
                 static_cast<uint8_t>(100 + k));
    // The head: a wider bar across the tip.
    for (int w = -5; w <= 5; ++w)
        for (int r = 12; r <= 14; ++r)
            plot(static_cast<int>(std::lround(centre + r * dx - w * dy * (15 - r) / 3.0)),
                 static_cast<int>(std::lround(centre + r * dy + w * dx * (15 - r) / 3.0)),
                 static_cast<uint8_t>(150 + k));
    return picture;
}

static Bytes VaneFile()
{
    std::vector<AnmWriterFrame> frames;
    for (int k = 0; k < VANE_FRAMES; ++k) {
        AnmWriterFrame frame;
        if (!AnmWriter_Frame(VanePicture(k), VANE_SIZE / 2, VANE_SIZE / 2, &frame))
            return {};
        frames.push_back(frame);
    }
    return AnmWriter_File(frames);
}

static uint16_t Rgb555(int r, int g, int b)
{
    auto clamp = [](int v) { return v < 0 ? 0 : v > 31 ? 31 : v; };
    return static_cast<uint16_t>(clamp(r) << 10 | clamp(g) << 5 | clamp(b));
}

// A sky over a sea of waves, each picture in its own tones, with a light
// band behind the loading text.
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
            int shade = y < 300 ? y / 30 : 10 - (y - 300) / 40 + ((x / 40 + y / 12) % 2);
            uint16_t pixel = Rgb555(tone[0] + shade / 2, tone[1] + shade / 2, tone[2] + shade);
            if (y >= 550 && y <= 595)
                pixel = Rgb555(27, 25, 20);
            picture.pixels[(y * WAIT_WIDTH + x) * 2] = static_cast<uint8_t>(pixel);
            picture.pixels[(y * WAIT_WIDTH + x) * 2 + 1] = static_cast<uint8_t>(pixel >> 8);
        }
    }
    return picture;
}

bool SeaSet_Generate(const std::string& root)
{
    Bytes vane = VaneFile();
    bool ok = !vane.empty() && DataSet_WriteFile(root, "DATA\\GIROUET.ANM", vane);
    static const char* const names[] = {"Wait", "Wait1", "Wait2", "Wait3", "Wait4"};
    for (int look = 0; look < 5; ++look) {
        Bytes file = TgaWriter_Write(WaitPicture(look), TGA_WRITE_RLE);
        ok &= !file.empty() &&
              DataSet_WriteFile(root, std::string("DATA\\Ecrans\\") + names[look] + ".TGA", file);
    }
    return ok;
}
