// The sea view end to end, headless: the default mission's world loaded the
// way the mission start loads it, with the sea texture, the anchors and the
// fixed palettes of the data set, and whole world frames composed and
// presented. The frames go to the test output folder for eyes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "campaign/mission.h"
#include "campaign/town.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/layer.h"
#include "engine/pal.h"
#include "engine/ssliste.h"
#include "engine/state.h"
#include "engine/view.h"
#include "game/app.h"
#include "game/worldframe.h"
#include "interface/minimap.h"
#include "platform/sysdisplay.h"
#include "sea/anchor.h"
#include "sea/fow.h"
#include "sea/occupancy.h"
#include "sea/seatex.h"
#include "sea/session.h"
#include "sea/terrain.h"
#include "sea/world.h"
#include "tests/support/testkit.h"
#include "tools/pictureset.h"

namespace {

class SeaViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = TestKit_FreshDir(std::string("SeaView_") +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::copy(ZZ_GAME_DIR, root, std::filesystem::copy_options::recursive);
        TestKit_StartHeadless(root);
        App_SetDefaults();
        ASSERT_EQ(App_Init(1, 1), 1);
        State_Start(STATE_EMPTY);
        Layer_CreateAll();
        SsListe_Create();
        panel.assign(192 * 600, 0);
        PanelBuffer = panel.data();
        CurrentMission = 1;
        PlayerNation = 1;
        LoadSlot = -1;
        MapInMissionDir = 1;
        FrameCounter = 0;
    }

    void TearDown() override
    {
        Anchor_Shutdown();
        Anchor_FreeRecords();
        SeaTex_Free();
        Pal_FreeAll();
        Occupancy_Free();
        World_Free();
        Terrain_FreeSections();
        MiniMapState.image = nullptr;
        PanelBuffer = nullptr;
        SsListe_Free();
        Layer_FreeAll();
        DisplaySwitches.oldMap = 1;
        ViewState = {};
        App_Shutdown();
        SysRun_StopHeadless();
    }

    // The mission start's order for a new game.
    void LoadMission(i32 oldMapSwitch)
    {
        DisplaySwitches.oldMap = oldMapSwitch;
        char map[256], old[256];
        ASSERT_EQ(World_MissionMapPaths(1, 1, map, old, sizeof map), 1);
        ASSERT_EQ(World_Load(map, old), 1);
        Terrain_OpenMapBank();
        Occupancy_Build();
        Pal_LoadAll();
        Terrain_CloseMapBank();
        Anchor_AllocRecords(999);   // the mission file's TOWNS_NUMBER default
        SeaTex_Load("water.TGA", 0);
        Anchor_Init();
        ASSERT_NE(SeaTexture, nullptr);
    }

    void Compose(i32 sx, i32 sy)
    {
        ViewState = {sx, sy, 0, 0, nullptr};
        WindowActive = 1;
        Layer_RenderAndPresent();
    }

    void Save(const std::string& name)
    {
        std::filesystem::create_directories(ZZ_TEST_OUT);
        EXPECT_EQ(SysDisplay_WritePng((std::string(ZZ_TEST_OUT) + "/" + name).c_str()), 1);
    }

    static u16 Pixel(i32 x, i32 y) { return ViewBuffer[y * 640 + x]; }
    // What the current phase shows at pixel (i, j) of view cell (c, r).
    static u16 SeaSample(i32 c, i32 r, i32 i, i32 j)
    {
        i32 block = (ViewState.scrollY + r) * MapWidth + ViewState.scrollX + c;
        u32 o = static_cast<u32>((ViewState.scrollY + r) * 128 + block * 32 + SeaDrift) & 1023;
        return SeaPhase.current[i * 1024 + o + j];
    }
    static MapCell ViewCellValue(i32 c, i32 r)
    {
        return MapGrid[(ViewState.scrollY + r) * MapWidth + ViewState.scrollX + c];
    }

    std::string root;
    std::vector<u16> panel;
};

}  // namespace

