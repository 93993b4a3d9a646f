// Writers of the map file and its three companions (.ISL, .TOW, .WTR), the
// inverse of the world loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dataset.h"

// A 48-byte header (width, height, bank number) and the cells row by row.
Bytes MapWriter_Map(int width, int height, int bank, const std::vector<uint32_t>& cells);

struct MapPoint {
    int32_t x, y;   // cells
};
// 27-byte records: x, y and 19 bytes the loader skips.
Bytes MapWriter_Islands(const std::vector<MapPoint>& points);

struct MapTownEntry {
    int32_t x, y;       // footprint corner, cells
    uint8_t island;
    uint8_t kind;       // 0, 4, 8, 12, 20 or 24
    std::string name;   // up to 14 characters are kept
};
// 25-byte records: x, y, island, kind, a 15-byte name.
Bytes MapWriter_Towns(const std::vector<MapTownEntry>& towns);

struct MapRect {
    int32_t x1, x2, y1, y2;   // cells
};
struct MapWaterZone {
    int32_t used;
    MapRect bounds;
};
// 15 zones of 60 bytes (missing ones unused), then a harbour per town.
Bytes MapWriter_Water(const std::vector<MapWaterZone>& zones, const std::vector<MapRect>& harbours);
