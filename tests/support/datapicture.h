// A picture of a data set read for a check: its size and its 5-5-5 pixels,
// none when the file is missing.
#pragma once

#include <string>
#include <vector>

#include "engine/file.h"
#include "engine/ourmem.h"
#include "tools/dataset.h"

struct DataPicture {
    i32 width = 0, height = 0;
    std::vector<u16> pixels;
    u16 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// relative: under the data set's root, as the game names it ("DATA\\...").
inline DataPicture DataPicture_Load(const std::string& root, const std::string& relative)
{
    DataPicture p;
    u16* pixels = File_LoadPicture(DataSet_HostPath(root, relative).c_str(), &p.width, &p.height);
    if (pixels) {
        p.pixels.assign(pixels, pixels + p.width * p.height);
        OurMem_Free(&pixels, ERR_MEM_FREE);
    }
    return p;
}