TEST_F(SeaViewTest, AWorldFrameShowsTheSeaTheCoastsTheBarsAndTheAnchors)
{
    LoadMission(0);   // old map off: all explored
    SeaTex_Update();
    SeaTex_Update();   // phase 2, drift 510
    Compose(2, 2);

    // Open sea (cell 7, 7 of the map) is its phase sample.
    ASSERT_EQ(ViewCellValue(5, 5) & CELL_SECTION_MASK, CELL_SEA_SECTION);
    for (i32 i = 0; i < 32; ++i)
        for (i32 j = 0; j < 32; ++j)
            ASSERT_EQ(Pixel(5 * 32 + j, 5 * 32 + i), SeaSample(5, 5, i, j)) << i << "," << j;

    // A coast-line cell: its tile through its palette, the sea through 0xFF.
    bool coastSeen = false;
    for (i32 r = 2; r < 20 && !coastSeen; ++r)
        for (i32 c = 2; c < 20 && !coastSeen; ++c) {
            MapCell v = ViewCellValue(c, r);
            if (!(v & CELL_COAST) || !(v & CELL_TRANSPARENT))
                continue;
            coastSeen = true;
            const u8* tile = PageTable[v & CELL_PAGE_MASK];
            const u16* colours = MapPaletteTable[(v >> 12) & 15].PalStart;
            ASSERT_NE(tile, nullptr);
            i32 seaPixels = 0;
            for (i32 i = 0; i < 32; ++i)
                for (i32 j = 0; j < 32; ++j) {
                    u8 b = tile[i * 32 + j];
                    u16 want = b == 0xFF ? SeaSample(c, r, i, j) : colours[b];
                    seaPixels += b == 0xFF;
                    ASSERT_EQ(Pixel(c * 32 + j, r * 32 + i), want) << c << "," << r;
                }
            EXPECT_GT(seaPixels, 0);
        }
    EXPECT_TRUE(coastSeen);

    // The top and left bars: the view stands at both limits.
    EXPECT_EQ(Pixel(300, 16), 0);
    EXPECT_EQ(Pixel(300, 24), 0);
    EXPECT_EQ(Pixel(16, 300), 0);
    EXPECT_EQ(Pixel(20, 45), SeaSample(0, 1, 13, 20));   // the left bar's open segment
    EXPECT_EQ(Pixel(20, 70), 0);

    // The minimap image went into the panel.
    ASSERT_NE(MiniMapState.image, nullptr);
    EXPECT_EQ(panel[414 * 192 + 34 + 100], MiniMapState.image[100]);

    // Valmora's harbour, six cells wide (cells 25-31 x 13-18): the large
    // anchor at cell (28, 15), here view cell (16, 13), in its own colours.
    Compose(12, 2);
    const AnchorRecord& anchor = AnchorRecords[0];
    EXPECT_EQ(anchor.head.x, 28 * 32);
    EXPECT_EQ(anchor.head.y, 15 * 32);
    Palette555 iron = PictureSet_AnchorPalette();
    std::set<u16> anchorColours(iron.begin(), iron.end());
    i32 anchorPixels = 0;
    for (i32 i = 0; i < 32; ++i)
        for (i32 j = 0; j < 32; ++j)
            anchorPixels += anchorColours.count(Pixel(16 * 32 + j, 13 * 32 + i)) > 0;
    EXPECT_GT(anchorPixels, 60);
    EXPECT_EQ(Pixel(16 * 32, 13 * 32), SeaSample(16, 13, 0, 0));   // the sprite's clear corner
    for (i32 t = 0; t < MapTownCount; ++t)
        EXPECT_GE(AnchorRecords[t].entry, 0) << t;
    Save("sea_view_explored.png");
}

TEST_F(SeaViewTest, WithTheOldMapOnUnexploredCellsShowTheOldChart)
{
    LoadMission(1);   // old map on: nothing explored yet
    Fow_ExploreDisc(24, 12, 6);
    Compose(12, 2);
    std::set<u16> chart(PaletteTable[0].PalStart, PaletteTable[0].PalStart + 256);
    // Map cell (12, 21): far from the disc.
    ASSERT_FALSE(ViewCellValue(0, 19) & CELL_EXPLORED);
    for (i32 i = 0; i < 32; ++i)
        for (i32 j = 0; j < 32; ++j)
            ASSERT_TRUE(chart.count(Pixel(j, 19 * 32 + i))) << i << "," << j;
    // The disc's centre is explored open sea.
    ASSERT_TRUE(ViewCellValue(12, 10) & CELL_EXPLORED);
    EXPECT_FALSE(chart.count(Pixel(12 * 32 + 5, 10 * 32 + 5)));
    // A border cell mixes both.
    i32 r = 10, c = 12 + 6;
    ASSERT_TRUE(OldMapCells[(2 + r) * MapWidth + 12 + c] & OLDMAP_FOG_BORDER);
    i32 chartPixels = 0;
    for (i32 i = 0; i < 32; ++i)
        for (i32 j = 0; j < 32; ++j)
            chartPixels += chart.count(Pixel(c * 32 + j, r * 32 + i)) > 0;
    EXPECT_GT(chartPixels, 0);
    EXPECT_LT(chartPixels, 1024);
    Save("sea_view_fog.png");
}
