// The two map passes and their blitters over hand-made sources: a sea phase
// whose pixels hold their own index, tiles, palettes, old-chart tiles and
// fog masks set directly, drawn into a 640 x 640 view buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/blit.h"
#include "engine/pal.h"
#include "engine/view.h"
#include "interface/console.h"
#include "interface/flashlib.h"
#include "interface/minimap.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/seatex.h"
#include "sea/terrain.h"
#include "sea/world.h"

namespace {

enum : u16 { UNTOUCHED = 0x5A5A };
constexpr MapCell SEA = CELL_SEA_SECTION | CELL_EXPLORED;

class MapDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        view.assign(640 * 640, UNTOUCHED);
        ViewBuffer = view.data();
        MakeMap(64, 64, SEA);
        // Phase pixel i holds i; its row 32 repeats row 0.
        phase.resize(SEA_PHASE_PIXELS);
        for (i32 i = 0; i < SEA_PHASE_PIXELS; ++i)
            phase[i] = static_cast<u16>(i < 32 * SEA_WIDTH ? i : i - 32 * SEA_WIDTH);
        SeaPhase = {phase.data(), phase.data(), phase.data(), 1};
        SeaDrift = 0;
        for (i32 n = 0; n < 3; ++n) {
            mapColours[n].resize(256);
            for (i32 c = 0; c < 256; ++c)
                mapColours[n][c] = static_cast<u16>(0x4000 + n * 0x400 + c);
            MapPaletteTable[n].PalStart = mapColours[n].data();
        }
        oldColours.resize(256);
        for (i32 c = 0; c < 256; ++c)
            oldColours[c] = static_cast<u16>(0x7000 + c);
        PaletteTable[0].PalStart = oldColours.data();
        oldTiles.resize(4 * 1024);
        for (size_t i = 0; i < oldTiles.size(); ++i)
            oldTiles[i] = static_cast<u8>(i / 1024 * 50 + i % 7);
        OldMapTiles = oldTiles.data();
        OldMapTileCount = 4;
        masks.assign(FOW_MASK_SET_BYTES, 1);
        for (i32 y = 0; y < 16; ++y)   // mask 1: the top-left quarter shows the chart
            for (i32 x = 0; x < 16; ++x)
                masks[1024 + y * 32 + x] = 0;
        FowMaskSet = masks.data();
        ViewState = {0, 0, 0, 0, nullptr};
        ConsoleMapAct = 0;
    }

    void TearDown() override
    {
        ViewBuffer = nullptr;
        MapGrid = nullptr;
        VisibilityMap = nullptr;
        OldMapCells = nullptr;
        OccupancyMap = nullptr;
        MapWidth = MapHeight = 0;
        SeaPhase = {};
        SeaDrift = 0;
        for (T_PALETTE& palette : MapPaletteTable)
            palette = {};
        PaletteTable[0] = {};
        OldMapTiles = nullptr;
        OldMapTileCount = 0;
        FowMaskSet = nullptr;
        for (u8*& page : PageTable)
            page = nullptr;
        ViewState = {};
        ConsoleMapAct = 0;
        MiniMapState.image = nullptr;
    }

    void MakeMap(i32 width, i32 height, MapCell fill)
    {
        MapWidth = width;
        MapHeight = height;
        grid.assign(width * height, fill);
        visibility.assign(width * height, 0);
        old.assign(width * height, 0);
        MapGrid = grid.data();
        VisibilityMap = visibility.data();
        OldMapCells = old.data();
    }

    MapCell& Cell(i32 x, i32 y) { return grid[y * MapWidth + x]; }
    u16 Pixel(i32 x, i32 y) const { return view[y * 640 + x]; }
    // The cell at view cell (c, r), row by row.
    std::vector<u16> ViewCell(i32 c, i32 r) const
    {
        std::vector<u16> out;
        for (i32 y = 0; y < 32; ++y)
            for (i32 x = 0; x < 32; ++x)
                out.push_back(Pixel(c * 32 + x, r * 32 + y));
        return out;
    }
    // What the phase holds for a cell starting at column o: each row reads
    // on from i x 1024 + o.
    std::vector<u16> PhaseCell(u32 o) const
    {
        std::vector<u16> out;
        for (u32 y = 0; y < 32; ++y)
            for (u32 x = 0; x < 32; ++x)
                out.push_back(phase[y * 1024 + o + x]);
        return out;
    }
    static std::vector<u16> Plain(u16 colour) { return std::vector<u16>(1024, colour); }

    std::vector<u16> view, phase, oldColours;
    std::vector<u16> mapColours[3];
    std::vector<MapCell> grid;
    std::vector<u16> visibility;
    std::vector<u8> old, oldTiles, masks;
};

}  // namespace

