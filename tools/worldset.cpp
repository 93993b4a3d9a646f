/*
 * Builds the sea map data set. It draws the tile banks (coast, town, land and reef, plus three
 * old-chart banks) and their palettes from a coordinate hash. It then paints a WorldDescription's
 * islands, lagoons and towns into a grid of packed cell words and derives an old-chart grid from
 * it. Last, it writes the map, island, town and water files. WorldSet_Build starts from all-sea
 * cells and paints islands, then lagoons, then towns, so each later layer overwrites the cells it
 * covers. WorldSet_Generate writes the terrain banks once, then one built default world under each
 * mission colour and the new-game map folder.
 */
#include "tools/worldset.h"

#include <cmath>
#include <cstdlib>

#include "sea/world.h"
#include "tools/iniwriter.h"
#include "tools/palwriter.h"

// Map bank tiles. Coast section: the twelve coast-line shapes, four beaches
// (land coast cells), then four cells of open water that touch the shore at
// one corner (bottom-right, bottom-left, top-left, top-right).
enum : int { COAST_BEACH_FIRST = 12, COAST_TOUCH_FIRST = 16, COAST_TILES = 20 };
// Tile numbers inside the town section; TOWN_TILES is the count, 7, used to size the bank.
enum : int { TOWN_HOUSE, TOWN_STREET, TOWN_DRYDOCK, TOWN_LIGHTHOUSE, TOWN_FORT, TOWN_PORT,
             TOWN_LAIR, TOWN_TILES };
// Tile counts of the other banks, used both to size them and, through the hash, to pick one of
// their tiles per cell.
enum : int { LAND_TILES = 8, REEF_TILES = 4, OLD_SEA_TILES = 8, OLD_LAND_TILES = 4 };
// Colour ranges of the map palettes.
enum : int { EARTH_GREEN = 0, EARTH_BROWN = 64, EARTH_GREY = 128, EARTH_REEF = 192,
             // Each range spans 64 palette entries; every tile generator adds an offset below 64,
             // so a pixel stays inside its range.
             SHORE_SAND = 0, SHORE_FOAM = 64 };
// Colour ranges of the parchment palette (slot 0).
enum : int { PARCHMENT_SEA = 0, PARCHMENT_INK = 64, PARCHMENT_LAND = 128 };
// Index 255 marks a pixel left as sea; coast and reef tiles keep it wherever no sand, foam or rock
// is drawn, and no range above reaches it.
enum : uint8_t { SEE_SEA = 0xFF };

// One map set is written per colour for mission 1 in WorldSet_Generate.
const char* const WorldSet_MissionColours[5] = {"RED", "BLU", "GRE", "YEL", "ORA"};

// Builds e.g. mission 1 with "RED" into "MIS01RED"; snprintf cuts anything past 31 characters.
std::string WorldSet_MissionStem(int mission, const std::string& colour)
{
    char stem[32];
    std::snprintf(stem, sizeof stem, "MIS%02d%s", mission, colour.c_str());
    return stem;
}

// Deterministic mixing of a cell or pixel position with a salt, so that rebuilding gives identical
// tiles and maps; each use passes its own salt (7 beaches, 9 land, 11 reef, 13 and 17 old chart)
// so that their choices don't line up. Unsigned products wrap modulo 2^32.
static uint32_t Hash(int x, int y, int salt)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

