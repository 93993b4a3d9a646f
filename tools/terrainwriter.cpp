/*
 * Serialises the boarding battle's terrain grid of 80 × 38 hex cells. Hex pads or trims the codes
 * to one byte per cell. Zones writes each cell's zone and then each zone's cell list and average
 * position. Way uses Neighbours to find which zones share a hex side, runs a breadth-first search
 * from every target zone, and passes the N × N table to WayEntries. Zone 0 is never listed, linked
 * or routed to.
 */
#include "tools/terrainwriter.h"

#include <deque>

namespace {

// The six true hex neighbours of a cell (odd columns half a row lower).
std::vector<int> Neighbours(int cell)
{
    // Cell 81 is column 1, row 1. Its column is odd, so up is 0 and its side neighbours sit in
    // rows 1 and 2; an even column would use rows 0 and 1.
    int column = cell % TERRAIN_COLUMNS, row = cell / TERRAIN_COLUMNS;
    int up = (column & 1) ? 0 : -1;   // the row offset of the side neighbours' upper one
    // The order is up, upper right, lower right, down, lower left, upper left.
    const int steps[6][2] = {{0, -1}, {1, up}, {1, up + 1}, {0, 1}, {-1, up + 1}, {-1, up}};
    std::vector<int> out;
    for (const auto& s : steps) {
        int c = column + s[0], r = row + s[1];
        // Edge cells keep only the neighbours inside the grid: cell 0 has three.
        if (c >= 0 && c < TERRAIN_COLUMNS && r >= 0 && r < TERRAIN_ROWS)
            out.push_back(r * TERRAIN_COLUMNS + c);
    }
    return out;
}

} // namespace

Bytes TerrainWriter_Hex(const std::vector<uint8_t>& codes)
{
    Bytes out(codes.begin(), codes.end());
    // Fewer codes are padded with 0 and extra codes are dropped.
    out.resize(TERRAIN_CELLS, 0);
    return out;
}

Bytes TerrainWriter_Zones(const std::vector<int>& zoneOf, int zoneCount)
{
    Bytes out;
    std::vector<std::vector<int>> cells(static_cast<size_t>(zoneCount > 0 ? zoneCount : 0));
    for (int i = 0; i < TERRAIN_CELLS; ++i) {
        // Cells past the end of zoneOf count as zone 0. Every cell takes 8 bytes, its zone then a
        // zero, and only zones 1 to zoneCount - 1 get listed.
        int zone = i < static_cast<int>(zoneOf.size()) ? zoneOf[i] : 0;
        Bytes_Put32(out, static_cast<uint32_t>(zone));
        Bytes_Put32(out, 0);
        if (zone > 0 && zone < zoneCount)
            cells[zone].push_back(i);
    }
    // The count includes zone 0, whose list is always empty, so it is written as 0, 0, 0.
    Bytes_Put32(out, static_cast<uint32_t>(zoneCount));
    for (const std::vector<int>& list : cells) {
        int x = 0, y = 0;
        for (int cell : list) {
            x += cell % TERRAIN_COLUMNS;
            y += cell / TERRAIN_COLUMNS;
        }
        int n = static_cast<int>(list.size());
        Bytes_Put32(out, static_cast<uint32_t>(n));
        // Integer averages of column and row: cells in columns 3 and 4 give 3.
        Bytes_Put32(out, static_cast<uint32_t>(n ? x / n : 0));
        Bytes_Put32(out, static_cast<uint32_t>(n ? y / n : 0));
        for (int cell : list)
            Bytes_Put32(out, static_cast<uint32_t>(cell));
    }
    return out;
}

Bytes TerrainWriter_WayEntries(int n, const std::vector<std::pair<int, int>>& entries)
{
    Bytes out;
    // A 0, then n, then the entries as given; nothing checks that there are n × n of them.
    Bytes_Put32(out, 0);
    Bytes_Put32(out, static_cast<uint32_t>(n));
    for (const auto& entry : entries) {
        Bytes_Put32(out, static_cast<uint32_t>(entry.first));
        Bytes_Put32(out, static_cast<uint32_t>(entry.second));
    }
    return out;
}

Bytes TerrainWriter_Way(const std::vector<int>& zoneOf, int zoneCount)
{
    int n = zoneCount > 0 ? zoneCount : 0;
    std::vector<std::vector<bool>> touch(n, std::vector<bool>(n, false));
    for (int i = 0; i < TERRAIN_CELLS && i < static_cast<int>(zoneOf.size()); ++i)
        for (int j : Neighbours(i)) {
            int a = zoneOf[i], b = j < static_cast<int>(zoneOf.size()) ? zoneOf[j] : 0;
            // Cells of zone 0, out-of-range zones and pairs within one zone add no link.
            if (a > 0 && b > 0 && a < n && b < n && a != b)
                touch[a][b] = touch[b][a] = true;
        }
    // From each target zone outward: a zone's next step is the zone it was
    // reached from.
    std::vector<std::pair<int, int>> entries(static_cast<size_t>(n) * n, {0, 0});
    for (int to = 0; to < n; ++to) {
        std::vector<int> next(n, -1), distance(n, 0);
        std::deque<int> queue;
        // Zone 0 is never seeded, so in its row every zone routes to itself at distance 0.
        if (to > 0) {
            next[to] = to;
            queue.push_back(to);
        }
        while (!queue.empty()) {
            int zone = queue.front();
            queue.pop_front();
            for (int other = 1; other < n; ++other)
                if (touch[zone][other] && next[other] < 0) {
                    next[other] = zone;
                    distance[other] = distance[zone] + 1;
                    queue.push_back(other);
                }
        }
        // Unreachable zones, and the target itself, keep themselves at distance 0. For a chain
        // 1-2-3 with target 3: zone 2 gets {3, 1} and zone 1 gets {2, 2}.
        for (int from = 0; from < n; ++from)
            entries[static_cast<size_t>(to) * n + from] = {next[from] < 0 ? from : next[from],
                                                           distance[from]};
    }
    return TerrainWriter_WayEntries(n, entries);
}