TEST_F(MapDrawTest, SeaCellsAreCutFromThePhaseAtTheirStartColumn)
{
    struct Case {
        const char* what;
        i32 sx, sy, c, r, drift;
        u32 start;
    };
    const Case cases[] = {
        {"scroll (0, 0), cell 0, drift 0", 0, 0, 0, 0, 0, 0},
        {"each map row moves on 128", 0, 0, 0, 1, 0, 128},
        {"the full cell index, not the column", 0, 0, 3, 1, 0, (64 * 32 + 96 + 128) % 1024},
        {"past 992 the rows run on", 12, 0, 19, 0, 8, 1000},
        {"drift 1024 draws as 0", 2, 5, 4, 2, 1024, ((5 + 2) * 128 + (7 * 64 + 6) * 32) % 1024},
        {"the drift adds", 2, 5, 4, 2, 17, ((5 + 2) * 128 + (7 * 64 + 6) * 32 + 17) % 1024},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ViewState.scrollX = test.sx;
        ViewState.scrollY = test.sy;
        SeaDrift = test.drift;
        World_DrawCells();
        EXPECT_EQ(ViewCell(test.c, test.r), PhaseCell(test.start));
    }
    // Start 1000: row 31 ends in the phase's 33rd row, the copy of row 0.
    ViewState = {12, 0, 0, 0, nullptr};
    SeaDrift = 8;
    World_DrawCells();
    EXPECT_EQ(Pixel(19 * 32 + 31, 31), 1000 + 31 - 1024);
    EXPECT_EQ(Pixel(19 * 32 + 23, 31), 31 * 1024 + 1023);
}

TEST_F(MapDrawTest, TilesTakeTheirMapPaletteAndTransparentBytesShowTheSea)
{
    std::vector<u8> tile(1024), clear(1024, 0xFF);
    for (i32 i = 0; i < 1024; ++i)
        tile[i] = static_cast<u8>(i * 3);
    PageTable[3 * 128 + 5] = tile.data();
    PageTable[3 * 128 + 6] = clear.data();
    SeaDrift = 300;
    Cell(4, 1) = CELL_EXPLORED | (3 * 128 + 5) | 2u << CELL_PALETTE_SHIFT;
    Cell(5, 1) = CELL_EXPLORED | CELL_TRANSPARENT | (3 * 128 + 6) | 1u << CELL_PALETTE_SHIFT;
    Cell(6, 1) = CELL_SEA_SECTION;   // unexplored: left for the fog
    World_DrawCells();
    std::vector<u16> expected;
    for (i32 i = 0; i < 1024; ++i)
        expected.push_back(mapColours[2][tile[i]]);
    EXPECT_EQ(ViewCell(4, 1), expected);
    std::vector<u16> transparent = ViewCell(5, 1);
    EXPECT_EQ(ViewCell(6, 1), Plain(UNTOUCHED));

    Cell(5, 1) = SEA;
    World_DrawCells();
    EXPECT_EQ(transparent, ViewCell(5, 1));
}

TEST_F(MapDrawTest, TheFogDrawsTheOldChartOverUnexploredAndMaskedBorderCells)
{
    Cell(1, 0) = CELL_SEA_SECTION;   // unexplored, old tile 2
    old[1] = 2;
    Cell(2, 0) = SEA;                // border, mask 1, old tile 3
    old[2] = 3 | OLDMAP_FOG_BORDER;
    visibility[2] = FOW_CORNER_TOP_LEFT | 5 * FOW_SIGHT_ONE;
    old[3] = 1;                      // explored, no border flag
    World_DrawFog();

    std::vector<u16> unexplored, border = Plain(UNTOUCHED);
    for (i32 i = 0; i < 1024; ++i) {
        unexplored.push_back(oldColours[oldTiles[2 * 1024 + i]]);
        if (masks[1024 + i] == 0)
            border[i] = oldColours[oldTiles[3 * 1024 + i]];
    }
    EXPECT_EQ(ViewCell(1, 0), unexplored);
    EXPECT_EQ(ViewCell(2, 0), border);
    EXPECT_EQ(ViewCell(3, 0), Plain(UNTOUCHED));
    EXPECT_EQ(ViewCell(5, 5), Plain(UNTOUCHED));
}