// Coast shapes: tile number by edge code and side.
struct CoastShape {
    // Edge code a coast cell carries in its id bits (corners 1, 2, 4, 8, edges 16, 32, diagonals
    // 48, 64).
    uint32_t code;
    // Which of the two tiles sharing a code is meant, 0 or 1.
    uint32_t side;
};
// Table position is the tile number in the coast section and also the LandDepth shape, e.g. code
// 16 side 1 is tile 5, land above.
static const CoastShape CoastShapes[12] = {
    {1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {16, 1}, {32, 0}, {32, 1},
    {48, 0}, {48, 1}, {64, 0}, {64, 1},
};

// Linear search; a pair not in the table falls back to tile 0.
static int CoastTileOf(uint32_t code, uint32_t side)
{
    for (int i = 0; i < 12; ++i)
        if (CoastShapes[i].code == code && CoastShapes[i].side == side)
            return i;
    return 0;
}

// How far a pixel of a coast tile lies inside the land (negative: sea).
static double LandDepth(int shape, int px, int py)
{
    // Samples the pixel centre; wobble adds up to about 2.5 either way so the shore line is not
    // ruler-straight.
    double x = px + 0.5, y = py + 0.5;
    double wobble = 1.5 * std::sin((x + y) * 0.45) + std::sin(x * 0.9 - y * 0.3);
    // 1/sqrt(2), turning x plus y offsets into a perpendicular distance for the diagonal shapes.
    const double r = 0.7071;
    switch (shape) {
    // Corner shapes are a circle of radius 15 round one tile corner: pixel (31, 31) of shape 0
    // lies about 0.7 from (32, 32), so depth is near 14 and it becomes sand.
    case 0: return 15 - std::hypot(32 - x, 32 - y) + wobble;   // land at the bottom-right
    case 1: return 15 - std::hypot(x, 32 - y) + wobble;        // bottom-left
    case 2: return 15 - std::hypot(x, y) + wobble;             // top-left
    case 3: return 15 - std::hypot(32 - x, y) + wobble;        // top-right
    case 4: return (y - 16) - 4 + wobble;                      // land below
    case 5: return (16 - y) - 4 + wobble;                      // land above
    case 6: return (x - 16) - 4 + wobble;                      // land to the right
    case 7: return (16 - x) - 4 + wobble;                      // land to the left
    case 8: return ((16 - x) + (y - 16)) * r - 2 + wobble;     // land down-left
    case 9: return ((x - 16) + (16 - y)) * r - 2 + wobble;     // land up-right
    case 10: return ((x - 16) + (y - 16)) * r - 2 + wobble;    // land down-right
    default: return ((16 - x) + (16 - y)) * r - 2 + wobble;    // land up-left
    }
}

// Surf round the corner where a cell of open water meets the shore; never
// deep enough for sand.
static double TouchDepth(int corner, int px, int py)
{
    // Order matches the touch tiles: bottom-right, bottom-left, top-left, top-right.
    static const int Corners[4][2] = {{32, 32}, {0, 32}, {0, 0}, {32, 0}};
    double dist = std::hypot(px + 0.5 - Corners[corner][0], py + 0.5 - Corners[corner][1]);
    // Depth is at most 2.2 + 0.3 = 2.5, never above the sand threshold, and turns negative about 6
    // pixels from the corner, so only a small foam arc is drawn.
    return 2.2 - 0.35 * dist + 0.3 * std::sin((px + py) * 0.9);
}

static std::vector<BgTile> CoastTiles()
{
    // Tiles 0 to 11 take the shape depths, beaches a constant 10 (all sand), touch tiles the
    // corner surf.
    std::vector<BgTile> tiles(COAST_TILES);
    for (int t = 0; t < COAST_TILES; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                double depth = t < COAST_BEACH_FIRST   ? LandDepth(t, x, y)
                               : t < COAST_TOUCH_FIRST ? 10
                                                       : TouchDepth(t - COAST_TOUCH_FIRST, x, y);
                uint32_t h = Hash(x, y, t);
                // Depth above 2.5 is sand with a hashed shade, 0 to 2.5 is foam whose shade
                // follows a diagonal x + 3y pattern, and the rest stays sea.
                uint8_t index = SEE_SEA;
                if (depth > 2.5)
                    index = static_cast<uint8_t>(SHORE_SAND + h % 64);
                else if (depth > 0)
                    index = static_cast<uint8_t>(SHORE_FOAM + (x + y * 3 + t) % 64);
                tiles[t][y * 32 + x] = index;
            }
    return tiles;
}

static std::vector<BgTile> LandTiles()
{
    std::vector<BgTile> tiles(LAND_TILES);
    for (int t = 0; t < LAND_TILES; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Hashing 2x2 pixel blocks gives a coarser grain. Trees sit on 6x6 blocks, one in
                // five of them, and cover two pixels in three; they use offsets 48 to 63, the
                // dimmer greens of EarthPalette.
                uint32_t h = Hash(x / 2, y / 2, t + 100);
                bool tree = Hash(x / 6, y / 6, t + 200) % 5 == 0 && h % 3 != 0;
                tiles[t][y * 32 + x] = static_cast<uint8_t>(EARTH_GREEN + (tree ? 48 : 0) + h % 16);
            }
    return tiles;
}

static std::vector<BgTile> TownTiles()
{
    std::vector<BgTile> tiles(TOWN_TILES);
    for (int t = 0; t < TOWN_TILES; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint32_t h = Hash(x, y, t + 300);
                // A 3-pixel border keeps the brown ground colour on every tile, so a house roof is
                // inset from its cell's edges.
                bool edge = x < 3 || y < 3 || x > 28 || y > 28;
                int index = EARTH_BROWN + static_cast<int>(h % 16);
                // Each kind overrides the brown ground: roof stripes every 4 rows, plank stripes
                // every 4 columns, grey stone, an 8-pixel checkerboard for the port, scattered
                // green for the lair; streets keep plain ground.
                if (t == TOWN_HOUSE && !edge)
                    index = EARTH_GREY + 32 + (y / 4) % 8;   // a roof
                else if (t == TOWN_DRYDOCK)
                    index = EARTH_BROWN + 32 + (x / 4) % 8;  // planks
                else if (t == TOWN_LIGHTHOUSE || t == TOWN_FORT)
                    index = EARTH_GREY + static_cast<int>(h % 24);
                else if (t == TOWN_PORT && (x / 8 + y / 8) % 2)
                    index = EARTH_GREY + 40;
                else if (t == TOWN_LAIR && h % 4 == 0)
                    index = EARTH_GREEN + 50;
                tiles[t][y * 32 + x] = static_cast<uint8_t>(index);
            }
    return tiles;
}

static std::vector<BgTile> ReefTiles()
{
    std::vector<BgTile> tiles(REEF_TILES);
    for (int t = 0; t < REEF_TILES; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Rock fills about two thirds of the 4x4 blocks; its indices run 192 to 251, so
                // they never equal the sea index 255.
                bool rock = Hash(x / 4, y / 4, t + 400) % 3 != 0;
                uint8_t index = static_cast<uint8_t>(EARTH_REEF + Hash(x, y, t) % 60);
                tiles[t][y * 32 + x] = rock ? index : uint8_t{SEE_SEA};
            }
    return tiles;
}

static std::vector<BgTile> OldSeaTiles()
{
    std::vector<BgTile> tiles(OLD_SEA_TILES);
    for (int t = 0; t < OLD_SEA_TILES; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Only even tiles carry waves: dashes 7 pixels long every 16 pixels on rows 8 and
                // 24, shifted 5 pixels per tile.
                bool wave = t % 2 == 0 && y % 16 == 8 && std::abs((x + t * 5) % 16 - 8) < 4;
                tiles[t][y * 32 + x] = static_cast<uint8_t>(
                    wave ? PARCHMENT_INK + 20 : PARCHMENT_SEA + Hash(x, y, t + 500) % 32);
            }
    return tiles;
}

static std::vector<BgTile> OldCoastTiles()
{
    std::vector<BgTile> tiles(12);
    for (int t = 0; t < 12; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Uses the same shapes as the coast tiles, so each old-chart coast tile matches
                // the map tile of the same number.
                double depth = LandDepth(t, x, y);
                // Pixels within 1.2 of the shore line are drawn as an ink outline, deeper land in
                // land colours, the rest in sea colours.
                int index = depth > 1.2 ? PARCHMENT_LAND + static_cast<int>(Hash(x, y, t) % 32)
                            : depth > -1.2 ? PARCHMENT_INK + (x + y) % 16
                                           : PARCHMENT_SEA + static_cast<int>(Hash(x, y, t) % 32);
                tiles[t][y * 32 + x] = static_cast<uint8_t>(index);
            }
    return tiles;
}

static std::vector<BgTile> OldLandTiles()
{
    std::vector<BgTile> tiles(OLD_LAND_TILES);
    for (int t = 0; t < OLD_LAND_TILES; ++t)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Ink pixels form diagonal hatching, one line every 7 pixels, shifted by tile.
                bool hatch = (x + y + t) % 7 == 0;
                tiles[t][y * 32 + x] = static_cast<uint8_t>(
                    hatch ? PARCHMENT_INK + 40 : PARCHMENT_LAND + Hash(x, y, t + 600) % 32);
            }
    return tiles;
}

