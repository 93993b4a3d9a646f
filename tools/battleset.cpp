/*
 * Builds the boarding battle's two cell grids and writes them out. BattleSet_Codes lays the
 * walkable decks and the bridge, then the decor or quay houses, then the jump points last.
 * BattleSet_Zones gives each walkable or jump cell a zone from its row band and its fifth of the
 * deck width. WriteTerrain encodes the Hex, Zones and Way bytes once, writes the same bytes into
 * both the plain and the "_2" folders, and stops at the first failed write.
 */
#include "tools/battleset.h"

namespace {

int At(int column, int row) { return row * TERRAIN_COLUMNS + column; }

// Both corners are included, so the bridge fill from (38, 17) to (41, 20) covers 4 x 4 cells.
void Fill(std::vector<uint8_t>& codes, int c0, int r0, int c1, int r1, uint8_t code)
{
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            codes[At(c, r)] = code;
}

// Decor kept off each deck's first and last rows and off the bridge's ends,
// and out of the jump points' columns so that every swing has its landing.
struct Placed { int column, row; uint8_t code; };
const Placed UpperDecor[] = {{14, 7, 2}, {15, 7, 2}, {29, 11, 3}, {50, 5, 3}, {63, 9, 2}};
const Placed LowerDecor[] = {{12, 30, 3}, {33, 26, 2}, {34, 26, 2}, {57, 32, 3}, {66, 24, 2}};
// Each house covers three columns and two rows from its corner, so all six sit on rows 3 and 4.
const Placed QuayHouses[] = {{11, 3, 4}, {19, 3, 4}, {27, 3, 4}, {47, 3, 4}, {55, 3, 4}, {66, 3, 4}};
// Two a deck, their columns distinct between the decks and off the bridge.
const int UpperJumpColumns[] = {20, 60};
const int LowerJumpColumns[] = {24, 52};

// 64 columns (8 to 71). DeckZone therefore maps column 20 to 12 * 5 / 64 = 0, column 21 to 1 and
// column 71 to 315 / 64 = 4.
const int DeckWidth = BATTLESET_DECK_RIGHT - BATTLESET_DECK_LEFT + 1;

// Five zones across a deck: four of 13 columns and the last of 12.
int DeckZone(int column) { return (column - BATTLESET_DECK_LEFT) * 5 / DeckWidth; }

bool WriteTerrain(const std::string& root, const char* name, bool quay)
{
    std::vector<uint8_t> codes = BattleSet_Codes(quay);
    std::vector<int> zones = BattleSet_Zones(codes);
    Bytes hex = TerrainWriter_Hex(codes);
    Bytes zon = TerrainWriter_Zones(zones, BATTLESET_ZONES);
    Bytes way = TerrainWriter_Way(zones, BATTLESET_ZONES);
    for (const char* suffix : {"", "_2"}) {
        std::string base = std::string("DATA\\Abordage\\Terrains\\");
        if (!DataSet_WriteFile(root, base + "Hex" + suffix + "\\" + name + ".HEX", hex) ||
            !DataSet_WriteFile(root, base + "Zones" + suffix + "\\" + name + ".ZON", zon) ||
            !DataSet_WriteFile(root, base + "Way" + suffix + "\\" + name + ".WAY", way))
            return false;
    }
    return true;
}

} // namespace

std::vector<uint8_t> BattleSet_Codes(bool quay)
{
    std::vector<uint8_t> codes(TERRAIN_CELLS, 0);
    Fill(codes, BATTLESET_DECK_LEFT, BATTLESET_UPPER_FIRST, BATTLESET_DECK_RIGHT, BATTLESET_UPPER_LAST, 1);
    Fill(codes, BATTLESET_DECK_LEFT, BATTLESET_LOWER_FIRST, BATTLESET_DECK_RIGHT, BATTLESET_LOWER_LAST, 1);
    Fill(codes, BATTLESET_BRIDGE_LEFT, BATTLESET_UPPER_LAST + 1, BATTLESET_BRIDGE_RIGHT, BATTLESET_LOWER_FIRST - 1, 1);
    // In the quay the upper deck stays code 1 round the houses but gets no crates or barrels.
    if (quay) {
        for (const Placed& p : QuayHouses)
            Fill(codes, p.column, p.row, p.column + 2, p.row + 1, p.code);
    } else {
        for (const Placed& p : UpperDecor)
            codes[At(p.column, p.row)] = p.code;
    }
    for (const Placed& p : LowerDecor)
        codes[At(p.column, p.row)] = p.code;
    // Jump points are written after all decor, so they overwrite anything placed in their cells.
    for (int column : UpperJumpColumns)
        codes[At(column, BATTLESET_UPPER_LAST)] = 31;
    for (int column : LowerJumpColumns)
        codes[At(column, BATTLESET_LOWER_FIRST)] = 31;
    return codes;
}

std::vector<int> BattleSet_Zones(const std::vector<uint8_t>& codes)
{
    std::vector<int> zones(TERRAIN_CELLS, 0);
    // A codes vector shorter than the grid leaves the remaining zones at 0.
    for (int cell = 0; cell < TERRAIN_CELLS && cell < static_cast<int>(codes.size()); ++cell) {
        if (codes[cell] != 1 && codes[cell] != 31)
            continue;
        int column = cell % TERRAIN_COLUMNS, row = cell / TERRAIN_COLUMNS;
        // Column 40, row 10 gives zone 2 + 1 = 3, and column 71, row 25 gives 4 + 7 = 11. Every
        // bridge cell is zone 6.
        if (row > BATTLESET_UPPER_LAST && row < BATTLESET_LOWER_FIRST)
            zones[cell] = 6;
        else
            zones[cell] = DeckZone(column) + (row <= BATTLESET_UPPER_LAST ? 1 : 7);
    }
    return zones;
}

bool BattleSet_Generate(const std::string& root)
{
    return WriteTerrain(root, "DECKS", false) && WriteTerrain(root, "QUAY", true);
}