// Bars 9 pixels thick where the view touches the map's limits; their middle
// rows (columns) only on alternate 32-pixel segments.
TEST_F(MapDrawTest, LimitBarsMarkTheEdgesTheViewTouches)
{
    struct Case {
        const char* what;
        i32 sx, sy;
        bool top, bottom, left, right;
    };
    const Case cases[] = {
        {"top-left corner", 2, 2, true, false, true, false},
        {"bottom-right corner", 64 - 23, 64 - 23, false, true, false, true},
        {"top-right corner", 64 - 23, 2, true, false, false, true},
        {"the middle", 20, 20, false, false, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        view.assign(640 * 640, UNTOUCHED);
        ViewState.scrollX = test.sx;
        ViewState.scrollY = test.sy;
        FlashLib_TraceLimite(ViewBuffer, 0);
        i32 a = test.left ? 16 : 0, b = test.right ? 627 : 639;
        i32 c = test.top ? 25 : 0, d = test.bottom ? 618 : 639;
        std::vector<bool> inBand(640 * 640, false);
        // Within its span a bar fills its two edges and alternate segments.
        auto expectBar = [&](bool on, i32 first, bool horizontal, bool shifted) {
            if (!on)
                return;
            i32 from = horizontal ? a : c, to = horizontal ? b : d;
            for (i32 k = 0; k < 9; ++k)
                for (i32 along = from; along <= to; ++along) {
                    i32 x = horizontal ? along : first + k, y = horizontal ? first + k : along;
                    inBand[y * 640 + x] = true;
                    bool filled = k == 0 || k == 8 || (along / 32) % 2 == (shifted ? 1 : 0);
                    ASSERT_EQ(Pixel(x, y), filled ? 0 : UNTOUCHED) << x << "," << y;
                }
        };
        expectBar(test.top, 16, true, test.right);
        expectBar(test.bottom, 619, true, test.right);
        expectBar(test.left, 16, false, test.bottom);
        expectBar(test.right, 619, false, test.bottom);
        for (i32 i = 0; i < 640 * 640; ++i) {
            if (!inBand[i]) {
                ASSERT_EQ(view[i], UNTOUCHED) << i % 640 << "," << i / 640;
            }
        }
    }
    // The examples: the left bar under the top one starts with rows 25-31;
    // with a right bar the top bar's segments are 32-63, ..., 608-627.
    view.assign(640 * 640, UNTOUCHED);
    ViewState.scrollX = ViewState.scrollY = 2;
    FlashLib_TraceLimite(ViewBuffer, 0);
    EXPECT_EQ(Pixel(20, 25), 0);
    EXPECT_EQ(Pixel(20, 31), 0);
    EXPECT_EQ(Pixel(20, 32), UNTOUCHED);
    EXPECT_EQ(Pixel(20, 64), 0);
    view.assign(640 * 640, UNTOUCHED);
    ViewState.scrollX = 64 - 23;
    FlashLib_TraceLimite(ViewBuffer, 0);
    EXPECT_EQ(Pixel(31, 20), UNTOUCHED);
    EXPECT_EQ(Pixel(32, 20), 0);
    EXPECT_EQ(Pixel(608, 20), 0);
    EXPECT_EQ(Pixel(627, 20), 0);
    EXPECT_EQ(Pixel(628, 20), UNTOUCHED);
}

TEST_F(MapDrawTest, MapActFillsOccupiedCellsWithTheirClass)
{
    std::vector<u16> occupancy(64 * 64, 0);
    occupancy[1] = OCC_FORTRESS | 7;
    occupancy[2] = 0x0005;   // a footprint's town index, no class
    ConsoleMapAct = 1;
    World_DrawCells();   // no occupancy map: drawn as usual
    EXPECT_EQ(ViewCell(1, 0), PhaseCell(32));
    OccupancyMap = occupancy.data();
    World_DrawCells();
    EXPECT_EQ(ViewCell(1, 0), Plain(OCC_FORTRESS));
    EXPECT_EQ(ViewCell(2, 0), PhaseCell(64));
    ConsoleMapAct = 0;
    World_DrawCells();
    EXPECT_EQ(ViewCell(1, 0), PhaseCell(32));
}

// Missing sources draw plain colours; scrolls from outside are held in the
// map; too small a map draws nothing.
TEST_F(MapDrawTest, MissingSourcesAndWildScrollsDrawSafely)
{
    Cell(1, 0) = CELL_EXPLORED | (3 * 128 + 1);           // page not loaded
    std::vector<u8> tile(1024, 7);
    PageTable[3 * 128 + 2] = tile.data();
    Cell(2, 0) = CELL_EXPLORED | (3 * 128 + 2) | 9u << CELL_PALETTE_SHIFT;   // palette without colours
    Cell(3, 0) = CELL_SEA_SECTION;                      // unexplored, old tile past the store
    old[3] = 9;
    Cell(4, 0) = SEA;                                   // border cell
    old[4] = OLDMAP_FOG_BORDER;
    visibility[4] = 1;
    World_DrawCells();
    World_DrawFog();
    EXPECT_EQ(ViewCell(1, 0), Plain(FLASH_PLAIN_TILE));
    EXPECT_EQ(ViewCell(2, 0), Plain(FLASH_PLAIN_TILE));
    EXPECT_EQ(ViewCell(3, 0), Plain(FLASH_PLAIN_OLD_CHART));

    // No sea texture, no fog palette, no masks.
    SeaPhase = {};
    PaletteTable[0] = {};
    FowMaskSet = nullptr;
    Cell(5, 0) = CELL_SEA_SECTION;
    World_DrawCells();
    World_DrawFog();
    EXPECT_EQ(ViewCell(0, 0), Plain(FLASH_PLAIN_SEA));
    EXPECT_EQ(ViewCell(4, 0), Plain(FLASH_PLAIN_SEA));   // a hard edge: the map stays
    EXPECT_EQ(ViewCell(5, 0), Plain(FLASH_PLAIN_OLD_CHART));

    // Scroll 999 (the mission file's default) draws the last 20 cells.
    SeaPhase = {phase.data(), phase.data(), phase.data(), 1};
    ViewState.scrollX = ViewState.scrollY = 999;
    World_DrawCells();
    World_DrawFog();
    EXPECT_EQ(ViewCell(19, 19), PhaseCell((63 * 128 + (63 * 64 + 63) * 32) % 1024));
    ViewState.scrollX = ViewState.scrollY = -40;
    World_DrawCells();
    EXPECT_EQ(ViewCell(0, 0), PhaseCell(0));

    MakeMap(19, 40, SEA);
    view.assign(640 * 640, UNTOUCHED);
    World_DrawCells();
    World_DrawFog();
    EXPECT_EQ(view, std::vector<u16>(640 * 640, UNTOUCHED));
    MapGrid = nullptr;
    World_DrawCells();
    World_DrawFog();
    EXPECT_EQ(view, std::vector<u16>(640 * 640, UNTOUCHED));
}

TEST_F(MapDrawTest, TheMinimapAndItsFrameStayInsideThePanel)
{
    std::vector<u16> panel(192 * 600, UNTOUCHED);
    std::vector<u16> image(128 * 128);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<u16>(i);
    FlashLib_AfficheMiniMap(panel.data());   // no image: nothing
    EXPECT_EQ(panel, std::vector<u16>(192 * 600, UNTOUCHED));
    MiniMapState.image = image.data();
    FlashLib_AfficheMiniMap(nullptr);
    FlashLib_AfficheMiniMap(panel.data());
    EXPECT_EQ(panel[414 * 192 + 34], 0);
    EXPECT_EQ(panel[(414 + 127) * 192 + 34 + 127], 128 * 128 - 1);
    EXPECT_EQ(panel[414 * 192 + 33], UNTOUCHED);
    EXPECT_EQ(panel[(414 + 128) * 192 + 34], UNTOUCHED);

    // A 5 x 4 outline at minimap (2, 3); a flat one keeps its two rows.
    panel.assign(192 * 600, UNTOUCHED);
    FlashLib_Rect(2, 3, 5, 4, 1, panel.data());
    FlashLib_Rect(10, 3, 4, 2, 2, panel.data());
    auto at = [&](i32 x, i32 y) { return panel[(414 + y) * 192 + 34 + x]; };
    for (i32 x = 2; x <= 6; ++x) {
        EXPECT_EQ(at(x, 3), 1);
        EXPECT_EQ(at(x, 6), 1);
    }
    EXPECT_EQ(at(2, 4), 1);
    EXPECT_EQ(at(6, 5), 1);
    EXPECT_EQ(at(3, 4), UNTOUCHED);
    EXPECT_EQ(at(10, 3), 2);
    EXPECT_EQ(at(13, 4), 2);
    EXPECT_EQ(at(10, 5), UNTOUCHED);

    // Past the panel's edges nothing is written (the vector would catch it).
    MiniMapState.x = 150;
    MiniMapState.y = 550;
    FlashLib_AfficheMiniMap(panel.data());
    FlashLib_Rect(-200, -700, 400, 900, 3, panel.data());
    EXPECT_EQ(panel[599 * 192 + 191], (599 - 550) * 128 + 191 - 150);
    MiniMapState.x = 34;
    MiniMapState.y = 414;
}