// Map palettes: every red below 24, so none of their colours is one of the
// parchment's.
static Palette555 EarthPalette()
{
    // Four ranges of 64 entries, k the offset inside one. Red components stay between 3 and 18 in
    // every range, below the 24 the comment above requires.
    Palette555 palette;
    for (int i = 0; i < 256; ++i) {
        // In the green range, k of 48 and above drops green by 4, darkening the tree pixels.
        int k = i % 64;
        if (i < EARTH_BROWN)
            palette[i] = PalWriter_Colour(3 + k % 4, 11 + k / 8 + (k >= 48 ? -4 : 0), 2 + k % 3);
        else if (i < EARTH_GREY)
            palette[i] = PalWriter_Colour(13 + k % 6, 9 + k / 16, 5 + k % 3);
        else if (i < EARTH_REEF)
            palette[i] = PalWriter_Colour(10 + k / 8, 10 + k / 8, 11 + k / 8);
        else
            palette[i] = PalWriter_Colour(12 + k % 4, 15 + k % 4, 17 + k % 5);
    }
    return palette;
}

// Sand, then surf that moves from one palette of the file to the next.
static std::vector<Palette555> ShorePalettes()
{
    // Four palettes in one file. The sand entries are the same in each; foam offsets its shade by
    // 16 per palette, so drawing with each palette in turn moves the surf.
    std::vector<Palette555> palettes(4);
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 256; ++i) {
            int k = i % 64;
            int shade = (k + 16 * p) % 64;
            palettes[p][i] = i >= SHORE_FOAM && i < SHORE_FOAM + 64
                                 ? PalWriter_Colour(16 + shade % 8, 22 + shade % 8, 26 + shade % 6)
                                 : PalWriter_Colour(20 + k % 4, 18 + k / 16, 9 + k % 4);
        }
    return palettes;
}

// Cells.

static uint32_t SeaCell()
{
    // The value every cell holds before painting, and the value lagoon interiors are reset to.
    return CELL_SEA_SECTION | CELL_KIND_WATER;
}

static uint32_t Page(int section, int tile)
{
    // Packs a bank section above CELL_SECTION_SHIFT and the tile number within it below.
    return static_cast<uint32_t>(section) << CELL_SECTION_SHIFT | static_cast<uint32_t>(tile);
}

static uint32_t CoastLineCell(uint32_t code, uint32_t side, int tile)
{
    // A coast line cell is transparent water carrying its edge code in the id bits and the side
    // flag when side is 1; tile is passed separately so diamond outer lanes can show a touch tile
    // under a diagonal code.
    return CELL_COAST | CELL_TRANSPARENT | Page(WORLD_COAST_SECTION, tile) |
           code << CELL_ID_SHIFT | (side ? uint32_t{CELL_COAST_SIDE} : 0u);
}

static uint32_t RectCoastCell(uint32_t code, uint32_t side)
{
    return CoastLineCell(code, side, CoastTileOf(code, side));
}

