// The world fuzz entry's input: five parts (map, old map, .ISL, .TOW, .WTR),
// each a 32-bit little-endian length and its bytes; a length past the end
// takes what is left, missing parts are empty. The map and the old map are
// then made small (WorldFrame_SmallMap), so every input loads quickly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

typedef std::vector<uint8_t> WorldFrameBytes;

enum : int { WORLD_FRAME_PARTS = 5 };

inline WorldFrameBytes WorldFrame_Encode(const std::vector<WorldFrameBytes>& parts)
{
    WorldFrameBytes out;
    for (const WorldFrameBytes& part : parts) {
        uint32_t size = static_cast<uint32_t>(part.size());
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(size >> (8 * i)));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

inline std::vector<WorldFrameBytes> WorldFrame_Decode(const uint8_t* data, size_t size)
{
    std::vector<WorldFrameBytes> parts(WORLD_FRAME_PARTS);
    size_t at = 0;
    for (WorldFrameBytes& part : parts) {
        if (size - at < 4)
            break;
        uint32_t length = data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                          static_cast<uint32_t>(data[at + 3]) << 24;
        at += 4;
        size_t take = length < size - at ? length : size - at;
        part.assign(data + at, data + at + take);
        at += take;
    }
    return parts;
}

enum : uint32_t { WORLD_FRAME_MIN_CELLS = 23, WORLD_FRAME_MAX_CELLS = 64 };

// A map part's width and height brought into 23 .. 64 cells (23 + the size
// asked for, modulo 42), and the part cut to the cells that size holds.
inline void WorldFrame_SmallMap(WorldFrameBytes* part)
{
    if (part->size() < 8)
        return;
    uint32_t size[2];
    for (int k = 0; k < 2; ++k) {
        uint8_t* at = part->data() + 4 * k;
        uint32_t asked = at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
        size[k] = WORLD_FRAME_MIN_CELLS + asked % (WORLD_FRAME_MAX_CELLS - WORLD_FRAME_MIN_CELLS + 1);
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<uint8_t>(size[k] >> (8 * i));
    }
    size_t cells = 48 + 4 * static_cast<size_t>(size[0]) * size[1];
    if (part->size() > cells)
        part->resize(cells);
}
