// Writers of the boarding battle's terrain files, the inverses of their
// loaders: the Hex file (a code per cell), the Zones file (each cell's zone,
// then each zone's cells) and the Way file (the zone routing table).
#pragma once

#include <vector>

#include "tools/dataset.h"

enum : int { TERRAIN_COLUMNS = 80, TERRAIN_ROWS = 38, TERRAIN_CELLS = 80 * 38 };

// codes: one per cell, row by row.
Bytes TerrainWriter_Hex(const std::vector<uint8_t>& codes);
// zoneOf: one per cell; zoneCount counts zone 0, which holds no cell.
Bytes TerrainWriter_Zones(const std::vector<int>& zoneOf, int zoneCount);
// The routing table of zoneCount zones by breadth-first over the zones that
// touch (share a hex side); the entry (to x N + from) is the zone to enter
// next and its distance in zones.
Bytes TerrainWriter_Way(const std::vector<int>& zoneOf, int zoneCount);
// The same table from explicit entries {next, distance}, in table order.
Bytes TerrainWriter_WayEntries(int n, const std::vector<std::pair<int, int>>& entries);