static uint32_t BeachCell(int x, int y)
{
    // A beach is land flagged as coast, drawn with one of the four sand tiles picked by position.
    return CELL_LAND | CELL_COAST | Page(WORLD_COAST_SECTION, COAST_BEACH_FIRST + Hash(x, y, 7) % 4);
}

static uint32_t LandCell(int x, int y, int island)
{
    // The island number goes in the id bits, so each land cell records which island it belongs to.
    return CELL_LAND | Page(WORLD_LAND_SECTION, static_cast<int>(Hash(x, y, 9) % LAND_TILES)) |
           CELL_KIND_ISLAND | static_cast<uint32_t>(island) << CELL_ID_SHIFT;
}

// A view onto BuiltWorld's cell vector, held by reference; it must not outlive that vector.
struct Grid {
    int width, height;
    std::vector<uint32_t>& cells;
    uint32_t* At(int x, int y)
    {
        // Returns null outside the map, so islands or towns reaching past the border are clipped.
        return x >= 0 && y >= 0 && x < width && y < height ? &cells[y * width + x] : nullptr;
    }
    void Set(int x, int y, uint32_t v)
    {
        if (uint32_t* cell = At(x, y))
            *cell = v;
    }
};

// Corners 1, 2, 4, 8 and edges 16, 32 so that a walk with reverse 0 goes
// round counter-clockwise: left along the top, down the left side, right
// along the bottom, up the right side.
static void PaintRectIsland(Grid& grid, const WorldIsland& island)
{
    // Paints the rectangle grown by one cell: the outer ring becomes coast line, the island's own
    // border beach, the inside land. Island 1 of the default world (x 18 to 45, y 20 to 39) gets
    // its coast at x 17 to 46, y 19 to 40.
    for (int y = island.y0 - 1; y <= island.y1 + 1; ++y)
        for (int x = island.x0 - 1; x <= island.x1 + 1; ++x) {
            bool top = y == island.y0 - 1, bottom = y == island.y1 + 1;
            bool left = x == island.x0 - 1, right = x == island.x1 + 1;
            uint32_t v;
            // Corner cells are tested before edges, so each of the four ring corners gets its
            // corner code and not an edge code.
            if (top && left) v = RectCoastCell(1, 0);
            else if (top && right) v = RectCoastCell(2, 0);
            else if (bottom && right) v = RectCoastCell(4, 0);
            else if (bottom && left) v = RectCoastCell(8, 0);
            else if (top) v = RectCoastCell(16, 0);
            else if (bottom) v = RectCoastCell(16, 1);
            else if (left) v = RectCoastCell(32, 0);
            else if (right) v = RectCoastCell(32, 1);
            else if (x == island.x0 || x == island.x1 || y == island.y0 || y == island.y1)
                v = BeachCell(x, y);
            else
                v = LandCell(x, y, island.number);
            grid.Set(x, y, v);
        }
}

// A diamond centred on the corner point at the top-left of cell (cx, cy):
// a cell lies at distance d = (|2 dx + 1| + |2 dy + 1|) / 2 from it. Its
// coast is two diagonal lanes (codes 48 and 64): the coast line at d = r,
// whose tiles draw the shore, and outside it, at d = r + 1, a lane of open
// water touching the shore only at cell corners, so that no line can pass
// from the sea onto the beach between two diagonal cells. At each of the
// four tips both lanes meet two corner cells side by side (codes 1, 2, 4,
// 8), the edges the path-finder leaves a coast by: a walk reaches one of
// them by its step and the other by its diagonal retry.
static uint32_t DiagonalCode(int ux, int uy, uint32_t* side)
{
    *side = ux < 0 ? (uy > 0) : (uy < 0 ? 0 : 1);
    // Up-left and down-right quadrants give code 64, the other two 48; side is 0 for the upper
    // quadrants and 1 for the lower. E.g. ux = -3, uy = 5 gives code 48, side 1, tile 9, whose
    // land lies up-right, toward the centre.
    return (ux < 0) == (uy < 0) ? 64 : 48;
}

static uint32_t TipCode(int ux, int uy)
{
    // |ux| of 1 means a cell on the vertical axis: at the top the left cell gets 1 and the right
    // 2, at the bottom left 8 and right 4; otherwise the cell sits on the horizontal axis and
    // takes 1 or 8 at the left tip, 2 or 4 at the right.
    if (ux == -1 || ux == 1)   // the top or bottom tip
        return uy < 0 ? (ux < 0 ? 1 : 2) : (ux < 0 ? 8 : 4);
    return ux < 0 ? (uy < 0 ? 1 : 8) : (uy < 0 ? 2 : 4);
}

// The touch tile of a corner code: the shore lies at the corner opposite
// the one its exit leaves by.
static int TouchTileOf(uint32_t corner)
{
    // Corner 1 (top-left exit) puts the shore at the bottom-right, and so on; any other value
    // takes the top-right tile.
    switch (corner) {
    case 1: return COAST_TOUCH_FIRST;        // shore at the bottom-right corner
    case 2: return COAST_TOUCH_FIRST + 1;    // bottom-left
    case 4: return COAST_TOUCH_FIRST + 2;    // top-left
    default: return COAST_TOUCH_FIRST + 3;   // top-right
    }
}

// The corner code whose touch tile suits an outer-lane cell of a quadrant.
static uint32_t QuadrantCorner(int ux, int uy)
{
    // A cell up-left of the centre gets 1, whose touch tile draws the shore at its bottom-right,
    // facing the island.
    return uy < 0 ? (ux < 0 ? 1 : 2) : (ux < 0 ? 8 : 4);
}

static void PaintDiamondIsland(Grid& grid, const WorldIsland& island)
{
    int r = island.radius;
    // The loop spans -r-1 to r so that |ux| and |uy| reach 2r+1, covering every cell up to d =
    // r+1; cells beyond that, in the square's corners, are left as they were.
    for (int dy = -r - 1; dy <= r; ++dy)
        for (int dx = -r - 1; dx <= r; ++dx) {
            int ux = 2 * dx + 1, uy = 2 * dy + 1;
            // ux and uy are both odd, so their absolute sum is even and d is exact; e.g. dx = dy =
            // 0 gives d = 1.
            int d = (std::abs(ux) + std::abs(uy)) / 2;
            int x = island.cx + dx, y = island.cy + dy;
            uint32_t side;
            // Rings by d: land inside r-1, beach at r-1, coast line at r, and at r+1 the outer
            // lane of touch cells; the default island 2 (radius 12) thus has beach at d = 11.
            if (d < r - 1)
                grid.Set(x, y, LandCell(x, y, island.number));
            else if (d == r - 1)
                grid.Set(x, y, BeachCell(x, y));
            else if (d == r) {
                uint32_t code = DiagonalCode(ux, uy, &side);
                grid.Set(x, y, CoastLineCell(code, side, CoastTileOf(code, side)));
            } else if (d == r + 1 && (std::abs(ux) == 1 || std::abs(uy) == 1)) {
                uint32_t code = TipCode(ux, uy);
                // Tip cells take a corner code and the touch tile for it, side 0.
                grid.Set(x, y, CoastLineCell(code, 0, TouchTileOf(code)));
            } else if (d == r + 1) {
                uint32_t code = DiagonalCode(ux, uy, &side);
                // Outer-lane cells keep the diagonal code of their quadrant but show the touch
                // tile that points back at the shore.
                grid.Set(x, y, CoastLineCell(code, side, TouchTileOf(QuadrantCorner(ux, uy))));
            }
        }
}

static void PaintLagoon(Grid& grid, const WorldLagoon& lagoon)
{
    // The bounds are inclusive: the outer ring becomes reef and the inside is reset to open sea,
    // even where an island had land there.
    for (int y = lagoon.y0; y <= lagoon.y1; ++y)
        for (int x = lagoon.x0; x <= lagoon.x1; ++x) {
            bool ring = x == lagoon.x0 || x == lagoon.x1 || y == lagoon.y0 || y == lagoon.y1;
            uint32_t reef = CELL_LAND | CELL_TRANSPARENT |
                            Page(WORLD_REEF_SECTION, static_cast<int>(Hash(x, y, 11) % REEF_TILES));
            grid.Set(x, y, ring ? reef : SeaCell());
        }
}

void WorldSet_FootprintSize(uint8_t kind, int* across, int* down)
{
    *across = *down = 0;
    // Ordinary towns 0 and 8 lie 10 across by 8 down, 4 and 12 the other way, port 20 is 7x7, lair
    // 24 4x4; any other kind gets 0x0, so PaintTown paints no ground for it.
    if (kind == 0 || kind == 8) *across = 10, *down = 8;
    else if (kind == 4 || kind == 12) *across = 8, *down = 10;
    else if (kind == 20) *across = *down = 7;
    else if (kind == 24) *across = *down = 4;
}

// The building grounds of an ordinary town by orientation: drydock cells
// and the two lighthouse cells, as the towns place their buildings.
static uint32_t OrdinaryGround(uint8_t kind, int dx, int dy, int* tile)
{
    struct Layout { int dockX0, dockX1, dockY0, dockY1, lightX, lightY; };
    // One layout per ordinary kind, indexed by kind / 4 (0, 4, 8, 12 give 0 to 3): an inclusive
    // drydock rectangle and the top cell of a lighthouse two cells tall.
    static const Layout Layouts[4] = {
        {6, 8, 2, 4, 9, 0}, {3, 6, 2, 3, 7, 7}, {1, 3, 3, 5, 5, 5}, {1, 4, 2, 3, 0, 7}};
    const Layout& l = Layouts[kind / 4];
    if (dx >= l.dockX0 && dx <= l.dockX1 && dy >= l.dockY0 && dy <= l.dockY1) {
        *tile = TOWN_DRYDOCK;
        return CELL_KIND_DRYDOCK;
    }
    if (dx == l.lightX && (dy == l.lightY || dy == l.lightY + 1)) {
        *tile = TOWN_LIGHTHOUSE;
        return CELL_KIND_LIGHTHOUSE;
    }
    *tile = (dx + dy) % 3 == 0 ? TOWN_STREET : TOWN_HOUSE;
    return CELL_KIND_HOUSE;
}

static void PaintTown(Grid& grid, const WorldTown& town, int index)
{
    // The town's index in the description goes in the id bits of its ground, water and fort cells.
    uint32_t id = static_cast<uint32_t>(index) << CELL_ID_SHIFT;
    int across, down;
    WorldSet_FootprintSize(town.kind, &across, &down);
    for (int dy = 0; dy < down; ++dy)
        for (int dx = 0; dx < across; ++dx) {
            // Kinds 16 and above default to the port (kind 20) or lair ground; kinds below 16 take
            // the ordinary layout instead.
            int tile = town.kind == 20 ? TOWN_PORT : TOWN_LAIR;
            uint32_t kind = town.kind == 20 ? CELL_KIND_GROUND5 : CELL_KIND_GROUND6;
            if (town.kind < 16)
                kind = OrdinaryGround(town.kind, dx, dy, &tile);
            grid.Set(town.x + dx, town.y + dy,
                     CELL_LAND | Page(WORLD_TOWN_SECTION, tile) | kind | id);
        }
    // The harbour rectangle is inclusive; only open sea cells that are not coast become town
    // water, so land, reefs, coast lines and touch cells inside it keep their values.
    for (int y = town.harbour.y1; y <= town.harbour.y2; ++y)
        for (int x = town.harbour.x1; x <= town.harbour.x2; ++x) {
            uint32_t* cell = grid.At(x, y);
            if (cell && (*cell & CELL_SECTION_MASK) == CELL_SEA_SECTION && !(*cell & CELL_COAST))
                *cell = CELL_SEA_SECTION | CELL_KIND_TOWN_WATER | id;
        }
    // A fortX below 0 means no fort; otherwise a 4x3 block from (fortX, fortY) is painted last,
    // over ground or water.
    if (town.fortX >= 0)
        for (int y = town.fortY; y < town.fortY + 3; ++y)
            for (int x = town.fortX; x < town.fortX + 4; ++x)
                grid.Set(x, y, CELL_LAND | Page(WORLD_TOWN_SECTION, TOWN_FORT) |
                                   CELL_KIND_FORTRESS | id);
}

// The old chart: sea, coast lines and land in the old-map bank's sections.
// A coast line takes the chart's drawing of its shape; a cell of open water
// beside the shore is sea on the chart.
static uint32_t OldCellOf(uint32_t v, int x, int y)
{
    // A coast line is a coast cell without land; beaches carry both flags and fall through to old
    // land.
    bool coastLine = (v & CELL_COAST) && !(v & CELL_LAND);
    int tile = static_cast<int>(v & CELL_TILE_MASK);
    // Only shape tiles 0 to 11 have chart drawings; touch tiles 16 to 19 become sea.
    if (coastLine && tile < COAST_BEACH_FIRST)
        return Page(WORLD_OLD_COAST_SECTION, tile);
    if ((v & CELL_SECTION_MASK) == CELL_SEA_SECTION || coastLine)
        return Page(WORLD_OLD_SEA_SECTION, static_cast<int>(Hash(x, y, 13) % OLD_SEA_TILES));
    // Everything else (land, beaches, reefs, towns, forts) is land on the chart.
    return Page(WORLD_OLD_LAND_SECTION, static_cast<int>(Hash(x, y, 17) % OLD_LAND_TILES));
}

BuiltWorld WorldSet_Build(const WorldDescription& world)
{
    BuiltWorld built;
    built.width = world.width;
    built.height = world.height;
    // The size_t product avoids an int overflow of width times height.
    built.cells.assign(static_cast<size_t>(world.width) * world.height, SeaCell());
    Grid grid = {world.width, world.height, built.cells};
    for (const WorldIsland& island : world.islands) {
        if (island.shape == WORLD_ISLAND_RECT)
            PaintRectIsland(grid, island);
        else
            PaintDiamondIsland(grid, island);
    }
    for (const WorldLagoon& lagoon : world.lagoons)
        PaintLagoon(grid, lagoon);
    for (size_t t = 0; t < world.towns.size(); ++t)
        PaintTown(grid, world.towns[t], static_cast<int>(t));
    // The old chart is derived after all painting, so it mirrors the final cells one for one.
    built.oldCells.resize(built.cells.size());
    for (int y = 0; y < world.height; ++y)
        for (int x = 0; x < world.width; ++x)
            built.oldCells[y * world.width + x] = OldCellOf(built.cells[y * world.width + x], x, y);
    // One sea cell names its tile 96, which the loader reads as tile 5.
    if (!built.oldCells.empty())
        built.oldCells[3 * world.width + 3] = Page(WORLD_OLD_SEA_SECTION, 96);
    return built;
}

// Argument order is x1, x2, y1, y2, matching MapRect's initialiser order.
static MapRect Rect(int x1, int x2, int y1, int y2) { return {x1, x2, y1, y2}; }

const WorldDescription& WorldSet_DefaultWorld()
{
    // Everything is filled in once, on first call, and the same object is returned after that.
    static const WorldDescription world = {
        128,
        128,
        {
            {1, WORLD_ISLAND_RECT, 18, 20, 45, 39, 0, 0, 0},
            {2, WORLD_ISLAND_DIAMOND, 0, 0, 0, 0, 89, 37, 12},
            {3, WORLD_ISLAND_RECT, 30, 78, 69, 101, 0, 0, 0},
        },
        {
            {"VALMORA", 0, 22, 20, 1, Rect(25, 31, 13, 18), 33, 22},
            {"ISLA VERDE", 4, 38, 28, 1, Rect(47, 52, 28, 36), 40, 24},
            {"PORT AUBRAC", 20, 85, 38, 2, Rect(86, 91, 50, 55), -1, -1},
            {"CORBIERE", 0, 50, 78, 3, Rect(53, 59, 71, 76), 62, 80},
            {"BAIE SOMBRE", 24, 31, 95, 3, Rect(22, 27, 93, 99), -1, -1},
            {"SANTA LUCERA", 4, 62, 88, 3, Rect(71, 76, 89, 96), 64, 85},
            {"SAN ALBARO", 8, 20, 32, 1, Rect(21, 26, 41, 45), -1, -1},
        },
        {{38, 86, 46, 94}},
        // Zone 0: open sea below the player's town, under the first view's
        // lower right; zone 1 the wide water of the south-east.
        {{1, Rect(33, 44, 46, 60)}, {1, Rect(80, 120, 62, 120)}},
    };
    return world;
}

// The middle of the default lagoon's bounds, 38 to 46 by 86 to 94.
MapPoint WorldSet_DefaultLagoonPoint() { return {42, 90}; }

WorldDescription WorldSet_ScaledWorld(int width, int height)
{
    // One water zone covers the map with a 2-cell margin.
    WorldDescription world = {width, height, {}, {}, {}, {{1, Rect(2, width - 3, 2, height - 3)}}};
    int number = 1;
    // The map is cut into whole 64x64 blocks, numbered in order; a 128x128 map gives rect island 1
    // with a town, diamond 2, rect 3 with a town, diamond 4. Numbers stop below 256 and towns at
    // 32.
    for (int by = 0; by + 64 <= height; by += 64)
        for (int bx = 0; bx + 64 <= width && number < 256; bx += 64, ++number) {
            if (number % 2) {
                world.islands.push_back({number, WORLD_ISLAND_RECT, bx + 14, by + 18, bx + 45,
                                         by + 41, 0, 0, 0});
                // The town's 10x8 ground starts on the island's top beach row, its harbour (y
                // by+11 to by+16) lies in the sea above the coast ring at by+17, and its fort sits
                // at bx+30, by+20.
                if (world.towns.size() < 32)
                    world.towns.push_back({"TOWN " + std::to_string(number), 0, bx + 18, by + 18,
                                           static_cast<int>(number), Rect(bx + 21, bx + 27,
                                           by + 11, by + 16), bx + 30, by + 20});
            } else {
                // Radius 16 centred at bx+32, by+32 reaches cells bx+15 to bx+48, inside its
                // block.
                world.islands.push_back({number, WORLD_ISLAND_DIAMOND, 0, 0, 0, 0, bx + 32,
                                         by + 32, 16});
            }
        }
    return world;
}

Bytes WorldSet_MapFile(const BuiltWorld& built)
{
    // Both map files share the cell size and layout but differ in bank and grid.
    return MapWriter_Map(built.width, built.height, WORLD_MAP_BANK, built.cells);
}

Bytes WorldSet_OldMapFile(const BuiltWorld& built)
{
    return MapWriter_Map(built.width, built.height, WORLD_OLD_BANK, built.oldCells);
}

Bytes WorldSet_IslandsFile(const WorldDescription& world)
{
    // Island n is written as record n; a rect island's point is its integer centre, e.g. island 1
    // gives (31, 29), a diamond its centre cell.
    std::vector<MapPoint> points = {{0, 0}};   // record 0: the loader puts the map centre there
    for (const WorldIsland& island : world.islands) {
        if (island.shape == WORLD_ISLAND_RECT)
            points.push_back({(island.x0 + island.x1) / 2, (island.y0 + island.y1) / 2});
        else
            points.push_back({island.cx, island.cy});
    }
    return MapWriter_Islands(points);
}

Bytes WorldSet_TownsFile(const WorldDescription& world)
{
    std::vector<MapTownEntry> towns;
    for (const WorldTown& town : world.towns)
        towns.push_back({town.x, town.y, static_cast<uint8_t>(town.island), town.kind, town.name});
    return MapWriter_Towns(towns);
}

Bytes WorldSet_WaterFile(const WorldDescription& world)
{
    std::vector<MapRect> harbours;
    for (const WorldTown& town : world.towns)
        harbours.push_back(town.harbour);
    return MapWriter_Water(world.zones, harbours);
}

bool WorldSet_WriteMapSet(const std::string& root, const std::string& dir,
                          const std::string& stem, const WorldDescription& world,
                          const BuiltWorld& built)
{
    std::string base = dir + stem;
    // The old map's name swaps the stem's first letter for "v": "MIS01RED" becomes "vIS01RED".
    std::string old = dir + "v" + stem.substr(1);
    bool ok = DataSet_WriteFile(root, base + ".prm", WorldSet_MapFile(built));
    // &= does not short-circuit, so every file is attempted and the result is false if any write
    // failed.
    ok &= DataSet_WriteFile(root, old + ".prm", WorldSet_OldMapFile(built));
    ok &= DataSet_WriteFile(root, base + ".ISL", WorldSet_IslandsFile(world));
    ok &= DataSet_WriteFile(root, base + ".TOW", WorldSet_TownsFile(world));
    ok &= DataSet_WriteFile(root, base + ".WTR", WorldSet_WaterFile(world));
    return ok;
}

static IniDocument BanksFile()
{
    // Bank 0 is the colour map bank, bank 1 the old chart.
    return {{"BANK00", {{"FILE", "CARAIBE"}}}, {"BANK01", {{"FILE", "VIEUX"}}}};
}

// Plain: the palette loader reads it through the profile functions. The
// [PALETTES] keys are out of slot order on purpose: file order decides.
static IniDocument MapBank()
{
    return {
        {"WATER", {{"NAME", "DEFAULT"}}},
        {"SECTION01", {{"NAME", "COAST"}, {"FILE", "MAPS\\COAST"}, {"PALETTE", "SHORE"}}},
        {"SECTION02", {{"NAME", "DEFAULT"}, {"FILE", "MAPS\\COAST"}}},
        {"SECTION03", {{"NAME", "TOWN"}, {"FILE", "MAPS\\TOWN"}, {"PALETTE", "EARTH"}}},
        {"SECTION04", {{"NAME", "LAND"}, {"FILE", "MAPS\\LAND"}, {"PALETTE", "EARTH"}}},
        {"SECTION05", {{"NAME", "REEF"}, {"FILE", "MAPS\\REEF"}, {"PALETTE", "EARTH"}}},
        {"ENUM", {{"EARTH", "0"}, {"SHORE", "1"}}},
        {"PALETTES", {{"PAL1", "MAPS\\Earth"}, {"PAL0", "MAPS\\Shore"}}},
    };
}

// Only the three old-chart sections that OldCellOf pages into are listed.
static IniDocument OldMapBank()
{
    return {
        {"SECTION00", {{"FILE", "MAPS\\OLDSEA"}, {"LAND", "WATER"}}},
        {"SECTION01", {{"FILE", "MAPS\\OLDCOAST"}, {"LAND", "COAST"}}},
        {"SECTION04", {{"FILE", "MAPS\\OLDLAND"}, {"LAND", "LAND"}}},
    };
}

bool WorldSet_GenerateTerrain(const std::string& root)
{
    // Writes every bank, palette and the fog masks, continuing past failures and reporting them
    // together.
    bool ok = IniWriter_WriteScrambled(root, "DATA\\CRK\\BANKS.CRK", BanksFile());
    ok &= IniWriter_Write(root, "DATA\\CRK\\CARAIBE.INI", MapBank());
    ok &= IniWriter_WriteScrambled(root, "DATA\\CRK\\VIEUX.CRK", OldMapBank());
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\COAST.BG", BgWriter_Write(CoastTiles()));
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\TOWN.BG", BgWriter_Write(TownTiles()));
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\LAND.BG", BgWriter_Write(LandTiles()));
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\REEF.BG", BgWriter_Write(ReefTiles()));
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\OLDSEA.BG", BgWriter_Write(OldSeaTiles()));
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\OLDCOAST.BG", BgWriter_Write(OldCoastTiles()));
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\OLDLAND.BG", BgWriter_Write(OldLandTiles()));
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\Earth.555", PalWriter_Write({EarthPalette()}));
    ok &= DataSet_WriteFile(root, "DATA\\MAPS\\Shore.555", PalWriter_Write(ShorePalettes()));
    ok &= DataSet_WriteFile(root, "DATA\\Fow\\fow_msk.bg", BgWriter_Write(BgWriter_FogMasks()));
    return ok;
}

bool WorldSet_Generate(const std::string& root)
{
    // Terrain first; the default world is then built once and its files are written for every
    // colour.
    bool ok = WorldSet_GenerateTerrain(root);
    const WorldDescription& world = WorldSet_DefaultWorld();
    BuiltWorld built = WorldSet_Build(world);
    // Each colour gets the full map set under DATA plus a second copy of both map files under PRM.
    for (const char* colour : WorldSet_MissionColours) {
        std::string stem = WorldSet_MissionStem(1, colour);
        std::string dir = std::string("MISSIONS\\MIS01\\") + colour + "\\";
        ok &= WorldSet_WriteMapSet(root, "DATA\\" + dir, stem, world, built);
        std::string base = "PRM\\" + dir;
        ok &= DataSet_WriteFile(root, base + stem + ".prm", WorldSet_MapFile(built));
        ok &= DataSet_WriteFile(root, base + "v" + stem.substr(1) + ".prm",
                                WorldSet_OldMapFile(built));
    }
    // The fixed world of the new-game set-up, its companions beside it.
    ok &= DataSet_WriteFile(root, "DATA\\Map\\Antilles.prm", WorldSet_MapFile(built));
    // The same built world serves the new-game set-up, its old map named with the "V" prefix like
    // the mission sets.
    ok &= DataSet_WriteFile(root, "DATA\\Map\\Vantille.prm", WorldSet_OldMapFile(built));
    ok &= DataSet_WriteFile(root, "DATA\\Map\\Antilles.ISL", WorldSet_IslandsFile(world));
    ok &= DataSet_WriteFile(root, "DATA\\Map\\Antilles.TOW", WorldSet_TownsFile(world));
    ok &= DataSet_WriteFile(root, "DATA\\Map\\Antilles.WTR", WorldSet_WaterFile(world));
    return ok;
}
